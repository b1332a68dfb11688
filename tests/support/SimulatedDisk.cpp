/*
 * Keeps files in memory as shared nodes named by path, and serves the editor's ByteFile calls on
 * the one node it has open while another program's saves change the same nodes. Every change, from
 * either side, goes through land or resize, which append it to m_landings. contentAt can then
 * rebuild any file at any point by replaying those landings over the bytes it was created with. A
 * save begun with otherBeginsSave is flattened into m_pending and lands in steps, as the test
 * drives it, until otherEndsSave releases the file.
 */
#include "support/SimulatedDisk.h"

#include <algorithm>

using zorvak::FileError;

SimulatedDisk::SimulatedDisk(Rule rule)
    : m_rule(rule)
{
}

// Keeps the error for error() and returns false, so that each failing call can end with `return
// fail(...)`.
bool SimulatedDisk::fail(FileError error)
{
    m_error = error;
    return false;
}

SimulatedDisk::NodePtr SimulatedDisk::nodeAt(const std::string& path) const
{
    const auto found = m_paths.find(path);
    return found == m_paths.end() ? nullptr : found->second;
}

// A byte past the end first lengthens the file to offset + 1 and is then written even if it is 0,
// so that case leaves two landings. For example, a write at 6 into 4 bytes records a resize to 7
// and then the byte at 6. A byte already holding its value leaves none.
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

// Growth pads with 0, as contentAt's replay of a resize landing does, so the record and the live
// bytes agree.
void SimulatedDisk::resize(Node& node, Program program, int call, std::uint64_t size)
{
    if (size == node.bytes.size())
        return;
    node.bytes.resize(size, 0);
    m_landings.push_back({program, call, node.id, size, 0, true, step});
}

// An open while another is held closes the first, which also moves m_editorClosed. Under Windows
// only a read open is allowed on the node another program's save holds, so a read can still meet
// half-saved bytes.
bool SimulatedDisk::open(const std::string& path, Access access)
{
    if (m_open)
        close();
    const NodePtr node = nodeAt(path);
    if (!node)
        return fail(FileError::NotFound);
    if (m_rule == Rule::Windows && access != Access::Read && m_otherHeld == node)
        return fail(FileError::InUse);
    m_open = node;
    m_access = access;
    m_openPath = path;
    m_sizeAtOpen = node->bytes.size();
    return true;
}

// Reports the size as it stood at open; later writes by either program do not change what this
// returns.
bool SimulatedDisk::size(std::uint64_t& bytes)
{
    if (!m_open)
        return fail(FileError::NotOpen);
    bytes = m_sizeAtOpen;
    return true;
}

bool SimulatedDisk::identity(zorvak::FileIdentity& file)
{
    if (!m_open)
        return fail(FileError::NotOpen);
    file = {1, m_open->id};
    return true;
}

// Checked against the current bytes, not the size at open, so a read past what another program has
// since cut fails with EndOfFile.
bool SimulatedDisk::read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    if (!m_open)
        return fail(FileError::NotOpen);
    // A read that meets the end, as one that comes back short and then finds nothing more.
    if (offset + bytes.size() > m_open->bytes.size())
        return fail(FileError::EndOfFile);
    std::copy_n(m_open->bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                bytes.begin());
    return true;
}

// Lands byte by byte as the editor with call 0, so only the bytes this write changes enter the
// record.
bool SimulatedDisk::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!m_open)
        return fail(FileError::NotOpen);
    if (m_access == Access::Read)
        return fail(FileError::AccessDenied);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        land(*m_open, Program::Editor, 0, offset + k, bytes[k]);
    return true;
}

bool SimulatedDisk::flush()
{
    if (!m_open)
        return fail(FileError::NotOpen);
    return true;
}

// Landings recorded up to here count as closed for the editor.
bool SimulatedDisk::close()
{
    if (!m_open)
        return fail(FileError::NotOpen);
    m_open = nullptr;
    m_editorClosed = m_landings.size();
    return true;
}

