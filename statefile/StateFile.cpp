#include "StateFile.h"

#include "StateFileReasons.h"

#include <utility>

namespace zorvak {

StateFile::~StateFile()
{
    if (isOpen())
        close();
}

bool StateFile::fail(std::string reason, bool inUseElsewhere)
{
    m_error = std::move(reason);
    m_inUseElsewhere = inUseElsewhere;
    return false;
}

bool StateFile::size(std::uint64_t& bytes)
{
    if (!isOpen())
        return fail(reasons::notOpen);
    bytes = m_size;
    return true;
}

bool StateFile::identity(FileIdentity& file)
{
    if (!isOpen())
        return fail(reasons::notOpen);
    file = m_identity;
    return true;
}

} // namespace zorvak
