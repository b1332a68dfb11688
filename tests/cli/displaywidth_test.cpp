// The cells a terminal draws a text in, counted as Unicode's East Asian Width says, the same on
// every system and in every locale.

#include "cli/DisplayWidth.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("a wide or fullwidth character takes two cells, a combining mark none")
{
    const struct {
        const char* name;
        std::string text;
        std::size_t cells;
    } cases[] = {
        {"ASCII", "Zorvak.zst", 10},
        {"katakana", "\xE3\x82\xBE\xE3\x83\xAB\xE3\x83\x90\xE3\x82\xAF.zst", 12},
        {"an ideograph", "\xE6\x97\xA5", 2},
        {"hangul", "\xED\x95\x9C", 2},
        {"a fullwidth letter", "\xEF\xBC\xA1", 2},
        {"an emoji, outside the first plane", "\xF0\x9F\x98\x80", 2},
        {"a letter with its accent", "\xC3\xA9", 1},
        {"a letter and a combining accent", "e\xCC\x81", 1},
        {"a halfwidth katakana", "\xEF\xBD\xB1", 1},
        {"a byte that is not UTF-8",
         "a\xFF"
         "b",
         3},
        {"a character cut short", "\xE3\x82", 2},
        {"nothing", "", 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(zorvak::displayWidth(c.text) == c.cells);
    }
}
