#pragma once

#include "Conflict.h"
#include "FieldBases.h"
#include "FieldTable.h"
#include "StateAccess.h"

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
    FieldWrites writes{};             // what a save writes: Write and HeldWrite
    std::vector<std::size_t> follows; // the boxes that take the state's value
    std::vector<Conflict> conflicts;  // in the order of the field table

    // Whether a save may go on to its writes.
    bool writable() const { return conflicts.empty(); }
};

// Decides each field as a three-way merge does, from whether its box is edited, whether the
// state changed it on disk since its base, and whether the box would write another byte than
// the state now holds. A conflict that the person answered Yes to (in `answeredYes`) is written,
// unless the state moved again since the question. A meter box that is not edited over a byte
// above the limit shows the limit, and the limit is written, unasked; where that byte changed,
// the box follows it too.
MergePlan planMerge(const std::array<FieldBase, fieldCount>& bases,
                    const std::array<FieldEdit, fieldCount>& edits, const FieldBytes& onDisk,
                    const std::vector<Conflict>& answeredYes = {});

} // namespace zorvak
