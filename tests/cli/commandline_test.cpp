// zorvak-state run in process: what it prints where, what it writes, and what it ends with.

#include "cli/CommandLine.h"
#include "presentation/Version.h"
#include "statefile/StateFile.h"
#include "support/SeamFile.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using zorvak::ExitCode;
using Call = SeamFile::Call;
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
        return zorvak::runCommandLine(arguments, file, out, err, input);
    }
    // Standard input holding `bytes`, given in pieces as a pipe gives them.
    void pipeIn(const std::string& bytes)
    {
        input.open = true;
        input.terminal = false;
        input.readAll = [bytes, this](std::size_t keep) {
            ++inputReads;
            zorvak::StandardInput::Read read;
            read.size = bytes.size();
            read.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(keep, bytes.size())));
            return read;
        };
    }
    std::string name(const fs::path& path) const { return nameOf(path); }

    ScratchFolder folder;
    const fs::path first = folder / "zorvak.zst";
    const fs::path second = folder / "zorvak.zs1";
    const fs::path tooShort = folder / "short.zs2";
    const std::string original = makeState(sampleFieldBytes());
    SeamFile file;
    zorvak::StandardInput input; // closed, unless a test pipes a state in
    int inputReads = 0;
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

// Runs in `folder` for as long as it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder)
        : m_before(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(m_before); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path m_before;
};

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
                  "show prints each value in the focus order, one column a file, by its name")
{
    CHECK(run({"show", name(first)}) == ExitCode::Done);
    const std::vector<std::string> lines = linesOf(out.str());
    REQUIRE(lines.size() == 18);
    // The sample's bytes, in the window's order, each row named as set takes it.
    CHECK(lines[1] == "  remote-ammo-1  0");
    CHECK(lines[5] == "  remote-ammo-5  255");
    CHECK(lines[13] == "  lives          5");
    CHECK(lines[14] == "  minutes        59");
    CHECK(lines[15] == "  seconds        3");
    CHECK(lines[16] == "  life-energy    48");
    CHECK(lines[17] == "  power          30");
    CHECK(lines[0].ends_with(name(first)));
    CHECK(err.str().empty());
}

TEST_CASE_FIXTURE(CommandLineFixture,
                  "show marks what differs; a state it could not read has no column")
{
    CHECK(run({"show", name(first), name(second), name(tooShort)}) == ExitCode::FileRefused);

    const std::vector<std::string> lines = linesOf(out.str());
    REQUIRE(lines.size() == 18);
    CHECK(wordsOf(lines[0]) == std::vector<std::string>{name(first), name(second)});
    CHECK(wordsOf(lines[1]) == std::vector<std::string>{"remote-ammo-1", "0", "0"});
    CHECK(wordsOf(lines[13]) == std::vector<std::string>{"*", "lives", "5", "9"});
    CHECK(wordsOf(lines[17]) == std::vector<std::string>{"*", "power", "30", "44"});
    // The columns line up under their names.
    CHECK(lines[13].find(" 9") == lines[0].find(name(second)) - 1);
    // The failing state's message, one line, and nothing else, on standard error.
    CHECK(err.str() == "zorvak-state: " + name(tooShort) +
                           ": cannot read: It is only 100 bytes long, and a Zorvak save state "
                           "holds at least 6998 bytes. Choose a state that the emulator saved "
                           "(.zst, .zs1 to .zs9).\n");
}

TEST_CASE_FIXTURE(CommandLineFixture, "show prints no table where it could read no state")
{
    const std::string missing = name(folder / "missing.zs3");
    CHECK(run({"show", missing, name(tooShort)}) == ExitCode::FileRefused);

    CHECK(out.str().empty());
    CHECK(err.str() ==
          "zorvak-state: " + missing +
              ": cannot read: There is no file of that name.\nzorvak-state: " + name(tooShort) +
              ": cannot read: It is only 100 bytes long, and a Zorvak save state "
              "holds at least 6998 bytes. Choose a state that the emulator saved "
              "(.zst, .zs1 to .zs9).\n");
}

