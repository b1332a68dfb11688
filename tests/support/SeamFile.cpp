/*
 * Wraps a ByteFile, its own or one it is given, so that every call is numbered, logged as a
 * CallRecord and open to interference. begin() numbers the call, runs any planted action and the
 * `before` hook, and sets a planted fault; the call then fails without touching the file, or goes
 * through, a read or write in parts cut at chosen offsets and run in a chosen order; finish()
 * stores the record and tells `observe` and `after`. Read and write counts start over at each
 * open.
 */
#include "support/SeamFile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using zorvak::FileError;

SeamFile::SeamFile()
    : m_own(std::in_place)
    , m_file(*m_own)
{
}

SeamFile::SeamFile(zorvak::ByteFile& file)
    : m_file(file)
{
}

// The wrapped file is closed directly, so this close is not recorded.
SeamFile::~SeamFile()
{
    if (m_file.isOpen())
        m_file.close();
}

FileError SeamFile::error() const
{
    // After a call failed by plan, the planted error is reported with no system number or text,
    // since no system call failed; otherwise the wrapped file's own are passed on.
    return m_lastFailed ? m_lastFault : m_file.error();
}

long SeamFile::systemError() const
{
    return m_lastFailed ? 0 : m_file.systemError();
}

std::string SeamFile::systemText() const
{
    return m_lastFailed ? std::string() : m_file.systemText();
}

void SeamFile::stopWithin(int number, std::uint64_t offset)
{
    // Several stops may be set for one call number; inParts cuts the call only at those strictly
    // inside its range.
    m_stops.emplace(number, offset);
}

void SeamFile::copyCallAt(int number, Moments moments)
{
    // Replaces any order given before for that call number.
    m_moments[number] = std::move(moments);
}

void SeamFile::copyThisCallAt(Moments moments)
{
    // Numbered by callCount(), as begin() numbers the call it starts.
    copyCallAt(callCount(), std::move(moments));
}

void SeamFile::failThisCall(FileError error, std::size_t prefix)
{
    // Holds for the call in progress only, since begin() clears both at the start of each call;
    // `prefix` is how many bytes of a failing write still reach the file.
    m_fault = error;
    m_faultPrefix = prefix;
}

void SeamFile::failAt(Call call, int nth, FileError error)
{
    // m_opens is the count of opens so far, so for an Open `nth` counts from now: 0 is the next
    // open.
    m_failAt.emplace(Planted{call, nth, m_opens}, error);
}

void SeamFile::runBefore(Call call, int nth, std::function<void()> action)
{
    m_action.emplace(Planted{call, nth, m_opens}, std::move(action));
}

void SeamFile::splitRead(int nth, std::uint64_t at, std::function<void()> action)
{
    m_split.emplace(Planted{Call::Read, nth, m_opens}, std::move(action));
    // One split is kept; a later call replaces it and its offset.
    m_splitAt = at;
}

// An Open matches by opens made since planting, a read or write by its index within the current
// open, and a call of any other kind by its kind alone. Planted after 2 opens with nth 1, the open
// whose nth is 3 matches, as 3 - 2 = 1.
bool SeamFile::matches(const Planted& planted, const CallRecord& call) const
{
    if (planted.call != call.call)
        return false;
    switch (call.call) {
    case Call::Open:
        return call.nth - planted.opensBefore == planted.nth;
    case Call::Read:
    case Call::Write:
        return call.nth == planted.nth;
    case Call::Size:
    case Call::Identity:
    case Call::Flush:
    case Call::Close:
        break;
    }
    return true;
}

