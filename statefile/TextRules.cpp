#include "statefile/TextRules.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zorvak {

namespace {

bool isIgnoredBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The text without the blanks the rule ignores, so the reading below looks at one
// character after another without skipping.
std::string withoutBlanks(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (!isIgnoredBlank(c))
            kept.push_back(c);
    }
    return kept;
}

// A number read from the start of a text without blanks: its value, and how many characters
// it took; none where the text holds no number at its start.
struct Reading {
    double value = 0.0;
    std::size_t length = 0;
};

Reading readRadixInteger(std::string_view digits, int base)
{
    Reading reading;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            break;
        reading.value = reading.value * base + digit; // grows to infinity at worst
        ++reading.length;
    }
    return reading;
}

// A decimal number that from_chars found too large or too small for a double: decides which
// from the place of its first significant digit and the exponent.
double outOfRangeValue(std::string_view mantissa, std::string_view exponentDigits,
                       bool negativeExponent, bool negative)
{
    long long place = 0; // power of ten of the first significant digit, plus one
    bool seenPoint = false;
    bool seenSignificant = false;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (!seenSignificant) {
            if (c != '0') {
                seenSignificant = true;
                if (!seenPoint)
                    ++place;
            } else if (seenPoint) {
                --place;
            }
        } else if (!seenPoint) {
            ++place;
        }
    }
    constexpr long long exponentCap = 1'000'000;
    long long exponent = 0;
    for (char c : exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > exponentCap) {
            exponent = exponentCap;
            break;
        }
    }
    if (negativeExponent)
        exponent = -exponent;
    const bool tooLarge = seenSignificant && place + exponent > 0;
    const double magnitude = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

Reading readDecimal(std::string_view text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const std::size_t mantissaStart = pos;
    bool seenPoint = false;
    bool seenDigit = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isDecimalDigit(c)) {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        ++pos;
    }
    if (!seenDigit)
        return {};
    const std::string_view mantissa = text.substr(mantissaStart, pos - mantissaStart);

    std::string_view exponentDigits;
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        std::size_t exponentPos = pos + 1;
        if (exponentPos < text.size() && (text[exponentPos] == '+' || text[exponentPos] == '-')) {
            negativeExponent = text[exponentPos] == '-';
            ++exponentPos;
        }
        const std::size_t digitsStart = exponentPos;
        while (exponentPos < text.size() && isDecimalDigit(text[exponentPos]))
            ++exponentPos;
        if (exponentPos > digitsStart) {
            exponentDigits = text.substr(digitsStart, exponentPos - digitsStart);
            pos = exponentPos;
        }
    }

    // from_chars takes no leading '+' and needs a digit before the period.
    std::string number = "0";
    number.append(mantissa);
    if (!exponentDigits.empty()) {
        number += negativeExponent ? "e-" : "e";
        number.append(exponentDigits);
    }
    double magnitude = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), magnitude);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return {outOfRangeValue(mantissa, exponentDigits, negativeExponent, negative), pos};
    return {negative ? -magnitude : magnitude, pos};
}

// Reads the number at the start of a text without blanks.
Reading readNumber(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '&') {
        const int base = text[1] == 'H' || text[1] == 'h'   ? 16
                         : text[1] == 'O' || text[1] == 'o' ? 8
                                                            : 0;
        if (base != 0) {
            Reading reading = readRadixInteger(text.substr(2), base);
            if (reading.length > 0)
                reading.length += 2;
            return reading;
        }
    }
    return readDecimal(text);
}

} // namespace

std::string byteToText(std::uint8_t value)
{
    return std::to_string(value);
}

double leadingNumber(std::string_view text)
{
    return readNumber(withoutBlanks(text)).value;
}

std::optional<double> wholeNumber(std::string_view text)
{
    const std::string kept = withoutBlanks(text);
    const Reading reading = readNumber(kept);
    if (reading.length == 0 || reading.length != kept.size())
        return std::nullopt;
    return reading.value;
}

double roundHalfToEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5)
        return below + 1.0;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<std::uint8_t> textToByte(std::string_view text)
{
    const double rounded = roundHalfToEven(leadingNumber(text));
    if (!(rounded >= 0.0 && rounded <= 255.0))
        return std::nullopt;
    return static_cast<std::uint8_t>(rounded);
}

} // namespace zorvak
