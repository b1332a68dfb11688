// zorvak-state show run in process: the table, the JSON, standard input, and the system's
// reasons.

#include "CommandLineFixture.h"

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
