#include "statefile/StateAccess.h"

#include <algorithm>
#include <span>

namespace zorvak {

namespace {

FileFailure failureOf(const ByteFile& file)
{
    return {file.error(), file.systemError(), file.systemText()};
}

// The span of the state that holds every field: from the lowest offset to the highest.
constexpr std::uint64_t spanStart = [] {
    std::uint64_t lowest = fields[0].offset;
    for (const Field& field : fields)
        lowest = std::min(lowest, field.offset);
    return lowest;
}();
constexpr std::size_t spanLength = [] {
    std::uint64_t highest = fields[0].offset;
    for (const Field& field : fields)
        highest = std::max(highest, field.offset);
    return static_cast<std::size_t>(highest - spanStart + 1);
}();

using SpanBytes = std::array<std::uint8_t, spanLength>;

// One positioned read of the span, and the fields in it.
bool readSpan(ByteFile& file, SpanBytes& span, FieldBytes& bytes)
{
    if (!file.read(spanStart, span))
        return false;
    for (std::size_t i = 0; i < fieldCount; ++i)
        bytes[i] = span[fields[i].offset - spanStart];
    return true;
}

bool readFields(ByteFile& file, FieldBytes& bytes)
{
    SpanBytes span{};
    return readSpan(file, span, bytes);
}

enum class Settled { Yes, KeptChanging, Failed };

// The span read within one open until two reads in a row agree; `span` and `bytes` hold the last.
// One read is not one moment of the file: the system copies it piece by piece, in no fixed
// order, and another program's save can land between two pieces, so that one read holds a later
// part of that save without an earlier part. Two reads in a row that agree cannot, whatever order
// their pieces came in: each byte held what both found from the first read's copy of it to the
// second's, so the file held all of them at once as the second began (unless a byte went back to
// a value it had held, within those microseconds). So the plan never comes from a state the file
// never held. (The pieces of one write may still show in part, as the writer's own order leaves
// them: no number of reads can tell that from a save begun later.)
Settled readSettled(ByteFile& file, SpanBytes& span, FieldBytes& bytes)
{
    SpanBytes previous{};
    if (!readSpan(file, previous, bytes))
        return Settled::Failed;
    for (int reads = 1; reads < mostSaveReads; ++reads) {
        if (!readSpan(file, span, bytes))
            return Settled::Failed;
        if (span == previous)
            return Settled::Yes;
        previous = span;
    }
    return Settled::KeptChanging;
}

using Status = SaveOutcome::Status;

// The save's own open: read, plan, write, flush and close. Returns the status it ended with;
// Done means every byte asked for was written and flushed. `span` keeps the read.
Status writePlanned(ByteFile& file, const std::string& path, const SavePlan& plan,
                    SaveOutcome& outcome, SpanBytes& span)
{
    OpenFileGuard guard(file);
    const auto failed = [&](Status status) {
        outcome.failure = failureOf(file);
        return status;
    };
    if (!file.open(path, ByteFile::Access::ReadWrite))
        return failed(Status::NothingWritten);
    if (!file.size(outcome.before.size) || !file.identity(outcome.before.identity))
        return failed(Status::NothingWritten);
    if (outcome.before.size < minimumStateSize)
        return Status::TooShort;
    switch (readSettled(file, span, outcome.before.bytes)) {
    case Settled::Yes:
        break;
    case Settled::KeptChanging:
        return Status::KeptChanging;
    case Settled::Failed:
        return failed(Status::NothingWritten);
    }
    outcome.beforeRead = true;

    const std::optional<FieldWrites> writes = plan(outcome.before);
    if (!writes) {
        // Closed before anyone is asked anything: the other program may be saving to it. The
        // question stands whatever the close says, since nothing was written.
        file.close();
        return Status::Stopped;
    }
    outcome.writes = *writes;
    // One write per run of fields written that follow each other, in the table and in the
    // file; no byte between them is written.
    for (std::size_t first = 0; first < fieldCount;) {
        if (!outcome.writes[first]) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < fieldCount && outcome.writes[end] &&
               fields[end].offset == fields[end - 1].offset + 1)
            ++end;
        std::array<std::uint8_t, fieldCount> run{};
        for (std::size_t i = first; i < end; ++i) {
            run[i - first] = *outcome.writes[i];
            outcome.attempted.push_back(i);
        }
        if (!file.write(fields[first].offset, std::span(run.data(), end - first)))
            return failed(Status::WriteFailed);
        for (std::size_t i = first; i < end; ++i)
            outcome.written.push_back(i);
        first = end;
    }
    if (outcome.written.empty())
        return Status::Done; // nothing to write, flush or confirm
    if (!file.flush() || !file.close())
        return failed(Status::FlushFailed);
    return Status::Done;
}

// The read-back: Done only where nothing but the save's own writes moved in the whole span its
// read held (`before`), not only in the fields: another program's save there moves other bytes.
Status confirm(ByteFile& file, const std::string& path, const SpanBytes& before,
               SaveOutcome& outcome)
{
    StateSnapshot after;
    SpanBytes span{};
    {
        OpenFileGuard guard(file);
        if (!file.open(path, ByteFile::Access::Read) || !file.size(after.size) ||
            !file.identity(after.identity)) {
            outcome.failure = failureOf(file);
            return Status::ReadBackFailed;
        }
        if (after.identity != outcome.before.identity)
            return Status::Replaced;
        if (after.size != outcome.before.size)
            return Status::SizeChanged;
        if (!readSpan(file, span, after.bytes) || !file.close()) {
            outcome.failure = failureOf(file);
            return Status::ReadBackFailed;
        }
    }
    outcome.sameFile = true;
    outcome.after = after.bytes;

    // The span as the save left it: what it read, with its writes.
    SpanBytes expected = before;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (outcome.writes[i])
            expected[fields[i].offset - spanStart] = *outcome.writes[i];
    }
    if (span == expected)
        return Status::Done;
    std::vector<std::size_t> writtenOver;
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (outcome.writes[i] && after.bytes[i] != *outcome.writes[i])
            writtenOver.push_back(i);
        else if (!outcome.writes[i] && after.bytes[i] != outcome.before.bytes[i])
            moved.push_back(i);
    }
    if (!writtenOver.empty()) {
        outcome.changed = std::move(writtenOver);
        return Status::WrittenOver;
    }
    // Other fields, or other bytes of the span: another program saved meanwhile.
    outcome.changed = std::move(moved);
    return Status::OthersMoved;
}

