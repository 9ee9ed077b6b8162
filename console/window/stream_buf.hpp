// The buffer of a standard stream bound to a text window: the bytes reach the window at a
// flush, when the buffer fills, or at once without a buffer.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/text_stream_buf.hpp"
#include "console/window/console.hpp"

namespace console {

class WindowStreamBuf final : public TextStreamBuf {
public:
    // A capacity of 0 hands every write to the window at once.
    WindowStreamBuf(WindowConsole& console, std::size_t capacity,
                    LineEnds line_ends = LineEnds::crlf);

private:
    void deliver(std::string_view bytes) override;

    WindowConsole& console_;
};

}  // namespace console
