/*
 * Tests that drive Process and ReportingProcess against a FakeBoxSet of boxes and either a real
 * StateFile or a FailingByteFile, which fails at a chosen step and counts its calls. They check
 * loads, saves and FollowState returns: the texts the boxes end with, the bytes on disk, the
 * outcome, and the exact message wording. ProcessFixture gives each case its own scratch folder
 * and state. LoadedFixture starts from a state already loaded and lets a test play the emulator
 * writing the file between calls. MeterFixture adds boxes held within 0 to 48. failuresOf lists
 * every step of a load or a save in call order, so a loop can fail each one in turn.
 */
#include "FailingByteFile.h"
#include "FakeBoxSet.h"
#include "Process.h"
#include "ReportingProcess.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

using namespace zorvak;
using Outcome = Result::Outcome;
using Step = FailingByteFile::Step;

namespace {

// Built once from typedFieldBytes and used as "the person's edits". Many tests compare the boxes
// against it afterwards to show that a failed or refused call left them untouched.
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// Messages hold a scratch path that changes from run to run, so some tests check only that a part
// of the wording is present.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A scratch folder with a state in it, the editor's boxes, and the disk.
struct ProcessFixture {
    ScratchFolder folder;
    FakeBoxSet boxes;
    // A real state file, for tests that need no injected failure; tests that fail a step or count
    // calls build a FailingByteFile instead.
    StateFile disk;

    // The name is fixed, but the folder is new for each fixture, so no two cases share a file.
    std::filesystem::path statePath() const { return folder / "zorvak.zs1"; }
    std::string stateName() const { return nameOf(statePath()); }
};

} // namespace

TEST_CASE_FIXTURE(ProcessFixture, "a load shows every field, in the order of the field table")
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    std::vector<std::size_t> order;
    // Each box records its field index when it changes, so the vector shows the order in which the
    // load set the boxes.
    for (std::size_t i = 0; i < fieldCount; ++i)
        boxes.fake(fields[i].box).onChange = [&order, i] { order.push_back(i); };

    const Result result = Process(boxes, disk).LoadState(stateName());

    CHECK(result.succeeded());
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    // With 17 fields this is 0, 1, …, 16: the load must set the boxes in table order, with no
    // field skipped or repeated.
    std::vector<std::size_t> fieldOrder(fieldCount);
    std::iota(fieldOrder.begin(), fieldOrder.end(), 0);
    CHECK(order == fieldOrder);
    // A nonzero depth would mean the load left the boxes marked busy.
    CHECK(boxes.busyDepth == 0);
    // The load must close the file before it returns, even after succeeding.
    CHECK(!disk.isOpen());
}

