// The line store of winmirt: 100 length-prefixed slots of at most 80 characters each.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

// One stored line, kept byte for byte as read: a length and room for the longest line.
struct EightyColumnSlot {
    static constexpr int width = 80;

    std::uint8_t length = 0;
    std::array<char, width> text{};
};

struct EightyColumnStore {
    static constexpr int slot_count = 100;

    // Indexed by slot number: slot 0 is never used, stored lines occupy slots 1 to 100.
    std::array<EightyColumnSlot, slot_count + 1> lines{};
    // The slot the next read fills: the number of stored lines plus one (1 to 101).
    std::int16_t lncntr = 1;
    // The length of the widest stored line, but at least 1.
    std::int16_t howwide = 1;

    // The stored text of a slot, exactly its length bytes (zero bytes included).
    std::string_view text(int slot) const {
        assert(slot >= 0 && slot <= slot_count);
        const EightyColumnSlot& line = lines[static_cast<std::size_t>(slot)];
        return {line.text.data(), line.length};
    }
};

}  // namespace core
