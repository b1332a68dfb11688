#include "window-win32/frmEditor.h"
#include "layout/MenuTable.h"
#include "statefile/WideText.h"

#include "layout/ControlTable.h"
#include "window-win32/Dpi.h"
#include "window-win32/Icons.h"
#include "window-win32/Win32Dialogs.h"

#include <commctrl.h>

#include <stdexcept>

using zorvak::twipsToPixels;

// Windows 10 1703 asks a window for its size at a new dpi; MinGW's headers define the message
// only for a newer WINVER than the editor's.
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace {

const wchar_t* const windowClass = L"ZorvakSaveStateEditor";
constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD windowExStyle = 0;

void registerWindowClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClassInfo{};
        windowClassInfo.cbSize = sizeof windowClassInfo;
        windowClassInfo.lpfnWndProc = procedure;
        windowClassInfo.hInstance = GetModuleHandleW(nullptr);
        windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClassInfo.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClassInfo.lpszClassName = windowClass;
        windowClassInfo.hIcon = loadEditorIcon(GetSystemMetrics(SM_CXICON), true);
        windowClassInfo.hIconSm = loadEditorIcon(GetSystemMetrics(SM_CXSMICON), true);
        return RegisterClassExW(&windowClassInfo) != 0;
    }();
    if (!registered)
        throw std::runtime_error("cannot register the window class");
}

} // namespace

frmEditor::frmEditor()
{
    INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&commonControls);
    registerWindowClass(windowProcedure);

    m_window = CreateWindowExW(
        windowExStyle, windowClass, zorvak::toWideText(zorvak::windowCaption).c_str(), windowStyle,
        CW_USEDEFAULT, CW_USEDEFAULT, 300, 300, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!m_window)
        throw std::runtime_error("cannot create the window");
    m_dpi = dpiOf(m_window);
    m_controls.create(m_window, m_dpi);
    m_icons.use(m_window, m_dpi);
    sizeWindow();
}

frmEditor::~frmEditor()
{
    m_model = nullptr; // it tells the model nothing more
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

zorvak::Dialogs frmEditor::dialogs()
{
    return win32Dialogs([this] { return m_window; });
}

void frmEditor::attach(zorvak::EditorModel& model)
{
    m_model = &model;
    m_model->refreshSaveEnabled();
}

bool frmEditor::translateShortcutsAndTabs(MSG& message)
{
    if (!m_window)
        return false;
    if (TranslateAcceleratorW(m_window, m_controls.accelerators(), &message))
        return true;
    return IsDialogMessageW(m_window, &message) != FALSE;
}

void frmEditor::showText(std::size_t field, const std::string& text)
{
    HWND edit = m_controls.edit(field);
    m_showing = true; // the edit control sends EN_CHANGE before SetWindowTextW returns
    SetWindowTextW(edit, zorvak::toWideText(text).c_str());
    m_showing = false;
    // Typing goes on after the text, as after a person's own keystrokes.
    const auto end = static_cast<LPARAM>(GetWindowTextLengthW(edit));
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void frmEditor::showMeter(std::size_t field, int position)
{
    m_controls.bar(field).setMeterPosition(position);
}

void frmEditor::enableCommand(zorvak::Command command, bool enabled)
{
    EnableMenuItem(GetMenu(m_window), menuId(command),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void frmEditor::selectText(std::size_t field, bool caret)
{
    if (caret)
        SetFocus(m_controls.edit(field));
    SendMessageW(m_controls.edit(field), EM_SETSEL, 0, -1);
}

std::optional<std::size_t> frmEditor::caretField() const
{
    return m_controls.fieldOf(m_lastFocus);
}

void frmEditor::showBusyPointer()
{
    m_pointerBeforeBusy = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void frmEditor::restorePointer()
{
    SetCursor(m_pointerBeforeBusy ? m_pointerBeforeBusy : LoadCursorW(nullptr, IDC_ARROW));
}

void frmEditor::closeWindow()
{
    DestroyWindow(m_window);
}

LRESULT CALLBACK frmEditor::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* editor = static_cast<frmEditor*>(creation->lpCreateParams);
        editor->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
    }
    auto* editor = reinterpret_cast<frmEditor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!editor)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window's last message: from now on, nothing reaches the editor through it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        editor->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return editor->handleMessage(window, message, wParam, lParam);
}

LRESULT frmEditor::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam));
        return 0;
    case WM_ACTIVATEAPP:
        onActivateApp(wParam != FALSE);
        return 0;
    case WM_SETFOCUS:
        onSetFocus();
        return 0;
    case WM_GETDPISCALEDSIZE:
        onGetDpiScaledSize(static_cast<int>(wParam), *reinterpret_cast<SIZE*>(lParam));
        return TRUE;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DEVICECHANGE:
        return onDeviceChange(wParam, lParam);
    case WM_DESTROY:
        onDestroy();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void frmEditor::onCommand(int id, int notification, HWND from)
{
    if (from == nullptr) { // a menu entry or an accelerator
        const std::optional<zorvak::Command> command = EditorControls::commandOf(id);
        if (command && m_model)
            m_model->commandChosen(*command);
        return;
    }
    const std::optional<std::size_t> field = m_controls.fieldOf(from);
    if (!field)
        return;
    if (notification == EN_SETFOCUS) {
        m_lastFocus = from;
    } else if (notification == EN_CHANGE && !m_showing && m_model) {
        // Every change the model did not make is the person's: typing, pasting, undo, or
        // WM_SETTEXT sent by another program, as UI Automation's value pattern does.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(from)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(from, text.data(), static_cast<int>(text.size()))));
        m_model->textChanged(*field, zorvak::toUtf8(text));
    }
}