// Each text goes through the parsing rule a save uses. For example, "7.5" rounds half to even up
// to 8, "6.5" rounds down to 6, "&H1F" reads as hexadecimal 31, and "abc" or "" become 0. After
// the save the box shows the stored byte back in decimal.
TEST_CASE("a save stores each text as its byte at every field, and shows it back as decimal")
{
    const struct {
        const char* name;
        std::string text;
        int stored;
        std::string shownAfter;
    } cases[] = {
        {"blanks around", " 12 ", 12, "12"}, {"letters after", "12abc", 12, "12"},
        {"letters", "abc", 0, "0"},          {"empty", "", 0, "0"},
        {"half up to even", "7.5", 8, "8"},  {"half down to even", "6.5", 6, "6"},
        {"hexadecimal", "&H1F", 31, "31"},   {"leading zeros", "007", 7, "7"},
        {"255", "255", 255, "255"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        // A fresh fixture per case, so bytes stored in one case cannot show up in the next.
        ProcessFixture f;
        writeWholeFile(f.statePath(), makeState(sampleFieldBytes()));
        ReportingProcess process(f.boxes, f.disk);
        REQUIRE(process.LoadState(f.stateName()).succeeded());
        // Every field is typed and saved on its own, one after another, so each save edits a
        // single field against the file the previous save left.
        for (std::size_t i = 0; i < fieldCount; ++i) {
            CAPTURE(i);
            f.boxes.fake(fields[i].box).type(c.text);
            REQUIRE(process.SaveState(f.stateName()).succeeded());
            // fieldBytesOf picks the bytes at the field table's offsets out of the whole file read
            // back.
            CHECK(int(fieldBytesOf(readWholeFile(f.statePath()))[i]) == c.stored);
            CHECK(f.boxes.fake(fields[i].box).text() == c.shownAfter);
        }
        CHECK(f.boxes.busyDepth == 0);
    }
}

// With no box edited, a save must not change a single byte, not even one at a field.
TEST_CASE_FIXTURE(ProcessFixture, "a load followed by a save leaves the file byte for byte")
{
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    ReportingProcess process(boxes, disk);
    REQUIRE(process.LoadState(stateName()).succeeded());
    REQUIRE(process.SaveState(stateName()).succeeded());
    CHECK(readWholeFile(statePath()) == original);
}

// The saved file must keep its size and match a state built from the typed bytes. That proves only
// the field bytes changed and every other byte stayed as makeState wrote it.
TEST_CASE_FIXTURE(ProcessFixture, "a save changes only the seventeen bytes")
{
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    ReportingProcess process(boxes, disk);
    REQUIRE(process.LoadState(stateName()).succeeded());
    boxes.setTexts(typedTexts);

    REQUIRE(process.SaveState(stateName()).succeeded());

    const std::string saved = readWholeFile(statePath());
    CHECK(saved.size() == original.size());
    CHECK(saved == makeState(typedFieldBytes()));
    CHECK(boxes.texts() == typedTexts);
}

// The empty name gives Skipped for both calls. The boxes keep their text, nothing is given to any
// box, and the busy depth stays zero.
TEST_CASE_FIXTURE(ProcessFixture, "the empty name is turned away silently")
{
    boxes.setTexts(typedTexts);
    ReportingProcess process(boxes, disk);
    CHECK(process.LoadState("").outcome == Outcome::Skipped);
    CHECK(process.SaveState("").outcome == Outcome::Skipped);
    CHECK(boxes.texts() == typedTexts);
    CHECK(boxes.busyDepth == 0);
    for (std::size_t i = 0; i < fieldCount; ++i)
        CHECK(boxes.fake(fields[i].box).given.empty());
}

// Each case puts one bad text among otherwise valid ones. The save is Refused with a message that
// begins with the field's caption and quotes the text. A text longer than 40 characters is cut to
// 40 and followed by "...", so 60 nines show as 40.
TEST_CASE("a box out of the byte range is named, and nothing is saved")
{
    const struct {
        const char* name;
        std::size_t field;
        std::string text;
        std::string message;
    } cases[] = {
        {"256", 8, "256", R"(Gun Ammo #3: "256" is not a value from 0 to 255. Nothing was saved.)"},
        {"negative in the last field", 16, "-1",
         R"(Lives: "-1" is not a value from 0 to 255. Nothing was saved.)"},
        {"too large to hold", 0, "1e999",
         R"(Remote Ammo #1: "1e999" is not a value from 0 to 255. Nothing was saved.)"},
        {"caption ending in a colon", 15, "255.5",
         R"(Sec.: "255.5" is not a value from 0 to 255. Nothing was saved.)"},
        {"twenty F", 3, "&H" + std::string(20, 'F'),
         R"(Remote Ammo #4: "&HFFFFFFFFFFFFFFFFFFFF" is not a value from 0 to 255. Nothing was saved.)"},
        {"long text is shortened", 12, std::string(60, '9'),
         R"(Life Energy: ")" + std::string(40, '9') +
             R"(..." is not a value from 0 to 255. Nothing was saved.)"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        ProcessFixture f;
        const std::string original = makeState(sampleFieldBytes());
        writeWholeFile(f.statePath(), original);
        // No failure is set: this file is used only to count calls, and a write count of zero
        // shows that the refusal comes before any byte is written.
        FailingByteFile file;
        ReportingProcess process(f.boxes, file);
        REQUIRE(process.LoadState(f.stateName()).succeeded());
        std::vector<std::string> typed = typedTexts;
        typed[c.field] = c.text;
        f.boxes.setTexts(typed);

        const Result result = process.SaveState(f.stateName());

        CHECK(result.outcome == Outcome::Refused);
        CHECK(result.message == c.message);
        CHECK(file.count("write") == 0);
        CHECK(readWholeFile(f.statePath()) == original);
        CHECK(f.boxes.texts() == typed);
    }
}

