/*
 * Keeps each question's four texts as owned strings, then hands back the oldest queued name, or
 * the empty name once none remain.
 */
#include "support/OpenDialogDouble.h"

std::string OpenDialogDouble::answer(const zorvak::FileQuestion& question)
{
    questions.push_back({std::string(question.title), std::string(question.folder),
                         std::string(question.filterName), std::string(question.pattern)});
    if (answers.empty())
        return {};
    std::string name = answers.front();
    answers.erase(answers.begin());
    return name;
}
