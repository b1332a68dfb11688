// Fitting the captions: the font is narrowed only when a caption would not fit its label, and
// then just as far as needed.

#include "layout/CaptionFit.h"
#include "layout/ControlTable.h"
#include "presentation/FieldDisplay.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <string_view>

using namespace zorvak;

namespace {

// Draws every character `advance` pixels wide at full stretch; a font that can only narrow in
// whole pixels per character (as a Windows font's average width does) when `wholePixels`.
class FixedAdvanceMeasure final : public CaptionMeasure {
public:
    FixedAdvanceMeasure(double advance, bool wholePixels)
        : m_advance(advance)
        , m_wholePixels(wholePixels)
    {
    }
    double captionWidth(std::string_view caption, int stretch) override
    {
        ++calls;
        double advance = m_advance * stretch / fullStretch;
        if (m_wholePixels)
            advance = std::floor(advance);
        return advance * static_cast<double>(caption.size());
    }

    int calls = 0;

private:
    double m_advance;
    bool m_wholePixels;
};

bool everyCaptionFits(CaptionMeasure& measure, int stretch, int dpi)
{
    for (const ControlRow& row : controlTable) {
        if (row.kind == ControlKind::Label &&
            measure.captionWidth(row.caption(), stretch) > twipsToPixels(row.width, dpi))
            return false;
    }
    return true;
}

// The widest stretch at which every caption fits, found by trying each one.
int widestFittingStretch(CaptionMeasure& measure, int dpi)
{
    for (int stretch = fullStretch; stretch > narrowestStretch; --stretch) {
        if (everyCaptionFits(measure, stretch, dpi))
            return stretch;
    }
    return narrowestStretch;
}

} // namespace

TEST_CASE("captions that fit keep the font as it is, measured once each")
{
    // The tightest labels, "Life Energy:" in 58 pixels and "Lives:" in 29 at 96 dpi, take
    // characters of up to 4.8 pixels.
    for (const int dpi : {96, 120, 144}) {
        CAPTURE(dpi);
        FixedAdvanceMeasure measure(4.5 * dpi / 96, false);
        CHECK(fittingStretch(measure, dpi) == fullStretch);
        CHECK(measure.calls == static_cast<int>(fieldCount));
    }
}

TEST_CASE("captions too wide narrow the font just as far as every one needs")
{
    const struct {
        const char* name;
        double advance; // at 96 dpi
        bool wholePixels;
    } cases[] = {
        {"a few percent too wide", 5.0, false},
        {"a third too wide", 6.4, false},
        {"whole pixels only", 5.6, true},
        {"whole pixels, far too wide", 9.0, true},
    };
    for (const auto& c : cases) {
        for (const int dpi : {96, 144}) {
            INFO(std::string(c.name));
            CAPTURE(dpi);
            FixedAdvanceMeasure measure(c.advance * dpi / 96, c.wholePixels);
            const int stretch = fittingStretch(measure, dpi);
            CHECK(stretch < fullStretch);
            CHECK(everyCaptionFits(measure, stretch, dpi));
            CHECK(stretch == widestFittingStretch(measure, dpi));
        }
    }
}

TEST_CASE("captions that cannot fit get the narrowest font, not a loop without end")
{
    FixedAdvanceMeasure measure(100.0, false);
    CHECK(fittingStretch(measure, 96) == narrowestStretch);
}
