/*
 * Runs a forked child that, each time the parent sends it one byte, writes that byte at offset
 * 0x0E40 of the state and sends back a steady_clock count taken before its close. Two pipes carry
 * the byte one way and the stamp back. Because save blocks on both pipes, each call covers exactly
 * one finished write.
 */
#include "bench/SavingChild.h"

#include "bench/Die.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

SavingChild::SavingChild(const std::string& path)
{
    if (::pipe(m_go) != 0 || ::pipe(m_stamps) != 0)
        die("pipe");
    m_pid = ::fork();
    if (m_pid < 0)
        die("fork");
    if (m_pid == 0) {
        ::close(m_go[1]);
        ::close(m_stamps[0]);
        unsigned char value = 0;
        // The loop ends when read returns 0, which happens once the destructor closes the write
        // end of m_go; then the child exits with 0.
        while (::read(m_go[0], &value, 1) == 1) {
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd < 0 || ::pwrite(fd, &value, 1, 0x0E40) != 1)
                _exit(1);
            const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            if (::write(m_stamps[1], &stamp, sizeof stamp) != sizeof stamp)
                _exit(1);
            ::close(fd);
        }
        _exit(0);
    }
    ::close(m_go[0]);
    ::close(m_stamps[1]);
}

SavingChild::~SavingChild()
{
    ::close(m_go[1]);
    ::close(m_stamps[0]);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

std::chrono::steady_clock::time_point SavingChild::save(unsigned char value)
{
    if (::write(m_go[1], &value, 1) != 1)
        die("write");
    std::chrono::steady_clock::rep stamp = 0;
    if (::read(m_stamps[0], &stamp, sizeof stamp) != sizeof stamp)
        die("read");
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(stamp));
}
