// SDL's event wait on X11 is woken by an event that SDL sends to its window over a second
// connection to the X server. When the user closes the window during that wait, the window can
// be gone by the time the server takes that event from the other connection; the server then
// reports an error, and Xlib's default handler answers it, when SDL closes that connection at
// the end of the process, by printing it and ending the process with status 1 in place of the
// program's own. That one error is harmless and is ignored; every other one goes on to the
// handler that was there before.
#pragma once

namespace console::desktop {

// Call before SDL's video starts: SDL keeps the handler it finds there for the errors it does
// not expect itself, and puts it back when its video ends, before it closes its connections.
void ignore_wakeups_to_closed_windows();

// Called when the connection to the display is lost; it ends the process and does not return.
using DisplayLost = void (*)();

// A lost connection to the X server (the server gone, or the client killed with xkill) takes
// the window with it. Xlib's own answer is exit(1), whose exit handlers would then use the dead
// connection again; from here on the process ends through display_lost instead. Once per
// process; later calls do nothing.
void end_process_when_display_is_lost(DisplayLost display_lost);

}  // namespace console::desktop
