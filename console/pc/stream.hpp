// scrn, the colour program's console stream: unbuffered, written in the current attribute,
// with manipulators for the colours and the clear.
#pragma once

#include <ostream>

#include "console/model/attribute.hpp"
#include "console/pc/console.hpp"
#include "console/pc/text_info.hpp"

namespace console::pc {

extern std::ostream scrn;

// Binds scrn and the console operations to a PC console for the rest of the process.
void use_pc_console(PcConsole& console);

// The PC console in use; only valid after use_pc_console.
PcConsole& pc_console();

// scrn << setclr(v): foreground and blink from v, background kept.
struct setclr {
    constexpr explicit setclr(int v) : value(v) {}
    constexpr explicit setclr(model::Colour colour) : value(model::number(colour)) {}
    int value;
};
// scrn << setbk(v): background v AND 7, foreground and blink kept.
struct setbk {
    constexpr explicit setbk(int v) : value(v) {}
    constexpr explicit setbk(model::Colour colour) : value(model::number(colour)) {}
    int value;
};
std::ostream& operator<<(std::ostream& stream, setclr colour);
std::ostream& operator<<(std::ostream& stream, setbk colour);

// scrn << clrscr: clears the screen in the current attribute.
std::ostream& clrscr(std::ostream& stream);

void gettextinfo(text_info* into);

}  // namespace console::pc
