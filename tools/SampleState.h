#pragma once

#include "statefile/FieldTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace zorvak {

// The sample state, for trying the editor without the game: 6998 bytes of the project's own,
// no byte of a real game or emulator file, and no state the emulator can load. Its first bytes
// are a line of text that says so; every other byte outside the seventeen fields holds its
// offset modulo 256, so a hex editor shows a plain count.
std::string sampleState();

// What the sample's seventeen fields hold, in the order of the field table.
std::array<std::uint8_t, fieldCount> sampleValues();

// The line of text the sample opens with.
inline constexpr const char* sampleHeading =
    "Zorvak Save State Editor sample state: for the editor only, not for the emulator.\n";

struct SampleWrite {
    bool written = false;
    std::string message; // what was done, or why nothing was
};

// Writes the sample to a new file of that name, which must end in .zst or .zs1 to .zs9, as the
// Open dialog offers. An existing file is never written over.
SampleWrite writeSampleState(const std::string& path);

} // namespace zorvak
