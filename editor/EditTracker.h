#pragma once

#include "editor/FieldBase.h"
#include "editor/MergePlan.h"
#include "statefile/FieldTable.h"
#include "statefile/StateAccess.h"

#include <array>
#include <cstdint>
#include <string>

namespace zorvak {

// What the editor knows of each field between its reads of the state, and the one place it
// changes: its base, its reference text (what the editor last showed in its box from the state,
// after the meter rule: always the decimal text of a byte, so the byte is kept), whether the
// person changed the box since, and whether a save of the person's value is not confirmed yet.
class EditTracker {
public:
    // The box shows the state's `byte` as the decimal text of `shownByte` (the byte, or the
    // meter's limit above it): after a read that the box follows, a load, or a confirmed save.
    void shown(std::size_t field, std::uint8_t byte, std::uint8_t shownByte);
    // The person changed the box's text.
    void changedByPerson(std::size_t field);
    // After a save that is not Done, for every field it wrote or tried to write, the state may
    // hold the byte the save read there or the one it wrote. A field written with the person's
    // value stays edited until a save confirms it or a load replaces it. A held write (a meter
    // box not edited, over a byte above the limit) is never the person's: its box goes on
    // following the state, and 48 counts as unchanged until the next read.
    void saveNotConfirmed(const SaveOutcome& outcome, const MergePlan& plan);

    // The box holds the person's value: they changed it away from its reference text, or a save
    // of theirs is not confirmed yet, whatever the box shows now.
    bool edited(std::size_t field, const std::string& boxText) const;
    std::array<FieldBase, fieldCount> bases() const;

private:
    struct Tracked {
        FieldBase base;
        std::uint8_t reference = 0; // the byte whose decimal text the box was shown
        bool personChanged = false;
        bool unconfirmed = false; // a save of the person's value, not confirmed yet
    };
    std::array<Tracked, fieldCount> m_fields;
};

} // namespace zorvak
