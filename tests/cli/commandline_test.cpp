// zorvak-state run in process: what set writes, the mistakes it names, what it prints where,
// and what it ends with.

#include "CommandLineFixture.h"

// Each NAME=VALUE lands at its own offset. Lives=7 goes to 3648, GUN-AMMO-3=&H10 puts 16 at 3659,
// and Minutes= 12 puts 12 at 6996. Comparing the whole file shows that every other byte keeps the
// original's value.
TEST_CASE_FIXTURE(CommandLineFixture, "set writes the named values, and no other byte")
{
    // Names are matched whatever their case. Spaces around a value are dropped, and &H marks a
    // hexadecimal value.
    CHECK(run({"set", name(first), "lives=7", "GUN-AMMO-3=&H10", "Minutes= 12 "}) ==
          ExitCode::Done);

    std::string expected = original;
    expected[3648] = 7;
    expected[3659] = 16;
    expected[6996] = 12;
    CHECK(readWholeFile(first) == expected);
    // A set that succeeds with no clamping prints nothing on either stream.
    CHECK(out.str().empty());
    CHECK(err.str().empty());
    CHECK(file.count(Call::Open) == 2); // the save's own, and its read-back
}

// Out-of-range meter values are clamped rather than refused, so the run still ends with Done. Each
// clamp is reported on standard error.
TEST_CASE_FIXTURE(CommandLineFixture, "a meter value is held within 0 to 48, and so said")
{
    // In the field bytes, 1e9 for power becomes 48 at index 13, and -3 for life-energy becomes 0
    // at index 12.
    CHECK(run({"set", name(first), "power=1e9", "life-energy=-3"}) == ExitCode::Done);

    CHECK(fieldBytesOf(readWholeFile(first))[13] == 48);
    CHECK(fieldBytesOf(readWholeFile(first))[12] == 0);
    // The notes come in the order of the name list, life-energy before power, not in the order the
    // arguments were given.
    CHECK(err.str() ==
          "zorvak-state: life-energy: '-3' is held at 0, as the editor holds it within 0 to 48.\n"
          "zorvak-state: power: '1e9' is held at 48, as the editor holds it within 0 to 48.\n");
}

