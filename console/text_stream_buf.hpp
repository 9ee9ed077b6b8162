// The buffer behind an output stream: the bytes are handed on when the buffer fills, at every
// flush, or at once when it has none. A text stream writes each '\n' as carriage return plus
// line feed; a stream that writes bytes as they are leaves line ends to its writer.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace console {

enum class LineEnds { crlf, as_written };

class TextStreamBuf : public std::streambuf {
public:
    // A capacity of 0 hands every write on at once.
    explicit TextStreamBuf(std::size_t capacity, LineEnds line_ends = LineEnds::crlf)
        : capacity_(capacity), line_ends_(line_ends) {}
    ~TextStreamBuf() override = default;

    // The error number of the first hand-over that failed, 0 while none has. A failed hand-over
    // loses its bytes and the stream goes on, so whoever reports errors asks here.
    int first_error() const { return first_error_; }

    // Whether the bytes reach a screen that shows them in the program's own character set (the
    // PC screen, the text window), rather than a file, a pipe or a device that reads them as
    // text of its own.
    virtual bool shows_program_characters() const { return false; }

protected:
    virtual void deliver(std::string_view bytes) = 0;
    // Keeps the first failure a hand-over reports (0: it worked).
    void note_error(int error) {
        if (first_error_ == 0) first_error_ = error;
    }

    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    void append(std::string_view bytes);
    void hand_on();

    std::size_t capacity_;
    LineEnds line_ends_;
    std::string pending_;
    // The bytes being handed on, out of pending_ while the hand-over runs.
    std::string handing_on_;
    int first_error_ = 0;
};

}  // namespace console
