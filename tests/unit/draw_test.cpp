// The integer draw and the line draw over the line store.
#include "core/draw.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/charset/cp437.hpp"
#include "core/verse_reader.hpp"
#include "tests/portable/memory_source.hpp"

namespace {

// Puts the text through the real loader with the code page 437 conversion, so the draw tests work
// on a store filled by the same path as a file. The loader's result is not looked at here.
core::LineStore store_of(const std::string& text) {
    testing_support::MemorySource source(text);
    core::LineStore store;
    core::load_lines(source, store, console::charset::cp437_code);
    return store;
}

// The bounds are half open: n itself must not come out. 32767 is the largest n that fits the
// 16-bit parameter.
TEST(Random, StaysInRangeAndCoversIt) {
    core::Generator generator;
    generator.seed(1234);
    for (const int n : {1, 2, 8, 15, 98, 32767}) {
        SCOPED_TRACE(n);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int value = core::random(generator, static_cast<std::int16_t>(n));
            ASSERT_GE(value, 0);
            ASSERT_LT(value, n);
            seen.insert(value);
        }
        // Full coverage is asked only of the small ranges. 20000 draws cannot reach all 32767
        // values of the largest one, while for 98 they give about 204 draws per value.
        if (n <= 98) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(n));
        }
    }
}

TEST(Random, OfZeroIsZero) {
    core::Generator generator;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(core::random(generator, 0), 0);
}

// Two generators with the same seed run side by side, one through random and one stepped directly.
// Equal next values at the end show that a call costs exactly one step, even for n of 0 or 1 where
// the result is fixed. A shortcut for those cases would shift all later draws.
TEST(Random, TakesOneGeneratorValuePerCall) {
    core::Generator drawn, reference;
    drawn.seed(77);
    reference.seed(77);
    for (const int n : {0, 1, 8, 15}) {
        core::random(drawn, static_cast<std::int16_t>(n));
        reference.next();
    }
    EXPECT_EQ(drawn.next(), reference.next());
}

TEST(Generator, YieldsFifteenBitValuesRepeatablyForASeed) {
    core::Generator first, second;
    first.seed(42);
    second.seed(42);
    std::set<int> values;
    for (int i = 0; i < 5000; ++i) {
        const int value = first.next();
        ASSERT_EQ(value, second.next());
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        values.insert(value);
    }
    // Repeats are expected: 5000 even draws from 32768 values give about 4640 different ones. The
    // limit of 4000 leaves room for that and still catches a short cycle.
    EXPECT_GT(values.size(), 4000u) << "the values spread over the range";
}

TEST(Drawline, EmptyStoreGivesTheEmptyLineAndStillTakesAValue) {
    const core::LineStore store = store_of("");
    // Neither generator is seeded, so the comparison relies on new generators starting in the same
    // state.
    core::Generator drawn, reference;
    EXPECT_EQ(core::drawline(store, drawn), "");
    reference.next();
    EXPECT_EQ(drawn.next(), reference.next());
}

TEST(Drawline, OneLineIsAlwaysThatLine) {
    const core::LineStore store = store_of("only\n");
    core::Generator generator;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(core::drawline(store, generator), "only");
}

// The text has 99 lines, but the draw must only ever give the first 98. With 50000 draws each of
// those comes up about 510 times on average, so one missing from the set points to a wrong range
// and not to chance.
TEST(Drawline, EveryStoredLineIsReachableAndNothingElse) {
    std::string text;
    // Appended piece by piece: "L" + std::to_string(i) draws a false -Wrestrict from g++ 12 at -O2.
    for (int i = 1; i <= 98; ++i) text.append("L").append(std::to_string(i)).append("\n");
    text += "uncounted\n";
    const core::LineStore store = store_of(text);
    core::Generator generator;
    generator.seed(9);
    std::set<std::string> seen;
    for (int i = 0; i < 50000; ++i) {
        // The copy into a string lets the set own its text and compare lines by content.
        const std::string line(core::drawline(store, generator));
        ASSERT_NE(line, "") << "slot 0 is never drawn while lines are stored";
        ASSERT_NE(line, "uncounted");
        seen.insert(line);
    }
    EXPECT_EQ(seen.size(), 98u);
    EXPECT_TRUE(seen.contains("L1"));
    EXPECT_TRUE(seen.contains("L98"));
}

}  // namespace
