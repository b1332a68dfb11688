#pragma once

namespace zorvak {

// Why a file could not be used, as each system's file class reports it. The editor words each
// reason itself, and says what helps, so that no message carries the system's own text (which
// Windows translates into the person's language).
enum class FileError {
    None,
    NotFound,       // no file of that name, or no folder on its path
    AccessDenied,   // no permission to open it as asked
    Folder,         // a folder, not a file
    NotRegularFile, // a device, a pipe or a socket
    InUse,          // another program holds the file, or a part of it
    EndOfFile,      // it ended before the byte to be read: it was cut short since the open
    NoSpace,        // the disk, or the person's share of it, is full
    ReadOnlyDisk,   // the disk or share it is on takes no writes
    NameNotValid,   // not a name the system takes
    DiskError,      // the disk reported an error as it was read or written
    NotWritten,     // a write wrote nothing
    NotOpen,        // no file is open
    Other,          // anything else: the system's error number tells which
};

} // namespace zorvak
