// The routines that read and write the seventeen bytes: what they read, what they write and
// nowhere else, and the outcome of each step that fails.

#include "statefile/StateAccess.h"
#include "statefile/StateFile.h"
#include "support/SeamFile.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace zorvak;
using Call = SeamFile::Call;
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
    SeamFile file;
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
    CHECK(file.names() == callsOfRead);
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
        CHECK(f.file.count(Call::Read) == 0);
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
                  "a save of every field costs two reads, five writes, a read-back")
{
    const SaveOutcome outcome = save(allOf(typedFieldBytes()));

    CHECK(outcome.status == Save::Done);
    const std::vector<std::string> expected{
        "open",  "size",  "identity", "read",  "read",  // the fields, read until two reads agree
        "write", "write", "write",    "write", "write", // a write per run of adjacent fields
        "flush", "close", "open",     "size",  "identity",
        "read",  "close", // what the state now holds
    };
    CHECK(file.names() == expected);
    // The remote ammo, the gun ammo, life and power, minutes and seconds, lives.
    CHECK(file.writes() ==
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

        CHECK(f.file.writes() == c.writes);
        CHECK(readWholeFile(f.path) == makeState(expected));
    }
}

TEST_CASE_FIXTURE(StateAccessFixture,
                  "a save with nothing to write writes, flushes and reads back nothing")
{
    const SaveOutcome outcome = save({});

    CHECK(outcome.status == Save::Done);
    CHECK(outcome.written.empty());
    CHECK(file.count(Call::Write) == 0);
    CHECK(file.count(Call::Flush) == 0);
    CHECK(file.count(Call::Open) == 1);
    CHECK(readWholeFile(path) == original);
}

TEST_CASE_FIXTURE(StateAccessFixture,
                  "a plan that stops the save leaves the state closed, unwritten")
{
    // A close that fails changes nothing: no byte was written, and the plan's question stands.
    SUBCASE("closed") {}
    SUBCASE("the close fails")
    {
        file.failAt(Call::Close, 0, FileError::DiskError);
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
    CHECK(file.count(Call::Write) == 0);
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
    Call call;
    int nth;
};

// Every step of a read, or of a save of every field (which first reads the fields twice, writes
// the five runs, flushes before it closes, and reads the state back).
std::vector<Failure> failuresOf(bool save)
{
    std::vector<Failure> failures{{"open", Call::Open, 0}, {"size", Call::Size, 0}};
    if (save)
        failures.push_back({"identity", Call::Identity, 0});
    failures.push_back({"read", Call::Read, 0});
    if (save)
        failures.push_back({"the second read", Call::Read, 1});
    if (save) {
        for (int i = 0; i < 5; ++i)
            failures.push_back({"write " + std::to_string(i + 1), Call::Write, i});
        failures.push_back({"flush", Call::Flush, 0});
    }
    failures.push_back({"close", Call::Close, 0});
    if (save)
        failures.push_back({"the read-back's open", Call::Open, 1});
    return failures;
}

} // namespace

TEST_CASE("a read that fails at any step says so, with the file's reason, and closes the file")
{
    for (const Failure& failure : failuresOf(false)) {
        INFO(failure.name);
        StateAccessFixture f;
        f.file.failAt(failure.call, failure.nth, FileError::DiskError);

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
        f.file.failAt(failure.call, failure.nth, FileError::DiskError);

        const SaveOutcome outcome = f.save(allOf(typed));

        CHECK(!f.file.isOpen());
        CHECK(outcome.failure.error == FileError::DiskError);
        if (failure.call == Call::Write) {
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
        } else if (failure.call == Call::Flush ||
                   (failure.call == Call::Close && f.file.count(Call::Write) > 0)) {
            CHECK(outcome.status == Save::FlushFailed);
            CHECK(outcome.written.size() == fieldCount);
        } else if (failure.call == Call::Open && failure.nth == 1) {
            CHECK(outcome.status == Save::ReadBackFailed);
            CHECK(!outcome.sameFile);
            CHECK(readWholeFile(f.path) == makeState(typed));
        } else {
            CHECK(outcome.status == Save::NothingWritten);
            CHECK(f.file.count(Call::Write) == 0);
            CHECK(readWholeFile(f.path) == f.original);
        }
    }
}

