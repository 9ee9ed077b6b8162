// The desktop's monospace font, as fontconfig names it, and the cell it gives the text window.
#pragma once

#include <future>
#include <memory>
#include <utility>

#include "console/desktop/sdl.hpp"

namespace console::desktop {

// SDL_ttf, started for as long as this lives. SDL_ttf counts its starts.
class TtfLibrary {
public:
    TtfLibrary() : started_(TTF_Init() == 0) {}
    ~TtfLibrary() {
        if (started_) TTF_Quit();
    }
    TtfLibrary(TtfLibrary&& other) noexcept : started_(std::exchange(other.started_, false)) {}
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    TtfLibrary& operator=(TtfLibrary&&) = delete;

    bool started() const { return started_; }

private:
    bool started_;
};

class DesktopFont {
public:
    // The font that fontconfig matches for "monospace", null when there is none or it does not
    // load; found, opened and measured on a thread of its own, since that takes about as long
    // as starting SDL's video, which the caller does meanwhile. SDL_ttf is started here, on the
    // calling thread, and nothing else may use it until the future is ready.
    static std::future<std::unique_ptr<DesktopFont>> open_monospace_meanwhile();

    // A cell is as wide as the widest Windows-1252 character and as high as a line of text
    // with its leading.
    int cell_width() const { return cell_width_; }
    int cell_height() const { return cell_height_; }

    // The byte's Windows-1252 character in these colours, in the pixel format; null for a
    // byte that shows as a blank cell.
    SurfaceHandle render(unsigned char byte, SDL_Color text, SDL_Color background,
                         Uint32 pixel_format) const;

private:
    DesktopFont(TtfLibrary library, FontHandle font);
    static std::unique_ptr<DesktopFont> open_monospace(TtfLibrary library);

    TtfLibrary library_;  // first in, last out: the font is closed before SDL_ttf ends
    FontHandle font_;
    int cell_width_ = 0;
    int cell_height_ = 0;
};

}  // namespace console::desktop
