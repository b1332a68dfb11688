#pragma once

#include "BoxId.h"
#include "TextBox.h"

namespace zorvak {

// What the loading and saving routines need of the editor: its boxes, which are the only
// store of the values being edited, and the busy pointer shown while a file is in use.
class BoxSet {
public:
    virtual ~BoxSet() = default;
    virtual TextBox& box(BoxId id) = 0;
    virtual void showBusyPointer() = 0;
    virtual void restorePointer() = 0;
};

// Shows the busy pointer for as long as it lives.
class BusyPointer {
public:
    explicit BusyPointer(BoxSet& boxes)
        : m_boxes(boxes)
    {
        m_boxes.showBusyPointer();
    }
    ~BusyPointer() { m_boxes.restorePointer(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    BoxSet& m_boxes;
};

} // namespace zorvak
