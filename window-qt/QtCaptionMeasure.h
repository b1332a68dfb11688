#pragma once

#include "layout/CaptionFit.h"

#include <QFont>

#include <string_view>

// Captions measured in a font as Qt draws them, narrowed with letter spacing.
class QtCaptionMeasure final : public zorvak::CaptionMeasure {
public:
    explicit QtCaptionMeasure(const QFont& font)
        : m_font(font)
    {
    }

    double captionWidth(std::string_view caption, int stretch) override;

private:
    QFont m_font;
};
