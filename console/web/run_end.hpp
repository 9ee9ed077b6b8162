// The end of a run in a page. A program's exit handlers run inside the runtime's exit, where
// nothing can wait for the page; the ending that waits (a text window's inactive phase, until
// the user closes it) therefore runs first, in the exit itself, on the program's own stack, and
// the runtime's exit comes after it.
#pragma once

namespace console::web {

// Called once, with the status the program ends with, when it ends by returning from main or
// by calling exit; a platform's start-up sets it. The runtime then ends the run and tells the
// page the status.
void at_run_end(void (*finish)(int status));

}  // namespace console::web
