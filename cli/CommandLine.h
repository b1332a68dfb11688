#pragma once

#include "ByteFile.h"

#include <ostream>
#include <string>
#include <vector>

namespace zorvak {

// What `zorvak-state` ends with.
enum class ExitCode {
    Done = 0,         // done: help, version, a dry run and a held meter value included
    FileRefused = 1,  // a file refused, nothing written; show: any of its files failed
    Usage = 2,        // a usage error, or a value refused: nothing was opened
    NotConfirmed = 3, // a write tried and failed, or not confirmed by the read-back
};

// Runs `zorvak-state` with its arguments (the program's name left out), reaching every state
// through `file`: values and JSON go to `out`, messages to `err`. Texts are UTF-8.
ExitCode runCommandLine(const std::vector<std::string>& arguments, ByteFile& file,
                        std::ostream& out, std::ostream& err);

} // namespace zorvak
