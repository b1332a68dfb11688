#pragma once

#include <string_view>

namespace zorvak {

// Measures a caption as a window draws it.
class CaptionMeasure {
public:
    virtual ~CaptionMeasure() = default;
    // The width in the window's pixels of `caption` drawn in the editor's font, narrowed to
    // `stretch` percent of its own width.
    virtual double captionWidth(std::string_view caption, int stretch) = 0;
};

inline constexpr int fullStretch = 100;
inline constexpr int narrowestStretch = 50;

// How wide the editor's font may be drawn, in percent of its own width, for the caption of
// every label to fit its label at `dpi`: 100 where all fit as they are. A system that draws
// Arial wider than the labels were made for (a substitute such as Liberation Sans, or glyphs
// with fractional advances) gets a font just narrow enough.
int fittingStretch(CaptionMeasure& measure, int dpi);

} // namespace zorvak
