#include "WindowsConsole.h"

#include "WideText.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <optional>

namespace {

std::wstring wide(const std::string& utf8)
{
    const std::optional<std::u16string> utf16 = zorvak::toUtf16(utf8);
    return utf16 ? std::wstring(utf16->begin(), utf16->end()) : std::wstring();
}

std::string utf8(std::wstring_view utf16)
{
    return zorvak::toUtf8(std::u16string(utf16.begin(), utf16.end()));
}

} // namespace

ConsoleOutput::ConsoleOutput(Stream stream)
    : m_stream(stream)
{
}

ConsoleOutput::~ConsoleOutput()
{
    const std::string text = m_text.str();
    if (text.empty())
        return;
    HANDLE handle = GetStdHandle(m_stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD mode = 0;
    const std::optional<std::u16string> utf16 = zorvak::toUtf16(text);
    if (GetConsoleMode(handle, &mode) && utf16) {
        DWORD written = 0;
        WriteConsoleW(handle, utf16->data(), static_cast<DWORD>(utf16->size()), &written, nullptr);
        return;
    }
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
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
        HANDLE search = FindFirstFileExW(wide(argument).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    matches.push_back(folder + utf8(found.cFileName));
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
