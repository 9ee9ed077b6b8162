#include "console/pc/console.hpp"

#include "console/pc/byte_rules.hpp"

namespace console {

namespace {

constexpr int escape = 27;

}  // namespace

PcConsole::PcConsole(Screen& screen, KeySource& keys, Display* display, Clock::time_point (*now)())
    : screen_(screen),
      keys_(keys),
      display_(display),
      now_(now),
      normal_(screen.attribute().without_blink()) {}

void PcConsole::clrscr() {
    screen_.clear();
    changed();
}

int PcConsole::getch() {
    present();
    const int code = keys_.read_code();
    return code == end_of_input ? escape : code;
}

void PcConsole::setclr(int v) {
    screen_.set_attribute(screen_.attribute().with_foreground(v));
}

void PcConsole::setbk(int v) {
    screen_.set_attribute(screen_.attribute().with_background(v));
}

text_info PcConsole::gettextinfo() const {
    return describe(screen_, normal_);
}

void PcConsole::write_library(std::string_view bytes) {
    for (const char byte : bytes) console::write_library(screen_, static_cast<unsigned char>(byte));
    changed();
}

void PcConsole::write_device(std::string_view bytes) {
    for (const char byte : bytes) console::write_device(screen_, static_cast<unsigned char>(byte));
    changed();
}

void PcConsole::present() {
    if (!drawn_ || display_ == nullptr) return;
    display_->show(screen_);
    behind_ = false;
}

// The display catches up once the model has been ahead of it for a whole frame interval.
void PcConsole::changed() {
    drawn_ = true;
    const Clock::time_point now = now_();
    if (!behind_) {
        behind_ = true;
        behind_since_ = now;
    } else if (now - behind_since_ >= frame_interval) {
        present();
    }
}

}  // namespace console
