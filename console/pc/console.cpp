#include "console/pc/console.hpp"

#include "console/model/pc_byte_rules.hpp"
#include "core/control_bytes.hpp"

namespace console::pc {

PcConsole::PcConsole(model::Screen& screen, KeySource& keys, Display* display,
                     Clock::time_point (*now)())
    : screen_(screen),
      keys_(keys),
      display_(display),
      pacer_(now),
      normal_(screen.attribute().without_blink()) {}

// A clear takes the size the display has now: a page started after the terminal was resized
// fills it, as a PC's mode set fills the new mode's screen.
void PcConsole::clrscr() {
    const std::optional<std::pair<int, int>> size =
        display_ != nullptr ? display_->size() : std::nullopt;
    if (size) {
        screen_.clear_to_size(size->first, size->second);
    } else {
        screen_.clear();
    }
    changed();
}

// A prompt already answered by a key typed ahead needs no frame: the next page replaces what it
// would show, so a paste of thousands of keys sends the page that stands when they run out, and
// a frame an interval while they last.
int PcConsole::getch() {
    used();
    if (!keys_.answer_waiting()) present();
    const int code = keys_.read_code();
    return code == end_of_input ? core::control::escape : code;
}

void PcConsole::setclr(int v) {
    // Bit 7 of v sets blink: 0x8C over attribute 0x17 gives 0x9C.
    screen_.set_attribute(screen_.attribute().with_foreground(v));
}

void PcConsole::setbk(int v) {
    screen_.set_attribute(screen_.attribute().with_background(v));
}

text_info PcConsole::gettextinfo() const {
    return describe(screen_, normal_);
}

void PcConsole::write_library(std::string_view bytes) {
    for (const char byte : bytes) model::write_library(screen_, static_cast<unsigned char>(byte));
    changed();
}

void PcConsole::write_device(std::string_view bytes) {
    for (const char byte : bytes) model::write_device(screen_, static_cast<unsigned char>(byte));
    changed();
}

void PcConsole::present() {
    if (shown_ && shown_->looks_like(screen_)) {
        pacer_.shown();
        return;
    }
    refresh();
}

void PcConsole::refresh() {
    if (!drawn_ || display_ == nullptr) return;
    display_->show(screen_);
    pacer_.shown();
    if (shown_) {
        *shown_ = screen_;
    } else {
        shown_.emplace(screen_);
    }
}

void PcConsole::used() {
    if (!first_use_) return;
    const std::function<void()> first_use = std::move(first_use_);
    first_use_ = nullptr;
    first_use();
}

void PcConsole::changed() {
    used();
    drawn_ = true;
    if (pacer_.changed()) present();
}

}  // namespace console::pc
