#pragma once

#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "statefile/FieldTable.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A window that only records what the editor model shows it, and through which a test types as
// the person would: each change is reported to the model, as a window reports it.
class FakeView final : public zorvak::EditorView {
public:
    void showText(std::size_t field, const std::string& text) override;
    void showMeter(std::size_t field, int position) override;
    void enableCommand(zorvak::Command command, bool enabled) override;
    void selectText(std::size_t field, bool caret) override;
    std::optional<std::size_t> caretField() const override { return caret; }
    void showBusyPointer() override { ++busyDepth; }
    void restorePointer() override { --busyDepth; }
    void closeWindow() override { closed = true; }

    // The person changes a box's text; the model hears of it, as a window's toolkit reports a
    // change: only where the text is another.
    void type(std::size_t field, const std::string& text);
    // The person types every box's text, in field order.
    void typeAll(const std::vector<std::string>& texts);
    std::vector<std::string> texts() const { return {shown.begin(), shown.end()}; }

    zorvak::EditorModel* model = nullptr;
    std::array<std::string, zorvak::fieldCount> shown;
    std::array<int, zorvak::fieldCount> meters{};
    std::vector<std::string> events;                // "text 3 48", "meter 13 48000", in order
    std::vector<std::string> commands;              // "Save on", in order
    std::array<int, zorvak::fieldCount> focused{};  // the caret put there, text selected
    std::array<int, zorvak::fieldCount> selected{}; // text selected where the focus was
    std::optional<std::size_t> caret;
    int busyDepth = 0;
    bool closed = false;
};
