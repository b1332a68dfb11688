#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Standard output or standard error of a Windows console program, written once the program
// ends: through WriteConsoleW when it is a console, so that every name and caption shows right
// whatever the console's code page (Windows 7 too), and as UTF-8 into a pipe or a file.
class ConsoleOutput {
public:
    enum class Stream { Output, Error };

    explicit ConsoleOutput(Stream stream);
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    std::ostream& stream() { return m_text; }

private:
    Stream m_stream;
    std::ostringstream m_text; // UTF-8
};

// The arguments with every one that holds * or ? replaced by the names of the files it matches,
// in order; one that matches nothing is kept as it is. UTF-8 in, UTF-8 out.
std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments);