TEST_CASE_FIXTURE(CommandLineFixture, "columns are counted in the cells a terminal draws")
{
    // Four katakana, each two cells wide: the name takes the folder's length, 8 and 4.
    const fs::path wide = folder / std::u8string(u8"\u30BE\u30EB\u30D0\u30AF.zst");
    writeWholeFile(wide, original);
    const std::size_t cells = name(folder.path()).size() + 1 + 8 + 4;

    CHECK(run({"show", name(wide), name(second)}) == ExitCode::Done);

    const std::vector<std::string> lines = linesOf(out.str());
    REQUIRE(lines.size() == 18);
    CHECK(lines[0] == std::string(17, ' ') + name(wide) + "  " + name(second));
    CHECK(lines[1] == "  remote-ammo-1  0" + std::string(cells - 1, ' ') + "  0");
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
    CHECK(states[1]["error"]["message"] ==
          missing + ": cannot read: There is no file of that name.");
    CHECK(states[1].count("values") == 0);
    CHECK(states[1].count("size") == 0); // not known
    CHECK(states[1]["error"].count("system-error") == 0);
}

TEST_CASE_FIXTURE(CommandLineFixture, "show --json gives a state's size wherever it is known")
{
    CHECK(run({"show", "--json", name(tooShort)}) == ExitCode::FileRefused);

    const nlohmann::json states = nlohmann::json::parse(out.str());
    REQUIRE(states.size() == 1);
    CHECK(states[0]["size"] == 100);
    CHECK(states[0]["error"]["reason"] == "too-short");
    CHECK(states[0].count("values") == 0);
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
    // Its exact bytes beside it (base64 worked out apart from the code).
    CHECK(states[0]["file_bytes"] == "c2xvdP/toIAuenN0");
}

TEST_CASE_FIXTURE(CommandLineFixture, "show --json gives each name back exactly, to map it back")
{
#ifdef _WIN32
    // Names come as UTF-16: one with a lone surrogate (carried as its three-byte form) is given
    // as its code units.
    const std::vector<std::string> names{"lat\xED\xA0\x80.zst", "lat\xED\xB0\x80.zst"};
    const std::vector<std::vector<unsigned>> units{{'l', 'a', 't', 0xD800, '.', 'z', 's', 't'},
                                                   {'l', 'a', 't', 0xDC00, '.', 'z', 's', 't'}};
#else
    // Two Latin-1 names, é and è: the same text once shown, told apart by their bytes.
    const std::vector<std::string> names{"lat\xE9.zst", "lat\xE8.zst"};
    const std::vector<std::string> bytes{"bGF06S56c3Q=", "bGF06C56c3Q="};
#endif
    const std::string plain = "lat.zst";
    CHECK(run({"show", "--json", names[0], names[1], plain}) == ExitCode::FileRefused);

    const nlohmann::json states = nlohmann::json::parse(out.str());
    REQUIRE(states.size() == 3);
    CHECK(states[0]["file"] == states[1]["file"]);
    for (std::size_t i = 0; i < 2; ++i) {
#ifdef _WIN32
        CHECK(states[i]["file_utf16"] == units[i]);
        CHECK(states[i].count("file_bytes") == 0);
#else
        CHECK(states[i]["file_bytes"] == bytes[i]);
#endif
    }
    // A name in UTF-8 needs nothing beside it.
    CHECK(states[2]["file"] == plain);
    CHECK(states[2].count("file_bytes") == 0);
    CHECK(states[2].count("file_utf16") == 0);
}

