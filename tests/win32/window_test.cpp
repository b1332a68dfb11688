// The Windows window, created for real and driven through its messages, with the Open dialog
// and the message box answered by the test.

#include "layout/MenuTable.h"
#include "presentation/FieldDisplay.h"
#include "statefile/WideText.h"
#include "support/FailingByteFile.h"
#include "support/OpenDialogDouble.h"
#include "support/StateFixture.h"
#include "window-win32/frmEditor.h"

#include <doctest/doctest.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using zorvak::BoxId;
using zorvak::BoxName;
using zorvak::ControlKind;
using zorvak::ControlRow;
using zorvak::fields;
using zorvak::twipsToPixels;

namespace {

// Texts the boxes show for the typed field bytes. After setTexts puts them in the boxes, a save is
// expected to write exactly makeState(typedFieldBytes()).
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// The dpi the run is expected at is ZORVAK_EXPECTED_DPI when that is set, else 96. Text that atoi
// cannot read gives 0, which no row of the table has, so the size lookups then fail.
int expectedDpi()
{
    const char* dpi = std::getenv("ZORVAK_EXPECTED_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

// Sizes at each dpi the window is tried at, worked out by hand: a client area of 4215 by 3615
// twips (15 twips a pixel at 96 dpi), Arial of 8.25 points (8.25 / 72 inch), and icons of 16
// and 32 pixels at 96 dpi, in proportion elsewhere. Halves are rounded up.
struct DpiSizes {
    int dpi;
    SIZE client;
    RECT txtLife;   // 3720, 2520, 375 by 255 twips
    POINT txtSec;   // 3720, 3240 twips
    int fontHeight; // in pixels: the font's lfHeight is this, negated
    int smallIcon;
    int bigIcon;
};

// Worked from the comment above. At 96 dpi, 4215 / 15 = 281 and 3615 / 15 = 241. At 120 dpi, 4215
// × 120 / 1440 = 351.25, so 351. txtLife at 96 dpi: 3720 / 15 = 248 and 2520 / 15 = 168; adding
// 375 / 15 = 25 gives 273 and adding 255 / 15 = 17 gives 185. The font at 96 dpi is 8.25 × 96 / 72
// = 11 pixels; at 144 dpi it is 16.5, rounded up to 17. The small icon at 120 dpi is 16 × 120 / 96
// = 20.
constexpr DpiSizes sizesByDpi[] = {
    {96, {281, 241}, {248, 168, 273, 185}, {248, 216}, 11, 16, 32},
    {120, {351, 301}, {310, 210, 341, 231}, {310, 270}, 14, 20, 40},
    {144, {422, 362}, {372, 252, 410, 278}, {372, 324}, 17, 24, 48},
    {192, {562, 482}, {496, 336, 546, 370}, {496, 432}, 22, 32, 64},
};

// Looks for an exact match on dpi. A dpi with no row fails the test case through FAIL, which ends
// it, so returning the first row only gives every path a value.
const DpiSizes& sizesAt(int dpi)
{
    for (const DpiSizes& sizes : sizesByDpi) {
        if (sizes.dpi == dpi)
            return sizes;
    }
    FAIL("no sizes worked out for " << dpi << " dpi");
    return sizesByDpi[0];
}

std::wstring windowText(HWND window)
{
    // Sized for the length plus the terminator GetWindowTextW writes. The resize then keeps only
    // the count copied, dropping the terminator. A window with no text gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The width of a text drawn in `font` on a control.
int textWidth(HWND control, HFONT font, const std::wstring& text)
{
    // The font is selected into the control's own device context, and the previous object is put
    // back before the release. This leaves the control's drawing state as it was.
    HDC context = GetDC(control);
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
    // GetWindowRect gives screen coordinates. Mapping the rectangle's two corners as two points
    // into the parent's client space gives the position in the same terms as the layout table.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Lets queued messages through, as the message loop would between keystrokes.
void pumpMessages()
{
    MSG message{};
    // Drains the thread's queue without blocking. A WM_QUIT that turns up is taken off the queue
    // and dropped rather than dispatched, and the loop goes on.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool saveIsGreyed(const frmEditor& editor)
{
    // Looks the Save entry up by its command id in the window's menu, and reads only the greyed
    // bit of its state.
    const UINT state = GetMenuState(GetMenu(editor.handle()),
                                    frmEditor::menuId(zorvak::Command::Save), MF_BYCOMMAND);
    return (state & MF_GRAYED) != 0;
}

// What the real message box showed, seen from a timer while it was up; it is then closed with
// Enter, as a person would.
struct MessageBoxSeen {
    bool found = false;
    std::wstring text;
    // One of IDYES, IDNO or IDOK, whichever button has the BS_DEFPUSHBUTTON style; 0 when none
    // does.
    int defaultButton = 0;
    // The control id of the window holding the focus when the timer looked, or 0 when nothing had
    // the focus.
    int focused = 0;
    UINT icon = 0; // MB_ICONINFORMATION or MB_ICONWARNING
};

// Global because a timer callback cannot carry a pointer. Each test resets it to {} before
// starting its timer.
MessageBoxSeen messageBoxSeen;

BOOL CALLBACK findMessageBox(HWND window, LPARAM found)
{
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    // "#32770" is the system's dialog class, used by both the message box and the Open dialog. So
    // this stops at the first visible dialog of the thread, whichever it is; a class name longer
    // than the buffer is cut off and never matches.
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Called for a thread timer set with no window. Its WM_TIMER is dispatched by the message box's
// own modal loop, which is how the test sees the box while its SendMessageW is still blocked
// inside the command.
void CALLBACK pressEnterOnMessageBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&box));
    // Before the box is up, a tick does nothing and the timer keeps firing at its interval.
    if (!box)
        return;
    // The timer is killed as soon as a box is found, so one timer reads and closes exactly one
    // box.
    KillTimer(nullptr, timer);
    messageBoxSeen.found = true;
    wchar_t text[1024]{};
    GetDlgItemTextW(box, 0xFFFF, text, 1024); // the message box's text control
    messageBoxSeen.text = text;
    // The default button: drawn as such, and holding the focus, so Enter presses it.
    for (const int id : {IDYES, IDNO, IDOK}) {
        HWND button = GetDlgItem(box, id);
        // Of the three ids, the last one found with BS_DEFPUSHBUTTON is recorded.
        if (button && (GetWindowLongPtrW(button, GWL_STYLE) & BS_DEFPUSHBUTTON) != 0)
            messageBoxSeen.defaultButton = id;
    }
    // The icon, which the message box's icon control holds: the system's own.
    HICON icon = nullptr;
    // Walks the box's direct children; the static with the SS_ICON style holds the icon the box
    // shows.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    }
    // LoadIconW for a system icon returns the shared handle, so comparing handles tells which
    // standard icon is shown. Any other icon leaves the field at 0.
    if (icon && icon == LoadIconW(nullptr, IDI_INFORMATION))
        messageBoxSeen.icon = MB_ICONINFORMATION;
    else if (icon && icon == LoadIconW(nullptr, IDI_WARNING))
        messageBoxSeen.icon = MB_ICONWARNING;
    HWND focus = GetFocus();
    messageBoxSeen.focused = focus ? GetDlgCtrlID(focus) : 0;
    // The keys go to the focused button or, failing that, to the box itself. On the key-down,
    // lParam 1 is a repeat count of one. The key-up's 0xC0000001 adds the previous-state and
    // transition bits a real key release carries.
    PostMessageW(focus ? focus : box, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(focus ? focus : box, WM_KEYUP, VK_RETURN, 0xC0000001);
}

// What the real Open dialog showed, seen from a timer while it was up; the timer then types
// `openDialogName` into it and presses Open.
struct OpenDialogSeen {
    bool found = false;
    std::wstring folder;
    std::wstring filter;
};

OpenDialogSeen openDialogSeen;
std::wstring openDialogName;

// Works like pressEnterOnMessageBox. A dialog without a cmb1 control, the file type list, is not
// the Open dialog, so the tick returns and the timer keeps waiting.
void CALLBACK answerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !GetDlgItem(dialog, cmb1))
        return;
    KillTimer(nullptr, timer);
    openDialogSeen.found = true;
    wchar_t folder[MAX_PATH]{};
    // CDM_GETFOLDERPATH asks the Open dialog for the folder it is showing; the test compares this
    // with Documents.
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    openDialogSeen.folder = folder;
    wchar_t filter[128]{};
    // Index 0 of the file type list, which is the filter the dialog offers first.
    SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(filter));
    openDialogSeen.filter = filter;
    // The name box is an edit control in a combo box, or an edit control of its own.
    for (const int nameBox : {cmb13, edt1})
        SetDlgItemTextW(dialog, nameBox, openDialogName.c_str());
    // Posted rather than sent, so the dialog handles Open from its own loop after this callback
    // has returned.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::wstring documentsFolder()
{
    wchar_t path[MAX_PATH]{};
    // When the call fails, the buffer stays zeroed and an empty path comes back.
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
    return path;
}

// A real frmEditor whose model dialogs are redirected. File name questions take OpenDialogDouble's
// queued answers, and messages are recorded in `messages` instead of shown. `folder` is declared
// before `editor`, so it is built before the window and destroyed after it.
struct WindowFixture : OpenDialogDouble {
    struct Shown {
        zorvak::MessageIcon icon;
        std::string title;
        std::string text;
        bool pointerBusy; // the busy pointer still showing while the message shows
    };

    explicit WindowFixture(zorvak::ByteFile* file = nullptr)
        : editor(file)
    {
        zorvak::Dialogs& dialogs = editor.model().dialogs();
        // The double's answer takes the next queued name; load queues one before each Load
        // command.
        dialogs.askFileName = [this](const zorvak::FileQuestion& question) {
            return answer(question);
        };
        dialogs.showMessage = [this](const zorvak::Message& message) {
            // The cursor is compared with the shared wait cursor at the moment the message would
            // show. This tells whether the busy pointer was still up.
            messages.push_back({message.icon, message.title, message.text,
                                GetCursor() == LoadCursorW(nullptr, IDC_WAIT)});
        };
        // Shown and painted so that controls have real sizes and focus can land in them, as the
        // layout and caret tests need.
        ShowWindow(editor.handle(), SW_SHOW);
        UpdateWindow(editor.handle());
    }

    HWND edit(BoxId id) const { return editor.edit(id); }
    std::string text(BoxId id) const { return zorvak::toUtf8(windowText(edit(id))); }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        // Reads the boxes in field order through boxOf, so index i of the result is field i.
        for (std::size_t field = 0; field < zorvak::fieldCount; ++field)
            result.push_back(text(zorvak::boxOf(field)));
        return result;
    }
    void setTexts(const std::vector<std::string>& texts)
    {
        // Sets the boxes with SetWindowTextW, as another program's WM_SETTEXT would. A vector
        // shorter than fieldCount leaves the remaining boxes as they were.
        for (std::size_t i = 0; i < texts.size(); ++i)
            SetWindowTextW(edit(zorvak::boxOf(i)), zorvak::toWideText(texts[i]).c_str());
    }
    // Keystrokes into a box, as a person types them at the end of its text.
    void type(BoxId id, const std::wstring& keys)
    {
        // The selection is collapsed after the last character first, so the keys append. Each
        // WM_CHAR carries a repeat count of 1, as a real key does.
        const auto end = static_cast<LPARAM>(GetWindowTextLengthW(edit(id)));
        SendMessageW(edit(id), EM_SETSEL, static_cast<WPARAM>(end), end);
        for (wchar_t key : keys)
            SendMessageW(edit(id), WM_CHAR, key, 1);
    }
    void load(const std::filesystem::path& path)
    {
        // Queues the path's name as the double's next answer, then issues the Load command, which
        // asks for a name and receives this one.
        answers.push_back(nameOf(path));
        SendMessageW(editor.handle(), WM_COMMAND,
                     MAKEWPARAM(frmEditor::menuId(zorvak::Command::Load), 0), 0);
    }
    void save()
    {
        SendMessageW(editor.handle(), WM_COMMAND,
                     MAKEWPARAM(frmEditor::menuId(zorvak::Command::Save), 0), 0);
    }
    int barPosition(const MeterProgressBar& bar) const
    {
        // The meter bars count in thousandths, so a value of 30 reads as 30000 here.
        return static_cast<int>(SendMessageW(bar.handle(), PBM_GETPOS, 0, 0));
    }

    ScratchFolder folder;
    frmEditor editor;
    std::vector<Shown> messages;
};

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "the window starts empty, with its caption and icon")
{
    // The expected dpi comes from the environment, so the same test holds at each dpi of the
    // table.
    CHECK(editor.dpi() == expectedDpi());
    CHECK(windowText(editor.handle()) == L"Zorvak Save State Editor v1.0");
    CHECK(GetClassLongPtrW(editor.handle(), GCLP_HICON) != 0);
    // fieldCount empty strings: every box starts empty.
    CHECK(texts() == std::vector<std::string>(zorvak::fieldCount));
    CHECK(barPosition(editor.pbLife()) == 0);
    CHECK(barPosition(editor.pbPower()) == 0);
    CHECK(editor.model().stateFileName().empty());
    const LONG_PTR style = GetWindowLongPtrW(editor.handle(), GWL_STYLE);
    CHECK((style & WS_THICKFRAME) == 0); // fixed size
    CHECK((style & WS_MAXIMIZEBOX) == 0);
}

TEST_CASE_FIXTURE(WindowFixture, "every control stands where the table puts it, scaled by dpi")
{
    const int dpi = editor.dpi();
    RECT client{};
    GetClientRect(editor.handle(), &client);
    CHECK(client.right == sizesAt(dpi).client.cx);
    CHECK(client.bottom == sizesAt(dpi).client.cy);
    // Each row's twips go through twipsToPixels at the window's dpi. The txtLife check below then
    // pins the result to numbers worked out by hand rather than by that function.
    for (const ControlRow& row : zorvak::controlTable) {
        INFO(std::string(row.name));
        const RECT rect = clientRectOf(editor.control(row.name));
        CHECK(rect.left == twipsToPixels(row.left, dpi));
        CHECK(rect.top == twipsToPixels(row.top, dpi));
        CHECK(rect.right - rect.left == twipsToPixels(row.width, dpi));
        CHECK(rect.bottom - rect.top == twipsToPixels(row.height, dpi));
    }
    const RECT txtLife = clientRectOf(editor.control("txtLife"));
    CHECK(txtLife.left == sizesAt(dpi).txtLife.left);
    CHECK(txtLife.top == sizesAt(dpi).txtLife.top);
    CHECK(txtLife.right == sizesAt(dpi).txtLife.right);
    CHECK(txtLife.bottom == sizesAt(dpi).txtLife.bottom);
}

TEST_CASE_FIXTURE(WindowFixture, "the font is Arial 8.25 pt at the window's dpi, on every control")
{
    LOGFONTW font{};
    REQUIRE(GetObjectW(editor.font(), sizeof font, &font) == sizeof font);
    CHECK(std::wstring(font.lfFaceName) == L"Arial");
    // A negative lfHeight gives the character height in pixels rather than the cell height, e.g.
    // -11 at 96 dpi.
    CHECK(font.lfHeight == -sizesAt(editor.dpi()).fontHeight);
    CHECK(font.lfWeight == FW_NORMAL);
    CHECK(font.lfCharSet == ANSI_CHARSET);
    for (const ControlRow& row : zorvak::controlTable) {
        INFO(std::string(row.name));
        // Every control must answer WM_GETFONT with the very handle the window holds, not merely
        // an equal font.
        CHECK(reinterpret_cast<HFONT>(SendMessageW(editor.control(row.name), WM_GETFONT, 0, 0)) ==
              editor.font());
    }
}

namespace {

// The first and last columns of a drawing that hold ink: any pixel not of the background.
struct InkColumns {
    int first = -1;
    int last = -1;
};

// Draws into a bitmap of `width` by `height` filled with the dialog background, and finds
// the columns that the drawing inked.
template <typename Draw>
InkColumns inkOf(int width, int height, Draw draw)
{
    // The DIB is 32 bits a pixel and top-down because of the negative height. `bits` points at its
    // pixels, which GDI writes and this code then reads directly.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    REQUIRE(bitmap != nullptr);
    HGDIOBJ before = SelectObject(memory, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    draw(memory);
    // GdiFlush makes GDI finish any batched drawing into the bits before they are read.
    GdiFlush();

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A 32-bit DIB pixel read as a little-endian uint32 is 0x00RRGGBB, while a COLORREF is
    // 0x00BBGGRR, so the face colour is rearranged. For example, red F0, green E0 and blue D0 give
    // 0xF0E0D0; the top byte of the pixel is masked off below.
    const std::uint32_t background =
        (std::uint32_t(GetRValue(face)) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    InkColumns ink;
    // Scans column by column. The first non-background pixel in a column marks that column and
    // ends its scan; with no ink at all, both ends stay -1.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if ((pixels[y * width + x] & 0xFFFFFF) != background) {
                if (ink.first < 0)
                    ink.first = x;
                ink.last = x;
                break;
            }
        }
    }
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ink;
}

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "every caption is drawn whole within its label")
{
    // Only reports which face the system actually uses for Arial, for instance a substitute under
    // Wine. Nothing is checked on it.
    HDC context = GetDC(editor.handle());
    HGDIOBJ before = SelectObject(context, editor.font());
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(context, LF_FACESIZE, face);
    SelectObject(context, before);
    ReleaseDC(editor.handle(), context);
    MESSAGE("the system draws Arial with " << zorvak::toUtf8(face));

    for (const ControlRow& row : zorvak::controlTable) {
        if (row.kind != ControlKind::Label)
            continue;
        INFO(std::string(row.name));
        HWND label = editor.control(row.name);
        const std::wstring caption = windowText(label);
        CHECK(caption == zorvak::toWideText(row.caption()));
        RECT rect{};
        GetClientRect(label, &rect);

        // The label as it draws itself, and the caption drawn on one line with room to spare.
        const InkColumns drawn = inkOf(rect.right, rect.bottom, [&](HDC memory) {
            SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                         PRF_CLIENT | PRF_ERASEBKGND);
        });
        // Three times as wide, so the one-line caption can never be clipped; its ink is the
        // reference the label's drawing must match.
        const InkColumns whole = inkOf(rect.right * 3, rect.bottom, [&](HDC memory) {
            HGDIOBJ font = SelectObject(memory, editor.font());
            SetBkMode(memory, TRANSPARENT);
            SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
            // One line from the top-left corner, like the label's own drawing, so the two inks
            // line up column for column.
            RECT line{0, 0, rect.right * 3, rect.bottom};
            DrawTextW(memory, caption.c_str(), -1, &line,
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(memory, font);
        });

        // An empty caption would leave no reference ink to compare against.
        REQUIRE(whole.first >= 0);
        CHECK(drawn.first == whole.first);
        CHECK(drawn.last == whole.last);    // nothing cut off or wrapped away
        CHECK(drawn.last < rect.right - 1); // its last columns blank, as after a whole caption
    }
}

