/*
 * Turns read outcomes into show's output: either a side-by-side table with a column for each state
 * that was read, or JSON with an entry for every file, failures included. Widths are measured with
 * displayWidth, so wide characters keep the columns lined up. Every name passes through shownName
 * before it reaches the terminal or a message. jsonEntry builds one file's object, which printJson
 * puts in an indented list and jsonLine writes compact on a single line.
 */
#include "cli/ShowOutput.h"

#include "cli/DisplayWidth.h"
#include "cli/JsonFileName.h"
#include "presentation/FieldDisplay.h"
#include "presentation/OutcomeWords.h"
#include "statefile/FieldTable.h"
#include "statefile/TextRules.h"

#include <algorithm>
#include <optional>

namespace zorvak {

namespace {

std::string padded(const std::string& text, std::size_t width)
{
    // Measured in terminal cells, not bytes. A text already as wide as width, or wider, is kept
    // whole rather than cut.
    const std::size_t cells = displayWidth(text);
    return cells >= width ? text : text + std::string(width - cells, ' ');
}

} // namespace

// The name of a file as the person gave it, with control characters shown as escapes, so a
// name cannot move the terminal's cursor or break the table.
std::string shownName(std::string_view name)
{
    static const char* const hex = "0123456789abcdef";
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0x1B becomes "\x1b". Bytes from 0x80 up pass untouched, so UTF-8 names stay
        // readable.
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

// A column for each state that was read; nothing at all where none was, as the others' messages
// say why.
void printTable(const std::vector<std::string>& allNames, const std::vector<ReadOutcome>& allReads,
                std::ostream& out)
{
    std::vector<std::string> names;
    std::vector<ReadOutcome> reads;
    // Names and reads are kept paired, so that column i is the file of heading i.
    for (std::size_t i = 0; i < allReads.size(); ++i) {
        if (allReads[i].status == ReadOutcome::Status::Done) {
            names.push_back(allNames[i]);
            reads.push_back(allReads[i]);
        }
    }
    if (reads.empty())
        return;
    std::size_t keyWidth = 0;
    // The key column fits the longest key of all fields, not only those in focusOrder.
    for (const Field& field : fields)
        keyWidth = std::max(keyWidth, field.key.size());
    std::vector<std::string> headings;
    std::vector<std::size_t> widths;
    for (const std::string& name : names) {
        headings.push_back(shownName(name));
        // Each column is at least three cells wide, however short its heading.
        widths.push_back(std::max<std::size_t>(displayWidth(headings.back()), 3));
    }
    const auto line = [&](const std::string& mark, std::string_view key,
                          const std::vector<std::string>& cells) {
        std::string text = mark + " " + padded(std::string(key), keyWidth);
        for (std::size_t i = 0; i < cells.size(); ++i)
            text += "  " + padded(cells[i], widths[i]);
        // Trailing padding is trimmed, so a line of nothing but spaces ends up empty.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    };
    line(" ", "", headings);
    for (const std::size_t field : focusOrder) {
        std::vector<std::string> cells;
        std::optional<std::uint8_t> first;
        bool differ = false;
        for (const ReadOutcome& read : reads) {
            const std::uint8_t byte = read.state.bytes[field];
            // Each later byte is compared with the first state's byte, so a single state never
            // gets a *.
            differ = differ || (first && *first != byte);
            first = first.value_or(byte);
            cells.push_back(byteToText(byte));
        }
        line(differ ? "*" : " ", fields[field].key, cells);
    }
}

nlohmann::ordered_json jsonEntry(const std::string& name, const ReadOutcome& read)
{
    nlohmann::ordered_json state;
    addFileName(state, name);
    if (read.status == ReadOutcome::Status::Done) {
        // Keys come out in insertion order: file, then size, then values.
        state["size"] = read.state.size;
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        for (const std::size_t field : focusOrder)
            values[std::string(fields[field].key)] = read.state.bytes[field];
        state["values"] = values;
        return state;
    }
    if (read.status == ReadOutcome::Status::TooShort)
        state["size"] = read.state.size; // known, though too short
    nlohmann::ordered_json error = {
        {"reason", reasonKey(read)},
        {"message", readOutcomeText(shownName(name), read, Client::CommandLine)}};
    // A system error number is added only for the reason "other".
    if (reasonKey(read) == "other")
        error["system-error"] = read.failure.systemError;
    state["error"] = error;
    return state;
}

void printJson(const std::vector<std::string>& names, const std::vector<ReadOutcome>& reads,
               std::ostream& out)
{
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < names.size(); ++i)
        states.push_back(jsonEntry(names[i], reads[i]));
    // ASCII, with what is not UTF-8 in a name replaced rather than refused.
    out << states.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

std::string jsonLine(const std::string& name, const ReadOutcome& read)
{
    // The same object, dumped with no indent so that it fits on one line.
    return jsonEntry(name, read)
               .dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) +
           '\n';
}

} // namespace zorvak