#ifndef _WIN32
TEST_CASE_FIXTURE(CommandLineFixture, "the system's own words say why, where no reason fits")
{
    // A loop of links: the system's reason, in words and, for scripts, its number.
    const fs::path loop = folder / "loop.zst";
    fs::create_symlink(folder / "back.zst", loop);
    fs::create_symlink(loop, folder / "back.zst");
    // A socket is not a state, like a FIFO or a device.
    const fs::path socketPath = folder / "socket.zst";
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    REQUIRE(socket >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    REQUIRE(name(socketPath).size() < sizeof address.sun_path);
    std::copy_n(name(socketPath).c_str(), name(socketPath).size() + 1, address.sun_path);
    REQUIRE(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);

    CHECK(run({"show", "--json", name(loop), name(socketPath)}) == ExitCode::FileRefused);
    ::close(socket);

    const nlohmann::json states = nlohmann::json::parse(out.str());
    REQUIRE(states.size() == 2);
    CHECK(states[0]["error"]["reason"] == "other");
    CHECK(states[0]["error"]["system-error"] == ELOOP);
    CHECK(states[0]["error"]["message"] ==
          name(loop) + ": cannot read: Too many levels of symbolic links.");
    CHECK(states[1]["error"]["reason"] == "not-regular-file");
    CHECK(states[1]["error"]["message"] ==
          name(socketPath) + ": cannot read: It is not a regular file. Choose a state file.");
    CHECK(err.str().find("Too many levels of symbolic links.") != std::string::npos);
}
#endif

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
    CHECK(file.count(Call::Open) == 2); // the save's own, and its read-back
}

TEST_CASE_FIXTURE(CommandLineFixture, "a meter value is held within 0 to 48, and so said")
{
    CHECK(run({"set", name(first), "power=1e9", "life-energy=-3"}) == ExitCode::Done);

    CHECK(fieldBytesOf(readWholeFile(first))[13] == 48);
    CHECK(fieldBytesOf(readWholeFile(first))[12] == 0);
    CHECK(err.str() ==
          "zorvak-state: life-energy: '-3' is held at 0, as the editor holds it within 0 to 48.\n"
          "zorvak-state: power: '1e9' is held at 48, as the editor holds it within 0 to 48.\n");
}

TEST_CASE("every mistake says what it is, ends with 2, and opens nothing")
{
    const std::string tryHelp = "Try 'zorvak-state --help' for more information.\n";
    const struct {
        std::vector<std::string> arguments; // "STATE" stands for the state's name
        std::string says;                   // standard error, whole
    } cases[] = {
        {{},
         "Usage: zorvak-state show [--json] FILE...\n"
         "  or:  zorvak-state set [--dry-run] FILE NAME=VALUE...\n" +
             tryHelp},
        {{"frob"}, "zorvak-state: unknown command 'frob'\n" + tryHelp},
        {{"help"}, "zorvak-state: unknown command 'help'\n" + tryHelp},
        {{"-V"}, "zorvak-state: unknown option '-V'\n" + tryHelp},
        {{"--help=foo"}, "zorvak-state: option '--help' takes no value\n" + tryHelp},
        {{"--version", "show"}, "zorvak-state: '--version' takes nothing after it\n" + tryHelp},
        {{"show"}, "zorvak-state: 'show' needs at least one FILE\n" + tryHelp},
        {{"show", "-x", "STATE"}, "zorvak-state: unknown option '-x' for 'show'\n" + tryHelp},
        {{"show", "--colour", "STATE"},
         "zorvak-state: unknown option '--colour' for 'show'\n" + tryHelp},
        {{"show", "--json=yes", "STATE"},
         "zorvak-state: option '--json' takes no value\n" + tryHelp},
        {{"show", "--dry-run", "STATE"},
         "zorvak-state: unknown option '--dry-run' for 'show'\n" + tryHelp},
        {{"set"}, "zorvak-state: 'set' needs a FILE and at least one NAME=VALUE\n" + tryHelp},
        {{"set", "STATE"},
         "zorvak-state: 'set' needs at least one NAME=VALUE after the FILE\n" + tryHelp},
        {{"set", "-x", "STATE", "lives=4"},
         "zorvak-state: unknown option '-x' for 'set'\n" + tryHelp},
        {{"set", "STATE", "lives"}, "zorvak-state: 'lives' is not NAME=VALUE\n" + tryHelp},
        {{"set", "STATE", "ammo=3"},
         "zorvak-state: there is no value named 'ammo'; the names are: remote-ammo-1, "
         "remote-ammo-2, remote-ammo-3, remote-ammo-4, remote-ammo-5, remote-ammo-6, gun-ammo-1, "
         "gun-ammo-2, gun-ammo-3, gun-ammo-4, gun-ammo-5, gun-ammo-6, lives, minutes, seconds, "
         "life-energy, power\n" +
             tryHelp},
        {{"set", "STATE", "lives=3", "LIVES=4"},
         "zorvak-state: 'lives' is given twice\n" + tryHelp},
        // A value that is refused is no usage mistake: it names the value.
        {{"set", "STATE", "lives=300"},
         "zorvak-state: lives: '300' is not a value from 0 to 255. Nothing was saved.\n"},
        {{"set", "STATE", "lives=abc"},
         "zorvak-state: lives: 'abc' is not a number: give a whole number from 0 to 255, such "
         "as 12 or &H0C. Nothing was saved.\n"},
        {{"set", "STATE", "minutes="},
         "zorvak-state: minutes: '' is not a number: give a whole number from 0 to 255, such as "
         "12 or &H0C. Nothing was saved.\n"},
        {{"set", "STATE", "Seconds=12abc", "power=3"},
         "zorvak-state: seconds: '12abc' is not a number: give a whole number from 0 to 255, "
         "such as 12 or &H0C. Nothing was saved.\n"},
        // A carriage return is left out only at the end: the boxes read "1\r2" as 1, never 12.
        {{"set", "STATE", "lives=1\r2"},
         "zorvak-state: lives: '1\\x0d2' is not a number: give a whole number from 0 to 255, "
         "such as 12 or &H0C. Nothing was saved.\n"},
        {{"set", "STATE", "lives=5\r\r"},
         "zorvak-state: lives: '5\\x0d' is not a number: give a whole number from 0 to 255, "
         "such as 12 or &H0C. Nothing was saved.\n"},
    };
    for (const auto& c : cases) {
        CommandLineFixture f;
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "STATE" ? f.name(f.first) : argument);
        CAPTURE(arguments);

        CHECK(f.run(arguments) == ExitCode::Usage);

        CHECK(f.err.str() == c.says);
        CHECK(f.out.str().empty());
        CHECK(f.file.names().empty()); // refused before any file is opened
        CHECK(readWholeFile(f.first) == f.original);
    }
}

