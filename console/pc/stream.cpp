/*
 * Routes scrn's text, the colour manipulators and the clear to the console bound last. That
 * console is looked up at each call, so scrn can be constructed before one is bound but not
 * written to.
 */
#include "console/pc/stream.hpp"

#include <cassert>

#include "console/text_stream_buf.hpp"

namespace console::pc {

namespace {

PcConsole* bound = nullptr;

class ScrnBuf final : public TextStreamBuf {
public:
    ScrnBuf() : TextStreamBuf(0) {}

private:
    void deliver(std::string_view bytes) override { pc_console().write_library(bytes); }
};

// Must stay defined before scrn, so that it is built first and destroyed last.
ScrnBuf scrn_buf;

}  // namespace

std::ostream scrn(&scrn_buf);

void use_pc_console(PcConsole& console) {
    bound = &console;
    install(console);
}

PcConsole& pc_console() {
    assert(bound != nullptr && "the PC console must be bound before it is used");
    return *bound;
}

std::ostream& operator<<(std::ostream& stream, setclr colour) {
    pc_console().setclr(colour.value);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, setbk colour) {
    pc_console().setbk(colour.value);
    return stream;
}

std::ostream& clrscr(std::ostream& stream) {
    pc_console().clrscr();
    return stream;
}

void gettextinfo(text_info* into) {
    *into = pc_console().gettextinfo();
}

}  // namespace console::pc
