#include "statefile/StateWatcher.h"

namespace zorvak {

// What each system's watcher shares: a report ends the wait for a quiet end of a burst, and a
// burst that has been quiet for its time is a report of its own.
bool StateWatcher::takeReports(Clock::time_point now)
{
    bool report = false;
    readEvents(now, report);
    if (report) {
        m_quietUntil.reset();
    } else if (m_quietUntil && now >= *m_quietUntil) {
        m_quietUntil.reset();
        report = true;
    }
    return report;
}

void StateWatcher::drain()
{
    bool report = false;
    readEvents(Clock::now(), report);
    m_quietUntil.reset();
}

} // namespace zorvak
