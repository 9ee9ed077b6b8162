/*
 * Checks a random generator whose whole 32-bit state is one packed time of day and which replaces
 * that state once per draw. The tests first fix where each part of the time lands in the state,
 * then how a draw is scaled from the new state. The last test reads the time back out of the state
 * after seeding from the real clock. Because a draw overwrites the seeded value, the state has to
 * be read before drawing whenever the time itself is of interest.
 */
#include "core/eighty_column_generator.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ctime>
#include <set>

namespace {

using core::EightyColumnGenerator;

TEST(EightyColumnGenerator, SeedPutsTheTimeIntoTheState) {
    const struct {
        int hour, minute, second, hundredths;
        std::uint32_t state;
    } cases[] = {
        {0, 0, 0, 0, 0x00000000},     {0, 1, 0, 0, 0x00000001}, {1, 0, 0, 0, 0x00000100},
        {0, 0, 0, 1, 0x00010000},     {0, 0, 1, 0, 0x01000000}, {12, 34, 56, 78, 0x384E0C22},
        {23, 59, 59, 99, 0x3B63173B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.hour << ":" << c.minute << ":" << c.second << "." << c.hundredths);
        EightyColumnGenerator generator;
        generator.seed(c.hour, c.minute, c.second, c.hundredths);
        EXPECT_EQ(generator.state(), c.state);
    }
}

TEST(EightyColumnGenerator, DrawIsTheTopOfTheNewStateTimesN) {
    EightyColumnGenerator generator;
    generator.seed(12, 34, 56, 78);
    for (const std::uint16_t n : std::to_array<std::uint16_t>({0, 1, 2, 3, 25, 100, 1000, 65535})) {
        SCOPED_TRACE(n);
        const std::uint32_t before = generator.state();
        const std::uint16_t drawn = generator.draw_below(n);
        EXPECT_NE(generator.state(), before);
        // The product can need 48 bits, so it is widened before multiplying. Its upper part is
        // below n for any state: 0x80000000 with n = 100 gives 50. The state used is the one after
        // the step, not the one saved in before.
        EXPECT_EQ(drawn, (std::uint64_t{generator.state()} * n) >> 32);
    }
}

TEST(EightyColumnGenerator, EveryDrawTakesOneStepWhateverN) {
    EightyColumnGenerator small_n;
    EightyColumnGenerator large_n;
    small_n.seed(1, 2, 3, 4);
    large_n.seed(1, 2, 3, 4);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        // n alternates between 0 and 1, and both leave 0 as the only possible result. The step
        // must still happen, or the two states would part at once.
        EXPECT_EQ(small_n.draw_below(static_cast<std::uint16_t>(i % 2)), 0);
        large_n.draw_below(60000);
        EXPECT_EQ(small_n.state(), large_n.state());
    }
}

TEST(EightyColumnGenerator, DrawsReachEveryValueBelowN) {
    for (const std::uint16_t n : std::to_array<std::uint16_t>({2, 7, 100})) {
        SCOPED_TRACE(n);
        EightyColumnGenerator generator;
        // Midnight gives a state of 0, so this also shows that the generator leaves zero and does
        // not get stuck there.
        generator.seed(0, 0, 0, 0);
        std::set<std::uint16_t> seen;
        for (int i = 0; i < 20000; ++i) {
            const std::uint16_t drawn = generator.draw_below(n);
            ASSERT_LT(drawn, n);
            seen.insert(drawn);
        }
        EXPECT_EQ(seen.size(), n);
    }
}

TEST(EightyColumnGenerator, SeedsFromTheLocalTimeOfDay) {
    // The seconds of the local day, read the way the seed reads them. The clock is read before
    // and after seeding: however long a busy machine keeps the seed from running, the time it
    // puts into the state lies between the two.
    const auto seconds_of_day = [] {
        const std::time_t now =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        ::localtime_r(&now, &local);
        return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    };
    const int before = seconds_of_day();
    EightyColumnGenerator generator;
    // Called without a namespace: the argument's type lets the compiler find the function in core.
    seed_from_time_of_day(generator);
    const int after = seconds_of_day();

    const std::uint32_t state = generator.state();
    // Takes the fields out by the layout that the first test fixes: hour in bits 8 to 15, minute
    // in bits 0 to 7, second in the top byte.
    const auto hour = static_cast<int>((state >> 8) & 0xFF);
    const auto minute = static_cast<int>(state & 0xFF);
    const auto second = static_cast<int>(state >> 24);
    ASSERT_LT(hour, 24);
    ASSERT_LT(minute, 60);
    ASSERT_LT(second, 60);
    // If before is 86399 and after is 1, midnight passed in between. A seeded time of 86399, 0 or
    // 1 is then accepted, while 43200 satisfies neither side and fails.
    const int seeded = hour * 3600 + minute * 60 + second;
    // Across midnight the after reading is the smaller.
    const bool between =
        before <= after ? before <= seeded && seeded <= after : before <= seeded || seeded <= after;
    EXPECT_TRUE(between) << hour << ":" << minute << ":" << second << " is not between " << before
                         << " and " << after << " seconds of the day";
    // The clock readings have whole seconds only, so the hundredths can be checked for their range
    // but not for their value.
    EXPECT_LT((state >> 16) & 0xFF, 100u);
}

}  // namespace
