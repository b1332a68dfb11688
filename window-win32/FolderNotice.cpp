/*
 * Registers the watched folder's handle for device notifications and turns each WM_DEVICECHANGE
 * naming it into what the window must do: let go of the folder, watch it again, or nothing. follow
 * comes before any question can be answered; forget clears the registration, the handle and the
 * let-go state together.
 */
#include "window-win32/FolderNotice.h"

#include <dbt.h>

FolderNotice::~FolderNotice()
{
    forget();
}

void FolderNotice::forget()
{
    if (m_registered)
        UnregisterDeviceNotification(m_registered);
    m_registered = nullptr;
    m_folder = nullptr;
    m_letGo = false;
}

void FolderNotice::follow(HWND window, HANDLE folder)
{
    if (folder == m_folder || (!folder && m_letGo))
        return; // let go of: still registered, for the answer to the question
    forget();
    if (!folder)
        return;
    // The handle is kept even where registration returns nothing, so a question naming it is still
    // matched.
    m_folder = folder;
    DEV_BROADCAST_HANDLE filter{};
    filter.dbch_size = sizeof filter;
    filter.dbch_devicetype = DBT_DEVTYP_HANDLE;
    filter.dbch_handle = folder;
    m_registered = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

FolderNotice::Asked FolderNotice::onDeviceChange(WPARAM event, LPARAM data)
{
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (!m_folder || !header || header->dbch_devicetype != DBT_DEVTYP_HANDLE)
        return Asked::Nothing;
    if (reinterpret_cast<const DEV_BROADCAST_HANDLE*>(data)->dbch_handle != m_folder)
        return Asked::Nothing;
    switch (event) {
    case DBT_DEVICEQUERYREMOVE:
        // A second query while already let go of asks nothing new.
        if (m_letGo)
            return Asked::Nothing;
        m_letGo = true;
        return Asked::LetGo;
    case DBT_DEVICEQUERYREMOVEFAILED:
        if (!m_letGo)
            return Asked::Nothing;
        m_letGo = false;
        return Asked::WatchAgain;
    case DBT_DEVICEREMOVEPENDING:
    case DBT_DEVICEREMOVECOMPLETE:
        forget(); // the drive is gone: the next return finds no state, and the next Load watches
        return Asked::Nothing;
    default:
        return Asked::Nothing;
    }
}
