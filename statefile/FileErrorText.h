#pragma once

#include "FileError.h"

#include <string>

namespace zorvak {

// What the person was doing with the file when it failed.
enum class FileUse { Reading, Writing };

// A file error in the person's words: why (a sentence without its full stop), and the step that
// helps (a whole sentence; empty where there is nothing to do).
struct FileErrorText {
    std::string reason;
    std::string advice;
};

// `systemError` is the system's own number, which only an error the editor has no words for
// shows.
FileErrorText textOf(FileError error, long systemError, FileUse use);

} // namespace zorvak
