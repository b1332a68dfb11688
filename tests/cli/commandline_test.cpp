// zorvak-state run in process: what it prints where, what it writes, and what it ends with.

#include "CommandLine.h"
#include "FailingByteFile.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using zorvak::ExitCode;
using Step = FailingByteFile::Step;
namespace fs = std::filesystem;

namespace {

// Three states side by side: two alike but for Lives (16) and Power (13), and one too short.
struct CommandLineFixture {
    CommandLineFixture()
    {
        writeWholeFile(first, original);
        FieldBytes other = sampleFieldBytes();
        other[16] = 9;
        other[13] = 44;
        writeWholeFile(second, makeState(other));
        writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
        fs::create_directory(folder / "folder.zst");
    }

    ExitCode run(const std::vector<std::string>& arguments)
    {
        out.str({});
        err.str({});
        return zorvak::runCommandLine(arguments, file, out, err);
    }
    std::string name(const fs::path& path) const { return nameOf(path); }

    ScratchFolder folder;
    const fs::path first = folder / "zorvak.zst";
    const fs::path second = folder / "zorvak.zs1";
    const fs::path tooShort = folder / "short.zs2";
    const std::string original = makeState(sampleFieldBytes());
    FailingByteFile file;
    std::ostringstream out;
    std::ostringstream err;
};

std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST_CASE_FIXTURE(CommandLineFixture,
                  "show prints each value in the focus order, one column a file")
{
    CHECK(run({"show", name(first)}) == ExitCode::Done);
    const std::vector<std::string> lines = linesOf(out.str());
    REQUIRE(lines.size() == 18);
    CHECK(lines[1] == "  Remote Ammo #1  0"); // the sample's bytes, in the window's order
    CHECK(lines[5] == "  Remote Ammo #5  255");
    CHECK(lines[13] == "  Lives:          5");
    CHECK(lines[14] == "  Minutes:        59");
    CHECK(lines[15] == "  Sec.:           3");
    CHECK(lines[16] == "  Life Energy:    48");
    CHECK(lines[17] == "  Power:          30");
    CHECK(lines[0].ends_with(name(first)));
    CHECK(err.str().empty());
}

TEST_CASE_FIXTURE(CommandLineFixture, "show of three states marks what differs, and one that fails")
{
    CHECK(run({"show", name(first), name(second), name(tooShort)}) == ExitCode::FileRefused);

    const std::vector<std::string> lines = linesOf(out.str());
    REQUIRE(lines.size() == 18);
    CHECK(wordsOf(lines[0]) == std::vector<std::string>{name(first), name(second), name(tooShort)});
    CHECK(wordsOf(lines[1]) == std::vector<std::string>{"Remote", "Ammo", "#1", "0", "0", "-"});
    CHECK(wordsOf(lines[13]) == std::vector<std::string>{"*", "Lives:", "5", "9", "-"});
    CHECK(wordsOf(lines[17]) == std::vector<std::string>{"*", "Power:", "30", "44", "-"});
    // The columns line up under their names.
    CHECK(lines[13].find(" 9 ") == lines[0].find(name(second)) - 1);
    // The failing state's message, and nothing else, on standard error.
    CHECK(err.str() == "Cannot read file " + name(tooShort) +
                           ":\nIt is only 100 bytes long, and a Zorvak save state holds at least "
                           "6998 bytes. Choose a state that the emulator saved (.zst, .zs1 to "
                           ".zs9).\n");
}

TEST_CASE_FIXTURE(CommandLineFixture,
                  "show --json gives each state's values by name, or its reason")
{
    const std::string missing = name(folder / "missing.zs3");
    CHECK(run({"show", "--json", name(second), missing}) == ExitCode::FileRefused);

    const nlohmann::json states = nlohmann::json::parse(out.str());
    REQUIRE(states.size() == 2);
    CHECK(states[0]["file"] == name(second));
    CHECK(states[0]["size"] == original.size());
    CHECK(states[0]["values"].size() == 17);
    CHECK(states[0]["values"]["lives"] == 9);
    CHECK(states[0]["values"]["power"] == 44);
    CHECK(states[0]["values"]["remote-ammo-5"] == 255);
    CHECK(states[0]["values"]["seconds"] == 3);
    CHECK(states[1]["file"] == missing);
    CHECK(states[1]["error"]["reason"] == "not-found");
    CHECK(states[1]["error"]["message"].get<std::string>().rfind("Cannot read file", 0) == 0);
    CHECK(states[1].count("values") == 0);
}

TEST_CASE_FIXTURE(CommandLineFixture, "show --json is valid for a name that is not UTF-8")
{
    // A Linux name of any bytes, or a Windows name with a lone surrogate (carried as its
    // three-byte form): the JSON says U+FFFD where the name cannot be read.
    const std::string name = "slot\xFF\xED\xA0\x80.zst";
    CHECK(run({"show", "--json", name}) == ExitCode::FileRefused);

    const std::string json = out.str();
    CHECK(std::all_of(json.begin(), json.end(), [](char c) { return (c & 0x80) == 0; })); // ASCII
    const nlohmann::json states = nlohmann::json::parse(out.str());
    REQUIRE(states.size() == 1);
    const std::string shown = states[0]["file"];
    CHECK(shown.rfind("slot\xEF\xBF\xBD", 0) == 0);
    CHECK(shown.ends_with(".zst"));
    CHECK(states[0]["error"]["message"].get<std::string>().find("slot") != std::string::npos);
}

TEST_CASE_FIXTURE(CommandLineFixture, "set writes the named values, and no other byte")
{
    CHECK(run({"set", name(first), "lives=7", "GUN-AMMO-3=&H10", "Minutes= 12 "}) ==
          ExitCode::Done);

    std::string expected = original;
    expected[3648] = 7;
    expected[3659] = 16;
    expected[6996] = 12;
    CHECK(readWholeFile(first) == expected);
    CHECK(out.str().empty());
    CHECK(err.str().empty());
    CHECK(file.count("open") == 2); // the save's own, and its read-back
}

TEST_CASE_FIXTURE(CommandLineFixture, "a meter value is held within 0 to 48, and so said")
{
    CHECK(run({"set", name(first), "power=1e9", "life-energy=-3"}) == ExitCode::Done);

    CHECK(fieldBytesOf(readWholeFile(first))[13] == 48);
    CHECK(fieldBytesOf(readWholeFile(first))[12] == 0);
    CHECK(err.str() == "Life Energy: \"-3\" is held at 0, as the editor holds it within 0 to 48.\n"
                       "Power: \"1e9\" is held at 48, as the editor holds it within 0 to 48.\n");
}

TEST_CASE("every refusal says why on standard error, ends as it should, and changes nothing")
{
    const struct {
        const char* name;
        std::vector<std::string> arguments; // "STATE" stands for the state's name
        ExitCode code;
        const char* says;
    } cases[] = {
        {"an unknown name",
         {"set", "STATE", "ammo=3"},
         ExitCode::Usage,
         "There is no value named \"ammo\". The names are: remote-ammo-1,"},
        {"a name given twice",
         {"set", "STATE", "lives=3", "LIVES=4"},
         ExitCode::Usage,
         "lives is given twice."},
        {"no equals sign", {"set", "STATE", "lives"}, ExitCode::Usage, "is not NAME=VALUE"},
        {"a value out of range",
         {"set", "STATE", "lives=300"},
         ExitCode::Usage,
         "Lives: \"300\" is not a value from 0 to 255. Nothing was saved."},
        {"no number",
         {"set", "STATE", "lives=abc"},
         ExitCode::Usage,
         "Lives: \"abc\" is not a number"},
        {"an empty value",
         {"set", "STATE", "minutes="},
         ExitCode::Usage,
         "Minutes: \"\" is not a number"},
        {"text after the number",
         {"set", "STATE", "lives=12abc", "power=3"},
         ExitCode::Usage,
         "Lives: \"12abc\" is not a number"},
        {"no subcommand", {}, ExitCode::Usage, "A subcommand is required"},
        {"an unknown option", {"show", "--colour", "STATE"}, ExitCode::Usage, "--colour"},
        {"set without a value", {"set", "STATE"}, ExitCode::Usage, "NAME=VALUE"},
        {"a short state",
         {"set", "SHORT", "lives=3"},
         ExitCode::FileRefused,
         "It is only 100 bytes long"},
        {"a folder", {"set", "FOLDER", "lives=3"}, ExitCode::FileRefused, "It is a folder"},
        {"a missing file",
         {"set", "MISSING", "lives=3"},
         ExitCode::FileRefused,
         "There is no file of that name. Nothing was saved."},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CommandLineFixture f;
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            if (argument == "STATE")
                arguments.push_back(f.name(f.first));
            else if (argument == "SHORT")
                arguments.push_back(f.name(f.tooShort));
            else if (argument == "FOLDER")
                arguments.push_back(f.name(f.folder / "folder.zst"));
            else if (argument == "MISSING")
                arguments.push_back(f.name(f.folder / "missing.zs3"));
            else
                arguments.push_back(argument);
        }

        CHECK(f.run(arguments) == c.code);

        CHECK_MESSAGE(f.err.str().find(c.says) != std::string::npos, f.err.str());
        CHECK(f.out.str().empty());
        CHECK(f.file.count("write") == 0);
        if (c.code == ExitCode::Usage)
            CHECK(f.file.calls.empty()); // refused before any file is opened
        CHECK(readWholeFile(f.first) == f.original);
        CHECK(readWholeFile(f.tooShort) == makeState(sampleFieldBytes(), 100));
        CHECK(!fs::exists(f.folder / "missing.zs3"));
    }
}

