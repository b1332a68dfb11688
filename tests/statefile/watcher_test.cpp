// The watcher of a state on the real system, with a real second process that saves: one report
// for each way of saving once the save has ended, none for another file, and none while nothing
// changes. Linux only.

#include "statefile/StateWatcher.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using zorvak::StateWatcher;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs `save` in a child process, and returns once the child has ended.
void inAnotherProcess(const std::function<void()>& save)
{
    const pid_t child = ::fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        save();
        ::_exit(0);
    }
    int status = 0;
    REQUIRE(::waitpid(child, &status, 0) == child);
    REQUIRE(WIFEXITED(status));
    REQUIRE(WEXITSTATUS(status) == 0);
}

void writeAll(int fd, const std::vector<char>& bytes, std::size_t from, std::size_t count)
{
    if (::pwrite(fd, bytes.data() + from, count, static_cast<off_t>(from)) !=
        static_cast<ssize_t>(count))
        ::_exit(2);
}

// The reports the watcher gives within `window`, waiting on its descriptor as a client does,
// and for a quiet time where it asks for one.
int reportsWithin(StateWatcher& watcher, std::chrono::milliseconds window)
{
    int reports = 0;
    const auto end = StateWatcher::Clock::now() + window;
    for (auto now = StateWatcher::Clock::now(); now < end; now = StateWatcher::Clock::now()) {
        auto until = end;
        if (watcher.quietUntil() && *watcher.quietUntil() < until)
            until = *watcher.quietUntil();
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        pollfd waiting{watcher.descriptor(), POLLIN, 0};
        ::poll(&waiting, 1, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)) + 1);
        if (watcher.takeReports(StateWatcher::Clock::now()))
            ++reports;
    }
    return reports;
}

struct WatcherFixture {
    WatcherFixture()
    {
        writeWholeFile(state, makeState(sampleFieldBytes()));
        writeWholeFile(otherSlot, makeState(sampleFieldBytes()));
        REQUIRE(watcher.watch(nameOf(state)));
    }

    ScratchFolder folder;
    const fs::path state = folder / "Zorvak.zst";
    const fs::path otherSlot = folder / "Zorvak.zs1";
    const std::vector<char> bytes = std::vector<char>(7000, 'x');
    StateWatcher watcher;
};

} // namespace

TEST_CASE("each way of saving gives one report, once the save has ended")
{
    const struct {
        const char* way;
        std::function<void(const fs::path&, const std::vector<char>&)> save;
    } ways[] = {
        {"in place, at once",
         [](const fs::path& path, const std::vector<char>& bytes) {
             const int fd = ::open(path.c_str(), O_WRONLY);
             writeAll(fd, bytes, 0, bytes.size());
             ::close(fd);
         }},
        {"in pages of 4,096 bytes",
         [](const fs::path& path, const std::vector<char>& bytes) {
             const int fd = ::open(path.c_str(), O_WRONLY);
             for (std::size_t at = 0; at < bytes.size(); at += 4096)
                 writeAll(fd, bytes, at, std::min<std::size_t>(4096, bytes.size() - at));
             ::close(fd);
         }},
        {"cut to nothing and written again",
         [](const fs::path& path, const std::vector<char>& bytes) {
             const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
             writeAll(fd, bytes, 0, bytes.size());
             ::close(fd);
         }},
        {"a new file renamed over it",
         [](const fs::path& path, const std::vector<char>& bytes) {
             const std::string fresh = path.string() + ".new";
             const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             writeAll(fd, bytes, 0, bytes.size());
             ::close(fd);
             if (::rename(fresh.c_str(), path.c_str()) != 0)
                 ::_exit(3);
         }},
    };
    for (const auto& way : ways) {
        CAPTURE(way.way);
        WatcherFixture f;
        inAnotherProcess([&] { way.save(f.state, f.bytes); });
        CHECK(reportsWithin(f.watcher, 400ms) == 1);
        // And the next save of the same file is reported too.
        inAnotherProcess([&] { way.save(f.state, f.bytes); });
        CHECK(reportsWithin(f.watcher, 400ms) == 1);
    }
}

TEST_CASE_FIXTURE(WatcherFixture, "a writer that keeps the file open is reported once it pauses")
{
    int ready[2];
    int go[2];
    REQUIRE(::pipe(ready) == 0);
    REQUIRE(::pipe(go) == 0);
    const pid_t child = ::fork();
    REQUIRE(child >= 0);
    if (child == 0) {
        const int fd = ::open(state.c_str(), O_WRONLY);
        writeAll(fd, bytes, 0, bytes.size());
        char c = 1;
        (void)::write(ready[1], &c, 1);
        (void)::read(go[0], &c, 1); // holds the file open until told
        ::close(fd);
        ::_exit(0);
    }
    char c = 0;
    REQUIRE(::read(ready[0], &c, 1) == 1);
    CHECK(reportsWithin(watcher, 100ms) == 0); // within its quiet time
    CHECK(reportsWithin(watcher, 300ms) == 1); // then once
    REQUIRE(::write(go[1], &c, 1) == 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    CHECK(reportsWithin(watcher, 300ms) == 1); // and its close
    for (const int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
}

TEST_CASE_FIXTURE(WatcherFixture, "another slot in the folder gives no report")
{
    inAnotherProcess([&] {
        const int fd = ::open(otherSlot.c_str(), O_WRONLY);
        writeAll(fd, bytes, 0, bytes.size());
        ::close(fd);
    });
    CHECK(reportsWithin(watcher, 400ms) == 0);
}

TEST_CASE_FIXTURE(WatcherFixture, "a state deleted and made again is followed")
{
    inAnotherProcess([&] { ::unlink(state.c_str()); });
    CHECK(reportsWithin(watcher, 300ms) == 0);
    inAnotherProcess([&] {
        const int fd = ::open(state.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        writeAll(fd, bytes, 0, bytes.size());
        ::close(fd);
    });
    // The new name is reported, and so is its close where its watch came in time.
    const int reports = reportsWithin(watcher, 400ms);
    CHECK(reports >= 1);
    CHECK(reports <= 2);
    // From then on it is watched as before.
    inAnotherProcess([&] {
        const int fd = ::open(state.c_str(), O_WRONLY);
        writeAll(fd, bytes, 0, bytes.size());
        ::close(fd);
    });
    CHECK(reportsWithin(watcher, 400ms) == 1);
}

TEST_CASE_FIXTURE(WatcherFixture, "while nothing changes, nothing is reported")
{
    CHECK(reportsWithin(watcher, 1000ms) == 0);
    CHECK(!watcher.quietUntil());
}

TEST_CASE("a folder that is not there gives no watch, and says why")
{
    ScratchFolder folder;
    StateWatcher watcher;
    CHECK(!watcher.watch(nameOf(folder / "gone" / "Zorvak.zst")));
    CHECK(watcher.failure().error == zorvak::FileError::NotFound);
    CHECK(!watcher.watching());
}
