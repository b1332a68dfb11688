#pragma once

#include "ControlTable.h"
#include "Dialogs.h"
#include "EditBox.h"
#include "EditorCommands.h"
#include "EditorWindow.h"
#include "MenuTable.h"
#include "MeterBox.h"
#include "MeterProgressBar.h"
#include "StateFile.h"
#include "Win32.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The editor's only window, in the Windows API: the controls of the control table and the
// menus of the menu table, wired to the shared commands and meter boxes.
class frmEditor final : public zorvak::EditorWindow, public zorvak::MenuHandlers {
public:
    // The command id of a menu entry, by its name: "mnuFileLoad".
    static UINT menuId(std::string_view name);

    // The window reaches files through `file` when one is given, else through the disk.
    explicit frmEditor(zorvak::ByteFile* file = nullptr);
    ~frmEditor() override;
    frmEditor(const frmEditor&) = delete;
    frmEditor& operator=(const frmEditor&) = delete;

    HWND handle() const { return m_window; }
    // Gives a message of the loop to the accelerators and to the dialog keys (Tab, Shift+Tab);
    // true when one of them took it.
    bool translateShortcutsAndTabs(MSG& message);

    // Tests put answers in place of the Open dialog and the message box.
    void setFileNameAsker(decltype(zorvak::Dialogs::askFileName) asker);
    void setMessageShower(decltype(zorvak::Dialogs::showMessage) shower);
    void setQuestionAsker(decltype(zorvak::Dialogs::askYesNo) asker);

    // The file that Save writes: the one whose load last succeeded, empty before that.
    const std::string& stateFileName() const { return m_commands->stateFileName(); }

    HWND control(std::string_view name) const;
    HWND edit(zorvak::BoxId id) const;
    const MeterProgressBar& pbLife() const { return *m_pbLife; }
    const MeterProgressBar& pbPower() const { return *m_pbPower; }
    HFONT font() const { return m_font; }
    int dpi() const { return m_dpi; }

    void mnuFileLoad_Click() override;
    void mnuFileSave_Click() override;
    void mnuFileExit_Click() override;
    void mnuFileAbout_Click() override;
    void txtLife_Change();
    void txtPower_Change();

    zorvak::TextBox& box(zorvak::BoxId id) override;
    void showBusyPointer() override;
    void restorePointer() override;
    void setMenuItemEnabled(std::string_view menuItem, bool enabled) override;
    std::optional<zorvak::BoxId> caretBox() const override;

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id, int notification, HWND from);
    void onActivate(int state);
    void onActivateApp(bool active);
    void onSetFocus();
    HWND firstBox() const; // the first box in the tab order
    void onGetDpiScaledSize(int dpi, SIZE& size) const;
    void onDpiChanged(int dpi, const RECT& suggested);
    void onDestroy();

    void createMenus();
    void createControls(); // at their places for the window's dpi
    void createAccelerators();
    void useFontFor(int dpi);
    // The icons drawn sharp at the window's dpi: in its caption, the taskbar and Alt+Tab.
    void useIconsFor(int dpi);
    // At the window's dpi: the controls where the table puts them, and the window around a
    // client area of the table's size, at `origin` where one is given.
    void placeControls();
    void sizeWindow(std::optional<POINT> origin = std::nullopt);
    // The window's outer size at `dpi`: the table's client area, the frame and the menu bar.
    SIZE outerSizeFor(int dpi) const;
    zorvak::Dialogs realDialogs();

    std::unique_ptr<zorvak::StateFile> m_diskFile;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    HACCEL m_accelerators = nullptr;
    HCURSOR m_pointerBeforeBusy = nullptr;
    HWND m_lastFocus = nullptr; // the box that last took the caret, which it gets back
    int m_dpi = USER_DEFAULT_SCREEN_DPI;
    std::array<HWND, zorvak::controlTable.size()> m_controls{}; // as in the control table
    std::vector<EditBox> m_boxes;                               // in field order
    std::optional<MeterProgressBar> m_pbLife;
    std::optional<MeterProgressBar> m_pbPower;
    std::optional<zorvak::MeterBox> m_lifeMeter;
    std::optional<zorvak::MeterBox> m_powerMeter;
    std::optional<zorvak::EditorCommands> m_commands;
};
