#pragma once

#include "BoxSet.h"
#include "ByteFile.h"
#include "FieldTable.h"
#include "Merge.h"
#include "Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvak {

// Moves the seventeen fields between a state file and the editor's boxes, and keeps a
// meter box within its range. Another program (the emulator) may write the state meanwhile:
// for each field of the state last loaded, the routines keep its base, and merge what the
// person typed with what the state now holds, field by field.
class Process {
public:
    Process(BoxSet& boxes, ByteFile& file)
        : m_boxes(boxes)
        , m_file(file)
    {
    }

    // Fills the boxes from the file. The file is only read; when any step fails, no box
    // changes. The empty name is turned away silently.
    Result LoadState(const std::string& fileName);

    // Writes the edited boxes into the file, then reads it back so that the boxes show what it
    // holds. Every box is converted before the file is opened, and the file is never created
    // or lengthened. In its own open, the save first reads the seventeen fields and merges:
    // a box not edited takes the state's value and is not written; an edited box is written,
    // unless another program changed its field too, to another value. Such conflicts stop the
    // save before its first write (Conflict, the file closed), except those in `overwrite`
    // whose field still holds the byte the person was shown. Done only when the read-back
    // finds the same file, at the same size, holding every byte written.
    Result SaveState(const std::string& fileName, const std::vector<Conflict>& overwrite = {});

    // Reads the state last loaded again, and gives each box that is not edited the value its
    // field now holds, where that changed. Writes nothing; when any step fails, no box
    // changes. The result names the boxes that changed.
    Result FollowState(const std::string& fileName);

    // A box's text changed. Unless the routines are setting it themselves (a load, a follow, a
    // read-back, and the meter rule nested in them), the change is the person's.
    void BoxChanged(BoxId box);

    // Rewrites the box's text to the limit when it reads above it, then to "0" when it
    // reads below zero. Each rewrite raises the box's change handler at once.
    static void LimitBox(TextBox& box, std::int16_t limit);

private:
    using FieldValues = std::array<std::uint8_t, fieldCount>;

    // The seventeen fields as one read of the state found them.
    struct StateRead {
        FieldValues bytes{};
        std::uint64_t size = 0;
        FileIdentity identity;
    };

    // What a save's own open of the file found and did.
    struct SavePass {
        FieldValues boxBytes{}; // what each field is written with
        StateRead before;
        std::vector<std::size_t> follows;
        std::vector<std::size_t> written;   // in the order written
        std::vector<std::size_t> attempted; // written, and the write that failed
    };

    Result readState(const std::string& fileName, StateRead& read);
    Result writeEdited(const std::string& fileName, const std::vector<Conflict>& overwrite,
                       SavePass& pass);
    Result confirmSave(const std::string& fileName, const SavePass& pass);
    // Writes whose outcome is not known: the state may hold the byte before them or theirs,
    // and their boxes stay edited until a save confirms them.
    void markUnconfirmed(const SavePass& pass, const std::vector<std::size_t>& unconfirmed);
    void show(std::size_t field, std::uint8_t byte);
    bool edited(std::size_t field);

    BoxSet& m_boxes;
    ByteFile& m_file;
    std::string m_trackedFile; // the state whose fields are tracked: the one last loaded
    std::array<TrackedField, fieldCount> m_tracked;
    int m_settingBoxes = 0; // the routines are setting boxes: their changes are not the person's
};

} // namespace zorvak
