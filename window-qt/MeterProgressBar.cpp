#include "MeterProgressBar.h"

#include <algorithm>
#include <cmath>

MeterProgressBar::MeterProgressBar(float high, QWidget* parent)
    : QProgressBar(parent)
    , m_high(high)
{
    setRange(0, static_cast<int>(std::lround(high * stepsPerUnit)));
    setValue(0);
    setTextVisible(false);
}

void MeterProgressBar::setMeterValue(float value)
{
    m_value = std::isnan(value) ? 0.0F : std::clamp(value, low(), m_high);
    setValue(static_cast<int>(std::lround(static_cast<double>(m_value) * stepsPerUnit)));
}
