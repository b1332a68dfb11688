#pragma once

#include "statefile/ByteFile.h"
#include "statefile/FieldTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvak {

// The seventeen fields' bytes, in the order of the field table.
using FieldBytes = std::array<std::uint8_t, fieldCount>;

// What a save writes: for each field, the byte to write there, or nothing.
using FieldWrites = std::array<std::optional<std::uint8_t>, fieldCount>;

// The state as one open of it found it.
struct StateSnapshot {
    FieldBytes bytes{};
    std::uint64_t size = 0;
    FileIdentity identity;
};

// Why a file could not be used, as its file class reported it.
struct FileFailure {
    FileError error = FileError::None;
    long systemError = 0;
    std::string systemText; // the system's own words for it, where it has some
};

struct ReadOutcome {
    enum class Status {
        Done,         // every field was read
        TooShort,     // the file is shorter than a state: nothing was read
        Failed,       // the file could not be opened or read
        KeptChanging, // read as a save reads: no two reads in a row agreed; nothing to be used
    };

    Status status = Status::Done;
    StateSnapshot state; // Done: the fields and the size; TooShort: the size
    FileFailure failure; // Failed
};

// Reads the seventeen fields of the state at `path`, with one read of the span that holds
// them. It is only read.
ReadOutcome readState(ByteFile& file, const std::string& path);

// A state given as bytes rather than as a file, as a pipe gives it: `head`, its first bytes (at
// least minimumStateSize of them where there are so many), and `size`, the count of all. The
// same size rule holds as for a file.
ReadOutcome stateOfBytes(std::span<const std::uint8_t> head, std::uint64_t size);

// The same, through an open as a save's would be, for reading and writing, that lets other
// programs do anything meanwhile, and read as a save reads it (below): where a save would refuse
// the state before writing, this refuses it too, and it holds the state no longer than a read
// does. It is only read.
ReadOutcome readStateAsSaveWould(ByteFile& file, const std::string& path);

// A save reads the span at most this many times, for two reads in a row that agree.
inline constexpr int mostSaveReads = 8;

struct SaveOutcome {
    enum class Status {
        Done,           // written, flushed, and confirmed by the read-back; or nothing to write
        Stopped,        // the plan stopped the save before its first write; the file is closed
        TooShort,       // the file is shorter than a state: nothing was written
        KeptChanging,   // no two of its reads in a row agreed: nothing was planned or written
        NothingWritten, // the file could not be opened, read or closed: nothing was written
        WriteFailed,    // a write failed: the runs before it are in the state, its run may be
        FlushFailed,    // every write was made, but the flush or the close failed
        ReadBackFailed, // written and flushed, but the read-back could not read the state
        Replaced,       // the read-back found another file at that name
        SizeChanged,    // the read-back found the same file at another size
        WrittenOver,    // ... holding other bytes than written, in `changed`
        OthersMoved,    // ... holding every byte written, but other bytes of the span moved:
                        // the fields among them in `changed`
    };

    Status status = Status::Done;
    bool beforeRead = false; // the save's own read of the fields settled: `before` holds it
    StateSnapshot before;    // TooShort: its size
    FieldWrites writes{};    // what the plan asked for
    std::vector<std::size_t> written;   // in the order written
    std::vector<std::size_t> attempted; // written, and the run whose write failed
    // The read-back found the same file at the same size, and read every field into `after`.
    bool sameFile = false;
    FieldBytes after{};
    std::vector<std::size_t> changed; // WrittenOver, OthersMoved: in the order of the table
    FileFailure failure;              // TooShort: none; else what the file class reported

    // Whether a write was tried: from then on, part of the save may be in the state, even where
    // the system reported that write as failed. Where none was, nothing reached the state.
    bool writeTried() const { return !attempted.empty(); }
};

// Given what the save's own read found, the bytes to write; nothing stops the save before its
// first write.
using SavePlan = std::function<std::optional<FieldWrites>(const StateSnapshot& before)>;

// Saves into the state at `path`, which is never created or lengthened. Within one open, it
// reads the span that holds the seventeen fields again until two reads in a row agree (at most
// mostSaveReads times; where none agree, it stops, KeptChanging) and asks `plan` what to write,
// from the last of them; writes those bytes in the order of the field table, each run of
// adjacent fields with one write, and no other byte; flushes and closes. Then it reads the span
// back, and is Done only where it finds the same file, at the same size, holding every byte
// written and every other byte of the span as its own read found it. With nothing to write,
// nothing is flushed or read back. `beforeReadBack` runs between the close and the read-back.
SaveOutcome saveState(ByteFile& file, const std::string& path, const SavePlan& plan,
                      const std::function<void()>& beforeReadBack = {});

} // namespace zorvak
