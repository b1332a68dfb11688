/*
 * A test double for the model's state watches. Each Watch made by maker() adds a Held record to a
 * shared State and reaches it by index. The test's calls saveEnded and burstUntil set pending and
 * quiet on live watches of a path. The model's calls takeReports and drain clear them, and each
 * call is logged with the seam's call count. The test's folderGone and refuseWatches flags change
 * what watch, watching and failure answer.
 */
#include "support/WatchDouble.h"

#include "support/WatchWithoutHandles.h"

#include <algorithm>

class WatchDouble::Watch final : public WatchWithoutHandles {
public:
    Watch(std::shared_ptr<State> state, std::size_t index)
        : m_state(std::move(state))
        , m_index(index)
    {
    }
    ~Watch() override
    {
        // The Held entry stays in the vector, so the indices of other watches stay valid. live()
        // stops counting this one.
        held().alive = false;
        m_state->log.push_back("gone " + held().path);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool watch(const std::string& path) override
    {
        held().path = path;
        // A refused watch keeps its path but never watches, so saveEnded and burstUntil pass it
        // by.
        held().watching = !m_state->refuse;
        const std::string at = " at " + std::to_string(m_state->file->callCount());
        if (m_state->refuse) {
            // A refusal reports no space, with errno 28.
            m_failure = {zorvak::FileError::NoSpace, 28, "No space left on device"};
            m_state->log.push_back("refused " + path + at);
            return false;
        }
        m_state->log.push_back("watch " + path + at);
        return true;
    }
    bool watching() const override { return held().watching && !m_state->folderGone; }
    const zorvak::FileFailure& failure() const override
    {
        // A lost folder overrides any earlier failure, reporting not found (errno 2).
        if (m_state->folderGone)
            m_failure = {zorvak::FileError::NotFound, 2, "No such file or directory"};
        return m_failure;
    }
    bool takeReports(Clock::time_point now) override
    {
        Held& h = held();
        // A pending report is taken only once: the next call says no unless saveEnded runs again.
        bool report = h.pending;
        h.pending = false;
        // The quiet deadline is reached at or after its time. For example, with burstUntil(p,
        // t+200ms), a take at t+100ms says no and a take at t+200ms says yes. That clears the
        // deadline, so a later take says no again.
        if (h.quiet && now >= *h.quiet) {
            h.quiet.reset();
            report = true;
        }
        m_state->log.push_back("take " + h.path + (report ? ": yes" : ": no"));
        return report;
    }
    std::optional<Clock::time_point> quietUntil() const override { return held().quiet; }
    void drain() override
    {
        // Drops both the pending report and the burst's deadline, so takeReports says no until the
        // test adds one.
        held().pending = false;
        held().quiet.reset();
        m_state->log.push_back("drain " + held().path + " at " +
                               std::to_string(m_state->file->callCount()));
    }

private:
    // Looks the entry up on each call rather than holding a reference, since maker's emplace_back
    // may move the vector.
    Held& held() const { return m_state->held[m_index]; }

    std::shared_ptr<State> m_state;
    std::size_t m_index;
    // mutable so that failure(), a const method, can set the folder-gone failure.
    mutable zorvak::FileFailure m_failure;
};

WatchDouble::WatchDouble(const SeamFile& file)
    : m_state(std::make_shared<State>())
{
    m_state->file = &file;
}

WatchDouble::Maker WatchDouble::maker()
{
    // The lambda holds State by shared_ptr, so watches it made stay usable after the double is
    // destroyed. Each watch gets the index of the entry appended for it.
    return [state = m_state]() -> std::unique_ptr<zorvak::StateWatch> {
        state->held.emplace_back();
        return std::make_unique<Watch>(state, state->held.size() - 1);
    };
}

void WatchDouble::saveEnded(const std::string& path)
{
    for (Held& held : m_state->held) {
        // Matches the path by exact string, so a different spelling of the same file is not
        // reached.
        if (held.alive && held.watching && held.path == path)
            held.pending = true;
    }
}

void WatchDouble::burstUntil(const std::string& path, TimePoint when)
{
    for (Held& held : m_state->held) {
        if (held.alive && held.watching && held.path == path)
            held.quiet = when;
    }
}

void WatchDouble::folderGone()
{
    m_state->folderGone = true;
}

void WatchDouble::refuseWatches(bool refuse)
{
    m_state->refuse = refuse;
}

const std::vector<std::string>& WatchDouble::log() const
{
    return m_state->log;
}

void WatchDouble::clearLog()
{
    m_state->log.clear();
}

std::size_t WatchDouble::live() const
{
    // Counts entries not yet destroyed, whether or not they watch.
    return static_cast<std::size_t>(std::count_if(m_state->held.begin(), m_state->held.end(),
                                                  [](const Held& held) { return held.alive; }));
}
