#include "support/SimulatedView.h"

void SimulatedView::selectText(std::size_t field, bool caretToo)
{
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

void SimulatedView::type(std::size_t field, const std::string& text)
{
    if (texts[field] == text)
        return;
    texts[field] = text;
    if (model)
        model->textChanged(field, text);
}
