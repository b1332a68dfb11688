#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorvak {

// Standard input, which `show -` reads a state from.
struct StandardInput {
    // What a read of it to its end gave: its first bytes (no more than the caller asked to
    // keep), the count of all, and the system's error where it failed.
    struct Read {
        std::vector<std::uint8_t> head;
        std::uint64_t size = 0;
        int error = 0; // 0 where it was read to its end
    };

    bool open = false;     // it was open when the program started
    bool terminal = false; // a person's terminal: nobody types a state there
    // Reads it to its end, keeping at most `keep` bytes; binary on every system.
    std::function<Read(std::size_t keep)> readAll;
};

} // namespace zorvak