namespace {

// The width of the window's small or big icon, in pixels.
int iconWidth(HWND window, WPARAM which)
{
    // WM_GETICON returns the icon the window has set, or null when it has none, in which case the
    // width is 0.
    auto* icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
    // GetIconInfo hands back bitmaps that the caller must delete. A monochrome icon has no colour
    // bitmap, only the mask, whose width is still the icon's.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "the window's icons are drawn at the sizes of its dpi")
{
    CHECK(iconWidth(editor.handle(), ICON_SMALL) == sizesAt(editor.dpi()).smallIcon);
    CHECK(iconWidth(editor.handle(), ICON_BIG) == sizesAt(editor.dpi()).bigIcon);
}

TEST_CASE_FIXTURE(WindowFixture, "every value shows whole in its box, three digits too")
{
    for (std::size_t field = 0; field < zorvak::fieldCount; ++field) {
        INFO(std::string(zorvak::fieldDisplays[field].caption));
        HWND box = edit(zorvak::boxOf(field));
        // The caret is placed after the text, as after typing, so the box is scrolled the way a
        // person would see it.
        SetWindowTextW(box, L"208"); // the meter boxes hold it to 48
        const auto end = static_cast<LPARAM>(GetWindowTextLengthW(box));
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(end), end); // the caret after it
        const std::wstring text = windowText(box);
        REQUIRE(!text.empty());
        RECT client{};
        GetClientRect(box, &client);
        // EM_POSFROMCHAR packs a character's client x into the low word. It is cast to short
        // because it goes negative when the text scrolls left. The first character at x ≥ 0, and
        // the last ending within the client width, mean every digit shows.
        const auto first = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, 0, 0));
        const auto last = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, text.size() - 1, 0));
        const int lastWidth = textWidth(box, editor.font(), text.substr(text.size() - 1));
        const auto margins = static_cast<DWORD>(SendMessageW(box, EM_GETMARGINS, 0, 0));
        INFO("client " << client.right << ", margins " << LOWORD(margins) << "+" << HIWORD(margins)
                       << ", text " << textWidth(box, editor.font(), text) << ", last at "
                       << short(LOWORD(last)));
        CHECK(static_cast<short>(LOWORD(first)) >= 0);
        CHECK(static_cast<short>(LOWORD(last)) + lastWidth <= client.right);
    }
}

