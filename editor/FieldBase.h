#pragma once

#include <cstdint>
#include <optional>

namespace zorvak {

// The byte a field held when the editor last read it or showed it from the state, or last wrote
// it there and saw it confirmed. After a write whose outcome is unknown (it failed, the flush
// failed, or the read-back did not confirm it), the state may hold the byte that save read or
// the one it wrote: either counts as unchanged.
struct FieldBase {
    std::uint8_t byte = 0;
    std::optional<std::uint8_t> orWritten;

    bool holds(std::uint8_t onDisk) const
    {
        return onDisk == byte || (orWritten && onDisk == *orWritten);
    }
};

} // namespace zorvak
