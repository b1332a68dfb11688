#pragma once

#include "cli/StandardInput.h"

#include <optional>
#include <string>
#include <vector>

enum class ConsoleStream { Output, Error };

// Writes UTF-8 text to standard output or standard error of a Windows console program: through
// WriteConsoleW when it is a console, so that every name and caption shows right whatever the
// console's code page (Windows 7 too), and as UTF-8 into a pipe or a file. The system's reason
// where it cannot, a missing stream included.
std::optional<std::string> writeConsole(ConsoleStream stream, const std::string& text);

// The arguments with every one that holds * or ? replaced by the names of the files it matches,
// sorted as Windows compares names (ordinal, ignoring case); one that matches nothing is kept
// as it is, and is then named as matching no file. An option is never expanded, but after "--"
// every argument is a name. UTF-8 in, UTF-8 out.
std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments);

// Standard input as the program was started with it: a console is a terminal, and a pipe or a
// file is read in binary, to its end.
zorvak::StandardInput standardInput();
