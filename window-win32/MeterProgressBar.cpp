#include "MeterProgressBar.h"

#include <algorithm>
#include <cmath>

#include <commctrl.h>

MeterProgressBar::MeterProgressBar(HWND bar, float high)
    : m_bar(bar)
    , m_high(high)
{
    SendMessageW(m_bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(std::lround(high * stepsPerUnit)));
    SendMessageW(m_bar, PBM_SETPOS, 0, 0);
}

void MeterProgressBar::setMeterValue(float value)
{
    const float shown = std::isnan(value) ? 0.0F : std::clamp(value, 0.0F, m_high);
    SendMessageW(m_bar, PBM_SETPOS,
                 static_cast<WPARAM>(std::lround(static_cast<double>(shown) * stepsPerUnit)), 0);
}
