// Where verse bytes come from: a file in the programs, a string in the tests. The readers see
// only this interface, so each platform supplies its own file source.
#pragma once

#include <cstddef>
#include <span>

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

}  // namespace core
