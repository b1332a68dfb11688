#pragma once

#include "statefile/StateWatch.h"
#include "support/SimulatedDisk.h"

#include <cstddef>
#include <optional>
#include <string>

// A watch of one state on the simulated disk, as the system's reports it: it has something once
// any byte of the file at its path has landed since it last reported or was drained, whoever
// wrote it (the editor's own writes too), or once another file has taken the name. The
// simulation has no clock: a report is a step of its own, and a writer's quiet time is not kept.
class SimulatedWatch final : public zorvak::StateWatch {
public:
    explicit SimulatedWatch(const SimulatedDisk& disk);

    // Whether a report now would say that a save may have ended.
    bool hasSomething() const;

    bool watch(const std::string& path) override;
    bool watching() const override { return !m_path.empty(); }
    const zorvak::FileFailure& failure() const override { return m_failure; }
    bool takeReports(Clock::time_point now) override;
    std::optional<Clock::time_point> quietUntil() const override { return std::nullopt; }
    void drain() override;
#ifdef _WIN32
    void* waitHandle() const override
    {
        return nullptr;
    }
#else
    int descriptor() const override
    {
        return -1;
    }
#endif

private:
    // From now on, only what lands later counts.
    void forget();

    const SimulatedDisk& m_disk;
    std::string m_path;
    std::size_t m_seen = 0; // the landings already reported
    std::optional<zorvak::FileIdentity> m_identity;
    zorvak::FileFailure m_failure;
};
