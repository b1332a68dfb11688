#pragma once

#include <string>

namespace zorvak {

// What a routine did, and when it did not do what was asked, why, in words for the user.
struct Result {
    enum class Outcome {
        Done,    // the routine did its work
        Skipped, // there was nothing to do (no file chosen); nothing to tell the user
        Refused, // the input cannot be used; nothing was changed
        Failed,  // the system reported an error
    };

    Outcome outcome = Outcome::Done;
    std::string message;

    static Result done() { return {}; }
    static Result skipped() { return {Outcome::Skipped, {}}; }
    static Result refused(std::string text) { return {Outcome::Refused, std::move(text)}; }
    static Result failed(std::string text) { return {Outcome::Failed, std::move(text)}; }

    bool succeeded() const { return outcome == Outcome::Done; }
};

} // namespace zorvak
