/*
 * Drives the editor's menu commands against a fake window of text-only boxes, a byte file that
 * records every call and can fail one, and scripted dialog answers. Each test then checks the
 * boxes, the file's bytes, the messages, or the exact sequence of file calls. CommandsFixture
 * wires the three dialog callbacks into EditorCommands and routes each box change back to it.
 * BesideFixture adds a loaded state, plus helpers to type into a field and to imitate another
 * program overwriting bytes. The tests cover Load and Save, warnings and About, greying of Save,
 * the dialog's starting folder, conflict questions, and following the state on return.
 */
#include "EditorCommands.h"
#include "FailingByteFile.h"
#include "FakeEditorWindow.h"
#include "MeterBox.h"
#include "OpenDialogDouble.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zorvak;

namespace {

// Texts of a second byte set, used as the person's typing so that Save has values that differ from
// the sample state.
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// The commands over a window of boxes that only store text, reaching the disk through a file
// with a seam. The Open dialog answers from a queue (the empty name cancels), the yes-or-no
// question from another (none left is No); every message and question is recorded, and
// `whileAsked` runs while the question is open, as another program would act meanwhile.
struct CommandsFixture : OpenDialogDouble {
    // commands is the last member declared, so it is built after the window, disk and answer
    // queues that its callbacks reach through this.
    CommandsFixture()
        : commands(window, disk,
                   {[this](const FileQuestion& question) {
                        if (whileOpenDialog)
                            whileOpenDialog();
                        return answer(question);
                    },
                    [this](const Message& message) { messages.push_back(message); },
                    [this](const Question& question) {
                        asked.push_back(question);
                        if (whileAsked)
                            whileAsked(asked.size());
                        // The front answer is used if there is one. An empty queue answers No, so
                        // an unscripted Save declines every conflict.
                        const bool yes = !yesAnswers.empty() && yesAnswers.front();
                        if (!yesAnswers.empty())
                            yesAnswers.erase(yesAnswers.begin());
                        return yes;
                    }})
    {
        // Every box change is routed into the commands so they can tell edited boxes apart. The
        // following showMenuState records the initial Save state, which is why menuStates starts
        // with one entry.
        boxes.reportChange = [this](BoxId box) { commands.boxChanged(box); };
        commands.showMenuState();
    }
    // Members are destroyed in reverse order, so commands goes before window and its boxes.
    // Clearing the callback first keeps a late box change from reaching it.
    ~CommandsFixture() { boxes.reportChange = nullptr; }
    // Copying is disabled because the callbacks capture this and boxes refers into window, so a
    // copy would still act on the original.
    CommandsFixture(const CommandsFixture&) = delete;
    CommandsFixture& operator=(const CommandsFixture&) = delete;

    // Queues the path's name as the Open dialog's next answer, which the Load call then consumes.
    void load(const std::filesystem::path& path)
    {
        answers.push_back(nameOf(path));
        commands.load();
    }

    ScratchFolder folder;
    FakeEditorWindow window;
    FakeBoxSet& boxes = window.boxes;
    FailingByteFile disk;
    std::vector<Message> messages;
    std::vector<Question> asked;
    std::vector<bool> yesAnswers;
    std::function<void()> whileOpenDialog;
    std::function<void(std::size_t question)> whileAsked;
    EditorCommands commands;
};

} // namespace

