// A key press as the Windows console reports it, turned into the key the PC programs know.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

#include "console/key_event.hpp"
#include "console/pc/key_codes.hpp"

namespace console::win32 {

// The key a virtual key names when it types no character: the arrows, the editing keys and F1
// to F12, alike in the console and in the window.
std::optional<Key> named_key_of(unsigned virtual_key);

// Keys without a character are known by their virtual key, and so is Escape, which some
// consoles report without its character. Key releases, modifiers alone and keys that type
// nothing give no key. AltGr (Ctrl and Alt together) types a plain character.
std::optional<KeyEvent> key_event_of(const KEY_EVENT_RECORD& record);

// The PC key codes of console key events, handed out one at a time. A key held down may come
// as one event with a repeat count: each repeat is a key press of its own.
class KeyEventCodes {
public:
    // Takes the next event once the codes of the one before are all handed out.
    void take(const KEY_EVENT_RECORD& record);
    // The next code, or nothing when the events so far are used up.
    std::optional<int> next();

private:
    pc::PcKeyCodes codes_;
    std::size_t next_code_ = 0;
    int presses_left_ = 0;
};

}  // namespace console::win32