SeamFile::CallRecord SeamFile::begin(Call call)
{
    CallRecord record;
    record.number = callCount();
    record.call = call;
    switch (call) {
    case Call::Open:
        // Each open restarts the read and write counts, so their indexes are per open.
        record.nth = m_opens++;
        m_reads = 0;
        m_writes = 0;
        break;
    case Call::Read:
        record.nth = m_reads++;
        break;
    case Call::Write:
        record.nth = m_writes++;
        break;
    case Call::Size:
    case Call::Identity:
    case Call::Flush:
    case Call::Close:
        break;
    }
    // The record takes the path, access, identity and size of the file as last opened; for an
    // open, identity and size are filled in only once it succeeds.
    record.path = m_path;
    record.access = m_access;
    record.identity = m_identity;
    record.sizeAtOpen = m_sizeAtOpen;
    // Clearing here keeps a fault from the last call out of this one.
    m_fault.reset();
    m_faultPrefix = 0;
    // What is planted runs first, then the test's own code, then the planted fault is set.
    if (m_action && matches(m_action->first, record)) {
        // Moved out and reset before it runs, so it fires once even if it makes calls of its own,
        // and may plant another.
        const std::function<void()> action = std::move(m_action->second);
        m_action.reset();
        action();
    }
    if (before)
        before(record);
    if (m_failAt && matches(m_failAt->first, record))
        failThisCall(m_failAt->second);
    // With no clock set, both stamps are 0.
    record.clockBefore = clock ? clock() : 0;
    return record;
}

bool SeamFile::finish(CallRecord record, bool ok)
{
    record.ok = ok;
    // A failure counts as planted only when a fault was set; a failure of the wrapped file leaves
    // error() to ask it.
    m_lastFailed = !ok && m_fault.has_value();
    if (m_lastFailed)
        m_lastFault = *m_fault;
    // error() reads the m_lastFailed just set, so the record takes the planted error or the
    // file's.
    record.error = ok ? FileError::None : error();
    record.clockAfter = clock ? clock() : 0;
    // Stored before the hooks run, so `observe` is given the kept record itself.
    m_calls.push_back(record);
    if (observe)
        observe(m_calls.back());
    if (after)
        after(record.number, record.call);
    return ok;
}

bool SeamFile::inParts(CallRecord& record, std::uint64_t offset, std::size_t length,
                       const std::function<bool(std::uint64_t from, std::size_t count)>& part)
{
    const std::uint64_t end = offset + length;
    std::vector<std::uint64_t> stops;
    const auto [first, last] = m_stops.equal_range(record.number);
    for (auto it = first; it != last; ++it) {
        // A stop at either end would make an empty part, so only stops strictly inside count.
        if (it->second > offset && it->second < end)
            stops.push_back(it->second);
    }
    // Only the planted read is cut by the split, and only where the split falls inside it.
    const bool split = record.call == Call::Read && m_split && matches(m_split->first, record) &&
                       m_splitAt > offset && m_splitAt < end;
    if (split)
        stops.push_back(m_splitAt);
    std::sort(stops.begin(), stops.end());
    // A duplicate offset would make an empty part. A read of 7,000 bytes at 0 with stops 3,000 and
    // 5,000 gives bounds 0, 3,000, 5,000, 7,000: three parts.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // Part i runs from bounds[i] to bounds[i + 1].
    std::vector<std::uint64_t> bounds{offset};
    bounds.insert(bounds.end(), stops.begin(), stops.end());
    bounds.push_back(end);
    const std::size_t parts = bounds.size() - 1;
    // By default the parts run front to back.
    std::vector<std::size_t> moments(parts);
    for (std::size_t i = 0; i < parts; ++i)
        moments[i] = i;
    const auto given = m_moments.find(record.number);
    if (given != m_moments.end()) {
        // The given function returns, for each part, the moment it runs at; parts may share a
        // moment, and a moment may have none.
        moments = given->second(parts);
        const bool valid = moments.size() == parts &&
                           std::all_of(moments.begin(), moments.end(),
                                       [&](std::size_t moment) { return moment < parts; });
        if (!valid)
            throw std::invalid_argument("a moment for each part, each before the last stop's");
    }
    // At each moment the parts given it run in file order, then the events of the stop after it
    // fire. With moments {2, 0, 1}, part 1 runs first, then part 2, then part 0.
    for (std::size_t moment = 0; moment < parts; ++moment) {
        for (std::size_t i = 0; i < parts; ++i) {
            if (moments[i] == moment &&
                !part(bounds[i], static_cast<std::size_t>(bounds[i + 1] - bounds[i])))
                return false;
        }
        // No stop follows the last moment.
        if (moment + 1 == parts)
            break;
        // Stops are taken in offset order, whatever order the parts ran in.
        const std::uint64_t stop = stops[moment];
        if (split && stop == m_splitAt) {
            const std::function<void()> action = std::move(m_split->second);
            m_split.reset();
            action();
        }
        if (within && m_stops.count(record.number) > 0)
            within(record.number, record.call, stop);
        // A fault set by a hook between parts fails the call, and the parts already run stay in
        // place.
        if (m_fault)
            return false;
    }
    return true;
}

