/*
 * Types each text into a FakeBox whose every change runs Process::LimitBox with 48, then checks
 * the text left and how many texts the box was given.
 */
#include "FakeBoxSet.h"
#include "Process.h"

#include <doctest/doctest.h>

#include <string>

using zorvak::Process;

TEST_CASE("LimitBox holds a box within 0 to 48, rewriting only the whole text")
{
    const struct {
        const char* name;
        std::string typed;
        std::string expected;
        int rewrites;
    } cases[] = {
        {"48 stays", "48", "48", 0},
        {"49", "49", "48", 1},
        {"48.01", "48.01", "48", 1},
        {"100", "100", "48", 1},
        {"1e9", "1e9", "48", 1},
        {"&H31 reads as 49", "&H31", "48", 1},
        {"1e999", "1e999", "48", 1},
        {"-1", "-1", "0", 1},
        {"-0.2", "-0.2", "0", 1},
        {"minus blank five", " - 5", "0", 1},
        {"-1e999", "-1e999", "0", 1},
        {"47.9 stays", "47.9", "47.9", 0},
        {"0 stays", "0", "0", 0},
        {"lone minus stays", "-", "-", 0},
        {"empty stays", "", "", 0},
        {"abc stays", "abc", "abc", 0},
        {"12abc stays", "12abc", "12abc", 0},
        {"60abc is rewritten whole", "60abc", "48", 1},
    };
    // A number above 48 or below 0 is replaced whole by "48" or "0", once. A text that does not
    // read as a number, such as "abc", "-" or "", is left as it is, and so is "12abc".
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        FakeBox box;
        box.onChange = [&box] { Process::LimitBox(box, 48); };
        box.type(c.typed);
        CHECK(box.text() == c.expected);
        CHECK(int(box.given.size()) == c.rewrites);
    }
}
