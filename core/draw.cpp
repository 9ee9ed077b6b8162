/*
 * Turns a given or the process-wide generator into integers below n and stored lines; each draw
 * advances the state, so an extra one changes those that follow.
 */
#include "core/draw.hpp"

#include <chrono>
#include <ctime>

#include "core/seed_clock.hpp"

namespace core {

Generator generator;

int Generator::next() {
    // A full-period 32-bit linear congruential step; the upper bits are the better ones.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
}

std::int16_t random(Generator& from, std::int16_t n) {
    const std::int32_t r = from.next();
    // The largest r, 32767, with n 10 gives 327670 / 32768 = 9, so n itself is not reached.
    return static_cast<std::int16_t>((r * n) / 32768);
}

std::int16_t random(std::int16_t n) {
    return random(generator, n);
}

std::string_view drawline(const LineStore& lines, Generator& from) {
    const auto count = static_cast<std::int16_t>(lines.lncntr - 1);
    // Drawn before the check for an empty store, so that case uses up a generator value too.
    const std::int16_t k = random(from, count);
    if (count == 0) return lines.text(0);
    return lines.text(k + 1);
}

std::string_view drawline() {
    return drawline(store, generator);
}

void randomize() {
    const std::time_t now = std::chrono::system_clock::to_time_t(seed_clock());
    generator.seed(static_cast<std::uint16_t>(now & 0xFFFF));
}

}  // namespace core
