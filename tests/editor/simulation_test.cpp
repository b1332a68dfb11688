// The editor's promises beside a running emulator, checked by simulation after every step:
// every call position of two saves in a row, under both sharing rules, with one emulator save,
// one fault or one event during a dialog at a time; and the shortest failures found so far.

#include "support/Simulation.h"

#include <doctest/doctest.h>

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

// Two saves in a row after a load, with edits, a conflict, a return, and a meter above 48 among
// them.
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
    };
    return list;
}

// The events tried at every call position.
std::vector<Step> emulatorEvents()
{
    return {
        emulatorSaves({{16, 2}}),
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
        type(16, "200"), type(16, "300"), type(0, "5"), type(13, "60"),          typeBack(16),
        typeSame(16),    cameBack(),      load(),       load(LoadChoice::Other), save(),
        about(),         exitEditor(),
    };
    for (const Step& step : emulatorEvents())
        events.push_back(step);
    return events;
}

struct Tally {
    int runs = 0;
    int windowHits = 0;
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

// Every run of `base` with one of `events` inserted at each call of each of its saves, before
// and after it, or in each dialog any of its steps shows.
void explore(const std::vector<Step>& events, bool atCalls, bool inDialogs)
{
    Tally tally;
    for (const Rule rule : {Rule::Posix, Rule::Windows}) {
        for (const SimulationStart& start : simulationStarts()) {
            for (const Base& base : bases()) {
                Simulation plain(rule, start);
                const std::optional<std::string> failure = plain.run(base.steps);
                REQUIRE_MESSAGE(!failure, std::string(base.name) << ": " << failure.value_or(""));
                const auto& counts = plain.callsAndDialogs();
                // Where each step that runs now stands in `base.steps`, with its own schedule
                // after it.
                std::vector<std::size_t> nowAt;
                for (std::size_t i = 0; i < base.steps.size(); ++i) {
                    if (base.steps[i].time == StepTime::Now)
                        nowAt.push_back(i);
                }
                for (std::size_t n = 0; n < nowAt.size() && n < counts.size(); ++n) {
                    const auto [calls, dialogs] = counts[n];
                    std::vector<Step> placed;
                    for (const Step& event : events) {
                        for (int call = 0; atCalls && call < calls; ++call) {
                            placed.push_back(event.before(call));
                            placed.push_back(event.after(call));
                        }
                        for (int dialog = 0; inDialogs && dialog < dialogs; ++dialog)
                            placed.push_back(event.inDialog(dialog));
                    }
                    for (const Step& event : placed) {
                        std::vector<Step> steps = base.steps;
                        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(nowAt[n] + 1),
                                     event);
                        check(rule, start, steps, tally);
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
}

} // namespace

// The shortest failures the simulation found, each kept as it was printed.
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
         {load(LoadChoice::State), save(), emulatorSaves({{12, 255}}).after(4)}},
        {"a held write not confirmed kept its box from following",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), emulatorSaves({{12, 9}}).after(4)}},
        {"a held write not confirmed was written again as the person's",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), diskFails(FileError::AccessDenied).before(5)}},
        {"a held write not confirmed, under the Windows rule",
         Rule::Windows,
         0,
         {load(LoadChoice::State), emulatorBeginsSave({{12, 255}}), emulatorEndsSave(), save(),
          emulatorBeginsSave({{12, 200}}).after(6)}},
        {"an emulator save between the save's read and its writes, moving no other field",
         Rule::Posix,
         1,
         {load(LoadChoice::State), save(), emulatorSaves({}, true).after(3)}},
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
          emulatorResizes(6997).after(3)}},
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

TEST_CASE("every call position of two saves, with one emulator save, under each sharing rule")
{
    explore(emulatorEvents(), true, false);
}

TEST_CASE("every call position of two saves, with one fault")
{
    explore(faults(), true, false);
}

TEST_CASE("one event during each dialog of two saves")
{
    explore(dialogEvents(), false, true);
}
