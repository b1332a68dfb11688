/*
 * Records each menu change as the entry's name followed by "on" or "off".
 */
#include "FakeEditorWindow.h"

void FakeEditorWindow::setMenuItemEnabled(std::string_view menuItem, bool enabled)
{
    menuStates.push_back(std::string(menuItem) + (enabled ? " on" : " off"));
}
