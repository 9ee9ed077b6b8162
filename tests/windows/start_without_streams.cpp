// Starts a program as a console starts a window program: with no standard output or error of
// its own, so that what it writes reaches the console only if it attaches to it. With
// --keep-output first, the program gets this one's standard output (a redirected one stays
// redirected) and only its standard error is left out. Ends with the program's status, or 127
// when it does not start.
//   start_without_streams.exe [--keep-output] PROGRAM [ARGUMENT...]
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// The rest of a command line after its first word, as the system's parser splits words: a
// quoted word ends at its closing quote, any other at a blank.
const wchar_t* after_first_word(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"') ++line;
        if (*line == L'"') ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

// This process's standard output, inheritable, for the program.
HANDLE inheritable_output() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), output, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

}  // namespace

int main() {
    const wchar_t* rest = after_first_word(::GetCommandLineW());
    constexpr std::wstring_view keep_output = L"--keep-output";
    const bool keep = std::wcsncmp(rest, keep_output.data(), keep_output.size()) == 0;
    if (keep) rest = after_first_word(rest);
    std::wstring command(rest);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = keep ? inheritable_output() : nullptr;
    startup.hStdError = nullptr;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process)) {
        return 127;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 127;
    ::GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
