// The Windows window drawn at its dpi: the same suite runs at 96, 120 and 144 dpi, in Wine
// prefixes that say so. Sizes are worked out by hand for each.

#include "layout/ControlTable.h"
#include "layout/MenuTable.h"
#include "presentation/FieldDisplay.h"
#include "statefile/WideText.h"
#include "support/StateFixture.h"
#include "win32/WindowFixture.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using zorvak::BoxId;
using zorvak::BoxName;
using zorvak::ControlKind;
using zorvak::ControlRow;
using zorvak::fields;

TEST_CASE_FIXTURE(WindowFixture, "the window starts empty, with its caption and icon")
{
    CHECK(editor.dpi() == expectedDpi());
    CHECK(windowText(editor.handle()) == L"Zorvak Save State Editor v1.0");
    CHECK(GetClassLongPtrW(editor.handle(), GCLP_HICON) != 0);
    CHECK(texts() == std::vector<std::string>(zorvak::fieldCount));
    CHECK(barPosition(editor.pbLife()) == 0);
    CHECK(barPosition(editor.pbPower()) == 0);
    CHECK(model.stateFileName().empty());
    const LONG_PTR style = GetWindowLongPtrW(editor.handle(), GWL_STYLE);
    CHECK((style & WS_THICKFRAME) == 0); // fixed size
    CHECK((style & WS_MAXIMIZEBOX) == 0);
}

namespace {

// Where some controls stand at each dpi, worked out by hand from their twips (left, top, width
// and height): 15 twips a pixel at 96 dpi, 12 at 120, 10 at 144; halves rounded up.
struct ControlPlace {
    const char* name;
    int at96[4];
    int at120[4];
    int at144[4];
};

constexpr ControlPlace controlPlaces[] = {
    {"Label1(0)", {8, 16, 84, 14}, {10, 20, 105, 18}, {12, 24, 126, 21}},    // 120, 240, 1260, 210
    {"txtRA(0)", {104, 16, 33, 17}, {130, 20, 41, 21}, {156, 24, 50, 26}},   // 1560, 240, 495, 255
    {"txtA(5)", {240, 136, 33, 17}, {300, 170, 41, 21}, {360, 204, 50, 26}}, // 3600, 2040, 495, 255
    {"pbLife",
     {72, 168, 169, 17},
     {90, 210, 211, 21},
     {108, 252, 254, 26}}, // 1080, 2520, 2535, 255
    {"txtLife", {248, 168, 25, 17}, {310, 210, 31, 21}, {372, 252, 38, 26}}, // 3720, 2520, 375, 255
    {"Label1(16)",
     {216, 216, 25, 14},
     {270, 270, 31, 18},
     {324, 324, 38, 21}},                                                   // 3240, 3240, 375, 210
    {"txtSec", {248, 216, 25, 17}, {310, 270, 31, 21}, {372, 324, 38, 26}}, // 3720, 3240, 375, 255
};

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "every control stands where its twips put it at the window's dpi")
{
    const int dpi = editor.dpi();
    RECT client{};
    GetClientRect(editor.handle(), &client);
    CHECK(client.right == sizesAt(dpi).client.cx);
    CHECK(client.bottom == sizesAt(dpi).client.cy);
    for (const ControlPlace& place : controlPlaces) {
        INFO(std::string(place.name));
        const int* expected = dpi == 96 ? place.at96 : dpi == 120 ? place.at120 : place.at144;
        const RECT rect = clientRectOf(editor.control(place.name));
        CHECK(rect.left == expected[0]);
        CHECK(rect.top == expected[1]);
        CHECK(rect.right - rect.left == expected[2]);
        CHECK(rect.bottom - rect.top == expected[3]);
    }
    // And every other control within the client area, none of them empty.
    for (const ControlRow& row : zorvak::controlTable) {
        INFO(std::string(row.name));
        const RECT rect = clientRectOf(editor.control(row.name));
        CHECK(rect.left >= 0);
        CHECK(rect.top >= 0);
        CHECK(rect.right > rect.left);
        CHECK(rect.bottom > rect.top);
        CHECK(rect.right <= client.right);
        CHECK(rect.bottom <= client.bottom);
    }
}

TEST_CASE_FIXTURE(WindowFixture, "the font is Arial 8.25 pt at the window's dpi, on every control")
{
    LOGFONTW font{};
    REQUIRE(GetObjectW(editor.font(), sizeof font, &font) == sizeof font);
    CHECK(std::wstring(font.lfFaceName) == L"Arial");
    CHECK(font.lfHeight == -sizesAt(editor.dpi()).fontHeight);
    CHECK(font.lfWeight == FW_NORMAL);
    CHECK(font.lfCharSet == ANSI_CHARSET);
    for (const ControlRow& row : zorvak::controlTable) {
        INFO(std::string(row.name));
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
    GdiFlush();

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t background =
        (std::uint32_t(GetRValue(face)) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    InkColumns ink;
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
        const InkColumns whole = inkOf(rect.right * 3, rect.bottom, [&](HDC memory) {
            HGDIOBJ font = SelectObject(memory, editor.font());
            SetBkMode(memory, TRANSPARENT);
            SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
            RECT line{0, 0, rect.right * 3, rect.bottom};
            DrawTextW(memory, caption.c_str(), -1, &line,
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(memory, font);
        });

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
    auto* icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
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
        SetWindowTextW(box, L"208"); // the meter boxes hold it to 48
        const auto end = static_cast<LPARAM>(GetWindowTextLengthW(box));
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(end), end); // the caret after it
        const std::wstring text = windowText(box);
        REQUIRE(!text.empty());
        RECT client{};
        GetClientRect(box, &client);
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

TEST_CASE_FIXTURE(WindowFixture, "a new dpi lays the window out again, font and all")
{
    const int dpi = editor.dpi() == 144 ? 192 : 144;
    RECT frame{};
    GetWindowRect(editor.handle(), &frame);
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
    const RECT suggested{40, 30, 40 + (frame.right - frame.left) * 3 / 2,
                         30 + (frame.bottom - frame.top) * 3 / 2};
    resizedWindow = editor.handle();
    resizes = 0;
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
