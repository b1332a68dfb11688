#pragma once

#include "support/SimulatedDisk.h"
#include "support/WatchWithoutHandles.h"

#include <cstddef>
#include <optional>
#include <string>

// A watch of one state on the simulated disk, as the system's reports come, whoever wrote the
// file (the editor's own writes too):
// - Posix: a write is reported once its program has closed the file, or ended its save, as
//   inotify tells a close; a writer that keeps the file open, once 0.2 s have passed quiet;
// - Windows: a write is reported once 0.2 s have passed quiet, as each write is reported and
//   none tells the end of a save;
// - on both, at once, where another file has taken the name or the name is gone.
// Reports merge: one report says all that came since the last. A report can come late (the
// window takes it at a step of its own) or be lost (SimulatedDisk::reportsAreLost). The
// simulation has no clock: the quiet time passes at a step of its own, for every watch.
class SimulatedWatch final : public WatchWithoutHandles {
public:
    explicit SimulatedWatch(SimulatedDisk& disk);

    // Whether a report now would say that a save may have ended.
    bool hasSomething() const;
    // Whether anything landed on the file, or took its name, since its last report and was
    // not lost, reportable yet or not.
    bool pending() const;
    const std::string& path() const { return m_path; }

    bool watch(const std::string& path) override;
    bool watching() const override { return !m_path.empty(); }
    const zorvak::FileFailure& failure() const override { return m_failure; }
    bool takeReports(Clock::time_point now) override;
    std::optional<Clock::time_point> quietUntil() const override { return std::nullopt; }
    void drain() override;

private:
    // From now on, only what lands later counts.
    void forget();
    bool reportable(const SimulatedDisk::Landing& landing, std::size_t index) const;
    // Whether another file took the name since the last report, or the name is gone, or a
    // landing since then, not lost, on the file `counts`.
    template <typename Counts>
    bool anyNew(Counts counts) const;

    SimulatedDisk& m_disk;
    std::string m_path;
    std::size_t m_seen = 0; // the landings already reported
    std::optional<zorvak::FileIdentity> m_identity;
    zorvak::FileFailure m_failure;
};
