// The editor model's wiring, over a view that only records and a simulated disk: each command,
// and each rule it takes from a lower layer (the text rules, the meter rule, the merge, the
// words), shown once to be called. The rules' own tables are their suites'; what the editor
// promises beside the emulator is the simulation's.

#include "editor/EditorModel.h"
#include "presentation/EditorTexts.h"
#include "presentation/FieldDisplay.h"
#include "presentation/MeterRule.h"
#include "presentation/OutcomeWords.h"
#include "statefile/TextRules.h"
#include "support/ModelFixture.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zorvak;
using Call = SeamFile::Call;

namespace {

// Builds the outcome whose words a test expects, setting only the status and the failure's error;
// the failure's other two members are left at 0 and empty, so saveOutcomeText gets nothing else to
// mention.
SaveOutcome outcomeOf(SaveOutcome::Status status, FileError error = FileError::None)
{
    SaveOutcome outcome;
    outcome.status = status;
    outcome.failure = {error, 0, ""};
    return outcome;
}

} // namespace

TEST_CASE_FIXTURE(ModelFixture, "Load asks for a state file, shows it and remembers it")
{
    load(firstPath);

    // Exactly one question so far: the Load's own file dialog, asked with no starting folder
    // because no file has loaded yet.
    REQUIRE(questions.size() == 1);
    CHECK(questions[0].title == "Load");
    CHECK(questions[0].folder.empty());
    CHECK(questions[0].filterName == "Zsnes States (*.zs*)");
    CHECK(questions[0].pattern == "*.zs*");
    CHECK(messages.empty());
    // The view's texts must equal, in order, what textsOf derives from the sample bytes the
    // fixture's first file holds.
    CHECK(std::vector<std::string>(view.texts.begin(), view.texts.end()) ==
          textsOf(sampleFieldBytes()));
    CHECK(model.stateFileName() == firstPath);
    CHECK(view.busyDepth == 0);
    // Only read: one open for reading, and no write.
    CHECK(calls(Call::Open) == 1);
    CHECK(calls(Call::Write) == 0);

    // A Load cancelled starts in the folder of the file that loaded, and changes nothing.
    type(16, "9");
    model.commandChosen(Command::Load);
    REQUIRE(questions.size() == 2);
    // The starting folder comes from folderOf on the loaded path, the rule the folder test below
    // checks case by case.
    CHECK(questions[1].folder == folderOf(firstPath));
    CHECK(model.stateFileName() == firstPath);
    CHECK(shown(16) == "9");
    save(); // still to the file that loaded
    CHECK(onDisk(firstPath)[16] == 9);
}

TEST_CASE_FIXTURE(ModelFixture, "a load shows the boxes in the field table's order, meters held")
{
    FieldBytes bytes = sampleFieldBytes();
    // 200 lies above the meter's range, so the expected text uses the held byte while the meter
    // event is computed from the raw byte, as in the loop below.
    bytes[13] = 200; // Power, above what a meter shows
    disk.create(firstPath, stateBytes(bytes));

    load(firstPath);

    std::vector<std::string> expected;
    // Events go in field-table order: one text event per field and, for a meter field only, one
    // meter event right after its text.
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::uint8_t byte = isMeter(i) ? heldMeterByte(bytes[i]) : bytes[i];
        expected.push_back("text " + std::to_string(i) + " " + byteToText(byte));
        if (isMeter(i))
            expected.push_back("meter " + std::to_string(i) + " " +
                               std::to_string(meterPositionOfByte(bytes[i])));
    }
    CHECK(view.events == expected);
}

