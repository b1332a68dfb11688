#pragma once

#include "support/promises/Promise.h"

// 3. No silent write over the emulator. V is the state as it stood at one moment while it was
// read, judged against the disk's own record of every byte that landed: never a later byte of
// another program's without an earlier one, so never torn across its writes. Only a Save writes,
// and only: a field the person edited, with its box's byte, where V's byte is held by its base
// or equals that byte; a field answered Yes, while its box's byte and the state's are still the
// two the question named; a meter not edited whose byte is above 48, with 48.
class NoSilentWrite final : public Promise {
public:
    using Promise::Promise;

    void planned(const OpenAccount& open) override;
    void writeMade(const OpenAccount& open, const Record& write) override;

private:
    // Whether the read is the span as it stood at one moment while it ran.
    bool oneMoment(const Record& read) const;
};
