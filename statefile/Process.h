#pragma once

#include "BoxSet.h"
#include "ByteFile.h"
#include "Result.h"

#include <cstdint>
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

    // Writes the boxes into the file, then loads it again so the boxes show what it holds.
    // Every box is converted before the first byte is written, and the file is never
    // created or lengthened.
    Result SaveState(const std::string& fileName);

    // Rewrites the box's text to the limit when it reads above it, then to "0" when it
    // reads below zero. Each rewrite raises the box's change handler at once.
    static void LimitBox(TextBox& box, std::int16_t limit);

private:
    BoxSet& m_boxes;
    ByteFile& m_file;
};

} // namespace zorvak
