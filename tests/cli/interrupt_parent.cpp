// A console program that runs `zorvak-state show --follow STATE` in its own console, waits for
// the follow's first output, then presses Ctrl+C in that console, as a person would. It ends
// with 0 where the follow ended as the console ends a program it interrupts (0xC000013A).
//   interrupt_parent ZORVAK_STATE_EXE STATE

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 3)
        return 2;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return 2;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring line = L"\"" + std::wstring(argv[1]) + L"\" show --follow \"" + argv[2] + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("interrupt_parent: cannot start the follow (%lu)\n", GetLastError());
        return 2;
    }
    CloseHandle(writeEnd);
    char first[256];
    DWORD got = 0;
    if (!ReadFile(readEnd, first, sizeof first, &got, nullptr) || got == 0) {
        std::printf("interrupt_parent: the follow printed nothing\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    // Ctrl+C reaches every program of the console: this one lets it pass.
    SetConsoleCtrlHandler(nullptr, TRUE);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        std::printf("interrupt_parent: no console to press Ctrl+C in (%lu)\n", GetLastError());
        TerminateProcess(process.hProcess, 1);
        return 77;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0) {
        std::printf("interrupt_parent: the follow did not end at Ctrl+C\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    if (code != 0xC000013A) {
        std::printf("interrupt_parent: the follow ended with 0x%lX, not 0xC000013A\n", code);
        return 1;
    }
    return 0;
}
