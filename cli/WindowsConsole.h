#pragma once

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
// in order; one that matches nothing is kept as it is. UTF-8 in, UTF-8 out.
std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments);
