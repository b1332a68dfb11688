#include "StateAccess.h"

namespace zorvak {

namespace {

FileFailure failureOf(const ByteFile& file)
{
    return {file.error(), file.systemError()};
}

bool readFields(ByteFile& file, FieldBytes& bytes)
{
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!file.readByte(fields[i].offset, bytes[i]))
            return false;
    }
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
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!outcome.writes[i])
            continue;
        outcome.attempted.push_back(i);
        if (!file.writeByte(fields[i].offset, *outcome.writes[i]))
            return failed(Status::WriteFailed);
        outcome.written.push_back(i);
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
