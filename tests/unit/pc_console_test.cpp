// The PC console over its screen model: colours, state, key reads and when the display is
// brought up to date.
#include "console/pc/console.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace {

using console::Attribute;
using console::PcConsole;
using console::Screen;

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

class CountingDisplay final : public console::Display {
public:
    void show(const Screen& screen) override {
        ++frames;
        last_version = screen.version();
    }
    int frames = 0;
    std::uint64_t last_version = 0;
};

PcConsole::Clock::time_point fake_now;
PcConsole::Clock::time_point now() {
    return fake_now;
}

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
    pc.write_library("ab\r\nc");
    const console::text_info info = pc.gettextinfo();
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
    pc.write_library("more?");
    EXPECT_EQ(display.frames, 0);
    pc.getch();
    EXPECT_EQ(display.frames, 1);
    EXPECT_EQ(display.last_version, screen.version()) << "the frame shows the prompt";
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
    EXPECT_GE(display.frames, 5);
    EXPECT_LE(display.frames, 7);
    pc.present();
    EXPECT_EQ(display.last_version, screen.version());
}

}  // namespace
