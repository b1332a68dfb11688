#include "EditorCommands.h"
#include "FakeBoxSet.h"
#include "OpenDialogDouble.h"
#include "StateFile.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace zorvak;

namespace {

const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// The commands over boxes that only store text, with the Open dialog answering from a queue
// (the empty name cancels), the yes-or-no question answering from another (none left is No),
// and every message, question and menu state recorded.
struct CommandsFixture : OpenDialogDouble {
    CommandsFixture()
        : commands(boxes, disk,
                   {[this](const FileQuestion& question) { return answer(question); },
                    [this](const Message& message) { messages.push_back(message); },
                    [this](const Question& question) {
                        asked.push_back(question);
                        const bool yes = !yesAnswers.empty() && yesAnswers.front();
                        if (!yesAnswers.empty())
                            yesAnswers.erase(yesAnswers.begin());
                        return yes;
                    },
                    [this](std::string_view item, bool enabled) {
                        menuStates.push_back(std::string(item) + (enabled ? " on" : " off"));
                    }})
    {
        commands.showMenuState();
    }

    void load(const std::filesystem::path& path)
    {
        answers.push_back(nameOf(path));
        commands.load();
    }

    ScratchFolder folder;
    FakeBoxSet boxes;
    StateFile disk;
    std::vector<Message> messages;
    std::vector<Question> asked;
    std::vector<bool> yesAnswers;
    std::vector<std::string> menuStates;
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
    CHECK(questions[0].folder.empty());
    CHECK(questions[0].filterName == "Zsnes States (*.zs*)");
    CHECK(questions[0].pattern == "*.zs*");
    CHECK(messages.empty());
    CHECK(boxes.texts() == textsOf(sampleFieldBytes()));
    CHECK(commands.stateFileName() == nameOf(state));

    commands.load(); // cancelled: starts in the folder of the file that loaded
    REQUIRE(questions.size() == 2);
    CHECK(questions[1].folder == nameOf(folder.path()));
    CHECK(commands.stateFileName() == nameOf(state));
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
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    load(first);
    boxes.setTexts(textsOf(typedFieldBytes()));

    load(tooShort);

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Warning);
    CHECK(messages[0].title == "Zorvak Save State Editor");
    CHECK(messages[0].text.rfind("Cannot read file " + nameOf(tooShort) + ":\n", 0) == 0);
    const std::string stillWrites = "\nSave still writes to " + nameOf(first) + ".";
    CHECK(messages[0].text.ends_with(stillWrites));
    CHECK(commands.stateFileName() == nameOf(first));
    commands.save();
    CHECK(readWholeFile(first) == makeState(typedFieldBytes()));
    CHECK(readWholeFile(tooShort) == makeState(sampleFieldBytes(), 100));
}

TEST_CASE_FIXTURE(CommandsFixture, "About shows four lines with the information icon")
{
    commands.about();
    REQUIRE(messages.size() == 1);
    CHECK(messages[0].icon == MessageIcon::Information);
    CHECK(messages[0].title == "About Zorvak Editor");
    CHECK(messages[0].text.rfind("This program can edit ZSNES states only.\n\n", 0) == 0);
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
        CAPTURE(c.path);
        CHECK(folderOf(c.path) == c.folder);
    }
}

TEST_CASE_FIXTURE(CommandsFixture, "Save is greyed until a load succeeds, and stays after one")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    CHECK(menuStates == std::vector<std::string>{"mnuFileSave off"});

    load(tooShort); // no file to write yet
    CHECK(menuStates.back() == "mnuFileSave off");
    CHECK(messages.back().text.find("Save still writes") == std::string::npos);
    load(first);
    CHECK(menuStates.back() == "mnuFileSave on");
    load(tooShort);
    CHECK(menuStates.back() == "mnuFileSave on");
}

TEST_CASE_FIXTURE(CommandsFixture, "a value out of range takes the caret to its box, text selected")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    boxes.fake({BoxName::Min}).setText("300");

    commands.save();

    REQUIRE(messages.size() == 1);
    CHECK(messages[0].text.rfind("Minutes: \"300\"", 0) == 0);
    for (const Field& field : fields) {
        CAPTURE(field.caption);
        CHECK(boxes.fake(field.box).focused == (field.box == BoxId{BoxName::Min} ? 1 : 0));
    }
}

