#include "frmEditor.h"

#include "CaptionFit.h"
#include "Dpi.h"
#include "FieldTable.h"
#include "GdiCaptionMeasure.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>

using zorvak::BoxId;
using zorvak::BoxName;
using zorvak::ControlKind;
using zorvak::ControlRow;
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
constexpr int firstControlId = 100;
// Clear of IDOK and IDCANCEL, which the dialog keys send, and of the controls' ids.
constexpr int firstMenuId = 40001;

// 32,768 characters: the longest path Windows has.
constexpr std::size_t fileNameCapacity = 32768;

HINSTANCE instance()
{
    return GetModuleHandleW(nullptr);
}

void registerWindowClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClassInfo{};
        windowClassInfo.cbSize = sizeof windowClassInfo;
        windowClassInfo.lpfnWndProc = procedure;
        windowClassInfo.hInstance = instance();
        windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClassInfo.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClassInfo.lpszClassName = windowClass;
        windowClassInfo.hIcon = static_cast<HICON>(
            LoadImageW(instance(), L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                       GetSystemMetrics(SM_CYICON), LR_SHARED));
        windowClassInfo.hIconSm = static_cast<HICON>(
            LoadImageW(instance(), L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        return RegisterClassExW(&windowClassInfo) != 0;
    }();
    if (!registered)
        throw std::runtime_error("cannot register the window class");
}

// The editor's font, narrowed where the system draws Arial wider than the labels were made
// for, so that no caption is cut.
HFONT createFittingFont(int dpi)
{
    GdiCaptionMeasure measure(dpi);
    return measure.createFont(zorvak::fittingStretch(measure, dpi));
}

// Gives a box no wider margins than its width allows, so that the widest value a box holds,
// three digits, shows whole and is never scrolled out of view (the narrow Minutes and Sec.
// boxes would show 208 as "08" with the font's own margins).
void fitMargins(HWND edit, HFONT font)
{
    RECT client{};
    GetClientRect(edit, &client);
    HDC context = GetDC(edit);
    HGDIOBJ before = SelectObject(context, font);
    SIZE digits{};
    GetTextExtentPoint32W(context, L"888", 3, &digits);
    SelectObject(context, before);
    ReleaseDC(edit, context);

    const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
    int left = LOWORD(margins);
    int right = HIWORD(margins);
    // The caret after the digits takes two pixels, and the control keeps one spare.
    const int room = client.right - digits.cx - 3;
    if (left + right > room) {
        left = std::max(0, room / 2);
        right = std::max(0, room - left);
        SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
    }
}

// The message box takes its lines separated by carriage return and line feed.
std::wstring withWindowsLineEnds(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text) {
        if (c == L'\n' && (result.empty() || result.back() != L'\r'))
            result.push_back(L'\r');
        result.push_back(c);
    }
    return result;
}

// The Open dialog's DLL, with the shell it brings along, is loaded when Load is first chosen,
// not when the editor starts: it doubles the start-up time and memory of the window.
bool openFileDialog(OPENFILENAMEW& dialog)
{
    using GetOpenFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
    static const auto getOpenFileName = [] {
        HMODULE comdlg32 = LoadLibraryW(L"comdlg32.dll");
        return comdlg32 ? reinterpret_cast<GetOpenFileNameFunction>(
                              reinterpret_cast<void*>(GetProcAddress(comdlg32, "GetOpenFileNameW")))
                        : nullptr;
    }();
    return getOpenFileName && getOpenFileName(&dialog);
}

// The person's Documents folder, or nothing where the shell cannot say. The shell is looked
// up when first needed, as the Open dialog is.
std::wstring documentsFolder()
{
    using GetFolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    static const auto getFolderPath = [] {
        HMODULE shell32 = LoadLibraryW(L"shell32.dll");
        return shell32 ? reinterpret_cast<GetFolderPathFunction>(
                             reinterpret_cast<void*>(GetProcAddress(shell32, "SHGetFolderPathW")))
                       : nullptr;
    }();
    constexpr int personalFolder = 0x0005; // CSIDL_PERSONAL: Documents
    wchar_t path[MAX_PATH]{};
    if (!getFolderPath || getFolderPath(nullptr, personalFolder, nullptr, 0, path) != S_OK)
        return {};
    return path;
}