// A missing name and a folder both fail for a load and for a save. The message names the path and
// the reason, and the boxes keep the person's texts.
TEST_CASE("a missing file or a folder changes nothing, and the message says why")
{
    const struct {
        const char* name;
        const char* file;
        std::vector<std::string> reasons; // the editor's words for them
    } cases[] = {
        {"missing", "missing.zs1", {"There is no file of that name"}},
        {"folder", "folder.zst", {"It is a folder"}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        ProcessFixture f;
        // The folder is made in every case, but only the "folder" case names it, so the "missing"
        // case still points at a file that does not exist.
        std::filesystem::create_directory(f.folder / "folder.zst");
        const std::string name = nameOf(f.folder / c.file);
        f.boxes.setTexts(typedTexts);
        ReportingProcess process(f.boxes, f.disk);

        // Elements of a braced list are evaluated left to right, so the load runs before the save,
        // and both results are checked alike.
        for (const Result& result : {process.LoadState(name), process.SaveState(name)}) {
            CHECK(result.outcome == Outcome::Failed);
            CHECK_MESSAGE(contains(result.message, name), result.message);
            const bool saysWhy =
                std::any_of(c.reasons.begin(), c.reasons.end(),
                            [&](const auto& r) { return contains(result.message, r); });
            CHECK_MESSAGE(saysWhy, result.message);
        }
        // A failed save must not create the missing file.
        CHECK(!std::filesystem::exists(f.folder / "missing.zs1"));
        CHECK(f.boxes.texts() == typedTexts);
        CHECK(f.boxes.busyDepth == 0);
    }
}

// Every size below 6998 is refused, and the message gives the size. A size of 1 takes the singular
// "byte".
TEST_CASE("a file too short to hold every field is refused, with its size")
{
    const struct {
        std::size_t size;
        const char* sizeText;
    } cases[] = {
        {0, "only 0 bytes long"},
        {1, "only 1 byte long"},
        {28, "only 28 bytes long"},
        {6997, "only 6997 bytes long"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.size);
        ProcessFixture f;
        const std::string original = makeState(sampleFieldBytes(), c.size);
        writeWholeFile(f.statePath(), original);
        f.boxes.setTexts(typedTexts);

        const Result result = Process(f.boxes, f.disk).LoadState(f.stateName());

        CHECK(result.outcome == Outcome::Refused);
        CHECK_MESSAGE(contains(result.message, c.sizeText), result.message);
        CHECK_MESSAGE(contains(result.message, f.stateName()), result.message);
        CHECK(f.boxes.texts() == typedTexts);
        CHECK(readWholeFile(f.statePath()) == original);
    }
}

// 6998 bytes is the least size accepted; the save keeps the file at that size rather than
// lengthening it.
TEST_CASE_FIXTURE(ProcessFixture, "a file of exactly the least size loads and saves")
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes(), 6998));
    ReportingProcess process(boxes, disk);
    REQUIRE(process.LoadState(stateName()).succeeded());
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(stateName()).succeeded());
    CHECK(readWholeFile(statePath()).size() == 6998);
}

// After the load, the file is deleted or cut short. A deleted file fails with NotFound wording,
// and a short one is Refused. In neither case is the file created again or grown back.
TEST_CASE("a save never creates or lengthens a file that changed since the load, nor asks")
{
    const struct {
        const char* name;
        bool deleted;
        std::size_t truncatedTo;
        const char* says; // after "Cannot write file NAME:\n"
    } cases[] = {
        {"deleted since the load", true, 0,
         "There is no file of that name. Nothing was saved. It was moved, renamed or deleted "
         "since it was loaded: load it from where it is now, and save again."},
        {"emptied since the load", false, 0,
         "It is only 0 bytes long, and a Zorvak save state holds at least 6998 bytes. Nothing "
         "was saved. Choose a state that the emulator saved (.zst, .zs1 to .zs9), or wait until "
         "the emulator has finished saving, and save again."},
        {"cut short since the load", false, 5000,
         "It is only 5000 bytes long, and a Zorvak save state holds at least 6998 bytes. Nothing "
         "was saved. Choose a state that the emulator saved (.zst, .zs1 to .zs9), or wait until "
         "the emulator has finished saving, and save again."},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        ProcessFixture f;
        writeWholeFile(f.statePath(), makeState(sampleFieldBytes()));
        ReportingProcess process(f.boxes, f.disk);
        REQUIRE(process.LoadState(f.stateName()).succeeded());
        f.boxes.setTexts(typedTexts);
        // Built in every case, but written only when the file is not deleted.
        const std::string shortened = makeState(sampleFieldBytes(), c.truncatedTo);
        if (c.deleted)
            std::filesystem::remove(f.statePath());
        else
            writeWholeFile(f.statePath(), shortened);

        const Result result = process.SaveState(f.stateName());

        CHECK(result.outcome == (c.deleted ? Outcome::Failed : Outcome::Refused));
        CHECK(result.message == "Cannot write file " + f.stateName() + ":\n" + c.says);
        CHECK(std::filesystem::exists(f.statePath()) == !c.deleted);
        if (!c.deleted)
            CHECK(readWholeFile(f.statePath()) == shortened);
        CHECK(f.boxes.texts() == typedTexts);
    }
}

