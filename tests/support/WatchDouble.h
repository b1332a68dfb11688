#pragma once

#include "statefile/StateWatch.h"
#include "support/SeamFile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stands in for the system's watches of a state, as a test drives them. Each watch the model
// makes is told apart by the path it watches; it has something only where the test says a save
// of that state ended, and waits for a burst's end only until the time the test gives. What the
// model does with each is kept in `log`, with the seam's count of file calls at that moment, so
// that a test sees where a watch was set, or its reports dropped, among the file calls. The
// seam must outlive the watches.
class WatchDouble {
public:
    using TimePoint = zorvak::StateWatch::Clock::time_point;

    explicit WatchDouble(const SeamFile& file);
    WatchDouble(const WatchDouble&) = delete;
    WatchDouble& operator=(const WatchDouble&) = delete;

    // What the model, or the command line, is given to make its watches with.
    using Maker = std::function<std::unique_ptr<zorvak::StateWatch>()>;
    Maker maker();

    // A save of the state at `path` ended: every watch of it has something.
    void saveEnded(const std::string& path);
    // The watches of `path` wait for the end of a burst until `when`.
    void burstUntil(const std::string& path, TimePoint when);

    // The folder of every state watched is gone: no watch watches any more.
    void folderGone();
    // Watches made from now on cannot watch, as where the system has no more to give.
    void refuseWatches(bool refuse);
    // "watch PATH at N", "refused PATH at N", "take PATH: yes", "take PATH: no",
    // "drain PATH at N", "gone PATH", in order; N is the seam's count of calls.
    const std::vector<std::string>& log() const;
    void clearLog();
    // The watches made and not yet destroyed.
    std::size_t live() const;

private:
    class Watch;
    struct Held {
        std::string path;
        bool watching = false;
        bool pending = false;
        std::optional<TimePoint> quiet;
        bool alive = true;
    };
    // Shared with the watches, which may outlive the double.
    struct State {
        const SeamFile* file = nullptr;
        bool refuse = false;
        bool folderGone = false;
        std::vector<std::string> log;
        std::vector<Held> held;
    };

    std::shared_ptr<State> m_state;
};
