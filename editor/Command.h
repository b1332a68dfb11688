#pragma once

#include <array>

namespace zorvak {

// The editor's four commands.
enum class Command { Load, Save, Exit, About };

inline constexpr std::array<Command, 4> commands{Command::Load, Command::Save, Command::Exit,
                                                 Command::About};

} // namespace zorvak
