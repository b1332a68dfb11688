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
    return record;
}

bool SimulatedDisk::finish(CallRecord record, bool ok, FileError error)
{
    record.ok = ok;
    record.error = ok ? FileError::None : error;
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

SimulatedDisk::NodePtr SimulatedDisk::nodeAt(const std::string& path) const
{
    const auto found = m_paths.find(path);
    return found == m_paths.end() ? nullptr : found->second;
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
    if (offset + bytes.size() > m_open->bytes.size())
        return finish(record, false, FileError::EndOfFile);
    std::copy_n(m_open->bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                bytes.begin());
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
    const std::size_t count = m_fault ? std::min(m_faultPrefix, bytes.size()) : bytes.size();
    Bytes& file = m_open->bytes;
    record.fileBefore = file;
    if (count > 0 && offset + count > file.size())
        file.resize(offset + count, 0); // a write past the end lengthens the file
    std::copy_n(bytes.begin(), count, file.begin() + static_cast<std::ptrdiff_t>(offset));
    record.written = count;
    record.sizeAfter = file.size();
    if (m_fault)
        return finish(record, false, *m_fault);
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

void writeInto(SimulatedDisk::Bytes& file,
               const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes)
{
    for (const auto& [offset, byte] : bytes) {
        if (offset >= file.size())
            file.resize(offset + 1, 0);
        file[offset] = byte;
    }
}

} // namespace

bool SimulatedDisk::otherWrites(const std::string& path,
                                const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes)
{
    const NodePtr node = nodeAt(path);
    if (!node || refusedToOther(node))
        return false;
    writeInto(node->bytes, bytes);
    return true;
}

bool SimulatedDisk::otherBeginsWriting(const std::string& path)
{
    const NodePtr node = nodeAt(path);
    if (!node || refusedToOther(node) || m_otherHeld)
        return false;
    m_otherHeld = node;
    return true;
}

void SimulatedDisk::otherWritesHeld(
    const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes)
{
    if (m_otherHeld)
        writeInto(m_otherHeld->bytes, bytes);
}

void SimulatedDisk::otherEndsWriting()
{
    m_otherHeld = nullptr;
}

bool SimulatedDisk::otherReplaces(const std::string& path, Bytes bytes)
{
    const NodePtr node = nodeAt(path);
    if (node && refusedToOther(node))
        return false;
    create(path, std::move(bytes));
    return true;
}

bool SimulatedDisk::otherResizes(const std::string& path, std::uint64_t size)
{
    const NodePtr node = nodeAt(path);
    if (!node || refusedToOther(node))
        return false;
    node->bytes.resize(size, 0);
    return true;
}