TEST_CASE_FIXTURE(ModelFixture, "typing into a meter box holds it by the meter rule at once")
{
    type(13, "60");
    // The held text is computed with LimitBox and meterLimit rather than written out, so the test
    // follows whatever the meter rule makes of "60".
    std::string held = "60";
    LimitBox(held, meterLimit);
    CHECK(shown(13) == held);
    CHECK(model.text(13) == held);
    CHECK(view.meters[13] == meterPositionOfText(held));

    type(0, "60"); // any other box takes any text
    CHECK(shown(0) == "60");
    // Box 0 is no meter, so its bar position stays at 0 however large its text.
    CHECK(view.meters[0] == 0);
}

TEST_CASE_FIXTURE(ModelFixture, "Save before any load does nothing and says nothing")
{
    type(0, "9");
    save();
    CHECK(messages.empty());
    // No file call at all, not even an open: with no file loaded, Save has nowhere to go.
    CHECK(file.calls().empty());
}

TEST_CASE_FIXTURE(ModelFixture, "a failed load says why, changes no box, and Save keeps its file")
{
    load(firstPath);
    type(16, "9");
    view.events.clear();

    load(shortPath);

    // The expected words are those of a TooShort outcome of size 100, then a newline, then the
    // note that Save still writes the first file.
    ReadOutcome tooShort;
    tooShort.status = ReadOutcome::Status::TooShort;
    tooShort.state.size = 100;
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Warning);
    CHECK(messages[0].title == messageTitle);
    CHECK(messages[0].text ==
          readOutcomeText(shortPath, tooShort) + "\n" + stillWritesText(firstPath));
    // No view events: a failed load leaves every box, including the edited box 16, as it was.
    CHECK(view.events.empty());
    CHECK(model.stateFileName() == firstPath);
    save();
    CHECK(onDisk(firstPath)[16] == 9);
}

TEST_CASE_FIXTURE(ModelFixture, "Save is greyed until a load succeeds, and stays after one")
{
    // The view is told of Save exactly once at construction, and told it is off.
    CHECK(view.commands == std::vector<std::string>{"Save off"});
    load(shortPath); // no file to write yet: nothing said of one
    CHECK(view.commands.back() == "Save off");
    // With no file loaded yet, the failure message carries no still-writes note, not even one for
    // an empty path.
    CHECK(messages.back().text.find(stillWritesText("")) == std::string::npos);
    load(firstPath);
    CHECK(view.commands.back() == "Save on");
    // A failed load after a good one keeps Save on, since the first file is still the one it
    // writes.
    load(shortPath);
    CHECK(view.commands.back() == "Save on");
}

TEST_CASE_FIXTURE(ModelFixture, "About shows four lines with the information icon; Exit closes")
{
    model.commandChosen(Command::About);
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Information);
    CHECK(messages[0].title == "About Zorvak Editor");
    // rfind from position 0 checks that the text begins with this sentence and its blank line.
    CHECK(messages[0].text.rfind("This program can edit ZSNES states only.\n\n", 0) == 0);
    // Three newlines make four lines: the sentence, the blank line, one more line, and the line
    // the next check finds starting after a newline.
    CHECK(std::count(messages[0].text.begin(), messages[0].text.end(), '\n') == 3);
    CHECK(messages[0].text.find("\nhttps://") != std::string::npos);
    CHECK(!view.closed);
    model.commandChosen(Command::Exit);
    CHECK(view.closed);
}

// Both slash kinds split the folder; a root keeps its separator ("/" and "C:\\"), and a bare name
// gives an empty folder.
TEST_CASE("the Open dialog starts in the folder of a path")
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/home/ann/zorvak.zs1", "/home/ann"},
        {"/zorvak.zs1", "/"},
        {"C:\\Games\\zorvak.zs1", "C:\\Games"},
        {"C:\\zorvak.zs1", "C:\\"},
        {"\\\\server\\share\\zorvak.zs1", "\\\\server\\share"},
        {"zorvak.zs1", ""},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.path));
        CHECK(folderOf(c.path) == c.folder);
    }
}

