#pragma once

#include "layout/CaptionFit.h"
#include "window-win32/Win32.h"

#include <string_view>

// Arial 8.25 pt at a dpi, regular weight, Western character set; `width` is the average
// character width, 0 for the font's own.
HFONT createEditorFont(int dpi, int width = 0);

// Captions measured as the system draws them in the editor's font, narrowed through the
// font's average character width, which only comes in whole pixels.
class GdiCaptionMeasure final : public zorvak::CaptionMeasure {
public:
    explicit GdiCaptionMeasure(int dpi);
    ~GdiCaptionMeasure() override;
    GdiCaptionMeasure(const GdiCaptionMeasure&) = delete;
    GdiCaptionMeasure& operator=(const GdiCaptionMeasure&) = delete;

    double captionWidth(std::string_view caption, int stretch) override;

    // The font for a stretch: the font's own at full stretch, else a narrower average width.
    HFONT createFont(int stretch) const { return createEditorFont(m_dpi, widthFor(stretch)); }

private:
    int widthFor(int stretch) const;
    void selectWidth(int width);

    int m_dpi;
    HDC m_screen;
    int m_fullWidth = 0;
    HFONT m_font = nullptr;
    int m_width = 0;
    HGDIOBJ m_before = nullptr;
};
