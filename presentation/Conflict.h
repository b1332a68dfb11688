#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvak {

// A field that both the person and another program changed, to different values.
struct Conflict {
    std::size_t field;      // in the order of the field table
    std::uint8_t boxByte;   // what the person's value would write
    std::uint8_t stateByte; // what the state holds

    friend bool operator==(const Conflict&, const Conflict&) = default;
};

} // namespace zorvak