bool SeamFile::open(const std::string& path, Access access)
{
    // Closed through close(), so that Close is recorded too.
    if (m_file.isOpen())
        close();
    m_path = path;
    m_access = access;
    // Cleared before begin(), so the open's record, and any failed open, carry no identity or size
    // from the file before.
    m_identity = {};
    m_sizeAtOpen = 0;
    CallRecord record = begin(Call::Open);
    if (m_fault)
        return finish(record, false);
    if (!m_file.open(path, access))
        return finish(record, false);
    // Taken from the wrapped file directly, so neither is recorded as a call of its own.
    m_file.identity(m_identity);
    m_file.size(m_sizeAtOpen);
    record.identity = m_identity;
    record.sizeAtOpen = m_sizeAtOpen;
    return finish(record, true);
}

bool SeamFile::size(std::uint64_t& bytes)
{
    CallRecord record = begin(Call::Size);
    if (m_fault)
        return finish(record, false);
    return finish(record, m_file.size(bytes));
}

bool SeamFile::identity(zorvak::FileIdentity& file)
{
    CallRecord record = begin(Call::Identity);
    if (m_fault)
        return finish(record, false);
    return finish(record, m_file.identity(file));
}

bool SeamFile::read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    CallRecord record = begin(Call::Read);
    record.offset = offset;
    if (m_fault)
        return finish(record, false);
    const bool ok =
        inParts(record, offset, bytes.size(), [&](std::uint64_t from, std::size_t count) {
            return m_file.read(from, bytes.subspan(static_cast<std::size_t>(from - offset), count));
        });
    // Only a read that succeeded keeps its bytes in the record.
    if (ok)
        record.data.assign(bytes.begin(), bytes.end());
    return finish(record, ok);
}

bool SeamFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    CallRecord record = begin(Call::Write);
    record.offset = offset;
    // A write's bytes are kept whether or not it succeeds.
    record.data.assign(bytes.begin(), bytes.end());
    if (m_fault) {
        // Its first bytes reach the file, then it fails.
        const std::size_t prefix = std::min(m_faultPrefix, bytes.size());
        if (prefix > 0 && m_file.write(offset, bytes.first(prefix)))
            record.written = prefix;
        return finish(record, false);
    }
    const bool ok =
        inParts(record, offset, bytes.size(), [&](std::uint64_t from, std::size_t count) {
            if (!m_file.write(from, bytes.subspan(static_cast<std::size_t>(from - offset), count)))
                return false;
            // `written` grows part by part, so a failure partway leaves the count of bytes that
            // landed.
            record.written += count;
            return true;
        });
    return finish(record, ok);
}

bool SeamFile::flush()
{
    CallRecord record = begin(Call::Flush);
    if (m_fault)
        return finish(record, false);
    return finish(record, m_file.flush());
}

bool SeamFile::close()
{
    CallRecord record = begin(Call::Close);
    // A close that fails still releases the file, as the system's does.
    const bool closed = m_file.close();
    if (m_fault)
        return finish(record, false);
    return finish(record, closed);
}

int SeamFile::count(Call call) const
{
    // Counts every call recorded, in every open.
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(),
                      [&](const CallRecord& record) { return record.call == call; }));
}

std::vector<std::string> SeamFile::names() const
{
    // Looked up by the call's underlying value.
    static const char* const name[] = {"open",  "size",  "identity", "read",
                                       "write", "flush", "close"};
    std::vector<std::string> result;
    for (const CallRecord& record : m_calls)
        result.emplace_back(name[static_cast<int>(record.call)]);
    return result;
}

std::vector<std::string> SeamFile::writes() const
{
    std::vector<std::string> result;
    for (const CallRecord& record : m_calls) {
        if (record.call == Call::Write)
            result.push_back(std::to_string(record.offset) + "+" +
                             std::to_string(record.data.size()));
    }
    return result;
}

std::vector<SeamFile::Access> SeamFile::accesses() const
{
    std::vector<Access> result;
    for (const CallRecord& record : m_calls) {
        // One entry per open tried, those that failed included.
        if (record.call == Call::Open)
            result.push_back(record.access);
    }
    return result;
}
