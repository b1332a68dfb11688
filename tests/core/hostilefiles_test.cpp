// Files that are not what a state should be, or that change or are held under the editor:
// each gives a clear message and changes nothing.

#include "FailingByteFile.h"
#include "FakeBoxSet.h"
#include "Process.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

using namespace zorvak;
using Outcome = Result::Outcome;
namespace fs = std::filesystem;

namespace {

// Computed once from the typed field bytes. Every fixture puts these texts in its boxes, so a
// failed load that left the boxes alone still finds them.
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// True when part occurs anywhere in text. Messages are checked by the phrase that matters, not
// whole.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Gives each test a scratch folder, boxes already holding the typed texts, and the real StateFile,
// so disk calls reach the file system.
struct HostileFixture {
    HostileFixture() { boxes.setTexts(typedTexts); }

    ScratchFolder folder;
    FakeBoxSet boxes;
    StateFile disk;
};

using Clock = std::chrono::steady_clock;

// Whole milliseconds on the steady clock, so a change of wall-clock time cannot upset the timing
// checks.
long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

#ifdef __linux__
namespace {
// Set to EPERM or ENOSYS to make the replacement statx fail with that errno.
int refuseStatxWith = 0; // an errno, or 0 to let statx through
// Counts calls to the replacement, so a test can show its refusal was actually reached.
int statxCalls = 0;
} // namespace

// Takes the place of the C library's statx in this executable, so a test can refuse it the
// way some sandboxes and old kernels do.
extern "C" int statx(int dirfd, const char* path, int flags, unsigned int mask,
                     struct statx* buffer) noexcept
{
    // Counted before the refusal check, so refused calls count too.
    ++statxCalls;
    if (refuseStatxWith != 0) {
        errno = refuseStatxWith;
        return -1;
    }
    // When not refused, it goes straight to the kernel through the raw syscall, because this
    // function takes the C library's place.
    return static_cast<int>(::syscall(SYS_statx, dirfd, path, flags, mask, buffer));
}
#endif

// The name mixes spaces, umlauts, CJK ideographs and an en dash, and must survive both the load
// and the save.
TEST_CASE_FIXTURE(HostileFixture, "a name with spaces and non-Latin letters loads and saves")
{
    const fs::path state =
        folder / fs::path(u8"Zorvak Stand \u00fc\u00df \u65e5\u672c \u2013 1.zs1");
    writeWholeFile(state, makeState(sampleFieldBytes()));
    REQUIRE(fs::exists(state));
    Process process(boxes, disk);

    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(state)).succeeded());

    CHECK(textsOf(fieldBytesOf(readWholeFile(state))) == typedTexts);
    // The folder holds only the state after the save, so no other file was left beside it.
    CHECK(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()) == 1);
}

TEST_CASE_FIXTURE(HostileFixture, "a path longer than 260 characters loads and saves")
{
    fs::path deep = folder.path();
    // Adds long folder names until the path is at least 300 characters, well past 260.
    while (nameOf(deep).size() < 300)
        deep /= "a folder with a rather long name to pass the old limit";
    fs::create_directories(deep);
    const fs::path state = deep / "zorvak.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    // Confirms the final path really is longer than 300 characters.
    REQUIRE(nameOf(state).size() > 300);
    Process process(boxes, disk);

    const Result loaded = process.LoadState(nameOf(state));
    REQUIRE_MESSAGE(loaded.succeeded(), loaded.message);
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(state)).succeeded());
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
}

// FailingByteFile takes the real file's place. The load succeeds, then the seam refuses the save's
// open as though permission had been removed since.
TEST_CASE_FIXTURE(HostileFixture, "a file made read-only since the load is refused by the seam")
{
    // As root, permission bits do not stop a write, so the refusal comes through the seam.
    const fs::path state = folder / "state.zs1";
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);
    FailingByteFile file;
    Process process(boxes, file);
    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    boxes.setTexts(typedTexts);
    // Armed only after the load, so only the save's open is refused.
    file.failAt(FailingByteFile::Step::Open, 0, "Permission denied");

    const Result result = process.SaveState(nameOf(state));

    CHECK(result.outcome == Outcome::Failed);
    // The seam's text appears after the file name and a line break, followed by "Nothing was
    // saved."
    CHECK(result.message ==
          "Cannot write file " + nameOf(state) + ":\nPermission denied. Nothing was saved.");
    CHECK(readWholeFile(state) == original);
    // A refused save leaves the typed texts in the boxes.
    CHECK(boxes.texts() == typedTexts);
}

