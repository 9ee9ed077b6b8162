/*
 * Gives the system clock's time, except that a build with MIRT_TEST_CLOCK defined first looks for
 * the environment variable of that name, whose text either parses in full or ends the process.
 */
#include "core/seed_clock.hpp"

#ifdef MIRT_TEST_CLOCK
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#endif

namespace core {

using std::chrono::system_clock;

#ifdef MIRT_TEST_CLOCK
namespace {

// "SECONDS" or "SECONDS.HH"; nothing for any other text.
std::optional<system_clock::time_point> parse_fixed_time(std::string_view text) {
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars accepts a minus sign, so "-5" parses without error and needs its own test.
    if (error != std::errc{} || seconds < 0) return std::nullopt;
    std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
    int hundredths = 0;
    if (!rest.empty()) {
        if (rest.size() != 3 || rest[0] != '.') return std::nullopt;
        const auto [fraction_end, fraction_error] =
            std::from_chars(rest.data() + 1, rest.data() + 3, hundredths);
        // The end check refuses "7.5x", where parsing stops at the x without an error.
        if (fraction_error != std::errc{} || fraction_end != rest.data() + 3) return std::nullopt;
    }
    // "45296.78" gives 45296 s plus 780 ms; the cast fits the sum to whatever tick system_clock
    // has.
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::milliseconds(hundredths * 10)));
}

}  // namespace
#endif

system_clock::time_point seed_clock() {
#ifdef MIRT_TEST_CLOCK
    if (const char* fixed = std::getenv("MIRT_TEST_CLOCK")) {
        // A variable set to an empty text counts as set, fails to parse and aborts.
        if (const auto time = parse_fixed_time(fixed)) return *time;
        // A test that means to fix the draws must not get the clock's instead.
        std::fprintf(stderr, "MIRT_TEST_CLOCK is not SECONDS or SECONDS.HH: %s\n", fixed);
        std::abort();
    }
#endif
    return system_clock::now();
}

}  // namespace core
