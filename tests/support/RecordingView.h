#pragma once

#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "statefile/FieldTable.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The window of a test: it records what the editor model shows it, which box has the caret and
// which box's text is selected, and through it a test types or puts the caret in a box as the
// person would. A change the person makes is reported to the model as a window's toolkit
// reports it: only a text that differs is a change. A text shown in a box, or typed there,
// leaves nothing selected in it; a box that loses the caret loses its selection.
class RecordingView final : public zorvak::EditorView {
public:
    void showText(std::size_t field, const std::string& text) override;
    void showMeter(std::size_t field, int position) override;
    void enableCommand(zorvak::Command command, bool enabled) override;
    void selectText(std::size_t field, bool caret) override;
    std::optional<std::size_t> caretField() const override { return caret; }
    void showBusyPointer() override
    {
        ++busyDepth;
        ++busyShown;
    }
    void restorePointer() override { --busyDepth; }
    void waitOn(const zorvak::StateWatch* watch) override { waitedOn = watch; }
    void wakeAt(std::optional<zorvak::StateWatch::Clock::time_point> when) override { wake = when; }
    void closeWindow() override;

    // The person types `text` into the box, which takes the caret.
    void type(std::size_t field, const std::string& text);
    // The person types every box's text, in field order.
    void typeAll(const std::vector<std::string>& texts);
    // The person puts the caret in the box, selecting nothing.
    void placeCaret(std::size_t field);

    zorvak::EditorModel* model = nullptr;
    std::array<std::string, zorvak::fieldCount> texts;
    std::array<int, zorvak::fieldCount> meters{};
    std::vector<std::string> events;   // "text 3 48", "meter 13 48000", in order
    std::vector<std::string> commands; // "Save on", in order
    std::optional<std::size_t> caret;
    std::optional<std::size_t> selected; // the box whose whole text is selected
    // How often the model gave each box the caret with its text selected, and selected the text
    // of the box that had it.
    std::array<int, zorvak::fieldCount> caretsGiven{};
    std::array<int, zorvak::fieldCount> selections{};
    int busyDepth = 0;
    int busyShown = 0; // how often the busy pointer showed
    // The watch the window waits on, and when it is to call the model back.
    const zorvak::StateWatch* waitedOn = nullptr;
    std::optional<zorvak::StateWatch::Clock::time_point> wake;
    bool closed = false;
    // Told when the model gives a box the caret, and when it closes the window.
    std::function<void(std::size_t field)> caretMoved;
    std::function<void()> onClose;
};
