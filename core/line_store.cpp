/*
 * Holds the shared line store and stop flag; a slot without a zero byte reads as its full size.
 */
#include "core/line_store.hpp"

#include <cstring>

namespace core {

LineStore store;
std::uint8_t nomore = 0;

std::string_view LineStore::text(int slot) const {
    const Slot& bytes = lines[static_cast<std::size_t>(slot)];
    return {bytes.data(), ::strnlen(bytes.data(), bytes.size())};
}

}  // namespace core
