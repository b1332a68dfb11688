#pragma once

#include "editor/Dialogs.h"

#include <string>
#include <vector>

// Stands in for the Open dialog: answers with the names queued in `answers` (none left
// cancels, as the empty name does) and records every question it is asked.
class OpenDialogDouble {
public:
    std::string answer(const zorvak::FileQuestion& question);

    std::vector<std::string> answers;
    // The questions asked, their texts kept.
    struct Asked {
        std::string title;
        std::string folder;
        std::string filterName;
        std::string pattern;
    };
    std::vector<Asked> questions;
};
