#pragma once

#include <string>

namespace zorvak {

// The system's own words for one of its error numbers (errno on POSIX, a Windows error code on
// Windows), in UTF-8, without a trailing full stop or line break; empty for 0, or where the
// system has none.
std::string systemText(long code);

} // namespace zorvak
