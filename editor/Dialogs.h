#pragma once

#include <functional>
#include <string>

namespace zorvak {

enum class MessageIcon { Information, Warning };

// What the Open dialog is asked: its title, the folder it starts in (empty: the toolkit's
// choice), and its one filter.
struct FileQuestion {
    std::string title;
    std::string folder;
    std::string filterName; // "Zsnes States (*.zs*)"
    std::string pattern;    // "*.zs*"
};

struct Message {
    MessageIcon icon;
    std::string title;
    std::string text; // plain text, lines separated by "\n"
};

// What the commands need of a toolkit: an Open dialog and a message box. Both are modal,
// so tests put functions that answer at once in their place. Texts and file names are UTF-8.
struct Dialogs {
    // The chosen file's full path, or the empty string when the person cancels.
    std::function<std::string(const FileQuestion&)> askFileName;
    std::function<void(const Message&)> showMessage;
};

} // namespace zorvak
