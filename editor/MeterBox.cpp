#include "MeterBox.h"

#include "Process.h"
#include "TextRules.h"

namespace zorvak {

void MeterBox::changed()
{
    Process::LimitBox(m_box, meterLimit);
    m_bar.setMeterValue(textToBarValue(m_box.text()));
}

} // namespace zorvak
