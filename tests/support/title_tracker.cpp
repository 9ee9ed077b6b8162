/*
 * Follows a terminal's byte stream just far enough to know the window title. A state machine takes
 * one byte at a time and gathers the body of a control sequence (ESC [) or a command string (ESC
 * ]) in one shared buffer. A finished command string can set the title, and a finished control
 * sequence can save it on a stack or bring it back.
 */
#include "tests/support/title_tracker.hpp"

#include <charconv>

namespace testing_support {

namespace {

constexpr char escape_byte = '\x1b';

// CAN and SUB abandon a sequence halfway.
bool cancels_sequence(char byte) {
    return byte == '\x18' || byte == '\x1a';
}

// A parameter of a control sequence, with the value a missing one stands for.
int parameter(std::string_view parameters, std::size_t index, int missing) {
    // Drops one field for each index: in "22;2" index 1 leaves "2", while "22" has no second field
    // and gives the missing value.
    for (std::size_t skipped = 0; skipped < index; ++skipped) {
        const auto separator = parameters.find(';');
        if (separator == std::string_view::npos) return missing;
        parameters.remove_prefix(separator + 1);
    }
    parameters = parameters.substr(0, parameters.find(';'));
    int value = missing;
    // from_chars leaves the value alone when it finds no number, so the empty second field of
    // "22;" also gives the missing value.
    std::from_chars(parameters.data(), parameters.data() + parameters.size(), value);
    return value;
}

}  // namespace

void TitleTracker::feed(std::string_view bytes) {
    for (const char byte : bytes) step(byte);
}

void TitleTracker::step(char byte) {
    switch (mode_) {
        case Mode::text:
            if (byte == escape_byte) mode_ = Mode::escape;
            return;
        case Mode::escape:
            // Both kinds of sequence are entered through this state, so clearing here also removes
            // what an abandoned one left behind.
            sequence_.clear();
            if (byte == '[') {
                mode_ = Mode::control_sequence;
            } else if (byte == ']') {
                mode_ = Mode::command_string;
            } else if (byte != escape_byte) {
                mode_ = Mode::text;
            }
            return;
        case Mode::control_sequence:
            if (byte == escape_byte) {
                mode_ = Mode::escape;
            } else if (cancels_sequence(byte)) {
                mode_ = Mode::text;
            } else if (byte >= '\x40' && byte <= '\x7e') {
                // Bytes from 0x40 to 0x7E end a control sequence; the final byte is passed on and
                // not stored.
                mode_ = Mode::text;
                finish_control_sequence(byte);
            } else {
                sequence_ += byte;
            }
            return;
        case Mode::command_string:
            if (byte == '\a') {
                mode_ = Mode::text;
                finish_command_string();
            } else if (byte == escape_byte) {
                mode_ = Mode::command_string_escape;
            } else if (cancels_sequence(byte)) {
                mode_ = Mode::text;
            } else {
                sequence_ += byte;
            }
            return;
        case Mode::command_string_escape:
            if (byte == '\\') {
                mode_ = Mode::text;
                finish_command_string();
            } else {
                // Any other escape abandons the string and starts a sequence of its own.
                mode_ = Mode::escape;
                // The byte is handled again as the one after an ESC, so a '[' here opens a control
                // sequence.
                step(byte);
            }
            return;
    }
}

void TitleTracker::finish_command_string() {
    const std::string_view command = sequence_;
    // Only the first two characters are cut, so "2;a;b" sets the title "a;b".
    if (command.starts_with("0;") || command.starts_with("2;")) title_ = command.substr(2);
}

void TitleTracker::finish_control_sequence(char final_byte) {
    // Requiring a leading digit leaves out sequences with a private marker, such as "?22t".
    if (final_byte != 't' || sequence_.empty() || sequence_.front() < '0' ||
        sequence_.front() > '9') {
        return;
    }
    const int operation = parameter(sequence_, 0, 0);
    const int which = parameter(sequence_, 1, 0);
    const bool affects_title = which == 0 || which == 2;  // 1 names the icon label alone
    if (!affects_title) return;
    if (operation == 22) {
        saved_titles_.push_back(title_);
    } else if (operation == 23 && !saved_titles_.empty()) {
        title_ = saved_titles_.back();
        saved_titles_.pop_back();
    }
}

}  // namespace testing_support
