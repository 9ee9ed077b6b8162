/*
 * Passes the bytes TextStreamBuf delivers on to a console held by reference, which must outlive
 * the buffer.
 */
#include "console/window/stream_buf.hpp"

namespace console {

WindowStreamBuf::WindowStreamBuf(WindowConsole& console, std::size_t capacity, LineEnds line_ends)
    : TextStreamBuf(capacity, line_ends), console_(console) {}

void WindowStreamBuf::deliver(std::string_view bytes) {
    console_.write(bytes);
}

}  // namespace console
