// Files that are not what a state should be, or that change or are held under the editor:
// each is refused with its reason, and nothing changes.

#include "statefile/StateAccess.h"
#include "statefile/StateFile.h"
#include "support/SkipThisRun.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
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
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#endif

using namespace zorvak;
using Save = SaveOutcome::Status;
using Read = ReadOutcome::Status;
namespace fs = std::filesystem;

namespace {

FieldWrites typedWrites()
{
    FieldWrites writes;
    for (std::size_t i = 0; i < fieldCount; ++i)
        writes[i] = typedFieldBytes()[i];
    return writes;
}

struct HostileFixture {
    // Reads the state at `path`, and saves the typed values into it.
    ReadOutcome read(const fs::path& path) { return readState(disk, nameOf(path)); }
    SaveOutcome save(const fs::path& path)
    {
        return saveState(disk, nameOf(path), [](const StateSnapshot&) { return typedWrites(); });
    }

    ScratchFolder folder;
    StateFile disk;
};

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
// the user nobody in a child process. Windows has no such user to become: under Wine run as
// root, the test's script runs the program as nobody instead, and where the mark still does not
// stop this user, the cases are reported as skipped. They have a CTest entry of their own.
namespace {

enum class ReadOnlySince { BeforeLoad, AfterLoad };

struct ReadOnlyRun {
    bool loaded = false;
    int saved = -1;  // the save's status
    int reason = -1; // the reason its file failed for
};

void makeReadOnly(const fs::path& path)
{
#ifdef _WIN32
    REQUIRE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
#else
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
}

// The read, the mark and the save of the typed values, on the disk.
ReadOnlyRun loadAndSave(const fs::path& state, ReadOnlySince since)
{
    HostileFixture f;
    if (since == ReadOnlySince::BeforeLoad)
        makeReadOnly(state);
    ReadOnlyRun run;
    run.loaded = f.read(state).status == Read::Done;
    if (since == ReadOnlySince::AfterLoad)
        makeReadOnly(state);
    const SaveOutcome saved = f.save(state);
    run.saved = static_cast<int>(saved.status);
    run.reason = static_cast<int>(saved.failure.error);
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
                report = std::to_string(run.loaded) + ' ' + std::to_string(run.saved) + ' ' +
                         std::to_string(run.reason) + '\n';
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
    std::istringstream head(report.substr(0, report.find('\n')));
    head >> run.loaded >> run.saved >> run.reason;
    return run;
}

#endif

void checkReadOnlySave(const ScratchFolder& folder, ReadOnlySince since)
{
    const fs::path state = folder / "state.zs1";
    const std::string original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);

    const ReadOnlyRun run = runBoundByReadOnly(folder, state, since);

    CHECK(run.loaded); // reading needs no write access
    CHECK(run.saved == static_cast<int>(Save::NothingWritten));
    CHECK(run.reason == static_cast<int>(FileError::WritingDenied)); // writing is what is missing
    CHECK(readWholeFile(state) == original);
}

} // namespace

TEST_CASE_FIXTURE(HostileFixture, "a name with spaces and non-Latin letters is read and saved")
{
    const fs::path state =
        folder / fs::path(u8"Zorvak Stand \u00fc\u00df \u65e5\u672c \u2013 1.zs1");
    writeWholeFile(state, makeState(sampleFieldBytes()));
    REQUIRE(fs::exists(state));

    CHECK(read(state).state.bytes == sampleFieldBytes());
    REQUIRE(save(state).status == Save::Done);

    CHECK(fieldBytesOf(readWholeFile(state)) == typedFieldBytes());
    CHECK(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()) == 1);
}

TEST_CASE_FIXTURE(HostileFixture, "a path longer than 260 characters is read and saved")
{
    fs::path deep = folder.path();
    while (nameOf(deep).size() < 300)
        deep /= "a folder with a rather long name to pass the old limit";
    fs::create_directories(deep);
    const fs::path state = deep / "zorvak.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    REQUIRE(nameOf(state).size() > 300);

    const ReadOutcome loaded = read(state);
    REQUIRE(loaded.status == Read::Done);
    CHECK(loaded.state.bytes == sampleFieldBytes());
    REQUIRE(save(state).status == Save::Done);
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
}

TEST_CASE_FIXTURE(HostileFixture, "a read-only file is read, and its save is refused untouched")
{
    if (!readOnlyBindsThisUser())
        skipThisRun("the read-only mark does not stop this user (Wine run as root)");
    checkReadOnlySave(folder, ReadOnlySince::BeforeLoad);
}

TEST_CASE_FIXTURE(HostileFixture, "a file made read-only since the read is refused untouched")
{
    if (!readOnlyBindsThisUser())
        skipThisRun("the read-only mark does not stop this user (Wine run as root)");
    checkReadOnlySave(folder, ReadOnlySince::AfterLoad);
}