// Each case runs in a fresh fixture with its own streams and seam record. Any leftover output or
// recorded call would then belong to that case alone.
TEST_CASE("every mistake says what it is, ends with 2, and opens nothing")
{
    const std::string tryHelp = "Try 'zorvak-state --help' for more information.\n";
    // Lists both usage mistakes and refused values; every one of them must end with
    // ExitCode::Usage.
    const struct {
        std::vector<std::string> arguments; // "STATE" stands for the state's name
        std::string says;                   // standard error, whole
    } cases[] = {
        {{},
         "Usage: zorvak-state show [--json] FILE...\n"
         "  or:  zorvak-state show --follow [--json] FILE\n"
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
    // Builds a new fixture per case so the captured streams, the seam's call list and the state
    // file all start clean.
    for (const auto& c : cases) {
        CommandLineFixture f;
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "STATE" ? f.name(f.first) : argument);
        CAPTURE(arguments);

        // Refused values such as lives=300 also end with Usage, not FileRefused. They are caught
        // before any file is opened.
        CHECK(f.run(arguments) == ExitCode::Usage);

        CHECK(f.err.str() == c.says);
        CHECK(f.out.str().empty());
        // An empty call list means the seam saw no open at all, not just no write.
        CHECK(f.file.names().empty()); // refused before any file is opened
        // The state is compared byte for byte with its original as a second proof that nothing was
        // written.
        CHECK(readWholeFile(f.first) == f.original);
    }
}

// A carriage return at the end, as a value copied from a CRLF text file carries, is dropped before
// the number is read. A CR in the middle is refused (see the table above).
TEST_CASE_FIXTURE(CommandLineFixture,
                  "a value read from a Windows text file has its carriage return left out")
{
    // &H10\r is read as hexadecimal 16 once the CR is dropped. This shows the trim happens before
    // the &H prefix is parsed.
    CHECK(run({"set", name(first), "lives=5\r", "power=&H10\r"}) == ExitCode::Done);

    // Empty standard error shows a trimmed CR draws no warning.
    CHECK(err.str().empty());
    // Field index 16 holds lives and index 13 holds power.
    CHECK(fieldBytesOf(readWholeFile(first))[16] == 5);
    CHECK(fieldBytesOf(readWholeFile(first))[13] == 16);
}

// After --, a name beginning with - is taken as a FILE, not an option, for both show and set.
TEST_CASE_FIXTURE(CommandLineFixture, "-- ends the options: a name that starts with - is a file")
{
    // The file is named so that, without --, it would read as the unknown option -x.
    const fs::path dashed = folder / "-x.zst";
    writeWholeFile(dashed, original);
    // Makes the scratch folder the working folder, so the relative name -x.zst is found there.
    const WorkingFolder here(folder.path());

    // show prints a line that ends with the file's name, which shows the dashed name reached the
    // file as a name.
    CHECK(run({"show", "--", "-x.zst"}) == ExitCode::Done);
    CHECK(linesOf(out.str())[0].ends_with("-x.zst"));
    CHECK(run({"set", "--dry-run", "--", "-x.zst", "lives=9"}) == ExitCode::Done);
    // The capture holds only the dry run's line, so each run starts its output afresh. The sample
    // state holds lives 5.
    CHECK(out.str() == "lives: 5 -> 9\n");
    CHECK(run({"set", "--", "-x.zst", "lives=9"}) == ExitCode::Done);
    // Without --dry-run the same arguments really write 9 into the lives field.
    CHECK(fieldBytesOf(readWholeFile(dashed))[16] == 9);
}

// Each case is a state that set cannot work on. The message follows "cannot write:", the run ends
// with FileRefused, and no write call reaches the seam.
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
    // Each case gets its own fixture, so the read hook and counters below start anew.
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CommandLineFixture f;
        std::vector<std::string> arguments;
        std::string file;
        for (const std::string& argument : c.arguments) {
            // The placeholders become a short state, a folder, a missing .zs3 name, or the
            // ordinary state for CHANGING.
            if (argument == "SHORT")
                file = f.name(f.tooShort);
            else if (argument == "FOLDER")
                file = f.name(f.folder / "folder.zst");
            else if (argument == "MISSING")
                file = f.name(f.folder / "missing.zs3");
            else if (argument == "CHANGING")
                file = f.name(f.first);
            // Only placeholder words are replaced. Options and NAME=VALUE pass through as given.
            const bool placeholder = argument == "SHORT" || argument == "FOLDER" ||
                                     argument == "MISSING" || argument == "CHANGING";
            arguments.push_back(placeholder ? file : argument);
        }
        // The count is used as the byte written at offset 5000. Each hooked read therefore finds
        // the state changed since the last one.
        std::uint8_t saves = 0;
        // Runs before each read on the seam, but only when the target is the ordinary state. The
        // short, folder and missing cases are left untouched.
        f.file.before = [&](const SeamFile::CallRecord& call) {
            if (call.call != Call::Read || file != f.name(f.first))
                return;
            zorvak::StateFile other;
            ++saves;
            // A second writer opens the state with shared access and writes the new count. If that
            // open fails, the read goes ahead on an unchanged file.
            if (other.open(file, zorvak::ByteFile::Access::ReadWriteShared))
                other.write(5000, std::array{saves});
        };

        CHECK(f.run(arguments) == ExitCode::FileRefused);

        // The message names the file exactly as given on the command line.
        CHECK(f.err.str() == "zorvak-state: " + file + ": cannot write: " + c.says);
        CHECK(f.out.str().empty());
        CHECK(f.file.count(Call::Write) == 0);
        // Only the field bytes are compared, since the hook itself changed byte 5000 in the
        // changing cases.
        CHECK(fieldBytesOf(readWholeFile(f.first)) == sampleFieldBytes());
        // The short state is still its 100 bytes, unchanged.
        CHECK(readWholeFile(f.tooShort) == makeState(sampleFieldBytes(), 100));
        // Refusing a missing file must not create it, in a dry run or otherwise.
        CHECK(!fs::exists(f.folder / "missing.zs3"));
    }
}

