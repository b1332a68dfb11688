/*
 * Checks the text-to-number rules against fixed cases. leadingNumber reads the longest number at
 * the start of a text, passing over blanks anywhere in it and taking &H and &O prefixes, and gives
 * 0 where no digit is read. A number beyond a double reads as infinity with its sign.
 * roundHalfToEven and textToByte build on it, textToByte refusing anything that rounds outside 0
 * to 255, and byteToText must read back through textToByte. wholeNumber accepts a text only where
 * the number fills all of it.
 */
#include "statefile/TextRules.h"

#include <doctest/doctest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace zorvak;

namespace {

// One case: a label named in any failure, the text read, and the exact double that must come back.
struct Reading {
    const char* name;
    std::string text;
    double expected;
};

} // namespace

TEST_CASE("the leading-number rule reads the number at the start of a text")
{
    // Traced: "1 2" reads 12, since blanks, tabs and line feeds are passed over inside the number
    // too. "1.2.3" ends at the second period, giving 1.2. "&H1G" ends at G, giving 1. "3e-x" drops
    // the unfinished exponent, giving 3. Comparisons are exact, so "47.6" must land on the same
    // double as the literal 47.6.
    const Reading cases[] = {
        {"plain", "42", 42.0},
        {"zero", "0", 0.0},
        {"leading zeros", "007", 7.0},
        {"blank inside", "1 2", 12.0},
        {"blanks around", "  12  ", 12.0},
        {"tab and line feed", "\t1\n2", 12.0},
        {"plus sign", "+5", 5.0},
        {"minus sign", "-5", -5.0},
        {"minus blank five", "- 5", -5.0},
        {"fraction", "47.6", 47.6},
        {"leading period", ".5", 0.5},
        {"trailing period", "5.", 5.0},
        {"second period stops", "1.2.3", 1.2},
        {"comma stops", "1,5", 1.0},
        {"exponent", "1e3", 1000.0},
        {"capital exponent", "2E2", 200.0},
        {"negative exponent", "25e-1", 2.5},
        {"plus exponent", "1e+2", 100.0},
        {"exponent without digits", "1e", 1.0},
        {"exponent sign without digits", "3e-x", 3.0},
        {"blank in exponent", "1 e 2", 100.0},
        {"hexadecimal", "&H1F", 31.0},
        {"hexadecimal 49", "&H31", 49.0},
        {"hexadecimal small letters", "&hff", 255.0},
        {"hexadecimal stops", "&H1G", 1.0},
        {"octal", "&O17", 15.0},
        {"octal stops at 8", "&O18", 1.0},
        {"prefix without digits", "&H", 0.0},
        {"ampersand alone", "&", 0.0},
        {"letters after digits", "12abc", 12.0},
        {"empty", "", 0.0},
        {"letters", "abc", 0.0},
        {"lone minus", "-", 0.0},
        {"lone period", ".", 0.0},
        {"sign then period", "-.", 0.0},
        {"two signs", "+-3", 0.0},
        {"non-breaking space stops",
         "1\xc2\xa0"
         "2",
         1.0},
        {"full-width digits", "\xef\xbc\x91\xef\xbc\x92", 0.0},
        {"NaN spelled out", "NaN", 0.0},
        {"Inf spelled out", "Inf", 0.0},
        {"tiny", "1e-999", 0.0},
        {"huge exponent of zero", "0e99999999999999999999", 0.0},
        {"many zeros then one", "0000000000000000000000000000001", 1.0},
    };
    for (const Reading& c : cases) {
        INFO(std::string(c.name));
        CHECK(leadingNumber(c.text) == c.expected);
    }
}

TEST_CASE("numbers too large for a double read as infinity with their sign")
{
    // "0.000001e400" is 1e394, past the largest double, so a small mantissa does not keep it
    // finite; a thousand nines overflow with no exponent at all.
    const struct {
        const char* name;
        std::string text;
        bool negative;
    } cases[] = {
        {"1e999", "1e999", false},
        {"-1e999", "-1e999", true},
        {"thousand digits", std::string(1000, '9'), false},
        {"long exponent", "1e99999999999999999999999", false},
        {"small mantissa, large exponent", "0.000001e400", false},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        const double value = leadingNumber(c.text);
        CHECK(std::isinf(value));
        // The sign is checked apart from the infinity, so "-1e999" must give negative infinity.
        CHECK((value < 0) == c.negative);
    }
}

