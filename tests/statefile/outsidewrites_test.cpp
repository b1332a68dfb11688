// Another program writing the state while a save is under way, through the seam that runs its
// code at a chosen step of the real file: a save is Done only for what is really in the state
// at that name.

#include "statefile/StateAccess.h"
#include "support/SeamFile.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using namespace zorvak;
using Save = SaveOutcome::Status;
using Call = SeamFile::Call;
namespace fs = std::filesystem;

namespace {

std::string withFields(std::string state, const std::vector<std::pair<std::size_t, int>>& bytes)
{
    for (const auto& [field, byte] : bytes)
        state[fields[field].offset] = static_cast<char>(byte);
    return state;
}

// A state, and a save that writes Lives and Gun Ammo #3.
struct SavingFixture {
    SavingFixture()
    {
        writeWholeFile(state, original);
        writes[16] = 7;
        writes[8] = 88;
    }

    SaveOutcome save()
    {
        return saveState(file, name, [this](const StateSnapshot&) { return writes; });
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
            !other.write(fields[field].offset, std::array{static_cast<std::uint8_t>(byte)}) ||
            !other.close())
            error = std::make_error_code(std::errc::permission_denied);
    }

    ScratchFolder folder;
    const fs::path state = folder / "state.zs1";
    const std::string name = nameOf(state);
    const std::string original = makeState(sampleFieldBytes());
    FieldWrites writes{};
    SeamFile file;
};

} // namespace

TEST_CASE("another program's write between the save's writes and its read-back is reported")
{
    const struct {
        const char* name;
        void (SavingFixture::*act)(std::error_code&);
        Save status;
        std::vector<std::size_t> changed;
    } cases[] = {
        {"a new copy renamed over the state",
         &SavingFixture::renameANewCopyOver,
         Save::Replaced,
         {}},
        {"the state cut short", nullptr, Save::SizeChanged, {}},
        {"Lives rewritten in place", nullptr, Save::WrittenOver, {16}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        SavingFixture f;
        std::error_code error;
        // After the save's own open, before the read-back's.
        f.file.runBefore(Call::Open, 1, [&] {
            if (c.act)
                (f.*c.act)(error);
            else if (c.status == Save::SizeChanged)
                f.cutTo(7000, error);
            else
                f.writeInPlace(16, 99, error);
        });

        const SaveOutcome outcome = f.save();

        REQUIRE_MESSAGE(!error, error.message());
        CHECK(outcome.status == c.status);
        CHECK(outcome.changed == c.changed);
        CHECK(outcome.written == std::vector<std::size_t>{8, 16});
        CHECK(outcome.sameFile == (c.status == Save::WrittenOver));
        CHECK(f.file.count(Call::Open) == 2);
    }
}

TEST_CASE("a state renamed over or cut while the save holds it: Windows refuses, POSIX reports")
{
    const struct {
        const char* name;
        Call during;
        Save status;
    } cases[] = {
        {"renamed over at the flush", Call::Flush, Save::Replaced},
        {"cut before the first write", Call::Write, Save::SizeChanged},
        {"cut at the flush", Call::Flush, Save::SizeChanged},
        {"Lives written at the flush", Call::Flush, Save::WrittenOver},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        SavingFixture f;
        std::error_code error;
        f.file.runBefore(c.during, 0, [&] {
            if (c.status == Save::Replaced)
                f.renameANewCopyOver(error);
            else if (c.status == Save::SizeChanged)
                f.cutTo(0, error);
            else
                f.writeInPlace(16, 99, error);
        });

        const SaveOutcome outcome = f.save();

#ifdef _WIN32
        // The save's open shares only reading: no other program may write, rename or cut the
        // state until the save has closed it.
        CHECK(error);
        CHECK(outcome.status == Save::Done);
        CHECK(fieldBytesOf(readWholeFile(f.state))[16] == 7);
#else
        REQUIRE(!error);
        CHECK(outcome.status == c.status);
#endif
    }
}

TEST_CASE("a read that meets a state cut short while it reads fails, at the end of the file")
{
    SavingFixture f;
    std::error_code error;
    // The emulator rewrites the state: cut first, written again later.
    f.file.runBefore(Call::Read, 0, [&] { f.cutTo(3000, error); });

    const ReadOutcome outcome = readState(f.file, f.name);

    REQUIRE_MESSAGE(!error, error.message());
    CHECK(outcome.status == ReadOutcome::Status::Failed);
    CHECK(outcome.failure.error == FileError::EndOfFile);
}

TEST_CASE("another program's save between the save's read and its writes is never done")
{
    // The emulator saves in place after the save has read the span: the save then writes Lives
    // and Gun Ammo #3 over what it saved. Seen where anything else in the span moved; its bytes
    // outside the span, which the save neither reads nor writes, stay as it saved them.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint64_t, int>> bytes; // offset, byte
        Save status;
        std::vector<std::size_t> changed;
    } cases[] = {
        {"its timer moved: Minutes", {{6996, 99}}, Save::OthersMoved, {14}},
        {"Lives, and bytes of the game in the span",
         {{3648, 2}, {3620, 1}, {5000, 1}},
         Save::OthersMoved,
         {}},
        {"only bytes outside the span", {{100, 1}, {6998, 1}}, Save::Done, {}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        SavingFixture f;
        std::error_code error;
        f.file.runBefore(Call::Write, 0, [&] {
            StateFile other;
            bool written = other.open(f.name, ByteFile::Access::ReadWrite);
            for (const auto& [offset, byte] : c.bytes)
                written =
                    written && other.write(offset, std::array{static_cast<std::uint8_t>(byte)});
            if (!other.close() || !written)
                error = std::make_error_code(std::errc::permission_denied);
        });

        const SaveOutcome outcome = f.save();

#ifdef _WIN32
        // The save's open lets no other program write until it closes the state.
        CHECK(error);
        CHECK(outcome.status == Save::Done);
#else
        REQUIRE_MESSAGE(!error, error.message());
        CHECK(outcome.status == c.status);
        CHECK(outcome.changed == c.changed);
        CHECK(outcome.sameFile);
        std::string expected = withFields(f.original, {{8, 88}, {16, 7}});
        for (const auto& [offset, byte] : c.bytes) {
            if (offset != fields[16].offset)
                expected[offset] = static_cast<char>(byte);
        }
        CHECK(readWholeFile(f.state) == expected);
#endif
    }
}