namespace {

// One step to fail: name is shown by INFO, step is the kind of call, and nth counts from zero
// among calls of that kind.
struct Failure {
    std::string name;
    Step step;
    int nth;
};

// Every step of a load ("read") or a save ("write", which first reads the fields to merge them
// with the boxes, and flushes before it closes).
std::vector<Failure> failuresOf(const std::string& transfer)
{
    // Steps in the order the calls are made. A load gives open, size, 17 reads and close, which is
    // 20 entries. A save adds identity, 17 writes and flush, which is 39 entries.
    std::vector<Failure> failures{{"open", Step::Open, 0}, {"size", Step::Size, 0}};
    // Only a save asks for the file's identity, between its size and its reads.
    if (transfer == "write")
        failures.push_back({"identity", Step::Identity, 0});
    for (int i = 0; i < int(fieldCount); ++i)
        failures.push_back({"read " + std::to_string(i + 1), Step::Read, i});
    if (transfer == "write") {
        for (int i = 0; i < int(fieldCount); ++i)
            failures.push_back({"write " + std::to_string(i + 1), Step::Write, i});
        failures.push_back({"flush", Step::Flush, 0});
    }
    failures.push_back({"close", Step::Close, 0});
    return failures;
}

} // namespace

// Failing any of the 20 load steps must give the disk-error message. The boxes keep their texts,
// the file ends closed, and the state on disk is unchanged.
TEST_CASE("a load that fails at any step leaves every box as it was")
{
    for (const Failure& failure : failuresOf("read")) {
        INFO(failure.name);
        ProcessFixture f;
        const std::string original = makeState(sampleFieldBytes());
        writeWholeFile(f.statePath(), original);
        f.boxes.setTexts(typedTexts);
        FailingByteFile file;
        file.failAt(failure.step, failure.nth);

        const Result result = Process(f.boxes, file).LoadState(f.stateName());

        CHECK(result.outcome == Outcome::Failed);
        CHECK(result.message ==
              "Cannot read file " + f.stateName() +
                  ":\nThe disk reported an error. Check the disk, or copy the state to another "
                  "one and load it from there.");
        CHECK(f.boxes.texts() == typedTexts);
        CHECK(f.boxes.busyDepth == 0);
        CHECK(!file.isOpen());
        CHECK(readWholeFile(f.statePath()) == original);
    }
}

TEST_CASE("a save that fails at any step is reported, saying whether anything was written")
{
    for (const Failure& failure : failuresOf("write")) {
        INFO(failure.name);
        // A failure at the first write (nth 0) comes before any byte is on disk, so the message
        // says "Nothing was saved". A failure at write nth 1 or later, at flush, or at close comes
        // after at least one byte was written, so it says "may be partly written".
        const bool anyWritten = failure.step == Step::Flush || failure.step == Step::Close ||
                                (failure.step == Step::Write && failure.nth > 0);
        ProcessFixture f;
        const std::string original = makeState(sampleFieldBytes());
        writeWholeFile(f.statePath(), original);
        FailingByteFile file;
        ReportingProcess process(f.boxes, file);
        REQUIRE(process.LoadState(f.stateName()).succeeded());
        f.boxes.setTexts(typedTexts);
        // Taken after the load, so the count that follows covers only the save. Exactly one more
        // open means the save did not try to read back after failing.
        const int opensBefore = file.count("open");
        file.failAt(failure.step, failure.nth);

        const Result result = process.SaveState(f.stateName());

        CHECK(result.outcome == Outcome::Failed);
        CHECK(result.message ==
              "Cannot write file " + f.stateName() + ":\nThe disk reported an error. " +
                  (anyWritten ? "The file may be partly written." : "Nothing was saved.") +
                  " Check the disk, or copy the state to another one and load it from there.");
        CHECK(file.count("open") == opensBefore + 1); // no reload after a failure
        CHECK(f.boxes.texts() == typedTexts);
        CHECK(f.boxes.busyDepth == 0);
        CHECK(!file.isOpen());
        // When nothing was written, the file must still equal the original byte for byte.
        if (!anyWritten)
            CHECK(readWholeFile(f.statePath()) == original);
    }
}

TEST_CASE_FIXTURE(ProcessFixture, "a save whose read-back fails is not reported as done")
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    FailingByteFile file;
    ReportingProcess process(boxes, file);
    REQUIRE(process.LoadState(stateName()).succeeded());
    boxes.setTexts(typedTexts);
    // nth counts opens from this failAt: open 0 is the save's own and succeeds; open 1 is the
    // read-back after the writes.
    file.failAt(Step::Open, 1); // the save's own open works, the reload's fails

    const Result result = process.SaveState(stateName());

    CHECK(result.outcome == Outcome::Failed);
    CHECK(result.message == "Cannot read back file " + stateName() +
                                ":\nThe disk reported an error. The values were written, but "
                                "they are not confirmed. Your values are still in the boxes: save "
                                "again to write them.");
    // The typed bytes are on disk even though the outcome is Failed; only the read-back confirming
    // them failed.
    CHECK(readWholeFile(statePath()) == makeState(typedFieldBytes()));
    CHECK(boxes.texts() == typedTexts);
    CHECK(boxes.busyDepth == 0);
}

