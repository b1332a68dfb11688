#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvak {

// Plain decimal digits: no sign, no blank, no leading zeros; zero is "0".
std::string byteToText(std::uint8_t value);

// Reads the number at the start of a text, by the leading-number rule: blanks, tabs and line
// feeds are ignored wherever they stand; an optional sign, decimal
// digits with at most one period and an optional exponent follow, or "&H" with
// hexadecimal digits, or "&O" with octal digits. Reading stops at the first character that
// cannot continue the number, and a text with no number at its start reads as 0.
// A number too large for a double reads as plus or minus infinity; the result is never NaN.
double leadingNumber(std::string_view text);

// The number a whole text stands for, read as leadingNumber reads it, where the text holds a
// number and nothing after it, blanks aside: "&H10", " 12", "7.5". Nothing for a text with no
// number at its start, or anything after the number: "", "abc", "-", "12abc", "1e".
std::optional<double> wholeNumber(std::string_view text);

// Rounds to the nearest whole number, an exact half going to the even neighbour.
double roundHalfToEven(double value);

// The byte a text stands for, or nothing when the text reads, after rounding, as a value
// outside 0 to 255.
std::optional<std::uint8_t> textToByte(std::string_view text);

} // namespace zorvak
