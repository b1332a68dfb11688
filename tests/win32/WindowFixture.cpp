/*
 * Gives the Windows window suites what they share: text and geometry readers, a message pump, the
 * expected dpi and its hand-worked sizes, and two ways to build the editor window. EditorProgram
 * keeps the system's real dialogs. WindowFixture routes file questions to its queued answers and
 * records each message instead of showing it. The real message box and Open dialog are modal, so a
 * test starts a thread timer with pressEnterOnMessageBox or answerOpenDialog before the command
 * that opens one. The timer fires inside the dialog's own loop, writes what it saw into
 * messageBoxSeen or openDialogSeen, and closes the dialog. The test resets that global first and
 * kills the timer after the command returns.
 */
#include "win32/WindowFixture.h"

#include "statefile/StateWatcher.h"
#include "statefile/WideText.h"
#include "window-win32/MessageLoop.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <doctest/doctest.h>

// Built once, at static initialization, from textsOf(typedFieldBytes()); suites pass it to
// setTexts and compare texts() against it.
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

int expectedDpi()
{
    // Unset means 96; a value atoi cannot read gives 0, which no row of sizesByDpi has.
    const char* dpi = std::getenv("ZORVAK_EXPECTED_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

// Client sizes come from 4215 by 3615 twips: at 96 dpi that is 4215 / 15 = 281 and 3615 / 15 =
// 241, and at 144 dpi it is 4215 / 10 = 421.5, rounded up to 422.
const DpiSizes sizesByDpi[4] = {
    {96, {281, 241}, {248, 168, 273, 185}, {248, 216}, 11, 16, 32},
    {120, {351, 301}, {310, 210, 341, 231}, {310, 270}, 14, 20, 40},
    {144, {422, 362}, {372, 252, 410, 278}, {372, 324}, 17, 24, 48},
    {192, {562, 482}, {496, 336, 546, 370}, {496, 432}, 22, 32, 64},
};

const DpiSizes& sizesAt(int dpi)
{
    for (const DpiSizes& sizes : sizesByDpi) {
        if (sizes.dpi == dpi)
            return sizes;
    }
    // FAIL ends the test case, so the return below only satisfies the compiler.
    FAIL("no sizes worked out for " << dpi << " dpi");
    return sizesByDpi[0];
}

std::wstring windowText(HWND window)
{
    // One more than the length, for the terminating null GetWindowTextW writes; the resize to the
    // count copied drops it, and an empty text gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The width of a text drawn in `font` on a control.
int textWidth(HWND control, HFONT font, const std::wstring& text)
{
    HDC context = GetDC(control);
    // The font must be selected into the context for the extent to be measured in it; the previous
    // object goes back before the context is released.
    HGDIOBJ before = SelectObject(context, font);
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(context, before);
    ReleaseDC(control, context);
    return extent.cx;
}

RECT clientRectOf(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    // The window rectangle is in screen coordinates; mapping its two corner points into the parent
    // gives the control's place in its parent's client area, not its own client rectangle.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Lets queued messages through, as the message loop would between keystrokes.
void pumpMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is taken off the queue and dropped, so pumping never ends the thread's loop.
        if (message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool saveIsGreyed(const frmEditor& editor)
{
    const UINT state = GetMenuState(GetMenu(editor.handle()),
                                    frmEditor::menuId(zorvak::Command::Save), MF_BYCOMMAND);
    return (state & MF_GRAYED) != 0;
}

MessageBoxSeen messageBoxSeen;

namespace {

// Stops at the first visible window of the dialog class "#32770" on this thread by returning
// FALSE; the Open dialog shares that class, so both timers use this search.
BOOL CALLBACK findMessageBox(HWND window, LPARAM found)
{
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

// Runs as a thread timer inside the message box's modal loop; until a box is up it returns and
// fires again, and only once one is found is the timer killed.
void CALLBACK pressEnterOnMessageBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    KillTimer(nullptr, timer);
    messageBoxSeen.found = true;
    wchar_t text[1024]{};
    GetDlgItemTextW(box, 0xFFFF, text, 1024); // the message box's text control
    messageBoxSeen.text = text;
    // The default button: drawn as such, and holding the focus, so Enter presses it.
    for (const int id : {IDYES, IDNO, IDOK}) {
        HWND button = GetDlgItem(box, id);
        if (button && (GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON) != 0)
            messageBoxSeen.defaultButton = id;
    }
    // The icon, which the message box's icon control holds: the system's own.
    HICON icon = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    }
    // LoadIconW with no instance returns the shared system icon, so a handle match means the box
    // shows that stock icon; any other icon leaves icon at 0.
    if (icon && icon == LoadIconW(nullptr, IDI_INFORMATION))
        messageBoxSeen.icon = MB_ICONINFORMATION;
    else if (icon && icon == LoadIconW(nullptr, IDI_WARNING))
        messageBoxSeen.icon = MB_ICONWARNING;
    HWND focus = GetFocus();
    messageBoxSeen.focused = focus ? GetDlgCtrlID(focus) : 0;
    // The keys go to the focused button as keyboard input would: repeat count 1, and for the
    // key-up the previous-state and transition bits set.
    PostMessageW(focus ? focus : box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(focus ? focus : box, WM_KEYUP, VK_RETURN, 0xC0000001);
}

OpenDialogSeen openDialogSeen;
std::wstring openDialogName;

void CALLBACK answerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&dialog));
    // Only a dialog holding the cmb1 combo counts, so a message box of the same class is passed
    // over and the timer keeps firing.
    if (!dialog || !GetDlgItem(dialog, cmb1))
        return;
    KillTimer(nullptr, timer);
    openDialogSeen.found = true;
    wchar_t folder[MAX_PATH]{};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    openDialogSeen.folder = folder;
    wchar_t filter[128]{};
    // Entry 0 of the file-type combo: the first filter offered.
    SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter));
    openDialogSeen.filter = filter;
    // The name box is an edit control in a combo box, or an edit control of its own.
    for (const int nameBox : {cmb13, edt1})
        SetDlgItemTextW(dialog, nameBox, openDialogName.c_str());
    // Posted rather than sent, so the dialog closes after this callback returns and SendMessageW
    // in the test then returns with the chosen name.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::wstring documentsFolder()
{
    wchar_t path[MAX_PATH]{};
    // CSIDL_PERSONAL is the user's Documents folder; on failure the buffer stays empty.
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
    return path;
}

// The model's initializer uses disk and editor, which are declared before it and so built first;
// reordering the members would hand it unbuilt objects.
EditorProgram::EditorProgram()
    : model(editor, disk, editor.dialogs())
{
    // Each state followed gets a new StateWatcher from this factory.
    model.followWith([] { return std::make_unique<zorvak::StateWatcher>(); });
    editor.attach(model);
}

WindowFixture::WindowFixture(zorvak::ByteFile* file)
    : model(editor, file ? *file : disk, editor.dialogs())
{
    zorvak::Dialogs& dialogs = model.dialogs();
    // File questions go to the double's answer, which load feeds by pushing onto answers before it
    // sends the Load command.
    dialogs.askFileName = [this](const zorvak::FileQuestion& question) { return answer(question); };
    dialogs.showMessage = [this](const zorvak::Message& message) {
        // The last field records whether the wait cursor is still the current cursor when the
        // message arrives.
        messages.push_back({message.icon, message.title, message.text,
                            GetCursor() == LoadCursorW(nullptr, IDC_WAIT)});
    };
    model.followWith([] { return std::make_unique<zorvak::StateWatcher>(); });
    editor.attach(model);
    ShowWindow(editor.handle(), SW_SHOW);
    UpdateWindow(editor.handle());
}

// Checks done before each wait, so it returns true at once if done already holds; each round waits
// at most 20 ms, so a limit of 100 ms allows about five waits; exitCode is not used.
bool WindowFixture::runLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds most)
{
    const auto end = std::chrono::steady_clock::now() + most;
    int exitCode = 0;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        if (!waitAndHandle(editor, 20, exitCode))
            return false;
    }
    return true;
}

