/*
 * Passes terminal output through a small state machine that copies text at once and holds an
 * escape sequence until it is complete. Finished colour sequences update the remembered
 * background, and erase sequences are wrapped using it. Mode, partial sequence and background last
 * between calls, so one object must see a single stream in order.
 */
#include "tests/support/erase_in_default_background.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

namespace {

std::vector<std::string> split_parameters(std::string_view parameters) {
    // Starting with one empty string makes empty input yield one empty parameter, so ESC [ m is
    // read as a reset.
    std::vector<std::string> split(1);
    for (const char byte : parameters) {
        if (byte == ';' || byte == ':') {
            split.emplace_back();
        } else {
            split.back() += byte;
        }
    }
    return split;
}

std::string join(const std::vector<std::string>& parameters, std::size_t from, std::size_t count) {
    std::string joined;
    for (std::size_t index = from; index < from + count && index < parameters.size(); ++index) {
        if (!joined.empty()) joined += ';';
        joined += parameters[index];
    }
    return joined;
}

}  // namespace

std::string EraseInDefaultBackground::filter(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        switch (mode_) {
            case Mode::text:
                if (byte == '\x1b') {
                    mode_ = Mode::escape;
                    sequence_ = byte;
                } else {
                    out += byte;
                }
                break;
            case Mode::escape:
                sequence_ += byte;
                if (byte == '[') {
                    mode_ = Mode::control_sequence;
                } else {
                    out += sequence_;
                    // A second ESC ends the first but may itself begin a sequence: it is taken
                    // back from the output and held, or it would be sent twice.
                    mode_ = byte == '\x1b' ? Mode::escape : Mode::text;
                    if (mode_ == Mode::escape) {
                        out.pop_back();
                        sequence_ = byte;
                    }
                }
                break;
            case Mode::control_sequence:
                sequence_ += byte;
                // Bytes from 0x40 to 0x7E end a control sequence; parameters and intermediate
                // bytes lie below that range.
                if (byte >= 0x40 && byte <= 0x7E) finish_sequence(out);
                break;
        }
    }
    return out;
}

void EraseInDefaultBackground::finish_sequence(std::string& out) {
    mode_ = Mode::text;
    const char final_byte = sequence_.back();
    const std::string_view parameters = std::string_view(sequence_).substr(2, sequence_.size() - 3);
    // Private markers and intermediate bytes give the same final letter another meaning, so such
    // sequences pass through unchanged.
    const bool plain = parameters.find_first_of("?<=>!\"$' ") == std::string_view::npos;
    if (plain && final_byte == 'm') follow_colours(parameters);
    const bool erase = plain && (final_byte == 'J' || final_byte == 'K' || final_byte == 'X');
    if (erase && !background_.empty()) {
        // With background 44, ESC [ K becomes ESC [ 49 m, ESC [ K, ESC [ 44 m.
        out += "\x1b[49m" + sequence_ + "\x1b[" + background_ + "m";
    } else {
        out += sequence_;
    }
}

void EraseInDefaultBackground::follow_colours(std::string_view parameters) {
    const std::vector<std::string> split = split_parameters(parameters);
    for (std::size_t index = 0; index < split.size(); ++index) {
        const std::string& parameter = split[index];
        const int code = parameter.empty() ? 0 : std::stoi(parameter);
        if (code == 0 || code == 49) {
            background_.clear();
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
            background_ = parameter;
        } else if (code == 38 || code == 48) {
            // An extended colour: 5;index or 2;red;green;blue follow.
            const std::size_t count = index + 1 < split.size() && split[index + 1] == "5" ? 2 : 4;
            if (code == 48) background_ = join(split, index, count + 1);
            // Skips the colour's own numbers: in 38;5;44 the 44 is a palette index and must not be
            // taken for a background.
            index += count;
        }
    }
}

}  // namespace testing_support