// Uses the system's own read-only mark. Where that mark does not stop a write, the test ends
// early.
TEST_CASE_FIXTURE(HostileFixture, "a read-only file loads, and its save is refused untouched")
{
    const fs::path state = folder / "state.zs1";
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);
#ifdef _WIN32
    REQUIRE(SetFileAttributesW(state.c_str(), FILE_ATTRIBUTE_READONLY));
    // Probes whether the read-only attribute really stops a write open here. If the probe
    // succeeds, the attribute is cleared again and the test ends.
    HANDLE probe = CreateFileW(state.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        SetFileAttributesW(state.c_str(), FILE_ATTRIBUTE_NORMAL);
        MESSAGE("This system lets the read-only file be written (Wine run as root); covered "
                "through the fault seam");
        return;
    }
#else
    // Permission bits do not stop root from writing, so the check is left to the seam test above.
    if (::geteuid() == 0) {
        MESSAGE("Permission bits do not stop root; covered through the fault seam");
        return;
    }
    fs::permissions(state, fs::perms::owner_read);
#endif
    Process process(boxes, disk);
    REQUIRE(process.LoadState(nameOf(state)).succeeded()); // reading needs no write access
    boxes.setTexts(typedTexts);

    const Result result = process.SaveState(nameOf(state));

    CHECK(result.outcome == Outcome::Failed);
#ifdef _WIN32
    // Either wording of the Windows refusal is accepted.
    const bool denied =
        contains(result.message, "Access denied") || contains(result.message, "Access is denied");
    CHECK_MESSAGE(denied, result.message);
    // Clears the read-only attribute again once the result has been taken.
    SetFileAttributesW(state.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    CHECK_MESSAGE(contains(result.message, "Permission denied"), result.message);
#endif
    CHECK(contains(result.message, "Nothing was saved."));
    CHECK(readWholeFile(state) == original);
}

// Extends a real 8192-byte state to 4 GiB as a sparse file. The load and save must touch only the
// head, neither reading nor filling in the rest.
TEST_CASE_FIXTURE(HostileFixture, "a sparse 4 GiB state is edited in place, quickly")
{
    const fs::path state = folder / "huge.zs1";
    const std::uintmax_t fourGibibytes = std::uintmax_t(4) << 30;
    writeWholeFile(state, makeState(sampleFieldBytes(), 8192));
    std::error_code noRoom;
    // The error code form reports failure instead of throwing. Where the extension fails, the test
    // ends early.
    fs::resize_file(state, fourGibibytes, noRoom);
    if (noRoom) {
        MESSAGE("No room for a sparse file of 4 GiB here");
        return;
    }
    Process process(boxes, disk);
    const auto start = Clock::now();

    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(state)).succeeded());

    // Two seconds is too short to copy or read 4 GiB, so the edit must happen in place.
    CHECK(millisecondsSince(start) < 2000);
    CHECK(fs::file_size(state) == fourGibibytes);
    std::ifstream file(state, std::ios::binary);
    // Only the first 8192 bytes are read back, which is where the fields lie.
    std::string head(8192, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    CHECK(textsOf(fieldBytesOf(head)) == typedTexts);
#ifndef _WIN32
    struct stat status {};
    REQUIRE(::stat(state.c_str(), &status) == 0);
    // st_blocks counts 512-byte units. Under 1 MiB allocated shows the hole past the head was
    // never written.
    CHECK_MESSAGE(status.st_blocks * 512 < 1024 * 1024, "the save filled in the sparse file");
#endif
}

#ifdef _WIN32

// Another program holds the state open for writing and shares reading only. The save must then be
// refused with nothing written.
TEST_CASE_FIXTURE(HostileFixture,
                  "a file another program holds without sharing writes is left alone")
{
    const fs::path state = folder / "held.zs1";
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);
    Process process(boxes, disk);
    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    boxes.setTexts(typedTexts);
    // The emulator writing its state: other programs may read, not write.
    HANDLE held = CreateFileW(state.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);

    const Result result = process.SaveState(nameOf(state));
    // Closed before the checks, so the file can be read back.
    CloseHandle(held);

    CHECK(result.outcome == Outcome::Failed);
    CHECK_MESSAGE(contains(result.message, "Another program is using the file"), result.message);
    CHECK(contains(result.message, "Nothing was saved."));
    CHECK(readWholeFile(state) == original);
    CHECK(boxes.texts() == typedTexts);
}

