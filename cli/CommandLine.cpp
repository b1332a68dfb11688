#include "CommandLine.h"

#include "FieldTable.h"
#include "MeterRule.h"
#include "OutcomeWords.h"
#include "StateAccess.h"
#include "TextRules.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace zorvak {

namespace {

const char* const program = "zorvak-state";

// Where the editor's words speak of its boxes, the command line's speak of the command.
const ClientClauses& commandLineClauses()
{
    static const ClientClauses clauses{"Run the command again to write them.", ""};
    return clauses;
}

std::string keyList()
{
    std::string names;
    for (const std::size_t field : focusOrder)
        names += (names.empty() ? "" : ", ") + std::string(fields[field].key);
    return names;
}

std::optional<std::size_t> fieldOfKey(std::string key)
{
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (fields[i].key == key)
            return i;
    }
    return std::nullopt;
}

ExitCode usageError(std::ostream& err, const std::string& text)
{
    err << program << ": " << text << "\nRun with --help for more information.\n";
    return ExitCode::Usage;
}

// The name of a file as the person gave it, with control characters shown as escapes, so a
// name cannot move the terminal's cursor or break the table.
std::string shownName(std::string_view name)
{
    static const char* const hex = "0123456789abcdef";
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        else
            shown += c;
    }
    return shown;
}

// The width a text takes in a terminal: one column for each character of UTF-8.
std::size_t columnsOf(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width)
{
    const std::size_t columns = columnsOf(text);
    return columns >= width ? text : text + std::string(width - columns, ' ');
}

// A state's reason for failing, as scripts read it in the JSON.
std::string_view reasonCode(const ReadOutcome& outcome)
{
    if (outcome.status == ReadOutcome::Status::TooShort)
        return "too-short";
    switch (outcome.failure.error) {
    case FileError::None:
        return "none";
    case FileError::NotFound:
        return "not-found";
    case FileError::AccessDenied:
        return "access-denied";
    case FileError::Folder:
        return "folder";
    case FileError::NotRegularFile:
        return "not-regular-file";
    case FileError::InUse:
        return "in-use";
    case FileError::EndOfFile:
        return "end-of-file";
    case FileError::NoSpace:
        return "no-space";
    case FileError::ReadOnlyDisk:
        return "read-only-disk";
    case FileError::NameNotValid:
        return "name-not-valid";
    case FileError::DiskError:
        return "disk-error";
    case FileError::NotWritten:
        return "not-written";
    case FileError::NotOpen:
        return "not-open";
    case FileError::Other:
        break;
    }
    return "other";
}

void printTable(const std::vector<std::string>& names, const std::vector<ReadOutcome>& reads,
                std::ostream& out)
{
    std::size_t captionWidth = 0;
    for (const Field& field : fields)
        captionWidth = std::max(captionWidth, field.caption.size());
    std::vector<std::string> headings;
    std::vector<std::size_t> widths;
    for (const std::string& name : names) {
        headings.push_back(shownName(name));
        widths.push_back(std::max<std::size_t>(columnsOf(headings.back()), 3));
    }
    const auto line = [&](const std::string& mark, std::string_view caption,
                          const std::vector<std::string>& cells) {
        std::string text = mark + " " + padded(std::string(caption), captionWidth);
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += "  " + padded(cells[i], widths[i]);
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    };
    line(" ", "", headings);
    for (const std::size_t field : focusOrder) {
        std::vector<std::string> cells;
        std::optional<std::uint8_t> first;
        bool differ = false;
        for (const ReadOutcome& read : reads) {
            if (read.status != ReadOutcome::Status::Done) {
                cells.emplace_back("-");
                continue;
            }
            const std::uint8_t byte = read.state.bytes[field];
            differ = differ || (first && *first != byte);
            first = first.value_or(byte);
            cells.push_back(byteToText(byte));
        }
        line(differ ? "*" : " ", fields[field].caption, cells);
    }
}

void printJson(const std::vector<std::string>& names, const std::vector<ReadOutcome>& reads,
               std::ostream& out)
{
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < names.size(); ++i) {
        nlohmann::ordered_json state;
        state["file"] = names[i];
        if (reads[i].status == ReadOutcome::Status::Done) {
            state["size"] = reads[i].state.size;
            nlohmann::ordered_json values = nlohmann::ordered_json::object();
            for (const std::size_t field : focusOrder)
                values[std::string(fields[field].key)] = reads[i].state.bytes[field];
            state["values"] = values;
        } else {
            state["error"] = {{"reason", reasonCode(reads[i])},
                              {"message", readOutcomeText(names[i], reads[i])}};
        }
        states.push_back(state);
    }
    // ASCII, with what is not UTF-8 in a name replaced rather than refused.
    out << states.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

