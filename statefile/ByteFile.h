#pragma once

#include "statefile/FileError.h"

#include <cstdint>
#include <span>
#include <string>

namespace zorvak {

// Which file an open name led to: two opens that give the same identity opened the same file,
// even where another program renamed a new file over the name in between.
struct FileIdentity {
    std::uint64_t device = 0; // the file system (Windows: the volume's serial number)
    std::uint64_t file = 0;   // the file on it (POSIX: the inode; Windows: the file index)

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The one way the state-file routines reach a file: open, positioned reads and writes, flush
// and close. Tests put a failing double in its place.
class ByteFile {
public:
    // Read and ReadWrite as below. ReadWriteShared opens as a save would, for reading and
    // writing, to learn whether a save could, but lets other programs do anything meanwhile.
    enum class Access { Read, ReadWrite, ReadWriteShared };

    virtual ~ByteFile() = default;

    // Opens an existing regular file; never creates one, and never waits on a device or pipe.
    // Read lets other programs go on writing, renaming or deleting the file meanwhile;
    // ReadWrite lets them only read it, where the system can refuse them. Where the system
    // refuses a permission, the reason says which: reading, writing, or a folder on the path.
    virtual bool open(const std::string& path, Access access) = 0;
    // The file's length when it was opened.
    virtual bool size(std::uint64_t& bytes) = 0;
    // Which file was opened, as the open found it.
    virtual bool identity(FileIdentity& file) = 0;
    // Reads `bytes.size()` bytes at `offset`, continuing a short read. A read that meets the end
    // of the file fails (EndOfFile); `bytes` then holds nothing to be used.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> bytes) = 0;
    // Writes all of `bytes` at `offset`, continuing a short write.
    virtual bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    // Makes what was written reach the disk.
    virtual bool flush() = 0;
    // Releases the file whatever happens; false when the system reported an error.
    virtual bool close() = 0;
    virtual bool isOpen() const = 0;
    // Why the last call failed.
    virtual FileError error() const = 0;
    // The system's number for that failure (errno, or Windows's error code), or 0.
    virtual long systemError() const = 0;
    // The system's own words for that failure, without a full stop or line break; empty where
    // it has none (no number).
    virtual std::string systemText() const = 0;
};

// Closes a file on the paths that do not close it themselves.
class OpenFileGuard {
public:
    explicit OpenFileGuard(ByteFile& file)
        : m_file(file)
    {
    }
    ~OpenFileGuard()
    {
        if (m_file.isOpen())
            m_file.close();
    }
    OpenFileGuard(const OpenFileGuard&) = delete;
    OpenFileGuard& operator=(const OpenFileGuard&) = delete;

private:
    ByteFile& m_file;
};

} // namespace zorvak
