/*
 * Reads and sets an edit control's text through the wide-text Win32 calls, converting to and from
 * UTF-8, and selects the whole text.
 */
#include "EditBox.h"

std::string EditBox::text() const
{
    // The buffer has room for the length plus the terminating null, and is then cut to the count
    // GetWindowTextW actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(m_edit, text.data(), static_cast<int>(text.size()))));
    return utf8Text(text);
}

void EditBox::focusAndSelectAll()
{
    SetFocus(m_edit);
    // A selection from 0 to -1 covers the whole text.
    SendMessageW(m_edit, EM_SETSEL, 0, -1);
}

void EditBox::selectAll()
{
    SendMessageW(m_edit, EM_SETSEL, 0, -1);
}

void EditBox::setText(const std::string& text)
{
    SetWindowTextW(m_edit, wideText(text).c_str());
    // Typing goes on after the text, as after a person's own keystrokes.
    const auto end = static_cast<LPARAM>(GetWindowTextLengthW(m_edit));
    SendMessageW(m_edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}