// One table pairs each FileError with its load wording and its save wording. The save wording
// inserts "Nothing was saved." after the reason, because these saves fail at their open.
TEST_CASE("every reason a file fails for is named, with what helps, for a load and a save")
{
    using zorvak::FileError;
    const struct {
        FileError error;
        const char* load; // after "Cannot read file NAME:\n"
        const char* save; // after "Cannot write file NAME:\n"
    } cases[] = {
        {FileError::NotFound,
         "There is no file of that name. Check that it was not moved, renamed or deleted, and "
         "load it from where it is now.",
         "There is no file of that name. Nothing was saved. It was moved, renamed or deleted "
         "since it was loaded: load it from where it is now, and save again."},
        {FileError::AccessDenied,
         "You do not have permission to read it. Check that you may read the file, or copy it "
         "to a folder of your own.",
         "You do not have permission to write to it. Nothing was saved. Make the file writable, "
         "or copy it to a folder of your own, and save again."},
        {FileError::Folder, "It is a folder. Choose a state file.",
         "It is a folder. Nothing was saved. Choose a state file."},
        {FileError::NotRegularFile, "It is not a regular file. Choose a state file.",
         "It is not a regular file. Nothing was saved. Choose a state file."},
        {FileError::InUse,
         "Another program is using the file. Close it, or wait until it has finished, and load "
         "it again.",
         "Another program is using the file. Nothing was saved. Close it, or wait until it has "
         "finished, and save again."},
        {FileError::EndOfFile,
         "The file ended before the byte that was to be read. Another program may be saving "
         "it: wait until it has finished, and load it again.",
         "The file ended before the byte that was to be read. Nothing was saved. Another "
         "program may be saving it: wait until it has finished, and save again."},
        {FileError::NoSpace, "The disk is full.",
         "The disk is full. Nothing was saved. Make room on the disk, and save again."},
        {FileError::ReadOnlyDisk, "It is on a disk that takes no changes.",
         "It is on a disk that takes no changes. Nothing was saved. Copy it to a folder of your "
         "own, and save again."},
        {FileError::NameNotValid,
         "The file name is not one the system takes. Choose the file again in the Open dialog.",
         "The file name is not one the system takes. Nothing was saved. Choose the file again "
         "in the Open dialog."},
        {FileError::DiskError,
         "The disk reported an error. Check the disk, or copy the state to another one and load "
         "it from there.",
         "The disk reported an error. Nothing was saved. Check the disk, or copy the state to "
         "another one and load it from there."},
        {FileError::NotWritten, "The byte could not be written.",
         "The byte could not be written. Nothing was saved. Check the disk, and save again."},
        {FileError::NotOpen, "The file is not open.", "The file is not open. Nothing was saved."},
        {FileError::Other, "The system reported error 0.",
         "The system reported error 0. Nothing was saved."},
    };
    for (const auto& c : cases) {
        CAPTURE(static_cast<int>(c.error));
        ProcessFixture f;
        writeWholeFile(f.statePath(), makeState(sampleFieldBytes()));
        FailingByteFile file;
        ReportingProcess process(f.boxes, file);
        REQUIRE(process.LoadState(f.stateName()).succeeded());
        f.boxes.setTexts(typedTexts);

        // The load fails at its fourth field read (nth 3). The save then fails at its first open,
        // before anything could be written.
        file.failAt(Step::Read, 3, c.error);
        const Result load = process.LoadState(f.stateName());
        file.failAt(Step::Open, 0, c.error);
        const Result save = process.SaveState(f.stateName());

        // Both messages are checked whole, so the exact joining of prefix, name and reason is part
        // of the test.
        CHECK(load.message == "Cannot read file " + f.stateName() + ":\n" + c.load);
        CHECK(save.message == "Cannot write file " + f.stateName() + ":\n" + c.save);
    }
}

TEST_CASE("a state too short to hold every field is refused, saying what to do")
{
    ProcessFixture f;
    writeWholeFile(f.folder / "short.zs1", makeState(sampleFieldBytes(), 6000));
    const Result tooShort = Process(f.boxes, f.disk).LoadState(nameOf(f.folder / "short.zs1"));
    // Unlike the save's wording in the test of changed files, a load's message for a short state
    // does not add the advice to wait for the emulator.
    CHECK(tooShort.message ==
          "Cannot read file " + nameOf(f.folder / "short.zs1") +
              ":\nIt is only 6000 bytes long, and a Zorvak save state holds at least 6998 bytes. "
              "Choose a state that the emulator saved (.zst, .zs1 to .zs9).");
}

