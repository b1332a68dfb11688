/*
 * Parses the command line's words into either an Arguments value or a one-sentence mistake, with a
 * default Arguments beside the mistake. The first word is --help, -h or --version standing alone,
 * or else the command show or set. The words after a command are sorted into options and operands,
 * and then the operand count and form are checked against that command. The first broken rule ends
 * the parse.
 */
#include "cli/Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zorvak {

namespace {

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

bool isHelp(std::string_view argument)
{
    return argument == "-h" || argument == "--help";
}

// An option of the long form given a value: "--json=1".
std::optional<std::string> valueGiven(std::string_view argument, std::string_view option)
{
    // Only the exact option followed by '=' counts, so "--jsonx" is not matched here and falls
    // through to the unknown-option branch.
    if (argument.size() > option.size() && argument.substr(0, option.size()) == option &&
        argument[option.size()] == '=')
        return "option " + quoted(option) + " takes no value";
    return std::nullopt;
}

ArgumentsOrMistake mistake(std::string sentence)
{
    return {{}, std::move(sentence)};
}

} // namespace

ArgumentsOrMistake readArguments(const std::vector<std::string>& given)
{
    Arguments arguments;
    // An empty command line is no mistake: the caller gets a default Arguments.
    if (given.empty())
        return {arguments, std::nullopt};

    // Before the command: the program's own options.
    const std::string& first = given.front();
    if (isHelp(first) || first == "--version") {
        if (given.size() > 1)
            return mistake(quoted(first) + " takes nothing after it");
        arguments.action = isHelp(first) ? Arguments::Action::Help : Arguments::Action::Version;
        return {arguments, std::nullopt};
    }
    for (const std::string_view option : {"--help", "--version"}) {
        if (auto wrong = valueGiven(first, option))
            return mistake(*wrong);
    }
    if (first.starts_with('-'))
        return mistake("unknown option " + quoted(first));
    if (first != "show" && first != "set")
        return mistake("unknown command " + quoted(first));
    arguments.command = first;
    const bool show = first == "show";
    const std::string_view ownOption = show ? "--json" : "--dry-run";

    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < given.size(); ++i) {
        const std::string& argument = given[i];
        // A lone "-" names standard input and is an operand. After "--", every word is an operand,
        // even one starting with '-'.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (isHelp(argument)) {
            arguments.action = Arguments::Action::Help;
            return {arguments, std::nullopt};
        } else if (argument == ownOption) {
            (show ? arguments.json : arguments.dryRun) = true;
        } else if (show && (argument == "--follow" || argument == "-f")) {
            arguments.follow = true;
        } else if (auto wrongFollow = show ? valueGiven(argument, "--follow") : std::nullopt) {
            return mistake(*wrongFollow);
        } else if (auto wrong = valueGiven(argument, ownOption)) {
            return mistake(*wrong);
        } else if (auto wrongHelp = valueGiven(argument, "--help")) {
            return mistake(*wrongHelp);
        } else {
            return mistake("unknown option " + quoted(argument) + " for " + quoted(first));
        }
    }

    if (show) {
        if (operands.empty())
            return mistake("'show' needs at least one FILE");
        // Files may repeat, but "-" may appear only once.
        if (std::count(operands.begin(), operands.end(), "-") > 1)
            return mistake("standard input ('-') can be named only once");
        if (arguments.follow && operands.size() > 1)
            return mistake("'--follow' follows one FILE");
        if (arguments.follow && operands.front() == "-")
            return mistake("standard input ('-') cannot be followed: give a FILE");
        arguments.action = Arguments::Action::Show;
        arguments.files = operands;
        return {arguments, std::nullopt};
    }
    if (operands.empty())
        return mistake("'set' needs a FILE and at least one NAME=VALUE");
    if (operands.size() == 1)
        return mistake("'set' needs at least one NAME=VALUE after the FILE");
    if (operands.front() == "-")
        return mistake("'set' writes a state in place: it cannot take standard input ('-')");
    arguments.action = Arguments::Action::Set;
    // The first operand is the file and every later one is an assignment, kept in order: "set
    // a.zs1 lives=3 x=1" gives files {a.zs1} and two assignments. Their NAME=VALUE form is not
    // checked here.
    arguments.files = {operands.front()};
    arguments.assignments.assign(operands.begin() + 1, operands.end());
    return {arguments, std::nullopt};
}

} // namespace zorvak
