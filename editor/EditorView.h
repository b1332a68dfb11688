#pragma once

#include "editor/Command.h"
#include "statefile/StateWatch.h"

#include <cstddef>
#include <optional>
#include <string>

namespace zorvak {

// What the editor model asks of a window. Fields are numbered as in the field table.
class EditorView {
public:
    virtual ~EditorView() = default;

    // Shows a text in a field's box. The window never reports this change back as the person's.
    virtual void showText(std::size_t field, const std::string& text) = 0;
    // Moves a meter field's bar to a position from 0 to meterBarSteps.
    virtual void showMeter(std::size_t field, int position) = 0;
    // Enables or greys a command's menu entry; its shortcut follows.
    virtual void enableCommand(Command command, bool enabled) = 0;
    // Selects the whole text of the field's box, so that typing replaces it; with `caret`, the
    // box takes the caret too, else the focus stays where it is.
    virtual void selectText(std::size_t field, bool caret) = 0;
    // The field whose box holds the caret, or gets it back when the window is active again;
    // nothing when no box has had it yet.
    virtual std::optional<std::size_t> caretField() const = 0;
    virtual void showBusyPointer() = 0;
    virtual void restorePointer() = 0;
    // The state is watched by `watch` from now on; nothing: it is not watched. The window waits
    // on it in its own way, and calls EditorModel::watchReported whenever it has something.
    virtual void waitOn(const StateWatch* watch) = 0;
    // The window calls EditorModel::watchReported once `when` has passed; nothing: no call is
    // due. Each call replaces the last.
    virtual void wakeAt(std::optional<StateWatch::Clock::time_point> when) = 0;
    // Exit: the window closes, and the program ends with it.
    virtual void closeWindow() = 0;
};

// Shows the busy pointer for as long as it lives.
class BusyPointer {
public:
    explicit BusyPointer(EditorView& view)
        : m_view(view)
    {
        m_view.showBusyPointer();
    }
    ~BusyPointer() { m_view.restorePointer(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    EditorView& m_view;
};

} // namespace zorvak
