/*
 * Puts each file error into words for a person. A fixed table pairs each listed reason with advice
 * for a load and for a save. textOf finds the row by a linear search and picks the advice for the
 * use, plus a separate reason for writing where the row has one. An error with no row gets a
 * sentence carrying the system's own number instead.
 */
#include "FileErrorText.h"

#include <array>

namespace zorvak {

namespace {

// One row of the table. An empty advice string means there is no step that helps.
struct Words {
    FileError error;
    const char* reason;
    const char* readingAdvice;
    const char* writingAdvice;
    // Left null, writing shows the shared reason. AccessDenied sets it so that a save says
    // writing, not reading, was refused.
    const char* writingReason = nullptr; // where writing is refused for another reason
};

// Each reason, and what helps when it stops a load (or a read-back) and when it stops a save.
constexpr std::array<Words, 13> table{{
    {FileError::NotFound, "There is no file of that name",
     "Check that it was not moved, renamed or deleted, and load it from where it is now.",
     "It was moved, renamed or deleted since it was loaded: load it from where it is now, and "
     "save again."},
    {FileError::AccessDenied, "You do not have permission to read it",
     "Check that you may read the file, or copy it to a folder of your own.",
     "Make the file writable, or copy it to a folder of your own, and save again.",
     "You do not have permission to write to it"},
    {FileError::Folder, "It is a folder", "Choose a state file.", "Choose a state file."},
    {FileError::NotRegularFile, "It is not a regular file", "Choose a state file.",
     "Choose a state file."},
    {FileError::InUse, "Another program is using the file",
     "Close it, or wait until it has finished, and load it again.",
     "Close it, or wait until it has finished, and save again."},
    {FileError::EndOfFile, "The file ended before the byte that was to be read",
     "Another program may be saving it: wait until it has finished, and load it again.",
     "Another program may be saving it: wait until it has finished, and save again."},
    {FileError::NoSpace, "The disk is full", "", "Make room on the disk, and save again."},
    {FileError::ReadOnlyDisk, "It is on a disk that takes no changes", "",
     "Copy it to a folder of your own, and save again."},
    {FileError::NameNotValid, "The file name is not one the system takes",
     "Choose the file again in the Open dialog.", "Choose the file again in the Open dialog."},
    {FileError::DiskError, "The disk reported an error",
     "Check the disk, or copy the state to another one and load it from there.",
     "Check the disk, or copy the state to another one and load it from there."},
    {FileError::NotWritten, "The byte could not be written", "", "Check the disk, and save again."},
    {FileError::NotOpen, "The file is not open", "", ""},
    {FileError::None, "No error was reported", "", ""},
}};

} // namespace

FileErrorText textOf(FileError error, long systemError, FileUse use)
{
    // Searched in table order: the first row whose error matches wins, so a second row for the
    // same error would never be reached.
    for (const Words& words : table) {
        if (words.error != error)
            continue;
        if (use == FileUse::Reading)
            return {words.reason, words.readingAdvice};
        // Example: AccessDenied while writing gives "You do not have permission to write to it"
        // and the writing advice. NotFound has no writingReason, so it keeps "There is no file of
        // that name".
        return {words.writingReason ? words.writingReason : words.reason, words.writingAdvice};
    }
    // Every error without a row ends here, such as Other or FolderDenied. For example, systemError
    // 5 gives "The system reported error 5" with empty advice.
    return {"The system reported error " + std::to_string(systemError), ""};
}

} // namespace zorvak
