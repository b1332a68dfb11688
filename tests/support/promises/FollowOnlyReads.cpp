/*
 * Checks that a watch report followed between commands only reads. The report may open and read
 * the state once each and never write or show a dialog. Checking starts at watchReported and ends
 * at stepEnded.
 */
#include "support/promises/FollowOnlyReads.h"

void FollowOnlyReads::watchReported(bool)
{
    // In a dialog the report waits for the command; what the command then does is its own.
    if (run.dialogDepth == 0 && run.now.activity == Activity::None) {
        m_following = true;
        m_opens = 0;
        m_reads = 0;
    }
}

void FollowOnlyReads::fileCalled(const Record& call)
{
    if (!m_following)
        return;
    // Any write, or any open for read-write, is a failure, counted before the open and read
    // limits.
    if (call.access == SeamFile::Access::ReadWrite || call.call == SeamFile::Call::Write) {
        run.fail("invariant 10: a report of the watch opened " + call.path + " for writing");
        return;
    }
    if (call.call == SeamFile::Call::Open && ++m_opens > 1)
        run.fail("invariant 10: a report of the watch opened the state twice");
    if (call.call == SeamFile::Call::Read && ++m_reads > 1)
        run.fail("invariant 10: a report of the watch read the state twice");
}

void FollowOnlyReads::dialogShowing(const char* when)
{
    if (m_following)
        run.fail(std::string("invariant 10: a report of the watch showed ") + when);
}

void FollowOnlyReads::stepEnded()
{
    m_following = false;
}
