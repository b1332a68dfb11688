// The menu table: each entry runs the handler named after it, with the shortcut it shows.

#include "MenuTable.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace zorvak;

namespace {

// Each override appends its own name, so a test can tell which handler an entry's member pointer
// reached.
class RecordingHandlers final : public MenuHandlers {
public:
    void mnuFileLoad_Click() override { ran.push_back("mnuFileLoad_Click"); }
    void mnuFileSave_Click() override { ran.push_back("mnuFileSave_Click"); }
    void mnuFileExit_Click() override { ran.push_back("mnuFileExit_Click"); }
    void mnuFileAbout_Click() override { ran.push_back("mnuFileAbout_Click"); }

    std::vector<std::string> ran;
};

} // namespace

TEST_CASE("each menu command runs the handler named after its entry")
{
    for (const MenuItem& item : menuTable) {
        // Entries of any other kind are skipped, because only command entries are checked for a
        // handler.
        if (item.kind != MenuItemKind::Command)
            continue;
        CAPTURE(item.name);
        RecordingHandlers handlers;
        (handlers.*item.handler)();
        CHECK(handlers.ran == std::vector<std::string>{std::string(item.name) + "_Click"});
    }
}

TEST_CASE("Load and Save have their Ctrl shortcuts, and nothing else has one")
{
    const struct {
        const char* name;
        const char* shortcut;
    } cases[] = {
        {"mnuFile", ""},    {"mnuFileLoad", "Ctrl+O"}, {"mnuFileSave", "Ctrl+S"},
        {"mnuFileSep", ""}, {"mnuFileExit", ""},       {"mnuFileAbout", ""},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        REQUIRE(menuIndex(c.name) < menuTable.size());
        CHECK(shortcutText(menuTable[menuIndex(c.name)]) == c.shortcut);
    }
    // An unknown name yields the table's size, one past the last valid index.
    CHECK(menuIndex("mnuNoSuchEntry") == menuTable.size());
}
