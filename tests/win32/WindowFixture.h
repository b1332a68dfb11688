#pragma once

#include "editor/EditorModel.h"
#include "layout/BoxId.h"
#include "statefile/StateFile.h"
#include "support/OpenDialogDouble.h"
#include "support/StateFixture.h"
#include "window-win32/frmEditor.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// What the Windows window's suites share: the window made as the program's start makes it, and
// the means to drive it through its messages and the system's real dialogs.

extern const std::vector<std::string> typedTexts;

// The dpi the suite runs at, as its Wine prefix sets it.
int expectedDpi();

// Sizes at each dpi the window is tried at, worked out by hand from a client area of 4215 by
// 3615 twips (15 twips a pixel at 96 dpi, 12 at 120, 10 at 144, 7.5 at 192; halves rounded
// up), Arial of 8.25 points (8.25 / 72 inch), and icons of 16 and 32 pixels at 96 dpi, in
// proportion elsewhere.
struct DpiSizes {
    int dpi;
    SIZE client;
    RECT txtLife;   // 3720, 2520, 375 by 255 twips
    POINT txtSec;   // 3720, 3240 twips
    int fontHeight; // in pixels: the font's lfHeight is this, negated
    int smallIcon;
    int bigIcon;
};
extern const DpiSizes sizesByDpi[4];
const DpiSizes& sizesAt(int dpi);

std::wstring windowText(HWND window);
// The width of a text drawn in `font` on a control.
int textWidth(HWND control, HFONT font, const std::wstring& text);
RECT clientRectOf(HWND control);
// Lets queued messages through, as the message loop would between keystrokes.
void pumpMessages();
bool saveIsGreyed(const frmEditor& editor);
std::wstring documentsFolder();

// What the real message box showed, seen from a timer while it was up; it is then closed with
// Enter, as a person would. Start the timer with pressEnterOnMessageBox.
struct MessageBoxSeen {
    bool found = false;
    std::wstring text;
    int defaultButton = 0;
    int focused = 0;
    UINT icon = 0; // MB_ICONINFORMATION or MB_ICONWARNING
};
extern MessageBoxSeen messageBoxSeen;
void CALLBACK pressEnterOnMessageBox(HWND, UINT, UINT_PTR timer, DWORD);

// What the real Open dialog showed, seen from a timer while it was up; the timer then types
// `openDialogName` into it and presses Open. Start the timer with answerOpenDialog.
struct OpenDialogSeen {
    bool found = false;
    std::wstring folder;
    std::wstring filter;
};
extern OpenDialogSeen openDialogSeen;
extern std::wstring openDialogName;
void CALLBACK answerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD);

// The window as the program's start makes it: over the disk, following the state it loads with
// the system's watches, with the system's real dialogs.
struct EditorProgram {
    EditorProgram();
    EditorProgram(const EditorProgram&) = delete;
    EditorProgram& operator=(const EditorProgram&) = delete;

    zorvak::StateFile disk;
    frmEditor editor;
    zorvak::EditorModel model;
};

// The window handed its model over `file` (the disk, where none is given), following the state it
// loads as the program does, shown, with its Open dialog answered from a queue and its messages
// recorded.
struct WindowFixture : OpenDialogDouble {
    struct Shown {
        zorvak::MessageIcon icon;
        std::string title;
        std::string text;
        bool pointerBusy; // the busy pointer still showing while the message shows
    };

    explicit WindowFixture(zorvak::ByteFile* file = nullptr);
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    HWND edit(zorvak::BoxId id) const { return editor.edit(id); }
    std::string text(zorvak::BoxId id) const;
    std::vector<std::string> texts() const;
    void setTexts(const std::vector<std::string>& texts);
    // Keystrokes into a box, as a person types them at the end of its text.
    void type(zorvak::BoxId id, const std::wstring& keys);
    void load(const std::filesystem::path& path);
    void save();
    int barPosition(const MeterProgressBar& bar) const;
    // Runs the program's own message loop, its waits on the watch included, until `done` or
    // until `most` has passed (false), or WM_QUIT came (false).
    bool runLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds most);

    ScratchFolder folder;
    zorvak::StateFile disk;
    frmEditor editor;
    zorvak::EditorModel model;
    std::vector<Shown> messages;
};
