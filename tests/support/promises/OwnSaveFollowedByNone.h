#pragma once

#include "support/promises/Promise.h"

#include <cstddef>
#include <optional>

// 9. The editor's own save is followed by none. A report of the watch reads the state only where,
// since the last report, another program wrote it or put another file in its place, or a save
// of the editor's wrote and never came to its read-back (which would have read what it wrote):
// a save that wrote, and read back, costs no read of its own.
class OwnSaveFollowedByNone final : public Promise {
public:
    explicit OwnSaveFollowedByNone(RunAccount& run);

    void watchReported(bool reads) override;
    void saveEnded(const SaveAccount& save, bool done) override;

private:
    void since();

    std::size_t m_landings = 0; // the disk's record as it stood at the last report
    std::optional<zorvak::FileIdentity> m_identity;
    bool m_unreadWrites = false; // a save since then wrote and did not read back
};
