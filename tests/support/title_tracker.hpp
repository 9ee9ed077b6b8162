// The window title as a terminal keeps it, read from the bytes a program sends: OSC 0 and OSC 2
// set it, CSI 22 t saves it on a stack and CSI 23 t brings the saved one back. The emulator's own
// title report loses a title whose bytes arrive in two reads, and it has no title stack, so the
// title is followed here over the whole stream.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TitleTracker {
public:
    void feed(std::string_view bytes);
    const std::string& title() const { return title_; }

private:
    enum class Mode { text, escape, control_sequence, command_string, command_string_escape };

    void step(char byte);
    void finish_command_string();
    void finish_control_sequence(char final_byte);

    Mode mode_ = Mode::text;
    std::string sequence_;  // the parameters of the sequence being read
    std::string title_;
    std::vector<std::string> saved_titles_;
};

}  // namespace testing_support
