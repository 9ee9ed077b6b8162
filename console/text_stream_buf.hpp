// The buffer behind a text stream: a line end goes out as carriage return plus line feed, and
// the bytes are handed on when the buffer fills, at every flush, or at once when it has none.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace console {

class TextStreamBuf : public std::streambuf {
public:
    // A capacity of 0 hands every write on at once.
    explicit TextStreamBuf(std::size_t capacity) : capacity_(capacity) {}
    ~TextStreamBuf() override = default;

protected:
    virtual void deliver(std::string_view bytes) = 0;

    int_type overflow(int_type byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    void append(std::string_view bytes);
    void hand_on();

    std::size_t capacity_;
    std::string pending_;
};

}  // namespace console
