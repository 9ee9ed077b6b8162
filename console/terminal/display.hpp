// A terminal as the display of the PC screen model.
#pragma once

#include <utility>

#include "console/device.hpp"
#include "console/pc/screen.hpp"
#include "console/terminal/pc_renderer.hpp"

namespace console::terminal {

class TerminalDisplay final : public Display {
public:
    TerminalDisplay(int fd, TerminalProfile profile) : fd_(fd), renderer_(std::move(profile)) {}

    // Sends one frame in one write. Output to a terminal reports no errors: after a hang-up
    // the frames go nowhere.
    void show(const Screen& screen) override;

private:
    int fd_;
    PcRenderer renderer_;
};

// The terminal's columns and rows; 80 by 25 when it cannot tell.
std::pair<int, int> terminal_size(int fd);

}  // namespace console::terminal
