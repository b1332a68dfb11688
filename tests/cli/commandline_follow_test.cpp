// `zorvak-state show --follow`, in process, over watches and a clock the test drives: what it
// prints at the start and at each save, what it says on standard error, and how it ends. The
// real watch, the real wait and the signals are the executable's suite's.

#include "CommandLineFixture.h"
#include "support/WatchDouble.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using zorvak::FollowWorld;
using Woke = FollowWorld::Woke;
using namespace std::chrono_literals;

namespace {

// What happens while the follow waits, in turn: each step may change the state, and then ends
// the wait in its way. Once the steps are done, the reader goes away, which ends the follow.
struct Step {
    // Runs after the clock has moved by later; an empty action leaves the state as it is.
    std::function<void()> action;
    Woke woke = Woke::Watch;
    std::chrono::milliseconds later{0}; // how far the clock moves on first
};

// Runs the follow through a FollowWorld whose watch, wait, clock, time of day and output all
// belong to the fixture, so each wait the program makes takes the next Step in turn.
struct FollowFixture : CommandLineFixture {
    FollowFixture()
    {
        world.makeWatch = watches.maker();
        world.wait = [this](const zorvak::StateWatch&,
                            std::optional<FollowWorld::TimePoint> until) {
            // Stores each wait's deadline as an offset from start, or nothing for a wait with no
            // deadline; a deadline 200 ms after start is stored as 200 ms.
            waitedUntil.push_back(until ? std::optional(*until - start) : std::nullopt);
            // Once the steps run out, the reader is gone, and the tests then expect OutputFailed
            // with a broken-pipe message.
            if (next == steps.size())
                return Woke::ReaderGone;
            const Step& step = steps[next++];
            clock += step.later;
            if (step.action)
                step.action();
            return step.woke;
        };
        world.now = [this] { return clock; };
        // A fixed time of day gives each change line a known stamp.
        world.timeOfDay = [] { return std::string("12:04:31"); };
        world.writeOut = [this](const std::string& text) -> std::optional<std::string> {
            // The returned text is the reason the program reports for a failed write.
            if (outputFails)
                return std::string("No space left on device");
            printed += text;
            return std::nullopt;
        };
        world.writeErr = [this](const std::string& text) { said += text; };
    }

    ExitCode follow(const std::vector<std::string>& arguments)
    {
        return zorvak::runCommandLine(arguments, file, out, err, input, &world);
    }
    // The emulator saves `changes` (field, byte) into the state, and its watch reports.
    Step saves(const std::vector<std::pair<std::size_t, std::uint8_t>>& changes)
    {
        return {[this, changes] {
                    // Reads the state now on disk, so each change builds on the earlier steps and
                    // not on the sample.
                    FieldBytes bytes = fieldBytesOf(readWholeFile(first));
                    for (const auto& [field, byte] : changes)
                        bytes[field] = byte;
                    writeWholeFile(first, makeState(bytes));
                    // Tells the watch double that a save of first has ended, which is what makes
                    // the wait return Watch.
                    watches.saveEnded(name(first));
                },
                Woke::Watch};
    }
    Step writes(const std::string& bytes)
    {
        return {[this, bytes] {
                    // Writes the bytes as they are, so a step can leave a cut-short or altered
                    // state.
                    writeWholeFile(first, bytes);
                    watches.saveEnded(name(first));
                },
                Woke::Watch};
    }
    Step deleted()
    {
        return {[this] {
                    // The report after removal makes the follow try to read a file that is no
                    // longer there.
                    fs::remove(first);
                    watches.saveEnded(name(first));
                },
                Woke::Watch};
    }

    WatchDouble watches{file};
    FollowWorld world;
    std::vector<Step> steps;
    std::size_t next = 0;
    // The clock starts at start and moves by each step's later before its action runs.
    const FollowWorld::TimePoint start{};
    FollowWorld::TimePoint clock{};
    std::vector<std::optional<zorvak::StateWatch::Clock::duration>> waitedUntil;
    bool outputFails = false;
    std::string printed;
    std::string said;
};

} // namespace