// Another program (the emulator) beside the editor: it writes the state while the editor
// shows it.
namespace {

// The state with the bytes of some fields replaced, as another program writes them.
std::string withFields(std::string state, const std::vector<std::pair<std::size_t, int>>& bytes)
{
    // Each pair is a field index and a byte, e.g. {1, 77} puts 77 at fields[1].offset; all other
    // bytes stay.
    for (const auto& [field, byte] : bytes)
        state[fields[field].offset] = static_cast<char>(byte);
    return state;
}

// A state loaded through a file with a seam, and the boxes showing it.
struct LoadedFixture : ProcessFixture {
    // Runs after every member is built. It writes the state, loads it into the boxes, and clears
    // the recorded calls, so each test's counts start with its own call.
    LoadedFixture()
    {
        writeWholeFile(statePath(), original);
        REQUIRE(process.LoadState(stateName()).succeeded());
        file.calls.clear();
    }

    // Rewrites the whole file from what is on disk now, so changes from earlier calls in the same
    // test stay in place.
    void otherProgramWrites(const std::vector<std::pair<std::size_t, int>>& bytes)
    {
        writeWholeFile(statePath(), withFields(readWholeFile(statePath()), bytes));
    }
    FakeBox& box(std::size_t field) { return boxes.fake(fields[field].box); }

    const std::string original = makeState(sampleFieldBytes());
    FailingByteFile file;
    // Bound to the base's boxes and to file, so it must be declared after file.
    ReportingProcess process{boxes, file};
};

} // namespace

// Fields 0, 8 and 16 are edited while the other program changes 3 and 14 and a byte outside the
// fields. The save writes exactly the three edited fields. Fields 3 and 14 take the other
// program's bytes, and the outside byte survives.
TEST_CASE_FIXTURE(LoadedFixture,
                  "a save writes only the edited boxes; the others take the state's values")
{
    box(0).type("9");
    box(8).type("77");
    box(16).type("4");
    otherProgramWrites({{3, 42}, {14, 12}});
    std::string outside = readWholeFile(statePath());
    outside[100] = 'x'; // and somewhere outside the seventeen fields
    writeWholeFile(statePath(), outside);

    const Result result = process.SaveState(stateName());

    REQUIRE(result.succeeded());
    CHECK(file.count("write") == 3);
    // The expected file is the other program's file with only the three edited fields replaced.
    CHECK(readWholeFile(statePath()) == withFields(outside, {{0, 9}, {8, 77}, {16, 4}}));
    CHECK(box(3).text() == "42");
    CHECK(box(14).text() == "12");
    CHECK(box(0).text() == "9");
}

// With no box edited, the save writes nothing, flushes nothing and opens only once to read. Field
// 5, changed outside, is reported in followed, and its box now shows 1.
TEST_CASE_FIXTURE(LoadedFixture, "a save with nothing edited writes nothing, and the boxes follow")
{
    otherProgramWrites({{5, 1}});
    const std::string theirs = readWholeFile(statePath());

    const Result result = process.SaveState(stateName());

    CHECK(result.succeeded());
    CHECK(result.message.empty());
    CHECK(file.count("write") == 0);
    CHECK(file.count("flush") == 0);
    CHECK(file.count("open") == 1); // nothing written, so nothing to read back
    CHECK(readWholeFile(statePath()) == theirs);
    CHECK(box(5).text() == "1");
    CHECK(result.followed == std::vector<std::size_t>{5});
}

// Box 16 was edited from its loaded byte to 7 while the other program wrote 2 there, which gives a
// conflict of {field 16, box 7, state 2}. Box 2 was also edited, but the save stops before its
// first write, so 50 is not written either. Run twice to show that a stopped save does not clear
// the edit or the conflict.
TEST_CASE_FIXTURE(LoadedFixture, "a conflict stops the save before its first write, every time")
{
    box(16).type("7");
    box(2).type("50");
    otherProgramWrites({{16, 2}, {14, 30}});
    const std::string theirs = readWholeFile(statePath());

    for (int save = 1; save <= 2; ++save) {
        CAPTURE(save);
        const Result result = process.SaveState(stateName());

        CHECK(result.outcome == Outcome::Conflict);
        CHECK(result.conflicts == std::vector<Conflict>{{16, 7, 2}});
        CHECK(file.count("write") == 0);
        CHECK(!file.isOpen()); // closed before anyone is asked
        CHECK(readWholeFile(statePath()) == theirs);
        CHECK(box(16).text() == "7"); // the person's values stay
        CHECK(box(2).text() == "50");
        CHECK(box(14).text() == "30"); // the box not edited follows
    }
}

// FollowState takes the outside change of field 1, whose box was not edited, and keeps the edited
// box 16. It does not settle the conflict, so the next Save still reports it.
TEST_CASE_FIXTURE(LoadedFixture, "a conflict left unanswered at a return is still asked at Save")
{
    box(16).type("7");
    otherProgramWrites({{16, 2}, {1, 77}});

    const Result back = process.FollowState(stateName());

    CHECK(back.succeeded());
    CHECK(back.followed == std::vector<std::size_t>{1});
    CHECK(box(1).text() == "77");
    CHECK(box(16).text() == "7");
    CHECK(file.count("write") == 0);
    const Result saved = process.SaveState(stateName());
    CHECK(saved.outcome == Outcome::Conflict);
    CHECK(saved.conflicts == std::vector<Conflict>{{16, 7, 2}});
}

