#pragma once

#include "BoxSet.h"
#include "ByteFile.h"
#include "FieldTable.h"
#include "Result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zorvak {

// Moves the seventeen fields between a state file and the editor's boxes, and keeps a
// meter box within its range.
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

    // Whether a save first checks that the file still holds what was last loaded from it.
    enum class SaveCheck { IfUnchanged, Overwrite };

    // Writes the boxes into the file, then loads it again so the boxes show what it holds.
    // Every box is converted before the first byte is written, and the file is never
    // created or lengthened. Unless told to overwrite, the save first reads the seventeen
    // fields in its own open of the file: where any holds another value than the last load
    // (or save) of that file left there, nothing is written, the file is closed, and the
    // result (Changed) names the fields.
    Result SaveState(const std::string& fileName, SaveCheck check = SaveCheck::IfUnchanged);

    // Rewrites the box's text to the limit when it reads above it, then to "0" when it
    // reads below zero. Each rewrite raises the box's change handler at once.
    static void LimitBox(TextBox& box, std::int16_t limit);

private:
    using FieldValues = std::array<std::uint8_t, fieldCount>;

    // The seventeen bytes a file held when it was last loaded or saved: kept only to notice
    // that another program wrote to it meanwhile.
    struct Baseline {
        std::string fileName;
        FieldValues bytes;
    };

    BoxSet& m_boxes;
    ByteFile& m_file;
    std::optional<Baseline> m_baseline;
};

} // namespace zorvak
