/*
 * Converts control-table twips to pixels at fifteen twips per pixel, rounded to nearest; 1000
 * twips give 67.
 */
#include "ControlTable.h"

#include <cmath>

int twipsToPixels(int twips)
{
    constexpr double twipsPerPixel = 15.0;
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

QRect twipsToPixels(const ControlRow& row)
{
    return {twipsToPixels(row.left), twipsToPixels(row.top), twipsToPixels(row.width),
            twipsToPixels(row.height)};
}
