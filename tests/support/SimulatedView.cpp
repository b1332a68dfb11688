#include "support/SimulatedView.h"

void SimulatedView::showText(std::size_t field, const std::string& text)
{
    texts[field] = text;
    if (selected == field)
        selected.reset();
}

void SimulatedView::selectText(std::size_t field, bool caretToo)
{
    selected = field;
    if (!caretToo)
        return;
    caret = field;
    if (caretMoved)
        caretMoved(field);
}

void SimulatedView::closeWindow()
{
    isClosed = true;
    if (closed)
        closed();
}

// A box that loses the caret loses its selection, and a click selects nothing.
void SimulatedView::placeCaret(std::size_t field)
{
    caret = field;
    selected.reset();
}

void SimulatedView::type(std::size_t field, const std::string& text)
{
    // The caret comes into the box (a box that loses it loses its selection, as a toolkit's
    // does), and what is typed replaces any selection there.
    caret = field;
    selected.reset();
    if (texts[field] == text)
        return;
    texts[field] = text;
    if (model)
        model->textChanged(field, text);
}
