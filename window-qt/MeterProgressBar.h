#pragma once

#include "MeterBox.h"

#include <QProgressBar>

// A horizontal bar from 0 to a high end that shows a single-precision value, fraction
// included. QProgressBar counts in whole steps, so the bar counts in thousandths inside.
class MeterProgressBar : public QProgressBar, public zorvak::MeterBar {
    Q_OBJECT

public:
    explicit MeterProgressBar(float high, QWidget* parent = nullptr);

    float low() const { return 0.0F; }
    float high() const { return m_high; }
    float meterValue() const { return m_value; }
    // Values outside the range are shown at its nearest end.
    void setMeterValue(float value) override;

private:
    static constexpr int stepsPerUnit = 1000;
    float m_high;
    float m_value = 0.0F;
};
