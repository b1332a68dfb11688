// The Windows window with the system's own dialogs: the Open dialog, the question and the
// busy pointer around them.

#include "layout/ControlTable.h"
#include "layout/MenuTable.h"
#include "presentation/FieldDisplay.h"
#include "presentation/OutcomeWords.h"
#include "statefile/WideText.h"
#include "support/SeamFile.h"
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

// EditorProgram keeps the real Open dialog, which the timer answers from inside its own modal
// loop.
TEST_CASE("the real Open dialog offers the states, starts in Documents and gives the name back")
{
    ScratchFolder folder;
    const auto state = folder / u8"Zorvak Stand \u00fc\u00df \u65e5\u672c.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    EditorProgram program; // with the real Open dialog
    frmEditor& editor = program.editor;
    ShowWindow(editor.handle(), SW_SHOW);
    pumpMessages();
    openDialogSeen = {};
    openDialogName = state.wstring();
    // SendMessageW below returns only after the dialog closes, so this 100 ms timer is the only
    // way to reach it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, answerOpenDialog);
    REQUIRE(timer != 0);

    SendMessageW(editor.handle(), WM_COMMAND,
                 MAKEWPARAM(frmEditor::menuId(zorvak::Command::Load), 0), 0);
    // Killed here too, in case no dialog ever showed and the callback never killed it.
    KillTimer(nullptr, timer);

    REQUIRE(openDialogSeen.found);
    CHECK(openDialogSeen.filter == L"Zsnes States (*.zs*)");
    CHECK(lstrcmpiW(openDialogSeen.folder.c_str(), documentsFolder().c_str()) == 0);
    CHECK(program.model.stateFileName() == nameOf(state));
    CHECK(zorvak::toUtf8(windowText(editor.edit({BoxName::RA, 4}))) == "255");
}

TEST_CASE_FIXTURE(WindowFixture, "a value changed on both sides asks first, and Enter keeps it")
{
    const auto state = folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    load(state);
    setTexts(typedTexts);
    std::string changed = readWholeFile(state);
    // Field 14, Minutes, is changed on disk after the load and the typed texts, so the file and
    // the window both differ from what was loaded.
    changed[fields[14].offset] = 99; // the emulator saved another Minutes
    writeWholeFile(state, changed);
    messageBoxSeen = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, pressEnterOnMessageBox);
    REQUIRE(timer != 0);

    save(); // the real MessageBoxW, closed by the timer

    KillTimer(nullptr, timer);
    REQUIRE(messageBoxSeen.found);
    // The question's own words are the wording's; the window shows them whole, each line
    // ended as Windows ends it.
    std::wstring asked = zorvak::toWideText(zorvak::conflictQuestionText({{14, 15, 99}}));
    // Puts a \r before each \n; searching on from at + 2 skips the inserted \r and its \n, so
    // "a\nb" becomes "a\r\nb" and the next search starts at index 3.
    for (std::size_t at = asked.find(L'\n'); at != std::wstring::npos;
         at = asked.find(L'\n', at + 2))
        asked.insert(at, 1, L'\r');
    CHECK(messageBoxSeen.text == asked);
    // No is the default and holds the focus, so Enter answers No: the file keeps the other Minutes
    // and the window keeps the typed texts.
    CHECK(messageBoxSeen.defaultButton == IDNO);
    CHECK(messageBoxSeen.focused == IDNO);
    CHECK(messageBoxSeen.icon == MB_ICONWARNING);
    CHECK(readWholeFile(state) == changed);
    CHECK(texts() == typedTexts);
    // The question went through the real message box, not showMessage, so nothing was recorded.
    CHECK(messages.empty());
}

TEST_CASE("the busy pointer is gone before a message shows")
{
    SeamFile file;
    WindowFixture window(&file);
    const auto state = window.folder / "state.zs1";
    const auto tooShort = window.folder / "short.zst";
    writeWholeFile(state, makeState(sampleFieldBytes()));
    writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
    window.load(state);
    window.load(tooShort); // refused
    window.setTexts(typedTexts);
    // The second write fails with NoSpace, so the save stops part-way and reports it: the second
    // message, after the one for the refused load.
    file.failAt(SeamFile::Call::Write, 2, zorvak::FileError::NoSpace);
    window.save(); // fails part-way

    REQUIRE(window.messages.size() == 2);
    CHECK(!window.messages[0].pointerBusy);
    CHECK(!window.messages[1].pointerBusy);
    CHECK(GetCursor() != LoadCursorW(nullptr, IDC_WAIT));
}
