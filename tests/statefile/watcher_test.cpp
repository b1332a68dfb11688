// The watcher of a state on the real system, with a real second program that saves (under
// Wine, a Windows program run by the same Wine): one report for each way of saving once the save
// has ended, none for another file in the folder, and none while nothing changes.

#include "statefile/StateWatcher.h"
#include "support/SavingRun.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

using zorvak::StateWatcher;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Saves `path` in `way` in another program, and returns once it has ended.
void savedElsewhere(const std::string& way, const fs::path& path)
{
    SavingRun run(ZORVAK_SAVING_PROGRAM, {way, nameOf(path)});
    REQUIRE(run.wait() == 0);
}

// Waits on the watcher as a client does, for at most `time`.
void waitOn(const StateWatcher& watcher, std::chrono::milliseconds time)
{
#ifdef _WIN32
    WaitForSingleObject(watcher.waitHandle(), static_cast<DWORD>(time.count()));
#else
    pollfd waiting{watcher.descriptor(), POLLIN, 0};
    ::poll(&waiting, 1, static_cast<int>(time.count()));
#endif
}

// The reports the watcher gives within `window`, waiting on it as a client does, and for a
// quiet time where it asks for one. `atReport` runs at each.
int reportsWithin(StateWatcher& watcher, std::chrono::milliseconds window,
                  const std::function<void()>& atReport = {})
{
    int reports = 0;
    const auto end = StateWatcher::Clock::now() + window;
    for (auto now = StateWatcher::Clock::now(); now < end; now = StateWatcher::Clock::now()) {
        auto until = end;
        if (watcher.quietUntil() && *watcher.quietUntil() < until)
            until = *watcher.quietUntil();
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        waitOn(watcher, std::max(wait, 0ms) + 1ms);
        if (watcher.takeReports(StateWatcher::Clock::now())) {
            ++reports;
            if (atReport)
                atReport();
        }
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
    StateWatcher watcher;
};

} // namespace

TEST_CASE("each way of saving gives one report, once the save has ended")
{
    for (const char* way : {"in-place", "pages", "cut", "rename"}) {
        CAPTURE(way);
        WatcherFixture f;
        savedElsewhere(way, f.state);
        CHECK(reportsWithin(f.watcher, 600ms) == 1);
        // And the next save of the same file, too.
        savedElsewhere(way, f.state);
        CHECK(reportsWithin(f.watcher, 600ms) == 1);
    }
}

TEST_CASE_FIXTURE(WatcherFixture, "a writer that keeps the file open is reported once it pauses")
{
    // It writes, holds the file open for a second, then closes it.
    SavingRun run(ZORVAK_SAVING_PROGRAM, {"in-place", nameOf(state), "1000"});
    bool reportedWhileOpen = false;
    int reports = reportsWithin(watcher, 1500ms,
                                [&] { reportedWhileOpen = reportedWhileOpen || run.running(); });
    CHECK(run.wait() == 0);
    reports += reportsWithin(watcher, 600ms);
    CHECK(reportedWhileOpen); // its pause, before it closed
#ifndef _WIN32
    CHECK(reports == 2); // and its close
#else
    CHECK(reports >= 1); // Windows tells no close
#endif
}

TEST_CASE_FIXTURE(WatcherFixture, "another slot in the folder gives no report")
{
    savedElsewhere("in-place", otherSlot);
    savedElsewhere("cut", otherSlot);
    CHECK(reportsWithin(watcher, 600ms) == 0);
}

TEST_CASE_FIXTURE(WatcherFixture, "a state deleted and made again is followed")
{
    savedElsewhere("delete", state);
    CHECK(reportsWithin(watcher, 400ms) == 0);
    savedElsewhere("create", state);
    // The new name is reported, and its close too where the watch came in time.
    const int reports = reportsWithin(watcher, 600ms);
    CHECK(reports >= 1);
    CHECK(reports <= 2);
    // From then on it is watched as before.
    savedElsewhere("in-place", state);
    CHECK(reportsWithin(watcher, 600ms) == 1);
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
