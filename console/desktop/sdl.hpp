// Owners for what SDL and SDL_ttf hand out, SDL's services for as long as a desktop window
// needs them, so that every path gives them back, and what the X11 connections under SDL do
// when they fail.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace console::desktop {

template <auto release>
struct Releaser {
    template <typename Resource>
    void operator()(Resource* resource) const {
        release(resource);
    }
};

using WindowHandle = std::unique_ptr<SDL_Window, Releaser<SDL_DestroyWindow>>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, Releaser<SDL_FreeSurface>>;
using FontHandle = std::unique_ptr<TTF_Font, Releaser<TTF_CloseFont>>;

// The video drivers a window may be shown on. When no display answers, SDL settles on a driver
// that shows nothing (offscreen, dummy): a user's window there would be invisible, read no keys
// and never close, so the programs take only the drivers of a desktop, and the terminal stands
// in for the window otherwise. The device's own tests ask for any driver, offscreen included.
enum class VideoDrivers { desktop, any };

// SDL's video, started with the settings a text window wants (the font starts SDL_ttf). SDL
// counts its starts, so a message box may start video again meanwhile.
class SdlSession {
public:
    // Null when there is no display SDL can use with these drivers.
    static std::unique_ptr<SdlSession> start(VideoDrivers drivers);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    SdlSession() = default;
};

// Starts SDL's video with those settings on one of the drivers; false when it cannot. Each
// start is ended by one SDL_QuitSubSystem(SDL_INIT_VIDEO).
bool start_sdl_video(VideoDrivers drivers);

// Called when the connection to the display is lost; it ends the process and does not return.
using DisplayLost = void (*)();

// A lost connection to the X server (the server gone, or the client killed with xkill) takes
// the window with it. Xlib's own answer is exit(1), whose exit handlers would then use the dead
// connection again; from here on the process ends through display_lost instead. Once per
// process; later calls do nothing.
void end_process_when_display_is_lost(DisplayLost display_lost);

}  // namespace console::desktop
