#pragma once

#include "support/promises/Promise.h"

// 7. Nothing left open. No file is open while a dialog shows, or once a command has ended. (The
// sanitizer build runs the simulation too.)
class NothingLeftOpen final : public Promise {
public:
    using Promise::Promise;

    void dialogShowing(const char* when) override;
    void stepEnded() override;
};
