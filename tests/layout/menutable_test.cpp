// The menu table: each command has its entry, with the shortcut it shows.

#include "layout/MenuTable.h"

#include <doctest/doctest.h>

#include <string>

using namespace zorvak;

// For each command, menuIndex must find a table entry with the expected name, shortcut text and
// inMenu flag. About has inMenu false because it sits on the menu bar itself.
TEST_CASE("each command has its entry, and Load and Save their Ctrl shortcuts")
{
    const struct {
        Command command;
        const char* name;
        const char* shortcut;
        bool inMenu;
    } cases[] = {
        {Command::Load, "mnuFileLoad", "Ctrl+O", true},
        {Command::Save, "mnuFileSave", "Ctrl+S", true},
        {Command::Exit, "mnuFileExit", "", true},
        {Command::About, "mnuFileAbout", "", false}, // on the menu bar itself
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        // REQUIRE ends the case here, before an index past the table's end is used on the next
        // line.
        REQUIRE(menuIndex(c.command) < menuTable.size());
        const MenuItem& item = menuTable[menuIndex(c.command)];
        CHECK(std::string(item.name) == c.name);
        CHECK(shortcutText(item) == c.shortcut);
        CHECK(item.inMenu == c.inMenu);
    }
    // Every entry that is not a command shows no shortcut text.
    for (const MenuItem& item : menuTable) {
        if (item.kind != MenuItemKind::Command)
            CHECK(shortcutText(item).empty());
    }
}
