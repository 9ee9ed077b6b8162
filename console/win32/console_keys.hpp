// Key sources of the PC console on Windows: the console's input events, and a standard input
// that is not the console, where every byte is a key code.
#pragma once

#include <windows.h>

#include "console/device.hpp"
#include "console/win32/key_translation.hpp"

namespace console::win32 {

// Reads the console's key events with line editing and echo off, from construction to
// destruction, so keys typed before the first read are kept. Until the program has loaded, which
// can take for ever (a pipe whose writer is silent), Ctrl+C is the console's signal and ends the
// process as it ends any other (STATUS_CONTROL_C_EXIT), with the input mode put back; from then on
// the console's own Ctrl+C handling is off, and a Ctrl+C that the console still reports as a signal
// is put back into the input as the key Ctrl+C.
class ConsoleKeys final : public KeySource {
public:
    explicit ConsoleKeys(HANDLE input);
    ConsoleKeys(const ConsoleKeys&) = delete;
    ConsoleKeys& operator=(const ConsoleKeys&) = delete;
    ~ConsoleKeys() override;
    int read_code() override;
    // The program has loaded: Ctrl+C is a key from now on.
    void end_loading();
    // Puts the console's input mode back as it was.
    void restore();

private:
    HANDLE input_;
    DWORD original_mode_ = 0;
    bool mode_changed_ = false;
    KeyEventCodes codes_;
};

// A standard input that is not the console: one byte is one key code; the end of the pipe or
// file, or a failed read, ends the input.
class ByteKeys final : public KeySource {
public:
    explicit ByteKeys(HANDLE input) : input_(input) {}
    int read_code() override;

private:
    HANDLE input_;
    bool ended_ = false;
};

}  // namespace console::win32
