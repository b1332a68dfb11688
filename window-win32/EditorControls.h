#pragma once

#include "layout/ControlTable.h"
#include "layout/MenuTable.h"
#include "statefile/FieldTable.h"
#include "window-win32/MeterProgressBar.h"
#include "window-win32/Win32.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The window's controls, made from the control table, and its menu bar and shortcuts, made from
// the menu table; placed, and drawn in the editor's font, at the window's dpi.
class EditorControls {
public:
    // The command id of a command's menu entry, which its shortcut sends too.
    static UINT menuId(zorvak::Command command);
    // The command a menu entry or a shortcut sent, by its id.
    static std::optional<zorvak::Command> commandOf(int id);

    EditorControls() = default;
    ~EditorControls();
    EditorControls(const EditorControls&) = delete;
    EditorControls& operator=(const EditorControls&) = delete;

    // Made in `window`, at their places for `dpi`.
    void create(HWND window, int dpi);
    // At a new dpi: the controls where the table puts them, and then the font, whose margins
    // follow the boxes' new size.
    void useDpi(int dpi);

    HWND control(std::string_view name) const;
    HWND edit(std::size_t field) const { return m_edits[field]; }
    // The field whose box this is, if it is one.
    std::optional<std::size_t> fieldOf(HWND edit) const;
    HWND firstBox() const; // the first box in the tab order
    const MeterProgressBar& bar(std::size_t field) const;
    HACCEL accelerators() const { return m_accelerators; }
    HFONT font() const { return m_font; }

private:
    void createMenus(HWND window);
    void createAccelerators();
    void useFont(int dpi);

    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    HACCEL m_accelerators = nullptr;
    std::array<HWND, zorvak::controlTable.size()> m_controls{}; // as in the control table
    std::array<HWND, zorvak::fieldCount> m_edits{};             // in field order
    std::array<std::optional<MeterProgressBar>, zorvak::fieldCount> m_bars; // the meters'
};
