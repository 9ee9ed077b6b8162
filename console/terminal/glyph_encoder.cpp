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

#include "console/charset/cp437.hpp"
#include "console/charset/windows_1252.hpp"
#include "console/terminal/ascii_stand_in.hpp"
#include "core/utf8.hpp"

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
    std::array<char, 4> in = {
        static_cast<char>(character & 0xFF), static_cast<char>((character >> 8) & 0xFF),
        static_cast<char>((character >> 16) & 0xFF), static_cast<char>((character >> 24) & 0xFF)};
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
    if (is_c0_or_c1_control(byte)) return std::nullopt;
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
std::unordered_map<char32_t, char> cell_table(const std::string& codeset) {
    const Converter converter(codeset);
    std::unordered_map<char32_t, char> table;
    const auto add = [&](char32_t character) {
        table.try_emplace(character, encode_in(converter, character));
    };
    for (int byte = 0; byte < 256; ++byte) {
        add(charset::cp437_glyph(static_cast<unsigned char>(byte)));
        if (const auto character =
                charset::windows_1252_character(static_cast<unsigned char>(byte))) {
            add(*character);
        }
    }
    add(no_glyph_box);
    return table;
}

// Printable ASCII is the same byte in every set a terminal reads.
bool is_printable_ascii(char32_t character) {
    return character >= 0x20 && character < 0x7F;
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

}  // namespace

GlyphEncoder GlyphEncoder::from_locale() {
    // A locale named for UTF-8 reads UTF-8, installed or not. Loading it only to be told so
    // would map its character tables and the converter cache at every start on a terminal,
    // more memory than the rest of the terminal's set-up.
    if (names_utf8(locale_name_from_environment())) return GlyphEncoder(utf8_codeset);
    return GlyphEncoder(OnFirstUse<SharedSet>(&set_of_locale));
}

GlyphEncoder::GlyphEncoder(std::string_view codeset)
    : character_set_(OnFirstUse<SharedSet>(set_named(codeset))) {}

GlyphEncoder::SharedSet GlyphEncoder::set_named(std::string_view codeset) {
    if (names_utf8(codeset)) return nullptr;
    const std::string name(codeset);
    return std::make_shared<const CharacterSet>(CharacterSet{name, cell_table(name)});
}

GlyphEncoder::SharedSet GlyphEncoder::set_of_locale() {
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return set_named("ANSI_X3.4-1968");
    SharedSet set = set_named(::nl_langinfo_l(CODESET, locale));
    ::freelocale(locale);
    return set;
}

void GlyphEncoder::append(std::string& bytes, char32_t character) const {
    if (is_printable_ascii(character)) {
        bytes += static_cast<char>(character);
        return;
    }
    const CharacterSet* set = character_set();
    if (set == nullptr) {
        core::append_utf8(bytes, character);
        return;
    }
    if (const auto found = set->table.find(character); found != set->table.end()) {
        bytes += found->second;
        return;
    }
    bytes += encode_in(Converter(set->codeset), character);
}

void GlyphEncoder::append_text(std::string& bytes, std::string_view utf8) const {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<core::Utf8Character> decoded = core::decode_utf8(utf8.substr(at));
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
