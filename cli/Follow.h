#pragma once

#include "cli/CommandLine.h"
#include "cli/FollowWorld.h"
#include "statefile/ByteFile.h"

#include <string>

namespace zorvak {

// `show --follow FILE`, as `tail -F` follows a name: prints the state as `show` does (with
// `json`, one compact JSON object on a line), then, at each save of it that ends and changes any
// of the seventeen values, one line: the time and each value that changed, in the table's order
// ("12:04:31 lives 3 -> 2, seconds 20 -> 35"), or the state's object again. A change is counted
// against the values it printed last. A state that cannot be read is said once on standard
// error (a short one only once no further save came within the watch's quiet time), and is
// printed as a save is when it can be read again; the first state read is printed whole.
// It runs until the reader of standard output goes away (OutputFailed), or its watch is lost
// or none can be had (FileRefused); an interruption ends the program from outside.
ExitCode followState(const std::string& name, bool json, ByteFile& file, FollowWorld& world);

} // namespace zorvak
