#pragma once

#include "editor/FieldBase.h"
#include "presentation/Conflict.h"
#include "statefile/FieldTable.h"
#include "statefile/StateAccess.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvak {

enum class MergeStep {
    Nothing,   // neither side changed the field
    Follow,    // only the state changed: the box takes the state's value
    Write,     // the person changed it, and the state did not, or holds what the box writes
    HeldWrite, // a meter box not edited over a byte above the limit: the limit is written
    Conflict,  // both changed it, to different values: the person decides
};

// What the person did to one field's box: whether it is edited, and the byte its text stands
// for (nothing where the text is not a byte).
struct FieldEdit {
    bool edited = false;
    std::optional<std::uint8_t> byte;
};

struct MergePlan {
    std::array<MergeStep, fieldCount> steps{};
    FieldWrites writes{}; // what a save writes: Write and HeldWrite
    // The boxes that show what the state holds, after the meter rule: every box not edited
    // (Nothing, Follow and HeldWrite), most of which show it already.
    std::vector<std::size_t> follows;
    std::vector<Conflict> conflicts; // in the order of the field table

    // Whether a save may go on to its writes.
    bool writable() const { return conflicts.empty(); }
};

// Decides each field as a three-way merge does, from whether its box is edited, whether the
// state changed it on disk since its base, and whether the box would write another byte than
// the state now holds. A conflict that the person answered Yes to (in `answeredYes`) is written
// only while the box's byte and the state's are still the two the question named. A meter box
// that is not edited over a byte above the limit shows the limit, and the limit is written,
// unasked.
MergePlan planMerge(const std::array<FieldBase, fieldCount>& bases,
                    const std::array<FieldEdit, fieldCount>& edits, const FieldBytes& onDisk,
                    const std::vector<Conflict>& answeredYes = {});

} // namespace zorvak
