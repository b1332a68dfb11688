#pragma once

#include "statefile/StateAccess.h"
#include "statefile/StateWatch.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zorvak {

// Watches one state file, and tells one thing: a save of the state may have ended since it
// last said so. It never opens the state, so it never holds it against the emulator, and it
// costs nothing while nothing changes: no polling and no timer, only a descriptor the client
// waits on.
//
// On Linux (inotify) the state is watched for its writes and closes, and its folder for names
// alone: a watch on the file stays on the old file when a new one is renamed over the name, and
// a watch on the folder wakes at every write to every file in it. A close of a file opened for
// writing (IN_CLOSE_WRITE, written or not) marks a save that has ended. A writer that keeps
// the file open gives writes and no close: its save counts as ended once `quietTime` has passed
// with no further write. When a new file takes the name, or the queue overflowed, the file is
// watched again and a save is reported once, since a fast writer may have closed the new file
// before its watch existed.
//
// On Windows (ReadDirectoryChangesW on the folder, overlapped, with a manual-reset event) a
// write is reported with the file's name, long or short and in any case, and never a close: a
// save counts as ended once `quietTime` has passed with no further write, but a new file
// renamed onto the name at once. Under Wine one save may give one record or several, and writes
// made before the first call are never reported: the call is made as the watch is set.
class StateWatcher final : public StateWatch {
public:
    StateWatcher();
    ~StateWatcher() override;
    StateWatcher(const StateWatcher&) = delete;
    StateWatcher& operator=(const StateWatcher&) = delete;

    // Watches the state at `path` from now on, in place of any other. False, with the system's
    // reason, where no watch can be had (too many watches or instances, a folder that is gone).
    // The state itself need not exist yet: a file made under its name is reported.
    bool watch(const std::string& path) override;
    void stop();
    bool watching() const override;
    const FileFailure& failure() const override { return m_failure; }

#ifdef _WIN32
    // The manual-reset event the client waits on: set while something waits to be taken.
    void* waitHandle() const override;
    void* folderHandle() const override;
#else
    // What the client waits on for reading (poll, a QSocketNotifier); -1 while nothing is
    // watched.
    int descriptor() const override
    {
        return m_fd;
    }
#endif
    // Takes what the system has queued, without waiting. True where a save of the state may
    // have ended since the last true.
    bool takeReports(Clock::time_point now) override;
    // Until when a writer that keeps the state open is given to end its burst; nothing where
    // no write waits for its end. The client calls takeReports once it has passed.
    std::optional<Clock::time_point> quietUntil() const override
    {
        return m_quietUntil;
    }
    // Forgets what has arrived, and any end of a burst it waited for: the client's own writes.
    void drain() override;

private:
    void readEvents(Clock::time_point now, bool& report);

#ifdef _WIN32
    bool listen();
    struct Native;
    std::unique_ptr<Native> m_native;
    bool m_watching = false;
#else
    void watchFile();
    int m_fd = -1;
    int m_fileWatch = -1;
    int m_folderWatch = -1;
    std::string m_path;
    std::string m_folder;
    std::string m_name;
#endif
    std::optional<Clock::time_point> m_quietUntil;
    FileFailure m_failure;
};

} // namespace zorvak
