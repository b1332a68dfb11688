// The state file on Linux and other POSIX systems: open, pread and pwrite, fsync.
#include "statefile/StateFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

namespace zorvak {

namespace {

struct FileStatus {
    bool regular = false;
    bool folder = false;
    std::uint64_t size = 0;
    FileIdentity identity;
};

bool fileStatus(int fd, FileStatus& status)
{
#ifdef __linux__
    // Asks for the type, size and inode only: a query of the timestamps makes Linux give
    // every later write a fine-grained time, and each save's flush then costs a journal commit.
    struct statx extended {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_INO, &extended) == 0) {
        const std::uint64_t device = ::makedev(extended.stx_dev_major, extended.stx_dev_minor);
        status = {S_ISREG(extended.stx_mode),
                  S_ISDIR(extended.stx_mode),
                  extended.stx_size,
                  {device, extended.stx_ino}};
        return true;
    }
    // Some sandboxes refuse statx (EPERM) and old kernels lack it (ENOSYS): fstat still answers.
#endif
    struct stat plain {};
    if (::fstat(fd, &plain) != 0)
        return false;
    status = {S_ISREG(plain.st_mode),
              S_ISDIR(plain.st_mode),
              static_cast<std::uint64_t>(plain.st_size),
              {static_cast<std::uint64_t>(plain.st_dev), static_cast<std::uint64_t>(plain.st_ino)}};
    return true;
}

int openWithoutWaiting(const std::string& path, int mode)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Which permission refused an open of `path` with EACCES: the file's own, for reading or for
// writing, or a folder on its path that this process may not enter. Another open of the same
// name tells; none of them changes the file.
FileError deniedRight(const std::string& path, ByteFile::Access access)
{
    const auto opens = [&](int mode) {
        const int fd = openWithoutWaiting(path, mode);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    };
    if (access != ByteFile::Access::Read) {
        if (opens(O_RDONLY))
            return FileError::WritingDenied;
        if (opens(O_WRONLY))
            return FileError::ReadingDenied;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
        return FileError::FolderDenied;
    return access == ByteFile::Access::Read ? FileError::ReadingDenied : FileError::AccessDenied;
}

} // namespace

bool StateFile::failWithSystemError()
{
    const int code = errno;
    switch (code) {
    case ENOENT:
        return fail(FileError::NotFound, code);
    case ENOTDIR:
        return fail(FileError::NotAFolder, code);
    case EACCES:
        return fail(FileError::AccessDenied, code);
    case EPERM: // not a right a mode gives: no chmod mends it
        return fail(FileError::NotPermitted, code);
    case EISDIR:
        return fail(FileError::Folder, code);
    case ENXIO:  // a socket, or a FIFO with no one at its other end
    case ENODEV: // a device with no driver
        return fail(FileError::NotRegularFile, code);
    case EBUSY:   // a device holds it
    case ETXTBSY: // a running program is this file
        return fail(FileError::InUse, code);
    case ENOSPC:
    case EDQUOT:
        return fail(FileError::NoSpace, code);
    case EROFS:
        return fail(FileError::ReadOnlyDisk, code);
    case ENAMETOOLONG:
    case EILSEQ:
        return fail(FileError::NameNotValid, code);
    case EIO:
        return fail(FileError::DiskError, code);
    default:
        return fail(FileError::Other, code);
    }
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
    // POSIX shares every file with everyone: ReadWriteShared is ReadWrite.
    const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
    const int fd = openWithoutWaiting(path, mode);
    if (fd < 0 && errno == EACCES)
        return fail(deniedRight(path, access), EACCES);
    if (fd < 0)
        return failWithSystemError();

    FileStatus status{};
    if (!fileStatus(fd, status)) {
        failWithSystemError();
        ::close(fd);
        return false;
    }
    if (!status.regular) {
        ::close(fd);
        return fail(status.folder ? FileError::Folder : FileError::NotRegularFile);
    }
    m_size = status.size;
    m_identity = status.identity;
    // O_NONBLOCK stays set: it has no effect on the reads and writes of a regular file.
    m_fd = fd;
    return true;
}

bool StateFile::read(std::uint64_t offset, std::span<std::uint8_t> bytes)
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t transferred = ::pread(m_fd, bytes.data() + done, bytes.size() - done,
                                            static_cast<off_t>(offset + done));
        if (transferred < 0 && errno == EINTR)
            continue;
        if (transferred < 0)
            return failWithSystemError();
        if (transferred == 0)
            return fail(FileError::EndOfFile);
        done += static_cast<std::size_t>(transferred);
    }
    return true;
}

bool StateFile::write(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t transferred = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                             static_cast<off_t>(offset + done));
        if (transferred < 0 && errno == EINTR)
            continue;
        if (transferred < 0)
            return failWithSystemError();
        if (transferred == 0)
            return fail(FileError::NotWritten);
        done += static_cast<std::size_t>(transferred);
    }
    return true;
}

bool StateFile::flush()
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    if (::fsync(m_fd) != 0)
        return failWithSystemError();
    return true;
}

bool StateFile::close()
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    const int fd = m_fd;
    m_fd = -1;
    // On Linux the descriptor is released even when close reports an error, so no retry.
    if (::close(fd) != 0)
        return failWithSystemError();
    return true;
}

} // namespace zorvak
