#include "core/eighty_column_generator.hpp"

#include <chrono>
#include <ctime>

#include "core/seed_clock.hpp"

namespace core {

void EightyColumnGenerator::seed(int hour, int minute, int second, int hundredths) {
    const auto low = static_cast<std::uint32_t>(hour * 256 + minute);
    const auto high = static_cast<std::uint32_t>(second * 256 + hundredths);
    state_ = (high << 16) + low;
}

std::uint16_t EightyColumnGenerator::draw_below(std::uint16_t n) {
    // A linear congruential step with a multiplier of 1 mod 4 and an odd increment visits every
    // 32-bit state once per period.
    state_ = state_ * 134775813u + 1u;
    return static_cast<std::uint16_t>((std::uint64_t{state_} * n) >> 32);
}

void seed_from_time_of_day(EightyColumnGenerator& generator) {
    using namespace std::chrono;
    const auto now = seed_clock();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The process has one thread, so the C library's shared result of localtime is ours alone.
    const std::tm local = *std::localtime(&seconds);
    const auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    generator.seed(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths));
}

}  // namespace core
