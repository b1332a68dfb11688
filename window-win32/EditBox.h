#pragma once

#include "TextBox.h"
#include "Win32.h"

// Lets the state-file routines read and set one of the window's edit controls.
class EditBox final : public zorvak::TextBox {
public:
    explicit EditBox(HWND edit)
        : m_edit(edit)
    {
    }

    std::string text() const override;
    // The edit control sends EN_CHANGE to the window before SetWindowTextW returns, so the
    // box's change handler runs nested here.
    void setText(const std::string& text) override;
    void focusAndSelectAll() override;
    void selectAll() override;

    HWND handle() const { return m_edit; }

private:
    HWND m_edit;
};