std::size_t rowIndex(const ControlRow& row)
{
    return static_cast<std::size_t>(&row - zorvak::controlTable.data());
}

} // namespace

frmEditor::frmEditor(zorvak::ByteFile* file)
    : m_diskFile(file ? nullptr : std::make_unique<zorvak::StateFile>())
{
    INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&commonControls);
    registerWindowClass(windowProcedure);

    m_window = CreateWindowExW(windowExStyle, windowClass, wideText(zorvak::windowCaption).c_str(),
                               windowStyle, CW_USEDEFAULT, CW_USEDEFAULT, 300, 300, nullptr,
                               nullptr, instance(), this);
    if (!m_window)
        throw std::runtime_error("cannot create the window");
    m_dpi = dpiOf(m_window);
    m_commands.emplace(*this, file ? *file : *m_diskFile, realDialogs());
    createMenus();
    m_commands->showMenuState();
    createControls();
    createAccelerators();
    useFontFor(m_dpi);
    useIconsFor(m_dpi);
    sizeWindow();
}

frmEditor::~frmEditor()
{
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    if (m_font)
        DeleteObject(m_font);
    for (HICON icon : {m_bigIcon, m_smallIcon}) {
        if (icon)
            DestroyIcon(icon);
    }
}

zorvak::Dialogs frmEditor::realDialogs()
{
    return {[this](const zorvak::FileQuestion& question) {
                std::wstring filter = wideText(question.filterName);
                filter.push_back(L'\0');
                filter += wideText(question.pattern);
                filter.push_back(L'\0');
                const std::wstring title = wideText(question.title);
                // Before any load, the person's Documents, not the folder the editor was
                // started in (Program Files, from the Start menu).
                const std::wstring folder =
                    question.folder.empty() ? documentsFolder() : wideText(question.folder);
                std::wstring name(fileNameCapacity, L'\0');
                OPENFILENAMEW dialog{};
                dialog.lStructSize = sizeof dialog;
                dialog.hwndOwner = m_window;
                dialog.lpstrFilter = filter.c_str(); // ends in two NULs with c_str's own
                dialog.nFilterIndex = 1;
                dialog.lpstrFile = name.data();
                dialog.nMaxFile = static_cast<DWORD>(name.size());
                dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
                dialog.lpstrTitle = title.c_str();
                dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                               OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_LONGNAMES;
                if (!openFileDialog(dialog))
                    return std::string();
                name.resize(name.find(L'\0'));
                return utf8Text(name);
            },
            [this](const zorvak::Message& message) {
                const UINT icon = message.icon == zorvak::MessageIcon::Information
                                      ? MB_ICONINFORMATION
                                      : MB_ICONWARNING;
                MessageBoxW(m_window, withWindowsLineEnds(wideText(message.text)).c_str(),
                            wideText(message.title).c_str(), MB_OK | icon);
            },
            [this](const zorvak::Question& question) {
                // No is the default button: Enter keeps the file as it is.
                return MessageBoxW(m_window, withWindowsLineEnds(wideText(question.text)).c_str(),
                                   wideText(question.title).c_str(),
                                   MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
            }};
}

void frmEditor::setMenuItemEnabled(std::string_view menuItem, bool enabled)
{
    EnableMenuItem(GetMenu(m_window), menuId(menuItem),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

std::optional<BoxId> frmEditor::caretBox() const
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_lastFocus && m_boxes[i].handle() == m_lastFocus)
            return zorvak::fields[i].box;
    }
    return std::nullopt;
}

