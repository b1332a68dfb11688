#pragma once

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
        return static_cast<std::size_t>(box.index);
    case BoxName::A:
        return 6 + static_cast<std::size_t>(box.index);
    case BoxName::Life:
        return 12;
    case BoxName::Power:
        return 13;
    case BoxName::Min:
        return 14;
    case BoxName::Sec:
        return 15;
    case BoxName::Lives:
        break;
    }
    return 16;
}

// The box that shows a field.
constexpr BoxId boxOf(std::size_t field)
{
    if (field < 6)
        return {BoxName::RA, static_cast<int>(field)};
    if (field < 12)
        return {BoxName::A, static_cast<int>(field - 6)};
    constexpr BoxName singles[] = {BoxName::Life, BoxName::Power, BoxName::Min, BoxName::Sec,
                                   BoxName::Lives};
    return {singles[field - 12]};
}

} // namespace zorvak
