/*
 * Keeps a meter box's text within the limit and sets its bar to the matching step position.
 */
#include "MeterBox.h"

#include "Process.h"
#include "TextRules.h"

#include <algorithm>
#include <cmath>

namespace zorvak {

int meterPositionOf(float value)
{
    if (std::isnan(value))
        return 0;
    const float held = std::clamp(value, 0.0F, static_cast<float>(meterLimit));
    // For example, a value of 12.3456 rounds to position 12346.
    return static_cast<int>(std::lround(static_cast<double>(held) * meterStepsPerUnit));
}

void MeterBox::changed()
{
    Process::LimitBox(m_box, meterLimit);
    m_bar.setMeterPosition(meterPositionOf(textToBarValue(m_box.text())));
}

} // namespace zorvak
