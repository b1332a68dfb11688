// The editor's promises beside a running emulator, checked by simulation after every step:
// every call position of two saves in a row, under both sharing rules, with one emulator save,
// one fault or one event during a dialog at a time; and the shortest failures found so far.

#include "support/Simulation.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using zorvak::FileError;
using Rule = SimulatedDisk::Rule;

namespace {

const char* nameOf(Rule rule)
{
    return rule == Rule::Posix ? "Posix" : "Windows";
}

struct Base {
    const char* name;
    std::vector<Step> steps;
};

// Two saves in a row after a load, with edits, a conflict, a return, the caret, typing between
// a save and the next, the watch's reports, and a meter above 48 among them.
const std::vector<Base>& bases()
{
    static const std::vector<Base> list{
        {"edits, then two saves", {load(), type(16, "9"), type(8, "77"), save(), save()}},
        {"a conflict answered No, then Yes",
         {load(), type(16, "7"), type(0, "5"), emulatorSaves({{16, 2}}), save(), save(),
          answerYes().inDialog(0)}},
        {"nothing typed", {load(), save(), save()}},
        {"a return after the emulator saved, then two saves",
         {load(), type(16, "9"), emulatorSaves({{0, 77}, {13, 60}}), cameBack(), save(), save()}},
        {"the caret in a box the emulator moves, a return, then two saves",
         {load(), type(16, "9"), placeCaret(0), emulatorSaves({{0, 77}}), cameBack(), save(),
          save()}},
        {"typing between a save and the next",
         {load(), type(16, "9"), save(), typeBack(16), type(0, "5"), save()}},
        {"the watch reporting after each save",
         {load(), type(16, "9"), save(), watchReports(), type(0, "5"), save(), watchReports()}},
    };
    return list;
}

// The events tried at every call position: among them a third value on Lives (neither the
// question's 7 nor its 2), the very value the person typed there (9), and a save that moves
// only the span's last byte (Sec.).
std::vector<Step> emulatorEvents()
{
    return {
        emulatorSaves({{16, 2}}),
        emulatorSaves({{16, 9}}),
        emulatorSaves({{15, 59}}),
        emulatorSaves({{0, 77}, {13, 30}}),
        emulatorSaves({{13, 100}, {12, 47}}, true),
        emulatorSaves({}, true),
        emulatorSaves({}, false, true),
        emulatorBeginsSave({{16, 2}, {15, 1}}, true),
        emulatorRewrites(),
        emulatorReplaces({{1, 99}}),
        emulatorResizes(5000),
        emulatorResizes(8000),
    };
}

std::vector<Step> faults()
{
    return {diskFails(FileError::DiskError), diskFails(FileError::NoSpace, 1),
            diskFails(FileError::InUse), diskFails(FileError::NotFound)};
}

// The events tried during each dialog: the person's and the emulator's.
std::vector<Step> dialogEvents()
{
    std::vector<Step> events{
        type(16, "200"), type(16, "300"), type(0, "5"),   type(13, "60"),          typeBack(16),
        typeSame(16),    cameBack(),      load(),         load(LoadChoice::Other), save(),
        about(),         exitEditor(),    watchReports(), quietTimePasses(),       reportsLost(),
        driveQueried(),
    };
    for (const Step& step : emulatorEvents())
        events.push_back(step);
    return events;
}

// Where inside a read of the span `event` may land. A real copy tears between any two bytes, and
// here too; but a stop inside a read only decides which of the event's own bytes the read copies
// before the event and which after, so every stop between the same two of them gives the same
// read and the same run, and a stop before the first or after the last gives the read before or
// after the event, which the call positions try. One point stands for each stretch between two
// bytes of the span that the event moves (the page boundary for the stretch it lies in); an
// event that moves one byte of the span, or none, has none.
std::vector<std::uint64_t> chunkPointsOf(const Step& event)
{
    constexpr std::uint64_t spanStart = 3612;
    constexpr std::uint64_t spanEnd = 3612 + 3386;
    constexpr std::uint64_t page = 4096;
    std::vector<std::uint64_t> moved;
    for (const std::uint64_t offset : Simulation::offsetsMovedBy(event)) {
        if (offset >= spanStart && offset < spanEnd)
            moved.push_back(offset);
    }
    std::vector<std::uint64_t> points;
    for (std::size_t i = 0; i + 1 < moved.size(); ++i) {
        const bool pageBetween = moved[i] < page && moved[i + 1] >= page;
        points.push_back(pageBetween ? page : moved[i] + 1);
    }
    return points;
}

// The kinds of read a run makes, named by the step that made it and its open.
enum class ReadKind { Load, Return, SavesRead, ReadBack, Other };
constexpr const char* readKindNames[] = {"a Load", "a return", "the save's read", "the read-back",
                                         "other"};

ReadKind kindOf(const Step& step, const SeamFile::CallRecord& read)
{
    if (read.access == zorvak::ByteFile::Access::ReadWrite)
        return ReadKind::SavesRead;
    switch (step.kind) {
    case StepKind::Load:
        return ReadKind::Load;
    case StepKind::CameBack:
        return ReadKind::Return;
    case StepKind::Save:
        return ReadKind::ReadBack;
    default:
        return ReadKind::Other;
    }
}

struct Tally {
    int runs = 0;
    int windowHits = 0;
    std::array<int, 5> atChunkPoints{};
};

void check(Rule rule, const SimulationStart& start, const std::vector<Step>& steps, Tally& tally)
{
    Simulation simulation(rule, start);
    const std::optional<std::string> failure = simulation.run(steps);
    ++tally.runs;
    tally.windowHits += simulation.windowHits();
    if (failure) {
        FAIL_CHECK(*failure << "\n  rule " << std::string(nameOf(rule)) << ", start \""
                            << std::string(start.name) << "\"\n  steps " << describe(steps));
    }
}

// Every run of each base with one of `events` inserted: at each call of each of its steps,
// before and after it; inside each of its reads of the span, at each chunk point, the read's
// parts copied in turn or the last first; or in each dialog any of its steps shows.
void explore(const std::vector<Step>& events, bool atCalls, bool inReads, bool inDialogs)
{
    Tally tally;
    for (const Rule rule : {Rule::Posix, Rule::Windows}) {
        for (const SimulationStart& start : simulationStarts()) {
            for (const Base& base : bases()) {
                Simulation plain(rule, start);
                const std::optional<std::string> failure = plain.run(base.steps);
                REQUIRE_MESSAGE(!failure, std::string(base.name) << ": " << failure.value_or(""));
                const auto& counts = plain.stepCalls();
                // Where each step that runs now stands in `base.steps`, with its own schedule
                // after it.
                std::vector<std::size_t> nowAt;
                for (std::size_t i = 0; i < base.steps.size(); ++i) {
                    if (base.steps[i].time == StepTime::Now)
                        nowAt.push_back(i);
                }
                for (std::size_t n = 0; n < nowAt.size() && n < counts.size(); ++n) {
                    const Simulation::StepCalls& step = counts[n];
                    // Each run's events, scheduled after the step they happen in.
                    std::vector<std::pair<std::vector<Step>, ReadKind>> placed;
                    for (const Step& event : events) {
                        for (int call = 0; atCalls && call < step.calls; ++call) {
                            placed.push_back({{event.before(call)}, ReadKind::Other});
                            placed.push_back({{event.after(call)}, ReadKind::Other});
                            const auto& record =
                                plain.file().calls()[static_cast<std::size_t>(step.first + call)];
                            if (!inReads || record.call != SeamFile::Call::Read || !record.ok)
                                continue;
                            // The read's two parts copied in turn, and the last first.
                            const ReadKind kind = kindOf(base.steps[nowAt[n]], record);
                            for (const std::uint64_t point : chunkPointsOf(event)) {
                                placed.push_back({{event.within(call, point)}, kind});
                                placed.push_back({{diskCopies(Order::Descending).before(call),
                                                   event.within(call, point)},
                                                  kind});
                            }
                        }
                        for (int dialog = 0; inDialogs && dialog < step.dialogs; ++dialog)
                            placed.push_back({{event.inDialog(dialog)}, ReadKind::Other});
                    }
                    for (const auto& [scheduled, kind] : placed) {
                        std::vector<Step> steps = base.steps;
                        const auto at = steps.begin() + static_cast<std::ptrdiff_t>(nowAt[n] + 1);
                        steps.insert(at, scheduled.begin(), scheduled.end());
                        check(rule, start, steps, tally);
                        const Step& event = scheduled.back();
                        if (event.time == StepTime::Within)
                            ++tally.atChunkPoints[static_cast<std::size_t>(kind)];
                        if (event.time == StepTime::InDialog) {
                            steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(nowAt[n] + 2),
                                         answerYes().inDialog(event.at));
                            check(rule, start, steps, tally);
                        }
                    }
                }
            }
        }
    }
    MESSAGE(tally.runs << " runs; an emulator save landed between a save's read and its "
                          "writes "
                       << tally.windowHits << " times");
    if (inReads) {
        std::string points;
        for (std::size_t k = 0; k < tally.atChunkPoints.size(); ++k) {
            if (tally.atChunkPoints[k] > 0)
                points += std::string(points.empty() ? "" : ", ") + readKindNames[k] + " " +
                          std::to_string(tally.atChunkPoints[k]);
        }
        MESSAGE("runs with the event inside a read, at a chunk point: " << points);
    }
}

} // namespace

