// The desktop's monospace font, as fontconfig names it, and the cell it gives the text window.
#pragma once

#include <memory>

#include "console/desktop/sdl.hpp"

namespace console::desktop {

class DesktopFont {
public:
    // The font that fontconfig matches for "monospace"; null when there is none or it does not
    // load. Needs SDL_ttf started.
    static std::unique_ptr<DesktopFont> open_monospace();

    // A cell is as wide as the widest Windows-1252 character and as high as a line of text
    // with its leading.
    int cell_width() const { return cell_width_; }
    int cell_height() const { return cell_height_; }

    // The byte's Windows-1252 character in these colours, in the pixel format; null for a
    // byte that shows as a blank cell.
    SurfaceHandle render(unsigned char byte, SDL_Color text, SDL_Color background,
                         Uint32 pixel_format) const;

private:
    explicit DesktopFont(FontHandle font);

    FontHandle font_;
    int cell_width_ = 0;
    int cell_height_ = 0;
};

}  // namespace console::desktop
