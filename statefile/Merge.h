#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvak {

// The byte a field held when the editor last set its box from the state, or last wrote it there
// and read it back. After a write whose outcome is unknown (it failed, the flush failed, or the
// read-back did not confirm it), the state may hold the old byte or the one written: either
// counts as unchanged.
struct FieldBase {
    std::uint8_t byte = 0;
    std::optional<std::uint8_t> orWritten;

    bool holds(std::uint8_t onDisk) const
    {
        return onDisk == byte || (orWritten && onDisk == *orWritten);
    }
};

// One field as the editor knows it between its reads of the state.
struct TrackedField {
    FieldBase base;
    // What the editor last showed in the box from the state, after the meter rule, or wrote and
    // saw confirmed.
    std::string reference;
    // The person changed the box's text since the editor last set it.
    bool personChanged = false;

    // The box holds the person's value: they changed it away from its reference text, or a
    // save of theirs is not confirmed yet, whatever the box shows now.
    bool edited(const std::string& boxText) const
    {
        return base.orWritten.has_value() || (personChanged && boxText != reference);
    }
};

enum class MergeStep {
    Nothing,   // neither side changed the field
    Follow,    // only the state changed: the box takes the state's value
    Write,     // the person changed it, and the state did not, or holds what the box writes
    HeldWrite, // a meter box not edited over a byte above its limit: the limit is written
    Conflict,  // both changed it, to different values: the person decides
};

// Decides one field as a three-way merge does, from whether its box is edited, whether the
// state changed it on disk since its base, and whether the box would write another byte than
// the state now holds. A meter box that is not edited over a byte above `meterLimit` writes
// the limit it shows, unasked (and follows first, where the byte changed).
MergeStep mergeField(const TrackedField& field, const std::string& boxText, std::uint8_t onDisk,
                     std::optional<std::uint8_t> meterLimit = std::nullopt);

} // namespace zorvak
