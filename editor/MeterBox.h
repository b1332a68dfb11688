#pragma once

#include "FieldTable.h"
#include "TextBox.h"

namespace zorvak {

// A bar that shows a value from 0 to its high end, fraction included.
class MeterBar {
public:
    virtual ~MeterBar() = default;
    virtual void setMeterValue(float value) = 0;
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