// How fast: the bench measures the sparse state against its floor.
TEST_CASE_FIXTURE(HostileFixture, "a sparse 4 GiB state is edited in place")
{
    const fs::path state = folder / "huge.zs1";
    const std::uintmax_t fourGibibytes = std::uintmax_t(4) << 30;
    writeWholeFile(state, makeState(sampleFieldBytes(), 8192));
    std::error_code noRoom;
    fs::resize_file(state, fourGibibytes, noRoom);
    if (noRoom)
        skipThisRun("no room for a sparse file of 4 GiB here: " + noRoom.message());

    CHECK(read(state).state.bytes == sampleFieldBytes());
    REQUIRE(save(state).status == Save::Done);

    CHECK(fs::file_size(state) == fourGibibytes);
    std::ifstream file(state, std::ios::binary);
    std::string head(8192, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    CHECK(fieldBytesOf(head) == typedFieldBytes());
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
    REQUIRE(read(state).status == Read::Done);
    // The emulator writing its state: other programs may read, not write.
    HANDLE held = CreateFileW(state.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);

    const SaveOutcome outcome = save(state);
    CloseHandle(held);

    CHECK(outcome.status == Save::NothingWritten);
    CHECK(outcome.failure.error == FileError::InUse);
    CHECK(readWholeFile(state) == original);
}

TEST_CASE_FIXTURE(HostileFixture, "a device name is not taken for a state")
{
    for (const char* device : {"\\\\.\\NUL", "NUL", "CON"}) {
        CAPTURE(device);
        CHECK(readState(disk, device).status == Read::Failed);
    }
}

#else

namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

// Not how fast, but that it never waits: a FIFO's open would wait for a writer.
TEST_CASE_FIXTURE(HostileFixture, "a FIFO is refused without waiting")
{
    const fs::path fifo = folder / "pipe.zst";
    REQUIRE(::mkfifo(fifo.c_str(), 0600) == 0);
    const auto start = Clock::now();

    const ReadOutcome loaded = read(fifo);
    const SaveOutcome saved = save(fifo);

    CHECK(loaded.status == Read::Failed);
    CHECK(loaded.failure.error == FileError::NotRegularFile);
    CHECK(saved.status == Save::NothingWritten);
    CHECK(saved.failure.error == FileError::NotRegularFile);
    CHECK(millisecondsSince(start) < 5000);
}

TEST_CASE_FIXTURE(HostileFixture, "a dangling link is not followed into a new file")
{
    const fs::path target = folder / "gone.zs1";
    const fs::path link = folder / "link.zs1";
    fs::create_symlink(target, link);

    CHECK(read(link).status == Read::Failed);
    CHECK(save(link).status == Save::NothingWritten);
    CHECK(!fs::exists(target));
}

TEST_CASE_FIXTURE(HostileFixture, "a link to a state is read and saved through the link")
{
    const fs::path target = folder / "real.zs1";
    const fs::path link = folder / "link.zs1";
    writeWholeFile(target, makeState(sampleFieldBytes()));
    fs::create_symlink(target, link);

    CHECK(read(link).state.bytes[4] == 255);
    REQUIRE(save(link).status == Save::Done);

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

        const ReadOutcome loaded = f.read(state);
        const SaveOutcome saved = f.save(state);
        const ReadOutcome tooShort = f.read(shortState);
        const ReadOutcome ofFolder = f.read(f.folder / "folder.zst");
        refuseStatxWith = 0;

        CHECK(loaded.status == Read::Done);
        CHECK(saved.status == Save::Done);
        CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
        CHECK(tooShort.status == Read::TooShort);
        CHECK(tooShort.state.size == 100);
        CHECK(ofFolder.failure.error == FileError::Folder);
        CHECK(statxCalls > 0);
    }
}
#endif

#ifndef _WIN32
TEST_CASE_FIXTURE(HostileFixture, "a file on the path where a folder should be is named so")
{
    writeWholeFile(folder / "slot.zst", makeState(sampleFieldBytes()));
    const fs::path inside = folder / "slot.zst" / "state.zst";

    const ReadOutcome loaded = read(inside);
    const SaveOutcome saved = save(inside);

    CHECK(loaded.status == Read::Failed);
    CHECK(loaded.failure.error == FileError::NotAFolder); // not "no file of that name"
    CHECK(saved.status == Save::NothingWritten);
    CHECK(saved.failure.error == FileError::NotAFolder);
    CHECK(readWholeFile(folder / "slot.zst") == makeState(sampleFieldBytes()));
}
#endif

#ifdef __linux__
namespace {

// Marks a file immutable or append-only (as chattr +i or +a does) for as long as it lives.
class FileMark {
public:
    FileMark(const fs::path& path, long mark)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        long flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            m_before = flags;
            flags |= mark;
            m_set = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        m_reason = m_set ? "" : std::strerror(errno);
    }
    ~FileMark()
    {
        if (m_set)
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &m_before);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileMark(const FileMark&) = delete;
    FileMark& operator=(const FileMark&) = delete;

    bool set() const { return m_set; }
    const std::string& reason() const { return m_reason; }

private:
    int m_fd;
    long m_before = 0;
    bool m_set = false;
    std::string m_reason;
};

} // namespace

// Only root may mark a file so, and only on a file system that keeps the marks: elsewhere the
// case has its own CTest entry, which reports it as skipped.
TEST_CASE_FIXTURE(HostileFixture, "an immutable or append-only state is refused as not permitted")
{
    for (const long mark : {long{FS_IMMUTABLE_FL}, long{FS_APPEND_FL}}) {
        CAPTURE(mark);
        const fs::path state = folder / "state.zst";
        writeWholeFile(state, makeState(sampleFieldBytes()));
        const FileMark marked(state, mark);
        if (!marked.set())
            skipThisRun("this user or this file system cannot mark a file: " + marked.reason());

        const ReadOutcome loaded = read(state);
        const SaveOutcome saved = save(state);

        CHECK(loaded.status == Read::Done); // reading is permitted
        CHECK(saved.status == Save::NothingWritten);
        // The system's reason: no permission a chmod could give mends it.
        CHECK(saved.failure.error == FileError::NotPermitted);
        CHECK(readWholeFile(state) == makeState(sampleFieldBytes()));
    }
}
#endif
