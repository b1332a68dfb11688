// The editor model over a view that only records: the commands, what the person sees of each,
// and the merge with another program (the emulator) that writes the state meanwhile.

#include "editor/EditorModel.h"
#include "support/FailingByteFile.h"
#include "support/FakeView.h"
#include "support/OpenDialogDouble.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zorvak;
using Step = FailingByteFile::Step;

namespace {

const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// The model over a view that records, reaching the disk through a file with a seam. The Open
// dialog answers from a queue (none left cancels), the yes-or-no question from another (none
// left is No); every message and question is recorded, and `whileAsked` runs while the
// question is open, as another program would act meanwhile.
struct ModelFixture : OpenDialogDouble {
    ModelFixture()
    {
        view.model = &model;
        model.start();
    }

    void load(const std::filesystem::path& path)
    {
        answers.push_back(nameOf(path));
        model.commandChosen(Command::Load);
    }
    void save() { model.commandChosen(Command::Save); }
    void type(std::size_t field, const std::string& text) { view.type(field, text); }
    std::string shown(std::size_t field) const { return view.shown[field]; }

    ScratchFolder folder;
    FakeView view;
    FailingByteFile disk;
    std::vector<Message> messages;
    std::vector<Question> asked;
    std::vector<bool> yesAnswers;
    std::function<void()> whileOpenDialog;
    std::function<void(std::size_t question)> whileAsked;
    EditorModel model{view,
                      disk,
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
                           const bool yes = !yesAnswers.empty() && yesAnswers.front();
                           if (!yesAnswers.empty())
                               yesAnswers.erase(yesAnswers.begin());
                           return yes;
                       }}};
};

// The state with the bytes of some fields replaced, as another program writes them.
void otherProgramWrites(const std::filesystem::path& state,
                        const std::vector<std::pair<std::size_t, int>>& bytes)
{
    std::string changed = readWholeFile(state);
    for (const auto& [field, byte] : bytes)
        changed[fields[field].offset] = static_cast<char>(byte);
    writeWholeFile(state, changed);
}

// A state loaded into the model.
struct LoadedFixture : ModelFixture {
    explicit LoadedFixture(const FieldBytes& bytes = sampleFieldBytes())
        : original(makeState(bytes))
    {
        writeWholeFile(state, original);
        load(state);
        REQUIRE(messages.empty());
        disk.calls.clear();
    }

    int onDisk(std::size_t field) const { return fieldBytesOf(readWholeFile(state))[field]; }
    void otherProgramWrites(const std::vector<std::pair<std::size_t, int>>& bytes)
    {
        ::otherProgramWrites(state, bytes);
    }

    const std::filesystem::path state = folder / "state.zs1";
    const std::string original;
};

} // namespace

TEST_CASE_FIXTURE(ModelFixture, "Load offers state files and remembers a file that loaded")
{
    const auto state = folder / "first.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));

    load(state);

    REQUIRE(questions.size() == 1);
    CHECK(questions[0].title == "Load");
    CHECK(questions[0].folder.empty());
    CHECK(questions[0].filterName == "Zsnes States (*.zs*)");
    CHECK(questions[0].pattern == "*.zs*");
    CHECK(messages.empty());
    CHECK(view.texts() == textsOf(sampleFieldBytes()));
    CHECK(model.stateFileName() == nameOf(state));
    CHECK(view.busyDepth == 0);

    view.typeAll(typedTexts);
    model.commandChosen(Command::Load); // cancelled: starts in the folder of the file that loaded
    REQUIRE(questions.size() == 2);
    CHECK(questions[1].folder == nameOf(folder.path()));
    CHECK(model.stateFileName() == nameOf(state));
    CHECK(view.texts() == typedTexts); // a cancelled Load changes no box

    save(); // still to the file that loaded
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(ModelFixture,
                  "a load sets the boxes in the order of the field table, meters held")
{
    FieldBytes bytes = sampleFieldBytes();
    bytes[12] = 60;  // Life Energy
    bytes[13] = 200; // Power
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(bytes));

    load(state);

    std::vector<std::string> expected;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (i == 12 || i == 13) {
            expected.push_back("text " + std::to_string(i) + " 48");
            expected.push_back("meter " + std::to_string(i) + " 48000");
        } else {
            expected.push_back("text " + std::to_string(i) + " " + std::to_string(bytes[i]));
        }
    }
    CHECK(view.events == expected);
    CHECK(readWholeFile(state) == makeState(bytes)); // a load only reads
}

