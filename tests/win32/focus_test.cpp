// The Windows window and the keyboard: where the caret starts, goes and comes back, Tab, and
// the labels screen readers name the boxes by.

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

// Focus is checked only after the window is brought to the foreground and its activation messages
// are pumped.
TEST_CASE("the caret starts in Remote Ammo #1")
{
    EditorProgram program;
    frmEditor& editor = program.editor;
    ShowWindow(editor.handle(), SW_SHOW);
    SetForegroundWindow(editor.handle());
    pumpMessages();
    CHECK(GetFocus() == editor.edit({BoxName::RA, 0}));
}

TEST_CASE("the caret comes back to its box after a message box and after another window")
{
    EditorProgram program; // with the real message box
    frmEditor& editor = program.editor;
    ShowWindow(editor.handle(), SW_SHOW);
    SetForegroundWindow(editor.handle());
    pumpMessages();
    // The box to come back to is chosen before the About box takes the focus.
    SetFocus(editor.edit({BoxName::Min}));
    messageBoxSeen = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, pressEnterOnMessageBox);
    REQUIRE(timer != 0);

    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::About), 0), 0);
    KillTimer(nullptr, timer);
    pumpMessages();

    REQUIRE(messageBoxSeen.found);
    // rfind with a start of 0 tests only for a prefix: the text must begin with these words.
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
    // The other window now holds the focus, so the return below is a real restore and not a focus
    // that never left.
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
    // A down and an up event with the same virtual key; the codes for '0' to '9' are the
    // virtual-key codes of the digit keys. The input goes to the focused window, and pumping
    // delivers it.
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
    // Each pass builds a new window; CAPTURE reports which case failed.
    for (const bool otherWindowBetween : {false, true}) {
        CAPTURE(otherWindowBetween);
        EditorProgram program;
        frmEditor& editor = program.editor;
        ShowWindow(editor.handle(), SW_SHOW);
        SetForegroundWindow(editor.handle());
        pumpMessages();
        HWND minutes = editor.edit({BoxName::Min});
        SetFocus(minutes);
        // The box is given "1" so that a 7 typed at its end reads "17".
        SetWindowTextW(minutes, L"1");
        pumpMessages();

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
        // The caret is put after the 1, so the check tests where typing goes and not where the
        // caret happened to be.
        SendMessageW(minutes, EM_SETSEL, static_cast<WPARAM>(end), end);
        typeDigit(L'7');
        CHECK(windowText(minutes) == L"17");
        if (other)
            DestroyWindow(other);
    }
}

TEST_CASE_FIXTURE(WindowFixture, "each label stands just before its box; the bars are named")
{
    for (const ControlRow& row : zorvak::controlTable) {
        if (row.kind != ControlKind::Box)
            continue;
        INFO(std::string(row.name));
        // GW_HWNDPREV gives the sibling created just before the box, which should be its caption's
        // label.
        HWND before = GetWindow(editor.control(row.name), GW_HWNDPREV);
        CHECK(windowText(before) == zorvak::toWideText(zorvak::fieldDisplays[row.field()].caption));
    }
    CHECK(windowText(editor.control("pbLife")) == L"Life Energy");
    CHECK(windowText(editor.control("pbPower")) == L"Power");
}

TEST_CASE_FIXTURE(WindowFixture, "Tab runs through the boxes in their order, and round again")
{
    // The last entry repeats the first, so Tab from txtPower must wrap around to txtRA(0).
    const char* const order[] = {"txtRA(0)", "txtRA(1)", "txtRA(2)", "txtRA(3)", "txtRA(4)",
                                 "txtRA(5)", "txtA(0)",  "txtA(1)",  "txtA(2)",  "txtA(3)",
                                 "txtA(4)",  "txtA(5)",  "txtLives", "txtMin",   "txtSec",
                                 "txtLife",  "txtPower", "txtRA(0)"};
    SetForegroundWindow(editor.handle());
    SetFocus(editor.control(order[0]));
    REQUIRE(GetFocus() == editor.control(order[0]));
    for (std::size_t i = 1; i < std::size(order); ++i) {
        INFO(std::string(order[i]));
        // A key message built by hand and aimed at the focused box, as the loop would pass it;
        // translateShortcutsAndTabs must report that it took it.
        MSG tab{editor.handle(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        tab.hwnd = GetFocus();
        CHECK(editor.translateShortcutsAndTabs(tab));
        pumpMessages();
        CHECK(GetFocus() == editor.control(order[i]));
    }
}

TEST_CASE_FIXTURE(WindowFixture, "the box a message is about takes the caret, text selected")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    SetForegroundWindow(editor.handle());
    SetFocus(edit({BoxName::RA, 0}));
    // The save must refuse this value with a single message, which moves the caret into this box.
    SetWindowTextW(edit({BoxName::A, 2}), L"256");

    save();

    REQUIRE(messages.size() == 1);
    CHECK(GetFocus() == edit({BoxName::A, 2}));
    const auto selection = static_cast<DWORD>(SendMessageW(edit({BoxName::A, 2}), EM_GETSEL, 0, 0));
    // EM_GETSEL packs the selection start into the low word and its end into the high word; 0 to 3
    // means all three characters of "256" are selected.
    CHECK(LOWORD(selection) == 0);
    CHECK(HIWORD(selection) == 3);
}
