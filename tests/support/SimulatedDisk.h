#pragma once

#include "statefile/ByteFile.h"
#include "statefile/FileError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Files kept in memory behind the editor's file seam, as hostile as a real disk. Every call the
// editor makes through it is numbered and recorded, a hook runs just before and just after each,
// and a fault can be planted in the call about to run.
//
// A read or a write takes time, as on a real disk: it is copied byte by byte (a real copy tears
// at pieces of 64 bytes, and sometimes of 4, so a byte is never coarser than the disk), and
// other events can run between any two of its bytes (`stopWithin`). A read copies its bytes in
// ascending order. Another program's save is a series of calls (writes, cuts), each of whose
// bytes land in any order, the calls in turn; it may pause between any two of them. Every byte
// that changed, whoever changed it, is kept in the order it landed (`landings`).
//
// Another program (the emulator) writes, renames, cuts and lengthens the same files meanwhile,
// under one of two sharing rules:
// - Posix: another writer may write while the editor holds the file open;
// - Windows: while the editor holds a file open for reading and writing, another program can
//   neither open it for writing, nor rename over it, nor cut or lengthen it: its attempt is
//   refused. A program that holds a file open for writing (a save under way) makes the
//   editor's open for reading and writing fail, in use. Opens for reading share everything, so
//   a read can still find a state half-saved.
class SimulatedDisk final : public zorvak::ByteFile {
public:
    enum class Rule { Posix, Windows };
    enum class Call { Open, Size, Identity, Read, Write, Flush, Close };
    enum class Program { Editor, Other };
    // The order in which the bytes of one of another program's write calls land.
    enum class Order { Ascending, Descending, Scattered };
    using Bytes = std::vector<std::uint8_t>;

    // One call of the editor's, as it ran.
    struct CallRecord {
        int number = 0; // counted from 0 since the disk was made
        Call call = Call::Open;
        bool ok = false;
        std::string path;             // the path the open named
        Access access = Access::Read; // the open's
        std::uint64_t offset = 0;     // Read, Write
        Bytes data;                   // Read: what it read; Write: what it was asked to write
        std::size_t written = 0;      // Write: how many bytes reached the file
        Bytes fileBefore;             // Write: the whole file just before it
        Bytes readBefore; // Read: the bytes it reads as they stood when it began (0 past the end)
        std::uint64_t sizeAfter = 0;   // Write: the file's length after it
        zorvak::FileIdentity identity; // the open file's
        std::uint64_t sizeAtOpen = 0;  // the open file's
        zorvak::FileError error = zorvak::FileError::None;
        // How many bytes had landed on the disk, by anyone, when the call began and when it
        // ended: the landings between landed while it ran.
        std::size_t landingsBefore = 0;
        std::size_t landingsAfter = 0;
    };

    // One byte of a file that changed, or a file's end that moved, in the order they happened.
    struct Landing {
        Program program = Program::Editor;
        int call = 0;           // the editor's call number, or the other program's own count
        std::uint64_t file = 0; // the file's identity
        std::uint64_t offset = 0;
        std::uint8_t byte = 0; // what the byte holds now
        bool resize = false;   // the file's end moved to `offset`; bytes past it read as 0 after
        int step = 0;          // the step of the run it landed in (see `step`)
    };

    // One call of another program's save: a write of `bytes` (offset, byte), ascending, or a
    // cut (or a lengthening) to `size`. A write may leave out bytes that land as no-ops however
    // its bytes are ordered: those that hold, and will hold, what it writes.
    struct OtherCall {
        bool resize = false;
        std::vector<std::pair<std::uint64_t, std::uint8_t>> bytes;
        std::uint64_t size = 0;
    };

    explicit SimulatedDisk(Rule rule);

    Rule rule() const { return m_rule; }

    // The editor's seam.
    bool open(const std::string& path, Access access) override;
    bool size(std::uint64_t& bytes) override;
    bool identity(zorvak::FileIdentity& file) override;
    bool read(std::uint64_t offset, std::span<std::uint8_t> bytes) override;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    bool flush() override;
    bool close() override;
    bool isOpen() const override { return m_open != nullptr; }
    zorvak::FileError error() const override { return m_error; }
    long systemError() const override { return m_error == zorvak::FileError::Other ? 5 : 0; }
    std::string systemText() const override
    {
        return m_error == zorvak::FileError::Other ? "Input/output error" : "";
    }

    // A file made before the editor starts, with a new identity.
    void create(const std::string& path, Bytes bytes);
    // What the file at `path` holds now; nothing where there is none.
    std::optional<Bytes> contents(const std::string& path) const;
    // The same, without a copy: nothing where there is none; valid until the file changes.
    const Bytes* peek(const std::string& path) const;
    std::optional<zorvak::FileIdentity> identityAt(const std::string& path) const;
    // Whether the editor holds a file open, and how.
    bool editorHoldsForWriting() const;

