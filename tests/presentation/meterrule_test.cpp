// The meter rule that holds Life Energy and Power within 0 to 48, and their bars' positions.

#include "presentation/MeterRule.h"

#include <doctest/doctest.h>

#include <cmath>
#include <limits>
#include <string>

// The same cases as the FakeBox test, applied to a plain string. A number outside 0 to 48 becomes
// the nearer bound, and text that does not read as one number stands.
TEST_CASE("LimitBox holds a text within 0 to 48, rewriting only the whole text")
{
    const struct {
        const char* name;
        std::string typed;
        std::string expected;
    } cases[] = {
        {"48 stays", "48", "48"},
        {"49", "49", "48"},
        {"48.01", "48.01", "48"},
        {"100", "100", "48"},
        {"1e9", "1e9", "48"},
        {"&H31 reads as 49", "&H31", "48"},
        {"1e999", "1e999", "48"},
        {"-1", "-1", "0"},
        {"-0.2", "-0.2", "0"},
        {"minus blank five", " - 5", "0"},
        {"-1e999", "-1e999", "0"},
        {"47.9 stays", "47.9", "47.9"},
        {"0 stays", "0", "0"},
        {"lone minus stays", "-", "-"},
        {"empty stays", "", ""},
        {"abc stays", "abc", "abc"},
        {"12abc stays", "12abc", "12abc"},
        {"60abc is rewritten whole", "60abc", "48"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        std::string text = c.typed;
        // Rewrites text in place, or leaves it as it is.
        zorvak::LimitBox(text, 48);
        CHECK(text == c.expected);
    }
}

// The position is the value in thousandths, held to 0 through 48000, and NaN gives 0. For example,
// 0.0006 is 0.6 thousandths, which rounds to 1, while 0.0004 rounds to 0.
TEST_CASE("the bar's position holds any value within 0 to 48, in thousandths")
{
    const struct {
        float value;
        int position;
    } cases[] = {
        {0.0F, 0},
        {5.0F, 5000},
        {47.6F, 47600},
        {48.0F, 48000},
        {0.0004F, 0},
        {0.0006F, 1},
        {48.5F, 48000},
        {1e30F, 48000},
        {-3.0F, 0},
        {std::numeric_limits<float>::infinity(), 48000},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.value);
        CHECK(zorvak::meterPositionOf(c.value) == c.position);
    }
    // The way back: position 47600 gives 47.6.
    CHECK(zorvak::meterValueAt(47600) == 47.6F);
    CHECK(zorvak::barValueOfText("47.6") == 47.6F); // the fraction kept
    // Text that is not a number counts as 0, and its position is 0.
    CHECK(zorvak::barValueOfText("abc") == 0.0F);
    CHECK(zorvak::barValueOfText("48") == 48.0F);
    CHECK(zorvak::meterPositionOfText("47.6") == 47600);
    CHECK(zorvak::meterPositionOfText("abc") == 0);
}