namespace {

// The emulator saving over the state while the editor shows it: new bytes at these offsets.
struct OutsideChange {
    const char* name;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> bytes;
    const char* question; // nothing when the save need not ask
};

std::string changedBy(const std::string& state, const OutsideChange& change)
{
    std::string changed = state;
    for (const auto& [offset, byte] : change.bytes)
        changed[offset] = static_cast<char>(byte);
    return changed;
}

// The state with the seventeen fields written over it.
std::string withFields(std::string state, const FieldBytes& bytes)
{
    for (std::size_t i = 0; i < fieldCount; ++i)
        state[fields[i].offset] = static_cast<char>(bytes[i]);
    return state;
}

const OutsideChange outsideChanges[] = {
    {"one field",
     {{fields[14].offset, 77}},
     "This state has changed since it was loaded: Minutes now holds another value. The emulator "
     "may have saved over it. Write the values in the boxes over that value? Choose No, then "
     "Load, to see the new value."},
    {"several fields, named in the order of the form",
     {{fields[12].offset, 20}, {fields[15].offset, 1}, {fields[14].offset, 9}},
     "This state has changed since it was loaded: Minutes, Sec. and Life Energy now hold other "
     "values. The emulator may have saved over it. Write the values in the boxes over them? "
     "Choose No, then Load, to see the new values."},
    {"a byte outside the fields", {{100, 0xAB}, {fields[16].offset + 1, 0xCD}}, nullptr},
};

} // namespace

TEST_CASE("a state changed on disk since the load is written only after Yes")
{
    for (const OutsideChange& change : outsideChanges) {
        for (const bool yes : {false, true}) {
            const std::string name = std::string(change.name) + (yes ? ", Yes" : ", No");
            INFO(name);
            CommandsFixture f;
            const auto state = f.folder / "state.zs1";
            writeWholeFile(state, makeState(sampleFieldBytes()));
            f.load(state);
            f.boxes.setTexts(typedTexts);
            const std::string changed = changedBy(makeState(sampleFieldBytes()), change);
            writeWholeFile(state, changed);
            f.yesAnswers = {yes};

            f.commands.save();

            CHECK(f.messages.empty());
            if (!change.question) {
                CHECK(f.asked.empty());
                CHECK(readWholeFile(state) == withFields(changed, typedFieldBytes()));
                continue;
            }
            REQUIRE(f.asked.size() == 1);
            CHECK(f.asked[0].title == "Zorvak Save State Editor");
            CHECK(f.asked[0].text == change.question);
            if (yes) {
                CHECK(readWholeFile(state) == withFields(changed, typedFieldBytes()));
                CHECK(f.boxes.texts() == typedTexts); // read back from the file
            } else {
                CHECK(readWholeFile(state) == changed);
                CHECK(f.boxes.texts() == typedTexts); // kept as typed
            }
        }
    }
}

TEST_CASE_FIXTURE(CommandsFixture,
                  "after a save, the next asks nothing until the file changes again")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    boxes.setTexts(typedTexts);
    writeWholeFile(state, changedBy(makeState(sampleFieldBytes()), outsideChanges[0]));
    yesAnswers = {true};
    commands.save();
    REQUIRE(asked.size() == 1);

    boxes.fake({BoxName::Lives}).setText("9");
    commands.save(); // what the last save left is the new baseline
    CHECK(asked.size() == 1);
    CHECK(fieldBytesOf(readWholeFile(state))[16] == 9);

    std::string again = readWholeFile(state);
    again[fields[0].offset] = 1;
    writeWholeFile(state, again);
    commands.save(); // No, the default
    CHECK(asked.size() == 2);
    CHECK(readWholeFile(state) == again);
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(CommandsFixture, "a state deleted or shrunk since the load is refused, unasked")
{
    const auto state = folder / "state.zs1";
    const auto gone = folder / "gone.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    writeWholeFile(gone, makeState(sampleFieldBytes()));
    load(gone);
    std::filesystem::remove(gone);
    commands.save();
    load(state);
    writeWholeFile(state, makeState(sampleFieldBytes(), 5000));
    commands.save();

    CHECK(asked.empty());
    REQUIRE(messages.size() == 2);
    CHECK(messages[0].text.rfind("Cannot write file " + nameOf(gone) + ":\n", 0) == 0);
    CHECK(messages[1].text ==
          "Cannot write file " + nameOf(state) +
              ":\nIt is only 5000 bytes long, and a Zorvak save state holds at least 6998 bytes. "
              "Nothing was saved. Choose a state that the emulator saved (.zst, .zs1 to .zs9).");
    CHECK(readWholeFile(state) == makeState(sampleFieldBytes(), 5000));
}
