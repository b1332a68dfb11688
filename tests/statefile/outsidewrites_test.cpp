// Another program writing the state while a save is under way, through the seam that runs its
// code at a chosen step of the real file: a save reports success only for what is really in the
// state at that name.

#include "FailingByteFile.h"
#include "FakeBoxSet.h"
#include "Process.h"
#include "ReportingProcess.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using namespace zorvak;
using Outcome = Result::Outcome;
using Step = FailingByteFile::Step;
namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string withFields(std::string state, const std::vector<std::pair<std::size_t, int>>& bytes)
{
    for (const auto& [field, byte] : bytes)
        state[fields[field].offset] = static_cast<char>(byte);
    return state;
}

// A loaded state with Lives and Gun Ammo #3 typed over.
struct SavingFixture {
    SavingFixture()
    {
        writeWholeFile(state, original);
        REQUIRE(process.LoadState(name).succeeded());
        boxes.fake(fields[16].box).type("7");
        boxes.fake(fields[8].box).type("88");
        typed = boxes.texts();
        file.calls.clear();
    }

    // What the other program does, each as a tool that writes the state would.
    void renameANewCopyOver(std::error_code& error)
    {
        const fs::path copy = folder / "state.zs1.new";
        writeWholeFile(copy, withFields(original, {{1, 77}}));
        fs::rename(copy, state, error);
    }
    void cutTo(std::uintmax_t size, std::error_code& error) { fs::resize_file(state, size, error); }
    void writeInPlace(std::size_t field, int byte, std::error_code& error)
    {
        // Opened, changed and closed as another program would, while the save may hold it.
        StateFile other;
        if (!other.open(nameOf(state), ByteFile::Access::ReadWrite) ||
            !other.writeByte(fields[field].offset, static_cast<std::uint8_t>(byte)) ||
            !other.close())
            error = std::make_error_code(std::errc::permission_denied);
    }

    ScratchFolder folder;
    const fs::path state = folder / "state.zs1";
    const std::string name = nameOf(state);
    const std::string original = makeState(sampleFieldBytes());
    FakeBoxSet boxes;
    FailingByteFile file;
    ReportingProcess process{boxes, file};
    std::vector<std::string> typed;
};

} // namespace

TEST_CASE("another program's write between the save's writes and its read-back is reported")
{
    const struct {
        const char* name;
        void (SavingFixture::*act)(std::error_code&);
        const char* says;
    } cases[] = {
        {"a new copy renamed over the state", &SavingFixture::renameANewCopyOver,
         "Another program replaced this state while it was being saved. Your values are still "
         "in the boxes: save again to write them."},
        {"the state cut short", nullptr,
         "The state changed size while it was being saved: check it in the emulator, then save "
         "again. Your values are still in the boxes."},
        {"Lives rewritten in place", nullptr,
         "Another program wrote Lives while it was being saved. Your values are still in the "
         "boxes: save again to write them."},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        SavingFixture f;
        std::error_code error;
        // After the save's own open, before the read-back's.
        f.file.runBefore(Step::Open, 1, [&] {
            if (c.act)
                (f.*c.act)(error);
            else if (contains(c.name, "cut"))
                f.cutTo(7000, error);
            else
                f.writeInPlace(16, 99, error);
        });

        const Result result = f.process.SaveState(f.name);

        REQUIRE_MESSAGE(!error, error.message());
        CHECK(result.outcome == Outcome::Failed);
        CHECK_MESSAGE(result.message == "Cannot write file " + f.name + ":\n" + c.says,
                      result.message);
        CHECK(f.boxes.texts() == f.typed); // the person's values, no other file's
        CHECK(f.file.count("open") == 2);
    }
}

TEST_CASE("after a replaced state is reported, the next save writes the edits into the new one")
{
    SavingFixture f;
    std::error_code error;
    f.file.runBefore(Step::Open, 1, [&] { f.renameANewCopyOver(error); });
    REQUIRE(f.process.SaveState(f.name).outcome == Outcome::Failed);
    REQUIRE(!error);

    const Result again = f.process.SaveState(f.name);

    CHECK(again.succeeded());
    CHECK(readWholeFile(f.state) == withFields(f.original, {{1, 77}, {8, 88}, {16, 7}}));
    CHECK(f.boxes.fake(fields[1].box).text() == "77");
}