TEST_CASE_FIXTURE(HostileFixture, "a device name is not taken for a state")
{
    Process process(boxes, disk);
    for (const char* device : {"\\\\.\\NUL", "NUL", "CON"}) {
        CAPTURE(device);
        const Result result = process.LoadState(device);
        CHECK(result.outcome == Outcome::Failed);
        CHECK(boxes.texts() == typedTexts);
    }
}

#else

// Opening a FIFO for reading blocks until a writer appears. Both the load and the save must refuse
// it by its kind instead of waiting.
TEST_CASE_FIXTURE(HostileFixture, "a FIFO is refused without waiting")
{
    const fs::path fifo = folder / "pipe.zst";
    REQUIRE(::mkfifo(fifo.c_str(), 0600) == 0);
    Process process(boxes, disk);
    const auto start = Clock::now();

    for (const Result& result :
         {process.LoadState(nameOf(fifo)), process.SaveState(nameOf(fifo))}) {
        CHECK(result.outcome == Outcome::Failed);
        CHECK_MESSAGE(contains(result.message, "It is not a regular file"), result.message);
    }
    // Five seconds bounds the two calls together; a blocking open would hang past it.
    CHECK(millisecondsSince(start) < 5000);
    CHECK(boxes.texts() == typedTexts);
}

// Both the load and the save of a link whose target does not exist fail and name the link. The
// save must not create the target.
TEST_CASE_FIXTURE(HostileFixture, "a dangling link is not followed into a new file")
{
    const fs::path target = folder / "gone.zs1";
    const fs::path link = folder / "link.zs1";
    fs::create_symlink(target, link);
    Process process(boxes, disk);

    for (const Result& result :
         {process.LoadState(nameOf(link)), process.SaveState(nameOf(link))}) {
        CHECK(result.outcome == Outcome::Failed);
        CHECK_MESSAGE(contains(result.message, nameOf(link)), result.message);
    }
    CHECK(!fs::exists(target));
    CHECK(boxes.texts() == typedTexts);
}

// A link to a real state loads and saves through the link, and the link remains a link afterwards.
TEST_CASE_FIXTURE(HostileFixture, "a link to a state loads and saves through the link")
{
    const fs::path target = folder / "real.zs1";
    const fs::path link = folder / "link.zs1";
    writeWholeFile(target, makeState(sampleFieldBytes()));
    fs::create_symlink(target, link);
    Process process(boxes, disk);

    REQUIRE(process.LoadState(nameOf(link)).succeeded());
    // The fifth field's box shows 255, read from the sample state through the link.
    CHECK(boxes.fake(fields[4].box).text() == "255");
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(link)).succeeded());

    CHECK(fs::is_symlink(link));
    // The target holds exactly the typed state, so the write went through the link.
    CHECK(readWholeFile(target) == makeState(typedFieldBytes()));
}

#endif

#ifdef __linux__
// statx is refused with EPERM and with ENOSYS. Loads, saves and refusals by size or kind must
// still come out right.
TEST_CASE("where statx is refused, files are still opened through fstat")
{
    for (const int error : {EPERM, ENOSYS}) {
        CAPTURE(error);
        HostileFixture f;
        const fs::path state = f.folder / "state.zs1";
        const fs::path shortState = f.folder / "short.zs1";
        writeWholeFile(state, makeState(sampleFieldBytes()));
        writeWholeFile(shortState, makeState(sampleFieldBytes(), 100));
        fs::create_directory(f.folder / "folder.zst");
        // The count is reset for each errno, so the check below belongs to this pass alone.
        statxCalls = 0;
        refuseStatxWith = error;
        Process process(f.boxes, f.disk);

        const bool loaded = process.LoadState(nameOf(state)).succeeded();
        f.boxes.setTexts(typedTexts);
        const bool saved = process.SaveState(nameOf(state)).succeeded();
        const Result tooShort = process.LoadState(nameOf(shortState));
        const Result ofFolder = process.LoadState(nameOf(f.folder / "folder.zst"));
        // Lets statx through again before the checks, so their own file reads, and later tests,
        // are not refused.
        refuseStatxWith = 0;

        CHECK(loaded);
        CHECK(saved);
        CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
        // The short state is still refused by its size, 100 bytes, learned without statx.
        CHECK(tooShort.outcome == Outcome::Refused);
        CHECK_MESSAGE(contains(tooShort.message, "only 100 bytes long"), tooShort.message);
        CHECK_MESSAGE(contains(ofFolder.message, "It is a folder"), ofFolder.message);
        // At least one call reached the replacement, so the refusal really applied to this pass.
        CHECK(statxCalls > 0);
    }
}
#endif
