#pragma once

#include "window-win32/Win32.h"

// A meter box's bar: the common controls' progress bar, counting in the meter's steps.
class MeterProgressBar final {
public:
    explicit MeterProgressBar(HWND bar);

    void setMeterPosition(int position) const;
    HWND handle() const { return m_bar; }

private:
    HWND m_bar;
};
