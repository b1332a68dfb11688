#pragma once

#include "cli/FollowWorld.h"
#include "cli/StandardInput.h"
#include "statefile/ByteFile.h"

#include <ostream>
#include <string>
#include <vector>

namespace zorvak {

// What `zorvak-state` ends with.
enum class ExitCode {
    Done = 0,         // done: help, version, a dry run and a held meter value included
    FileRefused = 1,  // nothing written: a state refused, or kept changing while it was read;
                      // show: any of its files failed
    Usage = 2,        // a usage mistake, or a value refused: nothing was opened
    NotConfirmed = 3, // a write tried and failed, or not confirmed by the read-back
    OutputFailed = 4, // what it printed could not be written
};

// Runs `zorvak-state` with its arguments (the program's name left out), reaching every state
// through `file`, and the state named "-" through `input`: values, JSON and help go to `out`,
// messages to `err`. Texts are UTF-8. The caller writes both out, and decides from that whether
// the end is OutputFailed. `show --follow` writes through `follow` instead, line by line, and
// needs it.
ExitCode runCommandLine(const std::vector<std::string>& arguments, ByteFile& file,
                        std::ostream& out, std::ostream& err, const StandardInput& input = {},
                        FollowWorld* follow = nullptr);

// The message for a failed write of standard output: "zorvak-state: write error: " and why.
std::string writeErrorText(const std::string& reason);

} // namespace zorvak
