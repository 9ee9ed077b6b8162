// The PC console over its screen model: colours, state, key reads and when the display is
// brought up to date.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>

#include "console/pc/console.hpp"

namespace {

using console::model::Attribute;
using console::model::Screen;
using console::pc::PcConsole;

// Hands out a fixed list of codes, one for each read. Once the list is empty every further read
// gives end_of_input, so a test may wait for more keys than it scripted without blocking.
class ScriptedKeys final : public console::KeySource {
public:
    explicit ScriptedKeys(std::deque<int> codes) : codes_(std::move(codes)) {}
    int read_code() override {
        if (codes_.empty()) return console::end_of_input;
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }

private:
    std::deque<int> codes_;
};

// Counts the frames it is given and keeps the screen version of the last one. Comparing that
// version with the screen's own shows whether the latest output was in the frame. Its size starts
// empty, which stands for a display that cannot tell.
class CountingDisplay final : public console::Display {
public:
    void show(const Screen& screen) override {
        ++frames;
        last_version = screen.version();
    }
    std::optional<std::pair<int, int>> size() const override { return display_size; }
    int frames = 0;
    std::uint64_t last_version = 0;
    std::optional<std::pair<int, int>> display_size;
};

// The time that now() reports, so frame timing depends on the test and not on the machine. It is
// shared and never reset, and only the long output test moves it on; tests should therefore rely
// on time passed, not on its value.
PcConsole::Clock::time_point fake_now;
PcConsole::Clock::time_point now() {
    return fake_now;
}

// Setting the foreground replaces the low four bits and the blink bit and keeps the background:
// 0x17 with 0x8F gives 0x9F, and 0x9F with 2 gives 0x12, blink gone. Bits 0x70 of the value are
// dropped, so 0x3E acts as 0x0E. Setting the background uses three bits and keeps blink: 0x8F with
// 9 gives 0x9F, as 9 & 7 is 1.
TEST(PcConsole, ColourSettingsFollowTheAttributeRules) {
    struct Case {
        std::uint8_t before;
        bool foreground;
        int value;
        std::uint8_t after;
    };
    const Case cases[] = {
        {0x07, true, 4, 0x04},    {0x17, true, 0x8F, 0x9F}, {0x9F, true, 2, 0x12},
        {0x07, false, 3, 0x37},   {0x8F, false, 9, 0x9F},   {0x70, false, 0, 0x00},
        {0x07, true, 0x3E, 0x0E},
    };
    for (const Case& c : cases) {
        // The cast to int makes the attribute print as a number; a uint8_t would go out as a
        // character.
        SCOPED_TRACE(testing::Message() << "before " << int(c.before) << " value " << c.value);
        Screen screen(80, 25, Attribute(c.before));
        ScriptedKeys keys({});
        PcConsole pc(screen, keys, nullptr);
        if (c.foreground) {
            pc.setclr(c.value);
        } else {
            pc.setbk(c.value);
        }
        EXPECT_EQ(pc.gettextinfo().attribute, c.after);
    }
}

TEST(PcConsole, TextInfoDescribesTheWholeScreenWindow) {
    Screen screen(132, 43, Attribute(0x9E));
    ScriptedKeys keys({});
    PcConsole pc(screen, keys, nullptr);
    // Cursor positions count from 1: after the line end, c fills column 1 of row 2 and leaves the
    // cursor at column 2.
    pc.write_library("ab\r\nc");
    const console::pc::text_info info = pc.gettextinfo();
    EXPECT_EQ(info.window_left, 1);
    EXPECT_EQ(info.window_top, 1);
    EXPECT_EQ(info.window_right, 132);
    EXPECT_EQ(info.window_bottom, 43);
    EXPECT_EQ(info.screen_width, 132);
    EXPECT_EQ(info.screen_height, 43);
    EXPECT_EQ(info.cursor_column, 2);
    EXPECT_EQ(info.cursor_row, 2);
    EXPECT_EQ(info.normal_attribute, 0x1E) << "the attribute at start, blink removed";
}

// A clear takes the display's size of the moment, as a PC's mode set does; text written before
// it keeps the size it was written in, and a display that cannot tell leaves the size alone.
TEST(PcConsole, AClearTakesTheSizeTheDisplayHasNow) {
    const struct {
        const char* label;
        std::optional<std::pair<int, int>> display_size;
        int columns, rows;
    } cases[] = {
        {"widened", std::pair{100, 30}, 100, 30},
        {"narrowed", std::pair{40, 12}, 40, 12},
        {"the same", std::pair{80, 25}, 80, 25},
        {"cannot tell", std::nullopt, 80, 25},
        {"absurdly large", std::pair{65535, 65535}, Screen::largest_side, Screen::largest_side},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Screen screen(80, 25, Attribute(0x1E));
        ScriptedKeys keys({});
        CountingDisplay display;
        PcConsole pc(screen, keys, &display);
        pc.write_library("before");
        // Set after the first write, so the 80 expected next shows that a new size is not picked
        // up before the clear.
        display.display_size = c.display_size;
        EXPECT_EQ(pc.gettextinfo().screen_width, 80) << "until the next clear";
        pc.clrscr();
        EXPECT_EQ(screen.width(), c.columns);
        EXPECT_EQ(screen.height(), c.rows);
        const console::pc::text_info info = pc.gettextinfo();
        if (c.columns < 256) {
            EXPECT_EQ(info.screen_width, c.columns) << "one byte holds it";
        }
        EXPECT_EQ(info.cursor_column, 1);
        EXPECT_EQ(info.cursor_row, 1);
        EXPECT_EQ(screen.at(c.columns - 1, c.rows - 1),
                  (console::model::Cell{' ', Attribute(0x1E)}));
        // Filling a row exactly already moves the cursor down: 40 characters on 40 columns end on
        // row 2. The cap of 200 keeps the text short on the very wide screen, where it stays on
        // row 1.
        pc.write_library(std::string(static_cast<std::size_t>(std::min(c.columns, 200)), 'w'));
        EXPECT_EQ(pc.gettextinfo().cursor_row, c.columns <= 200 ? 2 : 1)
            << "wraps at the new width";
    }
}

// A key without a character takes two reads, here 0 and then 72. The last read is repeated to show
// that the end of input keeps giving 27.
TEST(PcConsole, KeysArriveInOrderAndTheirEndReadsAsEscape) {
    Screen screen(80, 25);
    ScriptedKeys keys({'a', 0, 72, 3});
    PcConsole pc(screen, keys, nullptr);
    EXPECT_EQ(pc.getch(), 'a');
    EXPECT_EQ(pc.getch(), 0);
    EXPECT_EQ(pc.getch(), 72);
    EXPECT_EQ(pc.getch(), 3);
    EXPECT_EQ(pc.getch(), 27);
    EXPECT_EQ(pc.getch(), 27);
}

TEST(PcConsole, APageWrittenAtOnceCostsOneFrameShownBeforeTheKeyWait) {
    Screen screen(80, 25);
    ScriptedKeys keys({'x', 'y'});
    CountingDisplay display;
    PcConsole pc(screen, keys, &display, &now);

    pc.getch();
    EXPECT_EQ(display.frames, 0) << "nothing is drawn before the program first writes";

    pc.clrscr();
    for (int line = 0; line < 25; ++line) pc.write_library("some verse\r\n");
    // The fake clock stands still during all these writes, so no frame falls due and the key wait
    // alone has to bring the display up to date.
    pc.write_library("more?");
    EXPECT_EQ(display.frames, 0);
    pc.getch();
    EXPECT_EQ(display.frames, 1);
    EXPECT_EQ(display.last_version, screen.version()) << "the frame shows the prompt";
}

// A batch run clears a screen it never writes on (its pages go to a file): the key waits and the
// end find nothing new to show. A resize or a continue still shows the model again.
TEST(PcConsole, AKeyWaitAfterOutputThatChangesNothingToSeeCostsNoFrame) {
    Screen screen(80, 25);
    ScriptedKeys keys({'a', 'b'});
    CountingDisplay display;
    PcConsole pc(screen, keys, &display, &now);
    pc.clrscr();
    pc.getch();
    EXPECT_EQ(display.frames, 1);
    pc.clrscr();
    pc.getch();
    pc.clrscr();
    pc.present();
    EXPECT_EQ(display.frames, 1);
    // Nothing has changed since the last frame, so a frame here shows that refresh draws
    // regardless, where present just above did not.
    pc.refresh();
    EXPECT_EQ(display.frames, 2);
    pc.write_library("x");
    pc.getch();
    EXPECT_EQ(display.frames, 3);
}

TEST(PcConsole, LongOutputIsShownAboutOnceAFrameInterval) {
    Screen screen(80, 25);
    ScriptedKeys keys({});
    CountingDisplay display;
    PcConsole pc(screen, keys, &display, &now);
    for (int step = 0; step < 100; ++step) {
        pc.write_library("x");
        fake_now += std::chrono::milliseconds(1);
    }
    // The hundred writes span 99 ms, so 5 to 7 frames means one about every 14 to 20 ms and not
    // one for each write.
    EXPECT_GE(display.frames, 5);
    EXPECT_LE(display.frames, 7);
    // Writes made since the last timed frame may not be on the display yet; present has to show
    // them.
    pc.present();
    EXPECT_EQ(display.last_version, screen.version());
}

}  // namespace
