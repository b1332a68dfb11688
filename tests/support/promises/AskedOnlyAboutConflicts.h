#pragma once

#include "support/promises/Promise.h"

// 4. Asked only about a real conflict. A question comes only from a Save that stopped to ask,
// and names exactly the edited fields whose byte in V their base does not hold and which differ
// from the box's byte, leaving out those already answered Yes with the same two values in that
// Save.
class AskedOnlyAboutConflicts final : public Promise {
public:
    using Promise::Promise;

    void questionShown(const zorvak::Question& question, const SaveAccount* save,
                       const OpenAccount* open) override;
};