TEST_CASE_FIXTURE(CommandsFixture, "Load offers state files and remembers a file that loaded")
{
    const auto state = folder / "first.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));

    load(state);

    REQUIRE(questions.size() == 1);
    CHECK(questions[0].title == "Load");
    // With nothing loaded yet, the dialog is given no starting folder.
    CHECK(questions[0].folder.empty());
    CHECK(questions[0].filterName == "Zsnes States (*.zs*)");
    CHECK(questions[0].pattern == "*.zs*");
    CHECK(messages.empty());
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    CHECK(commands.stateFileName() == nameOf(state));

    boxes.setTexts(typedTexts);
    commands.load(); // cancelled: starts in the folder of the file that loaded
    REQUIRE(questions.size() == 2);
    CHECK(questions[1].folder == nameOf(folder.path()));
    CHECK(commands.stateFileName() == nameOf(state));
    CHECK(boxes.texts() == typedTexts); // a cancelled Load changes no box

    commands.save(); // still to the file that loaded
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(CommandsFixture, "Save before any load does nothing and says nothing")
{
    boxes.setTexts(textsOf(typedFieldBytes()));
    commands.save();
    CHECK(messages.empty());
    CHECK(boxes.texts() == textsOf(typedFieldBytes()));
}

TEST_CASE_FIXTURE(CommandsFixture,
                  "a failed load is a warning, and Save still writes the first file")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    // The extra size argument cuts the state short, so loading it fails.
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    load(first);
    boxes.setTexts(textsOf(typedFieldBytes()));

    load(tooShort);

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Warning);
    CHECK(messages[0].title == "Zorvak Save State Editor");
    // rfind from position 0 can match only at the start, so this is a starts-with check.
    CHECK(messages[0].text.rfind("Cannot read file " + nameOf(tooShort) + ":\n", 0) == 0);
    const std::string stillWrites = "\nSave still writes to " + nameOf(first) + ".";
    CHECK(messages[0].text.ends_with(stillWrites));
    // A failed Load keeps the earlier file as Save's target, and the warning names that file.
    CHECK(commands.stateFileName() == nameOf(first));
    commands.save();
    CHECK(readWholeFile(first) == makeState(typedFieldBytes()));
    CHECK(readWholeFile(tooShort) == makeState(sampleFieldBytes(), 100));
}

TEST_CASE_FIXTURE(CommandsFixture, "a meter byte above 48 shows 48, and the next save writes 48")
{
    // The boxes of Life Energy and Power hold their text within 0 to 48, as the window's do.
    class NoBar final : public MeterBar {
    public:
        void setMeterPosition(int) override {}
    } bar;
    MeterBox life(boxes.fake({BoxName::Life}), bar);
    MeterBox power(boxes.fake({BoxName::Power}), bar);
    boxes.fake({BoxName::Life}).onChange = [&] { life.changed(); };
    boxes.fake({BoxName::Power}).onChange = [&] { power.changed(); };
    FieldBytes bytes = sampleFieldBytes();
    // 60 and 200 are both above 48, so the Life Energy and Power boxes clamp to 48 on load.
    bytes[12] = 60;
    bytes[13] = 200;
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(bytes));

    load(state);
    CHECK(boxes.fake({BoxName::Life}).text() == "48");
    CHECK(boxes.fake({BoxName::Power}).text() == "48");
    CHECK(readWholeFile(state) == makeState(bytes)); // the load only reads

    commands.save(); // nothing typed
    FieldBytes expected = bytes;
    expected[12] = 48;
    expected[13] = 48;
    // The clamped 48 is written although nothing was typed, while every other byte stays as
    // loaded.
    CHECK(readWholeFile(state) == makeState(expected));
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(CommandsFixture, "About shows four lines with the information icon")
{
    commands.about();
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Information);
    CHECK(messages[0].title == "About Zorvak Editor");
    CHECK(messages[0].text.rfind("This program can edit ZSNES states only.\n\n", 0) == 0);
    // Three newlines divide the text into four lines.
    CHECK(std::count(messages[0].text.begin(), messages[0].text.end(), '\n') == 3);
    CHECK(messages[0].text.find("\nhttps://") != std::string::npos);
}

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

TEST_CASE_FIXTURE(CommandsFixture, "Save is greyed until a load succeeds, and stays after one")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    // The constructor's showMenuState has already recorded Save as off.
    CHECK(window.menuStates == std::vector<std::string>{"mnuFileSave off"});

    load(tooShort); // no file to write yet
    CHECK(window.menuStates.back() == "mnuFileSave off");
    // With no earlier load, there is no file to name, so the warning leaves out the
    // Save-still-writes sentence.
    CHECK(messages.back().text.find("Save still writes") == std::string::npos);
    load(first);
    CHECK(window.menuStates.back() == "mnuFileSave on");
    load(tooShort);
    CHECK(window.menuStates.back() == "mnuFileSave on");
}

TEST_CASE_FIXTURE(CommandsFixture, "a value out of range takes the caret to its box, text selected")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    boxes.fake({BoxName::Min}).setText("300");

    commands.save();

    REQUIRE(messages.size() == 1);
    // The message begins with the field's caption followed by the rejected text in quotes.
    CHECK(messages[0].text.rfind("Minutes: \"300\"", 0) == 0);
    for (const Field& field : fields) {
        CAPTURE(field.caption);
        // Only the Minutes box gets focus, and it gets it exactly once.
        CHECK(boxes.fake(field.box).focused == (field.box == BoxId{BoxName::Min} ? 1 : 0));
    }
}

