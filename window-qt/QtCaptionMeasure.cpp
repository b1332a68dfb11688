/*
 * Measures a caption's width by copying the stored font, setting stretch as percentage letter
 * spacing, and taking the text's horizontal advance.
 */
#include "window-qt/QtCaptionMeasure.h"

#include <QFontMetricsF>
#include <QString>

double QtCaptionMeasure::captionWidth(std::string_view caption, int stretch)
{
    QFont narrowed = m_font;
    narrowed.setLetterSpacing(QFont::PercentageSpacing, stretch);
    return QFontMetricsF(narrowed).horizontalAdvance(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}
