/*
 * Decodes terminal input one byte at a time: feed() hands each byte to the handler of the current
 * state, which appends finished keys to the caller's vector and picks the next state. Plain bytes
 * become keys at once, while Escape and UTF-8 lead bytes open a state that lasts until a final
 * byte, a complete character, a byte that does not fit, or timeout(). Sequence bytes collect in a
 * fixed buffer, and the lookups from key_sequences.hpp turn them and the final byte into a key.
 */
#include "console/terminal/key_decoder.hpp"

#include <optional>

#include "console/terminal/key_sequences.hpp"
#include "core/control_bytes.hpp"

namespace console::terminal {

namespace {

using core::control::escape;
constexpr unsigned char del = 0x7F;
constexpr char32_t backspace = core::control::back_space;

bool is_printable_ascii(unsigned char byte) {
    return byte >= 0x20 && byte < del;
}
bool is_parameter(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
bool is_intermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool is_final(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// Empty text is not a number, so a '$' straight after ESC [ is kept as an intermediate byte.
bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char byte : text) {
        if (byte < '0' || byte > '9') return false;
    }
    return true;
}

// A sequence the lookup has no key for ends here silently; its bytes never turn into typed
// characters.
void emit(std::optional<KeyEvent> key, std::vector<KeyEvent>& out) {
    if (key) out.push_back(*key);
}

}  // namespace

void KeyDecoder::feed(unsigned char byte, std::vector<KeyEvent>& out) {
    switch (state_) {
        case State::ground:
            return feed_ground(byte, out);
        case State::escape:
            return feed_escape(byte, out);
        case State::csi:
            return feed_csi(byte, out);
        case State::linux_csi:
            return feed_linux_csi(byte, out);
        case State::ss3:
            return feed_ss3(byte, out);
        case State::overlong:
            return feed_overlong(byte, out);
        case State::utf8:
            return feed_utf8(byte, out);
    }
}

// Kept bytes and a half-read character may stay behind, because start_sequence() and start_utf8()
// reset them before the next use.
void KeyDecoder::timeout(std::vector<KeyEvent>& out) {
    if (state_ == State::escape) out.push_back(character_key(escape));
    state_ = State::ground;
}

void KeyDecoder::feed_ground(unsigned char byte, std::vector<KeyEvent>& out) {
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == del) {
        out.push_back(character_key(backspace));
    } else if (byte < 0x80) {
        out.push_back(character_key(byte));
    } else {
        start_utf8(byte, false);  // a byte that cannot start a character is dropped
    }
}

// '[' and 'O' must be tested before the printable range that holds them, so Alt with either is
// read as a sequence start, and a timeout then drops it.
void KeyDecoder::feed_escape(unsigned char byte, std::vector<KeyEvent>& out) {
    if (byte == '[') return start_sequence(State::csi);
    if (byte == 'O') return start_sequence(State::ss3);
    if (is_printable_ascii(byte)) {
        out.push_back(character_key(byte, modifier::alt));
        state_ = State::ground;
        return;
    }
    if (byte >= 0x80 && start_utf8(byte, true)) return;
    // Escape followed by a control byte, another Escape included, is two keys.
    out.push_back(character_key(escape));
    // ESC ESC [ A gives an Escape key, then the second ESC opens the sequence that 'A' ends.
    restart(byte, out);
}

// The order of tests matters: '[' is also a final byte and '$' an intermediate one. ESC [ 2 3 $
// ends at the '$' with "23" kept, but after "?1" the '$' is kept, since '?' is no digit.
void KeyDecoder::feed_csi(unsigned char byte, std::vector<KeyEvent>& out) {
    if (byte == '[' && kept_length_ == 0) {
        state_ = State::linux_csi;
    } else if (byte == '$' && all_digits(kept())) {
        // rxvt ends a shifted key with '$', which elsewhere is an intermediate byte.
        emit(csi_key(kept(), static_cast<char>(byte)), out);
        state_ = State::ground;
    } else if (is_parameter(byte) || is_intermediate(byte)) {
        // The seventeenth byte finds the buffer full; from then on the sequence can yield no key.
        if (!keep(byte)) state_ = State::overlong;
    } else if (is_final(byte)) {
        emit(csi_key(kept(), static_cast<char>(byte)), out);
        state_ = State::ground;
    } else {
        // A control byte or one from 0x7F up drops the sequence but is itself decoded, so an ESC
        // here starts afresh.
        restart(byte, out);
    }
}

void KeyDecoder::feed_linux_csi(unsigned char byte, std::vector<KeyEvent>& out) {
    if (is_final(byte)) {
        emit(linux_console_key(static_cast<char>(byte)), out);
        state_ = State::ground;
    } else {
        restart(byte, out);
    }
}

// Intermediate bytes are not accepted here: a space after ESC O drops the sequence and comes out
// as a space key.
void KeyDecoder::feed_ss3(unsigned char byte, std::vector<KeyEvent>& out) {
    if (is_parameter(byte)) {
        if (!keep(byte)) state_ = State::overlong;
    } else if (is_final(byte)) {
        emit(ss3_key(kept(), static_cast<char>(byte)), out);
        state_ = State::ground;
    } else {
        restart(byte, out);
    }
}

void KeyDecoder::feed_overlong(unsigned char byte, std::vector<KeyEvent>& out) {
    if (is_final(byte)) {
        state_ = State::ground;
    } else if (!is_parameter(byte) && !is_intermediate(byte)) {
        restart(byte, out);
    }
}

void KeyDecoder::feed_utf8(unsigned char byte, std::vector<KeyEvent>& out) {
    switch (utf8_.feed(byte)) {
        case core::Utf8Decoder::Step::inside:
            return;
        case core::Utf8Decoder::Step::error:
            // The byte that broke the character may be a key itself: 0xC3 followed by 'A' loses
            // 0xC3 and gives 'A'.
            return restart(byte, out);
        case core::Utf8Decoder::Step::character:
            out.push_back(
                character_key(utf8_.character(), utf8_alt_ ? modifier::alt : Modifiers{}));
            state_ = State::ground;
            return;
    }
}

// The state must be ground before the byte is decoded, as feed_ground() may move on to another
// state.
void KeyDecoder::restart(unsigned char byte, std::vector<KeyEvent>& out) {
    state_ = State::ground;
    feed_ground(byte, out);
}

void KeyDecoder::start_sequence(State state) {
    state_ = state;
    kept_length_ = 0;
}

bool KeyDecoder::keep(unsigned char byte) {
    if (kept_length_ == kept_.size()) return false;
    kept_[kept_length_++] = static_cast<char>(byte);
    return true;
}

// Both callers pass only bytes from 0x80 up. On false the state is already ground, and
// feed_escape() still has its Escape to report.
bool KeyDecoder::start_utf8(unsigned char lead, bool with_alt) {
    // A character the last timeout cut off is forgotten.
    utf8_ = {};
    if (utf8_.feed(lead) != core::Utf8Decoder::Step::inside) {
        state_ = State::ground;
        return false;
    }
    utf8_alt_ = with_alt;
    state_ = State::utf8;
    return true;
}

}  // namespace console::terminal
