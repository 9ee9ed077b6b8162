// A picture of the screen as the tests look at it: rows of RGB pixels from the top left.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "tests/support/terminal_screen.hpp"

namespace testing_support {

// An area of a picture or of the screen, in pixels.
struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

class RgbImage {
public:
    RgbImage() = default;
    // A binary portable pixmap (P6) with 8 bits a channel, as ImageMagick writes it; throws
    // std::runtime_error for anything else.
    static RgbImage from_ppm(std::string_view bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const;
    // The part of the picture in `area`, which must lie inside it.
    RgbImage crop(const PixelArea& area) const;

    friend bool operator==(const RgbImage&, const RgbImage&) = default;

private:
    RgbImage(int width, int height)
        : width_(width), height_(height), pixels_(area(width, height)) {}
    static std::size_t area(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace testing_support