TEST_CASE_FIXTURE(ModelFixture, "typing into a meter box holds it within 0 to 48 at once")
{
    const struct {
        const char* typed;
        const char* held;
        int bar;
    } steps[] = {
        {"5", "5", 5000}, {"50", "48", 48000},     {"", "", 0},       {"-", "-", 0},
        {"-3", "0", 0},   {"47.6", "47.6", 47600}, {"abc", "abc", 0}, {"1e9", "48", 48000},
    };
    for (const std::size_t meter : {12U, 13U}) {
        for (const auto& step : steps) {
            CAPTURE(meter);
            CAPTURE(step.typed);
            type(meter, step.typed);
            CHECK(shown(meter) == step.held);
            CHECK(model.text(meter) == step.held);
            CHECK(view.meters[meter] == step.bar);
        }
    }
    type(0, "60"); // any other box takes any text
    CHECK(shown(0) == "60");
    CHECK(view.meters[0] == 0);
}

TEST_CASE_FIXTURE(ModelFixture, "Save before any load does nothing and says nothing")
{
    view.typeAll(typedTexts);
    save();
    CHECK(messages.empty());
    CHECK(disk.calls.empty());
    CHECK(view.texts() == typedTexts);
}

TEST_CASE_FIXTURE(ModelFixture, "a failed load is a warning, and Save still writes the first file")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    load(first);
    view.typeAll(typedTexts);

    load(tooShort);

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Warning);
    CHECK(messages[0].title == "Zorvak Save State Editor");
    CHECK(messages[0].text.rfind("Cannot read file " + nameOf(tooShort) + ":\n", 0) == 0);
    CHECK(messages[0].text.ends_with("\nSave still writes to " + nameOf(first) + "."));
    CHECK(model.stateFileName() == nameOf(first));
    CHECK(view.texts() == typedTexts);
    save();
    CHECK(readWholeFile(first) == makeState(typedFieldBytes()));
    CHECK(readWholeFile(tooShort) == makeState(sampleFieldBytes(), 100));
}

TEST_CASE_FIXTURE(ModelFixture, "a load that fails at a read changes no box")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    view.typeAll(typedTexts);
    view.events.clear();
    disk.failAt(Step::Read, 0);

    load(state);

    CHECK(view.events.empty());
    CHECK(view.busyDepth == 0);
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text == "Cannot read file " + nameOf(state) +
                                  ":\nThe disk reported an error. Check the disk, or copy the "
                                  "state to another one and load it from there.");
    CHECK(model.stateFileName().empty());
}

TEST_CASE_FIXTURE(ModelFixture, "Save is greyed until a load succeeds, and stays after one")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    CHECK(view.commands == std::vector<std::string>{"Save off"});

    load(tooShort); // no file to write yet
    CHECK(view.commands.back() == "Save off");
    CHECK(messages.back().text.find("Save still writes") == std::string::npos);
    load(first);
    CHECK(view.commands.back() == "Save on");
    load(tooShort);
    CHECK(view.commands.back() == "Save on");
}

TEST_CASE_FIXTURE(ModelFixture, "About shows four lines with the information icon; Exit closes")
{
    model.commandChosen(Command::About);
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Information);
    CHECK(messages[0].title == "About Zorvak Editor");
    CHECK(messages[0].text.rfind("This program can edit ZSNES states only.\n\n", 0) == 0);
    CHECK(std::count(messages[0].text.begin(), messages[0].text.end(), '\n') == 3);
    CHECK(messages[0].text.find("\nhttps://") != std::string::npos);
    CHECK(!view.closed);
    model.commandChosen(Command::Exit);
    CHECK(view.closed);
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

