#include "OpenDialogDouble.h"

std::string OpenDialogDouble::answer(const zorvak::FileQuestion& question)
{
    questions.push_back(question);
    if (answers.empty())
        return {};
    std::string name = answers.front();
    answers.erase(answers.begin());
    return name;
}
