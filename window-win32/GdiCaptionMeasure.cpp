/*
 * Measures captions on the screen's device context in Arial at the editor's size, narrowed through
 * the average character width. The constructor reads the font's own width; each measurement
 * selects a font for its stretch, made anew only when the width changes, and the destructor puts
 * back the context's first font.
 */
#include "window-win32/GdiCaptionMeasure.h"
#include "statefile/WideText.h"

#include <algorithm>
#include <string>

HFONT createEditorFont(int dpi, int width)
{
    LOGFONTW font{};
    // The height is 8.25 points as 825/100, over 72 points per inch: at 96 dpi it is -11, a
    // character height of 11 pixels.
    font.lfHeight = -MulDiv(825, dpi, 7200);
    font.lfWidth = width;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

GdiCaptionMeasure::GdiCaptionMeasure(int dpi)
    : m_dpi(dpi)
    , m_screen(GetDC(nullptr))
{
    HFONT font = createEditorFont(dpi);
    HGDIOBJ before = SelectObject(m_screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_screen, &metrics);
    SelectObject(m_screen, before);
    DeleteObject(font);
    m_fullWidth = metrics.tmAveCharWidth;
}

GdiCaptionMeasure::~GdiCaptionMeasure()
{
    if (m_font) {
        SelectObject(m_screen, m_before);
        DeleteObject(m_font);
    }
    ReleaseDC(nullptr, m_screen);
}

double GdiCaptionMeasure::captionWidth(std::string_view caption, int stretch)
{
    selectWidth(widthFor(stretch));
    const std::wstring text = zorvak::toWideText(caption);
    SIZE extent{};
    GetTextExtentPoint32W(m_screen, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

int GdiCaptionMeasure::widthFor(int stretch) const
{
    // For example, a full width of 6 at stretch 90 gives 5 pixels; at least 1, since 0 means the
    // font's own width.
    return stretch >= zorvak::fullStretch ? 0 : std::max(1, m_fullWidth * stretch / 100);
}

void GdiCaptionMeasure::selectWidth(int width)
{
    if (m_font && width == m_width)
        return;
    HFONT font = createEditorFont(m_dpi, width);
    HGDIOBJ previous = SelectObject(m_screen, font);
    if (!m_font)
        m_before = previous;
    else
        DeleteObject(m_font);
    m_font = font;
    m_width = width;
}
