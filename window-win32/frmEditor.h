#pragma once

#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "layout/BoxId.h"
#include "window-win32/EditorControls.h"
#include "window-win32/FolderNotice.h"
#include "window-win32/MeterProgressBar.h"
#include "window-win32/Win32.h"
#include "window-win32/WindowIcons.h"

#include <memory>
#include <optional>
#include <string_view>

// The editor's only window, in the Windows API: its controls and menus, showing what the editor
// model it is handed gives them, and one small handler per message, reporting the person's
// events to the model. The program's start makes the window, then the model over it, and hands
// it.
class frmEditor final : public zorvak::EditorView {
public:
    // The command id of a command's menu entry.
    static UINT menuId(zorvak::Command command) { return EditorControls::menuId(command); }

    frmEditor();
    ~frmEditor() override;
    frmEditor(const frmEditor&) = delete;
    frmEditor& operator=(const frmEditor&) = delete;

    HWND handle() const { return m_window; }
    // Gives a message of the loop to the accelerators and to the dialog keys (Tab, Shift+Tab);
    // true when one of them took it.
    bool translateShortcutsAndTabs(MSG& message);

    // The dialogs the window shows its model's questions in: the Open dialog, message boxes and
    // questions over it.
    zorvak::Dialogs dialogs();
    // From here on the window shows `model` and tells it the person's events; it greys what the
    // model greys.
    void attach(zorvak::EditorModel& model);
    HWND control(std::string_view name) const { return m_controls.control(name); }
    HWND edit(zorvak::BoxId id) const { return m_controls.edit(zorvak::fieldOf(id)); }
    const MeterProgressBar& pbLife() const
    {
        return m_controls.bar(zorvak::fieldOf({zorvak::BoxName::Life}));
    }
    const MeterProgressBar& pbPower() const
    {
        return m_controls.bar(zorvak::fieldOf({zorvak::BoxName::Power}));
    }
    HFONT font() const { return m_controls.font(); }
    int dpi() const { return m_dpi; }

    void showText(std::size_t field, const std::string& text) override;
    void showMeter(std::size_t field, int position) override;
    void enableCommand(zorvak::Command command, bool enabled) override;
    void selectText(std::size_t field, bool caret) override;
    std::optional<std::size_t> caretField() const override;
    void showBusyPointer() override;
    void restorePointer() override;
    void waitOn(const zorvak::StateWatch* watch) override
    {
        m_watch = watch;
        m_folderNotice.follow(m_window, watch ? watch->folderHandle() : nullptr);
    }
    void wakeAt(std::optional<zorvak::StateWatch::Clock::time_point> when) override
    {
        m_wakeAt = when;
    }
    void closeWindow() override;

    // What the message loop waits on beside the messages: the event of the watch of the state
    // (none while nothing is watched), and when the model is to be called back (none: never).
    HANDLE watchEvent() const { return m_watch ? m_watch->waitHandle() : nullptr; }
    // The folder the watch holds open, which a removal of its drive asks the window about.
    HANDLE watchedFolder() const { return m_watch ? m_watch->folderHandle() : nullptr; }
    std::optional<zorvak::StateWatch::Clock::time_point> wakeTime() const { return m_wakeAt; }
    // The event was set, or the time came.
    void watchReported()
    {
        if (m_model)
            m_model->watchReported();
    }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id, int notification, HWND from);
    void onActivate(int state);
    void onActivateApp(bool active);
    void onSetFocus();
    void onGetDpiScaledSize(int dpi, SIZE& size) const;
    void onDpiChanged(int dpi, const RECT& suggested);
    LRESULT onDeviceChange(WPARAM event, LPARAM data);
    void onDestroy();

    // The window around a client area of the table's size at its dpi, at `origin` where one
    // is given.
    void sizeWindow(std::optional<POINT> origin = std::nullopt);
    // The window's outer size at `dpi`: the table's client area, the frame and the menu bar.
    SIZE outerSizeFor(int dpi) const;

    HWND m_window = nullptr;
    EditorControls m_controls;
    WindowIcons m_icons;
    HCURSOR m_pointerBeforeBusy = nullptr;
    HWND m_lastFocus = nullptr; // the box that last took the caret, which it gets back
    int m_dpi = USER_DEFAULT_SCREEN_DPI;
    bool m_showing = false; // the model is setting a box: its change is not the person's
    zorvak::EditorModel* m_model = nullptr;
    const zorvak::StateWatch* m_watch = nullptr;
    FolderNotice m_folderNotice;
    std::optional<zorvak::StateWatch::Clock::time_point> m_wakeAt;
};
