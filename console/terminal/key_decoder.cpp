/*
 * Splits the terminal's byte stream into key events, one byte per call, with all progress held in
 * state_ between calls. feed() hands the byte to the handler of the current state, which appends a
 * key, moves to another state or keeps collecting. Parameter bytes gather in kept_ until a final
 * byte arrives, when csi_key(), ss3_key() or linux_console_key() looks the sequence up. A byte
 * that cannot continue what is pending goes through restart(), so it still counts as the start of
 * the next key. timeout() settles whatever is unfinished and returns to ground.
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

bool is_parameter(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}
// '$' (0x24) falls in this range, so feed_csi() has to test for rxvt's ending before it asks this.
bool is_intermediate(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}
bool is_final(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// Empty text is no number, so a '$' straight after ESC [ is kept as an intermediate byte instead
// of ending the sequence.
bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char byte : text) {
        if (byte < '0' || byte > '9') return false;
    }
    return true;
}

}  // namespace

void KeyDecoder::feed(unsigned char byte, std::vector<KeyEvent>& out) {
    switch (state_) {
        case State::ground:
            return feed_ground(byte, out);
        case State::escape:
            return feed_escape(byte, out);
        case State::alt_escape:
            return feed_alt_escape(byte, out);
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

// kept_ and utf8_ may hold leftovers afterwards; start_sequence() and start_utf8() reset them
// before their next use.
void KeyDecoder::timeout(std::vector<KeyEvent>& out) {
    if (state_ == State::escape) out.push_back(character_key(escape));
    if (state_ == State::alt_escape) out.push_back(character_key(escape, modifier::alt));
    state_ = State::ground;
}

void KeyDecoder::feed_ground(unsigned char byte, std::vector<KeyEvent>& out) {
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == del) {
        out.push_back(character_key(backspace));
    } else if (byte < 0x80) {
        // Control bytes go out as their own code: Enter's 0x0D becomes character 13.
        out.push_back(character_key(byte));
    } else {
        start_utf8(byte, false);  // a byte that cannot start a character is dropped
    }
}

// Escape and the byte that follows it at once are one key: Alt with that key, as terminals send
// Alt chords. Only a pause after the Escape makes it the Escape key.
void KeyDecoder::feed_escape(unsigned char byte, std::vector<KeyEvent>& out) {
    // Ground is the default for the branches that emit a key at once; the others overwrite it.
    state_ = State::ground;
    if (byte == '[') return start_sequence(State::csi, false);
    if (byte == 'O') return start_sequence(State::ss3, false);
    if (byte == escape) {
        state_ = State::alt_escape;
    } else if (byte == del) {
        out.push_back(character_key(backspace, modifier::alt));
    } else if (byte < 0x80) {
        out.push_back(character_key(byte, modifier::alt));
    } else {
        start_utf8(byte, true);  // Alt with a byte that cannot start a character is no key
    }
}

// Some terminals send Alt with a cursor or function key as Escape and the key's sequence.
void KeyDecoder::feed_alt_escape(unsigned char byte, std::vector<KeyEvent>& out) {
    if (byte == '[') return start_sequence(State::csi, true);
    if (byte == 'O') return start_sequence(State::ss3, true);
    // A third Escape ends up here: the first two become Alt+Escape, and the third starts a new
    // pending Escape.
    out.push_back(character_key(escape, modifier::alt));
    restart(byte, out);
}

void KeyDecoder::feed_csi(unsigned char byte, std::vector<KeyEvent>& out) {
    // '[' is also a final byte, so this test must come before is_final(), and it holds only
    // directly after ESC [.
    if (byte == '[' && kept_length_ == 0) {
        state_ = State::linux_csi;
    } else if (byte == '$' && all_digits(kept())) {
        // rxvt ends a shifted key with '$', which elsewhere is an intermediate byte.
        emit_sequence_key(csi_key(kept(), static_cast<char>(byte)), out);
        // ESC [ 23 $ arrives here with "23" kept and gives Shift+F11.
        state_ = State::ground;
    } else if (is_parameter(byte) || is_intermediate(byte)) {
        // The byte that does not fit is dropped, and no key will come of this sequence.
        if (!keep(byte)) state_ = State::overlong;
    } else if (is_final(byte)) {
        // For ESC [ 1;5A the kept text is "1;5" and the final byte 'A', which gives Ctrl+Up.
        emit_sequence_key(csi_key(kept(), static_cast<char>(byte)), out);
        state_ = State::ground;
    } else {
        // A control byte, DEL or a byte from 0x80 up breaks the sequence off; an Escape among them
        // opens a new one.
        restart(byte, out);
    }
}

void KeyDecoder::feed_linux_csi(unsigned char byte, std::vector<KeyEvent>& out) {
    if (is_final(byte)) {
        // One byte decides: 'A' gives F1 and 'E' F5, while other final bytes give no key.
        emit_sequence_key(linux_console_key(static_cast<char>(byte)), out);
        state_ = State::ground;
    } else {
        restart(byte, out);
    }
}

void KeyDecoder::feed_ss3(unsigned char byte, std::vector<KeyEvent>& out) {
    if (is_parameter(byte)) {
        if (!keep(byte)) state_ = State::overlong;
    } else if (is_final(byte)) {
        emit_sequence_key(ss3_key(kept(), static_cast<char>(byte)), out);
        state_ = State::ground;
    } else {
        // Intermediate bytes end up here too, unlike in feed_csi(), so a space after ESC O is
        // decoded as a space key.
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
            // The byte that broke the character off may be a key itself or lead another character,
            // so it is decoded again from ground.
            return restart(byte, out);
        case core::Utf8Decoder::Step::character:
            out.push_back(
                character_key(utf8_.character(), utf8_alt_ ? modifier::alt : Modifiers{}));
            state_ = State::ground;
            return;
    }
}

void KeyDecoder::restart(unsigned char byte, std::vector<KeyEvent>& out) {
    // feed_ground() sets the state only when a byte opens something longer, so ground must be in
    // place before the call.
    state_ = State::ground;
    feed_ground(byte, out);
}

void KeyDecoder::start_sequence(State state, bool with_alt) {
    state_ = state;
    kept_length_ = 0;
    sequence_alt_ = with_alt;
}

void KeyDecoder::emit_sequence_key(std::optional<KeyEvent> key, std::vector<KeyEvent>& out) const {
    // An unknown sequence is swallowed whole; its bytes never turn into character keys.
    if (!key) return;
    // Alt joins the modifiers the sequence carries: ESC ESC [ 1;5A is Ctrl+Alt+Up.
    if (sequence_alt_) key->modifiers = key->modifiers | modifier::alt;
    out.push_back(*key);
}

bool KeyDecoder::keep(unsigned char byte) {
    if (kept_length_ == kept_.size()) return false;
    kept_[kept_length_++] = static_cast<char>(byte);
    return true;
}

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
