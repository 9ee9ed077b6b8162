#include "console/terminal/glyph_encoder.hpp"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/cp437.hpp"
#include "console/terminal/utf8.hpp"
#include "console/windows_1252.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view utf8_codeset = "UTF-8";
// What a font draws for a character it lacks; the window shows it for unassigned bytes.
constexpr char32_t no_glyph_box = U'\u25AF';

bool is_c0_or_c1_control(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// The single byte a character set has for a character; nothing when it has none, when it takes
// more than one byte (a column count the terminal may not keep), or when the byte is a control.
std::optional<char> single_byte(iconv_t converter, char32_t character) {
    std::array<char, 4> in = {static_cast<char>(character & 0xFF),
                              static_cast<char>((character >> 8) & 0xFF),
                              static_cast<char>((character >> 16) & 0xFF),
                              static_cast<char>((character >> 24) & 0xFF)};
    std::array<char, 8> out{};
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // Shift states end here, so what comes back is the whole character.
    if (::iconv(converter, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    if (out_at - out.data() != 1) return std::nullopt;
    const auto byte = static_cast<unsigned char>(out[0]);
    if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) return std::nullopt;
    return out[0];
}

// One open conversion from UTF-32 to a character set, closed when it goes.
class Converter {
public:
    explicit Converter(const std::string& to) : handle_(::iconv_open(to.c_str(), "UTF-32LE")) {}
    ~Converter() {
        if (usable()) ::iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    std::optional<char> byte_of(char32_t character) const {
        return usable() ? single_byte(handle_, character) : std::nullopt;
    }

private:
    iconv_t handle_;
};

char encode_in(const Converter& converter, char32_t character) {
    if (character < 0x80 && !is_c0_or_c1_control(character)) return static_cast<char>(character);
    if (const std::optional<char> byte = converter.byte_of(character)) return *byte;
    return ascii_stand_in(character);
}

// Every character a PC screen cell or a window cell can show.
std::shared_ptr<const std::unordered_map<char32_t, char>> cell_table(const std::string& codeset) {
    const Converter converter(codeset);
    auto table = std::make_shared<std::unordered_map<char32_t, char>>();
    const auto add = [&](char32_t character) {
        table->try_emplace(character, encode_in(converter, character));
    };
    for (int byte = 0; byte < 256; ++byte) {
        add(cp437_glyph(static_cast<unsigned char>(byte)));
        if (const auto character = windows_1252_character(static_cast<unsigned char>(byte))) {
            add(*character);
        }
    }
    add(no_glyph_box);
    return table;
}

bool names_utf8(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The locale name in force for characters, as the C library picks it from the environment.
std::string_view locale_name_from_environment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// The same box drawing comes in light, heavy and double strokes; these are the plain lines.
char box_stand_in(char32_t character) {
    switch (character) {
        case 0x2500: case 0x2501: case 0x2504: case 0x2505: case 0x2508: case 0x2509:
        case 0x254C: case 0x254D: case 0x2550: case 0x2574: case 0x2576: case 0x2578:
        case 0x257A: case 0x257C: case 0x257E:
            return '-';
        case 0x2502: case 0x2503: case 0x2506: case 0x2507: case 0x250A: case 0x250B:
        case 0x254E: case 0x254F: case 0x2551: case 0x2575: case 0x2577: case 0x2579:
        case 0x257B: case 0x257D: case 0x257F:
            return '|';
        default:
            return '+';
    }
}

char symbol_stand_in(char32_t character) {
    switch (character) {
        case 0x2191: case 0x25B2: case 0x2302: return '^';
        case 0x2193: case 0x25BC: return 'v';
        case 0x2192: case 0x25BA: return '>';
        case 0x2190: case 0x25C4: return '<';
        case 0x2194: case 0x25AC: case 0x2310: case 0x00AC: return '-';
        case 0x2195: case 0x21A8: return '|';
        case 0x263A: case 0x263B: case 0x25CB: case 0x2642: case 0x2640: case 0x263C:
        case 0x00B0: return 'o';
        case 0x2665: case 0x2666: case 0x2663: case 0x2660: case 0x2022: case 0x2219:
        case 0x00B7: return '*';
        case 0x25D8: case 0x25D9: case 0x25A0: case 0x2588: case 0x2593: case 0x2580:
        case 0x2584: case 0x258C: case 0x2590: return '#';
        case 0x2591: return '.';
        case 0x2592: return ':';
        case 0x266A: case 0x266B: return 'd';
        case 0x203C: return '!';
        case 0x00B6: return 'P';
        case 0x00A7: return 'S';
        case 0x221F: return 'L';
        case 0x2261: return '=';
        case 0x2248: return '~';
        case 0x2264: return '<';
        case 0x2265: return '>';
        case 0x00B1: return '+';
        case 0x00F7: return '/';
        case 0x221A: return 'V';
        case 0x221E: return '8';
        case 0x2229: return 'n';
        case 0x2320: case 0x2321: return '|';
        case 0x207F: return 'n';
        case 0x00B2: return '2';
        case 0x00A0: return ' ';
        case 0x2018: case 0x2019: case 0x201A: case 0x2039: case 0x203A: return '\'';
        case 0x201C: case 0x201D: case 0x201E: case 0x00AB: case 0x00BB: return '"';
        case 0x2013: case 0x2014: return '-';
        case 0x2026: return '.';
        default: return '\0';
    }
}

// The letters of the Latin-1 supplement without their accents, from U+00C0 on.
constexpr std::string_view latin_1_letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuypy";

// The letters and signs of the two cell character sets beyond Latin-1, as their plain letters.
char letter_stand_in(char32_t character) {
    if (character >= 0xC0 && character <= 0xFF) return latin_1_letters[character - 0xC0];
    switch (character) {
        case 0x0160: case 0x03A3: return 'S';
        case 0x0161: case 0x03C3: return 's';
        case 0x017D: return 'Z';
        case 0x017E: return 'z';
        case 0x0178: case 0x00A5: return 'Y';
        case 0x0152: case 0x0398: case 0x03A9: return 'O';
        case 0x0153: case 0x00BA: return 'o';
        case 0x0192: case 0x03C6: return 'f';
        case 0x03A6: return 'F';
        case 0x03B1: case 0x00AA: return 'a';
        case 0x0393: return 'G';
        case 0x03C0: return 'p';
        case 0x00B5: return 'u';
        case 0x03C4: return 't';
        case 0x03B4: return 'd';
        case 0x03B5: return 'e';
        case 0x00A2: case 0x00A9: return 'c';
        case 0x00A3: return 'L';
        case 0x20A7: return 'P';
        case 0x20AC: return 'E';
        case 0x00AE: return 'R';
        case 0x2122: return 'T';
        case 0x00BF: return '?';
        case 0x00A1: return '!';
        case 0x00BD: case 0x00BC: case 0x00BE: return '/';
        case 0x2020: case 0x2021: return '+';
        case 0x02C6: return '^';
        case 0x02DC: return '~';
        case 0x2030: return '%';
        case 0x00B9: return '1';
        case 0x00B3: return '3';
        default: return '\0';
    }
}

}  // namespace

char ascii_stand_in(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<char>(character);
    if (character >= 0x2500 && character <= 0x257F) return box_stand_in(character);
    if (const char symbol = symbol_stand_in(character); symbol != '\0') return symbol;
    if (const char plain = letter_stand_in(character); plain != '\0') return plain;
    return '?';
}

GlyphEncoder GlyphEncoder::from_locale() {
    const std::string_view name = locale_name_from_environment();
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        // A locale that is named but not installed still tells what the terminal reads.
        return GlyphEncoder(names_utf8(name) ? utf8_codeset : "ANSI_X3.4-1968");
    }
    GlyphEncoder encoder(::nl_langinfo_l(CODESET, locale));
    ::freelocale(locale);
    return encoder;
}

GlyphEncoder::GlyphEncoder(std::string_view codeset) : codeset_(codeset) {
    if (!names_utf8(codeset_)) table_ = cell_table(codeset_);
}

void GlyphEncoder::append(std::string& bytes, char32_t character) const {
    if (table_ == nullptr) {
        append_utf8(bytes, character);
        return;
    }
    if (const auto found = table_->find(character); found != table_->end()) {
        bytes += found->second;
        return;
    }
    bytes += encode_in(Converter(codeset_), character);
}

void GlyphEncoder::append_text(std::string& bytes, std::string_view utf8) const {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<Utf8Character> decoded = decode_utf8(utf8.substr(at));
        if (!decoded || is_c0_or_c1_control(decoded->character)) {
            bytes += '?';
            at += decoded ? decoded->length : 1;
            continue;
        }
        append(bytes, decoded->character);
        at += decoded->length;
    }
}

}  // namespace console::terminal
