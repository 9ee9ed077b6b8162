// The line store: the table the verse loader fills once and every page draws from.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

// Number of slots in the store and bytes in each slot (99 characters and a closing zero).
inline constexpr int MAX = 100;

// The highest slot the loader ever reads into; its piece is never counted.
inline constexpr int last_slot = MAX - 1;

using Slot = std::array<char, MAX>;

struct LineStore {
    // Slot 0 is never written and stays the empty line; stored lines start at slot 1.
    std::array<Slot, MAX> lines{};
    // The slot the next read fills: the number of stored lines plus one.
    std::int16_t lncntr = 1;
    // The length of the longest stored line, but at least 1.
    std::int16_t howwide = 1;

    // The text of a slot up to its first zero byte.
    std::string_view text(int slot) const;
};

// The store of this process, filled by prep and only read afterwards.
extern LineStore store;

// The stop flag of the page loops: prep clears it, a page that reads Escape sets it.
extern std::uint8_t nomore;

}  // namespace core
