/*
 * Turns zorvak-state's arguments into an action, carries it out and answers with the exit code.
 * readArguments parses first, and any usage mistake prints one message plus the try-help line to
 * err and ends with Usage. show reads every named file through the ByteFile, standard input or a
 * no-match outcome, and prints them together only after all are read. set checks every value
 * before the file is touched, then either previews the change for a dry run or hands the bytes to
 * saveState. Every message goes through say, so each starts with the program's name.
 */
#include "cli/CommandLine.h"
#include "presentation/FieldDisplay.h"

#include "cli/Arguments.h"
#include "cli/Follow.h"
#include "cli/ShowOutput.h"
#include "presentation/MeterRule.h"
#include "presentation/OutcomeWords.h"
#include "presentation/Version.h"
#include "statefile/FieldTable.h"
#include "statefile/StateAccess.h"
#include "statefile/SystemText.h"
#include "statefile/TextRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string_view>

namespace zorvak {

namespace {

constexpr std::string_view program = "zorvak-state";
constexpr std::string_view tryHelp = "Try 'zorvak-state --help' for more information.\n";

constexpr std::string_view shortUsage = "Usage: zorvak-state show [--json] FILE...\n"
                                        "  or:  zorvak-state show --follow [--json] FILE\n"
                                        "  or:  zorvak-state set [--dry-run] FILE NAME=VALUE...\n";

constexpr std::string_view programHelp =
    "  or:  zorvak-state --help | --version\n"
    "Show and set the seventeen values of Zorvak's ZSNES save states, with the rules\n"
    "and promises of the Zorvak Save State Editor.\n"
    "\n"
    "Commands:\n"
    "  show   print the values of each state side by side; a * marks a row whose\n"
    "         values differ\n"
    "  set    write the named values into a state, in place, as the editor's Save\n"
    "         does\n"
    "\n"
    "Options:\n"
    "  -h, --help   print this help and end; after a command, that command's help\n"
    "  --version    print the version and end\n"
    "\n"
    "Exit status:\n"
    "  0  done (also for --help, --version, a dry run and a held value)\n"
    "  1  nothing was written: a state was refused, or kept changing while it was\n"
    "     read (show: any of its files refused)\n"
    "  2  a usage mistake or a refused value, nothing written\n"
    "  3  a write tried and failed (the state may hold part of it), or what was\n"
    "     written not confirmed by the read-back\n"
    "  4  what it printed could not be written\n"
    "\n"
    "'zorvak-state COMMAND --help' tells a command's options and arguments, and\n"
    "'man zorvak-state' the rest.\n";

constexpr std::string_view showHelp =
    "Usage: zorvak-state show [--json] FILE...\n"
    "  or:  zorvak-state show --follow [--json] FILE\n"
    "Print the seventeen values of each state FILE side by side, one column a state:\n"
    "a * marks a row whose values differ. A state that could not be read has no\n"
    "column; its message on standard error says why. A FILE of - is the state on\n"
    "standard input, read to its end.\n"
    "\n"
    "Options:\n"
    "  --json       print JSON instead: a list with an object for each state, with\n"
    "               its values by name, or its error\n"
    "  -f, --follow follow one FILE as the emulator saves it: print it, then a line\n"
    "               at each save that changes any value (with --json, the state's\n"
    "               object again, one a line), until interrupted\n"
    "  -h, --help   print this help and end\n"
    "  --           end the options: every argument after it is a FILE\n";

constexpr std::string_view setHelp =
    "Usage: zorvak-state set [--dry-run] FILE NAME=VALUE...\n"
    "Write the named values into the state FILE, in place, as the editor's Save does:\n"
    "only their bytes change, and the state is read back before it is done.\n"
    "\n"
    "Options:\n"
    "  --dry-run    print each value as the state holds it and what would be written,\n"
    "               and write nothing; the state is opened and read as set opens\n"
    "               and reads it, and refused where set would refuse it\n"
    "  -h, --help   print this help and end\n"
    "  --           end the options: every argument after it is FILE or NAME=VALUE\n"
    "\n";

constexpr std::string_view valueHelp =
    "VALUE is read as the editor's boxes read numbers (12, 7.5, &H0C, &O14, 1e1;\n"
    "blanks, tabs and line breaks anywhere are left out) and must be nothing but a\n"
    "number: a whole number from 0 to 255 once rounded, a half to the even\n"
    "neighbour.\n";

// A paragraph of words, its lines no longer than 79 columns, each led by `indent`.
std::string wrapped(const std::vector<std::string>& words, std::string_view indent)
{
    std::string text;
    std::string line(indent);
    for (const std::string& word : words) {
        // A word starts a new line only when the line already holds a word and the word, with its
        // space, would pass column 79. A longer word still gets a line of its own, so no word is
        // split or dropped.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 79) {
            text += line + '\n';
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    // The last line is always added, so an empty list still gives the indent and a line break.
    return text + line + '\n';
}

std::string nameHelp()
{
    std::vector<std::string> names;
    // Every name but the last carries its comma as part of the word, so the wrapped list reads
    // "lives, seconds," across a line break as well as within a line.
    for (std::size_t i = 0; i < focusOrder.size(); ++i) {
        names.push_back(std::string(fields[focusOrder[i]].key) +
                        (i + 1 < focusOrder.size() ? "," : ""));
    }
    return "NAME is one of these, in any letter case:\n" + wrapped(names, "  ");
}

std::string keyList()
{
    std::string names;
    // One comma-separated line, unwrapped, because it ends a single error message.
    for (const std::size_t field : focusOrder)
        names += (names.empty() ? "" : ", ") + std::string(fields[field].key);
    return names;
}

// A name as given, in any letter case, in the letter case of the names.
std::string lowercase(std::string text)
{
    // Only ASCII A to Z change. Every other byte, each byte of a UTF-8 character included, is
    // kept, so "LIVES" finds "lives" but a non-ASCII letter in another case finds nothing.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

void say(std::ostream& err, const std::string& message)
{
    err << program << ": " << message << '\n';
}

ExitCode usageMistake(std::ostream& err, const std::string& mistake)
{
    say(err, mistake);
    err << tryHelp;
    return ExitCode::Usage;
}

// The system's error for a stream that is not open.
#ifdef _WIN32
constexpr long notOpenError = 6; // ERROR_INVALID_HANDLE
#else
// Stands in the failure of a "-" whose standard input was never opened, as a system error code
// with its text.
constexpr long notOpenError = EBADF;
#endif

// A name that holds * or ?, which Windows takes in no file name, and which is still here only
// because it matched no file (the program expands them itself there).
bool unmatchedPattern([[maybe_unused]] const std::string& name)
{
#ifdef _WIN32
    return name.find_first_of("*?") != std::string::npos;
#else
    // Elsewhere a name holding * or ? is read as any other name.
    return false;
#endif
}

// A failed outcome with no state and NoMatch, so that it is reported through the same outcome
// texts as a failed read.
ReadOutcome noMatch()
{
    ReadOutcome outcome;
    outcome.status = ReadOutcome::Status::Failed;
    outcome.failure.error = FileError::NoMatch;
    return outcome;
}

// The state piped into standard input, read to its end; its size is the count of bytes read.
ReadOutcome readStandardInput(const StandardInput& input)
{
    ReadOutcome outcome;
    // A missing input, or one with no readAll, fails only this entry with the not-open error. The
    // other files are still read and shown.
    if (!input.open || !input.readAll) {
        outcome.status = ReadOutcome::Status::Failed;
        outcome.failure = {FileError::Other, notOpenError, systemText(notOpenError)};
        return outcome;
    }
    // A system error from the read fails only this entry. Otherwise the head and its byte count go
    // to stateOfBytes, which makes the outcome.
    const StandardInput::Read read = input.readAll(static_cast<std::size_t>(minimumStateSize));
    if (read.error != 0) {
        outcome.status = ReadOutcome::Status::Failed;
        outcome.failure = {FileError::Other, read.error, systemText(read.error)};
        return outcome;
    }
    return stateOfBytes(read.head, read.size);
}

ExitCode show(const Arguments& arguments, ByteFile& file, const StandardInput& input,
              std::ostream& out, std::ostream& err)
{
    // The terminal check comes before any file is read, so a "-" at a terminal ends with Usage and
    // nothing on out, rather than waiting on the keyboard.
    const bool readsInput =
        std::find(arguments.files.begin(), arguments.files.end(), "-") != arguments.files.end();
    if (readsInput && input.open && input.terminal)
        return usageMistake(err, "standard input is a terminal: pipe a state into it, or give a "
                                 "FILE");
    std::vector<ReadOutcome> reads;
    bool anyFailed = false;
    // Outcomes stay in the order of the files, one each, because printTable and printJson pair
    // them by index. Each failure is said on err as it happens, before any values are printed.
    for (const std::string& name : arguments.files) {
        if (name == "-")
            reads.push_back(readStandardInput(input));
        else if (unmatchedPattern(name))
            reads.push_back(noMatch());
        else
            reads.push_back(readState(file, name));
        if (reads.back().status != ReadOutcome::Status::Done) {
            anyFailed = true;
            say(err, readOutcomeText(shownName(name), reads.back(), Client::CommandLine));
        }
    }
    if (arguments.json)
        printJson(arguments.files, reads, out);
    else
        printTable(arguments.files, reads, out);
    // One failed file makes the whole run FileRefused, even though the other files' values are
    // still printed.
    return anyFailed ? ExitCode::FileRefused : ExitCode::Done;
}

ExitCode set(const Arguments& arguments, ByteFile& file, std::ostream& out, std::ostream& err)
{
    const std::string& name = arguments.files.front();
    std::array<std::optional<std::string>, fieldCount> given;
    for (const std::string& assignment : arguments.assignments) {
        // The split is at the first '=', so "lives=1=2" gives lives the value "1=2", and "=5" has
        // an empty name that no field has.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            return usageMistake(err, "'" + shownName(assignment) + "' is not NAME=VALUE");
        const std::string key = assignment.substr(0, equals);
        const std::size_t field = fieldWithKey(lowercase(key));
        // fieldCount stands for a name that no field has.
        if (field == fieldCount) {
            return usageMistake(err, "there is no value named '" + shownName(key) +
                                         "'; the names are: " + keyList());
        }
        // Duplicates are found after lowercasing, so "Lives=1 lives=2" is refused, and the message
        // names the field by the table's key.
        if (given[field])
            return usageMistake(err, "'" + std::string(fields[field].key) + "' is given twice");
        std::string value = assignment.substr(equals + 1);
        // A value read from a Windows text file ends in a carriage return; one anywhere else
        // stays a mistake, as "1\r2" is 1 to the boxes, never 12.
        if (value.ends_with('\r'))
            value.pop_back();
        given[field] = value;
    }

    // Every value is checked before the file is opened: a refused value writes nothing.
    FieldWrites writes;
    // Values are checked in field index order, not the order given, so of two bad values the one
    // with the lower index is reported. The first mistake ends the command with Usage and nothing
    // opened.
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!given[i])
            continue;
        const std::string& text = *given[i];
        if (!wholeNumber(text)) {
            say(err, notANumberText(i, shownName(text)));
            return ExitCode::Usage;
        }
        std::string held = text;
        // For a meter, LimitBox may change the text. When it does, the held value is said on err
        // and is the one written, and the run can still end Done.
        if (isMeter(i)) {
            LimitBox(held, meterLimit);
            if (held != text)
                say(err, meterHeldText(i, shownName(text), held));
        }
        // textToByte gives no byte for a text it refuses. That value ends the command with Usage
        // before the file is opened.
        writes[i] = textToByte(held);
        if (!writes[i]) {
            say(err, valueRefusalText(i, shownName(text), Client::CommandLine));
            return ExitCode::Usage;
        }
    }

    // This check follows the value checks, so a bad value ends with Usage even when the name also
    // matched no file.
    if (unmatchedPattern(name)) {
        say(err, dryRunOutcomeText(shownName(name), noMatch(), Client::CommandLine));
        return ExitCode::FileRefused;
    }
    if (arguments.dryRun) {
        // Opened as the save opens it, so that it is refused where the save would be.
        const ReadOutcome read = readStateAsSaveWould(file, name);
        // A refused state ends with FileRefused, and nothing is printed on out.
        if (read.status != ReadOutcome::Status::Done) {
            say(err, dryRunOutcomeText(shownName(name), read, Client::CommandLine));
            return ExitCode::FileRefused;
        }
        // Only the given values are printed, in the table's order, each as "lives: 3 -> 5", the
        // held byte first and then the byte to be written.
        for (const std::size_t i : focusOrder) {
            if (writes[i]) {
                out << fields[i].key << ": " << byteToText(read.state.bytes[i]) << " -> "
                    << byteToText(*writes[i]) << '\n';
            }
        }
        return ExitCode::Done;
    }

    // The lambda ignores the snapshot that saveState passes it and always returns the writes
    // checked above.
    const SaveOutcome saved = saveState(file, name, [&](const StateSnapshot&) { return writes; });
    if (saved.status == SaveOutcome::Status::Done)
        return ExitCode::Done;
    say(err, saveOutcomeText(shownName(name), saved, Client::CommandLine));
    // Once a write was tried, the state may hold part of it.
    return saved.writeTried() ? ExitCode::NotConfirmed : ExitCode::FileRefused;
}

} // namespace

ExitCode runCommandLine(const std::vector<std::string>& arguments, ByteFile& file,
                        std::ostream& out, std::ostream& err, const StandardInput& input,
                        FollowWorld* follow)
{
    const ArgumentsOrMistake read = readArguments(arguments);
    if (read.mistake)
        return usageMistake(err, *read.mistake);
    const Arguments& given = read.arguments;
    switch (given.action) {
    case Arguments::Action::ShortUsage:
        // With no arguments at all, the short usage goes to err, not out, and counts as a usage
        // mistake.
        err << shortUsage << tryHelp;
        return ExitCode::Usage;
    case Arguments::Action::Help:
        // Help for set adds the list of names, the rule for values and the meters' limit, each
        // built from the field table and constants rather than written out.
        if (given.command == "show")
            out << showHelp;
        else if (given.command == "set")
            out << setHelp << nameHelp() << valueHelp
                << "life-energy and power are held within 0 to " << meterLimit << ".\n";
        else
            out << shortUsage << programHelp;
        return ExitCode::Done;
    case Arguments::Action::Version:
        out << program << " " << ZORVAK_VERSION << '\n';
        return ExitCode::Done;
    case Arguments::Action::Show:
        if (given.follow) {
            // Follow cannot run without a FollowWorld; lacking one is a usage mistake, so nothing
            // is read.
            if (!follow)
                return usageMistake(err, "'--follow' cannot watch a file on this system");
            // Only the first file is followed.
            return followState(given.files.front(), given.json, file, *follow);
        }
        return show(given, file, input, out, err);
    case Arguments::Action::Set:
        return set(given, file, out, err);
    }
    // Reached only by an action value outside the enum.
    return ExitCode::Usage;
}

std::string writeErrorText(const std::string& reason)
{
    // Gives one whole line, ending in its line break, such as "zorvak-state: write error: Broken
    // pipe".
    return std::string(program) + ": write error: " + reason + "\n";
}

} // namespace zorvak
