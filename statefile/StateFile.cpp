#include "StateFile.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <utility>

namespace zorvak {

namespace {
const char* const notRegularFile = "It is not a regular file";
const char* const folder = "It is a folder";
const char* const endOfFile = "The file ended before the byte that was to be read";
const char* const notOpen = "The file is not open";
} // namespace

StateFile::~StateFile()
{
    if (isOpen())
        close();
}

bool StateFile::fail(std::string reason)
{
    m_error = std::move(reason);
    return false;
}

#ifdef _WIN32

namespace {

std::wstring widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), length);
    return wide;
}

std::string systemMessage(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring wide(buffer, length);
    LocalFree(buffer);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
        wide.pop_back();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

} // namespace

bool StateFile::failWithSystemError()
{
    return fail(systemMessage(GetLastError()));
}

bool StateFile::isOpen() const
{
    return m_handle != nullptr;
}

bool StateFile::open(const std::string& path, Access access)
{
    if (isOpen())
        close();
    const std::wstring widePath = widen(path);
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    HANDLE handle = CreateFileW(widePath.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failWithSystemError();
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return fail(notRegularFile);
    }
    m_handle = handle;
    return true;
}

bool StateFile::size(std::uint64_t& bytes)
{
    if (!isOpen())
        return fail(notOpen);
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(static_cast<HANDLE>(m_handle), &length))
        return failWithSystemError();
    bytes = static_cast<std::uint64_t>(length.QuadPart);
    return true;
}

bool StateFile::readByte(std::uint64_t offset, std::uint8_t& byte)
{
    if (!isOpen())
        return fail(notOpen);
    OVERLAPPED position = at(offset);
    DWORD transferred = 0;
    if (!ReadFile(static_cast<HANDLE>(m_handle), &byte, 1, &transferred, &position)) {
        if (GetLastError() == ERROR_HANDLE_EOF)
            return fail(endOfFile);
        return failWithSystemError();
    }
    if (transferred != 1)
        return fail(endOfFile);
    return true;
}

bool StateFile::writeByte(std::uint64_t offset, std::uint8_t byte)
{
    if (!isOpen())
        return fail(notOpen);
    OVERLAPPED position = at(offset);
    DWORD transferred = 0;
    if (!WriteFile(static_cast<HANDLE>(m_handle), &byte, 1, &transferred, &position))
        return failWithSystemError();
    if (transferred != 1)
        return fail("The byte could not be written");
    return true;
}

bool StateFile::flush()
{
    if (!isOpen())
        return fail(notOpen);
    if (!FlushFileBuffers(static_cast<HANDLE>(m_handle)))
        return failWithSystemError();
    return true;
}

bool StateFile::close()
{
    if (!isOpen())
        return fail(notOpen);
    HANDLE handle = static_cast<HANDLE>(m_handle);
    m_handle = nullptr;
    if (!CloseHandle(handle))
        return failWithSystemError();
    return true;
}

#else

namespace {

struct FileStatus {
    bool regular = false;
    bool folder = false;
    std::uint64_t size = 0;
};

bool fileStatus(int fd, FileStatus& status)
{
#ifdef __linux__
    // Asks for the type and size only: a query of the timestamps makes Linux give every
    // later write a fine-grained time, and each save's flush then costs a journal commit.
    struct statx extended {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &extended) == 0) {
        status = {S_ISREG(extended.stx_mode), S_ISDIR(extended.stx_mode), extended.stx_size};
        return true;
    }
    // Some sandboxes refuse statx (EPERM) and old kernels lack it (ENOSYS): fstat still answers.
#endif
    struct stat plain {};
    if (::fstat(fd, &plain) != 0)
        return false;
    status = {S_ISREG(plain.st_mode), S_ISDIR(plain.st_mode),
              static_cast<std::uint64_t>(plain.st_size)};
    return true;
}

} // namespace

bool StateFile::failWithSystemError()
{
    return fail(std::strerror(errno));
}

bool StateFile::isOpen() const
{
    return m_fd >= 0;
}

bool StateFile::open(const std::string& path, Access access)
{
    if (isOpen())
        close();
    // O_NONBLOCK keeps the open of a FIFO or device from waiting; only regular files are kept.
    const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == EISDIR ? fail(folder) : failWithSystemError();

    FileStatus status{};
    if (!fileStatus(fd, status)) {
        failWithSystemError();
        ::close(fd);
        return false;
    }
    if (!status.regular) {
        ::close(fd);
        return fail(status.folder ? folder : notRegularFile);
    }
    m_size = status.size;
    // O_NONBLOCK stays set: it has no effect on the reads and writes of a regular file.
    m_fd = fd;
    return true;
}

bool StateFile::size(std::uint64_t& bytes)
{
    if (!isOpen())
        return fail(notOpen);
    bytes = m_size;
    return true;
}

bool StateFile::readByte(std::uint64_t offset, std::uint8_t& byte)
{
    if (!isOpen())
        return fail(notOpen);
    ssize_t transferred = -1;
    do {
        transferred = ::pread(m_fd, &byte, 1, static_cast<off_t>(offset));
    } while (transferred < 0 && errno == EINTR);
    if (transferred < 0)
        return failWithSystemError();
    if (transferred == 0)
        return fail(endOfFile);
    return true;
}

bool StateFile::writeByte(std::uint64_t offset, std::uint8_t byte)
{
    if (!isOpen())
        return fail(notOpen);
    ssize_t transferred = -1;
    do {
        transferred = ::pwrite(m_fd, &byte, 1, static_cast<off_t>(offset));
    } while (transferred < 0 && errno == EINTR);
    if (transferred < 0)
        return failWithSystemError();
    if (transferred == 0)
        return fail("The byte could not be written");
    return true;
}

bool StateFile::flush()
{
    if (!isOpen())
        return fail(notOpen);
    if (::fsync(m_fd) != 0)
        return failWithSystemError();
    return true;
}

bool StateFile::close()
{
    if (!isOpen())
        return fail(notOpen);
    const int fd = m_fd;
    m_fd = -1;
    // On Linux the descriptor is released even when close reports an error, so no retry.
    if (::close(fd) != 0)
        return failWithSystemError();
    return true;
}

#endif

} // namespace zorvak
