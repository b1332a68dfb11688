#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvak {

// What zorvak-state was asked to do, read from its arguments (the program's name left out).
struct Arguments {
    enum class Action {
        ShortUsage, // no argument at all
        Help,       // of the program, or of `command`
        Version,
        Show,
        Set,
    };
    Action action = Action::ShortUsage;
    std::string command; // "show" or "set", where one was given
    bool json = false;   // show --json
    bool follow = false; // show --follow, -f
    bool dryRun = false; // set --dry-run
    std::vector<std::string> files;
    std::vector<std::string> assignments; // set's NAME=VALUE, as given
};

// Reads the arguments: a command, then its options and operands in any order, "--" ending the
// options. A mistake is given back as the sentence that names it (without the program's name).
struct ArgumentsOrMistake {
    Arguments arguments;
    std::optional<std::string> mistake;
};
ArgumentsOrMistake readArguments(const std::vector<std::string>& arguments);

} // namespace zorvak