TEST_CASE("a save stores each text as its byte, and shows it back as decimal")
{
    const struct {
        const char* name;
        std::string text;
        int stored;
        std::string shownAfter;
    } cases[] = {
        {"blanks around", " 12 ", 12, "12"}, {"letters after", "12abc", 12, "12"},
        {"letters", "abc", 0, "0"},          {"empty", "", 0, "0"},
        {"half up to even", "7.5", 8, "8"},  {"half down to even", "6.5", 6, "6"},
        {"hexadecimal", "&H1F", 31, "31"},   {"leading zeros", "007", 7, "7"},
        {"255", "255", 255, "255"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        LoadedFixture f;
        for (const std::size_t field : {std::size_t{0}, std::size_t{16}}) {
            CAPTURE(field);
            f.type(field, c.text);
            f.save();
            CHECK(f.onDisk(field) == c.stored);
            CHECK(f.shown(field) == c.shownAfter);
        }
        CHECK(f.messages.empty());
        CHECK(f.view.busyDepth == 0);
    }
}

TEST_CASE_FIXTURE(LoadedFixture, "a load followed by a save leaves the file byte for byte")
{
    save();
    CHECK(readWholeFile(state) == original);
    CHECK(disk.count("write") == 0);
}

TEST_CASE_FIXTURE(LoadedFixture,
                  "a value out of range is named, its box takes the caret, nothing saved")
{
    type(14, "300");
    type(16, "-1");

    save();

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text == "Minutes: \"300\" is not a value from 0 to 255. Nothing was saved.");
    for (std::size_t i = 0; i < fieldCount; ++i) {
        CAPTURE(i);
        CHECK(view.focused[i] == (i == 14 ? 1 : 0));
    }
    CHECK(disk.calls.empty()); // refused before the file is opened
    CHECK(readWholeFile(state) == original);
    CHECK(shown(14) == "300");
}

TEST_CASE("a meter byte above 48 shows 48, and the next save writes 48")
{
    FieldBytes bytes = sampleFieldBytes();
    bytes[12] = 60;
    bytes[13] = 200;
    LoadedFixture f(bytes);
    CHECK(f.shown(12) == "48");
    CHECK(f.shown(13) == "48");

    f.save(); // nothing typed

    FieldBytes expected = bytes;
    expected[12] = 48;
    expected[13] = 48;
    CHECK(readWholeFile(f.state) == makeState(expected));
    CHECK(f.messages.empty());
    CHECK(f.asked.empty());
}

TEST_CASE("a meter held at 48 follows the state, and is never asked about")
{
    FieldBytes bytes = sampleFieldBytes();
    bytes[12] = 60;
    bytes[13] = 200;
    const struct {
        const char* name;
        std::string typed; // into Power, before the emulator saves
        int emulatorSaves; // into Power
        int written;       // what Save leaves there
    } cases[] = {
        {"a byte within range: followed, not written", "", 30, 30},
        {"a newer byte above 48: 48 is written", "", 100, 48},
        {"60 typed, held at 48: no edit", "60", 30, 30},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        LoadedFixture f(bytes);
        if (!c.typed.empty())
            f.type(13, c.typed);
        REQUIRE(f.shown(13) == "48");
        f.otherProgramWrites({{13, c.emulatorSaves}});

        f.model.cameBack();
        CHECK(f.shown(13) == (c.emulatorSaves > 48 ? "48" : std::to_string(c.emulatorSaves)));
        f.type(0, "9");
        f.save();

        CHECK(f.asked.empty());
        CHECK(f.messages.empty());
        CHECK(f.onDisk(13) == c.written);
        CHECK(f.onDisk(12) == 48); // still held: its 48 is written, unasked
        CHECK(f.onDisk(0) == 9);
    }
}

