#pragma once

#include "presentation/Version.h"

#include <string_view>

namespace zorvak {

// The editor window's own words beyond its outcomes: the title of its messages, its About box and
// its Open dialog. (Its captions are in its layout.)
inline constexpr std::string_view messageTitle = "Zorvak Save State Editor";
inline constexpr std::string_view aboutTitle = "About Zorvak Editor";
inline constexpr std::string_view aboutText =
    "This program can edit ZSNES states only.\n"
    "\n"
    "Written by the Zorvak Save State Editor developers.\n" ZORVAK_HOMEPAGE;
inline constexpr std::string_view openTitle = "Load";
inline constexpr std::string_view openFilterName = "Zsnes States (*.zs*)";
inline constexpr std::string_view openPattern = "*.zs*";

} // namespace zorvak
