#include "layout/CaptionFit.h"
#include "presentation/FieldDisplay.h"

#include "layout/ControlTable.h"

#include <algorithm>

namespace zorvak {

namespace {

// How much wider than its label the widest caption is drawn: 1 or less when every caption fits.
double captionOverflow(CaptionMeasure& measure, int stretch, int dpi)
{
    double widest = 0.0;
    for (const ControlRow& row : controlTable) {
        if (row.kind == ControlKind::Label) {
            widest = std::max(widest, measure.captionWidth(row.caption(), stretch) /
                                          twipsToPixels(row.width, dpi));
        }
    }
    return widest;
}

} // namespace

int fittingStretch(CaptionMeasure& measure, int dpi)
{
    const double overflow = captionOverflow(measure, fullStretch, dpi);
    if (overflow <= 1.0)
        return fullStretch;
    const auto fits = [&](int stretch) { return captionOverflow(measure, stretch, dpi) <= 1.0; };
    // Narrowed in proportion first; a font that narrows in steps (hinting, whole pixels) may
    // then fit a little wider, or need a little narrower.
    int stretch =
        std::clamp(static_cast<int>(fullStretch / overflow), narrowestStretch, fullStretch - 1);
    if (fits(stretch)) {
        while (stretch + 1 < fullStretch && fits(stretch + 1))
            ++stretch;
    } else {
        while (stretch > narrowestStretch && !fits(stretch))
            --stretch;
    }
    return stretch;
}

} // namespace zorvak