    // The call about to run fails with `error`; a write first writes `prefix` of its bytes. From
    // the hook before a call, or from `within`, where the call fails at that point: a read has
    // copied the bytes before it, a write has landed them.
    void failThisCall(zorvak::FileError error, std::size_t prefix = 0);

    // The editor's call `number`, a read or a write, stops once the bytes before `offset` are
    // copied, runs `within`, and goes on.
    void stopWithin(int number, std::uint64_t offset);

    // Another program. Each returns false where the sharing rule refused it, and then changed
    // nothing. A write beyond the end lengthens the file.
    //
    // A save: `calls` in turn, each write's bytes landing in `order` (Scattered: shuffled from
    // `seed`). Under the Windows rule it holds the file open for writing until it ends. Begun,
    // it goes on as far as it is told, and ends with otherEndsSave; otherSaves does it all at
    // once. One save at a time: a second is refused while one is under way.
    bool otherBeginsSave(const std::string& path, std::vector<OtherCall> calls,
                         Order order = Order::Ascending, unsigned seed = 0);
    bool otherSaves(const std::string& path, std::vector<OtherCall> calls);
    // A save of the whole file at once, with one write, where only `bytes` differ from what it
    // holds now: the same as otherSaves with that write, without copying the file.
    bool otherWrites(const std::string& path,
                     const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes);
    // The bytes still to land that would change the file now (a cut counts as one).
    int otherPending() const;
    // Lands the next `count` bytes of the save under way that change the file (a cut counts as
    // one), in their order; the bytes between that change nothing land on the way. Returns how
    // many changed it.
    int otherGoesOn(int count);
    // Lands the bytes in [from, to) of the save's call under way now, ahead of its order;
    // returns how many it had still to land there.
    int otherLandsWithin(std::uint64_t from, std::uint64_t to);
    // Lands the rest of the call under way, then goes on to the next.
    void otherEndsCall();
    // Lands everything left, and ends the save.
    void otherEndsSave();
    bool otherSaving() const { return m_otherHeld != nullptr; }
    // A new file with `bytes` renamed over `path`, in one step.
    bool otherReplaces(const std::string& path, Bytes bytes);

    // Runs just before and just after each call of the editor's, with its number; `observe`
    // runs after the call, with its record, before `after`. `within` runs where a read or a
    // write stops (stopWithin).
    std::function<void(int number, Call call)> before;
    std::function<void(const CallRecord& record)> observe;
    std::function<void(int number, Call call)> after;
    std::function<void(int number, Call call, std::uint64_t offset)> within;

    // The step of the run now, kept with each landing.
    int step = 0;

    const std::vector<CallRecord>& calls() const { return m_calls; }
    int callCount() const { return static_cast<int>(m_calls.size()); }
    const std::vector<Landing>& landings() const { return m_landings; }

private:
    struct Node {
        Bytes bytes;
        std::uint64_t id = 0;
    };
    using NodePtr = std::shared_ptr<Node>;

    // One byte of another program's save still to land, or a cut.
    struct Pending {
        int call = 0;
        bool resize = false;
        std::uint64_t offset = 0; // Resize: the size
        std::uint8_t byte = 0;
        bool landed = false;
    };

    // Numbers the call and runs the hook before it; a fault planted there is in m_fault.
    CallRecord begin(Call call);
    // Records the call, runs the hooks after it, and returns `ok`.
    bool finish(CallRecord record, bool ok, zorvak::FileError error = zorvak::FileError::None);
    bool refusedToOther(const NodePtr& node) const;
    NodePtr nodeAt(const std::string& path) const;
    // Where call `number` stops inside [from, to), in order.
    std::vector<std::uint64_t> stopsOf(int number, std::uint64_t from, std::uint64_t to) const;

    // A byte changes, or a file's end moves, and the change is kept.
    void land(Node& node, Program program, int call, std::uint64_t offset, std::uint8_t byte);
    void resize(Node& node, Program program, int call, std::uint64_t size);
    bool changes(const Pending& pending) const;
    void landPending(Pending& pending);
    // The index of the next byte to land, past those already landed; m_pending.size() at the end.
    std::size_t nextPending();

    Rule m_rule;
    std::map<std::string, NodePtr> m_paths;
    std::uint64_t m_nextId = 1;
    std::vector<CallRecord> m_calls;
    std::vector<Landing> m_landings;
    std::multimap<int, std::uint64_t> m_stops;

    NodePtr m_open;
    Access m_access = Access::Read;
    std::uint64_t m_sizeAtOpen = 0;
    std::string m_openPath;
    zorvak::FileError m_error = zorvak::FileError::None;

    std::optional<zorvak::FileError> m_fault;
    std::size_t m_faultPrefix = 0;

    // The other program's save under way: the file it holds, and its bytes in landing order.
    NodePtr m_otherHeld;
    std::vector<Pending> m_pending;
    std::size_t m_pendingNext = 0;
    int m_otherCalls = 0; // its write calls so far, over every save
};
