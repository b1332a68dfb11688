// zorvak-state: the seventeen values of Zorvak's save states on the command line.

#include "CommandLine.h"
#include "StateFile.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32

#include "WideText.h"
#include "WindowsConsole.h"

// The arguments come as UTF-16 (CLI11 takes no wide ones) and are given on as UTF-8; neither
// cmd nor PowerShell expands * and ?, so the program does.
int wmain(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument(argv[i]);
        arguments.push_back(zorvak::toUtf8(std::u16string(argument.begin(), argument.end())));
    }
    ConsoleOutput out(ConsoleOutput::Stream::Output);
    ConsoleOutput err(ConsoleOutput::Stream::Error);
    zorvak::StateFile file;
    const zorvak::ExitCode code =
        zorvak::runCommandLine(expandWildcards(arguments), file, out.stream(), err.stream());
    return static_cast<int>(code);
}

#else

int main(int argc, char* argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    zorvak::StateFile file;
    const zorvak::ExitCode code = zorvak::runCommandLine(arguments, file, std::cout, std::cerr);
    std::cout.flush();
    return static_cast<int>(code);
}

#endif