TEST_CASE_FIXTURE(LoadedFixture, "a save writes each edited box's byte, and shows it back")
{
    type(0, "007");
    save();
    // The box shows the byte back in byteToText's form, not the "007" that was typed.
    CHECK(onDisk(firstPath)[0] == *textToByte("007"));
    CHECK(shown(0) == byteToText(*textToByte("007")));
    CHECK(messages.empty());
    CHECK(view.busyDepth == 0);
}

TEST_CASE_FIXTURE(LoadedFixture, "a load followed by a save writes nothing")
{
    // A loaded value never typed over counts as no edit, so the bytes are unchanged and no Write
    // call is made.
    const SimulatedDisk::Bytes before = *disk.contents(firstPath);
    save();
    CHECK(*disk.contents(firstPath) == before);
    CHECK(calls(Call::Write) == 0);
}

TEST_CASE_FIXTURE(LoadedFixture, "a value that is no byte is refused before any file is opened")
{
    const int callsBefore = file.callCount();
    // 300 does not fit in a byte, so the save stops before any file call.
    type(14, "300");

    save();

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text == valueRefusalText(14, "300"));
    CHECK(view.caretsGiven[14] == 1); // its box takes the caret, ready for the mend
    CHECK(file.callCount() == callsBefore);
    // The refused text stays in the box for the person to mend.
    CHECK(shown(14) == "300");
}

TEST_CASE_FIXTURE(LoadedFixture, "a save writes only the edited boxes; the others take the state's")
{
    type(0, "9");
    // After the load, the state moves fields 3 and 14, neither of them typed into, so both boxes
    // follow the state, while the one Write call carries box 0's edit.
    emulatorSaves(firstPath, {{3, 42}, {14, 12}});

    save();

    CHECK(messages.empty());
    CHECK(calls(Call::Write) == 1);
    CHECK(onDisk(firstPath)[0] == 9);
    CHECK(onDisk(firstPath)[3] == 42);
    CHECK(shown(3) == "42");
    CHECK(shown(14) == "12");
}