TEST_CASE_FIXTURE(CommandLineFixture,
                  "a value read from a Windows text file has its carriage return left out")
{
    CHECK(run({"set", name(first), "lives=5\r", "power=&H10\r"}) == ExitCode::Done);

    CHECK(err.str().empty());
    CHECK(fieldBytesOf(readWholeFile(first))[16] == 5);
    CHECK(fieldBytesOf(readWholeFile(first))[13] == 16);
}

TEST_CASE_FIXTURE(CommandLineFixture, "show - reads a state from standard input, named -")
{
    FieldBytes piped = sampleFieldBytes();
    piped[16] = 2;
    pipeIn(makeState(piped, 7000)); // a state may be longer than the least size

    CHECK(run({"show", "--json", name(first), "-"}) == ExitCode::Done);

    const nlohmann::json states = nlohmann::json::parse(out.str());
    REQUIRE(states.size() == 2);
    CHECK(states[1]["file"] == "-");
    CHECK(states[1]["size"] == 7000); // the count of bytes read
    CHECK(states[1]["values"]["lives"] == 2);
    CHECK(states[0]["values"]["lives"] == 5);
    CHECK(inputReads == 1);
    CHECK(err.str().empty());

    CHECK(run({"show", "-"}) == ExitCode::Done);
    const std::vector<std::string> lines = linesOf(out.str());
    REQUIRE(lines.size() == 18);
    CHECK(wordsOf(lines[0]) == std::vector<std::string>{"-"});
    CHECK(wordsOf(lines[13]) == std::vector<std::string>{"lives", "2"});
}

