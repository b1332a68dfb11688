#include "window-win32/RunningEditorMark.h"

#include <sddl.h>

RunningEditorMark::RunningEditorMark()
{
    // Every user may wait on the mark, which is all that opening it asks: a second user's
    // editor then opens the mark that exists, instead of being refused its own.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(A;;0x00100000;;;WD)", SDDL_REVISION_1, &descriptor, nullptr))
        return;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // Another user's editor may hold the name already (ERROR_ALREADY_EXISTS): that is no
    // reason not to run.
    m_mutex = CreateMutexExW(&attributes, name, 0, SYNCHRONIZE);
    LocalFree(descriptor);
}

RunningEditorMark::~RunningEditorMark()
{
    if (m_mutex)
        CloseHandle(m_mutex);
}