TEST_CASE("the caret starts in Remote Ammo #1")
{
    // A plain frmEditor without the fixture's hooks; once it comes to the front, the focus must
    // land in Remote Ammo #1.
    frmEditor editor;
    ShowWindow(editor.handle(), SW_SHOW);
    SetForegroundWindow(editor.handle());
    pumpMessages();
    CHECK(GetFocus() == editor.edit({BoxName::RA, 0}));
}

TEST_CASE("the caret comes back to its box after a message box and after another window")
{
    frmEditor editor; // with the real message box
    ShowWindow(editor.handle(), SW_SHOW);
    SetForegroundWindow(editor.handle());
    pumpMessages();
    // The focus is put in Minutes first; the About box takes it while up and must hand it back.
    SetFocus(editor.edit({BoxName::Min}));
    messageBoxSeen = {};
    // Fires every 50 ms from inside the About box's modal loop until it finds the box and presses
    // Enter.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, pressEnterOnMessageBox);
    REQUIRE(timer != 0);

    // Returns only after the real message box has been closed by the timer.
    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::About), 0), 0);
    KillTimer(nullptr, timer);
    pumpMessages();

    REQUIRE(messageBoxSeen.found);
    // rfind at position 0 checks that the text begins with this prefix.
    CHECK(messageBoxSeen.text.rfind(L"This program can edit ZSNES states only.\r\n\r\n", 0) == 0);
    CHECK(messageBoxSeen.icon == MB_ICONINFORMATION);
    CHECK(GetFocus() == editor.edit({BoxName::Min}));

    // Another program's window comes to the front, and the editor again.
    HWND other = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(other != nullptr);
    SetForegroundWindow(other);
    SetActiveWindow(other);
    pumpMessages();
    // While the other window is active, the focus is not in the editor's box; coming back must
    // restore it to Minutes.
    CHECK(GetFocus() != editor.edit({BoxName::Min}));
    SetForegroundWindow(editor.handle());
    SetActiveWindow(editor.handle());
    pumpMessages();
    CHECK(GetFocus() == editor.edit({BoxName::Min}));
    DestroyWindow(other);
}

