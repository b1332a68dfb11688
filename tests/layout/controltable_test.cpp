// Lengths in twips as pixels, worked out by hand: 15 twips a pixel at 96 dpi, 12 at 120, 10 at
// 144, 7.5 at 192; a half rounded up.

#include "layout/ControlTable.h"

#include <doctest/doctest.h>

TEST_CASE("twips become whole pixels at every dpi, a half rounded up")
{
    const struct {
        int twips;
        int dpi;
        int pixels;
    } cases[] = {
        {4215, 96, 281}, {3615, 96, 241},  {495, 96, 33},    {375, 96, 25},
        {7, 96, 0},      {8, 96, 1},       {4215, 120, 351}, {495, 120, 41},
        {255, 120, 21},  {6, 120, 1},      {4215, 144, 422}, {255, 144, 26},
        {375, 144, 38},  {2535, 144, 254}, {375, 192, 50},   {0, 144, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.twips);
        CAPTURE(c.dpi);
        CHECK(zorvak::twipsToPixels(c.twips, c.dpi) == c.pixels);
    }
}
