#pragma once

#include "support/promises/Promise.h"

// 1. Done only if held. A Save reported Done that wrote had every call of its writing open
// succeed, then read the span again and found the same file, at the same size, holding its read
// (V) apart from the bytes it wrote. The one exception is POSIX's window, stated against V: a
// write V missed may be written over with no message only where it touched nothing but bytes
// the save then wrote, a cut of just those bytes among them; the run counts these. A save whose
// reads never agreed, or that could not read, writes nothing and says so.
class DoneOnlyIfHeld final : public Promise {
public:
    using Promise::Promise;

    void writeMade(const OpenAccount& open, const Record& write) override;
    void saveEnded(const SaveAccount& save, bool done) override;

    // Emulator writes that V missed and that the save wrote over, with no message.
    int windowHits() const { return m_windowHits; }

private:
    int m_windowHits = 0;
};
