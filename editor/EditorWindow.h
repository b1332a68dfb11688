#pragma once

#include "BoxId.h"
#include "BoxSet.h"

#include <optional>
#include <string_view>

namespace zorvak {

// What a window gives the commands: its boxes and busy pointer, its menu entries, and where its
// caret is.
class EditorWindow : public BoxSet {
public:
    // Enables or greys the menu entry of that name ("mnuFileSave"); its shortcut follows.
    virtual void setMenuItemEnabled(std::string_view menuItem, bool enabled) = 0;
    // The box that holds the caret, or that gets it back when the window is active again;
    // nothing when no box has had it yet.
    virtual std::optional<BoxId> caretBox() const = 0;
};

} // namespace zorvak
