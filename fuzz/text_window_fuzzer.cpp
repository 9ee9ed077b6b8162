// The text window model of either program driven by arbitrary writes, keys, titles, view moves,
// window sizes and life events: cursor and view always inside the buffer, the view showing the
// cursor after it follows it, the key queue first in first out and never over its capacity, the
// title cut where a character ends, and the life states moving only the way a window lives.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/model/screen.hpp"
#include "console/model/text_window.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
using console::model::WindowState;

constexpr int width = TextWindow::width;
constexpr int height = TextWindow::height;

void check_geometry(const TextWindow& window) {
    const Position cursor = window.cursor();
    FUZZ_CHECK(cursor.column >= 0 && cursor.column < width);
    FUZZ_CHECK(cursor.row >= 0 && cursor.row < height);
    FUZZ_CHECK(window.visible_columns() >= 1 && window.visible_columns() <= width);
    FUZZ_CHECK(window.visible_rows() >= 1 && window.visible_rows() <= height);
    const Position origin = window.view_origin();
    FUZZ_CHECK(origin.column >= 0 && origin.column + window.visible_columns() <= width);
    FUZZ_CHECK(origin.row >= 0 && origin.row + window.visible_rows() <= height);
}

bool shows_cursor(const TextWindow& window) {
    const Position cursor = window.cursor();
    const Position origin = window.view_origin();
    return cursor.column >= origin.column &&
           cursor.column < origin.column + window.visible_columns() && cursor.row >= origin.row &&
           cursor.row < origin.row + window.visible_rows();
}

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes the window program ignores leave buffer and cursor as they were.
bool ignored(WindowKind kind, unsigned char byte) {
    if (byte == 10) return true;
    return kind == WindowKind::winmirt && byte < 32 && byte != 7 && byte != 8 && byte != 13;
}

void write_checked(TextWindow& window, std::string_view bytes) {
    for (const char byte : bytes) {
        const Position from = window.cursor();
        const unsigned char before = window.byte_at(from.column, from.row);
        window.write(std::string_view(&byte, 1));
        const auto code = static_cast<unsigned char>(byte);
        if (ignored(window.kind(), code)) {
            FUZZ_CHECK(window.cursor() == from);
            FUZZ_CHECK(window.byte_at(from.column, from.row) == before);
        } else if (code == 13) {
            FUZZ_CHECK(window.cursor().column == 0);
        } else if (code == 8) {
            const Position to = window.cursor();
            FUZZ_CHECK(to == (Position{from.column > 0 ? from.column - 1 : 0, from.row}));
            FUZZ_CHECK(window.byte_at(to.column, to.row) == ' ');
        }
        check_geometry(window);
    }
}

// The window's life: prepared, then open at its first use, inactive once the program ends, and
// closed by the user at any time.
WindowState next_state(WindowState state, int event) {
    switch (event) {
        case 0:
            return state == WindowState::prepared ? WindowState::open : state;
        case 1:
            return state == WindowState::open ? WindowState::inactive : state;
        default:
            return WindowState::closed;
    }
}

void change_title(TextWindow& window, const std::string& path) {
    window.set_program_path(path);
    const std::string title = window.title();
    std::string_view shown = title;
    if (window.state() == WindowState::inactive) {
        FUZZ_CHECK(shown.starts_with("(Inactive ") && shown.ends_with(")"));
        shown = shown.substr(10, shown.size() - 11);
    }
    FUZZ_CHECK(shown.size() <= TextWindow::title_capacity);
    FUZZ_CHECK(std::string_view(path).starts_with(shown));
    if (shown.size() < path.size()) {
        // Cut as late as possible where a character starts: every byte between the cut and the
        // capacity continues the character the cut keeps out.
        FUZZ_CHECK(path.size() > TextWindow::title_capacity);
        FUZZ_CHECK(shown.empty() || !is_continuation(path[shown.size()]));
        for (std::size_t at = shown.size() + 1; at <= TextWindow::title_capacity; ++at) {
            FUZZ_CHECK(is_continuation(path[at]));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    TextWindow window(provider.ConsumeBool() ? WindowKind::mirtcwin : WindowKind::winmirt);
    std::deque<unsigned char> keys;  // what the queue must hold
    WindowState state = WindowState::prepared;

    while (provider.remaining_bytes() > 0) {
        switch (provider.ConsumeIntegralInRange(0, 10)) {
            case 0:
                write_checked(window, provider.ConsumeRandomLengthString(300));
                break;
            case 1:
                window.clear();
                FUZZ_CHECK(window.cursor() == Position{} && window.view_origin() == Position{});
                break;
            case 2: {
                const auto key = provider.ConsumeIntegral<unsigned char>();
                const bool kept = window.queue(key);
                FUZZ_CHECK(kept == (keys.size() < TextWindow::key_capacity));
                if (kept) keys.push_back(key);
                break;
            }
            case 3: {
                const std::optional<unsigned char> key = window.take();
                FUZZ_CHECK(key.has_value() == !keys.empty());
                if (key) {
                    FUZZ_CHECK(*key == keys.front());
                    keys.pop_front();
                }
                break;
            }
            case 4:
                window.set_visible(provider.ConsumeIntegralInRange(-1000, 1000),
                                   provider.ConsumeIntegralInRange(-1000, 1000));
                break;
            case 5:
                window.set_view_origin({provider.ConsumeIntegralInRange(-1000, 1000),
                                        provider.ConsumeIntegralInRange(-1000, 1000)});
                break;
            case 6:
                window.move_view(provider.ConsumeIntegralInRange(-1000, 1000),
                                 provider.ConsumeIntegralInRange(-1000, 1000));
                break;
            case 7:
                window.follow_cursor();
                FUZZ_CHECK(shows_cursor(window));
                break;
            case 8:
                change_title(window, provider.ConsumeRandomLengthString(200));
                break;
            case 9: {
                const int event = provider.ConsumeIntegralInRange(0, 2);
                if (event == 0) window.open();
                if (event == 1) window.end_program();
                if (event == 2) window.close();
                state = next_state(state, event);
                FUZZ_CHECK(window.state() == state);
                break;
            }
            case 10:
                window.set_reading_key(provider.ConsumeBool());
                break;
        }
        check_geometry(window);
        FUZZ_CHECK(window.has_keys() == !keys.empty());
    }
    return 0;
}
