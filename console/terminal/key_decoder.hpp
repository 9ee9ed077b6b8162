// Turns the bytes a terminal sends for key presses into key events. A pure state machine: the
// caller reads the bytes and tells it when a short wait for the next byte passed without one,
// which is how a lone Escape is told from the start of a key sequence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/key_event.hpp"
#include "core/utf8.hpp"

namespace console::terminal {

class KeyDecoder {
public:
    // Appends the keys this byte completes, if any.
    void feed(unsigned char byte, std::vector<KeyEvent>& out);
    // No byte followed within the wait: a pending Escape is the Escape key, an unfinished key
    // sequence or character is dropped.
    void timeout(std::vector<KeyEvent>& out);
    // True while the bytes so far need more bytes or a timeout to be decided.
    bool waiting() const { return state_ != State::ground; }

private:
    enum class State : std::uint8_t {
        ground,
        escape,      // ESC
        alt_escape,  // ESC ESC: Alt+Escape, or Alt with the key sequence that follows
        csi,         // ESC [ and its parameter and intermediate bytes
        linux_csi,   // ESC [ [
        ss3,         // ESC O and its parameter bytes
        overlong,    // a CSI sequence past its cap, swallowed up to its final byte
        utf8,        // a UTF-8 character that needs continuation bytes
    };

    void feed_ground(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_escape(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_alt_escape(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_csi(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_linux_csi(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_ss3(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_overlong(unsigned char byte, std::vector<KeyEvent>& out);
    void feed_utf8(unsigned char byte, std::vector<KeyEvent>& out);

    // Ends what was pending without a key and decodes the byte as the first of a new key.
    void restart(unsigned char byte, std::vector<KeyEvent>& out);
    void start_sequence(State state, bool with_alt);
    // Appends a key sequence's key, with Alt when an Escape came before the sequence.
    void emit_sequence_key(std::optional<KeyEvent> key, std::vector<KeyEvent>& out) const;
    // Keeps a parameter or intermediate byte; false when the sequence is past its cap.
    bool keep(unsigned char byte);
    std::string_view kept() const { return {kept_.data(), kept_length_}; }
    // Starts a UTF-8 character at its lead byte; false for a byte that cannot lead one.
    bool start_utf8(unsigned char lead, bool with_alt);

    State state_ = State::ground;

    // Every key sequence we know is far shorter; the cap only bounds what an unknown one costs.
    static constexpr std::size_t max_kept = 16;
    std::array<char, max_kept> kept_{};
    std::size_t kept_length_ = 0;
    bool sequence_alt_ = false;

    core::Utf8Decoder utf8_;
    bool utf8_alt_ = false;
};

}  // namespace console::terminal
