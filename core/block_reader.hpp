// The bytes of a source as a reader takes them: one block at a time, so a line that spans two
// blocks reads as if the source were one piece, and a large file costs no more than the blocks
// a reader takes from it. The first failed read is kept: the source is not asked again.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "core/byte_source.hpp"

namespace core {

template <std::size_t block_size>
class BlockReader {
public:
    explicit BlockReader(ByteSource& source) : source_(source) {}

    // Makes sure an unread byte waits in the block. False at the end of the source and after
    // a failed read.
    bool fill() {
        if (position_ < filled_) return true;
        if (error_ != 0) return false;
        const ReadResult result = source_.read(block_);
        position_ = 0;
        filled_ = result.error == 0 ? result.count : 0;
        error_ = result.error;
        return filled_ > 0;
    }

    // The bytes of the block not taken yet; the next one first.
    std::span<const char> unread() const {
        return std::span<const char>(block_).subspan(position_, filled_ - position_);
    }
    // Takes bytes from the front of the unread ones.
    void take(std::size_t count) { position_ += count; }

    // The error number of the read that failed, 0 while every read worked.
    int error() const { return error_; }

private:
    ByteSource& source_;
    std::array<char, block_size> block_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    int error_ = 0;
};

}  // namespace core
