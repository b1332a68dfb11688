#pragma once

#include "statefile/StateAccess.h"

#include <chrono>
#include <optional>
#include <string>

namespace zorvak {

// A watch on one state file, telling one thing: a save of the state may have ended since it last
// said so. StateWatcher is the system's; tests put their own in its place.
class StateWatch {
public:
    using Clock = std::chrono::steady_clock;
    // How long a writer that keeps the state open is given, after a write, to write again
    // before its save counts as ended.
    static constexpr std::chrono::milliseconds quietTime{200};

    virtual ~StateWatch() = default;

    // Watches the state at `path` from now on, in place of any other; false, with the reason in
    // `failure`, where no watch can be had.
    virtual bool watch(const std::string& path) = 0;
    // Whether it still watches: false once its folder is gone, with the reason in `failure`.
    virtual bool watching() const = 0;
    virtual const FileFailure& failure() const = 0;
    // Takes what has arrived, without waiting; true where a save of the state may have ended
    // since the last true.
    virtual bool takeReports(Clock::time_point now) = 0;
    // Until when a writer that keeps the state open is given to end its burst; nothing where no
    // write waits for its end. takeReports is called once it has passed.
    virtual std::optional<Clock::time_point> quietUntil() const = 0;
    // Forgets what has arrived, and any end of a burst it waited for: the client's own writes.
    virtual void drain() = 0;
#ifdef _WIN32
    // The manual-reset event the client waits on: set while something waits to be taken.
    virtual void* waitHandle() const = 0;
    // The handle of the folder it holds open, which keeps a removable drive from being removed
    // (a window registers it for the system's question before a removal); nothing where none.
    virtual void* folderHandle() const = 0;
#else
    // What the client waits on for reading; -1 while nothing is watched.
    virtual int descriptor() const = 0;
#endif
};

} // namespace zorvak
