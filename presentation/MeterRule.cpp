#include "presentation/MeterRule.h"

#include "statefile/TextRules.h"

#include <algorithm>
#include <cmath>

namespace zorvak {

void LimitBox(std::string& text, std::int16_t limit)
{
    if (leadingNumber(text) > static_cast<double>(limit))
        text = std::to_string(limit);
    // Read again: the text the first step left.
    if (leadingNumber(text) < 0.0)
        text = "0";
}

int meterPositionOf(float value)
{
    if (std::isnan(value))
        return 0;
    const float held = std::clamp(value, 0.0F, static_cast<float>(meterLimit));
    return static_cast<int>(std::lround(static_cast<double>(held) * meterStepsPerUnit));
}

float barValueOfText(std::string_view text)
{
    return static_cast<float>(leadingNumber(text));
}

int meterPositionOfText(std::string_view text)
{
    return meterPositionOf(barValueOfText(text));
}

} // namespace zorvak