std::string WindowFixture::text(zorvak::BoxId id) const
{
    return zorvak::toUtf8(windowText(edit(id)));
}

std::vector<std::string> WindowFixture::texts() const
{
    std::vector<std::string> result;
    for (std::size_t field = 0; field < zorvak::fieldCount; ++field)
        result.push_back(text(zorvak::boxOf(field)));
    return result;
}

void WindowFixture::setTexts(const std::vector<std::string>& texts)
{
    // The i-th string goes to field i's box; a shorter list leaves the remaining boxes as they
    // were.
    for (std::size_t i = 0; i < texts.size(); ++i)
        SetWindowTextW(edit(zorvak::boxOf(i)), zorvak::toWideText(texts[i]).c_str());
}

void WindowFixture::type(zorvak::BoxId id, const std::wstring& keys)
{
    // The caret is put at the end first; WM_CHAR is sent straight to the box, bypassing the
    // keyboard, with a repeat count of 1.
    const auto end = static_cast<LPARAM>(GetWindowTextLengthW(edit(id)));
    SendMessageW(edit(id), EM_SETSEL, static_cast<WPARAM>(end), end);
    for (wchar_t key : keys)
        SendMessageW(edit(id), WM_CHAR, key, 1);
}

void WindowFixture::load(const std::filesystem::path& path)
{
    // Queued before the command so the file question asked during Load finds it.
    answers.push_back(nameOf(path));
    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::Load), 0), 0);
}

void WindowFixture::save()
{
    // Sent, so the save, and any question or message it raises, is finished when this returns.
    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::Save), 0), 0);
}

int WindowFixture::barPosition(const MeterProgressBar& bar) const
{
    return static_cast<int>(SendMessageW(bar.handle(), PBM_GETPOS, 0, 0));
}
