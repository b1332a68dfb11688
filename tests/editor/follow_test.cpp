// The editor model following the state it loaded as another program saves it: a watch's report
// reads the state as a return does (what a return does is the model suite's), and the watch is
// set, kept, dropped and emptied where the model's promises need it.

#include "editor/EditorModel.h"
#include "support/ModelFixture.h"
#include "support/WatchDouble.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace zorvak;
using Call = SeamFile::Call;

namespace {

// The model, with watches a test drives, and the first state loaded.
struct FollowFixture : ModelFixture {
    // The test watch maker is installed before the first Load so that Load sets a watch. The view,
    // log and busy count are then cleared so each test sees only its own effects.
    FollowFixture()
    {
        model.followWith(watches.maker());
        load(firstPath);
        REQUIRE(messages.empty());
        view.events.clear();
        watches.clearLog();
        view.busyShown = 0;
    }

    // The file calls made from call `from` on, by kind.
    std::vector<Call> callsFrom(int from) const
    {
        std::vector<Call> made;
        // Call positions are ints to match callCount, and each one is cast for the vector index.
        for (int i = from; i < file.callCount(); ++i)
            made.push_back(file.calls()[static_cast<std::size_t>(i)].call);
        return made;
    }
    bool logged(const std::string& entry) const
    {
        return std::find(watches.log().begin(), watches.log().end(), entry) != watches.log().end();
    }

    // Built on the fixture's seam file, so each watch or drain entry in its log carries the file
    // call count at which it happened.
    WatchDouble watches{file};
};

// The calls of one silent read of the whole state, with no identity check, unlike a save's.
const std::vector<Call> oneRead{Call::Open, Call::Size, Call::Read, Call::Close};

} // namespace

TEST_CASE_FIXTURE(FollowFixture, "a report reads the state once, silently, with no busy pointer")
{
    type(16, "7");
    emulatorSaves(firstPath, {{16, 2}, {0, 50}});
    // Marks the emulator's write as finished, so the next report has something to take.
    watches.saveEnded(firstPath);
    const int before = file.callCount();

    model.watchReported();

    CHECK(shown(0) == "50");
    CHECK(shown(16) == "7"); // the person's
    CHECK(callsFrom(before) == oneRead);
    CHECK(view.busyShown == 0);
    CHECK(messages.empty());
    CHECK(asked.empty());

    // Nothing more to take: no read.
    const int after = file.callCount();
    model.watchReported();
    CHECK(file.callCount() == after);
}

TEST_CASE_FIXTURE(FollowFixture, "a report during a dialog waits until the command ends")
{
    SUBCASE("then reads once, however many saves came meanwhile")
    {
        int callsInDialog = -1;
        whileOpenDialog = [&] {
            const int before = file.callCount();
            // Two saves and two reports inside the dialog make no reads. After Load is cancelled,
            // a single read takes the last value, 5.
            for (const std::uint8_t lives : {4, 5}) {
                emulatorSaves(firstPath, {{16, lives}});
                watches.saveEnded(firstPath);
                model.watchReported();
            }
            callsInDialog = file.callCount() - before;
        };
        const int before = file.callCount();
        model.commandChosen(Command::Load); // cancelled
        CHECK(callsInDialog == 0);
        CHECK(callsFrom(before) == oneRead);
        CHECK(shown(16) == "5");
    }
    SUBCASE("and none where the command read the state after its dialog")
    {
        whileOpenDialog = [&] {
            emulatorSaves(firstPath, {{16, 4}});
            watches.saveEnded(firstPath);
            model.watchReported();
        };
        const int before = file.callCount();
        // The Load reads the state after its dialog, and the save made meanwhile is already in it,
        // so no separate follow read is added.
        load(firstPath);
        CHECK(callsFrom(before) == oneRead); // the Load's own
        CHECK(shown(16) == "4");
    }
}

TEST_CASE_FIXTURE(FollowFixture, "a Load watches its state before reading it; a failed one keeps "
                                 "the old watch")
{
    SUBCASE("a Load that succeeds")
    {
        const int before = file.callCount();
        load(secondPath);
        // The new watch is set at the count before Load's first file call, so before it reads, and
        // the old watch is dropped afterwards.
        CHECK(watches.log() == std::vector<std::string>{"watch " + std::string(secondPath) +
                                                            " at " + std::to_string(before),
                                                        "gone " + std::string(firstPath)});
        CHECK(view.waitedOn != nullptr);
        emulatorSaves(secondPath, {{3, 33}});
        watches.saveEnded(secondPath);
        model.watchReported();
        CHECK(shown(3) == "33");
    }
    SUBCASE("a Load that fails")
    {
        // A failed Load drops the watch it set on the short file and keeps the one it held on the
        // first file, which stays live and followed.
        const StateWatch* held = view.waitedOn;
        load(shortPath);
        REQUIRE(messages.size() == 1);
        CHECK(view.waitedOn == held);
        CHECK(logged("gone " + std::string(shortPath)));
        CHECK(watches.live() == 1);
        emulatorSaves(firstPath, {{3, 34}});
        watches.saveEnded(firstPath);
        model.watchReported();
        CHECK(shown(3) == "34");
    }
}

