#include "cli/WindowsConsole.h"

#include "statefile/SystemText.h"
#include "statefile/WideText.h"

#include <windows.h>

#include <algorithm>
#include <optional>

std::optional<std::string> writeConsole(ConsoleStream stream, const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    HANDLE handle =
        GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return zorvak::systemText(ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = zorvak::toWideText(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const auto wanted = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(handle, wide.data() + done, wanted, &written, nullptr) ||
                written == 0)
                return zorvak::systemText(static_cast<long>(GetLastError()));
            done += written;
        }
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        if (!WriteFile(handle, text.data() + done, wanted, &written, nullptr))
            return zorvak::systemText(static_cast<long>(GetLastError()));
        if (written == 0)
            return zorvak::systemText(ERROR_WRITE_FAULT);
        done += written;
    }
    return std::nullopt;
}

std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments)
{
    std::vector<std::string> expanded;
    for (const std::string& argument : arguments) {
        if (argument.find_first_of("*?") == std::string::npos || argument.rfind('-', 0) == 0) {
            expanded.push_back(argument);
            continue;
        }
        const std::size_t separator = argument.find_last_of("/\\:");
        const std::string folder =
            separator == std::string::npos ? std::string() : argument.substr(0, separator + 1);
        std::vector<std::string> matches;
        WIN32_FIND_DATAW found{};
        const std::optional<std::wstring> pattern = zorvak::toWideName(argument);
        HANDLE search = pattern ? FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &found,
                                                   FindExSearchNameMatch, nullptr, 0)
                                : INVALID_HANDLE_VALUE;
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    matches.push_back(folder + zorvak::toUtf8(std::wstring_view(found.cFileName)));
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        if (matches.empty()) {
            expanded.push_back(argument);
            continue;
        }
        std::sort(matches.begin(), matches.end());
        expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
    return expanded;
}
