#pragma once

#include "FieldTable.h"
#include "StateAccess.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zorvak {

// The byte a field held when the editor last showed it from the state, or last wrote it there
// and saw it confirmed. After a write whose outcome is unknown (it failed, the flush failed, or
// the read-back did not confirm it), the state may hold the old byte or the one written: either
// counts as unchanged.
struct FieldBase {
    std::uint8_t byte = 0;
    std::optional<std::uint8_t> orWritten;

    bool holds(std::uint8_t onDisk) const
    {
        return onDisk == byte || (orWritten && onDisk == *orWritten);
    }
    bool unconfirmed() const { return orWritten.has_value(); }
};

// What the editor knows of each field between its reads of the state, and the one place it
// changes: its base, its reference text (what the editor last showed in its box from the state,
// after the meter rule: always the decimal text of a byte, so the byte is kept), and whether the
// person changed the box since.
class FieldBases {
public:
    // The box shows the state's `byte` as the decimal text of `shown` (the byte, or the meter's
    // limit above it): after a load, a follow, or a confirmed save.
    void shown(std::size_t field, std::uint8_t byte, std::uint8_t shown);
    // The person changed the box's text.
    void changedByPerson(std::size_t field);
    // After a save that is not Done: every field it wrote or tried to write keeps both bytes,
    // and stays edited until a save confirms it or a load replaces it.
    void saveNotConfirmed(const SaveOutcome& outcome);

    // The box holds the person's value: they changed it away from its reference text, or a save
    // of theirs is not confirmed yet, whatever the box shows now.
    bool edited(std::size_t field, const std::string& boxText) const;
    std::array<FieldBase, fieldCount> bases() const;

private:
    struct Tracked {
        FieldBase base;
        std::uint8_t reference = 0; // the byte whose decimal text the box was shown
        bool personChanged = false;
    };
    std::array<Tracked, fieldCount> m_fields;
};

} // namespace zorvak