namespace {

// A digit typed as a person types it: through the system's input, to whichever box has the focus.
void typeDigit(wchar_t digit)
{
    // The virtual key codes of '0' to '9' are the digits' own character codes, so the character
    // serves as wVk. SendInput puts a press and a release into the system's input, which reaches
    // the focused box only through pumpMessages.
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = static_cast<WORD>(digit);
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    pumpMessages();
}

} // namespace

TEST_CASE("after a minimize and a restore, typing goes into the box the person was in")
{
    // Runs once restoring straight away, and once with another window brought to the front while
    // the editor is minimised.
    for (const bool otherWindowBetween : {false, true}) {
        CAPTURE(otherWindowBetween);
        frmEditor editor;
        ShowWindow(editor.handle(), SW_SHOW);
        SetForegroundWindow(editor.handle());
        pumpMessages();
        HWND minutes = editor.edit({BoxName::Min});
        SetFocus(minutes);
        SetWindowTextW(minutes, L"1");
        pumpMessages();

        // SC_MINIMIZE through WM_SYSCOMMAND goes through the window's own handling, as the caption
        // button would.
        SendMessageW(editor.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        pumpMessages();
        HWND other = nullptr;
        if (otherWindowBetween) {
            other =
                CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
            REQUIRE(other != nullptr);
            SetForegroundWindow(other);
            pumpMessages();
        }
        SendMessageW(editor.handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        SetForegroundWindow(editor.handle());
        pumpMessages();

        CHECK(GetFocus() == minutes);
        const auto end = static_cast<LPARAM>(GetWindowTextLengthW(minutes));
        // The caret goes after the "1", so the typed 7 appends and the box reads "17" only if the
        // keystroke reached it.
        SendMessageW(minutes, EM_SETSEL, static_cast<WPARAM>(end), end);
        typeDigit(L'7');
        CHECK(windowText(minutes) == L"17");
        if (other)
            DestroyWindow(other);
    }
}

TEST_CASE("the real Open dialog offers the states, starts in Documents and gives the name back")
{
    ScratchFolder folder;
    // A name with letters outside ASCII, so the name must survive the dialog and the model as wide
    // text.
    const auto state = folder / u8"Zorvak Stand \u00fc\u00df \u65e5\u672c.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    frmEditor editor; // with the real Open dialog
    ShowWindow(editor.handle(), SW_SHOW);
    pumpMessages();
    openDialogSeen = {};
    // The full path is typed into the dialog, so it opens the state wherever the dialog's folder
    // is.
    openDialogName = state.wstring();
    // 100 ms ticks, answered from inside the Open dialog's modal loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, answerOpenDialog);
    REQUIRE(timer != 0);

    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::Load), 0), 0);
    KillTimer(nullptr, timer);

    REQUIRE(openDialogSeen.found);
    CHECK(openDialogSeen.filter == L"Zsnes States (*.zs*)");
    // Compared case-insensitively, since the two paths may differ only in letter case.
    CHECK(lstrcmpiW(openDialogSeen.folder.c_str(), documentsFolder().c_str()) == 0);
    CHECK(editor.model().stateFileName() == nameOf(state));
    CHECK(zorvak::toUtf8(windowText(editor.edit({BoxName::RA, 4}))) == "255");
}

