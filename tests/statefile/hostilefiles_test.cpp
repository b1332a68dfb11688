// Files that are not what a state should be, or that change or are held under the editor:
// each gives a clear message and changes nothing.

#include "FailingByteFile.h"
#include "FakeBoxSet.h"
#include "Process.h"
#include "ReportingProcess.h"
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
#include <cstring>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

using namespace zorvak;
using Outcome = Result::Outcome;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct HostileFixture {
    HostileFixture() { boxes.setTexts(typedTexts); }

    ScratchFolder folder;
    FakeBoxSet boxes;
    StateFile disk;
};

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

#ifdef __linux__
namespace {
int refuseStatxWith = 0; // an errno, or 0 to let statx through
int statxCalls = 0;
} // namespace

// Takes the place of the C library's statx in this executable, so a test can refuse it the
// way some sandboxes and old kernels do.
extern "C" int statx(int dirfd, const char* path, int flags, unsigned int mask,
                     struct statx* buffer) noexcept
{
    ++statxCalls;
    if (refuseStatxWith != 0) {
        errno = refuseStatxWith;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_statx, dirfd, path, flags, mask, buffer));
}
#endif

// Read-only files: the load and the save run as a user whom the read-only mark binds. On
// Linux that is this user, or, when the tests run as root, whom permission bits do not stop,
// the user nobody in a child process. Windows has no such user to become: where the mark does
// not stop this user (Wine run as root), the cases are reported as skipped.
namespace {

enum class ReadOnlySince { BeforeLoad, AfterLoad };

struct ReadOnlyRun {
    bool loaded = false;
    Result saved;
};

void makeReadOnly(const fs::path& path)
{
#ifdef _WIN32
    REQUIRE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
#else
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
}

// The load, the mark and the save with typed values, on the disk.
ReadOnlyRun loadAndSave(const fs::path& state, ReadOnlySince since)
{
    FakeBoxSet boxes;
    StateFile disk;
    ReportingProcess process(boxes, disk);
    if (since == ReadOnlySince::BeforeLoad)
        makeReadOnly(state);
    ReadOnlyRun run;
    run.loaded = process.LoadState(nameOf(state)).succeeded();
    if (since == ReadOnlySince::AfterLoad)
        makeReadOnly(state);
    boxes.setTexts(typedTexts);
    run.saved = process.SaveState(nameOf(state));
    return run;
}

#ifdef _WIN32

bool readOnlyBindsThisUser()
{
    ScratchFolder folder;
    const fs::path probe = folder / "probe";
    writeWholeFile(probe, "x");
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool bound = handle == INVALID_HANDLE_VALUE;
    if (!bound)
        CloseHandle(handle);
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    return bound;
}

ReadOnlyRun runBoundByReadOnly(const ScratchFolder&, const fs::path& state, ReadOnlySince since)
{
    ReadOnlyRun run = loadAndSave(state, since);
    SetFileAttributesW(state.c_str(), FILE_ATTRIBUTE_NORMAL);
    return run;
}

const char* const deniedText = "You do not have permission to write to it";

#else

bool readOnlyBindsThisUser()
{
    return true;
}

constexpr uid_t nobody = 65534;

ReadOnlyRun runBoundByReadOnly(const ScratchFolder& folder, const fs::path& state,
                               ReadOnlySince since)
{
    if (::geteuid() != 0)
        return loadAndSave(state, since);

    // The child becomes nobody, who owns the state (so it may mark it read-only) and may
    // enter the folder, and tells what it saw through a pipe.
    REQUIRE(::chown(state.c_str(), nobody, nobody) == 0);
    fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
    int channel[2];
    REQUIRE(::pipe(channel) == 0);
    const pid_t child = ::fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            report = "cannot become nobody: " + std::string(std::strerror(errno));
        } else {
            try {
                const ReadOnlyRun run = loadAndSave(state, since);
                report = std::to_string(run.loaded) + ' ' +
                         std::to_string(static_cast<int>(run.saved.outcome)) + '\n' +
                         run.saved.message;
            } catch (const std::exception& error) {
                report = std::string("the run as nobody failed: ") + error.what();
            }
        }
        const ssize_t written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char chunk[512];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    REQUIRE_MESSAGE((WIFEXITED(status) && WEXITSTATUS(status) == 0), report);
    REQUIRE_MESSAGE(report.find('\n') != std::string::npos, report);
    ReadOnlyRun run;
    int outcome = -1;
    std::istringstream head(report.substr(0, report.find('\n')));
    head >> run.loaded >> outcome;
    run.saved.outcome = static_cast<Outcome>(outcome);
    run.saved.message = report.substr(report.find('\n') + 1);
    return run;
}

