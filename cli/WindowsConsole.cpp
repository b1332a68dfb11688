/*
 * Holds the Windows side of the command line: writing UTF-8 output, expanding * and ? in
 * arguments, and reading standard input. Text goes through WriteConsoleW in bounded pieces when
 * the handle is a console, and as raw bytes through WriteFile otherwise. Wildcard matches are
 * sorted with comesBefore. The standard-input reader is a lambda that keeps only a head of the
 * bytes while counting them all.
 */
#include "cli/WindowsConsole.h"

#include "statefile/SystemText.h"
#include "statefile/WideText.h"

#include <windows.h>

#include <algorithm>
#include <optional>

std::optional<std::string> writeConsole(ConsoleStream stream, const std::string& text)
{
    // Empty text succeeds before the handle is looked at, so nothing to print is never an error,
    // even where the stream is missing.
    if (text.empty())
        return std::nullopt;
    HANDLE handle =
        GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return zorvak::systemText(ERROR_INVALID_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle; for a pipe or a file it fails and the
    // bytes go out as they are.
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = zorvak::toWideText(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            // At most 8192 UTF-16 units per call; the loop resumes where `written` says it
            // stopped. A call that writes nothing counts as a failure, so the loop cannot spin
            // forever.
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
        // A successful write of zero bytes leaves no error to read back, so ERROR_WRITE_FAULT
        // stands in as the reason.
        if (written == 0)
            return zorvak::systemText(ERROR_WRITE_FAULT);
        done += written;
    }
    return std::nullopt;
}

namespace {

// Whether `a` comes before `b` as Windows orders names: ordinal, ignoring case, beyond ASCII
// too.
bool comesBefore(const std::string& a, const std::string& b)
{
    const std::wstring wideA = zorvak::toWideText(a);
    const std::wstring wideB = zorvak::toWideText(b);
    // With TRUE, case is ignored; the explicit lengths mean no terminator is relied on.
    const int order = CompareStringOrdinal(wideA.c_str(), static_cast<int>(wideA.size()),
                                           wideB.c_str(), static_cast<int>(wideB.size()), TRUE);
    if (order != CSTR_EQUAL)
        return order == CSTR_LESS_THAN;
    // Keeps the order strict and fixed for std::sort: "a.zst" and "A.zst" tie ignoring case, and
    // byte order then puts "A.zst" (0x41) first.
    return a < b; // the same but for case: a fixed order all the same
}

} // namespace

std::vector<std::string> expandWildcards(const std::vector<std::string>& arguments)
{
    std::vector<std::string> expanded;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The test uses `optionsEnded` as it stood before this argument, so "--" itself is kept as
        // an option. Because of `i > 0`, a first argument of "--" ends nothing.
        const bool option = !optionsEnded && argument.rfind('-', 0) == 0;
        if (i > 0 && argument == "--")
            optionsEnded = true; // after the command, "--" ends the options
        if (argument.find_first_of("*?") == std::string::npos || option) {
            expanded.push_back(argument);
            continue;
        }
        // The search gives bare names, so the prefix up to the last separator is put back:
        // "saves\*.zs?" gives "saves\" plus each name, and "C:*.zst" gives "C:" plus each name.
        const std::size_t separator = argument.find_last_of("/\\:");
        const std::string folder =
            separator == std::string::npos ? std::string() : argument.substr(0, separator + 1);
        std::vector<std::string> matches;
        WIN32_FIND_DATAW found{};
        const std::optional<std::wstring> pattern = zorvak::toWideName(argument);
        // Where the name cannot be converted, no search runs and the argument is kept as it is.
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
        std::sort(matches.begin(), matches.end(), comesBefore);
        expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
    return expanded;
}

zorvak::StandardInput standardInput()
{
    zorvak::StandardInput input;
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    input.open = handle != nullptr && handle != INVALID_HANDLE_VALUE;
    DWORD mode = 0;
    // A terminal here means a console handle; a pipe or a file fails GetConsoleMode.
    input.terminal = input.open && GetConsoleMode(handle, &mode);
    input.readAll = [handle](std::size_t keep) {
        zorvak::StandardInput::Read read;
        std::vector<std::uint8_t> buffer(65536);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                          nullptr)) {
                const DWORD error = GetLastError();
                if (error != ERROR_BROKEN_PIPE) // the writer closed its end: the end
                    read.error = static_cast<int>(error);
                return read;
            }
            if (got == 0)
                return read;
            // The room left in `head`: with keep 100 and 60 bytes kept, a 65536-byte read adds 40.
            // Once `head` is full, nothing more is kept, but `size` goes on counting.
            const std::size_t kept =
                std::min<std::size_t>(got, keep - std::min(keep, read.head.size()));
            read.head.insert(read.head.end(), buffer.begin(),
                             buffer.begin() + static_cast<std::ptrdiff_t>(kept));
            read.size += got;
        }
    };
    return input;
}
