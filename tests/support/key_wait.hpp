// Whether a program waits on its terminal, asleep with no time limit: for a key (in a read, poll
// or select of it), or for room to write. A program that shows a message and must then await one
// key is seen waiting, before any key is typed, instead of being given a while to end on its own.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace testing_support {

// True while process `pid` sleeps in a read of a descriptor open on `terminal` (a path such
// as /dev/pts/3, or a key pipe's name such as pipe:[1234]), or in a poll or select without a
// time limit that watches one for input. A process that runs, sleeps for a time, waits on
// something else or has ended is not waiting.
bool awaits_a_key(pid_t pid, const std::string& terminal);

// True while process `pid` sleeps until `terminal` takes more output: in a write to it, or in
// a poll or select without a time limit that watches it for room. A terminal that is not read
// fills up, and a program that writes on then waits here.
bool awaits_room_for_output(pid_t pid, const std::string& terminal);

// How many bytes a process has read so far, from any file; nothing once it is gone.
std::optional<long long> bytes_read_by(pid_t pid);

}  // namespace testing_support
