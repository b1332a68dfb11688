#pragma once

#include <cstddef>
#include <string_view>

namespace zorvak {

// The cells a terminal draws a UTF-8 text in: two for a wide or fullwidth character (Unicode's
// East Asian Width W and F), none for a combining mark, one for any other character and for
// each byte that is not UTF-8. The same on every system and in every locale.
std::size_t displayWidth(std::string_view utf8);

} // namespace zorvak
