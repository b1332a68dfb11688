#pragma once

#include "statefile/StateAccess.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zorvak {

// How `show` prints states: as a table, as JSON, and a follow's lines.

// The name of a file as the person gave it, with control characters shown as escapes, so a
// name cannot move the terminal's cursor or break the table.
std::string shownName(std::string_view name);

// A column for each state that was read, a row for each value in the table's order; nothing at
// all where none was read.
void printTable(const std::vector<std::string>& names, const std::vector<ReadOutcome>& reads,
                std::ostream& out);

// A list with an object for each state: its values by name, or its error.
void printJson(const std::vector<std::string>& names, const std::vector<ReadOutcome>& reads,
               std::ostream& out);

// One such object, compact, on a line of its own.
std::string jsonLine(const std::string& name, const ReadOutcome& read);

} // namespace zorvak
