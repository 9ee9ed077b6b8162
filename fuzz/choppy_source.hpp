// Verse bytes handed out in reads of a chosen size, with an optional error once they are used
// up: the reads a file, a pipe or a failing device gives a reader.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/byte_source.hpp"

namespace fuzzing {

class ChoppySource final : public core::ByteSource {
public:
    ChoppySource(std::string_view bytes, std::size_t read_size, int error_at_end)
        : bytes_(bytes), read_size_(read_size), error_at_end_(error_at_end) {}

    core::ReadResult read(std::span<char> buffer) override {
        const std::size_t count = std::min({buffer.size(), read_size_, bytes_.size() - consumed_});
        if (count == 0 && error_at_end_ != 0) return {0, error_at_end_};
        std::memcpy(buffer.data(), bytes_.data() + consumed_, count);
        consumed_ += count;
        return {count, 0};
    }

    std::size_t consumed() const { return consumed_; }

private:
    std::string_view bytes_;
    std::size_t read_size_;
    int error_at_end_;
    std::size_t consumed_ = 0;
};

}  // namespace fuzzing
