/*
 * Wraps a real StateFile and sends each call through failsNow. failsNow runs any planted action,
 * then beforeEveryStep, and then decides whether this step fails; a failing step skips the real
 * call. Open, read and write match on their count as well as their step: opens count from failAt
 * or runBefore, and reads and writes count from the last open.
 */
#include "support/FailingByteFile.h"

#include <utility>

namespace {

// Only these steps carry a count; for the rest, the step alone decides.
bool isCounted(FailingByteFile::Step step)
{
    using Step = FailingByteFile::Step;
    return step == Step::Open || step == Step::Read || step == Step::Write;
}

} // namespace

void FailingByteFile::failAt(Step step, int nth, zorvak::FileError error)
{
    m_failStep = step;
    m_failNth = nth;
    m_opens = 0;
    m_error = error;
}

void FailingByteFile::runBefore(Step step, int nth, std::function<void()> action)
{
    m_actionStep = step;
    m_actionNth = nth;
    // This open count is kept apart from m_opens, so planting an action does not shift the count
    // that failAt uses.
    m_actionOpens = 0;
    m_action = std::move(action);
}

void FailingByteFile::splitRead(int nth, std::uint64_t at, std::function<void()> action)
{
    m_splitNth = nth;
    m_splitAt = at;
    m_splitAction = std::move(action);
}

bool FailingByteFile::failsNow(Step step, int nth)
{
    // Open's count here comes from m_actionOpens, not the nth passed in, because the two counters
    // restart at different calls.
    const int actionNth = step == Step::Open ? m_actionOpens : nth;
    if (m_action && step == m_actionStep && (!isCounted(step) || actionNth == m_actionNth)) {
        // The action is taken out before it runs, so it runs once even if it calls back into this
        // file.
        const std::function<void()> action = std::exchange(m_action, nullptr);
        action();
    }
    if (beforeEveryStep)
        beforeEveryStep(step, nth);
    // Kept for error(), which reports the planted error only until the next step clears it.
    m_failed = step == m_failStep && (!isCounted(step) || nth == m_failNth);
    return m_failed;
}

bool FailingByteFile::open(const std::string& path, Access access)
{
    calls.emplace_back("open");
    accesses.push_back(access);
    // Cleared before the open can fail, so reads and writes count from this open.
    m_reads = 0;
    m_writes = 0;
    const bool fails = failsNow(Step::Open, m_opens++);
    ++m_actionOpens;
    if (fails)
        return false;
    return m_file.open(path, access);
}

bool FailingByteFile::size(std::uint64_t& bytes)
{
    calls.emplace_back("size");
    if (failsNow(Step::Size))
        return false;
    return m_file.size(bytes);
}

bool FailingByteFile::identity(zorvak::FileIdentity& file)
{
    calls.emplace_back("identity");
    if (failsNow(Step::Identity))
        return false;
    return m_file.identity(file);
}

bool FailingByteFile::read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    calls.emplace_back("read");
    const int nth = m_reads++;
    if (failsNow(Step::Read, nth))
        return false;
    // The read is split only where `at` lies strictly inside the span. A read of 3386 bytes at
    // 3612 with `at` 4000 reads 388 bytes, runs the action, then reads the other 2998 from 4000.
    if (nth != m_splitNth || !m_splitAction || m_splitAt <= offset ||
        m_splitAt >= offset + bytes.size())
        return m_file.read(offset, bytes);
    const std::size_t first = static_cast<std::size_t>(m_splitAt - offset);
    if (!m_file.read(offset, bytes.first(first)))
        return false;
    const std::function<void()> action = std::exchange(m_splitAction, nullptr);
    action();
    return m_file.read(m_splitAt, bytes.subspan(first));
}

bool FailingByteFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    calls.emplace_back("write");
    writes.push_back(std::to_string(offset) + "+" + std::to_string(bytes.size()));
    if (failsNow(Step::Write, m_writes++))
        return false;
    return m_file.write(offset, bytes);
}

bool FailingByteFile::flush()
{
    calls.emplace_back("flush");
    if (failsNow(Step::Flush))
        return false;
    return m_file.flush();
}

bool FailingByteFile::close()
{
    calls.emplace_back("close");
    // A failing close still releases the file, as the system's does. A planted action runs
    // while the file is still open.
    const bool fails = failsNow(Step::Close);
    const bool closed = m_file.close();
    return closed && !fails;
}

int FailingByteFile::count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
