// console-event: starts a program and, once it is told to, sends it the console's Ctrl-C or
// Ctrl-Break, as a person at the keyboard would; then waits for the program and exits with its
// status. The Wine tests use it to stop a run part way through.
//
//   console-event c|break GO PROGRAM [ARGUMENT...]
//
// The event is sent once the file GO exists.
//   c      through the console, to every program on it: this one takes it and goes on. There must
//          be a console: under Wine, a terminal's.
//   break  to the program alone, as Windows delivers every console event: a thread started in the
//          program at the system's CtrlRoutine. Wine's console sends Ctrl-C alone.
// A status of 125 is the helper's own failure, with a line on standard error; the program it
// started is then ended.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int fail(const char* what, HANDLE started = nullptr) {
    std::fprintf(stderr, "console-event: %s failed (error %lu)\n", what, ::GetLastError());
    if (started) ::TerminateProcess(started, 125);
    return 125;
}

BOOL WINAPI takeIt(DWORD /*event*/) {
    return TRUE;
}

// `argument` as the program's command line gives it back to it: in quotes, a quote and the
// backslashes before one, or before the closing quote, doubled.
std::wstring quoted(const wchar_t* argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t* c = argument; *c; ++c) {
        if (*c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(*c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += *c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

bool sendBreak(HANDLE process) {
    // the system's DLLs lie at the same address in every program
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine");
    // by way of the type of no function in particular, which any other is cast from
    const auto routine =
        reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(found));
    if (routine == nullptr) return false;
    const HANDLE thread = ::CreateRemoteThread(
        process, nullptr, 0, routine, reinterpret_cast<void*>(CTRL_BREAK_EVENT), 0, nullptr);
    if (thread == nullptr) return false;
    ::CloseHandle(thread);
    return true;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 4 ||
        (std::wstring(arguments[1]) != L"c" && std::wstring(arguments[1]) != L"break")) {
        std::fprintf(stderr, "usage: console-event c|break GO PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    const bool breaks = std::wstring(arguments[1]) == L"break";
    const wchar_t* go = arguments[2];
    std::wstring line;
    for (int i = 3; i < count; ++i)
        line += (i > 3 ? L" " : L"") + quoted(arguments[i]);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return fail("CreateProcess");
    // set once the program is started: a process started while Ctrl-C is ignored ignores it too
    if (!::SetConsoleCtrlHandler(takeIt, TRUE))
        return fail("SetConsoleCtrlHandler", process.hProcess);

    while (::GetFileAttributesW(go) == INVALID_FILE_ATTRIBUTES)
        if (::WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) break;  // ended first
    if (::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT &&
        !(breaks ? sendBreak(process.hProcess) : ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)))
        return fail(breaks ? "starting CtrlRoutine" : "GenerateConsoleCtrlEvent", process.hProcess);
    DWORD status = 125;
    if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.hProcess, &status))
        return fail("waiting for the program", process.hProcess);
    return static_cast<int>(status);
}
