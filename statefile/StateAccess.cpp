#include "StateAccess.h"

#include <algorithm>
#include <span>

namespace zorvak {

namespace {

FileFailure failureOf(const ByteFile& file)
{
    return {file.error(), file.systemError()};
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

// One positioned read of the span; its other bytes are not looked at.
bool readFields(ByteFile& file, FieldBytes& bytes)
{
    std::array<std::uint8_t, spanLength> span{};
    if (!file.read(spanStart, span))
        return false;
    for (std::size_t i = 0; i < fieldCount; ++i)
        bytes[i] = span[fields[i].offset - spanStart];
    return true;
}

using Status = SaveOutcome::Status;

// The save's own open: read, plan, write, flush and close. Returns the status it ended with;
// Done means every byte asked for was written and flushed.
Status writePlanned(ByteFile& file, const std::string& path, const SavePlan& plan,
                    SaveOutcome& outcome)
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
    if (!readFields(file, outcome.before.bytes))
        return failed(Status::NothingWritten);
    outcome.beforeRead = true;

    const std::optional<FieldWrites> writes = plan(outcome.before);
    if (!writes) {
        // Closed before anyone is asked anything: the other program may be saving to it.
        if (!file.close())
            return failed(Status::NothingWritten);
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

// The read-back: Done only where nothing but the save's own writes moved.
Status confirm(ByteFile& file, const std::string& path, SaveOutcome& outcome)
{
    StateSnapshot after;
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
        if (!readFields(file, after.bytes) || !file.close()) {
            outcome.failure = failureOf(file);
            return Status::ReadBackFailed;
        }
    }
    outcome.sameFile = true;
    outcome.after = after.bytes;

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
    if (!moved.empty()) {
        outcome.changed = std::move(moved);
        return Status::OthersMoved;
    }
    return Status::Done;
}

} // namespace

ReadOutcome readState(ByteFile& file, const std::string& path)
{
    using ReadStatus = ReadOutcome::Status;
    ReadOutcome outcome;
    OpenFileGuard guard(file);
    const auto failed = [&] {
        outcome.status = ReadStatus::Failed;
        outcome.failure = failureOf(file);
        return outcome;
    };
    if (!file.open(path, ByteFile::Access::Read))
        return failed();
    if (!file.size(outcome.state.size))
        return failed();
    if (outcome.state.size < minimumStateSize) {
        outcome.status = ReadStatus::TooShort;
        return outcome;
    }
    if (!readFields(file, outcome.state.bytes) || !file.close())
        return failed();
    return outcome;
}

SaveOutcome saveState(ByteFile& file, const std::string& path, const SavePlan& plan)
{
    SaveOutcome outcome;
    outcome.status = writePlanned(file, path, plan, outcome);
    if (outcome.status == Status::Done && !outcome.written.empty())
        outcome.status = confirm(file, path, outcome);
    return outcome;
}

} // namespace zorvak
