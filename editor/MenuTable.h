#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zorvak {

// The window's command handlers, named after the menu entries that run them.
class MenuHandlers {
public:
    virtual ~MenuHandlers() = default;
    virtual void mnuFileLoad_Click() = 0;
    virtual void mnuFileSave_Click() = 0;
    virtual void mnuFileExit_Click() = 0;
    virtual void mnuFileAbout_Click() = 0;
};

enum class MenuItemKind { Menu, Command, Separator };

// One item of the menu bar, in the order a window adds them: a menu on the bar, the entries
// and separators inside the menu above them, or a command directly on the bar.
struct MenuItem {
    MenuItemKind kind;
    const char* name;         // control name: "mnuFileLoad"
    std::string_view caption; // "&" marks the access letter
    bool inMenu;              // inside the last menu above it, else on the bar
    char controlKey = 0;      // Ctrl and this letter run it; 0 for no shortcut
    void (MenuHandlers::*handler)() = nullptr;
};

// clang-format off
inline constexpr std::array<MenuItem, 6> menuTable{{
    {MenuItemKind::Menu,      "mnuFile",      "&File",  false},
    {MenuItemKind::Command,   "mnuFileLoad",  "&Load",  true, 'O', &MenuHandlers::mnuFileLoad_Click},
    {MenuItemKind::Command,   "mnuFileSave",  "&Save",  true, 'S', &MenuHandlers::mnuFileSave_Click},
    {MenuItemKind::Separator, "mnuFileSep",   "-",      true},
    {MenuItemKind::Command,   "mnuFileExit",  "&Exit",  true, 0,   &MenuHandlers::mnuFileExit_Click},
    {MenuItemKind::Command,   "mnuFileAbout", "&About", false, 0,  &MenuHandlers::mnuFileAbout_Click},
}};
// clang-format on

// Where an item stands in the menu table; the table's size when no item has that name.
constexpr std::size_t menuIndex(std::string_view name)
{
    std::size_t i = 0;
    while (i < menuTable.size() && name != menuTable[i].name)
        ++i;
    return i;
}

// Each command runs a handler, and only the entries of a menu stand inside one: checked when
// the table is compiled.
constexpr bool menuTableIsWellFormed()
{
    bool inAMenu = false;
    for (const MenuItem& item : menuTable) {
        if ((item.kind == MenuItemKind::Command) != (item.handler != nullptr))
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
std::string shortcutText(const MenuItem& item);

} // namespace zorvak
