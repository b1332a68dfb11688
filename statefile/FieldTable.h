#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvak {

struct Field {
    std::string_view caption; // the caption of its label on the editor's window
    std::string_view key;     // its name for scripts: lower case, stable
    std::uint64_t offset;     // byte offset in the state file, counted from 0
    bool meter = false;       // held within 0 to meterLimit where it is shown
};

inline constexpr std::size_t fieldCount = 17;

// The seventeen fields in the order they are read and written.
inline constexpr std::array<Field, fieldCount> fields{{
    {"Remote Ammo #1", "remote-ammo-1", 0x0E1C},
    {"Remote Ammo #2", "remote-ammo-2", 0x0E1D},
    {"Remote Ammo #3", "remote-ammo-3", 0x0E1E},
    {"Remote Ammo #4", "remote-ammo-4", 0x0E1F},
    {"Remote Ammo #5", "remote-ammo-5", 0x0E20},
    {"Remote Ammo #6", "remote-ammo-6", 0x0E21},
    {"Gun Ammo #1", "gun-ammo-1", 0x0E49},
    {"Gun Ammo #2", "gun-ammo-2", 0x0E4A},
    {"Gun Ammo #3", "gun-ammo-3", 0x0E4B},
    {"Gun Ammo #4", "gun-ammo-4", 0x0E4C},
    {"Gun Ammo #5", "gun-ammo-5", 0x0E4D},
    {"Gun Ammo #6", "gun-ammo-6", 0x0E4E},
    {"Life Energy:", "life-energy", 0x0E34, true},
    {"Power:", "power", 0x0E35, true},
    {"Minutes:", "minutes", 0x1B54},
    {"Sec.:", "seconds", 0x1B55},
    {"Lives:", "lives", 0x0E40},
}};

// The fields in the order a person meets them: the order the window's boxes take the focus,
// in which every list of fields is shown.
inline constexpr std::array<std::size_t, fieldCount> focusOrder{0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                                9, 10, 11, 16, 14, 15, 12, 13};

// The field's name in a sentence: its caption without the colon some captions end with.
constexpr std::string_view fieldName(const Field& field)
{
    std::string_view name = field.caption;
    if (name.ends_with(':'))
        name.remove_suffix(1);
    return name;
}

// A state of this game holds every field: it is at least this many bytes long.
inline constexpr std::uint64_t minimumStateSize = 6998;

// The highest value the Life Energy and Power fields are shown with.
inline constexpr std::int16_t meterLimit = 48;

} // namespace zorvak