TEST_CASE_FIXTURE(LoadedFixture, "a conflict is asked with its values, closed, and No writes none")
{
    type(16, "7");
    type(0, "9");
    // Box 16 was typed as 7 and the state now holds 2, so it conflicts. Box 0's edit meets no
    // change in the state, and field 15 moved untyped, so neither is asked about.
    emulatorSaves(firstPath, {{16, 2}, {15, 1}});
    bool openWhileAsked = true;
    // Records whether the file is open while the question is up; the check below requires it
    // closed.
    whileAsked = [&] { openWhileAsked = file.isOpen(); };

    save(); // No, the default

    REQUIRE(asked.size() == 1);
    CHECK(asked[0].title == messageTitle);
    CHECK(asked[0].conflicts == std::vector<Conflict>{{16, 7, 2}});
    CHECK(asked[0].text == conflictQuestionText(asked[0].conflicts));
    CHECK(!openWhileAsked);
    // Answering No writes nothing, not even box 0's edit, which met no conflict.
    CHECK(calls(Call::Write) == 0);
    CHECK(shown(16) == "7");
    CHECK(shown(15) == "1"); // not edited: it follows
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(LoadedFixture, "Yes reads the state again, and asks again about what moved")
{
    type(16, "7");
    emulatorSaves(firstPath, {{16, 2}});
    // During the first question the state moves again, so the second read after Yes finds 3 and
    // asks once more; the second Yes writes 7.
    whileAsked = [&] {
        if (asked.size() == 1)
            emulatorSaves(firstPath, {{16, 3}});
    };
    yesAnswers = {true, true};

    save();

    REQUIRE(asked.size() == 2);
    CHECK(asked[1].conflicts == std::vector<Conflict>{{16, 7, 3}});
    CHECK(onDisk(firstPath)[16] == 7);
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(LoadedFixture, "coming back follows the state, and selects the caret's new value")
{
    type(0, "9");
    emulatorSaves(firstPath, {{0, 50}, {1, 60}});
    // The caret sits in box 1, whose value changes to 60, so that box's new text is selected.
    view.caret = 1;
    const int callsBefore = file.callCount();

    model.cameBack();

    CHECK(shown(0) == "9");
    CHECK(shown(1) == "60");
    CHECK(view.selections[1] == 1); // typing replaces what it did not type
    CHECK(asked.empty());
    CHECK(messages.empty());
    // One read of the state, and nothing written.
    std::vector<Call> made;
    // Collects only the calls made since cameBack began, as Call kinds in order.
    for (int i = callsBefore; i < file.callCount(); ++i)
        made.push_back(file.calls()[static_cast<std::size_t>(i)].call);
    CHECK(made == std::vector<Call>{Call::Open, Call::Size, Call::Read, Call::Close});
}

TEST_CASE_FIXTURE(LoadedFixture, "a return that cannot read the state changes nothing, silently")
{
    emulatorSaves(firstPath, {{1, 77}});
    // The read fails, so box 1's new value 77 is never shown.
    failAt(Call::Read, 0);

    model.cameBack();

    CHECK(view.events.empty());
    CHECK(messages.empty());
    CHECK(!file.isOpen());
}

TEST_CASE_FIXTURE(LoadedFixture, "a return while a dialog is open waits until the command ends")
{
    int callsInDialog = -1;
    // Runs while the Load dialog is open: cameBack there makes no file call, and the state change
    // made after it is followed once the cancelled Load ends.
    whileOpenDialog = [&] {
        const int before = file.callCount();
        model.cameBack();
        emulatorSaves(firstPath, {{4, 44}});
        callsInDialog = file.callCount() - before;
    };

    model.commandChosen(Command::Load); // cancelled

    CHECK(callsInDialog == 0);
    CHECK(shown(4) == "44"); // followed once the command ended
}

TEST_CASE_FIXTURE(LoadedFixture, "a command chosen during a dialog waits its turn")
{
    type(16, "7");
    emulatorSaves(firstPath, {{16, 2}});
    // Counts the questions asked so far, so the checks below can tell whether the nested Load
    // asked inside the save.
    const std::size_t openDialogs = questions.size(); // the Load's, so far
    std::vector<std::size_t> questionsWhenLoadAsked;
    whileAsked = [&] {
        // Queues the answer the deferred Load will get once the save ends.
        answers.push_back(secondPath);
        model.commandChosen(Command::Load); // during the question
        questionsWhenLoadAsked.push_back(questions.size());
    };
    yesAnswers = {true};

    save();

    CHECK(questionsWhenLoadAsked == std::vector<std::size_t>{openDialogs}); // not asked inside
    CHECK(questions.size() == openDialogs + 1); // asked once the save ended
    CHECK(onDisk(firstPath)[16] == 7);          // the save wrote the file it started with
    CHECK(model.stateFileName() == secondPath);
}

TEST_CASE_FIXTURE(LoadedFixture, "a save that fails says why, and keeps the person's values")
{
    type(0, "9");
    type(16, "7");
    failAt(Call::Write, 1, FileError::NoSpace); // the run of Lives

    save();

    REQUIRE(messages.size() == 1);
    SaveOutcome failed = outcomeOf(SaveOutcome::Status::WriteFailed, FileError::NoSpace);
    // The expected text names only field 16 as attempted.
    failed.attempted = {16};
    CHECK(messages[0].text == saveOutcomeText(firstPath, failed));
    CHECK(shown(0) == "9");
    CHECK(shown(16) == "7");
    CHECK(view.busyDepth == 0);

    // Not confirmed, the person's values are still theirs: the next Save writes them.
    file.before = nullptr;
    type(16, "5"); // back to what the load showed: still written
    save();
    CHECK(messages.size() == 1);
    CHECK(onDisk(firstPath)[0] == 9);
    CHECK(onDisk(firstPath)[16] == 5);
}
