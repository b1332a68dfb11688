#include "LineEditBox.h"

#include <QLineEdit>

std::string LineEditBox::text() const
{
    return m_edit.text().toStdString();
}

// QLineEdit::setText emits textChanged before it returns, so the box's change handler runs
// nested here, and it leaves the cursor at the end of the text.
void LineEditBox::setText(const std::string& text)
{
    m_edit.setText(QString::fromStdString(text));
}

void LineEditBox::focusAndSelectAll()
{
    m_edit.setFocus(Qt::OtherFocusReason);
    m_edit.selectAll();
}

void LineEditBox::selectAll()
{
    m_edit.selectAll();
}