TEST_CASE_FIXTURE(CommandLineFixture, "standard input is held to a state's rules, and named once")
{
    // Too short, as for a file: its size is the count of bytes read.
    pipeIn(makeState(sampleFieldBytes(), 100));
    CHECK(run({"show", "-"}) == ExitCode::FileRefused);
    CHECK(out.str().empty());
    CHECK(err.str() == "zorvak-state: -: cannot read: It is only 100 bytes long, and a Zorvak "
                       "save state holds at least 6998 bytes. Choose a state that the emulator "
                       "saved (.zst, .zs1 to .zs9).\n");

    // Closed when the program started: said as for any file it cannot read.
    input = {};
    CHECK(run({"show", "--json", "-"}) == ExitCode::FileRefused);
    const nlohmann::json states = nlohmann::json::parse(out.str());
    CHECK(states[0]["file"] == "-");
    CHECK(states[0]["error"]["reason"] == "other");
    CHECK(err.str().rfind("zorvak-state: -: cannot read: ", 0) == 0);

    // A terminal: no state is typed there, so it refuses at once, before reading anything.
    pipeIn(original);
    input.terminal = true;
    inputReads = 0;
    CHECK(run({"show", name(first), "-"}) == ExitCode::Usage);
    CHECK(inputReads == 0);
    CHECK(out.str().empty());
    CHECK(err.str() == "zorvak-state: standard input is a terminal: pipe a state into it, or "
                       "give a FILE\nTry 'zorvak-state --help' for more information.\n");

    // Named twice, or to set, which writes in place: usage mistakes.
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } mistakes[] = {
        {{"show", "-", "-"}, "zorvak-state: standard input ('-') can be named only once\n"},
        {{"set", "-", "lives=3"},
         "zorvak-state: 'set' writes a state in place: it cannot take standard input ('-')\n"},
        {{"set", "--dry-run", "-", "lives=3"},
         "zorvak-state: 'set' writes a state in place: it cannot take standard input ('-')\n"},
    };
    pipeIn(original);
    for (const auto& m : mistakes) {
        CAPTURE(m.arguments);
        CHECK(run(m.arguments) == ExitCode::Usage);
        CHECK(err.str() ==
              std::string(m.says) + "Try 'zorvak-state --help' for more information.\n");
    }
}

TEST_CASE_FIXTURE(CommandLineFixture, "-- ends the options: a name that starts with - is a file")
{
    const fs::path dashed = folder / "-x.zst";
    writeWholeFile(dashed, original);
    const WorkingFolder here(folder.path());

    CHECK(run({"show", "--", "-x.zst"}) == ExitCode::Done);
    CHECK(linesOf(out.str())[0].ends_with("-x.zst"));
    CHECK(run({"set", "--dry-run", "--", "-x.zst", "lives=9"}) == ExitCode::Done);
    CHECK(out.str() == "lives: 5 -> 9\n");
    CHECK(run({"set", "--", "-x.zst", "lives=9"}) == ExitCode::Done);
    CHECK(fieldBytesOf(readWholeFile(dashed))[16] == 9);
}

