// Verse bytes held in memory, as a reader's source in the tests and the fuzz targets: handed
// out in reads of a chosen size, with an optional error once they are used up, as a file, a pipe
// or a failing device gives them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

#include "core/byte_source.hpp"

namespace testing_support {

class MemorySource final : public core::ByteSource {
public:
    explicit MemorySource(std::string_view bytes, int error_at_end = 0,
                          std::size_t read_size = std::numeric_limits<std::size_t>::max())
        : bytes_(bytes), error_at_end_(error_at_end), read_size_(read_size) {}
    core::ReadResult read(std::span<char> buffer) override {
        const std::size_t count = std::min({buffer.size(), read_size_, bytes_.size() - consumed_});
        if (count == 0 && error_at_end_ != 0) return {0, error_at_end_};
        std::memcpy(buffer.data(), bytes_.data() + consumed_, count);
        consumed_ += count;
        return {count, 0};
    }
    // How many bytes the reader has taken so far: shows that a reader stopped early.
    std::size_t consumed() const { return consumed_; }

private:
    std::string_view bytes_;
    int error_at_end_;
    std::size_t read_size_;
    std::size_t consumed_ = 0;
};

}  // namespace testing_support