const char* const deniedText = "You do not have permission to write to it";

#endif

void checkReadOnlySave(const ScratchFolder& folder, ReadOnlySince since)
{
    const fs::path state = folder / "state.zs1";
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);

    const ReadOnlyRun run = runBoundByReadOnly(folder, state, since);

    CHECK(run.loaded); // reading needs no write access
    CHECK(run.saved.outcome == Outcome::Failed);
    CHECK_MESSAGE(contains(run.saved.message, "Cannot write file " + nameOf(state)),
                  run.saved.message);
    CHECK_MESSAGE(contains(run.saved.message, deniedText), run.saved.message);
    CHECK(contains(run.saved.message, "Nothing was saved."));
    CHECK(readWholeFile(state) == original);
}

} // namespace

TEST_CASE_FIXTURE(HostileFixture, "a name with spaces and non-Latin letters loads and saves")
{
    const fs::path state =
        folder / fs::path(u8"Zorvak Stand \u00fc\u00df \u65e5\u672c \u2013 1.zs1");
    writeWholeFile(state, makeState(sampleFieldBytes()));
    REQUIRE(fs::exists(state));
    ReportingProcess process(boxes, disk);

    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(state)).succeeded());

    CHECK(textsOf(fieldBytesOf(readWholeFile(state))) == typedTexts);
    CHECK(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()) == 1);
}

TEST_CASE_FIXTURE(HostileFixture, "a path longer than 260 characters loads and saves")
{
    fs::path deep = folder.path();
    while (nameOf(deep).size() < 300)
        deep /= "a folder with a rather long name to pass the old limit";
    fs::create_directories(deep);
    const fs::path state = deep / "zorvak.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    REQUIRE(nameOf(state).size() > 300);
    ReportingProcess process(boxes, disk);

    const Result loaded = process.LoadState(nameOf(state));
    REQUIRE_MESSAGE(loaded.succeeded(), loaded.message);
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(state)).succeeded());
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
}

TEST_CASE_FIXTURE(HostileFixture, "a read-only file loads, and its save is refused untouched" *
                                      doctest::skip(!readOnlyBindsThisUser()))
{
    checkReadOnlySave(folder, ReadOnlySince::BeforeLoad);
}

TEST_CASE_FIXTURE(HostileFixture, "a file made read-only since the load is refused untouched" *
                                      doctest::skip(!readOnlyBindsThisUser()))
{
    checkReadOnlySave(folder, ReadOnlySince::AfterLoad);
}

TEST_CASE_FIXTURE(HostileFixture, "a sparse 4 GiB state is edited in place, quickly")
{
    const fs::path state = folder / "huge.zs1";
    const std::uintmax_t fourGibibytes = std::uintmax_t(4) << 30;
    writeWholeFile(state, makeState(sampleFieldBytes(), 8192));
    std::error_code noRoom;
    fs::resize_file(state, fourGibibytes, noRoom);
    if (noRoom) {
        MESSAGE("No room for a sparse file of 4 GiB here");
        return;
    }
    ReportingProcess process(boxes, disk);
    const auto start = Clock::now();

    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(state)).succeeded());

    CHECK(millisecondsSince(start) < 2000);
    CHECK(fs::file_size(state) == fourGibibytes);
    std::ifstream file(state, std::ios::binary);
    std::string head(8192, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    CHECK(textsOf(fieldBytesOf(head)) == typedTexts);
#ifndef _WIN32
    struct stat status {};
    REQUIRE(::stat(state.c_str(), &status) == 0);
    CHECK_MESSAGE(status.st_blocks * 512 < 1024 * 1024, "the save filled in the sparse file");
#endif
}

#ifdef _WIN32

