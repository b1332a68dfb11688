#include "support/SimulatedDisk.h"

#include <algorithm>

using zorvak::FileError;

SimulatedDisk::SimulatedDisk(Rule rule)
    : m_rule(rule)
{
}

SimulatedDisk::CallRecord SimulatedDisk::begin(Call call)
{
    CallRecord record;
    record.number = callCount();
    record.call = call;
    m_fault.reset();
    m_faultPrefix = 0;
    if (before)
        before(record.number, call);
    if (m_open) {
        record.path = m_openPath;
        record.access = m_access;
        record.identity = {1, m_open->id};
        record.sizeAtOpen = m_sizeAtOpen;
    }
    record.landingsBefore = m_landings.size();
    return record;
}

bool SimulatedDisk::finish(CallRecord record, bool ok, FileError error)
{
    record.ok = ok;
    record.error = ok ? FileError::None : error;
    record.landingsAfter = m_landings.size();
    if (!ok)
        m_error = error;
    m_calls.push_back(record);
    if (observe)
        observe(m_calls.back());
    if (after)
        after(record.number, record.call);
    return ok;
}

void SimulatedDisk::failThisCall(FileError error, std::size_t prefix)
{
    m_fault = error;
    m_faultPrefix = prefix;
}

void SimulatedDisk::stopWithin(int number, std::uint64_t offset)
{
    m_stops.emplace(number, offset);
}

std::vector<std::uint64_t> SimulatedDisk::stopsOf(int number, std::uint64_t from,
                                                  std::uint64_t to) const
{
    std::vector<std::uint64_t> stops;
    const auto [first, last] = m_stops.equal_range(number);
    for (auto it = first; it != last; ++it) {
        if (it->second >= from && it->second < to)
            stops.push_back(it->second);
    }
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

SimulatedDisk::NodePtr SimulatedDisk::nodeAt(const std::string& path) const
{
    const auto found = m_paths.find(path);
    return found == m_paths.end() ? nullptr : found->second;
}

void SimulatedDisk::land(Node& node, Program program, int call, std::uint64_t offset,
                         std::uint8_t byte)
{
    if (offset >= node.bytes.size())
        resize(node, program, call, offset + 1); // a write past the end lengthens the file
    else if (node.bytes[offset] == byte)
        return; // the same byte again changes nothing
    node.bytes[offset] = byte;
    m_landings.push_back({program, call, node.id, offset, byte, false, step});
}

void SimulatedDisk::resize(Node& node, Program program, int call, std::uint64_t size)
{
    if (size == node.bytes.size())
        return;
    node.bytes.resize(size, 0);
    m_landings.push_back({program, call, node.id, size, 0, true, step});
}

bool SimulatedDisk::open(const std::string& path, Access access)
{
    if (m_open)
        close();
    CallRecord record = begin(Call::Open);
    record.path = path;
    record.access = access;
    if (m_fault)
        return finish(record, false, *m_fault);
    const NodePtr node = nodeAt(path);
    if (!node)
        return finish(record, false, FileError::NotFound);
    if (m_rule == Rule::Windows && access != Access::Read && m_otherHeld == node)
        return finish(record, false, FileError::InUse);
    m_open = node;
    m_access = access;
    m_openPath = path;
    m_sizeAtOpen = node->bytes.size();
    record.identity = {1, node->id};
    record.sizeAtOpen = m_sizeAtOpen;
    return finish(record, true);
}

bool SimulatedDisk::size(std::uint64_t& bytes)
{
    CallRecord record = begin(Call::Size);
    if (!m_open)
        return finish(record, false, FileError::NotOpen);
    if (m_fault)
        return finish(record, false, *m_fault);
    bytes = m_sizeAtOpen;
    return finish(record, true);
}

bool SimulatedDisk::identity(zorvak::FileIdentity& file)
{
    CallRecord record = begin(Call::Identity);
    if (!m_open)
        return finish(record, false, FileError::NotOpen);
    if (m_fault)
        return finish(record, false, *m_fault);
    file = {1, m_open->id};
    return finish(record, true);
}

bool SimulatedDisk::read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    CallRecord record = begin(Call::Read);
    record.offset = offset;
    if (!m_open)
        return finish(record, false, FileError::NotOpen);
    if (m_fault)
        return finish(record, false, *m_fault);
    const std::uint64_t end = offset + bytes.size();
    record.readBefore.assign(bytes.size(), 0);
    const std::uint64_t present = std::min<std::uint64_t>(end, m_open->bytes.size());
    if (present > offset)
        std::copy(m_open->bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                  m_open->bytes.begin() + static_cast<std::ptrdiff_t>(present),
                  record.readBefore.begin());
    std::uint64_t at = offset;
    // Copies on to `to`; false where the file now ends before it, as a read that comes back
    // short and then finds nothing more.
    const auto copyTo = [&](std::uint64_t to) {
        if (to > m_open->bytes.size())
            return false;
        std::copy(m_open->bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  m_open->bytes.begin() + static_cast<std::ptrdiff_t>(to),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at - offset));
        at = to;
        return true;
    };
    for (const std::uint64_t stop : stopsOf(record.number, offset + 1, end)) {
        if (!copyTo(stop))
            return finish(record, false, FileError::EndOfFile);
        if (within)
            within(record.number, Call::Read, stop);
        if (m_fault)
            return finish(record, false, *m_fault);
    }
    if (!copyTo(end))
        return finish(record, false, FileError::EndOfFile);
    record.data.assign(bytes.begin(), bytes.end());
    return finish(record, true);
}

