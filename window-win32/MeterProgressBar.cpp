/*
 * Wraps a progress bar whose range runs from 0 to the meter's step count, starting empty.
 */
#include "window-win32/MeterProgressBar.h"

#include "presentation/MeterRule.h"

#include <commctrl.h>

MeterProgressBar::MeterProgressBar(HWND bar)
    : m_bar(bar)
{
    SendMessageW(m_bar, PBM_SETRANGE32, 0, zorvak::meterBarSteps);
    SendMessageW(m_bar, PBM_SETPOS, 0, 0);
}

void MeterProgressBar::setMeterPosition(int position) const
{
    SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
