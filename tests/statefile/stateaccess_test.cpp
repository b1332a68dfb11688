// The routines that read and write the seventeen bytes: what they read, what they write and
// nowhere else, and the outcome of each step that fails.

#include "statefile/StateAccess.h"
#include "support/FailingByteFile.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace zorvak;
using Step = FailingByteFile::Step;
using Save = SaveOutcome::Status;
namespace fs = std::filesystem;

namespace {

// A scratch folder with a state in it, reached through a file with a seam.
struct StateAccessFixture {
    StateAccessFixture() { writeWholeFile(path, original); }

    std::string name() const { return nameOf(path); }
    // Saves `writes` with a plan that asks for them whatever the state holds.
    SaveOutcome save(const FieldWrites& writes)
    {
        return saveState(file, name(), [&](const StateSnapshot&) { return writes; });
    }

    ScratchFolder folder;
    fs::path path = folder / "zorvak.zs1";
    std::string original = makeState(sampleFieldBytes());
    FailingByteFile file;
};

FieldWrites allOf(const FieldBytes& bytes)
{
    FieldWrites writes;
    for (std::size_t i = 0; i < fieldCount; ++i)
        writes[i] = bytes[i];
    return writes;
}

const std::vector<std::string> callsOfRead{"open", "size", "read", "close"};

} // namespace

TEST_CASE_FIXTURE(StateAccessFixture, "a read gives every field, and only reads")
{
    const ReadOutcome outcome = readState(file, name());

    CHECK(outcome.status == ReadOutcome::Status::Done);
    CHECK(outcome.state.bytes == sampleFieldBytes());
    CHECK(outcome.state.size == original.size());
    CHECK(file.calls == callsOfRead);
    CHECK(!file.isOpen());
    CHECK(readWholeFile(path) == original);
}

TEST_CASE("a read of a file too short to hold every field reads none, and says its size")
{
    for (const std::size_t size : {0U, 1U, 28U, 6997U}) {
        CAPTURE(size);
        StateAccessFixture f;
        writeWholeFile(f.path, makeState(sampleFieldBytes(), size));

        const ReadOutcome outcome = readState(f.file, f.name());

        CHECK(outcome.status == ReadOutcome::Status::TooShort);
        CHECK(outcome.state.size == size);
        CHECK(f.file.count("read") == 0);
        CHECK(!f.file.isOpen());
    }
}

TEST_CASE_FIXTURE(StateAccessFixture, "a file of exactly the least size is read and written")
{
    writeWholeFile(path, makeState(sampleFieldBytes(), 6998));
    CHECK(readState(file, name()).state.bytes == sampleFieldBytes());
    CHECK(save(allOf(typedFieldBytes())).status == Save::Done);
    CHECK(readWholeFile(path) == makeState(typedFieldBytes(), 6998));
}

TEST_CASE("a missing file or a folder is reported with its reason, and nothing is made")
{
    const struct {
        const char* file;
        FileError error;
    } cases[] = {
        {"missing.zs1", FileError::NotFound},
        {"folder.zst", FileError::Folder},
    };
    for (const auto& c : cases) {
        CAPTURE(c.file);
        StateAccessFixture f;
        fs::create_directory(f.folder / "folder.zst");
        const std::string name = nameOf(f.folder / c.file);

        const ReadOutcome read = readState(f.file, name);
        const SaveOutcome saved =
            saveState(f.file, name, [](const StateSnapshot&) { return allOf(typedFieldBytes()); });

        CHECK(read.status == ReadOutcome::Status::Failed);
        CHECK(read.failure.error == c.error);
        CHECK(saved.status == Save::NothingWritten);
        CHECK(saved.failure.error == c.error);
        CHECK(!fs::exists(f.folder / "missing.zs1"));
    }
}

TEST_CASE_FIXTURE(StateAccessFixture, "a save writes the bytes it is given, and no other byte")
{
    FieldWrites writes;
    writes[0] = 9;
    writes[8] = 77;
    writes[16] = 4;
    std::string state = original;
    state[100] = 'x'; // another program's byte outside the fields stays as it left it
    writeWholeFile(path, state);

    const SaveOutcome outcome = save(writes);

    CHECK(outcome.status == Save::Done);
    CHECK(outcome.written == std::vector<std::size_t>{0, 8, 16});
    CHECK(outcome.before.bytes == sampleFieldBytes());
    CHECK(outcome.sameFile);
    FieldBytes expected = sampleFieldBytes();
    expected[0] = 9;
    expected[8] = 77;
    expected[16] = 4;
    CHECK(outcome.after == expected);
    state[fields[0].offset] = 9;
    state[fields[8].offset] = 77;
    state[fields[16].offset] = 4;
    CHECK(readWholeFile(path) == state);
}

