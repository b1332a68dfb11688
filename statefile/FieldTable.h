#pragma once

#include "BoxId.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zorvak {

struct Field {
    std::string_view caption; // the caption of the box's label on the window
    BoxId box;
    std::uint64_t offset; // byte offset in the state file, counted from 0
};

inline constexpr std::size_t fieldCount = 17;

// The seventeen fields in the order they are read and written.
inline constexpr std::array<Field, fieldCount> fields{{
    {"Remote Ammo #1", {BoxName::RA, 0}, 0x0E1C},
    {"Remote Ammo #2", {BoxName::RA, 1}, 0x0E1D},
    {"Remote Ammo #3", {BoxName::RA, 2}, 0x0E1E},
    {"Remote Ammo #4", {BoxName::RA, 3}, 0x0E1F},
    {"Remote Ammo #5", {BoxName::RA, 4}, 0x0E20},
    {"Remote Ammo #6", {BoxName::RA, 5}, 0x0E21},
    {"Gun Ammo #1", {BoxName::A, 0}, 0x0E49},
    {"Gun Ammo #2", {BoxName::A, 1}, 0x0E4A},
    {"Gun Ammo #3", {BoxName::A, 2}, 0x0E4B},
    {"Gun Ammo #4", {BoxName::A, 3}, 0x0E4C},
    {"Gun Ammo #5", {BoxName::A, 4}, 0x0E4D},
    {"Gun Ammo #6", {BoxName::A, 5}, 0x0E4E},
    {"Life Energy:", {BoxName::Life, 0}, 0x0E34},
    {"Power:", {BoxName::Power, 0}, 0x0E35},
    {"Minutes:", {BoxName::Min, 0}, 0x1B54},
    {"Sec.:", {BoxName::Sec, 0}, 0x1B55},
    {"Lives:", {BoxName::Lives, 0}, 0x0E40},
}};

// The field's name in a sentence: its caption without the colon some captions end with.
constexpr std::string_view fieldName(const Field& field)
{
    std::string_view name = field.caption;
    if (name.ends_with(':'))
        name.remove_suffix(1);
    return name;
}

// Where a box stands in the field table.
constexpr std::size_t fieldIndex(BoxId box)
{
    std::size_t i = 0;
    while (i < fields.size() && !(fields[i].box == box))
        ++i;
    return i;
}

// A state of this game holds every field: it is at least this many bytes long.
inline constexpr std::uint64_t minimumStateSize = 6998;

// The highest value the Life Energy and Power boxes hold.
inline constexpr std::int16_t meterLimit = 48;

// Life Energy and Power: boxes held within 0 to meterLimit, with a bar.
constexpr bool isMeter(const Field& field)
{
    return field.box.name == BoxName::Life || field.box.name == BoxName::Power;
}

} // namespace zorvak
