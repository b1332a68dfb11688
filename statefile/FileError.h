#pragma once

#include <cstddef>

namespace zorvak {

// Why a file could not be used, as each system's file class reports it. The clients word each
// reason themselves, and say what helps. Where no reason here fits (Other), the file class
// keeps the system's own words for its error, which a person reads better than a number, even
// where Windows gives them in the person's language.
enum class FileError {
    None,
    NotFound,       // no file of that name, or no folder on its path
    NotAFolder,     // a name on its path, before the last, is a file and not a folder
    NoMatch,        // a pattern (* or ?) that matched no file, where the program expands them
    AccessDenied,   // no permission to open it as asked, and it is not known which is missing
    ReadingDenied,  // no permission to read it
    WritingDenied,  // no permission to write to it
    FolderDenied,   // no permission to enter a folder on its path
    NotPermitted,   // the system permits it to no one: an immutable or append-only file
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
    Other,          // anything else: the system's words and number tell which; stays last
};

// How many reasons there are: the tables that word them have a row for each, in this order.
inline constexpr std::size_t fileErrorCount = static_cast<std::size_t>(FileError::Other) + 1;

} // namespace zorvak
