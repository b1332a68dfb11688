#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

// Another program that saves the state in place when told, one byte of Lives at a time, and
// tells when it was about to close the file: CLOCK_MONOTONIC, which steady_clock reads too.
class SavingChild {
public:
    explicit SavingChild(const std::string& path);
    ~SavingChild();
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // Saves Lives `value`, and returns when the save was about to close the file.
    std::chrono::steady_clock::time_point save(unsigned char value);

private:
    pid_t m_pid = -1;
    int m_go[2] = {-1, -1};
    int m_stamps[2] = {-1, -1};
};
