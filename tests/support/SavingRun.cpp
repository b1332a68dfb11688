/*
 * Starts another program with its arguments and follows it until it ends: through a process handle
 * on Windows, through posix_spawn and waitpid elsewhere. The destructor waits for it, so a run
 * never outlives its object, and wait() or running() keep its exit code once it is seen.
 */
#include "support/SavingRun.h"

#include <doctest/doctest.h>

#include <filesystem>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#endif

namespace {

#ifdef _WIN32
std::wstring wideOf(const std::string& text)
{
    return std::filesystem::u8path(text).wstring();
}
#endif

} // namespace

SavingRun::SavingRun(const std::string& programPath, const std::vector<std::string>& arguments)
{
#ifdef _WIN32
    std::wstring program = wideOf(programPath);
    // Under Wine a build path beginning with '/' is reached through the Z: drive, so "/x/y"
    // becomes "Z:\x\y" once the slashes are turned below.
    if (!program.empty() && program[0] == L'/') // the build's path, as Wine sees it
        program = L"Z:" + program;
    for (wchar_t& c : program)
        c = c == L'/' ? L'\\' : c;
    // The program and each argument are wrapped in quotes, so a path with spaces stays one word.
    std::wstring line = L"\"" + program + L"\"";
    for (const std::string& argument : arguments)
        line += L" \"" + wideOf(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &process));
    // Only the process handle is kept; the thread's is not needed.
    CloseHandle(process.hThread);
    m_process = process.hProcess;
#else
    // argv[0] is the program path itself, then the arguments, then the null the call requires.
    std::vector<std::string> words{programPath};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    REQUIRE(::posix_spawn(&m_process, argv[0], nullptr, nullptr, argv.data(), environ) == 0);
#endif
}

SavingRun::~SavingRun()
{
    wait();
}

bool SavingRun::running()
{
#ifdef _WIN32
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
#else
    int status = 0;
    // While waitpid with WNOHANG returns 0 the child still runs; otherwise its exit code is kept
    // and m_process cleared, so later calls report it ended and wait() returns the kept code.
    if (m_process <= 0 || ::waitpid(m_process, &status, WNOHANG) == 0)
        return m_process > 0;
    // A child ended by a signal is kept as -1.
    m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_process = 0;
    return false;
#endif
}

int SavingRun::wait()
{
#ifdef _WIN32
    if (m_process) {
        WaitForSingleObject(m_process, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(m_process, &code);
        CloseHandle(m_process);
        m_process = nullptr;
        m_exit = static_cast<int>(code);
    }
#else
    if (m_process > 0) {
        int status = 0;
        ::waitpid(m_process, &status, 0);
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_process = 0;
    }
#endif
    // Once the process has been waited for, later calls return the kept code without waiting
    // again.
    return m_exit;
}
