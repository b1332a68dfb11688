// The Windows window's wiring: its menus and shortcuts, and the person's events reaching the
// editor model, which decides what they do (its own suite says what).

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

TEST_CASE_FIXTURE(WindowFixture, "the menus carry the access letters, with About on the bar")
{
    // The bar holds exactly two entries: File, a submenu, and About, a plain command item whose id
    // is the same menuId the WM_COMMAND handler is given.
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
    // The third entry, with empty text and id 0, is the separator between Save and Exit, which the
    // state check after the loop confirms. The tab in each text separates the label from the
    // shortcut shown at the right.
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
    // Setting the high bit of VK_CONTROL in the thread's keyboard state makes Ctrl read as held,
    // so the WM_KEYDOWN messages below count as Ctrl+O and Ctrl+S. It is cleared again before the
    // checks, so no later test sees Ctrl down.
    BYTE keys[256]{};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);

    // answers queues the name the fixture's Open dialog returns, and questions records each dialog
    // asked. One question after Ctrl+O, and still one after Ctrl+S, shows that Save wrote without
    // asking for a name.
    answers.push_back(nameOf(state));
    // The keystrokes are sent to an edit box rather than to the window, so the shortcuts are shown
    // to work while the focus is inside a box.
    MSG ctrlO{editor.edit({BoxName::RA, 0}), WM_KEYDOWN, 'O', 0, 0, {}};
    CHECK(editor.translateShortcutsAndTabs(ctrlO));
    REQUIRE(questions.size() == 1);
    CHECK(texts() == textsOf(sampleFieldBytes()));

    setTexts(typedTexts);
    MSG ctrlS{editor.edit({BoxName::RA, 0}), WM_KEYDOWN, 'S', 0, 0, {}};
    CHECK(editor.translateShortcutsAndTabs(ctrlS));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);

    CHECK(questions.size() == 1);
    CHECK(messages.empty());
    // With no dialog naming a file, this content shows that Save wrote back to the file that was
    // loaded.
    CHECK(readWholeFile(state) == makeState(typedFieldBytes()));
}

TEST_CASE_FIXTURE(WindowFixture, "Save is greyed until a load succeeds, and stays after one")
{
    const auto first = folder / "first.zs1";
    const auto tooShort = folder / "short.zst";
    writeWholeFile(first, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));

    CHECK(saveIsGreyed(editor));
    load(first);
    CHECK(!saveIsGreyed(editor));
    // A later load, even of the file named as too short, must not grey Save again.
    load(tooShort);
    CHECK(!saveIsGreyed(editor));
}

TEST_CASE_FIXTURE(WindowFixture, "coming back from another program follows the state")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    // An unsaved 9 is typed into Remote Ammo #1 before the file changes underneath it. The checks
    // below expect that box to keep the 9, while the untouched boxes take the file's new values.
    SetWindowTextW(edit({BoxName::RA, 0}), L"9");
    SetForegroundWindow(editor.handle());
    // The caret is placed in a box whose value the file is about to change, so the selection check
    // below covers exactly that case.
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
    // Bar positions are in thousandths, so a Life value of 30 gives 30000.
    CHECK(barPosition(editor.pbLife()) == 30000);
    // The caret's box took a value the person did not type: typing replaces it.
    const auto selection =
        static_cast<DWORD>(SendMessageW(edit({BoxName::RA, 1}), EM_GETSEL, 0, 0));
    // A selection from 0 to 2 covers the whole of "60", so the 7 typed next replaces it instead of
    // being added to it.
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
        // Each source gets a fresh fixture, so the state loaded and edited in one run never
        // carries into the next.
        WindowFixture f;
        const auto state = f.folder / "state.zs1";
        writeWholeFile(state, makeState(sampleFieldBytes()));
        f.load(state);
        REQUIRE(f.text({BoxName::Lives}) == "5");

        // The change is made first, then the file is altered as if by the emulator, then Save
        // runs. After it, Remote Ammo #1 shows the file's 50, while Lives keeps the person's 9 and
        // is written at field index 16.
        source.change(f, f.edit({BoxName::Lives}));
        std::string changed = readWholeFile(state);
        changed[fields[0].offset] = 50; // the emulator saved another Remote Ammo #1
        writeWholeFile(state, changed);
        f.save();

        CHECK(f.texts()[0] == "50");
        CHECK(f.text({BoxName::Lives}) == "9");
        CHECK(fieldBytesOf(readWholeFile(state))[16] == 9);
        CHECK(f.messages.empty());
    }
}

// Which texts a meter box keeps is the editor model's (its suite runs them all); here, that
// typing reaches it, and that the window's bar shows what it is given.
TEST_CASE_FIXTURE(WindowFixture, "typing into a meter box reaches it, and its bar follows")
{
    // Life and Power run the same steps, each checked against its own bar.
    for (const BoxId id : {BoxId{BoxName::Life}, BoxId{BoxName::Power}}) {
        const MeterProgressBar& bar = id.name == BoxName::Life ? editor.pbLife() : editor.pbPower();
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

namespace {

// What the window's title answered while the window was being destroyed: asked from its
// first box's WM_DESTROY, which comes after the window's own.
WNDPROC boxBeforeSubclass = nullptr;
// -1 means the question was never asked, so a box whose WM_DESTROY never ran fails the check.
int titleLengthWhileDestroyed = -1;

// Records the parent's title length on WM_DESTROY, then passes every message, WM_DESTROY included,
// to the box's previous procedure so that the box behaves as before.
LRESULT CALLBACK askTitleOnDestroy(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        titleLengthWhileDestroyed = GetWindowTextLengthW(GetParent(box));
    return CallWindowProcW(boxBeforeSubclass, box, message, wParam, lParam);
}

} // namespace

TEST_CASE_FIXTURE(WindowFixture, "Exit closes the window, which answers for itself to its end")
{
    HWND box = edit({BoxName::RA, 0});
    titleLengthWhileDestroyed = -1;
    // SetWindowLongPtrW returns the procedure it replaces, which askTitleOnDestroy keeps calling.
    boxBeforeSubclass = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(askTitleOnDestroy)));

    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::Exit), 0), 0);

    // The full title length, read during a child's destruction, shows that the window still
    // answers for its title until its end.
    CHECK(titleLengthWhileDestroyed == int(std::wstring(L"Zorvak Save State Editor v1.0").size()));
    CHECK(editor.handle() == nullptr);
    MSG quit{};
    // A WM_QUIT left in the queue shows that closing the window also ends the message loop.
    CHECK(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}
