// winmirt's pseudo-random generator: a 32-bit state seeded from the time of day.
#pragma once

#include <cstdint>

namespace core {

class EightyColumnGenerator {
public:
    // The low 16 bits become hour * 256 + minute, the high 16 bits second * 256 + hundredths.
    void seed(int hour, int minute, int second, int hundredths);

    // Advances the state one step, then scales it to 0 to n - 1: the top 16 bits of the 48-bit
    // product of the new state and n, so 0 when n is 0. Every call advances the state.
    std::uint16_t draw_below(std::uint16_t n);

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_ = 0;
};

// Seeds from the local time of day with hundredths of a second.
void seed_from_time_of_day(EightyColumnGenerator& generator);

}  // namespace core
