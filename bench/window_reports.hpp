// What the probe preloaded into a desktop program tells the benchmark, one record at a time, on
// the descriptor named by WINDOW_REPORT_FD: each hand-over of a frame to the window system, each
// wait for an event and each return from one, and the window's X11 id, for keys to be sent to,
// and its size.
#pragma once

#include <cstdint>

namespace bench {

enum class WindowEvent : std::int32_t {
    frame = 1,        // a frame went to the window system
    wait = 2,         // the program began to wait for an event
    woke = 3,         // a wait returned an event, or a poll a key; detail 1 for a key, else 0
    window_id = 4,    // value is the X11 window that a frame went to
    window_size = 5,  // detail is its width in pixels, value its height
};

struct WindowReport {
    WindowEvent event;
    std::int32_t detail;
    std::int64_t value;  // CLOCK_MONOTONIC in nanoseconds, the window's id or its height
};

}  // namespace bench
