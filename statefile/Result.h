#pragma once

#include "BoxId.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorvak {

// What a routine did, and when it did not do what was asked, why, in words for the user.
struct Result {
    enum class Outcome {
        Done,    // the routine did its work
        Skipped, // there was nothing to do (no file chosen); nothing to tell the user
        Refused, // the input cannot be used; nothing was changed
        Failed,  // the system reported an error
        Changed, // the file changed since it was loaded; nothing was written, the file is closed
    };

    Outcome outcome = Outcome::Done;
    std::string message;
    std::optional<BoxId> box;               // the box a refusal is about
    std::vector<std::size_t> changedFields; // Changed: the fields that hold other values now

    static Result done() { return {}; }
    static Result skipped() { return of(Outcome::Skipped, {}); }
    static Result refused(std::string text) { return of(Outcome::Refused, std::move(text)); }
    static Result failed(std::string text) { return of(Outcome::Failed, std::move(text)); }
    static Result changed(std::vector<std::size_t> fields)
    {
        Result result = of(Outcome::Changed, {});
        result.changedFields = std::move(fields);
        return result;
    }

    bool succeeded() const { return outcome == Outcome::Done; }

private:
    static Result of(Outcome outcome, std::string message)
    {
        Result result;
        result.outcome = outcome;
        result.message = std::move(message);
        return result;
    }
};

} // namespace zorvak
