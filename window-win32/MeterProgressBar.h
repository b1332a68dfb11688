#pragma once

#include "MeterBox.h"
#include "Win32.h"

// The common controls' progress bar as a meter from 0 to a high end. The control counts in
// whole steps, so it counts in thousandths here: 47.6 shows as 47.6.
class MeterProgressBar final : public zorvak::MeterBar {
public:
    MeterProgressBar(HWND bar, float high);

    // Values outside the range are shown at its nearest end.
    void setMeterValue(float value) override;
    HWND handle() const { return m_bar; }

    static constexpr int stepsPerUnit = 1000;

private:
    HWND m_bar;
    float m_high;
};
