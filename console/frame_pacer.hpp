// When a display shows a model that output keeps changing: like a monitor showing video memory,
// at most once a frame interval while output goes on, so a page written at once costs one frame
// and no frame shows a half-written state the next write replaces at once. Whoever owns the
// display also shows the model at once where a person waits for it (a key wait, the end).
#pragma once

#include <chrono>
#include <optional>

namespace console {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds frame_interval{16};

    explicit FramePacer(Clock::time_point (*now)() = &Clock::now) : now_(now) {}

    // Notes a change the display has not shown. True when the display has been behind the
    // model for a whole frame interval: it is to show the model now.
    bool changed() {
        const Clock::time_point now = now_();
        if (!behind_since_) {
            behind_since_ = now;
            return false;
        }
        return now - *behind_since_ >= frame_interval;
    }
    // The display shows the model.
    void shown() { behind_since_.reset(); }
    // True while the display has a change to catch up with.
    bool behind() const { return behind_since_.has_value(); }

private:
    Clock::time_point (*now_)();
    std::optional<Clock::time_point> behind_since_;
};

}  // namespace console
