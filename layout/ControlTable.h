#pragma once

#include "layout/BoxId.h"
#include "presentation/FieldDisplay.h"
#include "statefile/FieldTable.h"

#include <array>
#include <string_view>

namespace zorvak {

enum class ControlKind { Label, Box, Bar };

// A box's place in the focus order; labels and bars never take the focus.
inline constexpr int notInTabOrder = -1;

// One control of the editor window, placed in twips from the top-left corner of the area
// under the menu bar. A label shows the caption of the field whose box it names; a bar shows
// the value of its box, and carries the name screen readers give it.
struct ControlRow {
    ControlKind kind;
    const char* name; // control name, with index for arrays: "txtRA(0)"
    BoxId box;        // the box a text box is, a label names or a bar shows
    int left;
    int top;
    int width;
    int height;
    int tabIndex = notInTabOrder;
    std::string_view barName = {};

    // The field of the state file that the box shows, the label names or the bar follows.
    constexpr std::size_t field() const { return fieldOf(box); }

    // What the control shows or is named by: a label its field's caption, a bar its name.
    constexpr std::string_view caption() const
    {
        switch (kind) {
        case ControlKind::Label:
            return fieldDisplays[field()].caption;
        case ControlKind::Bar:
            return barName;
        case ControlKind::Box:
            break;
        }
        return {};
    }
};

// The window's caption: its own fixed text.
inline constexpr const char* windowCaption = "Zorvak Save State Editor v1.0";

inline constexpr int clientWidthTwips = 4215;
inline constexpr int clientHeightTwips = 3615;

// clang-format off
inline constexpr std::array<ControlRow, 36> controlTable{{
    {ControlKind::Label, "Label1(0)",  {BoxName::RA, 0},  120,  240, 1260, 210},
    {ControlKind::Box,   "txtRA(0)",   {BoxName::RA, 0}, 1560,  240,  495, 255,  6},
    {ControlKind::Label, "Label1(6)",  {BoxName::A, 0},  2400,  240, 1020, 210},
    {ControlKind::Box,   "txtA(0)",    {BoxName::A, 0},  3600,  240,  495, 255, 18},
    {ControlKind::Label, "Label1(1)",  {BoxName::RA, 1},  120,  600, 1260, 210},
    {ControlKind::Box,   "txtRA(1)",   {BoxName::RA, 1}, 1560,  600,  495, 255,  7},
    {ControlKind::Label, "Label1(7)",  {BoxName::A, 1},  2400,  600, 1020, 210},
    {ControlKind::Box,   "txtA(1)",    {BoxName::A, 1},  3600,  600,  495, 255, 19},
    {ControlKind::Label, "Label1(2)",  {BoxName::RA, 2},  120,  960, 1260, 210},
    {ControlKind::Box,   "txtRA(2)",   {BoxName::RA, 2}, 1560,  960,  495, 255,  8},
    {ControlKind::Label, "Label1(8)",  {BoxName::A, 2},  2400,  960, 1020, 210},
    {ControlKind::Box,   "txtA(2)",    {BoxName::A, 2},  3600,  960,  495, 255, 20},
    {ControlKind::Label, "Label1(3)",  {BoxName::RA, 3},  120, 1320, 1260, 210},
    {ControlKind::Box,   "txtRA(3)",   {BoxName::RA, 3}, 1560, 1320,  495, 255,  9},
    {ControlKind::Label, "Label1(9)",  {BoxName::A, 3},  2400, 1320, 1020, 210},
    {ControlKind::Box,   "txtA(3)",    {BoxName::A, 3},  3600, 1320,  495, 255, 21},
    {ControlKind::Label, "Label1(4)",  {BoxName::RA, 4},  120, 1680, 1260, 210},
    {ControlKind::Box,   "txtRA(4)",   {BoxName::RA, 4}, 1560, 1680,  495, 255, 10},
    {ControlKind::Label, "Label1(10)", {BoxName::A, 4},  2400, 1680, 1020, 210},
    {ControlKind::Box,   "txtA(4)",    {BoxName::A, 4},  3600, 1680,  495, 255, 22},
    {ControlKind::Label, "Label1(5)",  {BoxName::RA, 5},  120, 2040, 1260, 210},
    {ControlKind::Box,   "txtRA(5)",   {BoxName::RA, 5}, 1560, 2040,  495, 255, 11},
    {ControlKind::Label, "Label1(11)", {BoxName::A, 5},  2400, 2040, 1020, 210},
    {ControlKind::Box,   "txtA(5)",    {BoxName::A, 5},  3600, 2040,  495, 255, 23},
    {ControlKind::Label, "Label1(12)", {BoxName::Life},   120, 2520,  870, 210},
    {ControlKind::Bar,   "pbLife",     {BoxName::Life},  1080, 2520, 2535, 255, notInTabOrder, "Life Energy"},
    {ControlKind::Box,   "txtLife",    {BoxName::Life},  3720, 2520,  375, 255, 34},
    {ControlKind::Label, "Label1(14)", {BoxName::Power},  120, 2880,  525, 210},
    {ControlKind::Bar,   "pbPower",    {BoxName::Power}, 1080, 2880, 2535, 255, notInTabOrder, "Power"},
    {ControlKind::Box,   "txtPower",   {BoxName::Power}, 3720, 2880,  375, 255, 35},
    {ControlKind::Label, "Label1(13)", {BoxName::Lives},  120, 3240,  435, 210},
    {ControlKind::Box,   "txtLives",   {BoxName::Lives}, 1080, 3240,  495, 255, 27},
    {ControlKind::Label, "Label1(15)", {BoxName::Min},   1920, 3240,  600, 210},
    {ControlKind::Box,   "txtMin",     {BoxName::Min},   2640, 3240,  375, 255, 32},
    {ControlKind::Label, "Label1(16)", {BoxName::Sec},   3240, 3240,  375, 210},
    {ControlKind::Box,   "txtSec",     {BoxName::Sec},   3720, 3240,  375, 255, 33},
}};
// clang-format on

// Every label and box names a field of the state file, and each field has one label and one
// box; only boxes are in the tab order, and every bar has a name: checked when the table is
// compiled.
constexpr bool eachFieldHasOneLabelAndOneBox()
{
    std::array<int, fieldCount> labels{};
    std::array<int, fieldCount> boxes{};
    for (const ControlRow& row : controlTable) {
        if (row.field() >= fieldCount)
            return false;
        if ((row.kind == ControlKind::Box) != (row.tabIndex != notInTabOrder))
            return false;
        if (row.kind == ControlKind::Bar) {
            if (row.barName.empty())
                return false;
            continue;
        }
        ++(row.kind == ControlKind::Label ? labels : boxes)[row.field()];
    }
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (labels[i] != 1 || boxes[i] != 1)
            return false;
    }
    return true;
}
static_assert(eachFieldHasOneLabelAndOneBox());

// The boxes take the focus in the order every list of fields follows (the field table's
// focusOrder): checked when the table is compiled.
constexpr bool boxesTakeTheFocusInFocusOrder()
{
    std::size_t rank = 0;
    for (int tab = 0; tab <= 100; ++tab) {
        for (const ControlRow& row : controlTable) {
            if (row.kind == ControlKind::Box && row.tabIndex == tab) {
                if (rank >= fieldCount || focusOrder[rank] != row.field())
                    return false;
                ++rank;
            }
        }
    }
    return rank == fieldCount;
}
static_assert(boxesTakeTheFocusInFocusOrder());

// A length in twips (1/1440 inch) as pixels on a screen of `dpi` dots per inch: at 96 dpi,
// 15 twips make one pixel.
int twipsToPixels(int twips, int dpi);

// The controls in the order a window creates them: each box in its focus order, just after
// the label that names it (screen readers name a box by the label before it), then the bars.
std::array<const ControlRow*, controlTable.size()> creationOrder();

} // namespace zorvak