TEST_CASE_FIXTURE(WindowFixture, "each label stands just before its box; the bars are named")
{
    for (const ControlRow& row : zorvak::controlTable) {
        if (row.kind != ControlKind::Box)
            continue;
        INFO(std::string(row.name));
        // The sibling just before each box must be the label bearing its field's caption.
        HWND before = GetWindow(editor.control(row.name), GW_HWNDPREV);
        CHECK(windowText(before) == zorvak::toWideText(zorvak::fieldDisplays[row.field()].caption));
    }
    CHECK(windowText(editor.control("pbLife")) == L"Life Energy");
    CHECK(windowText(editor.control("pbPower")) == L"Power");
}

TEST_CASE_FIXTURE(WindowFixture, "Tab runs through the boxes in their order, and round again")
{
    const char* const order[] = {"txtRA(0)", "txtRA(1)", "txtRA(2)", "txtRA(3)", "txtRA(4)",
                                 "txtRA(5)", "txtA(0)",  "txtA(1)",  "txtA(2)",  "txtA(3)",
                                 "txtA(4)",  "txtA(5)",  "txtLives", "txtMin",   "txtSec",
                                 "txtLife",  "txtPower", "txtRA(0)"};
    SetForegroundWindow(editor.handle());
    SetFocus(editor.control(order[0]));
    REQUIRE(GetFocus() == editor.control(order[0]));
    for (std::size_t i = 1; i < std::size(order); ++i) {
        INFO(std::string(order[i]));
        // A Tab key-down built by hand and addressed to the focused box, as the message loop would
        // hand it over. translateShortcutsAndTabs must claim it and move the focus. The last entry
        // repeats the first, so Tab from txtPower must wrap round.
        MSG tab{editor.handle(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        tab.hwnd = GetFocus();
        CHECK(editor.translateShortcutsAndTabs(tab));
        pumpMessages();
        CHECK(GetFocus() == editor.control(order[i]));
    }
}

TEST_CASE_FIXTURE(WindowFixture, "the menus carry the access letters, with About on the bar")
{
    HMENU bar = GetMenu(editor.handle());
    REQUIRE(bar != nullptr);
    REQUIRE(GetMenuItemCount(bar) == 2);
    wchar_t text[64]{};
    GetMenuStringW(bar, 0, text, 64, MF_BYPOSITION);
    CHECK(std::wstring(text) == L"&File");
    GetMenuStringW(bar, 1, text, 64, MF_BYPOSITION);
    CHECK(std::wstring(text) == L"&About");
    CHECK(GetSubMenu(bar, 1) == nullptr); // a command, not a menu
    CHECK(GetMenuItemID(bar, 1) == frmEditor::menuId(zorvak::Command::About));

    HMENU file = GetSubMenu(bar, 0);
    // Load, Save, the separator at position 2 (empty text, id 0), then Exit.
    REQUIRE(GetMenuItemCount(file) == 4);
    const struct {
        const wchar_t* text;
        UINT id;
    } entries[] = {{L"&Load\tCtrl+O", frmEditor::menuId(zorvak::Command::Load)},
                   {L"&Save\tCtrl+S", frmEditor::menuId(zorvak::Command::Save)},
                   {L"", 0},
                   {L"&Exit", frmEditor::menuId(zorvak::Command::Exit)}};
    for (int i = 0; i < 4; ++i) {
        INFO(i);
        GetMenuStringW(file, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        CHECK(std::wstring(text) == entries[i].text);
        CHECK(GetMenuItemID(file, i) == entries[i].id);
    }
    CHECK((GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR) != 0);
}

TEST_CASE_FIXTURE(WindowFixture, "Ctrl+O opens the Open dialog and Ctrl+S saves without one")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    // SetKeyboardState marks Ctrl down in this thread's key state, so the hand-built key messages
    // read as Ctrl+O and Ctrl+S. Ctrl is released again afterwards.
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);

    answers.push_back(nameOf(state));
    MSG ctrlO{editor.edit({BoxName::RA, 0}), WM_KEYDOWN, 'O', 0, 0, {}};
    CHECK(editor.translateShortcutsAndTabs(ctrlO));
    REQUIRE(questions.size() == 1);
    CHECK(texts() == textsOf(sampleFieldBytes()));

    setTexts(typedTexts);
    MSG ctrlS{editor.edit({BoxName::RA, 0}), WM_KEYDOWN, 'S', 0, 0, {}};
    CHECK(editor.translateShortcutsAndTabs(ctrlS));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);

    // Still one question: Ctrl+S wrote to the loaded file without asking for a name.
    CHECK(questions.size() == 1);
    CHECK(messages.empty());
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
}

