#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvak {

// One of the seventeen single-byte fields of a state: where it is, and its name for scripts.
struct Field {
    std::string_view key; // lower case, stable
    std::uint64_t offset; // byte offset in the state file, counted from 0
};

inline constexpr std::size_t fieldCount = 17;

// Each field is one unsigned byte, stored as it is.
inline constexpr std::size_t fieldSize = 1;

// The seventeen fields in the order they are read and written.
inline constexpr std::array<Field, fieldCount> fields{{
    {"remote-ammo-1", 0x0E1C},
    {"remote-ammo-2", 0x0E1D},
    {"remote-ammo-3", 0x0E1E},
    {"remote-ammo-4", 0x0E1F},
    {"remote-ammo-5", 0x0E20},
    {"remote-ammo-6", 0x0E21},
    {"gun-ammo-1", 0x0E49},
    {"gun-ammo-2", 0x0E4A},
    {"gun-ammo-3", 0x0E4B},
    {"gun-ammo-4", 0x0E4C},
    {"gun-ammo-5", 0x0E4D},
    {"gun-ammo-6", 0x0E4E},
    {"life-energy", 0x0E34},
    {"power", 0x0E35},
    {"minutes", 0x1B54},
    {"seconds", 0x1B55},
    {"lives", 0x0E40},
}};

// The field whose key this is; fieldCount where there is none. For the constants that name a
// field elsewhere, checked against this table when they are compiled.
constexpr std::size_t fieldWithKey(std::string_view key)
{
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (fields[i].key == key)
            return i;
    }
    return fieldCount;
}

// A state of this game holds every field: it is at least this many bytes long.
inline constexpr std::uint64_t minimumStateSize = 6998;

} // namespace zorvak
