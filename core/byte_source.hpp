// Where verse bytes come from: a file in the programs, a string in the tests. The readers see
// only this interface, so each platform supplies its own file source.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace core {

struct ReadResult {
    std::size_t count = 0;  // bytes placed in the buffer; 0 with error 0 is the end
    int error = 0;          // the operating system's error number, 0 when the read worked
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual ReadResult read(std::span<char> buffer) = 0;
};

// Bytes held in memory; an optional error number is reported once they are used up.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, int error_at_end = 0)
        : bytes_(bytes), error_at_end_(error_at_end) {}
    ReadResult read(std::span<char> buffer) override;
    // How many bytes the reader has taken so far: shows that a reader stopped early.
    std::size_t consumed() const { return consumed_; }

private:
    std::string_view bytes_;
    int error_at_end_;
    std::size_t consumed_ = 0;
};

}  // namespace core
