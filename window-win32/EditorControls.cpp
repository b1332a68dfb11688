/*
 * Creates the Win32 window's child controls from the control table and its menu bar and
 * accelerators from the menu table, then gives them a font that fits at the window's dpi. Each
 * control's id is firstControlId plus its table row, and each menu command's id is firstMenuId
 * plus its menu index, so commandOf maps a command id back to a Command. create must run first;
 * useDpi then moves every control and replaces the font when the dpi changes. The object owns the
 * accelerator table and the current font and frees them when it is destroyed.
 */
#include "window-win32/EditorControls.h"
#include "presentation/FieldDisplay.h"
#include "statefile/WideText.h"

#include "layout/BoxId.h"
#include "window-win32/EditorFont.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

using zorvak::ControlKind;
using zorvak::ControlRow;
using zorvak::twipsToPixels;

namespace {

// A control's id is 100 plus its row's index in controlTable, so the fourth row gets 103.
constexpr int firstControlId = 100;
// Clear of IDOK and IDCANCEL, which the dialog keys send, and of the controls' ids.
constexpr int firstMenuId = 40001;

std::size_t rowIndex(const ControlRow& row)
{
    // This is a pointer difference, so row must refer into controlTable itself and not be a copy.
    return static_cast<std::size_t>(&row - zorvak::controlTable.data());
}

} // namespace

UINT EditorControls::menuId(zorvak::Command command)
{
    // A command at menu index 5 gets id 40006, and commandOf(40006) reads menuTable[5].
    return static_cast<UINT>(firstMenuId + zorvak::menuIndex(command));
}

std::optional<zorvak::Command> EditorControls::commandOf(int id)
{
    // An id below firstMenuId wraps item to a huge value, but the first test rejects it before any
    // indexing; a row that carries no command gives an empty result.
    const auto item = static_cast<std::size_t>(id - firstMenuId);
    if (id < firstMenuId || item >= zorvak::menuTable.size())
        return std::nullopt;
    return zorvak::menuTable[item].command;
}

EditorControls::~EditorControls()
{
    // Either handle may be null if create never ran or stopped early.
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    if (m_font)
        DeleteObject(m_font);
}

void EditorControls::create(HWND window, int dpi)
{
    m_window = window;
    createMenus(window);
    // Created in focus order, each label just before the box it names, so Tab runs through
    // the boxes in order and screen readers name each box by its label.
    for (const ControlRow* row : zorvak::creationOrder()) {
        const wchar_t* className = nullptr;
        std::wstring text;
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (row->kind) {
        case ControlKind::Label:
            className = L"STATIC";
            text = zorvak::toWideText(row->caption());
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case ControlKind::Box:
            className = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Bar:
            className = PROGRESS_CLASSW;
            // Its text is the name screen readers give it; the bar does not draw it.
            text = zorvak::toWideText(row->caption());
            break;
        }
        const std::size_t index = rowIndex(*row);
        HWND control =
            CreateWindowExW(exStyle, className, text.c_str(), style, twipsToPixels(row->left, dpi),
                            twipsToPixels(row->top, dpi), twipsToPixels(row->width, dpi),
                            twipsToPixels(row->height, dpi), window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + index)),
                            GetModuleHandleW(nullptr), nullptr);
        // Controls made before the failure stay as children of the window, and the accelerators
        // and font are never made.
        if (!control)
            throw std::runtime_error("cannot create a control");
        m_controls[index] = control;
        // Labels are kept only in m_controls, while boxes and bars are also kept by field.
        if (row->kind == ControlKind::Box)
            m_edits[row->field()] = control;
        else if (row->kind == ControlKind::Bar)
            m_bars[row->field()].emplace(control);
    }
    createAccelerators();
    useFont(dpi);
}

void EditorControls::createMenus(HWND window)
{
    HMENU menuBar = CreateMenu();
    HMENU menu = nullptr;
    for (const zorvak::MenuItem& item : zorvak::menuTable) {
        std::wstring caption = zorvak::toWideText(item.caption);
        if (item.controlKey != 0)
            caption += L"\t" + zorvak::toWideText(zorvak::shortcutText(item));
        switch (item.kind) {
        case zorvak::MenuItemKind::Menu:
            menu = CreatePopupMenu();
            AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), caption.c_str());
            break;
        case zorvak::MenuItemKind::Separator:
            // Separators and in-menu commands go into the last popup made, so the table must open
            // with a Menu row.
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case zorvak::MenuItemKind::Command:
            AppendMenuW(item.inMenu ? menu : menuBar, MF_STRING, menuId(*item.command),
                        caption.c_str());
            break;
        }
    }
    SetMenu(window, menuBar);
}

void EditorControls::createAccelerators()
{
    std::vector<ACCEL> keys;
    for (const zorvak::MenuItem& item : zorvak::menuTable) {
        if (item.controlKey != 0) {
            // Every item with a control key must have a command, because the command is
            // dereferenced here.
            keys.push_back({FVIRTKEY | FCONTROL, static_cast<WORD>(item.controlKey),
                            static_cast<WORD>(menuId(*item.command))});
        }
    }
    // Each accelerator sends the same id as its menu item, so the key and the menu item run the
    // same command.
    m_accelerators = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void EditorControls::useDpi(int dpi)
{
    for (const ControlRow& row : zorvak::controlTable) {
        SetWindowPos(m_controls[rowIndex(row)], nullptr, twipsToPixels(row.left, dpi),
                     twipsToPixels(row.top, dpi), twipsToPixels(row.width, dpi),
                     twipsToPixels(row.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    useFont(dpi);
}

void EditorControls::useFont(int dpi)
{
    HFONT font = createFittingFont(dpi);
    // The controls redraw only if the window is visible, so setting the font before the window is
    // shown paints nothing.
    const BOOL redraw = IsWindowVisible(m_window);
    for (HWND control : m_controls)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    for (HWND edit : m_edits)
        fitMargins(edit, font);
    // The old font is deleted only after every control holds the new one, so no control is left
    // using a deleted font.
    if (m_font)
        DeleteObject(m_font);
    m_font = font;
}

HWND EditorControls::control(std::string_view name) const
{
    for (const ControlRow& row : zorvak::controlTable) {
        if (name == row.name)
            return m_controls[rowIndex(row)];
    }
    return nullptr;
}

std::optional<std::size_t> EditorControls::fieldOf(HWND edit) const
{
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        // A null edit never matches, not even a slot that was never filled.
        if (edit && m_edits[i] == edit)
            return i;
    }
    return std::nullopt;
}

HWND EditorControls::firstBox() const
{
    // This is the box of the first field in focus order, the one Tab starts from.
    return m_edits[zorvak::focusOrder.front()];
}

const MeterProgressBar& EditorControls::bar(std::size_t field) const
{
    // Only fields that have a bar may be asked for here; the entry of any other field is empty.
    return *m_bars.at(field);
}