void frmEditor::setFileNameAsker(decltype(zorvak::Dialogs::askFileName) asker)
{
    m_commands->setFileNameAsker(std::move(asker));
}

void frmEditor::setMessageShower(decltype(zorvak::Dialogs::showMessage) shower)
{
    m_commands->setMessageShower(std::move(shower));
}

void frmEditor::setQuestionAsker(decltype(zorvak::Dialogs::askYesNo) asker)
{
    m_commands->setQuestionAsker(std::move(asker));
}

UINT frmEditor::menuId(std::string_view name)
{
    return static_cast<UINT>(firstMenuId + zorvak::menuIndex(name));
}

void frmEditor::createMenus()
{
    HMENU menuBar = CreateMenu();
    HMENU menu = nullptr;
    for (const zorvak::MenuItem& item : zorvak::menuTable) {
        std::wstring caption = wideText(item.caption);
        if (item.controlKey != 0)
            caption += L"\t" + wideText(zorvak::shortcutText(item));
        const auto id = static_cast<UINT_PTR>(menuId(item.name));
        switch (item.kind) {
        case zorvak::MenuItemKind::Menu:
            menu = CreatePopupMenu();
            AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), caption.c_str());
            break;
        case zorvak::MenuItemKind::Separator:
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case zorvak::MenuItemKind::Command:
            AppendMenuW(item.inMenu ? menu : menuBar, MF_STRING, id, caption.c_str());
            break;
        }
    }
    SetMenu(m_window, menuBar);
}

void frmEditor::createAccelerators()
{
    std::vector<ACCEL> keys;
    for (const zorvak::MenuItem& item : zorvak::menuTable) {
        if (item.controlKey != 0) {
            keys.push_back({FVIRTKEY | FCONTROL, static_cast<WORD>(item.controlKey),
                            static_cast<WORD>(menuId(item.name))});
        }
    }
    m_accelerators = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void frmEditor::createControls()
{
    // Created in focus order, each label just before the box it names, so Tab runs through
    // the boxes in order and screen readers name each box by its label.
    std::array<HWND, zorvak::fieldCount> edits{};
    for (const ControlRow* row : zorvak::creationOrder()) {
        const wchar_t* className = nullptr;
        std::wstring text;
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (row->kind) {
        case ControlKind::Label:
            className = L"STATIC";
            text = wideText(row->caption());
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
            text = wideText(row->caption());
            break;
        }
        const std::size_t index = rowIndex(*row);
        HWND control = CreateWindowExW(
            exStyle, className, text.c_str(), style, twipsToPixels(row->left, m_dpi),
            twipsToPixels(row->top, m_dpi), twipsToPixels(row->width, m_dpi),
            twipsToPixels(row->height, m_dpi), m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstControlId + index)), instance(),
            nullptr);
        if (!control)
            throw std::runtime_error("cannot create a control");
        m_controls[index] = control;
        if (row->kind == ControlKind::Box)
            edits[row->field()] = control;
        else if (row->kind == ControlKind::Bar)
            (row->box.name == BoxName::Life ? m_pbLife : m_pbPower).emplace(control);
    }

    m_boxes.reserve(zorvak::fieldCount);
    for (HWND edit : edits)
        m_boxes.emplace_back(edit);
    m_lifeMeter.emplace(box({BoxName::Life}), *m_pbLife);
    m_powerMeter.emplace(box({BoxName::Power}), *m_pbPower);
}

void frmEditor::useFontFor(int dpi)
{
    HFONT font = createFittingFont(dpi);
    const BOOL redraw = IsWindowVisible(m_window);
    for (HWND control : m_controls)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    for (const EditBox& box : m_boxes)
        fitMargins(box.handle(), font);
    if (m_font)
        DeleteObject(m_font);
    m_font = font;
}