TEST_CASE("a state refused says why on standard error, ends with 1, and changes nothing")
{
    const struct {
        const char* name;
        std::vector<std::string> arguments; // SHORT, FOLDER, MISSING stand for those files
        const char* says;                   // after "zorvak-state: NAME: cannot write: "
    } cases[] = {
        {"a short state",
         {"set", "SHORT", "lives=3"},
         "It is only 100 bytes long, and a Zorvak save state holds at least 6998 bytes. Nothing "
         "was saved. Choose a state that the emulator saved (.zst, .zs1 to .zs9), or wait until "
         "the emulator has finished saving, and run the command again.\n"},
        {"a folder",
         {"set", "FOLDER", "lives=3"},
         "It is a folder. Nothing was saved. Choose a state file.\n"},
        {"a missing file",
         {"set", "MISSING", "lives=3"},
         "There is no file of that name. Nothing was saved.\n"},
        {"a missing file, in a dry run",
         {"set", "--dry-run", "MISSING", "lives=3"},
         "There is no file of that name. Nothing was saved.\n"},
    // Another program saves it before every read, so that no two reads agree. (On Windows, no
    // other program may write the state while set holds it; its dry run lets them.)
#ifndef _WIN32
        {"a state that keeps changing",
         {"set", "CHANGING", "lives=3"},
         "The state kept changing while it was read. Nothing was saved. Wait until the "
         "emulator has finished saving, and run the command again.\n"},
#endif
        {"a state that keeps changing, in a dry run",
         {"set", "--dry-run", "CHANGING", "lives=3"},
         "The state kept changing while it was read. Nothing was saved. Wait until the "
         "emulator has finished saving, and run the command again.\n"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CommandLineFixture f;
        std::vector<std::string> arguments;
        std::string file;
        for (const std::string& argument : c.arguments) {
            if (argument == "SHORT")
                file = f.name(f.tooShort);
            else if (argument == "FOLDER")
                file = f.name(f.folder / "folder.zst");
            else if (argument == "MISSING")
                file = f.name(f.folder / "missing.zs3");
            else if (argument == "CHANGING")
                file = f.name(f.first);
            const bool placeholder = argument == "SHORT" || argument == "FOLDER" ||
                                     argument == "MISSING" || argument == "CHANGING";
            arguments.push_back(placeholder ? file : argument);
        }
        std::uint8_t saves = 0;
        f.file.before = [&](const SeamFile::CallRecord& call) {
            if (call.call != Call::Read || file != f.name(f.first))
                return;
            zorvak::StateFile other;
            ++saves;
            if (other.open(file, zorvak::ByteFile::Access::ReadWriteShared))
                other.write(5000, std::array{saves});
        };

        CHECK(f.run(arguments) == ExitCode::FileRefused);

        CHECK(f.err.str() == "zorvak-state: " + file + ": cannot write: " + c.says);
        CHECK(f.out.str().empty());
        CHECK(f.file.count(Call::Write) == 0);
        CHECK(fieldBytesOf(readWholeFile(f.first)) == sampleFieldBytes());
        CHECK(readWholeFile(f.tooShort) == makeState(sampleFieldBytes(), 100));
        CHECK(!fs::exists(f.folder / "missing.zs3"));
    }
}

TEST_CASE("the right that is missing is named, and a dry run foresees it")
{
    // Planted in the file's own open, since the tests may run as root, whom no mode stops.
    const struct {
        zorvak::FileError error;
        const char* says; // after "zorvak-state: NAME: cannot write: "
    } cases[] = {
        {zorvak::FileError::WritingDenied,
         "You do not have permission to write to it. Nothing was saved. Make the file writable, "
         "or copy it to a folder of your own.\n"},
        {zorvak::FileError::ReadingDenied,
         "You do not have permission to read it. Nothing was saved. Make the file readable, or "
         "copy it to a folder of your own.\n"},
        {zorvak::FileError::FolderDenied,
         "You do not have permission to enter a folder on its path. Nothing was saved. Check "
         "that you may enter each folder on its path, or copy the state to a folder of your "
         "own.\n"},
    };
    for (const auto& c : cases) {
        CAPTURE(static_cast<int>(c.error));
        for (const bool dryRun : {false, true}) {
            CAPTURE(dryRun);
            CommandLineFixture f;
            f.file.failAt(Call::Open, 0, c.error);
            std::vector<std::string> arguments{"set", f.name(f.first), "lives=3"};
            if (dryRun)
                arguments.insert(arguments.begin() + 1, "--dry-run");

            CHECK(f.run(arguments) == ExitCode::FileRefused);

            CHECK(f.err.str() == "zorvak-state: " + f.name(f.first) + ": cannot write: " + c.says);
            CHECK(f.out.str().empty());
            CHECK(readWholeFile(f.first) == f.original);
        }
    }
}

TEST_CASE_FIXTURE(CommandLineFixture, "a write the read-back does not confirm ends with 3")
{
    file.runBefore(Call::Open, 1, [&] {
        std::string changed = readWholeFile(first);
        changed[3648] = 99; // another program writes Lives before the read-back
        writeWholeFile(first, changed);
    });

    CHECK(run({"set", name(first), "lives=7"}) == ExitCode::NotConfirmed);

    CHECK(err.str() == "zorvak-state: " + name(first) +
                           ": cannot write: Another program wrote lives while it was being saved. "
                           "Run the command again to write them.\n");
}

TEST_CASE_FIXTURE(CommandLineFixture,
                  "a read-back that fails says first that the values were written")
{
    file.failAt(Call::Open, 1, zorvak::FileError::ReadingDenied);

    CHECK(run({"set", name(first), "lives=7"}) == ExitCode::NotConfirmed);

    CHECK(err.str() == "zorvak-state: " + name(first) +
                           ": written, but could not be read back: You do not have permission to "
                           "read it. Check the state in the emulator.\n");
    CHECK(fieldBytesOf(readWholeFile(first))[16] == 7);
}

TEST_CASE("a write that fails ends with 3, even the first: part of it may be in the state")
{
    for (const int failing : {0, 1}) { // the run of Remote Ammo #1, or that of Lives
        CAPTURE(failing);
        CommandLineFixture f;
        f.file.failAt(Call::Write, failing, zorvak::FileError::NoSpace);

        CHECK(f.run({"set", f.name(f.first), "remote-ammo-1=1", "lives=7"}) ==
              ExitCode::NotConfirmed);

        CHECK(f.err.str() == "zorvak-state: " + f.name(f.first) +
                                 ": cannot write: The disk is full. The file may be partly "
                                 "written. Make room on the disk, and run the command again.\n");
        CHECK(fieldBytesOf(readWholeFile(f.first))[0] ==
              (failing == 0 ? sampleFieldBytes()[0] : 1));
    }
}

TEST_CASE_FIXTURE(CommandLineFixture,
                  "--dry-run prints each value now and after, and writes nothing")
{
    CHECK(run({"set", "--dry-run", name(first), "power=60", "lives=7", "remote-ammo-2=&H0C"}) ==
          ExitCode::Done);

    CHECK(out.str() == "remote-ammo-2: 1 -> 12\nlives: 5 -> 7\npower: 30 -> 48\n");
    CHECK(err.str() ==
          "zorvak-state: power: '60' is held at 48, as the editor holds it within 0 to 48.\n");
    CHECK(file.count(Call::Write) == 0);
    CHECK(readWholeFile(first) == original);
    // Opened as the save opens it and read as the save reads it, but holding it no longer than
    // that, and keeping no other program from writing meanwhile.
    CHECK(file.names() == std::vector<std::string>{"open", "size", "read", "read", "close"});
    CHECK(file.accesses() ==
          std::vector<zorvak::ByteFile::Access>{zorvak::ByteFile::Access::ReadWriteShared});
}

TEST_CASE("the help fits 80 columns and speaks the program's own words")
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"-h"},
                                               {"show", "--help"},
                                               {"show", "-h", "x.zst"},
                                               {"set", "--help"},
                                               {"set", "x.zst", "-h"}}) {
        CAPTURE(arguments);
        CommandLineFixture f;
        CHECK(f.run(arguments) == ExitCode::Done);
        CHECK(f.err.str().empty());
        CHECK(f.file.names().empty());
        const std::vector<std::string> lines = linesOf(f.out.str());
        REQUIRE(!lines.empty());
        for (const std::string& line : lines) {
            CAPTURE(line);
            CHECK(line.size() <= 80);
            CHECK(line.find("REQUIRED") == std::string::npos);
            CHECK(line.find("TEXT") == std::string::npos);
        }
        // Each command's usage line, and only its own options.
        const std::string& text = f.out.str();
        if (arguments[0] == "show") {
            CHECK(lines[0] == "Usage: zorvak-state show [--json] FILE...");
            CHECK(text.find("--dry-run") == std::string::npos);
            CHECK(text.find("NAME") == std::string::npos);
        } else if (arguments[0] == "set") {
            CHECK(lines[0] == "Usage: zorvak-state set [--dry-run] FILE NAME=VALUE...");
            CHECK(text.find("--json") == std::string::npos);
            CHECK(text.find("life-energy") != std::string::npos);
        } else {
            CHECK(lines[0] == "Usage: zorvak-state show [--json] FILE...");
            CHECK(lines[1] == "  or:  zorvak-state set [--dry-run] FILE NAME=VALUE...");
            CHECK(text.find("Exit status") != std::string::npos);
        }
    }
}

TEST_CASE_FIXTURE(CommandLineFixture, "--version goes to standard output and ends with 0")
{
    CHECK(run({"--version"}) == ExitCode::Done);
    CHECK(out.str() == "zorvak-state " ZORVAK_VERSION "\n");
    CHECK(err.str().empty());
}