bool SimulatedDisk::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    CallRecord record = begin(Call::Write);
    record.offset = offset;
    record.data.assign(bytes.begin(), bytes.end());
    if (!m_open)
        return finish(record, false, FileError::NotOpen);
    if (m_access == Access::Read)
        return finish(record, false, FileError::AccessDenied);
    record.fileBefore = m_open->bytes;
    const std::uint64_t end = offset + bytes.size();
    std::uint64_t at = offset;
    const auto landTo = [&](std::uint64_t to) {
        for (; at < to; ++at)
            land(*m_open, Program::Editor, record.number, at, bytes[at - offset]);
    };
    const auto failed = [&](FileError error) {
        record.written = at - offset;
        record.sizeAfter = m_open->bytes.size();
        return finish(record, false, error);
    };
    if (m_fault) {
        landTo(offset + std::min(m_faultPrefix, bytes.size()));
        return failed(*m_fault);
    }
    for (const std::uint64_t stop : stopsOf(record.number, offset + 1, end)) {
        landTo(stop);
        if (within)
            within(record.number, Call::Write, stop);
        if (m_fault)
            return failed(*m_fault);
    }
    landTo(end);
    record.written = bytes.size();
    record.sizeAfter = m_open->bytes.size();
    return finish(record, true);
}

bool SimulatedDisk::flush()
{
    CallRecord record = begin(Call::Flush);
    if (!m_open)
        return finish(record, false, FileError::NotOpen);
    if (m_fault)
        return finish(record, false, *m_fault);
    return finish(record, true);
}

bool SimulatedDisk::close()
{
    CallRecord record = begin(Call::Close);
    if (!m_open)
        return finish(record, false, FileError::NotOpen);
    // A close that fails still releases the file, as the system's does.
    m_open = nullptr;
    if (m_fault)
        return finish(record, false, *m_fault);
    return finish(record, true);
}

void SimulatedDisk::create(const std::string& path, Bytes bytes)
{
    m_paths[path] = std::make_shared<Node>(Node{std::move(bytes), m_nextId++});
}

std::optional<SimulatedDisk::Bytes> SimulatedDisk::contents(const std::string& path) const
{
    const NodePtr node = nodeAt(path);
    if (!node)
        return std::nullopt;
    return node->bytes;
}

const SimulatedDisk::Bytes* SimulatedDisk::peek(const std::string& path) const
{
    const NodePtr node = nodeAt(path);
    return node ? &node->bytes : nullptr;
}

std::optional<zorvak::FileIdentity> SimulatedDisk::identityAt(const std::string& path) const
{
    const NodePtr node = nodeAt(path);
    if (!node)
        return std::nullopt;
    return zorvak::FileIdentity{1, node->id};
}

bool SimulatedDisk::editorHoldsForWriting() const
{
    return m_open && m_access == Access::ReadWrite;
}

bool SimulatedDisk::refusedToOther(const NodePtr& node) const
{
    return m_rule == Rule::Windows && editorHoldsForWriting() && m_open == node;
}

namespace {

// The order of `count` bytes, shuffled the same way for the same seed.
std::vector<std::size_t> scattered(std::size_t count, unsigned seed)
{
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::uint32_t state = seed * 2654435761U + 1U;
    for (std::size_t i = count; i > 1; --i) {
        state = state * 1664525U + 1013904223U;
        std::swap(order[i - 1], order[(state >> 8) % i]);
    }
    return order;
}

} // namespace

