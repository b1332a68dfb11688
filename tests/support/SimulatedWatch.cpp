#include "support/SimulatedWatch.h"

#include <algorithm>

SimulatedWatch::SimulatedWatch(SimulatedDisk& disk)
    : m_disk(disk)
{
}

bool SimulatedWatch::watch(const std::string& path)
{
    m_path = path;
    forget();
    return true;
}

bool SimulatedWatch::reportable(const SimulatedDisk::Landing& landing, std::size_t index) const
{
    if (index < m_disk.quietUpTo())
        return true;
    return m_disk.rule() == SimulatedDisk::Rule::Posix &&
           index < m_disk.closedUpTo(landing.program);
}

template <typename Counts>
bool SimulatedWatch::anyNew(Counts counts) const
{
    if (m_path.empty())
        return false;
    const std::optional<zorvak::FileIdentity> identity = m_disk.identityAt(m_path);
    if (identity != m_identity)
        return true; // another file took the name, or it is gone
    if (!identity)
        return false;
    const auto& landings = m_disk.landings();
    for (std::size_t i = std::max(m_seen, m_disk.lostUpTo()); i < landings.size(); ++i) {
        if (landings[i].file == identity->file && counts(landings[i], i))
            return true;
    }
    return false;
}

bool SimulatedWatch::hasSomething() const
{
    return anyNew([this](const SimulatedDisk::Landing& landing, std::size_t index) {
        return reportable(landing, index);
    });
}

bool SimulatedWatch::pending() const
{
    return anyNew([](const SimulatedDisk::Landing&, std::size_t) { return true; });
}

bool SimulatedWatch::takeReports(Clock::time_point)
{
    // What is not reportable yet (a write whose program has not closed the file, and no quiet
    // time since) stays, to be reported later.
    if (!hasSomething())
        return false;
    forget();
    return true;
}

void SimulatedWatch::drain()
{
    // Another program's write that the drain drops, or another file that took the name, is a
    // report lost: the read-back that follows sees it, but the boxes may not follow it until the
    // next read.
    if (anyNew([](const SimulatedDisk::Landing& landing, std::size_t) {
            return landing.program == SimulatedDisk::Program::Other;
        }))
        ++m_disk.reportsLost;
    forget();
}

void SimulatedWatch::forget()
{
    m_seen = m_disk.landings().size();
    m_identity = m_disk.identityAt(m_path);
}