TEST_CASE("the right that is missing is named, and a dry run foresees it")
{
    // Planted in the file's own open, since the tests may run as root, whom no mode stops.
    const struct {
        // The error is planted in the seam's first open. Each case must name which right is
        // lacking.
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
        // Cast to int so CAPTURE can print the enumerator.
        CAPTURE(static_cast<int>(c.error));
        // The same message is expected whether the run is real or dry. A dry run opens the state
        // the way a save does, so it meets the same refusal.
        for (const bool dryRun : {false, true}) {
            CAPTURE(dryRun);
            CommandLineFixture f;
            // Index 0 is the first open of the run, which is the save's own open (or the dry
            // run's).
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

// The read-back finds a value other than the one written, and the run ends with NotConfirmed (3)
// rather than Done.
TEST_CASE_FIXTURE(CommandLineFixture, "a write the read-back does not confirm ends with 3")
{
    // Index 1 is the second open, the read-back. The hook runs just before it, after set has
    // written.
    file.runBefore(Call::Open, 1, [&] {
        std::string changed = readWholeFile(first);
        // 99 differs from the 7 being set, so the read-back cannot confirm lives.
        changed[3648] = 99; // another program writes Lives before the read-back
        writeWholeFile(first, changed);
    });

    // Exit 3 tells the caller the outcome is unknown, unlike 1, where nothing was saved.
    CHECK(run({"set", name(first), "lives=7"}) == ExitCode::NotConfirmed);

    CHECK(err.str() == "zorvak-state: " + name(first) +
                           ": cannot write: Another program wrote lives while it was being saved. "
                           "Run the command again to write them.\n");
}

// When the read-back cannot even open, the message must still say the values were written.
TEST_CASE_FIXTURE(CommandLineFixture,
                  "a read-back that fails says first that the values were written")
{
    // Only the second open fails. The save's own open and its write succeed.
    file.failAt(Call::Open, 1, zorvak::FileError::ReadingDenied);

    CHECK(run({"set", name(first), "lives=7"}) == ExitCode::NotConfirmed);

    CHECK(err.str() == "zorvak-state: " + name(first) +
                           ": written, but could not be read back: You do not have permission to "
                           "read it. Check the state in the emulator.\n");
    // Lives holds 7, confirming that the write itself landed.
    CHECK(fieldBytesOf(readWholeFile(first))[16] == 7);
}

// A disk-full write ends with NotConfirmed even on the first write, because that write may have
// left part of its data in the state.
TEST_CASE("a write that fails ends with 3, even the first: part of it may be in the state")
{
    for (const int failing : {0, 1}) { // the run of Remote Ammo #1, or that of Lives
        CAPTURE(failing);
        CommandLineFixture f;
        // Index 0 fails the write of remote-ammo-1. Index 1 lets it through and fails the write of
        // lives.
        f.file.failAt(Call::Write, failing, zorvak::FileError::NoSpace);

        CHECK(f.run({"set", f.name(f.first), "remote-ammo-1=1", "lives=7"}) ==
              ExitCode::NotConfirmed);

        CHECK(f.err.str() == "zorvak-state: " + f.name(f.first) +
                                 ": cannot write: The disk is full. The file may be partly "
                                 "written. Make room on the disk, and run the command again.\n");
        // The remote-ammo-1 byte shows how far the save got. It keeps the sample's value when
        // write 0 fails, and holds 1 when write 1 fails.
        CHECK(fieldBytesOf(readWholeFile(f.first))[0] ==
              (failing == 0 ? sampleFieldBytes()[0] : 1));
    }
}

// A dry run reports each change as "name: now -> after" and leaves the file as it was.
TEST_CASE_FIXTURE(CommandLineFixture,
                  "--dry-run prints each value now and after, and writes nothing")
{
    // power=60 is above 48, so the dry run also shows the clamp.
    CHECK(run({"set", "--dry-run", name(first), "power=60", "lives=7", "remote-ammo-2=&H0C"}) ==
          ExitCode::Done);

    // Lines follow the name list, not the arguments: remote-ammo-2, then lives, then power. &H0C
    // appears as 12, and power's after value is the clamped 48.
    CHECK(out.str() == "remote-ammo-2: 1 -> 12\nlives: 5 -> 7\npower: 30 -> 48\n");
    CHECK(err.str() ==
          "zorvak-state: power: '60' is held at 48, as the editor holds it within 0 to 48.\n");
    // Zero write calls on the seam, not just an unchanged file.
    CHECK(file.count(Call::Write) == 0);
    CHECK(readWholeFile(first) == original);
    // Opened as the save opens it and read as the save reads it, but holding it no longer than
    // that, and keeping no other program from writing meanwhile.
    CHECK(file.names() == std::vector<std::string>{"open", "size", "read", "read", "close"});
    // The one open requests shared read-write access, the mode that lets another program write
    // meanwhile.
    CHECK(file.accesses() ==
          std::vector<zorvak::ByteFile::Access>{zorvak::ByteFile::Access::ReadWriteShared});
}

// Every way to ask for help ends with Done, prints only to standard output, and opens no file.
// This holds even when -h comes after a FILE.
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
        // Every line must fit 80 columns and must not contain the words REQUIRED or TEXT.
        for (const std::string& line : lines) {
            CAPTURE(line);
            CHECK(line.size() <= 80);
            CHECK(line.find("REQUIRED") == std::string::npos);
            CHECK(line.find("TEXT") == std::string::npos);
        }
        // Each command's usage line, and only its own options.
        const std::string& text = f.out.str();
        // Command help shows that command's usage lines and none of the other command's options.
        // The general help lists all three usage lines and the exit statuses.
        if (arguments[0] == "show") {
            CHECK(lines[0] == "Usage: zorvak-state show [--json] FILE...");
            CHECK(lines[1] == "  or:  zorvak-state show --follow [--json] FILE");
            CHECK(text.find("--dry-run") == std::string::npos);
            CHECK(text.find("NAME") == std::string::npos);
        } else if (arguments[0] == "set") {
            CHECK(lines[0] == "Usage: zorvak-state set [--dry-run] FILE NAME=VALUE...");
            CHECK(text.find("--json") == std::string::npos);
            CHECK(text.find("--follow") == std::string::npos);
            // set's help lists the value names; life-energy is checked as one of them.
            CHECK(text.find("life-energy") != std::string::npos);
        } else {
            CHECK(lines[0] == "Usage: zorvak-state show [--json] FILE...");
            CHECK(lines[1] == "  or:  zorvak-state show --follow [--json] FILE");
            CHECK(lines[2] == "  or:  zorvak-state set [--dry-run] FILE NAME=VALUE...");
            CHECK(text.find("Exit status") != std::string::npos);
        }
    }
}

TEST_CASE_FIXTURE(CommandLineFixture, "--version goes to standard output and ends with 0")
{
    CHECK(run({"--version"}) == ExitCode::Done);
    // ZORVAK_VERSION is a string literal macro, joined here to the program name.
    CHECK(out.str() == "zorvak-state " ZORVAK_VERSION "\n");
    CHECK(err.str().empty());
}
