/*
 * Converts twips to pixels and builds the order in which a window creates its controls: boxes
 * sorted by tabIndex, each just after its label, then the bars.
 */
#include "layout/ControlTable.h"

#include <algorithm>
#include <cmath>

namespace zorvak {

int twipsToPixels(int twips, int dpi)
{
    constexpr double twipsPerInch = 1440.0;
    // Rounded to nearest: a 495-twip box at 96 dpi is 33 pixels.
    return static_cast<int>(std::lround(twips * dpi / twipsPerInch));
}

std::array<const ControlRow*, controlTable.size()> creationOrder()
{
    std::array<const ControlRow*, fieldCount> boxes{};
    std::array<const ControlRow*, fieldCount> labels{};
    std::size_t boxCount = 0;
    for (const ControlRow& row : controlTable) {
        if (row.kind == ControlKind::Box)
            boxes[boxCount++] = &row;
        else if (row.kind == ControlKind::Label)
            labels[row.field()] = &row;
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const ControlRow* a, const ControlRow* b) { return a->tabIndex < b->tabIndex; });

    // Labels and boxes fill two slots per field, and the bars take the rest.
    std::array<const ControlRow*, controlTable.size()> order{};
    std::size_t next = 0;
    for (const ControlRow* box : boxes) {
        order[next++] = labels[box->field()];
        order[next++] = box;
    }
    for (const ControlRow& row : controlTable) {
        if (row.kind == ControlKind::Bar)
            order[next++] = &row;
    }
    return order;
}

} // namespace zorvak