TEST_CASE_FIXTURE(LoadedFixture, "a save writes only the edited boxes; the others take the state's")
{
    type(0, "9");
    type(8, "77");
    type(16, "4");
    otherProgramWrites({{3, 42}, {14, 12}});

    save();

    CHECK(messages.empty());
    CHECK(disk.count("write") == 3);
    CHECK(fieldBytesOf(readWholeFile(state))[0] == 9);
    CHECK(fieldBytesOf(readWholeFile(state))[3] == 42);
    CHECK(shown(3) == "42");
    CHECK(shown(14) == "12");
    CHECK(shown(0) == "9");
}

TEST_CASE_FIXTURE(LoadedFixture, "a save with nothing edited writes nothing, and the boxes follow")
{
    otherProgramWrites({{5, 1}});
    const std::string theirs = readWholeFile(state);

    save();

    CHECK(messages.empty());
    CHECK(disk.count("write") == 0);
    CHECK(readWholeFile(state) == theirs);
    CHECK(shown(5) == "1");
}

TEST_CASE_FIXTURE(LoadedFixture,
                  "only conflicts are asked about, in the form's order, with both values")
{
    type(14, "30"); // Minutes
    type(16, "7");  // Lives
    type(12, "40"); // Life Energy
    type(0, "9");   // Remote Ammo #1: the other program leaves it alone
    otherProgramWrites({{14, 12}, {16, 2}, {12, 20}, {15, 1}});
    const std::string theirs = readWholeFile(state);

    save(); // No, the default

    REQUIRE(asked.size() == 1);
    CHECK(asked[0].title == "Zorvak Save State Editor");
    CHECK(asked[0].text ==
          "Another program changed this state since it was loaded or saved.\n"
          "Lives: 7 in the box, 2 in the state.\n"
          "Minutes: 30 in the box, 12 in the state.\n"
          "Life Energy: 40 in the box, 20 in the state.\n"
          "Write the box values over the state's? No keeps the state as it is and your values in "
          "the boxes.");
    CHECK(disk.count("write") == 0);
    CHECK(!disk.isOpen());                 // closed before anyone is asked
    CHECK(readWholeFile(state) == theirs); // nothing at all is written before the answer
    CHECK(shown(16) == "7");
    CHECK(shown(0) == "9");
    CHECK(shown(15) == "1"); // Sec., not edited, follows
    CHECK(messages.empty());

    save(); // asked again: the conflict is still there
    CHECK(asked.size() == 2);
}

TEST_CASE("Yes looks again before it writes")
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
        LoadedFixture f;
        f.type(16, "7");
        f.type(8, "88");
        f.otherProgramWrites({{16, 2}});
        f.whileAsked = [&](std::size_t question) {
            if (question == 1)
                f.otherProgramWrites(c.whileAskedWrites);
        };
        f.yesAnswers = {true, true};

        f.save();

        REQUIRE(f.asked.size() == c.questions);
        if (c.secondQuestionNames) {
            CHECK_MESSAGE(f.asked[1].text.find(c.secondQuestionNames) != std::string::npos,
                          f.asked[1].text);
            CHECK(std::count(f.asked[1].text.begin(), f.asked[1].text.end(), '\n') == 2);
        }
        CHECK(f.messages.empty());
        CHECK(f.onDisk(16) == 7);
        CHECK(f.onDisk(8) == 88);
        CHECK(f.shown(16) == "7");
    }
}

TEST_CASE_FIXTURE(LoadedFixture, "coming back fills the boxes not edited, and selects the caret's")
{
    type(0, "9");
    otherProgramWrites({{0, 50}, {1, 60}, {2, 70}});
    view.caret = 1;

    model.cameBack();

    CHECK(shown(0) == "9");
    CHECK(shown(1) == "60");
    CHECK(shown(2) == "70");
    CHECK(view.selected[1] == 1); // typing replaces what it did not type
    CHECK(view.selected[2] == 0);
    CHECK(asked.empty());
    CHECK(messages.empty());
    CHECK(view.busyDepth == 0);
    // The cost of a return: one read of the seventeen fields, and nothing written.
    CHECK(disk.calls == std::vector<std::string>{"open", "size", "read", "close"});

    view.caret = 0; // edited: it keeps its text and is not selected
    otherProgramWrites({{0, 51}});
    model.cameBack();
    CHECK(shown(0) == "9");
    CHECK(view.selected[0] == 0);
}