TEST_CASE_FIXTURE(WindowFixture, "Save is greyed until a load succeeds, and stays after one")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    // A second state whose load is refused; Save must stay enabled for the one loaded before.
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));

    CHECK(saveIsGreyed(editor));
    load(first);
    CHECK(!saveIsGreyed(editor));
    load(tooShort);
    CHECK(!saveIsGreyed(editor));
}

TEST_CASE_FIXTURE(WindowFixture, "a value changed on both sides asks first, and Enter keeps it")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    setTexts(typedTexts);
    std::string changed = readWholeFile(state);
    // The file's Minutes becomes 99 while the box holds the typed 15, so both sides have changed
    // the same value.
    changed[fields[14].offset] = 99; // the emulator saved another Minutes
    writeWholeFile(state, changed);
    messageBoxSeen = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, pressEnterOnMessageBox);
    REQUIRE(timer != 0);

    save(); // the real MessageBoxW, closed by the timer

    KillTimer(nullptr, timer);
    REQUIRE(messageBoxSeen.found);
    CHECK(messageBoxSeen.text.rfind(L"Another program changed this state since it was loaded "
                                    L"or saved.\r\nMinutes: 15 in the box, 99 in the state.\r\n",
                                    0) == 0);
    // No is both the default and the focused button. Enter therefore keeps the file as the other
    // program left it, and the boxes as typed.
    CHECK(messageBoxSeen.defaultButton == IDNO);
    CHECK(messageBoxSeen.focused == IDNO);
    CHECK(messageBoxSeen.icon == MB_ICONWARNING);
    CHECK(readWholeFile(state) == changed);
    CHECK(texts() == typedTexts);
    CHECK(messages.empty());
}

TEST_CASE_FIXTURE(WindowFixture, "coming back from another program follows the state")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    // The person's edit in RA 0 must survive, while the untouched RA 1 and Life take the file's 60
    // and 30.
    SetWindowTextW(edit({BoxName::RA, 0}), L"9");
    SetForegroundWindow(editor.handle());
    SetFocus(edit({BoxName::RA, 1}));
    std::string changed = readWholeFile(state);
    changed[fields[0].offset] = 50;
    changed[fields[1].offset] = 60;
    changed[fields[12].offset] = 30;
    writeWholeFile(state, changed); // the emulator saved meanwhile

    // The editor's own dialogs activate the window, not the application: nothing is read.
    SendMessageW(editor.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    CHECK(text({BoxName::RA, 1}) == "1");
    SendMessageW(editor.handle(), WM_ACTIVATEAPP, FALSE, 0);
    CHECK(text({BoxName::RA, 1}) == "1");
    SendMessageW(editor.handle(), WM_ACTIVATEAPP, TRUE, 0); // the person came back

    CHECK(text({BoxName::RA, 0}) == "9");
    CHECK(text({BoxName::RA, 1}) == "60");
    CHECK(text({BoxName::Life}) == "30");
    // Life of 30 in thousandths.
    CHECK(barPosition(editor.pbLife()) == 30000);
    // The caret's box took a value the person did not type: typing replaces it.
    const auto selection =
        static_cast<DWORD>(SendMessageW(edit({BoxName::RA, 1}), EM_GETSEL, 0, 0));
    // The whole "60" is selected, characters 0 to 2, so the typed 7 replaces it rather than making
    // "607".
    CHECK(LOWORD(selection) == 0);
    CHECK(HIWORD(selection) == 2);
    SendMessageW(edit({BoxName::RA, 1}), WM_CHAR, L'7', 1);
    CHECK(text({BoxName::RA, 1}) == "7");
    CHECK(messages.empty());
}

