// A value that costs something to work out (a file read, a library's set-up) and may never be
// needed: it is worked out the first time it is asked for, and the copies made before then
// share that one answer. For one thread.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace console::terminal {

template <typename T>
class OnFirstUse {
public:
    // Known from the start.
    explicit OnFirstUse(T value) : state_(std::make_shared<State>(std::move(value), nullptr)) {}
    // Worked out by the function when first asked for.
    explicit OnFirstUse(T (*work_out)())
        : state_(std::make_shared<State>(std::nullopt, work_out)) {}

    const T& get() const {
        if (!state_->value) state_->value = state_->work_out();
        return *state_->value;
    }

private:
    struct State {
        State(std::optional<T> known_value, T (*function)())
            : value(std::move(known_value)), work_out(function) {}
        std::optional<T> value;
        T (*work_out)();
    };
    std::shared_ptr<State> state_;
};

}  // namespace console::terminal