TEST_CASE_FIXTURE(HostileFixture,
                  "a file another program holds without sharing writes is left alone")
{
    const fs::path state = folder / "held.zs1";
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);
    ReportingProcess process(boxes, disk);
    REQUIRE(process.LoadState(nameOf(state)).succeeded());
    boxes.setTexts(typedTexts);
    // The emulator writing its state: other programs may read, not write.
    HANDLE held = CreateFileW(state.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);

    const Result result = process.SaveState(nameOf(state));
    CloseHandle(held);

    CHECK(result.outcome == Outcome::Failed);
    CHECK_MESSAGE(contains(result.message, "Another program is using the file"), result.message);
    CHECK(contains(result.message, "Nothing was saved."));
    CHECK(readWholeFile(state) == original);
    CHECK(boxes.texts() == typedTexts);
}

TEST_CASE_FIXTURE(HostileFixture, "a device name is not taken for a state")
{
    ReportingProcess process(boxes, disk);
    for (const char* device : {"\\\\.\\NUL", "NUL", "CON"}) {
        CAPTURE(device);
        const Result result = process.LoadState(device);
        CHECK(result.outcome == Outcome::Failed);
        CHECK(boxes.texts() == typedTexts);
    }
}

#else

TEST_CASE_FIXTURE(HostileFixture, "a FIFO is refused without waiting")
{
    const fs::path fifo = folder / "pipe.zst";
    REQUIRE(::mkfifo(fifo.c_str(), 0600) == 0);
    ReportingProcess process(boxes, disk);
    const auto start = Clock::now();

    for (const Result& result :
         {process.LoadState(nameOf(fifo)), process.SaveState(nameOf(fifo))}) {
        CHECK(result.outcome == Outcome::Failed);
        CHECK_MESSAGE(contains(result.message, "It is not a regular file"), result.message);
    }
    CHECK(millisecondsSince(start) < 5000);
    CHECK(boxes.texts() == typedTexts);
}

TEST_CASE_FIXTURE(HostileFixture, "a dangling link is not followed into a new file")
{
    const fs::path target = folder / "gone.zs1";
    const fs::path link = folder / "link.zs1";
    fs::create_symlink(target, link);
    ReportingProcess process(boxes, disk);

    for (const Result& result :
         {process.LoadState(nameOf(link)), process.SaveState(nameOf(link))}) {
        CHECK(result.outcome == Outcome::Failed);
        CHECK_MESSAGE(contains(result.message, nameOf(link)), result.message);
    }
    CHECK(!fs::exists(target));
    CHECK(boxes.texts() == typedTexts);
}

TEST_CASE_FIXTURE(HostileFixture, "a link to a state loads and saves through the link")
{
    const fs::path target = folder / "real.zs1";
    const fs::path link = folder / "link.zs1";
    writeWholeFile(target, makeState(sampleFieldBytes()));
    fs::create_symlink(target, link);
    ReportingProcess process(boxes, disk);

    REQUIRE(process.LoadState(nameOf(link)).succeeded());
    CHECK(boxes.fake(fields[4].box).text() == "255");
    boxes.setTexts(typedTexts);
    REQUIRE(process.SaveState(nameOf(link)).succeeded());

    CHECK(fs::is_symlink(link));
    CHECK(readWholeFile(target) == makeState(typedFieldBytes()));
}

#endif

#ifdef __linux__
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
        statxCalls = 0;
        refuseStatxWith = error;
        ReportingProcess process(f.boxes, f.disk);

        const bool loaded = process.LoadState(nameOf(state)).succeeded();
        f.boxes.setTexts(typedTexts);
        const bool saved = process.SaveState(nameOf(state)).succeeded();
        const Result tooShort = process.LoadState(nameOf(shortState));
        const Result ofFolder = process.LoadState(nameOf(f.folder / "folder.zst"));
        refuseStatxWith = 0;

        CHECK(loaded);
        CHECK(saved);
        CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
        CHECK(tooShort.outcome == Outcome::Refused);
        CHECK_MESSAGE(contains(tooShort.message, "only 100 bytes long"), tooShort.message);
        CHECK_MESSAGE(contains(ofFolder.message, "It is a folder"), ofFolder.message);
        CHECK(statxCalls > 0);
    }
}
#endif
