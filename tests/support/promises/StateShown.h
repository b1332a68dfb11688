#pragma once

#include "support/RunAccount.h"

#include <optional>
#include <string>

// Where the run is at rest, with a state loaded and nothing owed to the boxes (no command or
// dialog, no save of another program's under way, and nothing on the state since the watch's
// last report that was not lost), the box of each field the person did not change, nor typed
// in since a read last showed it, shows what the state holds; and a state loaded is watched.
// What is wrong, where something is; nothing where all is well, or the run is not at rest.
std::optional<std::string> boxNotShowingState(const RunAccount& run);
