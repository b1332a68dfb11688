#pragma once

#include "statefile/ByteFile.h"
#include "statefile/FileError.h"
#include "statefile/StateFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The one seam between the editor and a file, as a test VFS wraps the real one: it stands in
// front of any ByteFile (a file on disk, where none is given, or the simulated disk) and
// - numbers and records every call the editor makes through it;
// - runs a test's code just before or just after a call, or in the middle of a read or a write,
//   which it then makes in parts, as a system's read or write may come back short; the parts
//   are copied in ascending order, or in any order a test gives, as a real copy's pieces are;
// - fails a call on demand, a write after writing its first bytes.
// Everything before a failure really happens in the file beneath, so a test sees what a failure
// at that point leaves behind.
class SeamFile final : public zorvak::ByteFile {
public:
    enum class Call { Open, Size, Identity, Read, Write, Flush, Close };
    using Bytes = std::vector<std::uint8_t>;

    // One call, as it ran.
    struct CallRecord {
        int number = 0; // counted from 0 since the seam was made
        Call call = Call::Open;
        int nth = 0; // Open: among the opens so far; Read, Write: among those since its open
        bool ok = false;
        std::string path;              // the path its open named
        Access access = Access::Read;  // its open's
        zorvak::FileIdentity identity; // the open file's, as the open found it
        std::uint64_t sizeAtOpen = 0;  // the same
        std::uint64_t offset = 0;      // Read, Write
        Bytes data;                    // Read: what it read; Write: what it was given
        std::size_t written = 0;       // Write: how many of those bytes it wrote
        zorvak::FileError error = zorvak::FileError::None;
        // `clock` when the call began (once what runs before it has run) and when it ended.
        std::size_t clockBefore = 0;
        std::size_t clockAfter = 0;
    };

    // Over a file on disk of its own.
    SeamFile();
    // Over `file`, which it does not own.
    explicit SeamFile(zorvak::ByteFile& file);
    SeamFile(const SeamFile&) = delete;
    SeamFile& operator=(const SeamFile&) = delete;
    ~SeamFile() override;

    bool open(const std::string& path, Access access) override;
    bool size(std::uint64_t& bytes) override;
    bool identity(zorvak::FileIdentity& file) override;
    bool read(std::uint64_t offset, std::span<std::uint8_t> bytes) override;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    bool flush() override;
    bool close() override;
    bool isOpen() const override { return m_file.isOpen(); }
    zorvak::FileError error() const override;
    long systemError() const override;
    std::string systemText() const override;

    // What runs around each call: `before` with the call about to run (its number, kind, count,
    // path and offset), `observe` with its record once it has run, then `after`; `within` where
    // a read or a write stops (stopWithin), once the bytes before `offset` are copied. `clock`
    // tells the time of the world beneath, for the records.
    std::function<void(const CallRecord& call)> before;
    std::function<void(const CallRecord& record)> observe;
    std::function<void(int number, Call call)> after;
    std::function<void(int number, Call call, std::uint64_t offset)> within;
    std::function<std::size_t()> clock;

    // Call `number`, a read or a write, stops once the bytes before `offset` are copied.
    void stopWithin(int number, std::uint64_t offset);
    // The moment at which each part of a read or a write is copied: given how many parts the call
    // has (its stops, plus one), the moment of each part, counted from its start. Moment m comes
    // once what runs at the call's first m stops (in ascending order of offset) has run. Where none
    // is given, part i is copied at moment i, in ascending order, and a stop then comes once the
    // bytes before its offset are copied.
    using Moments = std::function<std::vector<std::size_t>(std::size_t parts)>;
    // Call `number` copies its parts at `moments`.
    void copyCallAt(int number, Moments moments);
    // The call about to run, or under way (from `before`), copies its parts at `moments`.
    void copyThisCallAt(Moments moments);
    // The call about to run, or under way (from `before` or `within`), fails with `error`; a
    // write not yet begun first writes `prefix` of its bytes.
    void failThisCall(zorvak::FileError error, std::size_t prefix = 0);

    // One fault, or one action, planted ahead, as a test of a single failure plants it: at the
    // `nth` such call, counting opens from now on, and reads and writes from their open; any
    // other kind fails at every call of it from now on, and its action runs at the next.
    void failAt(Call call, int nth, zorvak::FileError error = zorvak::FileError::DiskError);
    void runBefore(Call call, int nth, std::function<void()> action);
    // The `nth` read since an open comes back short once the bytes before `at` are read:
    // `action` runs, then the rest is read.
    void splitRead(int nth, std::uint64_t at, std::function<void()> action);

    const std::vector<CallRecord>& calls() const { return m_calls; }
    int callCount() const { return static_cast<int>(m_calls.size()); }
    int count(Call call) const;
    // The calls by name ("open", "size", "identity", "read", "write", "flush", "close"), each
    // write as where it began and how many bytes it was given ("3657+6"), and each open's access.
    std::vector<std::string> names() const;
    std::vector<std::string> writes() const;
    std::vector<Access> accesses() const;

private:
    struct Planted {
        Call call = Call::Open;
        int nth = 0;
        int opensBefore = 0; // opens made before it was planted
    };

    CallRecord begin(Call call);
    bool finish(CallRecord record, bool ok);
    bool matches(const Planted& planted, const CallRecord& call) const;
    // Copies a read or a write in parts, between the stops of call `record.number`; false where
    // a part failed or a fault was planted at a stop.
    bool inParts(CallRecord& record, std::uint64_t offset, std::size_t length,
                 const std::function<bool(std::uint64_t from, std::size_t count)>& part);

    std::optional<zorvak::StateFile> m_own;
    zorvak::ByteFile& m_file;
    std::vector<CallRecord> m_calls;
    std::multimap<int, std::uint64_t> m_stops;
    std::map<int, Moments> m_moments;
    int m_opens = 0;
    int m_reads = 0;  // since the last open
    int m_writes = 0; // since the last open
    std::string m_path;
    Access m_access = Access::Read;
    zorvak::FileIdentity m_identity;
    std::uint64_t m_sizeAtOpen = 0;

    std::optional<zorvak::FileError> m_fault; // planted in the call under way
    std::size_t m_faultPrefix = 0;
    zorvak::FileError m_lastFault = zorvak::FileError::None;
    bool m_lastFailed = false; // the last call failed by a planted fault
    std::optional<std::pair<Planted, zorvak::FileError>> m_failAt;
    std::optional<std::pair<Planted, std::function<void()>>> m_action;
    std::optional<std::pair<Planted, std::function<void()>>> m_split;
    std::uint64_t m_splitAt = 0;
};