TEST_CASE_FIXTURE(CommandLineFixture, "a state it may not write is refused, and left as it was")
{
    // Planted in the file's own open, since the tests may run as root, whom no mode stops.
    file.failAt(Step::Open, 0, zorvak::FileError::AccessDenied);

    CHECK(run({"set", name(first), "lives=3"}) == ExitCode::FileRefused);

    CHECK(err.str() == "Cannot write file " + name(first) +
                           ":\nYou do not have permission to write to it. Nothing was saved. Make "
                           "the file writable, or copy it to a folder of your own, and save "
                           "again.\n");
    CHECK(readWholeFile(first) == original);
}

TEST_CASE_FIXTURE(CommandLineFixture, "a write the read-back does not confirm ends with 3")
{
    file.runBefore(Step::Open, 1, [&] {
        std::string changed = readWholeFile(first);
        changed[3648] = 99; // another program writes Lives before the read-back
        writeWholeFile(first, changed);
    });

    CHECK(run({"set", name(first), "lives=7"}) == ExitCode::NotConfirmed);

    CHECK(err.str() == "Cannot write file " + name(first) +
                           ":\nAnother program wrote Lives while it was being saved. Run the "
                           "command again to write them.\n");
}

TEST_CASE("a write that fails ends with 3, even the first: part of it may be in the state")
{
    for (const int failing : {0, 1}) { // the run of Remote Ammo #1, or that of Lives
        CAPTURE(failing);
        CommandLineFixture f;
        f.file.failAt(Step::Write, failing, zorvak::FileError::NoSpace);

        CHECK(f.run({"set", f.name(f.first), "remote-ammo-1=1", "lives=7"}) ==
              ExitCode::NotConfirmed);

        CHECK(f.err.str().find("The file may be partly written.") != std::string::npos);
        CHECK(fieldBytesOf(readWholeFile(f.first))[0] ==
              (failing == 0 ? sampleFieldBytes()[0] : 1));
    }
}

TEST_CASE_FIXTURE(CommandLineFixture,
                  "--dry-run prints each value now and after, and writes nothing")
{
    CHECK(run({"set", "--dry-run", name(first), "power=60", "lives=7", "remote-ammo-2=&H0C"}) ==
          ExitCode::Done);

    CHECK(out.str() == "Remote Ammo #2: 1 -> 12\nLives: 5 -> 7\nPower: 30 -> 48\n");
    CHECK(err.str() == "Power: \"60\" is held at 48, as the editor holds it within 0 to 48.\n");
    CHECK(file.count("write") == 0);
    CHECK(readWholeFile(first) == original);
}

TEST_CASE_FIXTURE(CommandLineFixture, "--help and --version go to standard output and end with 0")
{
    CHECK(run({"--help"}) == ExitCode::Done);
    CHECK(out.str().find("show") != std::string::npos);
    CHECK(out.str().find("Exit status") != std::string::npos);
    CHECK(err.str().empty());

    CHECK(run({"--version"}) == ExitCode::Done);
    CHECK(out.str() == "zorvak-state " ZORVAK_VERSION "\n");
    CHECK(err.str().empty());
}