namespace {

// Another program that saves the state in place while a save reads it: Lives and a byte of the
// game in the span, which no field holds, move at each of its saves. It opens the state as the
// C library does, sharing it with everyone; where the system refuses it the file (Windows, while
// a save holds it), its save is lost, as a program's would be.
struct MovingState {
    explicit MovingState(const fs::path& path)
        : path(path)
    {
    }
    void save()
    {
        StateFile other;
        const auto saves = static_cast<std::uint8_t>(this->saves + 1);
        if (other.open(nameOf(path), ByteFile::Access::ReadWriteShared) &&
            other.write(fields[16].offset, std::array{saves}) &&
            other.write(5000, std::array{saves}) && other.close())
            ++this->saves;
        else
            ++refused;
    }
    fs::path path;
    int saves = 0;
    int refused = 0;
};

} // namespace

TEST_CASE("a save plans from the last of two reads in a row that agree, within its open")
{
    // How many reads the save makes, and which Lives it plans from, worked out by hand: each
    // save of the other program's between two reads makes them differ.
    const struct {
        const char* name;
        std::vector<int> savesBeforeRead; // the other program saves before these reads
        int reads;
        int livesPlanned;
    } cases[] = {
        {"still", {}, 2, 5},
        {"a save before the second read", {1}, 3, 1},
        {"saves before the second and the third", {1, 2}, 4, 2},
        {"a save before the first: it is one with the state read", {0}, 2, 1},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        StateAccessFixture f;
        MovingState other(f.path);
#ifdef _WIN32
        // While the save holds the state, no other program may write it: nothing moves.
        const int reads = 2;
        const int livesPlanned = 5;
#else
        const int reads = c.reads;
        const int livesPlanned = c.livesPlanned;
#endif
        f.file.before = [&](const SeamFile::CallRecord& call) {
            if (call.call == Call::Read && f.file.count(Call::Open) == 1 &&
                std::find(c.savesBeforeRead.begin(), c.savesBeforeRead.end(), call.nth) !=
                    c.savesBeforeRead.end())
                other.save();
        };
        std::optional<int> planned;
        const SaveOutcome outcome = saveState(f.file, f.name(), [&](const StateSnapshot& read) {
            planned = read.bytes[16];
            FieldWrites writes;
            writes[0] = 9;
            return writes;
        });

        CHECK(outcome.status == Save::Done);
        CHECK(planned == livesPlanned);
        CHECK(f.file.count(Call::Read) == reads + 1); // and the read-back
        CHECK(fieldBytesOf(readWholeFile(f.path))[0] == 9);
        CHECK(other.saves + other.refused == std::count_if(c.savesBeforeRead.begin(),
                                                           c.savesBeforeRead.end(),
                                                           [&](int read) { return read < reads; }));
    }
}

TEST_CASE_FIXTURE(StateAccessFixture,
                  "a state that changes between every two reads is neither planned nor written")
{
    MovingState other(path);
    file.before = [&](const SeamFile::CallRecord& call) {
        if (call.call == Call::Read && file.count(Call::Open) == 1)
            other.save();
    };
    bool planned = false;
    const SaveOutcome outcome = saveState(file, name(), [&](const StateSnapshot&) {
        planned = true;
        return allOf(typedFieldBytes());
    });

#ifdef _WIN32
    // While the save holds the state, no other program may write it: it cannot keep changing.
    CHECK(outcome.status == Save::Done);
    CHECK(other.saves == 0);
    CHECK(other.refused == 2);
#else
    CHECK(outcome.status == Save::KeptChanging);
    CHECK(!outcome.beforeRead);
    CHECK(!planned);
    CHECK(file.count(Call::Read) == mostSaveReads);
    CHECK(file.count(Call::Write) == 0);
    CHECK(!file.isOpen());
    // Only the other program's bytes moved.
    std::string expected = original;
    expected[fields[16].offset] = static_cast<char>(mostSaveReads);
    expected[5000] = static_cast<char>(mostSaveReads);
    CHECK(readWholeFile(path) == expected);
#endif

    // Read as a save reads it, in an open that lets other programs write, the state is refused
    // the same way, on every system.
    file.before = [&](const SeamFile::CallRecord& call) {
        if (call.call == Call::Read)
            other.save();
    };
    const ReadOutcome read = readStateAsSaveWould(file, name());
    CHECK(read.status == ReadOutcome::Status::KeptChanging);
}
