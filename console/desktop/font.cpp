#include "console/desktop/font.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "console/charset/windows_1252.hpp"

namespace console::desktop {

namespace {

// Large enough to read comfortably on today's screens; SDL_ttf takes points at 72 dots per
// inch, so this is the height of the font's em in pixels.
constexpr int font_size = 16;

struct FontFile {
    std::string path;
    int index = 0;  // the face within a font collection
};

std::optional<FontFile> find_monospace_font() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return std::nullopt;
    std::optional<FontFile> found;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    if (wanted != nullptr) {
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                found = FontFile{reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return found;
}

// The widest advance over the characters a cell can show. Even a monospace font may have a
// wider glyph among characters the window never draws, so only those count.
int widest_character(TTF_Font& font) {
    int widest = 0;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const std::optional<char32_t> character =
            charset::windows_1252_character(static_cast<unsigned char>(byte));
        if (!character || TTF_GlyphIsProvided32(&font, *character) == 0) continue;
        int advance = 0;
        if (TTF_GlyphMetrics32(&font, *character, nullptr, nullptr, nullptr, nullptr, &advance) ==
            0) {
            widest = std::max(widest, advance);
        }
    }
    return widest;
}

}  // namespace

std::future<std::unique_ptr<DesktopFont>> DesktopFont::open_monospace_meanwhile() {
    const auto open = [](TtfLibrary library) { return open_monospace(std::move(library)); };
    try {
        return std::async(std::launch::async, open, TtfLibrary());
    } catch (const std::system_error&) {
        // No thread to be had: the font is opened when it is asked for.
        return std::async(std::launch::deferred, open, TtfLibrary());
    }
}

std::unique_ptr<DesktopFont> DesktopFont::open_monospace(TtfLibrary library) {
    if (!library.started()) return nullptr;
    const std::optional<FontFile> file = find_monospace_font();
    if (!file) return nullptr;
    FontHandle font(TTF_OpenFontIndex(file->path.c_str(), font_size, file->index));
    if (!font) return nullptr;
    auto opened =
        std::unique_ptr<DesktopFont>(new DesktopFont(std::move(library), std::move(font)));
    if (opened->cell_width_ <= 0 || opened->cell_height_ <= 0) return nullptr;
    return opened;
}

DesktopFont::DesktopFont(TtfLibrary library, FontHandle font)
    : library_(std::move(library)),
      font_(std::move(font)),
      cell_width_(widest_character(*font_)),
      cell_height_(TTF_FontLineSkip(font_.get())) {}

SurfaceHandle DesktopFont::render(unsigned char byte, SDL_Color text, SDL_Color background,
                                  Uint32 pixel_format) const {
    const std::optional<char32_t> character = charset::windows_1252_character(byte);
    if (!character || *character == U' ') return nullptr;
    const SurfaceHandle glyph(TTF_RenderGlyph32_Shaded(font_.get(), *character, text, background));
    if (!glyph) return nullptr;
    SurfaceHandle converted(SDL_ConvertSurfaceFormat(glyph.get(), pixel_format, 0));
    // The glyph has its background in it; it is copied onto a cell, not blended.
    if (converted) SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    return converted;
}

}  // namespace console::desktop