bool SimulatedDisk::otherBeginsSave(const std::string& path, std::vector<OtherCall> calls,
                                    Order order, unsigned seed)
{
    const NodePtr node = nodeAt(path);
    if (!node || refusedToOther(node) || m_otherHeld)
        return false;
    m_otherHeld = node;
    m_pending.clear();
    m_pendingNext = 0;
    for (const OtherCall& call : calls) {
        const int number = m_otherCalls++;
        if (call.resize) {
            m_pending.push_back({number, true, call.size, 0, false});
            continue;
        }
        const std::size_t count = call.bytes.size();
        std::vector<std::size_t> indexes(count);
        if (order == Order::Scattered)
            indexes = scattered(count, seed + static_cast<unsigned>(number));
        else {
            for (std::size_t i = 0; i < count; ++i)
                indexes[i] = order == Order::Ascending ? i : count - 1 - i;
        }
        for (const std::size_t i : indexes)
            m_pending.push_back({number, false, call.bytes[i].first, call.bytes[i].second, false});
    }
    return true;
}

bool SimulatedDisk::otherSaves(const std::string& path, std::vector<OtherCall> calls)
{
    const NodePtr node = nodeAt(path);
    if (!node || refusedToOther(node) || m_otherHeld)
        return false;
    for (const OtherCall& call : calls) {
        const int number = m_otherCalls++;
        if (call.resize) {
            resize(*node, Program::Other, number, call.size);
            continue;
        }
        for (const auto& [offset, byte] : call.bytes)
            land(*node, Program::Other, number, offset, byte);
    }
    return true;
}

bool SimulatedDisk::otherWrites(const std::string& path,
                                const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes)
{
    const NodePtr node = nodeAt(path);
    if (!node || refusedToOther(node) || m_otherHeld)
        return false;
    const int number = m_otherCalls++;
    for (const auto& [offset, byte] : bytes)
        land(*node, Program::Other, number, offset, byte);
    return true;
}

bool SimulatedDisk::changes(const Pending& pending) const
{
    const Bytes& file = m_otherHeld->bytes;
    if (pending.resize)
        return pending.offset != file.size();
    return pending.offset >= file.size() || file[pending.offset] != pending.byte;
}

void SimulatedDisk::landPending(Pending& pending)
{
    if (pending.resize)
        resize(*m_otherHeld, Program::Other, pending.call, pending.offset);
    else
        land(*m_otherHeld, Program::Other, pending.call, pending.offset, pending.byte);
    pending.landed = true;
}

std::size_t SimulatedDisk::nextPending()
{
    while (m_pendingNext < m_pending.size() && m_pending[m_pendingNext].landed)
        ++m_pendingNext;
    return m_pendingNext;
}

int SimulatedDisk::otherPending() const
{
    if (!m_otherHeld)
        return 0;
    int count = 0;
    for (std::size_t i = m_pendingNext; i < m_pending.size(); ++i) {
        if (!m_pending[i].landed && changes(m_pending[i]))
            ++count;
    }
    return count;
}

int SimulatedDisk::otherGoesOn(int count)
{
    int changed = 0;
    while (m_otherHeld && changed < count) {
        const std::size_t next = nextPending();
        if (next == m_pending.size())
            break;
        if (changes(m_pending[next]))
            ++changed;
        landPending(m_pending[next]);
    }
    return changed;
}

int SimulatedDisk::otherLandsWithin(std::uint64_t from, std::uint64_t to)
{
    if (!m_otherHeld)
        return 0;
    const std::size_t next = nextPending();
    int landed = 0;
    for (std::size_t i = next; i < m_pending.size(); ++i) {
        Pending& pending = m_pending[i];
        if (pending.call != m_pending[next].call)
            break;
        if (!pending.landed && !pending.resize && pending.offset >= from && pending.offset < to) {
            landPending(pending);
            ++landed;
        }
    }
    return landed;
}

void SimulatedDisk::otherEndsCall()
{
    if (!m_otherHeld)
        return;
    const std::size_t next = nextPending();
    if (next == m_pending.size())
        return;
    const int call = m_pending[next].call;
    for (std::size_t i = next; i < m_pending.size() && m_pending[i].call == call; ++i) {
        if (!m_pending[i].landed)
            landPending(m_pending[i]);
    }
}

void SimulatedDisk::otherEndsSave()
{
    if (!m_otherHeld)
        return;
    for (Pending& pending : m_pending) {
        if (!pending.landed)
            landPending(pending);
    }
    m_pending.clear();
    m_pendingNext = 0;
    m_otherHeld = nullptr;
}

bool SimulatedDisk::otherReplaces(const std::string& path, Bytes bytes)
{
    const NodePtr node = nodeAt(path);
    if ((node && refusedToOther(node)) || m_otherHeld)
        return false;
    create(path, std::move(bytes));
    return true;
}