TEST_CASE_FIXTURE(FollowFixture, "it prints the state, then a line at each save that changes a "
                                 "value, until its reader goes away")
{
    // Trace: the first save sets lives 5→2, seconds 3→35 and life-energy 48→30; the next two leave
    // every field as it is; the sample rewritten with byte 10 changed brings those three back; the
    // last sets power 30→31.
    steps = {saves({{16, 2}, {15, 35}, {12, 30}}), saves({}), saves({{16, 2}}),
             writes(makeState(sampleFieldBytes()).replace(10, 1, "x")), saves({{13, 31}})};
    ExitCode code = follow({"show", "--follow", name(first)});

    // The follow ends only when its reader goes, and that ends with OutputFailed.
    CHECK(code == ExitCode::OutputFailed);
    const std::vector<std::string> lines = linesOf(printed);
    // Eighteen table lines, plus one line for each of the three saves that changed a value.
    REQUIRE(lines.size() == 21);
    // The table, as show prints it: a heading and the seventeen rows.
    CHECK(wordsOf(lines[1]) == std::vector<std::string>{"remote-ammo-1", "0"});
    CHECK(wordsOf(lines[13]) == std::vector<std::string>{"lives", "5"});
    CHECK(lines[18] == "12:04:31 lives 5 -> 2, seconds 3 -> 35, life-energy 48 -> 30");
    // A save that changes none of the values, or a byte outside them, prints nothing; a change is
    // counted against what was printed last.
    CHECK(lines[19] == "12:04:31 lives 2 -> 5, seconds 35 -> 3, life-energy 30 -> 48");
    CHECK(lines[20] == "12:04:31 power 30 -> 31");
    CHECK(said == "zorvak-state: write error: Broken pipe\n");
}

TEST_CASE_FIXTURE(FollowFixture, "with --json, a compact object a line: at once, then at each "
                                 "save that changes a value")
{
    // The second save sets lives to 2 again and prints nothing, so three lines: the first object
    // and two changes.
    steps = {saves({{16, 2}}), saves({{16, 2}}), saves({{15, 35}})};
    CHECK(follow({"show", "-f", "--json", name(first)}) == ExitCode::OutputFailed);
    const std::vector<std::string> lines = linesOf(printed);
    REQUIRE(lines.size() == 3);
    for (const std::string& line : lines) {
        CHECK(line.find("\n") == std::string::npos);
        CHECK(line.find(": ") == std::string::npos); // compact
    }
    // Each the same object as one entry of show --json's list.
    CHECK(run({"show", "--json", name(first)}) == ExitCode::Done);
    // The last object equals show --json's entry for the file as the follow left it.
    CHECK(nlohmann::json::parse(lines[2]) == nlohmann::json::parse(out.str())[0]);
    CHECK(nlohmann::json::parse(lines[0])["values"]["lives"] == 5);
    CHECK(nlohmann::json::parse(lines[1])["values"]["lives"] == 2);
    CHECK(nlohmann::json::parse(lines[2])["values"]["seconds"] == 35);
}

TEST_CASE_FIXTURE(FollowFixture, "a state it cannot read is said once on standard error, and "
                                 "printed as a save is once it can be read again")
{
    SUBCASE("deleted, then made again")
    {
        FieldBytes back = sampleFieldBytes();
        back[16] = 4;
        // Both deletions leave the file unreadable, but the reason is said only once; the
        // rewritten state's lives 4 is compared with the 5 printed last.
        steps = {deleted(), deleted(), writes(makeState(back))};
        CHECK(follow({"show", "--follow", name(first)}) == ExitCode::OutputFailed);
        CHECK(linesOf(said).size() == 2); // the one message, and the write error at the end
        CHECK(said.rfind("zorvak-state: " + name(first) + ": cannot read: ", 0) == 0);
        CHECK(linesOf(printed).back() == "12:04:31 lives 5 -> 4");
    }
    SUBCASE("not there at the start: the first state read is printed whole")
    {
        fs::remove(first);
        steps = {writes(original)};
        CHECK(follow({"show", "--follow", name(first)}) == ExitCode::OutputFailed);
        CHECK(said.rfind("zorvak-state: " + name(first) + ": cannot read: ", 0) == 0);
        // The whole table, heading and seventeen rows, printed at the first successful read.
        CHECK(linesOf(printed).size() == 18);
    }
}