TEST_CASE("rounding sends an exact half to the even neighbour")
{
    // 46.5 goes down to 46 and 47.5 up to 48, each to the even neighbour. -0.5 gives minus zero,
    // which == counts equal to 0.0. Only exact halves are special: 7.49 and 7.51 go to the nearer
    // number.
    const struct {
        double value;
        double expected;
    } cases[] = {
        {46.5, 46.0}, {47.5, 48.0}, {0.5, 0.0},  {1.5, 2.0},  {254.5, 254.0}, {255.5, 256.0},
        {-0.5, 0.0},  {-1.5, -2.0}, {7.49, 7.0}, {7.51, 8.0}, {12.0, 12.0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.value);
        CHECK(roundHalfToEven(c.value) == c.expected);
    }
}

TEST_CASE("a text becomes the byte it rounds to, or nothing outside 0 to 255")
{
    // textToByte rounds what leadingNumber reads, then checks the range. "-0.5" rounds to zero and
    // is kept, "-0.6" rounds to -1 and is refused, and "255.5" rounds to 256 and is refused. "abc"
    // and "" give byte 0, not nothing, since they read as 0.
    const struct {
        const char* name;
        std::string text;
        int expected; // -1: outside 0 to 255
    } cases[] = {
        {"zero", "0", 0},
        {"255", "255", 255},
        {"blanks around 12", " 12 ", 12},
        {"12abc", "12abc", 12},
        {"abc", "abc", 0},
        {"empty", "", 0},
        {"7.5 to even", "7.5", 8},
        {"6.5 to even", "6.5", 6},
        {"hexadecimal", "&H1F", 31},
        {"255.4", "255.4", 255},
        {"-0.4 rounds to 0", "-0.4", 0},
        {"-0.5 rounds to 0", "-0.5", 0},
        {"255.5 rounds to 256", "255.5", -1},
        {"256", "256", -1},
        {"-1", "-1", -1},
        {"-0.6", "-0.6", -1},
        {"1e999", "1e999", -1},
        {"-1e999", "-1e999", -1},
        {"&HFFFF", "&HFFFF", -1},
        {"twenty F", "&H" + std::string(20, 'F'), -1},
        {"thousand digits", std::string(1000, '1'), -1},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        const std::optional<std::uint8_t> byte = textToByte(c.text);
        if (c.expected < 0) {
            CHECK(!byte.has_value());
        } else {
            // REQUIRE ends this case before *byte could be read from an empty optional.
            REQUIRE(byte.has_value());
            CHECK(int(*byte) == c.expected);
        }
    }
}

TEST_CASE("every byte shows as plain decimal and reads back as itself")
{
    // Plain decimal means no padding: 7 shows as "7", never "007".
    const struct {
        int value;
        const char* text;
    } shown[] = {
        {0, "0"},   {1, "1"},     {7, "7"},     {9, "9"},     {10, "10"},   {48, "48"},
        {99, "99"}, {100, "100"}, {101, "101"}, {128, "128"}, {200, "200"}, {255, "255"},
    };
    for (const auto& c : shown) {
        CAPTURE(c.value);
        CHECK(byteToText(static_cast<std::uint8_t>(c.value)) == std::string(c.text));
    }
    for (int value = 0; value <= 255; ++value) {
        CAPTURE(value);
        const std::string text = byteToText(static_cast<std::uint8_t>(value));
        CHECK(textToByte(text) == std::optional<std::uint8_t>(value));
    }
}

TEST_CASE("a whole text is a number only where nothing but a number stands in it")
{
    // Unlike leadingNumber, anything left over refuses the text: "12abc" reads 12 there but
    // nothing here, and "1e" needs exponent digits here. Blanks still pass, so "1 2" is 12.
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"12", 12.0},
        {" 12 ", 12.0},
        {"1 2", 12.0},
        {"7.5", 7.5},
        {"-3", -3.0},
        {"+4", 4.0},
        {"1e3", 1000.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"&H10", 16.0},
        {"&h1f", 31.0},
        {"&O17", 15.0},
        {"0", 0.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12abc", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"&H", std::nullopt},
        {"&H1G", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12 abc", std::nullopt},
        {"&Z1", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.text));
        CHECK(wholeNumber(c.text) == c.number);
    }
}
