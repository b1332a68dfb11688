/*
 * Each box keeps its own text. setText records the text it is given and then changes the box as
 * typing would. Every box reports its changes to the set's reportChange under its field's BoxId.
 */
#include "FakeBoxSet.h"

void FakeBox::setText(const std::string& text)
{
    given.push_back(text);
    type(text);
}

void FakeBox::type(const std::string& text)
{
    // An unchanged text reports nothing and runs no handler.
    if (text == m_text)
        return;
    m_text = text;
    if (report)
        report();
    if (onChange)
        onChange();
}

FakeBoxSet::FakeBoxSet()
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i].report = [this, i] {
            if (reportChange)
                reportChange(zorvak::fields[i].box);
        };
    }
}

std::vector<std::string> FakeBoxSet::texts() const
{
    std::vector<std::string> result;
    for (const FakeBox& box : m_boxes)
        result.push_back(box.text());
    return result;
}

void FakeBoxSet::setTexts(const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < m_boxes.size() && i < texts.size(); ++i)
        m_boxes[i].type(texts[i]);
}
