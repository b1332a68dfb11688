#pragma once

#include "editor/Command.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorvak {

enum class MenuItemKind { Menu, Command, Separator };

// One item of the menu bar, in the order a window adds them: a menu on the bar, the entries
// and separators inside the menu above them, or a command directly on the bar.
struct MenuItem {
    MenuItemKind kind;
    const char* name;         // control name: "mnuFileLoad"
    std::string_view caption; // "&" marks the access letter
    bool inMenu;              // inside the last menu above it, else on the bar
    char controlKey = 0;      // Ctrl and this letter run it; 0 for no shortcut
    std::optional<Command> command = std::nullopt;
};

// clang-format off
inline constexpr std::array<MenuItem, 6> menuTable{{
    {MenuItemKind::Menu,      "mnuFile",      "&File",  false},
    {MenuItemKind::Command,   "mnuFileLoad",  "&Load",  true, 'O', Command::Load},
    {MenuItemKind::Command,   "mnuFileSave",  "&Save",  true, 'S', Command::Save},
    {MenuItemKind::Separator, "mnuFileSep",   "-",      true},
    {MenuItemKind::Command,   "mnuFileExit",  "&Exit",  true, 0,   Command::Exit},
    {MenuItemKind::Command,   "mnuFileAbout", "&About", false, 0,  Command::About},
}};
// clang-format on

// Where the entry of a command stands in the menu table.
constexpr std::size_t menuIndex(Command command)
{
    std::size_t i = 0;
    while (i < menuTable.size() && menuTable[i].command != command)
        ++i;
    return i;
}

// Each command has one entry, only commands run one, and only the entries of a menu stand
// inside one: checked when the table is compiled.
constexpr bool menuTableIsWellFormed()
{
    for (const Command command : commands) {
        int entries = 0;
        for (const MenuItem& item : menuTable)
            entries += item.command == command ? 1 : 0;
        if (entries != 1)
            return false;
    }
    bool inAMenu = false;
    for (const MenuItem& item : menuTable) {
        if ((item.kind == MenuItemKind::Command) != item.command.has_value())
            return false;
        if (item.kind == MenuItemKind::Menu)
            inAMenu = true;
        else if (item.inMenu && !inAMenu)
            return false;
        else if (!item.inMenu)
            inAMenu = false;
        if (item.kind != MenuItemKind::Command && item.controlKey != 0)
            return false;
    }
    return true;
}
static_assert(menuTableIsWellFormed());

// The shortcut as menus show it: "Ctrl+O"; empty for none.
inline std::string shortcutText(const MenuItem& item)
{
    if (item.controlKey == 0)
        return {};
    return std::string("Ctrl+") + item.controlKey;
}

} // namespace zorvak
