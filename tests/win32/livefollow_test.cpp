// The Windows window following a state as another real program saves it (under Wine, a Windows
// program run by the same Wine), through the program's own message loop: the boxes follow while
// another window is in front, without the editor taking the focus; an edited box stays, and
// nothing is asked. Asked before a removal of the drive, it lets go of the folder, and watches
// it again where the removal fails.

#include "support/SavingRun.h"
#include "support/StateFixture.h"
#include "win32/WindowFixture.h"

#include <dbt.h>
#include <doctest/doctest.h>

#include <chrono>
#include <string>

using zorvak::BoxName;
using namespace std::chrono_literals;

TEST_CASE("the boxes follow a save of the state behind another window")
{
    // The saving program fills the state with 'x' (120): a Life Energy of 120 shows as 48.
    for (const char* way : {"in-place", "pages", "rename"}) {
        INFO(way);
        WindowFixture fixture;
        fixture.model.dialogs().askYesNo = [](const zorvak::Question&) {
            FAIL("asked during a follow");
            return false;
        };
        const auto state = fixture.folder / "state.zs1";
        writeWholeFile(state, makeState(sampleFieldBytes(), 7000));
        fixture.load(state);
        REQUIRE(fixture.messages.empty());
        SetFocus(fixture.edit({BoxName::RA, 0}));
        SendMessageW(fixture.edit({BoxName::RA, 0}), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        fixture.type({BoxName::RA, 0}, L"9");

        HWND front =
            CreateWindowExW(0, L"STATIC", L"The emulator", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400,
                            300, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        REQUIRE(front != nullptr);
        SetForegroundWindow(front);
        pumpMessages();
        REQUIRE(GetForegroundWindow() == front);

        SavingRun emulator(ZORVAK_SAVING_PROGRAM, {way, nameOf(state)});
        REQUIRE(emulator.wait() == 0);
        CHECK(fixture.runLoopUntil([&] { return fixture.text({BoxName::RA, 1}) == "120"; }, 3s));
        CHECK(fixture.text({BoxName::Life}) == "48");
        CHECK(fixture.text({BoxName::RA, 0}) == "9"); // the person's
        CHECK(GetForegroundWindow() == front);
        CHECK(fixture.messages.empty());
        DestroyWindow(front);
    }
}

namespace {

// The system's question about a removal of the drive that holds `folder`.
LRESULT askAboutRemoval(HWND window, WPARAM event, HANDLE folder)
{
    DEV_BROADCAST_HANDLE naming{};
    naming.dbch_size = sizeof naming;
    naming.dbch_devicetype = DBT_DEVTYP_HANDLE;
    naming.dbch_handle = folder;
    return SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&naming));
}

} // namespace

TEST_CASE("asked before its drive is removed, the window lets go of the state's folder, and "
          "watches it again where the removal fails")
{
    WindowFixture fixture;
    const auto state = fixture.folder / "state.zs1";
    writeWholeFile(state, makeState(sampleFieldBytes(), 7000));
    fixture.load(state);
    REQUIRE(fixture.messages.empty());
    HANDLE folder = fixture.editor.watchedFolder();
    REQUIRE(folder != nullptr);
    const std::string before = fixture.text({BoxName::RA, 1});
    REQUIRE(before != "120");

    // A question about another handle is none of the window's.
    HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CHECK(askAboutRemoval(fixture.editor.handle(), DBT_DEVICEQUERYREMOVE, other) == TRUE);
    CloseHandle(other);
    CHECK(fixture.editor.watchedFolder() == folder);

    CHECK(askAboutRemoval(fixture.editor.handle(), DBT_DEVICEQUERYREMOVE, folder) == TRUE);
    CHECK(fixture.editor.watchedFolder() == nullptr);
    CHECK(fixture.editor.watchEvent() == nullptr);
    DWORD flags = 0;
    CHECK(GetHandleInformation(folder, &flags) == FALSE); // closed: the drive can go

    // Let go of, the folder is not watched: a save goes unseen until the answer.
    {
        SavingRun emulator(ZORVAK_SAVING_PROGRAM, {"in-place", nameOf(state)});
        REQUIRE(emulator.wait() == 0);
    }
    CHECK(!fixture.runLoopUntil([&] { return fixture.text({BoxName::RA, 1}) != before; }, 500ms));

    // The removal failed: watched again, and read once, as at a return.
    CHECK(askAboutRemoval(fixture.editor.handle(), DBT_DEVICEQUERYREMOVEFAILED, folder) == TRUE);
    CHECK(fixture.editor.watchedFolder() != nullptr);
    CHECK(fixture.text({BoxName::RA, 1}) == "120");
    CHECK(fixture.messages.empty());
}
