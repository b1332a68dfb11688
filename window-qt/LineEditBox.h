#pragma once

#include "TextBox.h"

class QLineEdit;

// Lets the state-file routines read and set one of the window's line edits.
class LineEditBox final : public zorvak::TextBox {
public:
    explicit LineEditBox(QLineEdit& edit)
        : m_edit(edit)
    {
    }

    std::string text() const override;
    void setText(const std::string& text) override;
    void focusAndSelectAll() override;
    void selectAll() override;

private:
    QLineEdit& m_edit;
};
