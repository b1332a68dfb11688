#include "support/SimulatedWatch.h"

SimulatedWatch::SimulatedWatch(const SimulatedDisk& disk)
    : m_disk(disk)
{
}

bool SimulatedWatch::watch(const std::string& path)
{
    m_path = path;
    forget();
    return true;
}

bool SimulatedWatch::hasSomething() const
{
    if (m_path.empty())
        return false;
    const std::optional<zorvak::FileIdentity> identity = m_disk.identityAt(m_path);
    if (identity != m_identity)
        return true; // another file took the name, or it is gone
    if (!identity)
        return false;
    const auto& landings = m_disk.landings();
    for (std::size_t i = m_seen; i < landings.size(); ++i) {
        if (landings[i].file == identity->file)
            return true;
    }
    return false;
}

bool SimulatedWatch::takeReports(Clock::time_point)
{
    const bool report = hasSomething();
    forget();
    return report;
}

void SimulatedWatch::drain()
{
    forget();
}

void SimulatedWatch::forget()
{
    m_seen = m_disk.landings().size();
    m_identity = m_disk.identityAt(m_path);
}
