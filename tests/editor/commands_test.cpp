#include "EditorCommands.h"
#include "FakeBoxSet.h"
#include "OpenDialogDouble.h"
#include "StateFile.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>

using namespace zorvak;

namespace {

// The commands over boxes that only store text, with the Open dialog answering from a queue
// (the empty name cancels) and every message recorded.
struct CommandsFixture : OpenDialogDouble {
    CommandsFixture()
        : commands(boxes, disk,
                   {[this](const FileQuestion& question) { return answer(question); },
                    [this](const Message& message) { messages.push_back(message); }})
    {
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
