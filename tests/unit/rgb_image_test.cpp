// Screenshots as the desktop tests read them: ImageMagick's binary pixmaps, and parts of them.
#include "tests/support/rgb_image.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using testing_support::Rgb;
using testing_support::RgbImage;

// Three by two pixels, each row left to right: red, green, blue; then black, grey, white.
const std::string six_pixels("\xff\0\0\0\xff\0\0\0\xff\0\0\0\x80\x80\x80\xff\xff\xff", 18);

TEST(RgbImage, ReadsABinaryPixmapWhateverItsHeaderLooksLike) {
    const struct {
        const char* label;
        std::string header;
    } cases[] = {
        {"one field a line", "P6\n3\n2\n255\n"},
        {"as ImageMagick writes it", "P6\n3 2\n255\n"},
        {"with a comment", "P6\n# made from a screen\n3 2\n255\n"},
        {"spaces and tabs", "P6 \t3  2\t255\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The header text and the pixels are joined as std::string, so the zero bytes among the 18
        // pixel bytes survive.
        const RgbImage image = RgbImage::from_ppm(c.header + six_pixels);
        // The sizes are asserted first, because pixel() throws for a position outside the image.
        ASSERT_EQ(image.width(), 3);
        ASSERT_EQ(image.height(), 2);
        EXPECT_EQ(image.pixel(0, 0), (Rgb{255, 0, 0}));
        EXPECT_EQ(image.pixel(2, 0), (Rgb{0, 0, 255}));
        // Pixel (1, 1) is number 1 * 3 + 1 = 4 from zero, so its bytes start at offset 12: 0x80
        // three times, to be read as 128 and not as a negative char.
        EXPECT_EQ(image.pixel(1, 1), (Rgb{128, 128, 128}));
        EXPECT_EQ(image.pixel(2, 1), (Rgb{255, 255, 255}));
    }
}

TEST(RgbImage, RefusesWhatItCannotRead) {
    const struct {
        const char* label;
        // Each entry spoils one thing in an otherwise good pixmap. The short one has 17 bytes
        // where 3 * 2 * 3 = 18 are due.
        std::string bytes;
    } cases[] = {
        {"a text pixmap", "P3\n3 2\n255\n" + six_pixels},
        {"16 bits a channel", "P6\n3 2\n65535\n" + six_pixels},
        {"a size that is no number", "P6\nthree 2\n255\n" + six_pixels},
        {"pixels cut short", "P6\n3 2\n255\n" + six_pixels.substr(0, 17)},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THROW(RgbImage::from_ppm(c.bytes), std::runtime_error);
    }
}

TEST(RgbImage, CropsAPartAndComparesByPixels) {
    const RgbImage image = RgbImage::from_ppm("P6\n3 2\n255\n" + six_pixels);
    // The crop takes column, row, width and height. Starting at column 1, its (0, 0) is the
    // image's (1, 0), green, and its (1, 1) is the image's (2, 1), white.
    const RgbImage right = image.crop({1, 0, 2, 2});
    ASSERT_EQ(right.width(), 2);
    ASSERT_EQ(right.height(), 2);
    EXPECT_EQ(right.pixel(0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(right.pixel(1, 1), (Rgb{255, 255, 255}));
    EXPECT_TRUE(image.crop({0, 0, 3, 2}) == image);
    EXPECT_FALSE(image.crop({0, 0, 2, 2}) == right) << "same size, other pixels";

    // The corner lies inside the image, but columns 2 and 3 are asked for and the last is 2.
    EXPECT_THROW(image.crop({2, 0, 2, 1}), std::out_of_range);
    EXPECT_THROW(image.crop({0, -1, 1, 1}), std::out_of_range);
    EXPECT_THROW(image.pixel(3, 0), std::out_of_range);
}

}  // namespace
