#pragma once

#include "support/promises/Promise.h"

// 5. The boxes follow reads. At every read of the state that the editor follows (a Load, a
// return, a save's V, its read-back) every box not edited shows that read's byte after the
// meter rule; between reads it changes only when the person changes it. A read of a Load or a
// return may be torn: its boxes may show a torn value until the next read, which they then
// follow, and an edited box is asked about wherever the state holds a third value, so no torn
// read becomes a loss. Coming back to the editor reads the state once, in one open with one
// read: at once or, during a command, when that command ends, and not at all where the command
// itself read it last. Where a return gives the caret's box a new value, its text is selected,
// so that what is typed replaces it; otherwise the selection stays as it was.
class BoxesFollowReads final : public Promise {
public:
    using Promise::Promise;

    void returnSettled(bool owed, bool read, const std::string& what) override;
    void opened(const std::string& path) override;
    void readMade(const OpenAccount& open) override;
    void returnEnded(const RunningAccount& back) override;
    void boxesShown(const char* when) override;
};
