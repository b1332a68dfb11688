#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#endif

// Another program run as a process of its own, as the emulator runs beside the editor: under
// Wine, a Windows program run by the same Wine (a path of the build's, "/x", is named "Z:\x").
class SavingRun {
public:
    SavingRun(const std::string& program, const std::vector<std::string>& arguments);
    ~SavingRun();
    SavingRun(const SavingRun&) = delete;
    SavingRun& operator=(const SavingRun&) = delete;

    bool running();
    // Its exit code, once it has ended.
    int wait();

private:
#ifdef _WIN32
    HANDLE m_process = nullptr;
#else
    pid_t m_process = 0;
#endif
    int m_exit = -1;
};
