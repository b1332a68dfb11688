#pragma once

#include "presentation/FieldDisplay.h"
#include "presentation/MeterRule.h"

#include <QProgressBar>

// A meter box's bar: a horizontal progress bar that counts in the meter's steps.
class MeterProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit MeterProgressBar(QWidget* parent = nullptr);

    float low() const { return 0.0F; }
    float high() const { return zorvak::meterLimit; }
    // The value the bar shows, as a person reads it: 47.6, not the steps it counts in.
    float meterValue() const { return zorvak::meterValueAt(value()); }
};
