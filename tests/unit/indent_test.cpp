// The indentation field computed from the widest stored line.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "program/page.hpp"

namespace {

// The expected fields equal (80 - howwide) / 2 cut toward zero: 11 gives 69 / 2 = 34, 81 gives 0
// and 99 gives -9.
TEST(Indent, FieldWidthAndTheSpacesItWrites) {
    struct Case {
        std::int16_t howwide;
        int field;
        std::size_t spaces;
    };
    const Case cases[] = {
        {1, 39, 39}, {2, 39, 39}, {10, 35, 35}, {11, 34, 34}, {40, 20, 20}, {76, 2, 2},
        {77, 1, 1},  {78, 1, 1},  {79, 0, 1},   {80, 0, 1},   {81, 0, 1},   {99, -9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "howwide " << c.howwide);
        EXPECT_EQ(program::indent_field_width(c.howwide), c.field);
        std::ostringstream written;
        // setw lasts for one insertion, so the verse is never padded. A field of 1, 0 or less adds
        // no padding, which leaves the one space itself.
        written << std::setw(program::indent_field_width(c.howwide)) << " "
                << "verse";
        EXPECT_EQ(written.str(), std::string(c.spaces, ' ') + "verse")
            << "the field applies to the space only";
    }
}

}  // namespace