ExitCode show(const std::vector<std::string>& names, bool json, ByteFile& file, std::ostream& out,
              std::ostream& err)
{
    std::vector<ReadOutcome> reads;
    bool anyFailed = false;
    for (const std::string& name : names) {
        reads.push_back(readState(file, name));
        if (reads.back().status != ReadOutcome::Status::Done) {
            anyFailed = true;
            err << readOutcomeText(shownName(name), reads.back()) << '\n';
        }
    }
    if (json)
        printJson(names, reads, out);
    else
        printTable(names, reads, out);
    return anyFailed ? ExitCode::FileRefused : ExitCode::Done;
}

ExitCode set(const std::string& name, const std::vector<std::string>& assignments, bool dryRun,
             ByteFile& file, std::ostream& out, std::ostream& err)
{
    std::array<std::optional<std::string>, fieldCount> given;
    for (const std::string& assignment : assignments) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            return usageError(err, "\"" + assignment + "\" is not NAME=VALUE.");
        const std::string key = assignment.substr(0, equals);
        const std::optional<std::size_t> field = fieldOfKey(key);
        if (!field)
            return usageError(err, "There is no value named \"" + key +
                                       "\". The names are: " + keyList() + ".");
        if (given[*field])
            return usageError(err, std::string(fields[*field].key) + " is given twice.");
        given[*field] = assignment.substr(equals + 1);
    }

    // Every value is checked before the file is opened: a refused value writes nothing.
    FieldWrites writes;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!given[i])
            continue;
        const std::string& text = *given[i];
        if (!wholeNumber(text)) {
            err << notANumberText(i, text) << '\n';
            return ExitCode::Usage;
        }
        std::string held = text;
        if (fields[i].meter) {
            LimitBox(held, meterLimit);
            if (held != text)
                err << meterHeldText(i, text, held) << '\n';
        }
        writes[i] = textToByte(held);
        if (!writes[i]) {
            err << valueRefusalText(i, text) << '\n';
            return ExitCode::Usage;
        }
    }

    if (dryRun) {
        const ReadOutcome read = readState(file, name);
        if (read.status != ReadOutcome::Status::Done) {
            err << readOutcomeText(shownName(name), read) << '\n';
            return ExitCode::FileRefused;
        }
        for (const std::size_t i : focusOrder) {
            if (writes[i]) {
                out << fieldName(fields[i]) << ": " << byteToText(read.state.bytes[i]) << " -> "
                    << byteToText(*writes[i]) << '\n';
            }
        }
        return ExitCode::Done;
    }

    const SaveOutcome saved = saveState(file, name, [&](const StateSnapshot&) { return writes; });
    if (saved.status == SaveOutcome::Status::Done)
        return ExitCode::Done;
    err << saveOutcomeText(shownName(name), saved, commandLineClauses()) << '\n';
    // Once a write was tried, the state may hold part of it.
    const bool nothingWritten = saved.status == SaveOutcome::Status::NothingWritten ||
                                saved.status == SaveOutcome::Status::TooShort;
    return nothingWritten ? ExitCode::FileRefused : ExitCode::NotConfirmed;
}

} // namespace

ExitCode runCommandLine(const std::vector<std::string>& arguments, ByteFile& file,
                        std::ostream& out, std::ostream& err)
{
    CLI::App app{"Shows and sets the seventeen values of ZSNES save states of Zorvak, with the "
                 "rules and promises of the Zorvak Save State Editor.",
                 program};
    app.set_version_flag("--version", std::string(program) + " " ZORVAK_VERSION);
    app.require_subcommand(1);
    app.footer("NAME is one of: " + keyList() +
               " (in any letter case). VALUE is read as the editor's boxes read numbers (12, 7.5, "
               "&H0C), and must be nothing but a number; life-energy and power are held within 0 "
               "to 48.\n\nExit status: 0 done (also for --help, --version, a dry run and a held "
               "value); 1 a file refused, nothing written (show: any of its files); 2 a usage "
               "error or a refused value, nothing written; 3 a write tried and failed (the state "
               "may hold part of it), or not confirmed by the read-back.");

    std::vector<std::string> showNames;
    bool json = false;
    CLI::App* showCommand = app.add_subcommand("show", "Print the values of each state, side by "
                                                       "side; a * marks the rows that differ");
    showCommand->add_option("FILE", showNames, "The states")->required();
    showCommand->add_flag("--json", json, "Print JSON: a list with an object for each state");

    std::string setName;
    std::vector<std::string> assignments;
    bool dryRun = false;
    CLI::App* setCommand = app.add_subcommand(
        "set", "Write the named values into the state, in place, as the editor's Save does");
    setCommand->add_option("FILE", setName, "The state")->required();
    setCommand->add_option("NAME=VALUE", assignments, "The values to write")->required();
    setCommand->add_flag("--dry-run", dryRun, "Print each value now and what would be written");

    std::vector<const char*> argv{program};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err) == 0 ? ExitCode::Done : ExitCode::Usage;
    }
    if (*showCommand)
        return show(showNames, json, file, out, err);
    return set(setName, assignments, dryRun, file, out, err);
}

} // namespace zorvak
