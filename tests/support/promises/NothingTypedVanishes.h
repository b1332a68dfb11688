#pragma once

#include "support/promises/Promise.h"

// 2. Nothing typed vanishes. An edited box shows the person's text (after the meter rule) and
// stays edited, until a Save confirms it, a Load succeeds or the program ends. (A text refused
// at Save stays: its box takes the caret, as the rules' promise checks.)
class NothingTypedVanishes final : public Promise {
public:
    using Promise::Promise;

    void boxesShown(const char* when) override;
};
