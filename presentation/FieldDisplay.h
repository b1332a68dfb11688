#pragma once

#include "statefile/FieldTable.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace zorvak {

// How a field is shown to a person: the caption of its label on the editor's window, and
// whether it is a meter, held within 0 to meterLimit and drawn as a bar too.
struct FieldDisplay {
    std::string_view caption;
    bool meter = false;
};

// In the order of the field table.
inline constexpr std::array<FieldDisplay, fieldCount> fieldDisplays{{
    {"Remote Ammo #1"},
    {"Remote Ammo #2"},
    {"Remote Ammo #3"},
    {"Remote Ammo #4"},
    {"Remote Ammo #5"},
    {"Remote Ammo #6"},
    {"Gun Ammo #1"},
    {"Gun Ammo #2"},
    {"Gun Ammo #3"},
    {"Gun Ammo #4"},
    {"Gun Ammo #5"},
    {"Gun Ammo #6"},
    {"Life Energy:", true},
    {"Power:", true},
    {"Minutes:"},
    {"Sec.:"},
    {"Lives:"},
}};

constexpr bool isMeter(std::size_t field)
{
    return fieldDisplays[field].meter;
}

// The fields in the order a person meets them: the order the window's boxes take the focus,
// in which every list of fields is shown.
inline constexpr std::array<std::size_t, fieldCount> focusOrder{0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                                9, 10, 11, 16, 14, 15, 12, 13};

// The field's name in a sentence: its caption without the colon some captions end with.
constexpr std::string_view fieldName(std::size_t field)
{
    std::string_view name = fieldDisplays[field].caption;
    if (name.ends_with(':'))
        name.remove_suffix(1);
    return name;
}

} // namespace zorvak
