/*
 * Holds what both systems' StateFile share: the destructor closes a file left open, fail records a
 * reason and returns false, and size and identity give back what open noted.
 */
#include "statefile/StateFile.h"

#include "statefile/SystemText.h"

namespace zorvak {

StateFile::~StateFile()
{
    if (isOpen())
        close();
}

std::string StateFile::systemText() const
{
    return zorvak::systemText(m_systemError);
}

bool StateFile::fail(FileError error, long systemError)
{
    m_error = error;
    m_systemError = systemError;
    return false;
}

bool StateFile::size(std::uint64_t& bytes)
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    // The size noted at open; the system is not asked again.
    bytes = m_size;
    return true;
}

bool StateFile::identity(FileIdentity& file)
{
    if (!isOpen())
        return fail(FileError::NotOpen);
    file = m_identity;
    return true;
}

} // namespace zorvak
