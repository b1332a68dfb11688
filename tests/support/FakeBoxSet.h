#pragma once

#include "BoxSet.h"
#include "FieldTable.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// A box that only stores its text, records every text it is given, and raises its change
// handler at once, as the window's boxes do.
class FakeBox final : public zorvak::TextBox {
public:
    std::string text() const override { return m_text; }
    void setText(const std::string& text) override;

    void focusAndSelectAll() override { ++focused; }
    void selectAll() override { ++selected; }

    // Changes the text as typing would: the change is reported and the handler runs; nothing
    // is recorded.
    void type(const std::string& text);

    std::function<void()> report; // every change, before the handler, as a window reports it
    std::function<void()> onChange;
    std::vector<std::string> given;
    int focused = 0;  // how often the caret was put here with the text selected
    int selected = 0; // how often the text was selected where the focus was

private:
    std::string m_text;
};

class FakeBoxSet final : public zorvak::BoxSet {
public:
    FakeBoxSet();
    FakeBoxSet(const FakeBoxSet&) = delete;
    FakeBoxSet& operator=(const FakeBoxSet&) = delete;

    zorvak::TextBox& box(zorvak::BoxId id) override { return fake(id); }
    FakeBox& fake(zorvak::BoxId id) { return m_boxes.at(zorvak::fieldIndex(id)); }
    void showBusyPointer() override { ++busyDepth; }
    void restorePointer() override { --busyDepth; }

    // The texts of all seventeen boxes, in field order.
    std::vector<std::string> texts() const;
    void setTexts(const std::vector<std::string>& texts);

    int busyDepth = 0;
    // Where every box reports each change of its text, as a window reports it to the editor.
    std::function<void(zorvak::BoxId)> reportChange;

private:
    std::array<FakeBox, zorvak::fieldCount> m_boxes;
};
