// The state file on Windows: CreateFileW with the file's UTF-16 name, positioned ReadFile and
// WriteFile, FlushFileBuffers.
#include "statefile/StateFile.h"

#include "statefile/WideText.h"

#include <windows.h>

#include <algorithm>
#include <optional>

namespace zorvak {

namespace {

// The reason a Windows error code stands for.
FileError errorOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return FileError::NotFound;
    case ERROR_ACCESS_DENIED:
        return FileError::AccessDenied;
    case ERROR_SHARING_VIOLATION: // another program opened it without sharing it
    case ERROR_LOCK_VIOLATION:    // or locked a part of it
        return FileError::InUse;
    case ERROR_HANDLE_EOF:
        return FileError::EndOfFile;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileError::NoSpace;
    case ERROR_WRITE_PROTECT:
        return FileError::ReadOnlyDisk;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return FileError::NameNotValid;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return FileError::DiskError;
    default:
        return FileError::Other;
    }
}

// The name as CreateFileW takes it. A name of MAX_PATH characters or more is made absolute
// and given the \\?\ prefix, which lifts the limit even where long paths are not enabled.
std::wstring systemName(const std::wstring& path)
{
    if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed)
        return path;
    full.resize(written);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Which right refused an open of `name`: Windows says only "access denied". Where an open for
// reading alone succeeds, writing is what is missing.
FileError deniedRight(const std::wstring& name, ByteFile::Access access)
{
    if (access == ByteFile::Access::Read)
        return FileError::ReadingDenied;
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FileError::ReadingDenied;
    CloseHandle(handle);
    return FileError::WritingDenied;
}

bool isFolder(const std::wstring& name)
{
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A file on a disk: not a folder, a device, a pipe or a whole volume. Notes which file it is.
bool isRegularFile(HANDLE handle, FileIdentity& identity)
{
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return false;
    identity = {information.dwVolumeSerialNumber,
                (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

// The position a read or write starts at. Windows keeps it in a union with a pointer; it is
// given whole, as the union's first member, rather than written into the union afterwards.
OVERLAPPED at(std::uint64_t offset)
{
    return {0,
            0,
            {{static_cast<DWORD>(offset & 0xFFFFFFFFu), static_cast<DWORD>(offset >> 32)}},
            nullptr};
}

} // namespace

bool StateFile::failWithSystemError()
{
    const DWORD code = GetLastError();
    return fail(errorOf(code), static_cast<long>(code));
}

bool StateFile::isOpen() const
{
    return m_handle != nullptr;
}

bool StateFile::open(const std::string& path, Access access)
{
    if (isOpen())
        close();
    const std::optional<std::wstring> wide = toWideName(path);
    if (!wide || path.empty())
        return fail(FileError::NameNotValid);
    const std::wstring name = systemName(*wide);
    if (name.rfind(L"\\\\.\\", 0) == 0)
        return fail(FileError::NotRegularFile); // the device namespace
    // A save lets others read while it writes, but lets no other program write, rename or
    // delete it meanwhile. A read, or an open that only learns whether a save could open it,
    // stands in the way of nothing the emulator does.
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD sharing = access == Access::ReadWrite
                              ? FILE_SHARE_READ
                              : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileW(name.c_str(), rights, sharing, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Without backup semantics a folder cannot be opened, and Windows says "access denied".
        if (error == ERROR_ACCESS_DENIED && isFolder(name))
            return fail(FileError::Folder, static_cast<long>(error));
        if (error == ERROR_ACCESS_DENIED)
            return fail(deniedRight(name, access), static_cast<long>(error));
        return fail(errorOf(error), static_cast<long>(error));
    }
    LARGE_INTEGER length{};
    FileIdentity identity;
    if (!isRegularFile(handle, identity)) {
        CloseHandle(handle);
        return fail(FileError::NotRegularFile);
    }
    if (!GetFileSizeEx(handle, &length)) {
        failWithSystemError();
        CloseHandle(handle);
        return false;
    }
    m_size = static_cast<std::uint64_t>(length.QuadPart);
    m_identity = identity;
    m_handle = handle;
    return true;
}

bool StateFile::read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED position = at(offset + done);
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD transferred = 0;
        if (!ReadFile(static_cast<HANDLE>(m_handle), bytes.data() + done, wanted, &transferred,
                      &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                return fail(FileError::EndOfFile);
            return failWithSystemError();
        }
        if (transferred == 0)
            return fail(FileError::EndOfFile);
        done += transferred;
    }
    return true;
}

bool StateFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED position = at(offset + done);
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD transferred = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), bytes.data() + done, wanted, &transferred,
                       &position))
            return failWithSystemError();
        if (transferred == 0)
            return fail(FileError::NotWritten);
        done += transferred;
    }
    return true;
}

bool StateFile::flush()
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    if (!FlushFileBuffers(static_cast<HANDLE>(m_handle)))
        return failWithSystemError();
    return true;
}

bool StateFile::close()
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    HANDLE handle = static_cast<HANDLE>(m_handle);
    m_handle = nullptr;
    if (!CloseHandle(handle))
        return failWithSystemError();
    return true;
}

} // namespace zorvak
