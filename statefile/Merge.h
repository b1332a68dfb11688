#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvak {

// The byte a field held when the editor last set its box from the state, or last wrote it
// there. After a write whose outcome is unknown (it or the flush failed), the state may hold
// the old byte or the one written: either counts as unchanged.
struct FieldBase {
    std::uint8_t byte = 0;
    std::optional<std::uint8_t> orWritten;

    bool holds(std::uint8_t onDisk) const
    {
        return onDisk == byte || (orWritten && onDisk == *orWritten);
    }
};

// One field as the editor knows it between its reads of the state: its base, and the text the
// editor itself last set in its box. The box is edited when its text differs from that text.
struct TrackedField {
    FieldBase base;
    std::string textSet;
};

enum class MergeStep {
    Nothing,  // neither side changed the field
    Follow,   // only the state changed: the box takes the state's value
    Write,    // the person changed it, and the state did not, or holds what the box writes
    Conflict, // both changed it, to different values: the person decides
};

// Decides one field as a three-way merge does, from three facts: whether its box is edited,
// whether the state changed it on disk since its base, and whether the box would write another
// byte than the state now holds. A box not edited follows whenever the state holds another
// byte than the box shows.
MergeStep mergeField(const TrackedField& field, const std::string& boxText, std::uint8_t onDisk);

} // namespace zorvak
