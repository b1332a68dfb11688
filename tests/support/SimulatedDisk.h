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

// Files kept in memory behind the editor's file seam. Every call the editor makes through it is
// numbered and recorded, a hook runs just before and just after each, and a fault can be planted
// in the call about to run. Another program (the emulator) writes, renames, cuts and lengthens
// the same files meanwhile, under one of two sharing rules:
// - Posix: another writer may write while the editor holds the file open;
// - Windows: while the editor holds a file open for reading and writing, another program can
//   neither open it for writing, nor rename over it, nor cut or lengthen it: its attempt is
//   refused. A program that holds a file open for writing makes the editor's open for reading
//   and writing fail, in use. Opens for reading share everything.
class SimulatedDisk final : public zorvak::ByteFile {
public:
    enum class Rule { Posix, Windows };
    enum class Call { Open, Size, Identity, Read, Write, Flush, Close };
    using Bytes = std::vector<std::uint8_t>;

    // One call of the editor's, as it ran.
    struct CallRecord {
        int number = 0; // counted from 0 since the disk was made
        Call call = Call::Open;
        bool ok = false;
        std::string path;              // the path the open named
        Access access = Access::Read;  // the open's
        std::uint64_t offset = 0;      // Read, Write
        Bytes data;                    // Read: what it read; Write: what it was asked to write
        std::size_t written = 0;       // Write: how many bytes reached the file
        Bytes fileBefore;              // Write: the whole file just before it
        std::uint64_t sizeAfter = 0;   // Write: the file's length after it
        zorvak::FileIdentity identity; // the open file's
        std::uint64_t sizeAtOpen = 0;  // the open file's
        zorvak::FileError error = zorvak::FileError::None;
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
    std::optional<zorvak::FileIdentity> identityAt(const std::string& path) const;
    // Whether the editor holds a file open, and how.
    bool editorHoldsForWriting() const;

    // The call about to run fails with `error`; a write first writes `prefix` of its bytes. Only
    // meant for the hook before a call.
    void failThisCall(zorvak::FileError error, std::size_t prefix = 0);

    // Another program. Each returns false where the sharing rule refused it, and then changed
    // nothing. Offsets beyond the end lengthen the file, as a write there does.
    bool otherWrites(const std::string& path,
                     const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes);
    // The other program holds the file open for writing from here to otherEndsWriting; the
    // writes between go through otherWritesHeld.
    bool otherBeginsWriting(const std::string& path);
    void otherWritesHeld(const std::vector<std::pair<std::uint64_t, std::uint8_t>>& bytes);
    void otherEndsWriting();
    bool otherHoldsForWriting() const { return m_otherHeld != nullptr; }
    // A new file renamed over `path`, holding `bytes`.
    bool otherReplaces(const std::string& path, Bytes bytes);
    bool otherResizes(const std::string& path, std::uint64_t size);

    // Runs just before and just after each call of the editor's, with its number; `observe`
    // runs after the call, with its record, before `after`.
    std::function<void(int number, Call call)> before;
    std::function<void(const CallRecord& record)> observe;
    std::function<void(int number, Call call)> after;

    const std::vector<CallRecord>& calls() const { return m_calls; }
    int callCount() const { return static_cast<int>(m_calls.size()); }

private:
    struct Node {
        Bytes bytes;
        std::uint64_t id = 0;
    };
    using NodePtr = std::shared_ptr<Node>;

    // Numbers the call and runs the hook before it; a fault planted there is in m_fault.
    CallRecord begin(Call call);
    // Records the call, runs the hooks after it, and returns `ok`.
    bool finish(CallRecord record, bool ok, zorvak::FileError error = zorvak::FileError::None);
    bool refusedToOther(const NodePtr& node) const;
    NodePtr nodeAt(const std::string& path) const;

    Rule m_rule;
    std::map<std::string, NodePtr> m_paths;
    std::uint64_t m_nextId = 1;
    std::vector<CallRecord> m_calls;

    NodePtr m_open;
    Access m_access = Access::Read;
    std::uint64_t m_sizeAtOpen = 0;
    std::string m_openPath;
    zorvak::FileError m_error = zorvak::FileError::None;

    std::optional<zorvak::FileError> m_fault;
    std::size_t m_faultPrefix = 0;

    NodePtr m_otherHeld;
};