TEST_CASE_FIXTURE(StateAccessFixture,
                  "a save of every field costs one read, five writes, a read-back")
{
    const SaveOutcome outcome = save(allOf(typedFieldBytes()));

    CHECK(outcome.status == Save::Done);
    const std::vector<std::string> expected{
        "open",  "size",  "identity", "read", // the fields the plan is made from, in one read
        "write", "write", "write",    "write", "write", // a write per run of adjacent fields
        "flush", "close", "open",     "size",  "identity",
        "read",  "close", // what the state now holds
    };
    CHECK(file.calls == expected);
    // The remote ammo, the gun ammo, life and power, minutes and seconds, lives.
    CHECK(file.writes ==
          std::vector<std::string>{"3612+6", "3657+6", "3636+2", "6996+2", "3648+1"});
    CHECK(readWholeFile(path) == makeState(typedFieldBytes()));
}

TEST_CASE("a save writes each run of adjacent fields it writes with one write, and no more")
{
    const struct {
        const char* name;
        std::vector<std::size_t> fields;
        std::vector<std::string> writes; // offset + length, worked out from the state's layout
    } cases[] = {
        {"one field", {16}, {"3648+1"}},
        {"two adjacent", {0, 1}, {"3612+2"}},
        {"two apart", {0, 2}, {"3612+1", "3614+1"}},
        {"next in the table, apart in the file", {11, 12}, {"3662+1", "3636+1"}},
        {"Power and Minutes", {13, 14}, {"3637+1", "6996+1"}},
        {"every other field: nine runs, the most there are",
         {0, 2, 4, 6, 8, 10, 12, 14, 16},
         {"3612+1", "3614+1", "3616+1", "3657+1", "3659+1", "3661+1", "3636+1", "6996+1",
          "3648+1"}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        StateAccessFixture f;
        FieldWrites writes;
        FieldBytes expected = sampleFieldBytes();
        for (const std::size_t field : c.fields) {
            writes[field] = typedFieldBytes()[field];
            expected[field] = typedFieldBytes()[field];
        }

        CHECK(f.save(writes).status == Save::Done);

        CHECK(f.file.writes == c.writes);
        CHECK(readWholeFile(f.path) == makeState(expected));
    }
}

TEST_CASE_FIXTURE(StateAccessFixture,
                  "a save with nothing to write writes, flushes and reads back nothing")
{
    const SaveOutcome outcome = save({});

    CHECK(outcome.status == Save::Done);
    CHECK(outcome.written.empty());
    CHECK(file.count("write") == 0);
    CHECK(file.count("flush") == 0);
    CHECK(file.count("open") == 1);
    CHECK(readWholeFile(path) == original);
}

TEST_CASE_FIXTURE(StateAccessFixture,
                  "a plan that stops the save leaves the state closed, unwritten")
{
    // A close that fails changes nothing: no byte was written, and the plan's question stands.
    SUBCASE("closed") {}
    SUBCASE("the close fails")
    {
        file.failAt(Step::Close, 0, FileError::DiskError);
    }
    std::optional<FieldBytes> seen;
    const SaveOutcome outcome = saveState(file, name(), [&](const StateSnapshot& before) {
        seen = before.bytes;
        CHECK(file.isOpen()); // asked within the save's own open
        return std::optional<FieldWrites>();
    });

    CHECK(outcome.status == Save::Stopped);
    CHECK(seen == sampleFieldBytes());
    CHECK(outcome.beforeRead);
    CHECK(file.count("write") == 0);
    CHECK(!file.isOpen());
    CHECK(readWholeFile(path) == original);
}

TEST_CASE("a save never creates or lengthens a state that changed since it was read")
{
    const struct {
        const char* name;
        bool deleted;
        std::size_t cutTo;
        Save status;
    } cases[] = {
        {"deleted", true, 0, Save::NothingWritten},
        {"emptied", false, 0, Save::TooShort},
        {"cut short", false, 5000, Save::TooShort},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        StateAccessFixture f;
        const std::string shortened = makeState(sampleFieldBytes(), c.cutTo);
        if (c.deleted)
            fs::remove(f.path);
        else
            writeWholeFile(f.path, shortened);

        const SaveOutcome outcome = f.save(allOf(typedFieldBytes()));

        CHECK(outcome.status == c.status);
        if (c.status == Save::TooShort)
            CHECK(outcome.before.size == c.cutTo);
        else
            CHECK(outcome.failure.error == FileError::NotFound);
        CHECK(fs::exists(f.path) == !c.deleted);
        if (!c.deleted)
            CHECK(readWholeFile(f.path) == shortened);
    }
}

namespace {

struct Failure {
    std::string name;
    Step step;
    int nth;
};

// Every step of a read, or of a save of every field (which first reads the fields, writes the
// five runs, flushes before it closes, and reads the state back).
std::vector<Failure> failuresOf(bool save)
{
    std::vector<Failure> failures{{"open", Step::Open, 0}, {"size", Step::Size, 0}};
    if (save)
        failures.push_back({"identity", Step::Identity, 0});
    failures.push_back({"read", Step::Read, 0});
    if (save) {
        for (int i = 0; i < 5; ++i)
            failures.push_back({"write " + std::to_string(i + 1), Step::Write, i});
        failures.push_back({"flush", Step::Flush, 0});
    }
    failures.push_back({"close", Step::Close, 0});
    if (save)
        failures.push_back({"the read-back's open", Step::Open, 1});
    return failures;
}

} // namespace

TEST_CASE("a read that fails at any step says so, with the file's reason, and closes the file")
{
    for (const Failure& failure : failuresOf(false)) {
        INFO(failure.name);
        StateAccessFixture f;
        f.file.failAt(failure.step, failure.nth, FileError::DiskError);

        const ReadOutcome outcome = readState(f.file, f.name());

        CHECK(outcome.status == ReadOutcome::Status::Failed);
        CHECK(outcome.failure.error == FileError::DiskError);
        CHECK(!f.file.isOpen());
        CHECK(readWholeFile(f.path) == f.original);
    }
}

TEST_CASE("a save that fails at any step says how far it went")
{
    const FieldBytes typed = typedFieldBytes();
    for (const Failure& failure : failuresOf(true)) {
        INFO(failure.name);
        StateAccessFixture f;
        f.file.failAt(failure.step, failure.nth, FileError::DiskError);

        const SaveOutcome outcome = f.save(allOf(typed));

        CHECK(!f.file.isOpen());
        CHECK(outcome.failure.error == FileError::DiskError);
        if (failure.step == Step::Write) {
            // The runs begin at fields 0, 6, 12, 14 and 16, and end before 6, 12, 14, 16 and 17.
            const std::size_t runStarts[] = {0, 6, 12, 14, 16};
            const std::size_t runEnds[] = {6, 12, 14, 16, 17};
            const auto run = static_cast<std::size_t>(failure.nth);
            CHECK(outcome.status == Save::WriteFailed);
            CHECK(outcome.written.size() == runStarts[run]); // the runs before it went through
            CHECK(outcome.attempted.size() == runEnds[run]); // its own may have
            FieldBytes expected = sampleFieldBytes();
            for (std::size_t i = 0; i < runStarts[run]; ++i)
                expected[i] = typed[i];
            CHECK(fieldBytesOf(readWholeFile(f.path)) == expected);
        } else if (failure.step == Step::Flush ||
                   (failure.step == Step::Close && f.file.count("write") > 0)) {
            CHECK(outcome.status == Save::FlushFailed);
            CHECK(outcome.written.size() == fieldCount);
        } else if (failure.step == Step::Open && failure.nth == 1) {
            CHECK(outcome.status == Save::ReadBackFailed);
            CHECK(!outcome.sameFile);
            CHECK(readWholeFile(f.path) == makeState(typed));
        } else {
            CHECK(outcome.status == Save::NothingWritten);
            CHECK(f.file.count("write") == 0);
            CHECK(readWholeFile(f.path) == f.original);
        }
    }
}
