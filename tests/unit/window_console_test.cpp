/*
 * Runs WindowConsole over a real TextWindow and a scripted device, with no display and without
 * ending the test process. A test queues events on the device, calls the console as a program
 * would, and the console's pumps deliver those events back to it through WindowEvents. The two
 * ways of ending the process are replaced by functions that throw different types, so a test can
 * catch the end, read its status and go on to the inactive phase. Results are read from the
 * window's state and from the device's record of calls, titles, states and pumps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/window/console.hpp"

namespace {

using console::character_key;
using console::Key;
using console::KeyEvent;
using console::named_key;
using console::WindowEvents;
using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
using console::model::WindowState;
using console::window::WindowConsole;
namespace modifier = console::modifier;

using Event = std::function<void(WindowEvents&)>;

// The key is captured by value because the event is run by a later pump, long after this call has
// returned.
Event key(KeyEvent pressed) {
    return [pressed](WindowEvents& events) { events.typed(pressed); };
}
// Plain numbers such as key(13) or key(27) come here too, converted to a character.
Event key(char32_t character) {
    return key(character_key(character));
}
// Ctrl+C is an ordinary typed key, character 3 with Ctrl held, so the console has to recognise it
// among the keys. Ctrl+Break comes through a callback of its own.
Event ctrl_c() {
    return key(character_key(3, modifier::ctrl));
}
Event ctrl_break() {
    return [](WindowEvents& events) { events.break_pressed(); };
}
Event close_window() {
    return [](WindowEvents& events) { events.close_requested(); };
}
Event resize(int columns, int rows) {
    return [=](WindowEvents& events) { events.resized(columns, rows); };
}

// A device that records what the console asks of it and replays a script of events. Events
// already pending are reported by every pump; a waiting pump with nothing pending takes the
// next batch of the script, as if the user acted then. Waiting with the script used up would
// block for ever, so it fails the test instead.
class ScriptedDevice final : public console::WindowDevice {
public:
    // Tests clear this list between steps to look at one call's effect. The states list grows with
    // show alone, while titles grows with create as well.
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    std::vector<WindowState> states;
    int waits = 0;
    int pumps_without_wait = 0;
    // As a terminal says: its window has no close gesture that surely reaches it.
    bool plain_key_closes = false;

    // These events need no wait: the next pump of either kind delivers them, which stands for a
    // user acting while the program is busy.
    void press_now(std::vector<Event> events) {
        pending_.insert(pending_.end(), events.begin(), events.end());
    }
    // A batch is one burst of input, delivered whole by a single waiting pump, so the number of
    // batches used shows up in the count of waits.
    void then(std::vector<Event> batch) { script_.push_back(std::move(batch)); }

    void create(const TextWindow& window) override {
        calls.push_back("create");
        titles.push_back(window.title());
    }
    void show(const TextWindow& window) override {
        calls.push_back("show");
        titles.push_back(window.title());
        states.push_back(window.state());
    }
    void beep() override { calls.push_back("beep"); }
    bool closes_inactive_on_plain_key() const override { return plain_key_closes; }
    void pump(WindowEvents& events, bool wait) override {
        if (wait) {
            ++waits;
            if (pending_.empty()) {
                // Tests catch just the thrown ends of the process, so this exception reaches the
                // test framework and is reported as a failure.
                if (script_.empty()) throw std::logic_error("waits with no event left to come");
                press_now(script_.front());
                script_.pop_front();
            }
        } else {
            ++pumps_without_wait;
        }
        // The queue is emptied before a callback runs. An event that throws to end the process
        // therefore cannot be delivered again by the next pump, and one queued by a callback waits
        // for that pump.
        std::deque<Event> delivered;
        delivered.swap(pending_);
        for (const Event& event : delivered) event(events);
    }

private:
    std::deque<Event> pending_;
    std::deque<std::vector<Event>> script_;
};

// Thrown in place of the ordinary end of the process, carrying its status to the test.
struct ProcessExit {
    int status;
};

// Throwing keeps the promise not to return, and unwinds out of the console call with the window
// and device still there to be examined.
[[noreturn]] void throw_exit(int status) {
    throw ProcessExit{status};
}

// Runs a call that should end the process and returns the status it ended with.
int exit_status_of(const std::function<void()>& call) {
    // Other exceptions pass through on purpose: an end at once has its own type and must not be
    // mistaken for an ordinary exit.
    try {
        call();
    } catch (const ProcessExit& exit) {
        return exit.status;
    }
    ADD_FAILURE() << "the process did not end";
    // No case expects -1, so the caller's own comparison fails as well.
    return -1;
}

// The end without the exit handlers, which a lost display takes.
struct ProcessEndedAtOnce {
    int status;
};

// The separate type lets a test tell which of the two endings the console chose, even where both
// carry 255.
[[noreturn]] void throw_ended_at_once(int status) {
    throw ProcessEndedAtOnce{status};
}

// A window console over a scripted device, whose ends of the process throw.
struct ScriptedRun {
    // The same program path is set for both window kinds, which is why a winmirt window is also
    // expected to have mirtcwin in its title.
    explicit ScriptedRun(WindowKind kind)
        : window(kind), console(window, device, &throw_exit, &throw_ended_at_once) {
        window.set_program_path("/opt/mirt/mirtcwin");
    }
    // The order of these members matters: the console is built from the window and the device, so
    // they must be constructed before it and destroyed after it.
    TextWindow window;
    ScriptedDevice device;
    WindowConsole console;
};

const char* kind_name(WindowKind kind) {
    return kind == WindowKind::mirtcwin ? "mirtcwin" : "winmirt";
}

constexpr WindowKind both_kinds[] = {WindowKind::mirtcwin, WindowKind::winmirt};

TEST(WindowConsole, FirstUseOpensTheWindow) {
    const struct {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*use)(WindowConsole&);
    } uses[] = {
        {"output", [](WindowConsole& c) { c.write("x"); }},
        {"clear", [](WindowConsole& c) { c.clrscr(); }},
        {"key read", [](WindowConsole& c) { c.getch(); }},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.label);
        ScriptedRun run(WindowKind::mirtcwin);
        // Both keys come in one batch so that the key-read row can call getch twice; the two other
        // rows leave the batch unused.
        run.device.then({key(U'k'), key(U'l')});
        EXPECT_EQ(run.window.state(), WindowState::prepared);
        EXPECT_TRUE(run.device.calls.empty());
        use.use(run.console);
        EXPECT_EQ(run.window.state(), WindowState::open);
        ASSERT_FALSE(run.device.calls.empty());
        EXPECT_EQ(run.device.calls.front(), "create");
        EXPECT_EQ(run.device.titles.front(), "/opt/mirt/mirtcwin");
        // A second use must find the window open and go straight to its work, leaving the count of
        // creates at one.
        use.use(run.console);
        EXPECT_EQ(std::count(run.device.calls.begin(), run.device.calls.end(), "create"), 1);
    }
}

TEST(WindowConsole, OutputIsShownAndBellsBeep) {
    ScriptedRun run(WindowKind::mirtcwin);
    run.console.write("more?");
    EXPECT_EQ(run.device.calls, (std::vector<std::string>{"create", "show"}));
    run.device.calls.clear();
    // The window is shown once for the whole write and before the bells, and each bell gives its
    // own beep, so two bells are not merged into one.
    run.console.write("\a\a");
    EXPECT_EQ(run.device.calls, (std::vector<std::string>{"show", "beep", "beep"}));
}

TEST(WindowConsole, ClearEmptiesTheWindowAndShowsIt) {
    ScriptedRun run(WindowKind::mirtcwin);
    run.console.write("text");
    run.device.calls.clear();
    run.console.clrscr();
    EXPECT_EQ(run.window.byte_at(0, 0), ' ');
    EXPECT_EQ(run.window.cursor(), (Position{0, 0}));
    // One show and no create: the window was opened by the write above, and clearing has to make
    // its result visible by itself.
    EXPECT_EQ(run.device.calls, (std::vector<std::string>{"show"}));
}

TEST(WindowConsole, KeysTypedAheadAnswerTheReadsInOrder) {
    for (const WindowKind kind : both_kinds) {
        SCOPED_TRACE(kind_name(kind));
        ScriptedRun run(kind);
        // Enter and Escape are given as 13 and 27 and must come back as ordinary codes in their
        // turn.
        run.device.then({key(U'a'), key(U'b'), key(13), key(27)});
        EXPECT_EQ(run.console.getch(), 'a');
        EXPECT_EQ(run.console.getch(), 'b');
        EXPECT_EQ(run.console.getch(), 13);
        EXPECT_EQ(run.console.getch(), 27);
        EXPECT_EQ(run.device.waits, 1) << "one wait received all four";
    }
}

TEST(WindowConsole, KeysWithoutACharacterNeverAnswerARead) {
    // No key of the first three batches may end the read, so getch has to keep waiting until the
    // fourth brings y. The view keys still act meanwhile: with 5 rows in view, Down moves one row
    // and Page Down five, giving row 6, and Right gives column 1.
    ScriptedRun run(WindowKind::mirtcwin);
    run.device.then({resize(20, 5), key(named_key(Key::down)), key(named_key(Key::page_down))});
    run.device.then({key(named_key(Key::f5)), key(character_key(U'x', modifier::alt))});
    run.device.then({key(character_key(U'\u4E00')), key(named_key(Key::right))});
    run.device.then({key(U'y')});
    EXPECT_EQ(run.console.getch(), 'y');
    EXPECT_EQ(run.window.view_origin(), (Position{1, 6})) << "the view keys moved the view";
    EXPECT_FALSE(run.window.has_keys());
}

TEST(WindowConsole, AKeyReadShowsTheCaretWhileItWaits) {
    ScriptedRun run(WindowKind::mirtcwin);
    run.device.then({key(U'a')});
    EXPECT_FALSE(run.window.reading_key());
    run.console.getch();
    EXPECT_FALSE(run.window.reading_key());
    run.device.then({ctrl_c()});
    // The check runs as an event, inside a pump made by getch, because the flag is already down
    // again once a read has returned. It is no key, so the read goes on to the scripted Ctrl+C,
    // which ends it.
    run.device.press_now({[&](WindowEvents&) { EXPECT_TRUE(run.window.reading_key()); }});
    exit_status_of([&] { run.console.getch(); });
}

TEST(WindowConsole, ViewFollowsTheCursorOnASmallWindow) {
    ScriptedRun run(WindowKind::mirtcwin);
    run.device.then({resize(20, 5), key(U'k')});
    run.console.getch();
    // Twenty-five line ends scroll the text and leave the cursor on the last row, 24. With 5 rows
    // in view the origin must be 24 - 5 + 1 = 20 for that row to show.
    for (int line = 0; line < 25; ++line) run.console.write("  a verse line\r\n");
    run.console.write("more?");
    EXPECT_EQ(run.window.cursor(), (Position{5, 24}));
    EXPECT_EQ(run.window.view_origin(), (Position{0, 20}));
    // Home moves the view away from the cursor during the read, and the k that ends the read must
    // not pull it back.
    run.device.then({key(named_key(Key::home)), key(U'k')});
    run.console.getch();
    EXPECT_EQ(run.window.view_origin(), (Position{0, 0})) << "moved off during the wait";
    run.console.clrscr();
    // The cursor ends in column 30 and the view is 20 wide, so the first column becomes 30 - 20 +
    // 1 = 11.
    run.console.write(std::string(30, 'x'));
    EXPECT_EQ(run.window.view_origin(), (Position{11, 0}));
}

// The device reports the window's size when it is pumped, which is after the key read has
// already followed the cursor: the resize itself has to bring the cursor back into view.
TEST(WindowConsole, AResizeWhileTheProgramRunsKeepsTheCursorInView) {
    const struct {
        const char* label;
        std::vector<Event> at_the_prompt;
        Position view;
    } cases[] = {
        {"made smaller", {resize(20, 5)}, {0, 20}},
        {"narrower than the prompt", {resize(3, 5)}, {3, 20}},
        {"made smaller after Home", {key(named_key(Key::home)), resize(30, 10)}, {0, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedRun run(WindowKind::mirtcwin);
        for (int line = 0; line < 25; ++line) run.console.write("  a verse line\r\n");
        run.console.write("more?");
        std::vector<Event> batch = c.at_the_prompt;
        // The k comes last in the burst, so the resize has been handled by the time the read
        // returns.
        batch.push_back(key(U'k'));
        run.device.then(batch);
        run.console.getch();
        EXPECT_EQ(run.window.view_origin(), c.view);
    }
}

TEST(WindowConsole, AResizeAfterTheProgramHasEndedLeavesTheView) {
    ScriptedRun run(WindowKind::mirtcwin);
    for (int line = 0; line < 25; ++line) run.console.write("  a verse line\r\n");
    run.console.write("more?");
    run.device.then({ctrl_c()});
    EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255);
    // The cursor is still on row 24, outside the 5 rows now in view, so an origin of 0, 0 shows
    // that the resize left the view alone.
    run.device.then({resize(20, 5)});
    run.device.then({close_window()});
    run.console.run_inactive_phase(255);
    EXPECT_EQ(run.window.view_origin(), (Position{0, 0})) << "the cursor is not followed";
}

TEST(WindowConsole, InterruptEndsWith255AndLeavesTheWindowInactive) {
    const struct {
        const char* label;
        Event interrupt;
    } cases[] = {{"Ctrl+C", ctrl_c()}, {"Ctrl+Break", ctrl_break()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedRun run(WindowKind::mirtcwin);
        run.console.write("more?");
        // The keys on either side of the interrupt have different fates: a was queued before it
        // and stays in the queue, while z comes after it and is dropped.
        run.device.then({key(U'a'), c.interrupt, key(U'z')});
        EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255);
        EXPECT_EQ(run.window.state(), WindowState::inactive);
        EXPECT_EQ(run.device.titles.back(), "(Inactive /opt/mirt/mirtcwin)")
            << "shown before the end";
        EXPECT_EQ(run.window.byte_at(0, 0), 'm') << "the window keeps what it shows";

        // None of these may end the phase, add a key or end the process a second time. Just the
        // close request in the last batch finishes it.
        run.device.then({key(U'b'), ctrl_c(), ctrl_break(), key(13)});
        run.device.then({resize(30, 10), key(named_key(Key::end))});
        run.device.then({close_window()});
        run.console.run_inactive_phase(255);
        EXPECT_EQ(run.window.state(), WindowState::closed);
        // One wait served the read and three served the batches of the inactive phase. End on a
        // view of 10 rows puts its origin at 25 - 10 = 15.
        EXPECT_EQ(run.device.waits, 4) << "live until the close came";
        EXPECT_EQ(run.window.view_origin(), (Position{0, 15})) << "still scrolls";
        EXPECT_EQ(run.window.take(), 'a') << "typed before the interrupt";
        EXPECT_FALSE(run.window.has_keys()) << "no key is read once the program has ended";
        EXPECT_EQ(run.device.states.back(), WindowState::closed) << "the device takes it down";
    }
}

TEST(WindowConsole, AnInterruptPressedDuringOutputComesBeforeAnyKey) {
    ScriptedRun run(WindowKind::mirtcwin);
    run.device.then({key(U'a'), key(U'b')});
    EXPECT_EQ(run.console.getch(), 'a');
    run.console.write("page");
    // At this point b is already in the window's queue, and the interrupt is still pending on the
    // device because this kind of window does not pump during output. The read must therefore pump
    // before it takes a queued key.
    run.device.press_now({ctrl_c()});
    EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255) << "not answered by 'b'";
}

TEST(WindowConsole, ClosingARunningWindowEndsWith255AndNoInactivePhase) {
    const struct {
        const char* label;
        Event close;
    } cases[] = {{"close", close_window()}, {"Alt+F4", key(named_key(Key::f4, modifier::alt))}};
    // Alt+F4 arrives as a typed key and the close request through its own callback; both must have
    // the same result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedRun run(WindowKind::winmirt);
        run.console.write("more?");
        run.device.then({c.close});
        EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255);
        EXPECT_EQ(run.window.state(), WindowState::closed);
        EXPECT_EQ(run.device.states.back(), WindowState::closed) << "the device takes it down";
        const int waits = run.device.waits;
        // The script is empty here, so an inactive phase that waited even once would throw.
        run.console.run_inactive_phase(255);
        EXPECT_EQ(run.device.waits, waits) << "returns at once";
    }
}

TEST(WindowConsole, ANormalEndLeavesTheWindowInactiveUntilClosed) {
    for (const WindowKind kind : both_kinds) {
        SCOPED_TRACE(kind_name(kind));
        ScriptedRun run(kind);
        run.device.then({key(27)});
        run.console.write("more?");
        run.console.getch();
        run.console.clrscr();
        // A letter and Ctrl+C leave the inactive window open, and the second batch, Alt+F4, closes
        // it. With the wait for Escape that makes three waits.
        run.device.then({key(U'a'), ctrl_c()});
        run.device.then({key(named_key(Key::f4, modifier::alt))});
        run.console.run_inactive_phase(0);
        EXPECT_EQ(run.window.state(), WindowState::closed);
        EXPECT_EQ(run.device.waits, 3);
        // The list is searched rather than its last entry read, because the device is shown the
        // window once more when it closes.
        EXPECT_NE(std::find(run.device.titles.begin(), run.device.titles.end(),
                            "(Inactive /opt/mirt/mirtcwin)"),
                  run.device.titles.end());
        EXPECT_FALSE(run.window.has_keys());
    }
}

// Where the device asks for it, Escape, Enter or q closes the inactive window, which reads no
// keys; any other key, and those keys typed with Ctrl or Alt, leaves it for the next event
// (Alt+F4) to close. A device with a close gesture of its own keeps the window open.
TEST(WindowConsole, APlainKeyClosesAnInactiveWindowWhereTheDeviceAsks) {
    const struct {
        const char* label;
        KeyEvent pressed;
        bool closes_in_a_terminal;
    } cases[] = {
        {"Escape", character_key(27), true},
        {"Enter", character_key(13), true},
        {"q", character_key(U'q'), true},
        {"Q", character_key(U'Q'), true},
        {"x", character_key(U'x'), false},
        {"Space", character_key(U' '), false},
        {"Alt+q", character_key(U'q', modifier::alt), false},
        {"Ctrl+Q", character_key(17, modifier::ctrl), false},
        {"F10", named_key(Key::f10), false},
    };
    for (const bool plain_key_closes : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) +
                         (plain_key_closes ? " in a terminal" : " on a desktop"));
            ScriptedRun run(WindowKind::mirtcwin);
            run.device.plain_key_closes = plain_key_closes;
            run.device.then({key(27)});
            run.console.write("more?");
            EXPECT_EQ(run.console.getch(), 27);
            // This key and Alt+F4 are separate batches, so the count of waits tells which one
            // closed the window: two if the key did, three if Alt+F4 was needed. The first wait
            // belongs to the Escape that the program read.
            run.device.then({key(c.pressed)});
            run.device.then({key(named_key(Key::f4, modifier::alt))});
            run.console.run_inactive_phase();
            EXPECT_EQ(run.window.state(), WindowState::closed);
            EXPECT_EQ(run.device.waits, plain_key_closes && c.closes_in_a_terminal ? 2 : 3);
        }
    }
}

// Keys read with the interrupt, in the same burst, were typed before the window turned inactive:
// they are not the user closing it. A key read once it is shown inactive closes it.
TEST(WindowConsole, OnlyAKeyReadOnceTheWindowShowsInactiveClosesIt) {
    for (const char32_t close_key : {U'\x1b', U'\r', U'q'}) {
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(close_key));
        ScriptedRun run(WindowKind::mirtcwin);
        run.device.plain_key_closes = true;
        run.console.write("more?");
        // Ctrl+C and the closing key share one batch, so a single pump delivers both and the
        // window has not been shown inactive in between.
        run.device.then({ctrl_c(), key(close_key)});
        EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255);
        ASSERT_EQ(run.window.state(), WindowState::inactive) << "the burst closed the window";
        // The same key again, now in a batch of its own, has to be what closes the window; a wait
        // after it would find the script empty and throw.
        run.device.then({key(close_key)});
        run.console.run_inactive_phase(255);
        EXPECT_EQ(run.window.state(), WindowState::closed);
        EXPECT_EQ(run.device.waits, 2) << "closed by the key read in the inactive phase";
    }
}

// While the program runs, the keys that close an inactive window are characters it reads.
TEST(WindowConsole, APlainCloseKeyAnswersARunningProgram) {
    ScriptedRun run(WindowKind::mirtcwin);
    // The device's wish is set from the start, yet it must have no effect while the window is
    // open.
    run.device.plain_key_closes = true;
    run.device.then({key(U'q'), key(13), key(27)});
    EXPECT_EQ(run.console.getch(), U'q');
    EXPECT_EQ(run.console.getch(), 13);
    EXPECT_EQ(run.console.getch(), 27);
    EXPECT_EQ(run.window.state(), WindowState::open);
}

TEST(WindowConsole, NoInactivePhaseForAWindowNeverShown) {
    // Nothing has been written or read, so the window is still prepared. Waiting for a close would
    // then block on a window the user cannot see.
    ScriptedRun run(WindowKind::mirtcwin);
    run.console.run_inactive_phase(0);
    EXPECT_TRUE(run.device.calls.empty());
    EXPECT_EQ(run.device.waits, 0);
    EXPECT_EQ(run.window.state(), WindowState::prepared);
}

TEST(WindowConsole, OnlyTheEightyColumnWindowTakesKeysDuringOutput) {
    const struct {
        WindowKind kind;
        bool queued_during_output;
    } cases[] = {{WindowKind::mirtcwin, false}, {WindowKind::winmirt, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kind_name(c.kind));
        ScriptedRun run(c.kind);
        // The key is pending before the write. Output on a winmirt window pumps without waiting
        // and so queues it, while on a mirtcwin window it stays with the device until the read.
        run.device.press_now({key(U'a')});
        run.console.write("line\r\n");
        EXPECT_EQ(run.window.has_keys(), c.queued_during_output);
        run.console.clrscr();
        EXPECT_EQ(run.device.pumps_without_wait, c.queued_during_output ? 1 : 0)
            << "a clear hands over no output";
        EXPECT_EQ(run.console.getch(), 'a');
        // Both kinds answer without waiting: one from the window's queue, the other from a pump in
        // the read that takes what is already pending.
        EXPECT_EQ(run.device.waits, 0);
    }
}

TEST(WindowConsole, AnInterruptDuringOutputEndsTheEightyColumnProgramAtOnce) {
    ScriptedRun run(WindowKind::winmirt);
    run.console.write("first row\r\n");
    // The interrupt is queued after the first row, so it is the second write's own pump that takes
    // it and ends the program. Row 2 for the cursor shows that the text went into the window
    // before that pump.
    run.device.press_now({ctrl_c()});
    EXPECT_EQ(exit_status_of([&] { run.console.write("second row\r\n"); }), 255);
    EXPECT_EQ(run.window.state(), WindowState::inactive);
    EXPECT_EQ(run.window.cursor(), (Position{0, 2})) << "the output handed over is shown";
}

TEST(WindowConsole, StreamHandsOutputOverAtItsCapacity) {
    const struct {
        const char* label;
        WindowKind kind;
        std::size_t capacity;
        int pumps_before_flush;
    } cases[] = {
        {"unbuffered hands over every write", WindowKind::winmirt, 0, 2},
        {"a buffer of 128 waits for the flush", WindowKind::winmirt, 128, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedRun run(c.kind);
        console::window::WindowStreamBuf buffer(run.console, c.capacity);
        std::ostream out(&buffer);
        out << "  verse\n";
        out << "more?";
        EXPECT_EQ(run.device.pumps_without_wait, c.pumps_before_flush);
        out << std::flush;
        // The first line went out with a bare \n, yet the cursor is in column 5 after more?, so
        // the column went back to 0 at the line end.
        EXPECT_EQ(run.window.cursor(), (Position{5, 1})) << "the line end went out as CR LF";
        EXPECT_EQ(run.window.byte_at(2, 0), 'v');
    }
}

}  // namespace

// Ctrl+C taken while a hand-over pumps the window ends the program inside that hand-over; the
// exit path then flushes the stream once more, which must find nothing left to hand over.
TEST(WindowConsole, AnInterruptDuringAHandOverLeavesTheWindowWithExactlyWhatWasWritten) {
    const struct {
        const char* label;
        std::size_t capacity;
        std::string written;  // what reaches the stream before the interrupt is taken
        bool flush;           // the row is handed over by a flush, not by a full buffer
    } cases[] = {
        {"a row handed over at its flush", 128, "ab\a\r\n", true},
        {"a full buffer handed over", 8, "abcdefg\a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedRun run(WindowKind::winmirt);
        // Line ends go out as written because the first row already holds its own \r\n.
        console::window::WindowStreamBuf buffer(run.console, c.capacity,
                                                console::LineEnds::as_written);
        run.device.press_now({ctrl_c()});
        EXPECT_EQ(exit_status_of([&] {
                      buffer.sputn(c.written.data(),
                                   static_cast<std::streamsize>(c.written.size()));
                      if (c.flush) buffer.pubsync();
                  }),
                  255);
        // Taken after the interrupt and before the second flush; text handed over twice would move
        // the cursor on from here.
        const Position cursor = run.window.cursor();
        buffer.pubsync();  // what the exit path does with the program's streams
        EXPECT_EQ(run.window.cursor(), cursor) << "nothing was written a second time";
        // In the flushed case the cursor is at the start of row 1, so a repeated row would put an
        // a there.
        EXPECT_EQ(run.window.byte_at(0, 1), ' ');
        EXPECT_EQ(run.window.byte_at(1, 0), 'b');
        EXPECT_EQ(std::count(run.device.calls.begin(), run.device.calls.end(), "beep"), 1)
            << "the bell rang once";
    }
}

// A lost display is a window closed beyond reach: the process ends at once, without its exit
// handlers and without another call to the device, with 255 while the program runs and with
// the status it ends with once it has ended.
TEST(WindowConsole, ALostDisplayEndsTheProcessAtOnceWithTheStatusOfAClosedWindow) {
    enum class Phase { at_a_prompt, inactive_after_escape, inactive_after_ctrl_c, closed };
    const struct {
        const char* label;
        Phase phase;
        int status;
    } cases[] = {
        {"at a prompt", Phase::at_a_prompt, 255},
        {"inactive after Escape", Phase::inactive_after_escape, 0},
        {"inactive after Ctrl+C", Phase::inactive_after_ctrl_c, 255},
        {"the running program's window closed", Phase::closed, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedRun run(WindowKind::winmirt);
        run.console.write("more?");
        const Event lose_display = [&](WindowEvents&) { run.console.display_lost(); };
        // Stays at -1 unless the ending without exit handlers was taken, and no row expects that
        // value.
        int ended_at_once = -1;
        // Catches just the immediate end. An ordinary exit thrown here would pass through and fail
        // the test, since running exit handlers is what must not happen.
        const auto lost = [&](const std::function<void()>& call) {
            try {
                call();
            } catch (const ProcessEndedAtOnce& end) {
                ended_at_once = end.status;
            }
        };
        switch (c.phase) {
            case Phase::at_a_prompt:
                // The loss is reported from inside the waiting pump, so the console is in the
                // middle of a read when it has to end the process.
                run.device.then({lose_display});
                lost([&] { run.console.getch(); });
                break;
            case Phase::inactive_after_escape:
                run.device.then({key(27)});
                EXPECT_EQ(run.console.getch(), 27);
                run.console.clrscr();
                run.device.then({lose_display});
                lost([&] { run.console.run_inactive_phase(0); });
                break;
            case Phase::inactive_after_ctrl_c:
                run.device.then({ctrl_c()});
                EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255);
                run.device.then({lose_display});
                lost([&] { run.console.run_inactive_phase(255); });
                break;
            case Phase::closed:
                run.device.then({close_window()});
                EXPECT_EQ(exit_status_of([&] { run.console.getch(); }), 255);
                // A closed window is no longer pumped, so the loss is reported by a direct call
                // rather than through the device.
                lost([&] { run.console.display_lost(); });
                break;
        }
        EXPECT_EQ(ended_at_once, c.status);
        // The counts are taken after the first loss, and a second one is then reported; neither
        // may grow, whatever phase the run was in.
        const std::size_t calls = run.device.calls.size();
        const int waits = run.device.waits;
        lost([&] { run.console.display_lost(); });
        EXPECT_EQ(run.device.calls.size(), calls) << "the window is not touched again";
        EXPECT_EQ(run.device.waits, waits);
    }
}