TEST_CASE("a state renamed over or cut while the save holds it: Windows refuses, POSIX reports")
{
    const struct {
        const char* name;
        Step during;
        const char* says;
    } cases[] = {
        {"renamed over at the flush", Step::Flush, "Another program replaced this state"},
        {"cut before the first write", Step::Write, "The state changed size"},
        {"cut at the flush", Step::Flush, "The state changed size"},
        {"Lives written at the flush", Step::Flush, "Another program wrote Lives"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        SavingFixture f;
        std::error_code error;
        f.file.runBefore(c.during, 0, [&] {
            if (contains(c.name, "renamed"))
                f.renameANewCopyOver(error);
            else if (contains(c.name, "cut"))
                f.cutTo(0, error);
            else
                f.writeInPlace(16, 99, error);
        });

        const Result result = f.process.SaveState(f.name);

#ifdef _WIN32
        // The save's open shares only reading: no other program may write, rename or cut the
        // state until the save has closed it.
        CHECK(error);
        CHECK_MESSAGE(result.succeeded(), result.message);
        CHECK(fieldBytesOf(readWholeFile(f.state))[16] == 7);
#else
        REQUIRE(!error);
        CHECK(result.outcome == Outcome::Failed);
        CHECK_MESSAGE(contains(result.message, c.says), result.message);
        CHECK(f.boxes.texts() == f.typed);
#endif
    }
}

TEST_CASE("a return that meets a state cut short while it reads changes no box")
{
    SavingFixture f;
    const std::vector<std::string> before = f.boxes.texts();
    writeWholeFile(f.state, withFields(f.original, {{0, 50}, {9, 60}}));
    std::error_code error;
    // The emulator rewrites the state: cut first, written again later.
    f.file.runBefore(Step::Read, 8, [&] { f.cutTo(3000, error); });

    const Result result = f.process.FollowState(f.name);

    REQUIRE_MESSAGE(!error, error.message());
    CHECK(result.outcome == Outcome::Failed);
    CHECK_MESSAGE(contains(result.message, "The file ended before the byte that was to be read"),
                  result.message);
    CHECK(f.boxes.texts() == before);
}

TEST_CASE("another program's save between the save's read and its writes is never done")
{
    // The emulator saves in place after the save has read the fields: its timer moves, a field
    // the save does not write.
    SavingFixture f;
    std::error_code error;
    f.file.runBefore(Step::Write, 0, [&] { f.writeInPlace(14, 99, error); });

    const Result result = f.process.SaveState(f.name);

#ifdef _WIN32
    // The save's open lets no other program write until it closes the state.
    CHECK(error);
    CHECK_MESSAGE(result.succeeded(), result.message);
#else
    REQUIRE_MESSAGE(!error, error.message());
    CHECK(result.outcome == Outcome::Failed);
    CHECK(result.message ==
          "Cannot write file " + f.name +
              ":\nAnother program saved this state while it was being saved, and your values "
              "were written over what it saved. Check the state in the emulator.");
    CHECK(f.boxes.fake(fields[14].box).text() == "99"); // not edited: it shows the state
    CHECK(f.boxes.fake(fields[16].box).text() == "7");  // the person's values stay
    CHECK(f.boxes.fake(fields[8].box).text() == "88");

    // Nothing was confirmed: the next save writes the person's values again, and asks nothing
    // where the state holds the byte from before or the one written.
    f.writeInPlace(16, sampleFieldBytes()[16], error);
    REQUIRE(!error);
    f.file.calls.clear();
    const Result again = f.process.SaveState(f.name);
    CHECK_MESSAGE(again.succeeded(), again.message);
    CHECK(f.file.count("write") == 2);
    CHECK(readWholeFile(f.state) == withFields(f.original, {{8, 88}, {14, 99}, {16, 7}}));
#endif
}