// For every read step of a return, a failure leaves all boxes as they were: neither the unedited
// box 1 nor the edited box 0 moves. A file shorter than 6998 bytes is Refused rather than Failed.
TEST_CASE_FIXTURE(LoadedFixture, "a return that cannot read the whole state changes no box")
{
    box(0).type("9");
    otherProgramWrites({{1, 77}, {12, 20}});
    std::vector<Failure> failures = failuresOf("read");
    for (const Failure& failure : failures) {
        INFO(failure.name);
        file.failAt(failure.step, failure.nth);
        const Result result = process.FollowState(stateName());
        CHECK(result.outcome == Outcome::Failed);
        CHECK(result.followed.empty());
        CHECK(box(1).text() == "1");
        CHECK(box(0).text() == "9");
        CHECK(boxes.busyDepth == 0);
        CHECK(!file.isOpen());
    }
    // Clears the injected failure so the last return can reach the size check.
    file.failAt(Step::None);
    writeWholeFile(statePath(), makeState(sampleFieldBytes(), 5000)); // being rewritten
    CHECK(process.FollowState(stateName()).outcome == Outcome::Refused);
    CHECK(box(1).text() == "1");
    CHECK(file.count("write") == 0);
}

// Each of six failure points is followed by one of five next steps before a second save. Unless
// the person changed the boxes, the second save writes the typed bytes. An outside write of the
// load's old byte is not counted as a change. A third byte written by the other program is a
// conflict.
TEST_CASE("after a save that failed part-way, its boxes stay edited until a save confirms them")
{
    // Every field that the save wrote or tried to write may hold the old byte or the written
    // one: neither is another program's change, and whatever its box shows is written next.
    const struct {
        const char* name;
        Step step;
        int nth;
    } failures[] = {
        {"the first write", Step::Write, 0}, {"the sixth write", Step::Write, 5},
        {"the last write", Step::Write, 16}, {"the flush", Step::Flush, 0},
        {"the close", Step::Close, 0},       {"the read-back", Step::Open, 1},
    };
    enum class Then { Nothing, TypedAgain, TypedBack, OldByteWritten, ThirdByteWritten };
    const FieldBytes typed = typedFieldBytes();
    const FieldBytes sample = sampleFieldBytes();
    for (const auto& failure : failures) {
        for (const Then then : {Then::Nothing, Then::TypedAgain, Then::TypedBack,
                                Then::OldByteWritten, Then::ThirdByteWritten}) {
            // Then is shown as its number, 0 for Nothing through 4 for ThirdByteWritten.
            INFO(std::string(failure.name) << ", then case " << static_cast<int>(then));
            LoadedFixture f;
            f.boxes.setTexts(typedTexts);
            f.file.failAt(failure.step, failure.nth);
            REQUIRE(f.process.SaveState(f.stateName()).outcome == Outcome::Failed);
            // Clears the failure so the second save can run in full.
            f.file.failAt(Step::None);
            if (then == Then::TypedAgain)
                f.box(0).type("201");
            else if (then == Then::TypedBack) // every box back to what the load showed
                f.boxes.setTexts(textsOf(sample));
            else if (then == Then::OldByteWritten)
                f.otherProgramWrites({{0, sample[0]}});
            else if (then == Then::ThirdByteWritten)
                f.otherProgramWrites({{0, 123}});

            const Result again = f.process.SaveState(f.stateName());

            // Field 0's box still counts as edited after the failed save, so an outside 123 there
            // conflicts with the typed byte instead of being followed.
            if (then == Then::ThirdByteWritten) {
                REQUIRE(again.outcome == Outcome::Conflict);
                CHECK(again.conflicts == std::vector<Conflict>{{0, typed[0], 123}});
                continue;
            }
            REQUIRE_MESSAGE(again.succeeded(), again.message);
            FieldBytes expected = typed;
            // Only field 0 was typed again; every other field expects its typed byte.
            if (then == Then::TypedAgain)
                expected[0] = 201;
            else if (then == Then::TypedBack) // written back, or never written: the load's
                expected = sample;
            CHECK(fieldBytesOf(readWholeFile(f.statePath())) == expected);
            CHECK(f.boxes.texts() == textsOf(expected));
        }
    }
}

