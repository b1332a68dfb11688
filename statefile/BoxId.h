#pragma once

namespace zorvak {

// The editor's boxes, addressed like the window's controls: by name and array index.
enum class BoxName { RA, A, Life, Power, Lives, Min, Sec };

struct BoxId {
    BoxName name;
    int index = 0;

    friend bool operator==(const BoxId&, const BoxId&) = default;
};

} // namespace zorvak
