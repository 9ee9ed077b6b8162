// Where the command line's answers go: --help and --version on standard output, a usage error on
// standard error, written before any window exists. A POSIX program always has the streams its
// caller gave it. A Windows window program starts without a console, so standard streams that
// the caller did not redirect lead nowhere; each platform makes them reach the caller's terminal
// from its own folder: console/posix/, console/win32/.
#pragma once

namespace console {

// Makes standard output and standard error, where they lead nowhere, reach the console of the
// process that started this one; a stream redirected to a file or pipe keeps going there. Without
// such a console they stay as they are.
void open_message_streams();

}  // namespace console
