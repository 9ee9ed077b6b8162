// Standard output on the PC console: bytes go through the operating system's console device,
// at once, so the text keeps the attribute of the cells it is written into.
#pragma once

#include "console/pc/console.hpp"
#include "console/text_stream_buf.hpp"

namespace console {

class ConsoleDeviceBuf final : public TextStreamBuf {
public:
    explicit ConsoleDeviceBuf(PcConsole& console) : TextStreamBuf(0), console_(console) {}

private:
    void deliver(std::string_view bytes) override { console_.write_device(bytes); }

    PcConsole& console_;
};

}  // namespace console