void frmEditor::useIconsFor(int dpi)
{
    const struct {
        WPARAM which;
        int metric;
        HICON& kept;
    } icons[] = {{ICON_BIG, SM_CXICON, m_bigIcon}, {ICON_SMALL, SM_CXSMICON, m_smallIcon}};
    for (const auto& icon : icons) {
        const int size = systemMetricForDpi(icon.metric, dpi);
        auto* loaded =
            static_cast<HICON>(LoadImageW(instance(), L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        if (!loaded)
            continue;
        SendMessageW(m_window, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(loaded));
        if (icon.kept)
            DestroyIcon(icon.kept);
        icon.kept = loaded;
    }
}

void frmEditor::placeControls()
{
    for (const ControlRow& row : zorvak::controlTable) {
        SetWindowPos(m_controls[rowIndex(row)], nullptr, twipsToPixels(row.left, m_dpi),
                     twipsToPixels(row.top, m_dpi), twipsToPixels(row.width, m_dpi),
                     twipsToPixels(row.height, m_dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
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

bool frmEditor::translateShortcutsAndTabs(MSG& message)
{
    if (!m_window)
        return false;
    if (TranslateAcceleratorW(m_window, m_accelerators, &message))
        return true;
    return IsDialogMessageW(m_window, &message) != FALSE;
}

HWND frmEditor::control(std::string_view name) const
{
    for (const ControlRow& row : zorvak::controlTable) {
        if (name == row.name)
            return m_controls[rowIndex(row)];
    }
    return nullptr;
}

HWND frmEditor::edit(BoxId id) const
{
    return m_boxes.at(zorvak::fieldIndex(id)).handle();
}

zorvak::TextBox& frmEditor::box(BoxId id)
{
    return m_boxes.at(zorvak::fieldIndex(id));
}

void frmEditor::showBusyPointer()
{
    m_pointerBeforeBusy = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void frmEditor::restorePointer()
{
    SetCursor(m_pointerBeforeBusy ? m_pointerBeforeBusy : LoadCursorW(nullptr, IDC_ARROW));
}

void frmEditor::mnuFileLoad_Click()
{
    m_commands->load();
}

void frmEditor::mnuFileSave_Click()
{
    m_commands->save();
}

void frmEditor::mnuFileExit_Click()
{
    DestroyWindow(m_window);
}

void frmEditor::mnuFileAbout_Click()
{
    m_commands->about();
}

void frmEditor::txtLife_Change()
{
    m_lifeMeter->changed();
}

void frmEditor::txtPower_Change()
{
    m_powerMeter->changed();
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
        const auto item = static_cast<std::size_t>(id - firstMenuId);
        if (id >= firstMenuId && item < zorvak::menuTable.size() && zorvak::menuTable[item].handler)
            (this->*zorvak::menuTable[item].handler)();
        return;
    }
    if (notification == EN_SETFOCUS) {
        m_lastFocus = from;
        return;
    }
    if (notification != EN_CHANGE || !m_powerMeter)
        return;
    // Every change of every box, whoever made it: typing, pasting, undo, or WM_SETTEXT sent by
    // another program, as UI Automation's value pattern does. The meter rule runs after it.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i].handle() == from)
            m_commands->boxChanged(zorvak::fields[i].box);
    }
    if (from == edit({BoxName::Life}))
        txtLife_Change();
    else if (from == edit({BoxName::Power}))
        txtPower_Change();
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
    if (active && m_commands)
        m_commands->cameBack();
}

void frmEditor::onSetFocus()
{
    SetFocus(m_lastFocus && IsWindow(m_lastFocus) ? m_lastFocus : firstBox());
}

HWND frmEditor::firstBox() const
{
    for (const ControlRow* row : zorvak::creationOrder()) {
        if (row->kind == ControlKind::Box)
            return m_controls[rowIndex(*row)];
    }
    return nullptr;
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
    placeControls();
    useFontFor(dpi); // after the boxes have their new size, which their margins follow
    useIconsFor(dpi);
    sizeWindow(POINT{suggested.left, suggested.top});
}

void frmEditor::onDestroy()
{
    PostQuitMessage(0);
}
