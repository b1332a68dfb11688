// Checks the text rules on any text, against what they must always give: plain decimal text
// against the C library's strtod, and any text for what a meter box holds.
// The input is copied to a buffer of exactly its size, so AddressSanitizer stops any reading
// past the end of the text.

#include "presentation/MeterRule.h"
#include "statefile/TextRules.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what, std::string_view text)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\ntext: \"%.*s\"\n", what,
                     static_cast<int>(text.size()), text.data());
        std::abort();
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional sign, then digits with at most one point among them, and nothing else.
bool isPlainDecimal(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (isDigit(c))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Plain decimal text made of any input, so that every run meets the decimal oracle: the first
// byte chooses the sign, the second where the point goes (or none), the rest are digits.
std::string plainDecimalOf(std::string_view input)
{
    std::string text;
    if (input.size() < 3)
        return "0";
    const auto signChoice = static_cast<unsigned char>(input[0]) % 3;
    if (signChoice == 1)
        text.push_back('+');
    else if (signChoice == 2)
        text.push_back('-');
    const std::size_t digits = input.size() - 2;
    const std::size_t point = static_cast<unsigned char>(input[1]) % (digits + 2);
    for (std::size_t i = 0; i < digits; ++i) {
        if (i == point)
            text.push_back('.');
        text.push_back(static_cast<char>('0' + static_cast<unsigned char>(input[i + 2]) % 10));
    }
    if (point == digits)
        text.push_back('.');
    return text;
}

// The number of digits before the point, leading zeros left out.
std::size_t wholeDigits(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text) {
        if (c == '.')
            break;
        if (isDigit(c) && (count > 0 || c != '0'))
            ++count;
    }
    return count;
}

// Plain decimal text read by the C library's strtod in the C locale (a reading made another
// way than the rules' own), and the byte it stands for: rounded to the nearest whole number,
// halves to even (the default rounding of the floating point unit), kept only from 0 to 255.
void checkAgainstTheStandardReading(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    errno = 0;
    double expected = strtod_l(text.c_str(), &end, cLocale);
    const bool outOfRange = errno == ERANGE;
    require(end == text.c_str() + text.size(), "strtod stopped inside plain decimal text", text);
    const double reading = zorvak::leadingNumber(text);
    if (outOfRange) {
        std::string_view digits = text;
        if (digits.front() == '+' || digits.front() == '-')
            digits.remove_prefix(1);
        if (wholeDigits(digits) > 300) {
            require(std::isinf(reading) && std::signbit(reading) == (text.front() == '-'),
                    "a number too large for a double is not infinity with its sign", text);
        } else {
            require(std::fabs(reading) <= DBL_MIN, "a number too small reads as something", text);
        }
        expected = reading; // what the rules do with such a number is checked above
    } else {
        require(reading == expected, "plain decimal text read otherwise than strtod", text);
    }

    const double rounded = std::nearbyint(expected);
    const std::optional<std::uint8_t> byte = zorvak::textToByte(text);
    if (rounded >= 0.0 && rounded <= 255.0)
        require(byte && *byte == rounded, "a value from 0 to 255 is not its own byte", text);
    else
        require(!byte, "a value outside 0 to 255 became a byte", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto buffer = std::make_unique<char[]>(size);
    if (size > 0)
        std::memcpy(buffer.get(), data, size);
    const std::string_view text(buffer.get(), size);

    require(!std::isnan(zorvak::leadingNumber(text)), "a text reads as NaN", text);
    if (isPlainDecimal(text))
        checkAgainstTheStandardReading(std::string(text));
    checkAgainstTheStandardReading(plainDecimalOf(text));

    // The meter rule holds any text within 0 to 48, and what it holds it keeps.
    std::string held(text);
    zorvak::LimitBox(held, 48);
    const double value = zorvak::leadingNumber(held);
    require(value >= 0.0 && value <= 48.0, "a meter box left outside 0 to 48", text);
    std::string again = held;
    zorvak::LimitBox(again, 48);
    require(again == held, "a held text is rewritten again", text);
    require(held == text || held == "48" || held == "0", "a text rewritten in part", text);
    return 0;
}