TEST_CASE("a change the person makes from any source is theirs, and Save writes it")
{
    const struct {
        const char* name;
        void (*change)(WindowFixture&, HWND lives);
    } sources[] = {
        {"typed", [](WindowFixture& f, HWND) { f.type({BoxName::Lives}, L"\b9"); }},
        // What a screen reader does through UI Automation's value pattern, or another program.
        {"WM_SETTEXT from outside the window",
         [](WindowFixture&, HWND lives) {
             SendMessageW(lives, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"9"));
         }},
    };
    for (const auto& source : sources) {
        INFO(source.name);
        WindowFixture f;
        const auto state = f.folder / "state.zs1";
        writeWholeFile(state, makeState(sampleFieldBytes()));
        f.load(state);
        REQUIRE(f.text({BoxName::Lives}) == "5");

        source.change(f, f.edit({BoxName::Lives}));
        std::string changed = readWholeFile(state);
        changed[fields[0].offset] = 50; // the emulator saved another Remote Ammo #1
        writeWholeFile(state, changed);
        // The save must take the other program's 50 for the untouched RA 1 and write the person's
        // 9 for Lives, all without asking.
        f.save();

        CHECK(f.texts()[0] == "50");
        CHECK(f.text({BoxName::Lives}) == "9");
        CHECK(fieldBytesOf(readWholeFile(state))[16] == 9);
        CHECK(f.messages.empty());
    }
}

TEST_CASE_FIXTURE(WindowFixture, "the box a message is about takes the caret, text selected")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    SetForegroundWindow(editor.handle());
    SetFocus(edit({BoxName::RA, 0}));
    // 256 is put in A(2) while the caret is in RA 0. The save's one message about it must move the
    // caret there with all three characters selected, 0 to 3.
    SetWindowTextW(edit({BoxName::A, 2}), L"256");

    save();

    REQUIRE(messages.size() == 1);
    CHECK(GetFocus() == edit({BoxName::A, 2}));
    const auto selection = static_cast<DWORD>(SendMessageW(edit({BoxName::A, 2}), EM_GETSEL, 0, 0));
    CHECK(LOWORD(selection) == 0);
    CHECK(HIWORD(selection) == 3);
}

TEST_CASE("the busy pointer is gone before a message shows")
{
    FailingByteFile file;
    WindowFixture window(&file);
    const auto state = window.folder / "state.zs1";
    const auto tooShort = window.folder / "short.zst";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    window.load(state);
    window.load(tooShort); // refused
    window.setTexts(typedTexts);
    // The second write step fails with NoSpace, so the save stops part-way and shows a message.
    // The refused load gave the first message.
    file.failAt(FailingByteFile::Step::Write, 2, zorvak::FileError::NoSpace);
    window.save(); // fails part-way

    REQUIRE(window.messages.size() == 2);
    CHECK(!window.messages[0].pointerBusy);
    CHECK(!window.messages[1].pointerBusy);
    CHECK(GetCursor() != LoadCursorW(nullptr, IDC_WAIT));
}

// Which texts a meter box keeps is the editor model's (its suite runs them all); here, that
// typing reaches it, and that the window's bar shows what it is given.
TEST_CASE_FIXTURE(WindowFixture, "typing into a meter box reaches it, and its bar follows")
{
    for (const BoxId id : {BoxId{BoxName::Life}, BoxId{BoxName::Power}}) {
        const MeterProgressBar& bar = id.name == BoxName::Life ? editor.pbLife() : editor.pbPower();
        // PBM_GETRANGE with FALSE returns the high limit: 48000, full at 48.
        CHECK(SendMessageW(bar.handle(), PBM_GETRANGE, FALSE, 0) == 48000); // full at 48
        const struct {
            const wchar_t* keys;
            const char* shown;
            int position; // thousandths
        } steps[] = {{L"5", "5", 5000}, {L"0", "48", 48000}, {L"\b\b", "", 0}};
        for (const auto& step : steps) {
            INFO(zorvak::toUtf8(step.keys));
            type(id, step.keys);
            CHECK(text(id) == step.shown);
            CHECK(barPosition(bar) == step.position);
        }
    }
}

TEST_CASE_FIXTURE(WindowFixture, "a new dpi lays the window out again, font and all")
{
    // A dpi other than the window's own, 144 or 192, both of which are in the table.
    const int dpi = editor.dpi() == 144 ? 192 : 144;
    RECT frame{};
    GetWindowRect(editor.handle(), &frame);
    // The current frame is offered as the suggested rectangle. The window must still rescale its
    // client area, layout, font and icons to the new dpi.
    SendMessageW(editor.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&frame));
    CHECK(editor.dpi() == dpi);
    RECT client{};
    GetClientRect(editor.handle(), &client);
    CHECK(client.right == sizesAt(dpi).client.cx);
    CHECK(client.bottom == sizesAt(dpi).client.cy);
    const RECT txtSec = clientRectOf(editor.control("txtSec"));
    CHECK(txtSec.left == sizesAt(dpi).txtSec.x);
    CHECK(txtSec.top == sizesAt(dpi).txtSec.y);
    LOGFONTW font{};
    GetObjectW(editor.font(), sizeof font, &font);
    CHECK(font.lfHeight == -sizesAt(dpi).fontHeight);
    CHECK(reinterpret_cast<HFONT>(SendMessageW(editor.control("Label1(0)"), WM_GETFONT, 0, 0)) ==
          editor.font());
    CHECK(iconWidth(editor.handle(), ICON_SMALL) == sizesAt(dpi).smallIcon);
}

