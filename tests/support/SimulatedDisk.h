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

// Files kept in memory behind the editor's file seam (SeamFile), as hostile as a real disk.
//
// A read or a write takes time, as on a real disk: the seam copies it in parts where a test
// stops it (a real copy tears at pieces of 64 bytes, and sometimes of 4, so any byte may end a
// part), and other events can run between two parts, which it copies in ascending order or in
// any order the test gives, as a real copy's pieces are (SeamFile::copyCallAt). Another
// program's save is a series of calls (writes, cuts), each of whose bytes land in any order, the
// calls in turn; it may pause between any two of them. Every byte that changed, whoever changed
// it, is kept in the order it landed (`landings`), and a file's bytes as they stood at any point
// of that record can be had again (`contentAt`).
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
    enum class Program { Editor, Other };
    // The order in which the bytes of one of another program's write calls land.
    enum class Order { Ascending, Descending, Scattered };
    using Bytes = std::vector<std::uint8_t>;

    // One byte of a file that changed, or a file's end that moved, in the order they happened.
    struct Landing {
        Program program = Program::Editor;
        int call = 0;           // the other program's own count of its calls; the editor's: 0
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
    long systemError() const override { return 0; }
    std::string systemText() const override { return {}; }

    // A file made before the editor starts, with a new identity.
    void create(const std::string& path, Bytes bytes);
    // What the file at `path` holds now; nothing where there is none.
    std::optional<Bytes> contents(const std::string& path) const;
    // The same, without a copy: nothing where there is none; valid until the file changes.
    const Bytes* peek(const std::string& path) const;
    std::optional<zorvak::FileIdentity> identityAt(const std::string& path) const;
    // Whether the editor holds a file open, and how.
    bool editorHoldsForWriting() const;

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

    // The step of the run now, kept with each landing.
    int step = 0;

    // What a watch of a file can know of the landings, by their place in the record. A landing
    // is closed once the program that made it has closed the file it wrote (the editor) or ended
    // its save (another program); quiet once 0.2 s have passed with no write since; and lost
    // where the system lost its report (a write through a mapping under Wine, a save on another
    // machine). `reportsLost` counts the losses, and the watches' own: a report drained at the
    // editor's save that held another program's write.
    std::size_t closedUpTo(Program program) const
    {
        return program == Program::Editor ? m_editorClosed : m_otherClosed;
    }
    std::size_t quietUpTo() const { return m_quiet; }
    std::size_t lostUpTo() const { return m_lost; }
    void quietTimePasses() { m_quiet = m_landings.size(); }
    void reportsAreLost()
    {
        m_lost = m_landings.size();
        ++reportsLost;
    }
    int reportsLost = 0;

    const std::vector<Landing>& landings() const { return m_landings; }
    // The bytes of the file `file` (its identity's number) once the first `landings` of the
    // record had landed; past its end, where it was shorter, the bytes a lengthening would give.
    Bytes contentAt(std::uint64_t file, std::size_t landings) const;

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

    bool refusedToOther(const NodePtr& node) const;
    NodePtr nodeAt(const std::string& path) const;
    bool fail(zorvak::FileError error);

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
    std::map<std::uint64_t, Bytes> m_made; // each file's bytes as it was made
    std::vector<Landing> m_landings;

    NodePtr m_open;
    Access m_access = Access::Read;
    std::uint64_t m_sizeAtOpen = 0;
    std::string m_openPath;
    zorvak::FileError m_error = zorvak::FileError::None;

    // The other program's save under way: the file it holds, and its bytes in landing order.
    NodePtr m_otherHeld;
    std::vector<Pending> m_pending;
    std::size_t m_pendingNext = 0;
    int m_otherCalls = 0; // its write calls so far, over every save

    std::size_t m_editorClosed = 0;
    std::size_t m_otherClosed = 0;
    std::size_t m_quiet = 0;
    std::size_t m_lost = 0;
};