// The first bytes are copied into m_made before the move, for replay. Creating at a path that
// exists gives it a new node and identity, and anyone still holding the old node keeps it.
void SimulatedDisk::create(const std::string& path, Bytes bytes)
{
    m_made[m_nextId] = bytes;
    m_paths[path] = std::make_shared<Node>(Node{std::move(bytes), m_nextId++});
}

// Starts from the bytes the file was made with and replays only that file's landings among the
// first `landings`. For example, made {A,B} with landings resize-to-3 and byte 2 = C gives {A,B,0}
// after one and {A,B,C} after two. An unknown file gives nothing.
SimulatedDisk::Bytes SimulatedDisk::contentAt(std::uint64_t file, std::size_t landings) const
{
    const auto made = m_made.find(file);
    if (made == m_made.end())
        return {};
    Bytes bytes = made->second;
    for (std::size_t i = 0; i < landings && i < m_landings.size(); ++i) {
        const Landing& landing = m_landings[i];
        if (landing.file != file)
            continue;
        if (landing.resize)
            bytes.resize(landing.offset, 0);
        else
            bytes[landing.offset] = landing.byte;
    }
    return bytes;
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

// Another program is refused only under Windows, and only for the very node the editor holds open
// for reading and writing.
bool SimulatedDisk::refusedToOther(const NodePtr& node) const
{
    return m_rule == Rule::Windows && editorHoldsForWriting() && m_open == node;
}

namespace {

// The order of `count` bytes, shuffled the same way for the same seed.
std::vector<std::size_t> scattered(std::size_t count, unsigned seed)
{
    // A Fisher–Yates shuffle driven by a linear congruential generator, so the same count and seed
    // always give the same order.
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

// Each write becomes one pending entry per byte, in `order` within its call, while the calls stay
// in sequence. A cut is a single entry. For example, three bytes in Descending order queue as
// indexes 2, 1, 0. Call numbers keep counting across saves, so each seed + number shuffles
// differently.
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

// Lands everything at once in the given order, with no hold, then marks this program's landings
// closed.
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
    m_otherClosed = m_landings.size();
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
    m_otherClosed = m_landings.size();
    return true;
}

// A cut changes the file only if the size differs. A byte changes it if it differs, or if it lies
// past the end, since landing it would lengthen the file.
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
    // Set even when the landing changed nothing, so nextPending steps past it.
    pending.landed = true;
}

std::size_t SimulatedDisk::nextPending()
{
    // Skips entries landed ahead of their order by otherLandsWithin.
    while (m_pendingNext < m_pending.size() && m_pending[m_pendingNext].landed)
        ++m_pendingNext;
    return m_pendingNext;
}

// Counts against the file as it stands now, so a byte that already holds its value is not counted.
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

// No-op entries land without counting, and it stops right after the count-th change. For example,
// with [same, differs, same, differs] and count 1, it lands the first two and returns 1.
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

// Works only within the call of the next unlanded entry, stopping at the first entry of another
// call. Cuts are never landed early.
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
    // Later calls wait; the next otherGoesOn or otherEndsCall starts on the following call.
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
    // Lands in queue order whatever is left, including bytes skipped over, then releases the hold.
    for (Pending& pending : m_pending) {
        if (!pending.landed)
            landPending(pending);
    }
    m_pending.clear();
    m_pendingNext = 0;
    m_otherHeld = nullptr;
    m_otherClosed = m_landings.size();
}

// A missing path is simply created. Since the editor's open node stays alive through m_open, an
// editor that has the file open keeps reading the old bytes under the old identity.
bool SimulatedDisk::otherReplaces(const std::string& path, Bytes bytes)
{
    const NodePtr node = nodeAt(path);
    if ((node && refusedToOther(node)) || m_otherHeld)
        return false;
    create(path, std::move(bytes));
    return true;
}