namespace {

// Counts the resizes of one window: each move that changes, or may change, its size.
HWND resizedWindow = nullptr;
int resizes = 0;

LRESULT CALLBACK countResizes(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // WH_CALLWNDPROC sees each message sent to this thread's windows before the window procedure
    // does. WM_WINDOWPOSCHANGING without SWP_NOSIZE counts as a move that may change the editor's
    // size.
    if (code == HC_ACTION && call->hwnd == resizedWindow && call->message == WM_WINDOWPOSCHANGING &&
        !(reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_NOSIZE))
        ++resizes;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The window's outer size for a client area of `client`, as the system adds frame and menu
// bar at `dpi`.
SIZE systemOuterSize(HWND window, SIZE client, int dpi)
{
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    // AdjustWindowRectExForDpi is looked up at run time because older user32 lacks it. Without it,
    // AdjustWindowRectEx adds frame and menu at the system dpi only. TRUE means the window has a
    // menu bar.
    const auto adjust = reinterpret_cast<AdjustFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT frame{0, 0, client.cx, client.cy};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if (adjust)
        adjust(&frame, style, TRUE, exStyle, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&frame, style, TRUE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "asked its size at a new dpi, the window answers the table's")
{
    // WM_GETDPISCALEDSIZE, which MinGW's headers leave out for Windows 7.
    constexpr UINT getDpiScaledSize = 0x02E4;
    // For each table dpi, the answer must be the table's client size plus the system's frame and
    // menu bar at that dpi.
    for (const DpiSizes& sizes : sizesByDpi) {
        CAPTURE(sizes.dpi);
        SIZE answer{};
        CHECK(SendMessageW(editor.handle(), getDpiScaledSize, static_cast<WPARAM>(sizes.dpi),
                           reinterpret_cast<LPARAM>(&answer)) == TRUE);
        const SIZE expected = systemOuterSize(editor.handle(), sizes.client, sizes.dpi);
        CHECK(answer.cx == expected.cx);
        CHECK(answer.cy == expected.cy);
    }
    // At its own dpi, that is the size it has.
    RECT frame{};
    // At the window's own dpi, the answer must match the frame it actually has.
    GetWindowRect(editor.handle(), &frame);
    SIZE own{};
    SendMessageW(editor.handle(), getDpiScaledSize, static_cast<WPARAM>(editor.dpi()),
                 reinterpret_cast<LPARAM>(&own));
    CHECK(own.cx == frame.right - frame.left);
    CHECK(own.cy == frame.bottom - frame.top);
}

TEST_CASE_FIXTURE(WindowFixture, "a dpi change with a rectangle scaled in proportion: one resize")
{
    // Windows before 10 1703 suggest the old rectangle scaled linearly, which is not the
    // table's size; the window takes the origin only. Here the dpi is the window's own, so
    // that its frame is the system's at that dpi.
    const int dpi = editor.dpi();
    RECT frame{};
    GetWindowRect(editor.handle(), &frame);
    // Suggested at (40, 30) and 1.5 times the current frame, so a 300-pixel-wide frame would be
    // suggested as 450. The window must keep only the origin and take the table's size, in one
    // resize.
    const RECT suggested{40, 30, 40 + (frame.right - frame.left) * 3 / 2,
                         30 + (frame.bottom - frame.top) * 3 / 2};
    resizedWindow = editor.handle();
    resizes = 0;
    // A hook on this thread only, removed straight after the message and before the checks.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, countResizes, nullptr, GetCurrentThreadId());
    REQUIRE(hook != nullptr);

    SendMessageW(editor.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));

    UnhookWindowsHookEx(hook);
    CHECK(resizes == 1);
    RECT after{};
    GetWindowRect(editor.handle(), &after);
    CHECK(after.left == 40);
    CHECK(after.top == 30);
    RECT client{};
    GetClientRect(editor.handle(), &client);
    CHECK(client.right == sizesAt(dpi).client.cx);
    CHECK(client.bottom == sizesAt(dpi).client.cy);
}

namespace {

// What the window's title answered while the window was being destroyed: asked from its
// first box's WM_DESTROY, which comes after the window's own.
WNDPROC boxBeforeSubclass = nullptr;
int titleLengthWhileDestroyed = -1;

LRESULT CALLBACK askTitleOnDestroy(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        titleLengthWhileDestroyed = GetWindowTextLengthW(GetParent(box));
    // The previous procedure still gets every message, so the box behaves as before; only
    // WM_DESTROY is observed.
    return CallWindowProcW(boxBeforeSubclass, box, message, wParam, lParam);
}

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "Exit closes the window, which answers for itself to its end")
{
    HWND box = edit({BoxName::RA, 0});
    titleLengthWhileDestroyed = -1;
    // SetWindowLongPtrW returns the procedure being replaced, which askTitleOnDestroy then calls
    // on.
    boxBeforeSubclass = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(askTitleOnDestroy)));

    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::Exit), 0), 0);

    // While its children are destroyed, the window must still answer its full title, 29
    // characters.
    CHECK(titleLengthWhileDestroyed == int(std::wstring(L"Zorvak Save State Editor v1.0").size()));
    // After Exit, the editor no longer holds a window handle.
    CHECK(editor.handle() == nullptr);
    MSG quit{};
    // The destruction posted WM_QUIT, which is found still waiting on the queue.
    CHECK(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
