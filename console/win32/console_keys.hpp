// Key sources of the PC console on Windows: the console's input events, and a standard input
// that is not the console, where every byte is a key code.
#pragma once

#include <windows.h>

#include "console/device.hpp"
#include "console/win32/key_translation.hpp"

namespace console::win32 {

// Reads the console's key events with line editing, echo and the console's own Ctrl+C handling
// off, from construction to destruction, so keys typed before the first read are kept. A Ctrl+C
// that the console still reports as a signal is put back into the input as the key Ctrl+C.
class ConsoleKeys final : public KeySource {
public:
    explicit ConsoleKeys(HANDLE input);
    ConsoleKeys(const ConsoleKeys&) = delete;
    ConsoleKeys& operator=(const ConsoleKeys&) = delete;
    ~ConsoleKeys() override;
    int read_code() override;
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
