#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvak {

// The highest value a meter (Life Energy, Power) is shown, written and drawn with.
inline constexpr std::int16_t meterLimit = 48;

// The meter rule, as every client holds Life Energy and Power within 0 to `limit`: a box's text
// that reads above the limit is rewritten to the limit's decimal text, then one that reads
// below zero to "0". Any other text is left as typed, fraction and letters included.
void LimitBox(std::string& text, std::int16_t limit);

// The meter rule on a meter's byte: a byte above the limit is shown, and written, as the limit.
constexpr std::uint8_t heldMeterByte(std::uint8_t byte)
{
    return byte > meterLimit ? static_cast<std::uint8_t>(meterLimit) : byte;
}

// A bar counts in whole steps, so a meter bar counts in thousandths: 47.6 shows as 47600 of
// 48000, and a window's bar only ever takes such a position.
inline constexpr int meterStepsPerUnit = 1000;
inline constexpr int meterBarSteps = meterLimit * meterStepsPerUnit;

// The value a position of the bar stands for, as a person reads it off the bar.
constexpr float meterValueAt(int position)
{
    return static_cast<float>(position) / static_cast<float>(meterStepsPerUnit);
}

// The position of the bar for a value: held within 0 to meterLimit, NaN shown as 0.
int meterPositionOf(float value);

// The value a meter bar shows for a box's text, fraction included.
float barValueOfText(std::string_view text);

// The position of the bar for a meter box's text.
int meterPositionOfText(std::string_view text);

// The position of the bar for a meter's byte, held as its box shows it.
constexpr int meterPositionOfByte(std::uint8_t byte)
{
    return heldMeterByte(byte) * meterStepsPerUnit;
}

} // namespace zorvak
