// Long random runs of the editor beside a running emulator, checked after every step, with
// RapidCheck shrinking a failure to its shortest sequence. Every choice is an argument of the
// sequence, so the same seed gives the same runs.
//
//   simulation_explorer [--runs N] [--seed S]
//
// A failure prints its seed and its shortest sequence, as code for a regression case.

#include "support/Simulation.h"

#include <rapidcheck.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using zorvak::FileError;
using Rule = SimulatedDisk::Rule;

namespace {

namespace gen = rc::gen;

// A few fields, the meters among them, so that the person and the emulator meet on them often.
rc::Gen<std::size_t> fieldGen()
{
    return gen::element<std::size_t>(0, 8, 12, 13, 14, 15, 16);
}

rc::Gen<std::string> textGen()
{
    std::vector<std::string> texts;
    for (const TypedText& row : typedTexts())
        texts.emplace_back(row.text);
    return gen::elementOf(texts);
}

rc::Gen<std::uint8_t> byteGen()
{
    return gen::element<std::uint8_t>(0, 2, 7, 9, 30, 47, 48, 60, 200, 255);
}

rc::Gen<std::vector<std::pair<std::size_t, std::uint8_t>>> changesGen()
{
    return gen::resize(3, gen::container<std::vector<std::pair<std::size_t, std::uint8_t>>>(
                              gen::pair(fieldGen(), byteGen())));
}

rc::Gen<Step> beginsSaveGen()
{
    return gen::apply(
        [](const std::vector<std::pair<std::size_t, std::uint8_t>>& changes, bool spanBytes,
           bool outsideBytes, SaveKind kind, Order order, unsigned seed) {
            return emulatorBeginsSave(changes, spanBytes, outsideBytes, kind, order, seed);
        },
        changesGen(), gen::arbitrary<bool>(), gen::arbitrary<bool>(),
        gen::element(SaveKind::InPlace, SaveKind::InPlace, SaveKind::Pages, SaveKind::CutAndWrite,
                     SaveKind::Rename),
        gen::element(Order::Ascending, Order::Descending, Order::Scattered),
        gen::inRange(0U, 1000U));
}

rc::Gen<Step> emulatorGen()
{
    return gen::weightedOneOf<Step>({
        {6,
         gen::apply(emulatorSaves, changesGen(), gen::arbitrary<bool>(), gen::arbitrary<bool>())},
        {2, beginsSaveGen()},
        {2, gen::map(gen::element(1, 1, 2, 3, 5, 100, 3000), emulatorSaveGoesOn)},
        {2, gen::just(emulatorEndsSave())},
        {1, gen::just(emulatorRewrites())},
        {1, gen::apply(emulatorReplaces, changesGen())},
        {1, gen::map(gen::element<std::uint64_t>(5000, 6997, 6998, 8000), emulatorResizes)},
        {1, gen::just(reportsLost())},
    });
}

rc::Gen<Step> personGen()
{
    return gen::weightedOneOf<Step>({
        {8, gen::apply(type, fieldGen(), textGen())},
        {1, gen::map(fieldGen(), placeCaret)},
        {1, gen::map(fieldGen(), typeBack)},
        {1, gen::map(fieldGen(), typeSame)},
        {3, gen::just(cameBack())},
        {3, gen::just(watchReports())},
        {2, gen::just(quietTimePasses())},
        {1, gen::just(driveQueried())},
        {1, gen::just(removalFailed())},
        {2, gen::map(gen::element(LoadChoice::State, LoadChoice::State, LoadChoice::Other,
                                  LoadChoice::Short, LoadChoice::Missing, LoadChoice::Cancel),
                     load)},
        {6, gen::just(save())},
        {1, gen::just(about())},
    });
}

rc::Gen<Step> faultGen()
{
    return gen::apply(diskFails,
                      gen::element(FileError::DiskError, FileError::NoSpace, FileError::InUse,
                                   FileError::NotFound, FileError::AccessDenied),
                      gen::element<std::size_t>(0, 0, 1));
}

// The order in which a read or a write copies its parts between the events inside it.
rc::Gen<Step> copiesGen()
{
    return gen::apply(diskCopies, gen::element(Order::Descending, Order::Scattered),
                      gen::inRange(0U, 1000U));
}

// Where inside a read or a write of the span an event lands: between two fields, at the page
// boundary, between a field and a byte the emulator moves, or anywhere in the span.
rc::Gen<std::uint64_t> offsetGen()
{
    return gen::weightedOneOf<std::uint64_t>({
        {3, gen::map(gen::inRange<std::size_t>(0, zorvak::fieldCount),
                     [](std::size_t field) { return zorvak::fields[field].offset + 1; })},
        {3, gen::map(gen::inRange<std::size_t>(0, zorvak::fieldCount),
                     [](std::size_t field) { return zorvak::fields[field].offset; })},
        {2, gen::element<std::uint64_t>(4096, 3620, 3621, 5000, 5001, 6900, 6901)},
        {1, gen::inRange<std::uint64_t>(3613, 6998)},
    });
}

// A step that runs now, then what is scheduled inside it: at its calls, or in its dialogs.
rc::Gen<std::vector<Step>> groupGen()
{
    // Drawn at the full size, whatever the size of the list they are in.
    const auto scheduled = gen::resize(
        100, gen::weightedOneOf<Step>({
                 {4, gen::apply([](const Step& s, int call,
                                   bool before) { return before ? s.before(call) : s.after(call); },
                                emulatorGen(), gen::inRange(0, 20), gen::arbitrary<bool>())},
                 {4, gen::apply([](const Step& s, int call,
                                   std::uint64_t offset) { return s.within(call, offset); },
                                emulatorGen(), gen::inRange(0, 20), offsetGen())},
                 {3, gen::apply([](const Step& s, int call) { return s.before(call); }, faultGen(),
                                gen::inRange(0, 20))},
                 {3, gen::apply([](const Step& s, int call) { return s.before(call); }, copiesGen(),
                                gen::inRange(0, 20))},
                 {1, gen::apply([](const Step& s, int call,
                                   std::uint64_t offset) { return s.within(call, offset); },
                                faultGen(), gen::inRange(0, 20), offsetGen())},
                 {3, gen::apply([](const Step& s, int dialog) { return s.inDialog(dialog); },
                                gen::weightedOneOf<Step>({{3, personGen()},
                                                          {3, gen::just(answerYes())},
                                                          {2, emulatorGen()},
                                                          {1, gen::just(exitEditor())}}),
                                gen::inRange(0, 3))},
             }));
    return gen::apply(
        [](const Step& now, const std::vector<Step>& inside) {
            std::vector<Step> group{now};
            group.insert(group.end(), inside.begin(), inside.end());
            return group;
        },
        gen::weightedOneOf<Step>({{5, personGen()}, {2, emulatorGen()}}),
        gen::resize(4, gen::container<std::vector<Step>>(scheduled)));
}

const char* nameOf(Rule rule)
{
    return rule == Rule::Posix ? "Rule::Posix" : "Rule::Windows";
}

} // namespace