TEST_CASE_FIXTURE(LoadedFixture, "a conflict left unanswered at a return is still asked at Save")
{
    type(16, "7");
    otherProgramWrites({{16, 2}, {1, 77}});

    model.cameBack();

    CHECK(shown(1) == "77");
    CHECK(shown(16) == "7");
    CHECK(disk.count("write") == 0);
    save();
    REQUIRE(asked.size() == 1);
    CHECK(asked[0].text.find("Lives: 7 in the box, 2 in the state.") != std::string::npos);
}

TEST_CASE_FIXTURE(LoadedFixture, "a return that cannot read the whole state changes no box")
{
    type(0, "9");
    otherProgramWrites({{1, 77}, {12, 20}});
    view.events.clear();
    for (const Step step : {Step::Open, Step::Size, Step::Read, Step::Close}) {
        CAPTURE(static_cast<int>(step));
        disk.failAt(step, 0);
        model.cameBack();
        CHECK(view.events.empty());
        CHECK(view.busyDepth == 0);
        CHECK(!disk.isOpen());
    }
    disk.failAt(Step::None);
    writeWholeFile(state, makeState(sampleFieldBytes(), 5000)); // being rewritten
    model.cameBack();
    CHECK(view.events.empty());
    CHECK(messages.empty()); // silent whatever happens
    CHECK(disk.count("write") == 0);
}

TEST_CASE_FIXTURE(LoadedFixture, "a return while a dialog is open waits until the command ends")
{
    otherProgramWrites({{3, 33}});
    std::size_t callsInDialog = 0;
    whileOpenDialog = [&] {
        const std::size_t before = disk.calls.size();
        model.cameBack();
        otherProgramWrites({{4, 44}}); // the emulator saves while the dialog is open
        callsInDialog = disk.calls.size() - before;
    };

    model.commandChosen(Command::Load); // cancelled

    CHECK(callsInDialog == 0);
    CHECK(shown(3) == "33"); // followed once the command ended
    CHECK(shown(4) == "44");

    // A load that goes on to read a state shows it already: no follow after it.
    disk.calls.clear();
    load(state);
    CHECK(disk.count("open") == 1);
}

TEST_CASE_FIXTURE(LoadedFixture, "a save that fails keeps the person's values in the boxes")
{
    view.typeAll(typedTexts);
    disk.failAt(Step::Write, 2, FileError::NoSpace); // at the run of Life Energy and Power

    save();

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text == "Cannot write file " + nameOf(state) +
                                  ":\nThe disk is full. The file may be partly written. Make room "
                                  "on the disk, and save again.");
    CHECK(view.texts() == typedTexts);
    CHECK(view.busyDepth == 0);
    CHECK(disk.count("open") == 1); // no read-back after a failure
}