// Like a dialog, the window keeps the caret in a box: it notes each box that takes the caret
// (EN_SETFOCUS), and gives the caret back to it whenever the window is active again, after a
// message box, another program or a minimize, whichever window took the activation meanwhile.
void frmEditor::onActivate(int state)
{
    if (state != WA_INACTIVE && !IsIconic(m_window))
        onSetFocus();
}

// Only a return from another program: the editor's own dialogs activate the window, not the
// application.
void frmEditor::onActivateApp(bool active)
{
    if (active && m_model)
        m_model->cameBack();
}

void frmEditor::onSetFocus()
{
    SetFocus(m_lastFocus && IsWindow(m_lastFocus) ? m_lastFocus : m_controls.firstBox());
}

// Asked before a move to a screen of another dpi (Windows 10 1703 and later): the window keeps
// the table's size there, not the size the system would scale it to.
void frmEditor::onGetDpiScaledSize(int dpi, SIZE& size) const
{
    size = outerSizeFor(dpi);
}

// Windows before 10 1703 suggest a rectangle scaled in proportion to the dpi, which is not the
// table's size: only its origin is taken.
void frmEditor::onDpiChanged(int dpi, const RECT& suggested)
{
    m_dpi = dpi;
    m_controls.useDpi(dpi);
    m_icons.use(m_window, dpi);
    sizeWindow(POINT{suggested.left, suggested.top});
}

LRESULT frmEditor::onDeviceChange(WPARAM event, LPARAM data)
{
    const FolderNotice::Asked asked = m_folderNotice.onDeviceChange(event, data);
    if (m_model && asked == FolderNotice::Asked::LetGo)
        m_model->letGoOfWatch();
    else if (m_model && asked == FolderNotice::Asked::WatchAgain)
        m_model->watchAgain();
    return TRUE; // a removal is never refused
}

void frmEditor::onDestroy()
{
    PostQuitMessage(0);
}

SIZE frmEditor::outerSizeFor(int dpi) const
{
    const SIZE client{twipsToPixels(zorvak::clientWidthTwips, dpi),
                      twipsToPixels(zorvak::clientHeightTwips, dpi)};
    return windowSizeFor(client, windowStyle, windowExStyle, true, dpi);
}

void frmEditor::sizeWindow(std::optional<POINT> origin)
{
    SIZE outer = outerSizeFor(m_dpi);
    const UINT moveFlag = origin ? 0 : SWP_NOMOVE;
    SetWindowPos(m_window, nullptr, origin ? origin->x : 0, origin ? origin->y : 0, outer.cx,
                 outer.cy, moveFlag | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes more than the frame allows for.
    const SIZE client{twipsToPixels(zorvak::clientWidthTwips, m_dpi),
                      twipsToPixels(zorvak::clientHeightTwips, m_dpi)};
    RECT actual{};
    GetClientRect(m_window, &actual);
    if (actual.right != client.cx || actual.bottom != client.cy) {
        outer.cx += client.cx - actual.right;
        outer.cy += client.cy - actual.bottom;
        SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
