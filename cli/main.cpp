// zorvak-state: the seventeen values of Zorvak's save states on the command line.

#include "cli/CommandLine.h"
#include "statefile/StateFile.h"

#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32

#include "cli/WindowsConsole.h"
#include "statefile/StateWatcher.h"
#include "statefile/WideText.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

// Ctrl+C and Ctrl+Break end a follow at once, as the console ends a program it interrupts (under
// Wine the default handler would end it with 0).
BOOL WINAPI endOnInterrupt(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

std::string timeOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[16]{};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// The system's watch, waited on alone: a reader that went away is found at the next line.
zorvak::FollowWorld followWorld()
{
    zorvak::FollowWorld world;
    world.makeWatch = [] {
        SetConsoleCtrlHandler(endOnInterrupt, TRUE);
        return std::make_unique<zorvak::StateWatcher>();
    };
    world.wait = [](const zorvak::StateWatch& watch,
                    std::optional<zorvak::FollowWorld::TimePoint> until) {
        DWORD timeout = INFINITE;
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *until - zorvak::StateWatch::Clock::now());
            timeout = static_cast<DWORD>(std::max<long long>(left.count(), 0));
        }
        const DWORD waited = WaitForSingleObject(watch.waitHandle(), timeout);
        return waited == WAIT_OBJECT_0 ? zorvak::FollowWorld::Woke::Watch
                                       : zorvak::FollowWorld::Woke::Time;
    };
    world.now = [] { return zorvak::StateWatch::Clock::now(); };
    world.timeOfDay = timeOfDay;
    world.writeOut = [](const std::string& text) {
        return writeConsole(ConsoleStream::Output, text);
    };
    world.writeErr = [](const std::string& text) { writeConsole(ConsoleStream::Error, text); };
    return world;
}

} // namespace

// The arguments come as UTF-16 and are given on as UTF-8; neither cmd nor PowerShell expands *
// and ?, so the program does.
int wmain(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(zorvak::toUtf8(std::wstring_view(argv[i])));
    std::ostringstream out;
    std::ostringstream err;
    zorvak::StateFile file;
    zorvak::FollowWorld follow = followWorld();
    zorvak::ExitCode code = zorvak::runCommandLine(expandWildcards(arguments), file, out, err,
                                                   standardInput(), &follow);
    // A message that cannot be written changes nothing that was done; output that cannot is an
    // error of its own.
    writeConsole(ConsoleStream::Error, err.str());
    if (const std::optional<std::string> failed = writeConsole(ConsoleStream::Output, out.str())) {
        writeConsole(ConsoleStream::Error, zorvak::writeErrorText(*failed));
        code = zorvak::ExitCode::OutputFailed;
    }
    return static_cast<int>(code);
}

#else

#include "statefile/StateWatcher.h"
#include "statefile/SystemText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

// Whether the standard stream `fd` was open when the program started. One that was closed is
// held open on the null device, so that no state opened later takes its number; what is
// printed to it is then a write error all the same.
bool heldOpen(int fd)
{
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
        return true;
    ::open("/dev/null", O_RDWR | O_CLOEXEC); // takes the lowest free number: this one
    return false;
}

// Writes all of `text` to `fd`: the system's reason where it cannot.
std::optional<std::string> writeAll(int fd, bool open, const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    if (!open)
        return zorvak::systemText(EBADF);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return zorvak::systemText(written < 0 ? errno : EIO);
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

// Reads standard input to its end, keeping its first `keep` bytes.
zorvak::StandardInput::Read readStandardInput(std::size_t keep)
{
    zorvak::StandardInput::Read read;
    std::array<std::uint8_t, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.error = errno;
            return read;
        }
        if (got == 0)
            return read;
        const auto count = static_cast<std::size_t>(got);
        const std::size_t kept = std::min(count, keep - std::min(keep, read.head.size()));
        read.head.insert(read.head.end(), buffer.begin(),
                         buffer.begin() + static_cast<std::ptrdiff_t>(kept));
        read.size += count;
    }
}

std::string timeOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16]{};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// The system's watch, waited on with poll beside standard output, whose reader going away shows
// there as an error at once, as `tail -f` finds it. SIGINT and SIGTERM keep their default: the
// program ends as by that signal. SIGPIPE is ignored, so that a write to a reader gone fails
// instead.
zorvak::FollowWorld followWorld(const std::array<bool, 3>& open)
{
    zorvak::FollowWorld world;
    world.makeWatch = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return std::make_unique<zorvak::StateWatcher>();
    };
    world.wait = [](const zorvak::StateWatch& watch,
                    std::optional<zorvak::FollowWorld::TimePoint> until) {
        for (;;) {
            int timeout = -1;
            if (until) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    *until - zorvak::StateWatch::Clock::now());
                timeout = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
            }
            std::array<pollfd, 2> waiting{{{watch.descriptor(), POLLIN, 0}, {STDOUT_FILENO, 0, 0}}};
            const int ready = ::poll(waiting.data(), waiting.size(), timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if ((waiting[1].revents & (POLLERR | POLLHUP)) != 0)
                return zorvak::FollowWorld::Woke::ReaderGone;
            if (ready > 0 && (waiting[0].revents & POLLIN) != 0)
                return zorvak::FollowWorld::Woke::Watch;
            if (!until || zorvak::StateWatch::Clock::now() >= *until)
                return ready == 0 ? zorvak::FollowWorld::Woke::Time
                                  : zorvak::FollowWorld::Woke::Watch;
        }
    };
    world.now = [] { return zorvak::StateWatch::Clock::now(); };
    world.timeOfDay = timeOfDay;
    world.writeOut = [out = open[1]](const std::string& text) {
        return writeAll(STDOUT_FILENO, out, text);
    };
    world.writeErr = [err = open[2]](const std::string& text) {
        writeAll(STDERR_FILENO, err, text);
    };
    return world;
}

} // namespace

int main(int argc, char* argv[])
{
    std::array<bool, 3> open{};
    for (int fd = 0; fd < 3; ++fd)
        open[static_cast<std::size_t>(fd)] = heldOpen(fd);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::ostringstream out;
    std::ostringstream err;
    zorvak::StateFile file;
    zorvak::StandardInput input;
    input.open = open[0];
    input.terminal = open[0] && ::isatty(STDIN_FILENO) == 1;
    input.readAll = readStandardInput;
    zorvak::FollowWorld follow = followWorld(open);
    zorvak::ExitCode code = zorvak::runCommandLine(arguments, file, out, err, input, &follow);
    // Messages first, as they come before the values they stand beside. A message that cannot
    // be written changes nothing that was done; output that cannot is an error of its own.
    writeAll(STDERR_FILENO, open[2], err.str());
    if (const std::optional<std::string> failed = writeAll(STDOUT_FILENO, open[1], out.str())) {
        writeAll(STDERR_FILENO, open[2], zorvak::writeErrorText(*failed));
        code = zorvak::ExitCode::OutputFailed;
    }
    return static_cast<int>(code);
}

#endif
