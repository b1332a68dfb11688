#pragma once

#include "statefile/StateWatch.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvak {

// What `show --follow` needs of the world around it: the system's watch, a wait on it, the time,
// and standard output and standard error written line by line as each line comes. The program
// gives the system's; tests give their own.
struct FollowWorld {
    using TimePoint = StateWatch::Clock::time_point;
    enum class Woke {
        Watch,      // the watch has something
        Time,       // the time waited for came
        ReaderGone, // the reader of standard output went away
    };

    std::function<std::unique_ptr<StateWatch>()> makeWatch;
    // Waits until the watch has something, `until` has passed (none: no time), or the reader of
    // standard output has gone.
    std::function<Woke(const StateWatch& watch, std::optional<TimePoint> until)> wait;
    std::function<TimePoint()> now;
    // The local time of day: "12:04:31".
    std::function<std::string()> timeOfDay;
    // Writes `text` to standard output at once: the system's reason where it could not.
    std::function<std::optional<std::string>(const std::string& text)> writeOut;
    std::function<void(const std::string& text)> writeErr;
};

} // namespace zorvak
