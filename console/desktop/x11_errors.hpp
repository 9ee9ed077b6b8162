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

}  // namespace console::desktop