// As a save reads the state (untilSettled), or with one read.
ReadOutcome readWith(ByteFile& file, const std::string& path, ByteFile::Access access,
                     bool untilSettled)
{
    using ReadStatus = ReadOutcome::Status;
    ReadOutcome outcome;
    OpenFileGuard guard(file);
    const auto failed = [&] {
        outcome.status = ReadStatus::Failed;
        outcome.failure = failureOf(file);
        return outcome;
    };
    if (!file.open(path, access))
        return failed();
    if (!file.size(outcome.state.size))
        return failed();
    if (outcome.state.size < minimumStateSize) {
        outcome.status = ReadStatus::TooShort;
        return outcome;
    }
    if (untilSettled) {
        SpanBytes span{};
        switch (readSettled(file, span, outcome.state.bytes)) {
        case Settled::Yes:
            break;
        case Settled::KeptChanging:
            outcome.status = ReadStatus::KeptChanging;
            return outcome;
        case Settled::Failed:
            return failed();
        }
    } else if (!readFields(file, outcome.state.bytes)) {
        return failed();
    }
    if (!file.close())
        return failed();
    return outcome;
}

} // namespace

ReadOutcome readState(ByteFile& file, const std::string& path)
{
    return readWith(file, path, ByteFile::Access::Read, false);
}

ReadOutcome stateOfBytes(std::span<const std::uint8_t> head, std::uint64_t size)
{
    ReadOutcome outcome;
    outcome.state.size = size;
    if (size < minimumStateSize) {
        outcome.status = ReadOutcome::Status::TooShort;
        return outcome;
    }
    if (head.size() < minimumStateSize) { // fewer bytes kept than the count says were given
        outcome.status = ReadOutcome::Status::Failed;
        outcome.failure.error = FileError::EndOfFile;
        return outcome;
    }
    for (std::size_t i = 0; i < fieldCount; ++i)
        outcome.state.bytes[i] = head[fields[i].offset];
    return outcome;
}

ReadOutcome readStateAsSaveWould(ByteFile& file, const std::string& path)
{
    return readWith(file, path, ByteFile::Access::ReadWriteShared, true);
}

SaveOutcome saveState(ByteFile& file, const std::string& path, const SavePlan& plan,
                      const std::function<void()>& beforeReadBack)
{
    SaveOutcome outcome;
    SpanBytes before{};
    outcome.status = writePlanned(file, path, plan, outcome, before);
    if (outcome.status == Status::Done && !outcome.written.empty()) {
        if (beforeReadBack)
            beforeReadBack();
        outcome.status = confirm(file, path, before, outcome);
    }
    return outcome;
}

} // namespace zorvak