// The shortest failures the simulation found, each kept as it was printed, with its call numbers
// moved on where the save came to read the state twice, so that each still tests what its name
// says: the save's open is 0, its size 1, its identity 2, its reads 3 and 4, its writes from 5.
TEST_CASE("the shortest failures found stay mended")
{
    const struct {
        const char* name;
        Rule rule;
        std::size_t start;
        std::vector<Step> steps;
    } cases[] = {
        {"a held write not confirmed was asked about as the person's edit",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), emulatorSaves({{12, 255}}).after(5)}},
        {"a held write not confirmed kept its box from following",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), emulatorSaves({{12, 9}}).after(5)}},
        {"a held write not confirmed was written again as the person's",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), diskFails(FileError::AccessDenied).before(6)}},
        {"a held write not confirmed, under the Windows rule",
         Rule::Windows,
         0,
         {load(LoadChoice::State), emulatorBeginsSave({{12, 255}}), emulatorEndsSave(), save(),
          emulatorBeginsSave({{12, 200}}).after(7)}},
        {"an emulator save between the save's read and its writes, moving no other field",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), emulatorSaves({}, true).after(4)}},
        {"a box changed during the question, written under the Yes given to another value",
         Rule::Posix,
         0,
         {load(LoadChoice::State), type(0, "255"), emulatorSaves({{0, 7}}), save(),
          answerYes().inDialog(0), type(0, " 12 ").inDialog(0)}},
        {"a box out of range after the question: nothing written, yet Done",
         Rule::Posix,
         0,
         {load(LoadChoice::State), type(16, "7"), type(0, "5"), emulatorSaves({{16, 2}}), save(),
          type(16, "300").inDialog(0), answerYes().inDialog(0)}},
        {"a Load during the question redirected the save",
         Rule::Posix,
         0,
         {load(LoadChoice::State), type(16, "7"), emulatorSaves({{16, 2}}), save(),
          load(LoadChoice::Other).inDialog(0), answerYes().inDialog(0)}},
        {"a Save chosen during a warning ran inside it",
         Rule::Windows,
         0,
         {load(LoadChoice::State), save(), diskFails(FileError::NoSpace).before(0),
          save().inDialog(0)}},
        // POSIX's window: the cut took only the byte the save then wrote, and no reader can
        // tell the state from one the emulator never cut.
        {"a state cut short by the byte the save then writes",
         Rule::Posix,
         0,
         {load(LoadChoice::State), emulatorResizes(6998), type(15, "2"), save(),
          emulatorResizes(6997).after(4)}},
        // The emulator saves the whole state while the save's read is between its first page
        // and the rest: the read holds Lives from before that save and Sec. from after it.
        {"a save planned from a read torn by the emulator's save, and wrote Lives over its 2",
         Rule::Posix,
         0,
         {load(LoadChoice::State), type(16, "7"), save(),
          emulatorSaves({{16, 2}, {15, 35}}).within(3, 4096)}},
        // The save's own writes, read back, are no save of another program's to follow.
        {"the editor's own save followed by a read at the watch's next report",
         Rule::Posix,
         0,
         {load(LoadChoice::State), type(16, "9"), save(), watchReports()}},
        // Found by the explorer: the report came while the warning of a save that failed
        // part-way was open, before that save had ended.
        {"a report during the warning of a save that wrote part of itself, taken for its own",
         Rule::Posix,
         0,
         {load(LoadChoice::State), watchReports(), type(12, "30"), save(),
          diskFails(FileError::AccessDenied).before(6), watchReports().inDialog(0)}},
        // Found by the explorer: under Windows a report waits for the quiet time, and a report
        // before it has nothing to say yet, and forgets nothing.
        {"a save that wrote part of itself, reported only once the quiet time passed",
         Rule::Windows,
         0,
         {load(LoadChoice::State), type(8, "60"), save(),
          diskFails(FileError::NoSpace, 1).before(5), watchReports(), quietTimePasses()}},
        // Found by the explorer: a follow whose read failed leaves the boxes to the next return.
        {"a report whose read failed, then a return",
         Rule::Posix,
         0,
         {load(LoadChoice::State), emulatorSaves({{14, 2}}), watchReports(),
          diskFails(FileError::NotFound).before(3), cameBack()}},
        // Found by the explorer: a box the person typed back to what it showed keeps their text
        // until the next read, though the state moved before they typed.
        {"a box typed back to what it showed, after a report that could not change it",
         Rule::Posix,
         0,
         {load(LoadChoice::State), emulatorSaves({{15, 0}}), type(15, ""), watchReports(),
          typeBack(15)}},
        {"a report lost, caught up at the return",
         Rule::Windows,
         0,
         {load(LoadChoice::State), emulatorSaves({{14, 47}}), reportsLost(), cameBack()}},
        {"a save of the emulator's that keeps the state open, reported once the quiet time passed",
         Rule::Posix,
         0,
         {load(LoadChoice::State), emulatorBeginsSave({{16, 2}, {15, 1}}), watchReports(),
          quietTimePasses(), emulatorEndsSave(), watchReports()}},
        {"the drive's removal asked about, an emulator save, then the removal failed",
         Rule::Windows,
         0,
         {load(LoadChoice::State), driveQueried(), emulatorSaves({{14, 2}}), watchReports(),
          removalFailed(), emulatorSaves({{13, 9}}), quietTimePasses()}},
        // Found by the explorer: the removal failed during a save that then read the state
        // last, so no read followed at its end, and the state stayed unwatched.
        {"the drive's removal failed during a save's question",
         Rule::Windows,
         0,
         {load(LoadChoice::State), driveQueried(), type(14, "30"), emulatorReplaces({{14, 255}}),
          save(), answerYes().inDialog(0), removalFailed().inDialog(0)}},
        {"Exit chosen during a warning closed the window under it",
         Rule::Posix,
         0,
         {load(LoadChoice::State), save(), exitEditor().inDialog(0),
          diskFails(FileError::DiskError, 1).before(0)}},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        Simulation simulation(c.rule, simulationStarts()[c.start]);
        const std::optional<std::string> failure = simulation.run(c.steps);
        CHECK_MESSAGE(!failure, failure.value_or(""));
    }
}

TEST_CASE("every call position and chunk point of two saves, with one emulator save, under "
          "each sharing rule")
{
    explore(emulatorEvents(), true, true, false);
}

TEST_CASE("every call position of two saves, with one fault")
{
    explore(faults(), true, false, false);
}

TEST_CASE("one event during each dialog of two saves")
{
    explore(dialogEvents(), false, false, true);
}
