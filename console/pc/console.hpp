// The PC text console: the screen model, the keys that answer it and the display that shows
// it. The display is refreshed the way a monitor shows video memory: before every key wait, at
// the end, and at most every frame interval while output goes on, so a page written at once
// costs one frame, and a key wait after output that changed nothing to look at costs none.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "console/device.hpp"
#include "console/frame_pacer.hpp"
#include "console/model/screen.hpp"
#include "console/pc/text_info.hpp"
#include "console/text_stream_buf.hpp"

namespace console::pc {

class PcConsole final : public Console {
public:
    using Clock = FramePacer::Clock;

    // The display may be null: then the console is a model only.
    PcConsole(model::Screen& screen, KeySource& keys, Display* display,
              Clock::time_point (*now)() = &Clock::now);

    void clrscr() override;
    // Shows the screen, unless a key typed ahead answers at once, then waits for a key. Once
    // the keyboard has no more input every read gives Escape, so a run whose keys run out ends
    // as if the user had pressed it.
    int getch() override;

    void setclr(int v);
    void setbk(int v);
    text_info gettextinfo() const;

    // Text from the console library: cells take the current attribute.
    void write_library(std::string_view bytes);
    // Text through the operating system's console device: cells keep their attribute.
    void write_device(std::string_view bytes);

    // Shows the model, if anything was ever drawn on it and it looks different from the last
    // frame.
    void present();
    // Shows the model now, also unchanged: what the display shows is no longer known, or its
    // size changed.
    void refresh();

    // Called once, at the program's first output or key read: whatever it did before (loading
    // its verse) is over.
    void when_first_used(std::function<void()> first_use) { first_use_ = std::move(first_use); }

private:
    void changed();
    void used();

    model::Screen& screen_;
    KeySource& keys_;
    Display* display_;
    FramePacer pacer_;
    model::Attribute normal_;
    bool drawn_ = false;
    std::function<void()> first_use_;
    // The screen as the display last showed it.
    std::optional<model::Screen> shown_;
};

// A standard stream on the PC console: bytes go through the operating system's console device,
// at once, so the text keeps the attribute of the cells it is written into.
class ConsoleDeviceBuf final : public TextStreamBuf {
public:
    explicit ConsoleDeviceBuf(PcConsole& console) : TextStreamBuf(0), console_(console) {}
    bool shows_program_characters() const override { return true; }

private:
    void deliver(std::string_view bytes) override { console_.write_device(bytes); }

    PcConsole& console_;
};

}  // namespace console::pc
