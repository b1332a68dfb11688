#include "statefile/StateWatcher.h"

#include "statefile/SystemText.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace zorvak {

namespace {

constexpr std::uint32_t fileEvents = IN_MODIFY | IN_CLOSE_WRITE;
// Only names in the folder: another file's writes never wake the watcher.
constexpr std::uint32_t folderEvents = IN_MOVED_TO | IN_CREATE | IN_ONLYDIR;

FileFailure failureOf(int code)
{
    FileError error = FileError::Other;
    switch (code) {
    case ENOENT:
        error = FileError::NotFound;
        break;
    case ENOTDIR:
        error = FileError::NotAFolder;
        break;
    case EACCES:
        error = FileError::FolderDenied;
        break;
    default:
        break;
    }
    return {error, code, systemText(code)};
}

} // namespace

StateWatcher::StateWatcher() = default;

StateWatcher::~StateWatcher()
{
    stop();
}

bool StateWatcher::watching() const
{
    return m_folderWatch >= 0;
}

bool StateWatcher::watch(const std::string& path)
{
    stop();
    m_failure = {};
    const std::size_t slash = path.find_last_of('/');
    m_folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    m_path = path;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        m_failure = failureOf(errno); // EMFILE: the user's instances are used up
        return false;
    }
    m_folderWatch = ::inotify_add_watch(m_fd, m_folder.c_str(), folderEvents);
    if (m_folderWatch < 0) {
        m_failure = failureOf(errno); // ENOSPC: the user's watches are used up
        stop();
        return false;
    }
    watchFile();
    return true;
}

void StateWatcher::stop()
{
    if (m_fd >= 0)
        ::close(m_fd); // takes its watches with it
    m_fd = -1;
    m_fileWatch = -1;
    m_folderWatch = -1;
    m_quietUntil.reset();
}

void StateWatcher::watchFile()
{
    // The same inode keeps its watch number; a new file under the name gets another. A state
    // that is not there yet is watched once a file of its name is made.
    const int watch = ::inotify_add_watch(m_fd, m_path.c_str(), fileEvents);
    if (m_fileWatch >= 0 && watch != m_fileWatch)
        ::inotify_rm_watch(m_fd, m_fileWatch);
    m_fileWatch = watch;
}

void StateWatcher::readEvents(Clock::time_point now, bool& report)
{
    if (m_fd < 0)
        return;
    alignas(inotify_event) std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return; // EAGAIN: nothing more is queued
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                watchFile();
                report = true;
            } else if (event->wd == m_folderWatch && event->len > 0 &&
                       std::strcmp(event->name, m_name.c_str()) == 0) {
                watchFile(); // a new file of that name
                report = true;
            } else if (event->wd == m_folderWatch && (event->mask & IN_IGNORED) != 0) {
                m_folderWatch = -1; // the folder is gone
                m_failure = failureOf(ENOENT);
            } else if (event->wd == m_fileWatch && m_fileWatch >= 0) {
                if ((event->mask & IN_CLOSE_WRITE) != 0) {
                    report = true;
                    m_quietUntil.reset();
                } else if ((event->mask & IN_MODIFY) != 0) {
                    m_quietUntil = now + quietTime;
                } else if ((event->mask & IN_IGNORED) != 0) {
                    m_fileWatch = -1; // deleted: watched again when the name is made
                }
            }
        }
    }
}

} // namespace zorvak
