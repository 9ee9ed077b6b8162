/*
 * Serves reads from bytes in memory, advancing consumed_ by what was copied; a stored error is
 * reported once nothing is left to copy.
 */
#include "core/byte_source.hpp"

#include <algorithm>
#include <cstring>

namespace core {

ReadResult MemorySource::read(std::span<char> buffer) {
    const std::size_t count = std::min(buffer.size(), bytes_.size() - consumed_);
    if (count == 0 && error_at_end_ != 0) return {0, error_at_end_};
    std::memcpy(buffer.data(), bytes_.data() + consumed_, count);
    consumed_ += count;
    return {count, 0};
}

}  // namespace core
