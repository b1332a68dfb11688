/*
 * Formats a menu item's shortcut as "Ctrl+" and its letter, or as empty text without one.
 */
#include "layout/MenuTable.h"

namespace zorvak {

std::string shortcutText(const MenuItem& item)
{
    if (item.controlKey == 0)
        return {};
    return std::string("Ctrl+") + item.controlKey;
}

} // namespace zorvak
