/*
 * Keeps the window's state as the model and the test change it: shown texts and meters go into
 * `events` in order, command switches into `commands`, and typing or placing the caret moves
 * `caret` and clears `selected` before the model hears of any change.
 */
#include "support/RecordingView.h"

void RecordingView::showText(std::size_t field, const std::string& text)
{
    texts[field] = text;
    // Only a selection in this same box is cleared; one in another box stays.
    if (selected == field)
        selected.reset();
    events.push_back("text " + std::to_string(field) + " " + text);
}

void RecordingView::showMeter(std::size_t field, int position)
{
    meters[field] = position;
    events.push_back("meter " + std::to_string(field) + " " + std::to_string(position));
}

void RecordingView::enableCommand(zorvak::Command command, bool enabled)
{
    const char* names[] = {"Load", "Save", "Exit", "About"};
    commands.push_back(std::string(names[static_cast<int>(command)]) + (enabled ? " on" : " off"));
}

void RecordingView::selectText(std::size_t field, bool caretToo)
{
    selected = field;
    // Without the caret only the selection count grows; with it, the caret moves and `caretMoved`
    // is told last.
    if (!caretToo) {
        ++selections[field];
        return;
    }
    ++caretsGiven[field];
    caret = field;
    if (caretMoved)
        caretMoved(field);
}

void RecordingView::closeWindow()
{
    closed = true;
    if (onClose)
        onClose();
}

void RecordingView::type(std::size_t field, const std::string& text)
{
    caret = field;
    selected.reset(); // what is typed replaces any selection there
    // An unchanged text is no change, so the model is not told of it.
    if (texts[field] == text)
        return;
    texts[field] = text;
    if (model)
        model->textChanged(field, text);
}

void RecordingView::typeAll(const std::vector<std::string>& all)
{
    for (std::size_t i = 0; i < all.size() && i < texts.size(); ++i)
        type(i, all[i]);
}

void RecordingView::placeCaret(std::size_t field)
{
    caret = field;
    selected.reset();
}
