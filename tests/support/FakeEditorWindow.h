#pragma once

#include "EditorWindow.h"
#include "FakeBoxSet.h"

#include <optional>
#include <string>
#include <vector>

// A window of boxes that only store text, which records what its menu entries are set to and
// answers with a caret box that the test chooses.
class FakeEditorWindow final : public zorvak::EditorWindow {
public:
    zorvak::TextBox& box(zorvak::BoxId id) override { return boxes.box(id); }
    void showBusyPointer() override { boxes.showBusyPointer(); }
    void restorePointer() override { boxes.restorePointer(); }
    void setMenuItemEnabled(std::string_view menuItem, bool enabled) override;
    std::optional<zorvak::BoxId> caretBox() const override { return caret; }

    FakeBoxSet boxes;
    std::vector<std::string> menuStates; // "mnuFileSave on", in order
    std::optional<zorvak::BoxId> caret;
};
