#include "support/promises/OwnSaveFollowedByNone.h"

OwnSaveFollowedByNone::OwnSaveFollowedByNone(RunAccount& run)
    : Promise(run)
{
    since();
}

void OwnSaveFollowedByNone::since()
{
    m_landings = run.disk.landings().size();
    m_identity = run.loadedPath ? run.disk.identityAt(*run.loadedPath) : std::nullopt;
    m_unreadWrites = false;
}

namespace {

// Whether the save wrote in an open that no read-back followed (yet).
bool wroteUnread(const SaveAccount& save)
{
    bool wrote = false;
    bool readBack = false;
    for (const OpenAccount& open : save.opens) {
        if (open.access == SeamFile::Access::ReadWrite && !open.writes.empty()) {
            wrote = true;
            readBack = false;
        } else if (open.access == SeamFile::Access::Read && wrote) {
            readBack = true;
        }
    }
    return wrote && !readBack;
}

} // namespace

void OwnSaveFollowedByNone::saveEnded(const SaveAccount& save, bool)
{
    if (wroteUnread(save))
        m_unreadWrites = true;
}

void OwnSaveFollowedByNone::watchReported(bool reads)
{
    if (!reads)
        return; // the watch keeps what it cannot report yet

    // A save still under way (its warning open) counts as one that ended.
    bool another = m_unreadWrites || (run.running(Activity::Save) && wroteUnread(run.now.save));
    if (run.loadedPath && run.disk.identityAt(*run.loadedPath) != m_identity)
        another = true;
    const auto& landings = run.disk.landings();
    for (std::size_t i = m_landings; i < landings.size() && !another; ++i)
        another = landings[i].program == SimulatedDisk::Program::Other;
    if (!another)
        run.fail("invariant 9: a report read the state again after the editor's own save, which "
                 "had read back what it wrote, and no other program had written it since");
    since();
}
