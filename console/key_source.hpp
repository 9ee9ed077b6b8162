// Where the PC key codes of a console come from: the terminal, a pipe, or a test.
#pragma once

namespace console {

// Returned once the keyboard has no more input to give (a hang-up, or the end of a pipe).
inline constexpr int end_of_input = -1;

class KeySource {
public:
    virtual ~KeySource() = default;
    // Waits for the next key code, 0 to 255, or returns end_of_input. A key without a
    // character gives 0 first and its scan code on the next call.
    virtual int read_code() = 0;
};

}  // namespace console
