// frame_cost: the PC renderer's own work for a page, without a terminal or a process around it.
// An 80x25 screen is filled page after page with lines of 9 to 72 letters, as the programs
// fill it, and each page is rendered into one frame, then rendered again unchanged, as at the
// key wait that follows it. Prints the median microseconds of one frame over nine rounds:
//
//   frame_cost   colour_frame_us (a new colour pair every page), plain_frame_us (no colours)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string_view>
#include <vector>

#include "console/model/attribute.hpp"
#include "console/model/pc_byte_rules.hpp"
#include "console/model/screen.hpp"
#include "console/terminal/pc_renderer.hpp"

namespace {

constexpr int columns = 80;
constexpr int rows = 25;
constexpr int pages_per_round = 500;
constexpr int rounds = 9;

void write_text(console::model::Screen& screen, std::string_view text) {
    for (const char byte : text)
        console::model::write_library(screen, static_cast<unsigned char>(byte));
}

// One page as a program writes it: a clear, indented lines, the prompt.
void fill_page(console::model::Screen& screen, std::mt19937& random, bool colours) {
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    if (colours)
        screen.set_attribute(console::model::Attribute(static_cast<std::uint8_t>(between(0, 127))));
    screen.clear();
    for (int line = 0; line < (colours ? rows : rows - 1); ++line) {
        std::string text(static_cast<std::size_t>(between(4, 7)), ' ');
        const int length = between(9, 72);
        for (int letter = 0; letter < length; ++letter) {
            text += between(0, 5) == 0 ? ' ' : static_cast<char>(between('a', 'z'));
        }
        write_text(screen, text + "\r\n");
    }
    write_text(screen, "more?");
}

double median_frame_us(bool colours) {
    std::mt19937 random(12345);
    console::model::Screen screen(columns, rows);
    console::terminal::PcRenderer renderer{console::terminal::TerminalProfile()};
    std::vector<double> round_us;
    std::size_t bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        std::chrono::steady_clock::duration rendering{};
        for (int page = 0; page < pages_per_round; ++page) {
            fill_page(screen, random, colours);
            const auto started = std::chrono::steady_clock::now();
            bytes += renderer.frame(screen, columns, rows).size();
            bytes += renderer.frame(screen, columns, rows).size();
            rendering += std::chrono::steady_clock::now() - started;
        }
        round_us.push_back(std::chrono::duration<double, std::micro>(rendering).count() /
                           (2.0 * pages_per_round));
    }
    // The frames must be used, or the work could be left out.
    if (bytes == 0) std::cerr << "frame_cost: no frame had any bytes\n";
    std::nth_element(round_us.begin(), round_us.begin() + rounds / 2, round_us.end());
    return round_us[rounds / 2];
}

}  // namespace

int main() {
    std::cout << "colour_frame_us " << median_frame_us(true) << '\n';
    std::cout << "plain_frame_us " << median_frame_us(false) << '\n';
    return 0;
}
