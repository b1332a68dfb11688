#pragma once

#include "presentation/Conflict.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvak {

enum class MessageIcon { Information, Warning };

// What the Open dialog is asked: its title, the folder it starts in (empty: the toolkit's
// choice), and its one filter. The texts are the asker's, and live as long as the question.
struct FileQuestion {
    std::string_view title;
    std::string_view folder;
    std::string_view filterName; // "Zsnes States (*.zs*)"
    std::string_view pattern;    // "*.zs*"
};

struct Message {
    MessageIcon icon;
    std::string title;
    std::string text; // plain text, lines separated by "\n"
};

// A question with the buttons Yes and No, the warning icon, and No the default button, so
// that Enter chooses the answer that changes nothing.
struct Question {
    std::string title;
    std::string text; // plain text, lines separated by "\n"
    // The fields the text asks about, with both values; the windows show the text alone.
    std::vector<Conflict> conflicts;
};

// The dialogs the commands show: an Open dialog, a message box and a yes-or-no question. They
// are modal, so tests put functions that answer at once in their place. Texts and file names
// are UTF-8.
struct Dialogs {
    // The chosen file's full path, or the empty string when the person cancels.
    std::function<std::string(const FileQuestion&)> askFileName;
    std::function<void(const Message&)> showMessage;
    // True for Yes.
    std::function<bool(const Question&)> askYesNo;
};

} // namespace zorvak