namespace {

// Another program writing the state: the bytes of some fields replaced.
void otherProgramWrites(const std::filesystem::path& state,
                        const std::vector<std::pair<std::size_t, int>>& bytes)
{
    std::string changed = readWholeFile(state);
    // Each pair replaces one byte at that field's offset in the file's raw contents, and every
    // other byte is kept.
    for (const auto& [field, byte] : bytes)
        changed[fields[field].offset] = static_cast<char>(byte);
    writeWholeFile(state, changed);
}

// A loaded state, the other program beside the editor, and the person's edits.
struct BesideFixture : CommandsFixture {
    // state is a member, so it is initialised, and its file written, before this body loads it.
    BesideFixture() { load(state); }

    void type(std::size_t field, const std::string& text)
    {
        boxes.fake(fields[field].box).type(text);
    }
    // texts() lists the boxes in field order, so a field index selects its box.
    std::string shown(std::size_t field) const { return boxes.texts()[field]; }
    // Reads the whole file on each call, so it reports what is on disk at that moment.
    int onDisk(std::size_t field) const { return fieldBytesOf(readWholeFile(state))[field]; }

    // Runs during member initialisation, after the base's folder exists, and writes the sample
    // state there.
    const std::filesystem::path state = [this] {
        const auto path = folder / "state.zs1";
        writeWholeFile(path, makeState(sampleFieldBytes()));
        return path;
    }();
};

} // namespace

TEST_CASE_FIXTURE(BesideFixture,
                  "only conflicts are asked about, in the form's order, with both values")
{
    type(14, "30"); // Minutes
    type(16, "7");  // Lives
    type(12, "40"); // Life Energy
    type(0, "9");   // Remote Ammo #1: the other program leaves it alone
    // Lives, Minutes and Life Energy change on both sides to different values and so conflict.
    // Sec. changes only on disk, so it is not asked about.
    otherProgramWrites(state, {{14, 12}, {16, 2}, {12, 20}, {15, 1}});

    commands.save(); // No, the default

    // A single question covers all three conflicts, listed in the form's order rather than the
    // order they were typed.
    REQUIRE(asked.size() == 1);
    CHECK(asked[0].title == "Zorvak Save State Editor");
    CHECK(asked[0].text ==
          "Another program changed this state since it was loaded or saved.\n"
          "Lives: 7 in the box, 2 in the state.\n"
          "Minutes: 30 in the box, 12 in the state.\n"
          "Life Energy: 40 in the box, 20 in the state.\n"
          "Write the box values over the state's? No keeps the state as it is and your values in "
          "the boxes.");
    // count tallies the recorded calls of one kind.
    CHECK(disk.count("write") == 0);
    CHECK(onDisk(16) == 2);
    CHECK(onDisk(0) == 0); // nothing at all is written before the answer
    CHECK(shown(16) == "7");
    CHECK(shown(0) == "9");
    CHECK(shown(15) == "1"); // Sec., not edited, follows
    CHECK(messages.empty());

    commands.save(); // asked again: the conflict is still there
    CHECK(asked.size() == 2);
}

