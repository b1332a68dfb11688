#pragma once

#include "statefile/FieldTable.h"

#include <cstddef>

namespace zorvak {

// The editor's boxes, addressed like the window's controls: by name and array index.
enum class BoxName { RA, A, Life, Power, Lives, Min, Sec };

struct BoxId {
    BoxName name = BoxName::RA;
    int index = 0;

    friend bool operator==(const BoxId&, const BoxId&) = default;
};

// The field of the field table that a box shows: txtRA(k) the remote ammo, txtA(k) the gun
// ammo, then the five single boxes.
constexpr std::size_t fieldOf(BoxId box)
{
    switch (box.name) {
    case BoxName::RA:
        return fieldWithKey("remote-ammo-1") + static_cast<std::size_t>(box.index);
    case BoxName::A:
        return fieldWithKey("gun-ammo-1") + static_cast<std::size_t>(box.index);
    case BoxName::Life:
        return fieldWithKey("life-energy");
    case BoxName::Power:
        return fieldWithKey("power");
    case BoxName::Min:
        return fieldWithKey("minutes");
    case BoxName::Sec:
        return fieldWithKey("seconds");
    case BoxName::Lives:
        break;
    }
    return fieldWithKey("lives");
}

// The box that shows a field.
constexpr BoxId boxOf(std::size_t field)
{
    for (const BoxName name :
         {BoxName::Life, BoxName::Power, BoxName::Lives, BoxName::Min, BoxName::Sec}) {
        if (fieldOf({name}) == field)
            return {name};
    }
    const bool remote = field < fieldOf({BoxName::A});
    const BoxName array = remote ? BoxName::RA : BoxName::A;
    return {array, static_cast<int>(field - fieldOf({array}))};
}

// The two arrays of six are runs of the field table, and every field has one box: checked
// when this is compiled.
constexpr bool boxesMatchTheFieldTable()
{
    for (int k = 0; k < 6; ++k) {
        const std::string_view number(&"123456"[k], 1);
        if (fields[fieldOf({BoxName::RA, k})].key.substr(12) != number ||
            fields[fieldOf({BoxName::A, k})].key.substr(9) != number)
            return false;
    }
    for (std::size_t field = 0; field < fieldCount; ++field) {
        if (fieldOf(boxOf(field)) != field)
            return false;
    }
    return true;
}
static_assert(boxesMatchTheFieldTable());

} // namespace zorvak
