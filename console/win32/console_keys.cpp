#include "console/win32/console_keys.hpp"

#include <atomic>

namespace console::win32 {

namespace {

constexpr DWORD cooked_input = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                               ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT |
                               ENABLE_VIRTUAL_TERMINAL_INPUT;

HANDLE interrupted_input = INVALID_HANDLE_VALUE;
// The input mode to put back when a Ctrl+C ends the process while it loads.
DWORD interrupted_mode = 0;
std::atomic<bool> loading{true};

// Runs on a thread of its own, made by the console for the signal. While the program loads, it
// ends the process with the status the system gives a program that Ctrl+C ends. Then, writing
// the key into the input wakes the read that waits for it, in the order the keys came.
BOOL WINAPI deliver_ctrl_c(DWORD signal) {
    if (signal != CTRL_C_EVENT) return FALSE;
    if (loading) {
        ::SetConsoleMode(interrupted_input, interrupted_mode);
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
    }
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = TRUE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = 'C';
    record.Event.KeyEvent.uChar.UnicodeChar = 3;
    record.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    DWORD written = 0;
    ::WriteConsoleInputW(interrupted_input, &record, 1, &written);
    return TRUE;
}

}  // namespace

ConsoleKeys::ConsoleKeys(HANDLE input) : input_(input) {
    if (::GetConsoleMode(input_, &original_mode_)) {
        // Processed input makes Ctrl+C the console's signal.
        mode_changed_ = ::SetConsoleMode(
                            input_, (original_mode_ & ~cooked_input) | ENABLE_PROCESSED_INPUT) != 0;
    }
    interrupted_input = input_;
    interrupted_mode = original_mode_;
    loading = true;
    ::SetConsoleCtrlHandler(deliver_ctrl_c, TRUE);
}

void ConsoleKeys::end_loading() {
    loading = false;
    if (mode_changed_) ::SetConsoleMode(input_, original_mode_ & ~cooked_input);
}

ConsoleKeys::~ConsoleKeys() {
    restore();
}

void ConsoleKeys::restore() {
    ::SetConsoleCtrlHandler(deliver_ctrl_c, FALSE);
    if (mode_changed_) ::SetConsoleMode(input_, original_mode_);
    // Cleared so that the destructor, after an earlier restore, leaves the mode alone.
    mode_changed_ = false;
}

int ConsoleKeys::read_code() {
    for (;;) {
        // Codes left from the last event go first; events that give no code just go round again.
        if (const auto code = codes_.next()) return *code;
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!::ReadConsoleInputW(input_, &record, 1, &got)) return end_of_input;
        if (got == 1 && record.EventType == KEY_EVENT) codes_.take(record.Event.KeyEvent);
    }
}

int ByteKeys::read_code() {
    if (ended_) return end_of_input;
    unsigned char byte = 0;
    DWORD got = 0;
    if (::ReadFile(input_, &byte, 1, &got, nullptr) && got == 1) return byte;
    ended_ = true;
    return end_of_input;
}

}  // namespace console::win32