// Field 8 lies before field 15 in the file, so with failAt(Write, 1) the first write lands 88 and
// the second, for Sec., fails. Typing 56 back must still be written, because the disk now holds 88
// rather than the loaded 56.
TEST_CASE_FIXTURE(LoadedFixture, "a value typed back after a save that failed part-way is written")
{
    // Gun Ammo #3 from 56 to 88 and Sec. from 3 to 59: the save writes Gun Ammo #3, whose field
    // comes first, then fails at Sec.
    REQUIRE(box(8).text() == "56");
    REQUIRE(box(15).text() == "3");
    box(8).type("88");
    box(15).type("59");
    file.failAt(Step::Write, 1);
    REQUIRE(process.SaveState(stateName()).outcome == Outcome::Failed);
    REQUIRE(fieldBytesOf(readWholeFile(statePath()))[8] == 88);
    file.failAt(Step::None);

    box(8).type("56");
    const Result again = process.SaveState(stateName());

    REQUIRE_MESSAGE(again.succeeded(), again.message);
    CHECK(fieldBytesOf(readWholeFile(statePath()))[8] == 56);
    CHECK(fieldBytesOf(readWholeFile(statePath()))[15] == 59);
    CHECK(box(8).text() == "56");
}

namespace {

// A state whose Life Energy holds 60 and Power 200, loaded into boxes held within 0 to 48.
struct MeterFixture : ProcessFixture {
    // Each change to the Life or Power box calls LimitBox with meterLimit. Loading 60 and 200
    // therefore leaves both boxes showing 48.
    MeterFixture()
    {
        for (const BoxName name : {BoxName::Life, BoxName::Power}) {
            FakeBox& meter = boxes.fake({name});
            meter.onChange = [&meter] { Process::LimitBox(meter, meterLimit); };
        }
        writeWholeFile(statePath(), makeState(bytes));
        REQUIRE(process.LoadState(stateName()).succeeded());
    }

    void otherProgramWrites(std::size_t field, int byte)
    {
        std::string state = readWholeFile(statePath());
        state[fields[field].offset] = static_cast<char>(byte);
        writeWholeFile(statePath(), state);
    }
    FakeBox& box(std::size_t field) { return boxes.fake(fields[field].box); }
    FakeBox& power() { return boxes.fake({BoxName::Power}); }
    // Reads the whole file again on every call and returns one field's byte.
    int onDisk(std::size_t field) const { return fieldBytesOf(readWholeFile(statePath()))[field]; }

    static constexpr std::size_t life = 12;
    static constexpr std::size_t powerField = 13;
    // A member initializer, so the bytes are ready before the constructor body writes the state
    // from them.
    const FieldBytes bytes = [] {
        FieldBytes held = sampleFieldBytes();
        held[life] = 60;
        held[powerField] = 200;
        return held;
    }();
    FailingByteFile file;
    ReportingProcess process{boxes, file};
};

} // namespace

// Power shows 48 over a stored 200. When the emulator writes 30, the box follows without any
// question. At a later save, the unedited Life box still writes its held 48 over the stored 60.
TEST_CASE_FIXTURE(MeterFixture, "a meter held at 48 follows the state and is never asked about")
{
    REQUIRE(power().text() == "48");
    otherProgramWrites(powerField, 30); // the emulator saved

    const Result back = process.FollowState(stateName());

    CHECK(back.followed == std::vector<std::size_t>{powerField});
    CHECK(power().text() == "30");
    box(0).type("9");
    const Result saved = process.SaveState(stateName());
    REQUIRE_MESSAGE(saved.succeeded(), saved.message);
    CHECK(onDisk(powerField) == 30);
    CHECK(onDisk(life) == 48); // still held: its 48 is written, unasked
    CHECK(onDisk(0) == 9);
}

// A box held at 48 over a byte above 48 writes 48. A newer byte within range, such as 30, is
// followed instead. Typing 60, which is held back to 48, does not count as an edit, so it behaves
// like the untouched box.
TEST_CASE("a meter box showing 48 over a byte above 48 writes 48 at Save, unasked")
{
    const struct {
        const char* name;
        // 0 means the other program does not write the state before the save.
        int atSave; // what the state holds in Power when Save reads it; 0 for no change
        std::string typed;
        int written;
    } cases[] = {
        {"the byte loaded", 0, "", 48},
        {"a newer byte above 48", 100, "", 48},
        {"a newer byte within range: followed, not written", 30, "", 30},
        {"60 typed, held at 48: no edit", 100, "60", 48},
        {"60 typed, held at 48, then a byte within range", 30, "60", 30},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        MeterFixture f;
        if (!c.typed.empty()) {
            f.power().type(c.typed);
            REQUIRE(f.power().text() == "48");
        }
        if (c.atSave != 0)
            f.otherProgramWrites(MeterFixture::powerField, c.atSave);

        const Result result = f.process.SaveState(f.stateName());

        REQUIRE_MESSAGE(result.succeeded(), result.message);
        // The box ends showing the byte on disk in decimal, whichever way the case went.
        CHECK(f.onDisk(MeterFixture::powerField) == c.written);
        CHECK(f.power().text() == std::to_string(c.written));
    }
}
