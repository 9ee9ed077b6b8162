#include "console/text_stream_buf.hpp"

namespace console {

TextStreamBuf::int_type TextStreamBuf::overflow(int_type byte) {
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    const char character = traits_type::to_char_type(byte);
    xsputn(&character, 1);
    return byte;
}

std::streamsize TextStreamBuf::xsputn(const char* bytes, std::streamsize count) {
    std::string_view rest(bytes, static_cast<std::size_t>(count));
    while (line_ends_ == LineEnds::crlf && !rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) break;
        append(rest.substr(0, end));
        append("\r\n");
        rest.remove_prefix(end + 1);
    }
    append(rest);
    if (capacity_ == 0) hand_on();
    return count;
}

int TextStreamBuf::sync() {
    hand_on();
    return 0;
}

// A full buffer goes out in pieces of exactly its capacity, as a fixed buffer would.
void TextStreamBuf::append(std::string_view bytes) {
    while (capacity_ != 0 && pending_.size() + bytes.size() >= capacity_) {
        const std::size_t room = capacity_ - pending_.size();
        pending_.append(bytes.substr(0, room));
        bytes.remove_prefix(room);
        hand_on();
    }
    pending_.append(bytes);
}

// The bytes leave the buffer before they are handed on: a hand-over may end the process (a
// window that takes Ctrl+C while it is handed output), and the exit path flushes this buffer
// again, which must not hand the same bytes on twice. Swapping keeps both buffers' memory.
void TextStreamBuf::hand_on() {
    if (pending_.empty()) return;
    handing_on_.swap(pending_);
    pending_.clear();
    deliver(handing_on_);
    handing_on_.clear();
}

}  // namespace console
