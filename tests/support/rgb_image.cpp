/*
 * Decodes a binary pixmap held in memory into rows of RGB pixels and gives checked access to
 * single pixels and rectangular copies. A header reader walks the bytes once from the front, so
 * the format word, width, height and channel maximum are taken in that order and the pixel data
 * last. Decoding, lookup and cropping share one layout, where pixel (x, y) sits at y * width + x.
 */
#include "tests/support/rgb_image.hpp"

#include <cctype>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

// The header of a pixmap: fields apart by white space, comments from '#' to the line end.
class PpmHeader {
public:
    // Keeps only a view, so the bytes must outlive the header and the views it returns.
    explicit PpmHeader(std::string_view bytes) : bytes_(bytes) {}

    std::string_view word() {
        skip_space();
        const std::size_t start = at_;
        while (at_ < bytes_.size() && !std::isspace(static_cast<unsigned char>(bytes_[at_]))) {
            ++at_;
        }
        return bytes_.substr(start, at_ - start);
    }
    // The digits are checked first because std::stoi alone would read "12x" as 12 and accept a
    // sign.
    int number() {
        const std::string text(word());
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            throw std::runtime_error("not a pixmap: a size is \"" + text + "\"");
        }
        return std::stoi(text);
    }
    // The pixels start after the one white space character that ends the header.
    std::string_view pixels() const { return bytes_.substr(std::min(at_ + 1, bytes_.size())); }

private:
    // A comment is skipped up to its line end, which the next round takes as white space.
    void skip_space() {
        while (at_ < bytes_.size()) {
            if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else if (std::isspace(static_cast<unsigned char>(bytes_[at_]))) {
                ++at_;
            } else {
                return;
            }
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

// Widens both factors before multiplying, and also gives the offset of a row: area(80, 2) is 160,
// where row 2 starts.
std::size_t RgbImage::area(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

RgbImage RgbImage::from_ppm(std::string_view bytes) {
    PpmHeader header(bytes);
    if (header.word() != "P6") throw std::runtime_error("not a binary pixmap");
    const int width = header.number();
    const int height = header.number();
    if (header.number() != 255) throw std::runtime_error("a pixmap of more than 8 bits a channel");
    const std::string_view data = header.pixels();
    RgbImage image(width, height);
    // Three bytes a pixel, so a 2 by 2 picture needs 12; bytes beyond that are ignored.
    if (data.size() < 3 * image.pixels_.size()) throw std::runtime_error("a pixmap cut short");
    for (std::size_t i = 0; i < image.pixels_.size(); ++i) {
        image.pixels_[i] = {static_cast<std::uint8_t>(data[3 * i]),
                            static_cast<std::uint8_t>(data[3 * i + 1]),
                            static_cast<std::uint8_t>(data[3 * i + 2])};
    }
    return image;
}

Rgb RgbImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside");
    return pixels_[area(width_, y) + static_cast<std::size_t>(x)];
}

RgbImage RgbImage::crop(const PixelArea& part) const {
    if (part.x < 0 || part.y < 0 || part.width < 0 || part.height < 0 ||
        part.x + part.width > width_ || part.y + part.height > height_) {
        throw std::out_of_range("crop outside the picture");
    }
    RgbImage cropped(part.width, part.height);
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            cropped.pixels_[area(part.width, y) + static_cast<std::size_t>(x)] =
                pixel(part.x + x, part.y + y);
        }
    }
    return cropped;
}

}  // namespace testing_support
