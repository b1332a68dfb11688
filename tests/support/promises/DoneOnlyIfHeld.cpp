#include "support/promises/DoneOnlyIfHeld.h"

#include "support/HandWorked.h"

using namespace handworked;

void DoneOnlyIfHeld::writeMade(const OpenAccount& open, const Record& write)
{
    if (!open.writes.empty() || !open.span)
        return;
    // Before the save's first write: has anything landed on the span since V? Under the Windows
    // rule nothing can; under POSIX it falls in the window, or the read-back sees it.
    const Bytes file = run.disk.contentAt(write.identity.file, write.clockBefore);
    bool moved = file.size() < spanStart + spanLength;
    for (std::size_t k = 0; !moved && k < spanLength; ++k)
        moved = file[spanStart + k] != (*open.span)[k];
    if (!moved)
        return;
    if (run.disk.rule() == SimulatedDisk::Rule::Windows)
        run.fail("the simulated disk let another program write while the save held the file");
    ++m_windowHits;
}

void DoneOnlyIfHeld::saveEnded(const SaveAccount& save, bool done)
{
    if (!done)
        return;
    if (save.unplanned) {
        run.fail("invariant 1: a Save whose open for writing ended before it planned said nothing");
        return;
    }
    const OpenAccount* writing = nullptr;
    const OpenAccount* readBack = nullptr;
    for (const OpenAccount& open : save.opens) {
        if (open.access == SeamFile::Access::ReadWrite && !open.writes.empty()) {
            if (writing) {
                run.fail("invariant 1: a Done save wrote in two opens");
                return;
            }
            writing = &open;
        } else if (writing && open.access == SeamFile::Access::Read) {
            readBack = &open;
        }
    }
    if (!writing)
        return;
    const bool everyCall = writing->allOk && writing->flushed && writing->closedOk &&
                           std::all_of(writing->writes.begin(), writing->writes.end(),
                                       [](const Record& w) { return w.ok; });
    if (!everyCall) {
        run.fail("invariant 1: a Save reported Done, yet a call of its writing open failed");
        return;
    }
    if (writing->lengthened) {
        // Cut short between the save's read and its writes, and lengthened by them back to the
        // size the read found, holding what the read found apart from the bytes written (the
        // read-back below): the cut took only bytes the save then wrote, which is POSIX's window.
        // (Under the Windows rule it cannot happen: the rules' promise says so.)
        ++m_windowHits;
    }
    if (!readBack || !readBack->span || readBack->identity != writing->identity ||
        readBack->size != writing->size) {
        run.fail("invariant 1: a Save reported Done without reading back the same file at the "
                 "same size");
        return;
    }
    Bytes expected = *writing->span;
    for (const Record& write : writing->writes) {
        for (std::size_t k = 0; k < write.data.size(); ++k)
            expected[write.offset + k - spanStart] = write.data[k];
    }
    if (*readBack->span != expected) {
        std::size_t at = 0;
        while ((*readBack->span)[at] == expected[at])
            ++at;
        run.fail("invariant 1: a Save reported Done, yet its read-back differs from its read and "
                 "its writes, at offset " +
                 std::to_string(spanStart + at));
    }
}
