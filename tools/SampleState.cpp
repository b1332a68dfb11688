/*
 * Builds a sample state image for the editor and writes it only to a file that does not exist yet.
 * sampleState fills minimumStateSize bytes with a counting pattern, puts sampleHeading at the
 * start, then stores each of sampleValues at its field's offset. writeSampleState first checks
 * that the name has an ending the Open dialog shows, then hands the bytes to createAndWrite.
 * createAndWrite creates the file exclusively, so an existing file is never replaced, and reports
 * the outcome as a SampleWrite holding a success flag and a message. The Windows and POSIX
 * branches differ only in the system calls they use.
 */
#include "tools/SampleState.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include "statefile/WideText.h"
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zorvak {

namespace {

// A name the Open dialog shows: .zst, or .zs1 to .zs9, in any case.
bool isStateName(const std::string& path)
{
    // A name needs at least one character before its four-character ending: "a.zst" passes, while
    // ".zst" alone does not.
    if (path.size() < 5)
        return false;
    std::string ending = path.substr(path.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The ending is lowered first, so "SAMPLE.ZS3" passes as ".zs3", while ".zs0" fails the digit
    // range.
    return ending == ".zst" || (ending.starts_with(".zs") && ending[3] >= '1' && ending[3] <= '9');
}

// Creates the file only where none of that name exists, and writes all of `bytes`.
SampleWrite createAndWrite(const std::string& path, const std::string& bytes)
{
    const std::string exists =
        path + " exists already. The sample is only ever written to a new file, so that no "
               "state is lost by a slip of the name: choose another name.";
#ifdef _WIN32
    const std::optional<std::wstring> name = toWideName(path);
    if (!name)
        return {false, path + " is not a valid name."};
    // CREATE_NEW makes creation fail when the name already exists, which is what keeps an existing
    // state from being overwritten.
    HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)
            return {false, exists};
        return {false,
                "Cannot write " + path + ": Windows error " + std::to_string(GetLastError()) + "."};
    }
    DWORD written = 0;
    // A short write counts as a failure, just as an error from WriteFile does.
    const bool whole =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    // The handle is closed even after a failed write, and a failed close is reported as an error
    // too.
    const bool closed = CloseHandle(file);
    if (!whole || !closed)
        return {false,
                "Cannot write " + path + ": Windows error " + std::to_string(GetLastError()) + "."};
#else
    // O_EXCL together with O_CREAT fails with EEXIST when the name exists, which matches
    // CREATE_NEW on Windows.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return {false, exists};
        return {false, "Cannot write " + path + ": " + std::strerror(errno) + "."};
    }
    std::size_t done = 0;
    // write may store fewer bytes than it is asked for, so the loop resumes from done, and a call
    // cut short by EINTR is simply tried again.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // errno is saved first because close may change it.
            const int error = errno;
            ::close(fd);
            return {false, "Cannot write " + path + ": " + std::strerror(error) + "."};
        }
        done += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0)
        return {false, "Cannot write " + path + ": " + std::strerror(errno) + "."};
#endif
    return {true, "Wrote " + path + ": a sample state of " + std::to_string(bytes.size()) +
                      " bytes, for the editor only (the emulator cannot load it)."};
}

} // namespace

std::array<std::uint8_t, fieldCount> sampleValues()
{
    // Remote Ammo #1 to #6, Gun Ammo #1 to #6, Life Energy, Power, Minutes, Sec., Lives.
    return {3, 5, 2, 8, 1, 4, 120, 45, 30, 12, 60, 9, 40, 32, 12, 34, 3};
}

std::string sampleState()
{
    std::string state(minimumStateSize, '\0');
    // Each byte holds its own offset modulo 256, so the byte at 300 holds 44. The heading and the
    // field values then overwrite their own places in this pattern.
    for (std::size_t offset = 0; offset < state.size(); ++offset)
        state[offset] = static_cast<char>(offset % 256);
    const std::string heading = sampleHeading;
    state.replace(0, heading.size(), heading);
    const auto values = sampleValues();
    // values[i] goes to fields[i].offset, so the order of sampleValues must follow the order of
    // fields.
    for (std::size_t i = 0; i < fieldCount; ++i)
        state[fields[i].offset] = static_cast<char>(values[i]);
    return state;
}

SampleWrite writeSampleState(const std::string& path)
{
    if (!isStateName(path)) {
        return {false, "Name the sample with the ending .zst, or .zs1 to .zs9, which the "
                       "editor's Open dialog shows: for example sample.zst."};
    }
    return createAndWrite(path, sampleState());
}

} // namespace zorvak