TEST_CASE("after a save that did not end well, its boxes stay edited until a save confirms them")
{
    // Every field that the save wrote or tried to write may hold the old byte or the written
    // one: neither is another program's change, and whatever its box shows is written next.
    const struct {
        const char* name;
        Step step;
        int nth;
    } failures[] = {
        {"the first write", Step::Write, 0}, {"the third write", Step::Write, 2},
        {"the last write", Step::Write, 4},  {"the flush", Step::Flush, 0},
        {"the close", Step::Close, 0},       {"the read-back", Step::Open, 1},
    };
    enum class Then { Nothing, TypedAgain, TypedBack, OldByteWritten, ThirdByteWritten };
    const FieldBytes typed = typedFieldBytes();
    const FieldBytes sample = sampleFieldBytes();
    for (const auto& failure : failures) {
        for (const Then then : {Then::Nothing, Then::TypedAgain, Then::TypedBack,
                                Then::OldByteWritten, Then::ThirdByteWritten}) {
            INFO(std::string(failure.name) << ", then case " << static_cast<int>(then));
            LoadedFixture f;
            f.view.typeAll(typedTexts);
            f.disk.failAt(failure.step, failure.nth);
            f.save();
            REQUIRE(f.messages.size() == 1);
            f.disk.failAt(Step::None);
            if (then == Then::TypedAgain)
                f.type(0, "201");
            else if (then == Then::TypedBack) // every box back to what the load showed
                f.view.typeAll(textsOf(sample));
            else if (then == Then::OldByteWritten)
                f.otherProgramWrites({{0, sample[0]}});
            else if (then == Then::ThirdByteWritten)
                f.otherProgramWrites({{0, 123}});

            f.save();

            if (then == Then::ThirdByteWritten) {
                REQUIRE(f.asked.size() == 1);
                CHECK(f.asked[0].text.find("Remote Ammo #1: 9 in the box, 123 in the state.") !=
                      std::string::npos);
                continue;
            }
            CHECK(f.messages.size() == 1);
            CHECK(f.asked.empty());
            FieldBytes expected = typed;
            if (then == Then::TypedAgain)
                expected[0] = 201;
            else if (then == Then::TypedBack) // written back, or never written: the load's
                expected = sample;
            CHECK(fieldBytesOf(readWholeFile(f.state)) == expected);
            CHECK(f.view.texts() == textsOf(expected));
        }
    }
}

TEST_CASE_FIXTURE(LoadedFixture, "a value typed back after a save that failed part-way is written")
{
    // Gun Ammo #3 from 56 to 88 and Sec. from 3 to 59: the save writes Gun Ammo #3, whose field
    // comes first, then fails at Sec.
    REQUIRE(shown(8) == "56");
    REQUIRE(shown(15) == "3");
    type(8, "88");
    type(15, "59");
    disk.failAt(Step::Write, 1);
    save();
    REQUIRE(onDisk(8) == 88);
    disk.failAt(Step::None);

    type(8, "56");
    save();

    CHECK(messages.size() == 1);
    CHECK(onDisk(8) == 56);
    CHECK(onDisk(15) == 59);
    CHECK(shown(8) == "56");
}

TEST_CASE_FIXTURE(LoadedFixture,
                  "after a replaced state, the next save writes the edits into the new one")
{
    type(16, "7");
    type(8, "88");
    disk.runBefore(Step::Open, 1, [&] {
        const auto copy = folder / "state.zs1.new";
        writeWholeFile(copy, makeState(sampleFieldBytes()));
        ::otherProgramWrites(copy, {{1, 77}});
        std::filesystem::rename(copy, state);
    });
    save();
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text.find("Another program replaced this state") != std::string::npos);
    CHECK(shown(16) == "7");

    save();

    CHECK(messages.size() == 1);
    CHECK(onDisk(16) == 7);
    CHECK(onDisk(8) == 88);
    CHECK(onDisk(1) == 77);
    CHECK(shown(1) == "77");
}

#ifndef _WIN32
// Another program saving between the save's read and its writes is a seam only POSIX lets
// through: on Windows, the save's open keeps other writers out (the core's suite shows it).
TEST_CASE_FIXTURE(LoadedFixture,
                  "another program's save during the save: the boxes not edited follow")
{
    type(16, "7");
    disk.runBefore(Step::Write, 0, [&] { otherProgramWrites({{14, 99}}); });

    save();

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text.find("Another program saved this state while it was being saved") !=
          std::string::npos);
    CHECK(shown(14) == "99"); // not edited: it shows the state
    CHECK(shown(16) == "7");  // the person's value stays, not confirmed

    otherProgramWrites({{16, sampleFieldBytes()[16]}}); // the emulator's own save again
    disk.calls.clear();
    save();
    CHECK(messages.size() == 1);
    CHECK(asked.empty());
    CHECK(disk.count("write") == 1);
    CHECK(onDisk(16) == 7);
}
#endif
