/*
 * Converts twips to pixels and orders the window's controls for creation: each box comes right
 * after its label, sorted by tab index, and the bars come last in table order.
 */
#include "ControlTable.h"

#include <algorithm>
#include <cmath>

namespace zorvak {

int twipsToPixels(int twips, int dpi)
{
    constexpr double twipsPerInch = 1440.0;
    // For example, 300 twips at 120 dpi gives 36000 / 1440 = 25 pixels, and 1440 twips at 96 dpi
    // gives 96.
    return static_cast<int>(std::lround(twips * dpi / twipsPerInch));
}

std::array<const ControlRow*, controlTable.size()> creationOrder()
{
    std::array<const ControlRow*, controlTable.size()> order{};
    std::size_t next = 0;
    // Sized for one box per field; the sort and the loop below read every slot.
    std::array<const ControlRow*, fieldCount> boxes{};
    std::size_t boxCount = 0;
    for (const ControlRow& row : controlTable) {
        if (row.kind == ControlKind::Box)
            boxes[boxCount++] = &row;
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const ControlRow* a, const ControlRow* b) { return a->tabIndex < b->tabIndex; });
    for (const ControlRow* box : boxes) {
        // The label whose `box` matches is placed just before its box in the order.
        const auto label =
            std::find_if(controlTable.begin(), controlTable.end(), [&](const auto& r) {
                return r.kind == ControlKind::Label && r.box == box->box;
            });
        order[next++] = &*label;
        order[next++] = box;
    }
    for (const ControlRow& row : controlTable) {
        if (row.kind == ControlKind::Bar)
            order[next++] = &row;
    }
    return order;
}

} // namespace zorvak
