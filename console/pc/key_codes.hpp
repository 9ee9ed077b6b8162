// The codes a PC program reads for a key press: a character's code, or 0 and a scan code for
// a key without one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/key_event.hpp"

namespace console::pc {

struct PcKeyCodes {
    std::array<std::uint8_t, 2> codes{};
    std::size_t count = 0;  // 0 for a key the PC has no code for
    friend bool operator==(const PcKeyCodes&, const PcKeyCodes&) = default;
};

// Alt takes precedence over Ctrl and Ctrl over Shift, as on the PC keyboard.
PcKeyCodes pc_key_codes(const KeyEvent& event);

}  // namespace console::pc
