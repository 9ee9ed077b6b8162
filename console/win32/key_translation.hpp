// A key press as the Windows console reports it, turned into the key the PC programs know.
#pragma once

#include <windows.h>

#include <optional>

#include "console/key_event.hpp"

namespace console::win32 {

// Keys without a character are known by their virtual key, and so is Escape, which some
// consoles report without its character. Key releases, modifiers alone and keys that type
// nothing give no key. AltGr (Ctrl and Alt together) types a plain character.
std::optional<KeyEvent> key_event_of(const KEY_EVENT_RECORD& record);

}  // namespace console::win32
