/*
 * Records what the model shows as events and keeps each field's last text and meter. type passes a
 * change to the model only when the text differs.
 */
#include "support/FakeView.h"

void FakeView::showText(std::size_t field, const std::string& text)
{
    shown[field] = text;
    events.push_back("text " + std::to_string(field) + " " + text);
}

void FakeView::showMeter(std::size_t field, int position)
{
    meters[field] = position;
    events.push_back("meter " + std::to_string(field) + " " + std::to_string(position));
}

void FakeView::enableCommand(zorvak::Command command, bool enabled)
{
    // Names are indexed by the command's value, so their order must follow Command's.
    const char* names[] = {"Load", "Save", "Exit", "About"};
    commands.push_back(std::string(names[static_cast<int>(command)]) + (enabled ? " on" : " off"));
}

void FakeView::selectText(std::size_t field, bool caret)
{
    // A caret selection counts in focused; any other counts in selected.
    ++(caret ? focused : selected)[field];
}

void FakeView::type(std::size_t field, const std::string& text)
{
    if (shown[field] == text)
        return;
    shown[field] = text;
    if (model)
        model->textChanged(field, text);
}

void FakeView::typeAll(const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < texts.size() && i < shown.size(); ++i)
        type(i, texts[i]);
}
