#pragma once

#include "support/promises/Promise.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// 8. It settles. At the end of every run, with faults, the emulator and dialog events stopped,
// one Save answered Yes is Done, writes every edited box, and leaves no meter above 48 on disk.
class ItSettles final : public Promise {
public:
    using Promise::Promise;

    // Whether the last Save is to be made: a state is loaded, long enough, and every box holds
    // a byte. What it must write is noted now.
    bool starting();
    void settled();

private:
    std::vector<std::size_t> m_edited;
    std::array<std::optional<std::uint8_t>, zorvak::fieldCount> m_bytes{};
};