TEST_CASE_FIXTURE(FollowFixture, "a state cut short is said only where no save comes within the "
                                 "quiet time")
{
    // A 100-byte state is shorter than the least size, so it reads as cut short.
    const std::string cut = makeState(sampleFieldBytes(), 100);
    SUBCASE("a save comes: nothing said")
    {
        // The cut state is seen at time 0; a timed wake 100 ms later finds the whole state back; a
        // save then sets lives 5→6.
        steps = {writes(cut),
                 {[this] { writeWholeFile(first, original); }, Woke::Time, 100ms},
                 saves({{16, 6}})};
        CHECK(follow({"show", "--follow", name(first)}) == ExitCode::OutputFailed);
        CHECK(said == "zorvak-state: write error: Broken pipe\n");
        CHECK(linesOf(printed).back() == "12:04:31 lives 5 -> 6");
        // After the cut, it waited until 0.2 s after it.
        REQUIRE(waitedUntil.size() >= 2);
        // The cut was seen while the clock stood at start, so a deadline 200 ms after start is 200
        // ms after the cut.
        CHECK(
            waitedUntil[1] ==
            std::optional(std::chrono::duration_cast<zorvak::StateWatch::Clock::duration>(200ms)));
    }
    SUBCASE("none comes: said once")
    {
        // Two 100 ms wakes bring the clock to the 200 ms deadline, and the cut is said then; the
        // 300 ms wake after it adds nothing.
        steps = {
            writes(cut), {{}, Woke::Time, 100ms}, {{}, Woke::Time, 100ms}, {{}, Woke::Time, 300ms}};
        CHECK(follow({"show", "--follow", name(first)}) == ExitCode::OutputFailed);
        const std::vector<std::string> lines = linesOf(said);
        // The cut-short message and the write error said at the end.
        REQUIRE(lines.size() == 2);
        CHECK(lines[0].find("only 100 bytes long") != std::string::npos);
    }
}

TEST_CASE_FIXTURE(FollowFixture, "where no watch can be had, or its folder goes, it says why and "
                                 "ends with 1")
{
    SUBCASE("none can be had")
    {
        // With every watch refused, the follow fails before any table is printed.
        watches.refuseWatches(true);
        CHECK(follow({"show", "--follow", name(first)}) == ExitCode::FileRefused);
        CHECK(printed.empty());
    }
    SUBCASE("its folder goes")
    {
        // The table is printed first; the folder then goes at the first wait.
        steps = {{[this] { watches.folderGone(); }, Woke::Watch}};
        CHECK(follow({"show", "--follow", name(first)}) == ExitCode::FileRefused);
        CHECK(linesOf(printed).size() == 18);
    }
    // In both subcases the only line on standard error is the cannot-follow reason, since the run
    // ends before its reader goes.
    CHECK(said.rfind("zorvak-state: " + name(first) + ": cannot follow: ", 0) == 0);
    CHECK(linesOf(said).size() == 1);
}

TEST_CASE_FIXTURE(FollowFixture, "output that cannot be written ends it with 4")
{
    outputFails = true;
    CHECK(follow({"show", "--follow", name(first)}) == ExitCode::OutputFailed);
    CHECK(said == "zorvak-state: write error: No space left on device\n");
    // The first write fails, so the follow ends before its first wait and no step is taken.
    CHECK(next == 0); // it never waited
}

TEST_CASE_FIXTURE(FollowFixture, "following takes one FILE, and only with show")
{
    // Each case pairs its arguments with the first line of standard error it expects after the
    // program's name.
    const struct {
        std::vector<std::string> arguments;
        const char* mistake;
    } cases[] = {
        {{"show", "--follow", "a.zst", "b.zst"}, "'--follow' follows one FILE"},
        {{"show", "-f", "-"}, "standard input ('-') cannot be followed: give a FILE"},
        {{"show", "--follow=1", "a.zst"}, "option '--follow' takes no value"},
        {{"set", "--follow", "a.zst", "lives=3"}, "unknown option '--follow' for 'set'"},
    };
    for (const auto& c : cases) {
        INFO(c.mistake);
        CHECK(follow(c.arguments) == ExitCode::Usage);
        CHECK(linesOf(err.str()).front() == std::string("zorvak-state: ") + c.mistake);
        // Clearing err makes front() read this case's first line, not an earlier case's.
        err.str({});
    }
    // Usage mistakes are caught before following starts: no watch is left open and no wait takes a
    // step.
    CHECK(watches.live() == 0);
    CHECK(next == 0);
}
