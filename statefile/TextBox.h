#pragma once

#include <string>

namespace zorvak {

// One text box of the editor. Setting its text raises the box's change handler at once,
// before setText returns.
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::string text() const = 0; // UTF-8
    virtual void setText(const std::string& text) = 0;
    // Puts the caret in the box with its whole text selected, so typing replaces it.
    virtual void focusAndSelectAll() = 0;
    // Selects the whole text, so that typing replaces it; the focus stays where it is.
    virtual void selectAll() = 0;
};

} // namespace zorvak