TEST_CASE_FIXTURE(FollowFixture, "a save forgets its own writes between its close and its "
                                 "read-back, and only where one follows")
{
    SUBCASE("a save that wrote")
    {
        type(16, "7");
        const int before = file.callCount();
        save();
        REQUIRE(messages.empty());
        // The save's open, size, identity, two reads, a write, flush and close; then the drain,
        // then the read-back's open.
        const std::vector<Call> made = callsFrom(before);
        const auto close = std::find(made.begin(), made.end(), Call::Close);
        REQUIRE(close != made.end());
        // Position of the first call after the save's close. The drain must be logged at that
        // count, and the call found there must be the read-back's open.
        const int closedAt = before + static_cast<int>(close - made.begin()) + 1;
        CHECK(logged("drain " + std::string(firstPath) + " at " + std::to_string(closedAt)));
        CHECK(file.calls()[static_cast<std::size_t>(closedAt)].call == Call::Open);
    }
    SUBCASE("a save with nothing to write")
    {
        // Nothing was typed, so the save writes nothing and no drain is logged at all.
        save();
        CHECK(
            !logged("drain " + std::string(firstPath) + " at " + std::to_string(file.callCount())));
        CHECK(std::none_of(watches.log().begin(), watches.log().end(),
                           [](const std::string& entry) { return entry.rfind("drain", 0) == 0; }));
    }
}

TEST_CASE_FIXTURE(FollowFixture, "the time a burst is given is passed to the window, and a report "
                                 "comes once it has passed")
{
    const auto soon = StateWatch::Clock::now() + std::chrono::milliseconds(200);
    // A burst still running yields a wake time for the view's timer. A burst already over lets the
    // report read and clears the wake time.
    watches.burstUntil(firstPath, soon);
    model.watchReported(); // the burst's first write
    CHECK(view.wake == soon);

    const auto past = StateWatch::Clock::now() - std::chrono::milliseconds(1);
    emulatorSaves(firstPath, {{2, 22}});
    watches.burstUntil(firstPath, past);
    model.watchReported(); // the window's timer
    CHECK(shown(2) == "22");
    CHECK(!view.wake);
}

TEST_CASE_FIXTURE(FollowFixture, "a watch let go of, as before a drive is removed, is set again "
                                 "before the next read")
{
    model.letGoOfWatch();
    CHECK(view.waitedOn == nullptr);
    CHECK(watches.live() == 0);
    CHECK(logged("gone " + std::string(firstPath)));

    // Nothing is watched: a save ends unseen until the state is watched again.
    emulatorSaves(firstPath, {{4, 44}});
    watches.saveEnded(firstPath);
    const int before = file.callCount();
    model.watchReported();
    CHECK(file.callCount() == before);

    // A pointer to an argument-free EditorModel member, so both ways of setting the watch again
    // share one subcase body.
    struct Again {
        const char* name;
        void (EditorModel::*event)();
    };
    for (const Again& again : {Again{"the removal was refused", &EditorModel::watchAgain},
                               Again{"the person came back", &EditorModel::cameBack}}) {
        SUBCASE(again.name)
        {
            watches.clearLog();
            (model.*again.event)();
            REQUIRE(!watches.log().empty());
            CHECK(watches.log().front() ==
                  "watch " + std::string(firstPath) + " at " + std::to_string(before));
            CHECK(callsFrom(before) == oneRead);
            CHECK(shown(4) == "44");
            CHECK(view.waitedOn != nullptr);
            CHECK(watches.live() == 1);

            // Once watched again, it stays: a second call reads nothing more.
            const int after = file.callCount();
            model.watchAgain();
            CHECK(file.callCount() == after);
        }
    }
}

// A refused watch is silent: Load still shows the state, and the next Load asks for a watch again.
TEST_CASE_FIXTURE(ModelFixture, "where no watch can be had, nothing is said, and the next Load "
                                "tries again")
{
    WatchDouble watches(file);
    model.followWith(watches.maker());
    watches.refuseWatches(true);
    load(firstPath);
    CHECK(messages.empty());
    CHECK(view.waitedOn == nullptr);
    CHECK(shown(0) == std::to_string(sampleFieldBytes()[0]));

    watches.refuseWatches(false);
    load(firstPath);
    CHECK(view.waitedOn != nullptr);
    CHECK(watches.live() == 1);
}
