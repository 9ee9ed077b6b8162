// The colour byte of a PC text cell: foreground in bits 0-3, background in 4-6, blink in 7.
#pragma once

#include <cstdint>

namespace console::model {

// The 16 colours of the PC text modes, by their numbers.
enum class Colour : std::uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    light_grey,
    dark_grey,
    light_blue,
    light_green,
    light_cyan,
    light_red,
    light_magenta,
    yellow,
    white,
};

// A colour's number, 0 to 15, as an attribute holds it.
constexpr int number(Colour colour) {
    return static_cast<int>(colour);
}

class Attribute {
public:
    constexpr Attribute() = default;
    constexpr explicit Attribute(std::uint8_t value) : value_(value) {}
    constexpr Attribute(int foreground, int background)
        : value_(static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4))) {}
    constexpr Attribute(Colour foreground, Colour background)
        : Attribute(number(foreground), number(background)) {}

    constexpr std::uint8_t value() const { return value_; }
    constexpr int foreground() const { return value_ & 0x0F; }
    constexpr int background() const { return (value_ >> 4) & 0x07; }
    constexpr bool blink() const { return (value_ & 0x80) != 0; }

    // The foreground and blink bits come from v, the background is kept.
    constexpr Attribute with_foreground(int v) const {
        return Attribute(static_cast<std::uint8_t>((value_ & 0x70) | (v & 0x8F)));
    }
    // The background becomes v AND 7; foreground and blink are kept.
    constexpr Attribute with_background(int v) const {
        return Attribute(static_cast<std::uint8_t>((value_ & 0x8F) | ((v * 16) & 0x70)));
    }
    constexpr Attribute without_blink() const {
        return Attribute(static_cast<std::uint8_t>(value_ & 0x7F));
    }

    friend constexpr bool operator==(Attribute, Attribute) = default;

private:
    std::uint8_t value_ = 0x07;
};

inline constexpr Attribute light_grey_on_black{Colour::light_grey, Colour::black};

}  // namespace console::model
