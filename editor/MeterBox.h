#pragma once

#include "FieldTable.h"
#include "TextBox.h"

namespace zorvak {

// A bar counts in whole steps, so a meter bar counts in thousandths: 47.6 shows as 47600 of
// 48000, and a window's bar only ever takes such a position.
inline constexpr int meterStepsPerUnit = 1000;
inline constexpr int meterBarSteps = meterLimit * meterStepsPerUnit;

// The value a position of the bar stands for, as a person reads it off the bar.
constexpr float meterValueAt(int position)
{
    return static_cast<float>(position) / static_cast<float>(meterStepsPerUnit);
}

// The position of the bar for a value: held within 0 to 48, NaN shown as 0.
int meterPositionOf(float value);

// A bar from 0 to meterBarSteps.
class MeterBar {
public:
    virtual ~MeterBar() = default;
    virtual void setMeterPosition(int position) = 0;
};

// A text box holding its bar: whenever the box's text changes, the text is kept within 0 to
// 48 and the bar moved to the box's value.
class MeterBox {
public:
    MeterBox(TextBox& box, MeterBar& bar)
        : m_box(box)
        , m_bar(bar)
    {
    }

    // The box's change handler. A rewrite of the text runs it again, nested, before it goes on.
    void changed();

private:
    TextBox& m_box;
    MeterBar& m_bar;
};

} // namespace zorvak
