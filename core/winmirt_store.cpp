/*
 * Returns a view into the slot's own bytes, cut at its length, without copying.
 */
#include "core/winmirt_store.hpp"

#include <cassert>

namespace core {

std::string_view EightyColumnStore::text(int slot) const {
    assert(slot >= 0 && slot <= slot_count);
    const EightyColumnSlot& line = lines[static_cast<std::size_t>(slot)];
    return {line.text.data(), line.length};
}

}  // namespace core