// How RapidCheck shows the values it drew.
void showValue(const Step& step, std::ostream& os)
{
    os << describe(step);
}

void showValue(Rule rule, std::ostream& os)
{
    os << nameOf(rule);
}

void showValue(SaveKind kind, std::ostream& os)
{
    os << static_cast<int>(kind);
}

void showValue(Order order, std::ostream& os)
{
    os << static_cast<int>(order);
}

int main(int argc, char** argv)
{
    std::string runs = "200";
    std::string seed = "1";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--runs")
            runs = argv[i + 1];
        else if (option == "--seed")
            seed = argv[i + 1];
    }
    // RapidCheck reads its parameters when it first checks a property.
    const std::string parameters = "seed=" + seed + " max_success=" + runs + " max_size=60";
    setenv("RC_PARAMS", parameters.c_str(), 1);
    std::cout << "simulation_explorer: seed " << seed << ", " << runs << " runs" << std::endl;

    int windowHits = 0;
    const bool held = rc::check("the editor keeps its promises beside the emulator", [&] {
        const Rule rule = *gen::element(Rule::Posix, Rule::Windows);
        const std::size_t start = *gen::inRange<std::size_t>(0, simulationStarts().size());
        const auto groups = *gen::container<std::vector<std::vector<Step>>>(groupGen());
        std::vector<Step> steps{load()};
        for (const std::vector<Step>& group : groups)
            steps.insert(steps.end(), group.begin(), group.end());
        Simulation simulation(rule, simulationStarts()[start]);
        const std::optional<std::string> failure = simulation.run(steps);
        windowHits += simulation.windowHits();
        if (failure) {
            RC_FAIL(*failure + "\nseed " + seed + ", " + nameOf(rule) + ", start \"" +
                    simulationStarts()[start].name + "\"\n" + describe(steps));
        }
    });
    std::cout << "simulation_explorer: an emulator save landed between a save's read and its "
                 "writes "
              << windowHits << " times" << std::endl;
    return held ? EXIT_SUCCESS : EXIT_FAILURE;
}
