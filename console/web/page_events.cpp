#include "console/web/page_events.hpp"

#include <emscripten.h>

#include <array>

// The page's half of the event queue is the run object the page gave the module (Module.mirt).
// A wake-up that ends the program (an exit after the wait) throws the runtime's ExitStatus out
// of the resumed stack; the run has ended as it should, so it goes no further than here.
EM_JS(void, mirt_wait_event, (), {
    Asyncify.handleSleep(function(wakeUp) {
        Module["mirt"].whenEvent(function() {
            try {
                wakeUp();
            } catch (e) {
                if (!(e instanceof ExitStatus)) throw e;
            }
        });
    });
});

EM_JS(int, mirt_take_event, (char* key, int key_capacity, int* numbers), {
    const event = Module["mirt"].takeEvent();
    if (!event) return 0;
    stringToUTF8(event.key || "", key, key_capacity);
    HEAP32[numbers >> 2] = event.modifiers | 0;
    HEAP32[(numbers >> 2) + 1] = event.column | 0;
    HEAP32[(numbers >> 2) + 2] = event.row | 0;
    return event.kind;
});

namespace console::web {

namespace {

// The page's modifier bits.
DomModifiers modifiers_of(int bits) {
    return {.shift = (bits & 1) != 0,
            .ctrl = (bits & 2) != 0,
            .alt = (bits & 4) != 0,
            .alt_graph = (bits & 8) != 0,
            .meta = (bits & 16) != 0};
}

}  // namespace

std::optional<PageEvent> take_page_event() {
    // Key names are short words or one character; a longer one is no key the consoles know.
    std::array<char, 32> key{};
    std::array<int, 3> numbers{};
    const int kind = mirt_take_event(key.data(), static_cast<int>(key.size()), numbers.data());
    if (kind == 0) return std::nullopt;
    return PageEvent{.kind = static_cast<PageEvent::Kind>(kind),
                     .key = key.data(),
                     .modifiers = modifiers_of(numbers[0]),
                     .column = numbers[1],
                     .row = numbers[2]};
}

void wait_for_page_event() {
    mirt_wait_event();
}

}  // namespace console::web
