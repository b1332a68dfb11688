#pragma once

#include "BoxId.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvak {

// A field that both the person and another program changed, to different values.
struct Conflict {
    std::size_t field;      // in the order of the field table
    std::uint8_t boxByte;   // what the box would write
    std::uint8_t stateByte; // what the state holds

    friend bool operator==(const Conflict&, const Conflict&) = default;
};

// What a routine did, and when it did not do what was asked, why, in words for the user.
struct Result {
    enum class Outcome {
        Done,     // the routine did its work
        Skipped,  // there was nothing to do (no file chosen); nothing to tell the user
        Refused,  // the input cannot be used; nothing was changed
        Failed,   // the system reported an error, or the work could not be confirmed
        Conflict, // a save found fields changed on both sides; nothing was written, the file
                  // is closed
    };

    Outcome outcome = Outcome::Done;
    std::string message;
    std::optional<BoxId> box;          // the box a refusal is about
    std::vector<Conflict> conflicts;   // Conflict: in the order of the field table
    std::vector<std::size_t> followed; // the fields whose boxes took the state's value

    static Result done() { return {}; }
    static Result skipped() { return of(Outcome::Skipped, {}); }
    static Result refused(std::string text) { return of(Outcome::Refused, std::move(text)); }
    static Result failed(std::string text) { return of(Outcome::Failed, std::move(text)); }
    static Result conflicting(std::vector<Conflict> conflicts)
    {
        Result result = of(Outcome::Conflict, {});
        result.conflicts = std::move(conflicts);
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
