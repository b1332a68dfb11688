// Measures, under Windows or Wine, how long a program takes from its start to its window
// shown, and its peak working set at that moment, taking turns between the editor and its
// floor so the machine's changing pace touches both alike. Prints the medians:
//   startup_bench EDITOR.exe EDITOR_CLASS FLOOR.exe FLOOR_CLASS [ROUNDS]

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Figures {
    double milliseconds = 0;
    double peakKibibytes = 0;
};

// Starts program and polls up to 30000 times, sleeping 1 ms between misses, for a visible window
// of className owned by the new process. It then reads the process's peak working set and closes
// the window. It returns false if the start, the search or the memory query failed; figures is
// then left as it was.
bool measure(const std::wstring& program, const wchar_t* className, Figures& figures)
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER shown{};
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets a modifiable copy. The quotes
    // keep a path with spaces as one first argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    HWND window = nullptr;
    for (int waited = 0; waited < 30000 && !window; ++waited) {
        HWND found = FindWindowW(className, nullptr);
        if (found && IsWindowVisible(found)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(found, &owner);
            // Checking the owner keeps a window of the same class that belongs to another process
            // from being taken.
            if (owner == process.dwProcessId)
                window = found;
        }
        if (!window)
            Sleep(1);
    }
    // The clock stops when the search ends, whether or not a window was found. A failed search's
    // figures are discarded below.
    QueryPerformanceCounter(&shown);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool counted = GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
    // A program still running ten seconds after WM_CLOSE is terminated, so the next round starts
    // without it.
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!window || !counted)
        return false;
    figures.milliseconds =
        1000.0 * double(shown.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    figures.peakKibibytes = double(memory.PeakWorkingSetSize) / 1024.0;
    return true;
}

// Sorts a copy of values. With an even count it returns the upper of the two middle values, index
// 2 of four. Every vector passed here holds rounds values, at least one.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 5) {
        std::fwprintf(stderr, L"usage: startup_bench EDITOR CLASS FLOOR CLASS [ROUNDS]\n");
        return 2;
    }
    // _wtoi gives 0 for text that is no number, and max raises that to one round.
    const int rounds = argc > 5 ? std::max(1, _wtoi(argv[5])) : 15;
    std::vector<double> editorTime, editorPeak, floorTime, floorPeak;
    // One start of each first, unmeasured: the system's first load of the DLLs.
    Figures figures;
    measure(argv[1], argv[2], figures);
    measure(argv[3], argv[4], figures);
    for (int round = 0; round < rounds; ++round) {
        if (!measure(argv[1], argv[2], figures)) {
            std::fwprintf(stderr, L"the editor showed no window\n");
            return 1;
        }
        editorTime.push_back(figures.milliseconds);
        editorPeak.push_back(figures.peakKibibytes);
        if (!measure(argv[3], argv[4], figures)) {
            std::fwprintf(stderr, L"the floor showed no window\n");
            return 1;
        }
        floorTime.push_back(figures.milliseconds);
        floorPeak.push_back(figures.peakKibibytes);
    }
    std::printf("editor_ms %.2f\neditor_peak_kib %.0f\nfloor_ms %.2f\nfloor_peak_kib %.0f\n",
                median(editorTime), median(editorPeak), median(floorTime), median(floorPeak));
    return 0;
}
