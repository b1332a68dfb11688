#pragma once

#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "statefile/FieldTable.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

// The window of a simulated run: it keeps what the model shows, the caret and which box's text is
// selected, reports what the person types as a window's toolkit does (only a text that differs
// is a change), and tells `caretMoved` and `closed` when the model moves the caret into a box or
// closes the window. A text shown in a box, or typed there, leaves nothing selected in it.
class SimulatedView final : public zorvak::EditorView {
public:
    void showText(std::size_t field, const std::string& text) override;
    void showMeter(std::size_t field, int position) override { meters[field] = position; }
    void enableCommand(zorvak::Command, bool) override {}
    void selectText(std::size_t field, bool caret) override;
    std::optional<std::size_t> caretField() const override { return caret; }
    void showBusyPointer() override {}
    void restorePointer() override {}
    void closeWindow() override;

    void type(std::size_t field, const std::string& text);
    // The person puts the caret in the box, selecting nothing.
    void placeCaret(std::size_t field);

    zorvak::EditorModel* model = nullptr;
    std::array<std::string, zorvak::fieldCount> texts;
    std::array<int, zorvak::fieldCount> meters{};
    std::optional<std::size_t> caret;
    std::optional<std::size_t> selected; // the box whose whole text is selected
    bool isClosed = false;
    std::function<void(std::size_t field)> caretMoved;
    std::function<void()> closed;
};
