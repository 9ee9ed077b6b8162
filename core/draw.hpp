// The pseudo-random draws every page makes: stored lines and small integers.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/line_store.hpp"

namespace core {

// A generator of integers uniform over 0 to 32767, seeded with 16 bits.
class Generator {
public:
    void seed(std::uint16_t value) { state_ = value; }
    int next();

private:
    std::uint32_t state_ = 1;
};

// The generator of this process, shared by every draw of a run.
extern Generator generator;

// An integer from 0 to n - 1 (0 when n is 0), taking one generator value.
std::int16_t random(Generator& from, std::int16_t n);
std::int16_t random(std::int16_t n);

// One stored line, every one equally likely; the empty line when nothing is stored.
std::string_view drawline(const LineStore& lines, Generator& from);
std::string_view drawline();

// Seeds the process generator from the clock, once per run.
void randomize();

}  // namespace core