TEST_CASE_FIXTURE(BesideFixture, "Yes looks again before it writes")
{
    const struct {
        const char* name;
        std::vector<std::pair<std::size_t, int>> whileAskedWrites; // by the other program
        std::size_t questions;
        const char* secondQuestionNames;
    } cases[] = {
        {"nothing changes meanwhile", {}, 1, nullptr},
        {"Lives moves again: asked again, with that value",
         {{16, 3}},
         2,
         "Lives: 7 in the box, 3 in the state."},
        {"a field not named is changed too: asked about that one",
         {{8, 99}},
         2,
         "Gun Ammo #3: 88 in the box, 99 in the state."},
        {"Lives now holds the box's value: no longer a conflict", {{16, 7}}, 1, nullptr},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        // Each case gets a fresh fixture, so answers, writes and questions from one case do not
        // carry into the next.
        BesideFixture f;
        f.type(16, "7");
        f.type(8, "88");
        otherProgramWrites(f.state, {{16, 2}});
        // Acts only while the first question is open, like a write made while the person decides.
        // The check made after Yes must then see it.
        f.whileAsked = [&](std::size_t question) {
            if (question == 1)
                otherProgramWrites(f.state, c.whileAskedWrites);
        };
        // Two Yes answers are queued, so a second question is accepted too whenever one comes.
        f.yesAnswers = {true, true};

        f.commands.save();

        REQUIRE(f.asked.size() == c.questions);
        if (c.secondQuestionNames) {
            CHECK_MESSAGE(f.asked[1].text.find(c.secondQuestionNames) != std::string::npos,
                          f.asked[1].text);
            // Two newlines mean exactly one conflict line sits between the heading and the closing
            // question.
            CHECK(std::count(f.asked[1].text.begin(), f.asked[1].text.end(), '\n') == 2);
        }
        CHECK(f.messages.empty());
        // In every case the person's values end up on disk, whether after one Yes or two.
        CHECK(f.onDisk(16) == 7);
        CHECK(f.onDisk(8) == 88);
        CHECK(f.shown(16) == "7");
    }
}

TEST_CASE_FIXTURE(BesideFixture, "coming back fills the boxes not edited, and selects the caret's")
{
    type(0, "9");
    // Field 0 was typed, so the disk's 50 must not replace it, while fields 1 and 2 follow the
    // disk.
    otherProgramWrites(state, {{0, 50}, {1, 60}, {2, 70}});
    window.caret = fields[1].box;
    // Cleared so that only the return's own file calls are compared below.
    disk.calls.clear();

    commands.cameBack();

    CHECK(shown(0) == "9");
    CHECK(shown(1) == "60");
    CHECK(shown(2) == "70");
    CHECK(boxes.fake(fields[1].box).selected == 1); // typing replaces what it did not type
    CHECK(boxes.fake(fields[2].box).selected == 0);
    CHECK(asked.empty());
    CHECK(messages.empty());
    // The cost of a return: one read of the seventeen fields, and nothing written.
    std::vector<std::string> expected{"open", "size"};
    // One read per field between the size call and the close.
    expected.insert(expected.end(), fieldCount, "read");
    expected.emplace_back("close");
    CHECK(disk.calls == expected);

    window.caret = fields[0].box; // edited: it keeps its text and is not selected
    otherProgramWrites(state, {{0, 51}});
    commands.cameBack();
    CHECK(shown(0) == "9");
    CHECK(boxes.fake(fields[0].box).selected == 0);
}

TEST_CASE_FIXTURE(BesideFixture, "a return while a dialog is open waits until the command ends")
{
    otherProgramWrites(state, {{3, 33}});
    std::size_t callsInDialog = 0;
    // cameBack is called while the Open dialog is up, and callsInDialog counts the file calls it
    // makes there, which must be none.
    whileOpenDialog = [&] {
        const std::size_t before = disk.calls.size();
        commands.cameBack();
        otherProgramWrites(state, {{4, 44}}); // the emulator saves while the dialog is open
        callsInDialog = disk.calls.size() - before;
    };

    commands.load(); // cancelled

    CHECK(callsInDialog == 0);
    CHECK(shown(3) == "33"); // followed once the command ended
    CHECK(shown(4) == "44");

    // A load that goes on to read a state shows it already: no follow after it.
    disk.calls.clear();
    load(state);
    // Only the Load's own open appears, because the Load read the state itself and the deferred
    // follow is dropped.
    CHECK(disk.count("open") == 1);
}

TEST_CASE_FIXTURE(BesideFixture,
                  "a save with every box edited costs the reads, writes and read-back")
{
    boxes.setTexts(typedTexts);
    disk.calls.clear();

    commands.save();

    // An open with an identity check and a read of every field for the merge come first. A write
    // to every field, a flush and a close follow, then a second open that reads back what the
    // state now holds.
    std::vector<std::string> expected{"open", "size", "identity"};
    expected.insert(expected.end(), fieldCount, "read"); // merged with the boxes
    expected.insert(expected.end(), fieldCount, "write");
    expected.insert(expected.end(), {"flush", "close", "open", "size", "identity"});
    expected.insert(expected.end(), fieldCount, "read"); // what the state now holds
    expected.emplace_back("close");
    CHECK(disk.calls == expected);
    CHECK(messages.empty());
}
