// A terminal without background-colour erase, as GNU screen is in its default settings: an
// erase fills the cells with the default background, whatever background the text has. The
// emulator the tests use always erases in the current background, so the bytes a program sends
// are rewritten here to show what such a terminal shows: the background goes to the default for
// every erase and comes back after it.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class EraseInDefaultBackground {
public:
    // The bytes to feed the emulator instead; a control sequence cut between two calls is held
    // back until its end arrives.
    std::string filter(std::string_view bytes);

private:
    void finish_sequence(std::string& out);
    void follow_colours(std::string_view parameters);

    enum class Mode { text, escape, control_sequence };
    Mode mode_ = Mode::text;
    std::string sequence_;    // the bytes of the control sequence being read, ESC [ included
    std::string background_;  // the SGR parameters of the background now, "" for the default
};

}  // namespace testing_support
