// zorvak-state: the seventeen values of Zorvak's save states on the command line.

#include "cli/CommandLine.h"
#include "statefile/StateFile.h"

#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32

#include "cli/WindowsConsole.h"
#include "statefile/WideText.h"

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
    zorvak::ExitCode code =
        zorvak::runCommandLine(expandWildcards(arguments), file, out, err, standardInput());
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

#include "statefile/SystemText.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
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
    zorvak::ExitCode code = zorvak::runCommandLine(arguments, file, out, err, input);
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
