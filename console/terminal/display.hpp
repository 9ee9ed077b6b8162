// A terminal as the display of the PC screen model.
#pragma once

#include <utility>

#include "console/device.hpp"
#include "console/model/screen.hpp"
#include "console/terminal/inline_renderer.hpp"
#include "console/terminal/pc_renderer.hpp"
#include "console/terminal/session.hpp"

namespace console::terminal {

class TerminalDisplay final : public Display {
public:
    // The session, if any, tells when the terminal was taken again after a stop.
    TerminalDisplay(int fd, TerminalProfile profile, TerminalSession* session = nullptr)
        : fd_(fd),
          inline_renderer_(profile.encoder),
          renderer_(std::move(profile)),
          session_(session) {}

    // Sends one frame in one write: before the model's first clear only the text written on it,
    // from where the shell left the cursor; then the whole screen from the terminal's corner,
    // all of it again when the terminal was taken again after a stop. Output to a terminal reports
    // no errors: after a hang-up the frames go nowhere.
    void show(const model::Screen& screen) override;
    std::optional<std::pair<int, int>> size() const override;
    // What the terminal shows is unknown now: the next frame paints it all.
    void invalidate() { renderer_.invalidate(); }

private:
    int fd_;
    InlineRenderer inline_renderer_;
    PcRenderer renderer_;
    TerminalSession* session_;
};

// The terminal's columns and rows; 80 by 25 when it cannot tell.
std::pair<int, int> terminal_size(int fd);

}  // namespace console::terminal
