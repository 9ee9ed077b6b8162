#include "core/verse_encoding.hpp"

#include <array>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

struct StandIn {
    char32_t character;
    char stand_in;
};

// Typographic punctuation and the plain character that stands in for it where a set lacks it.
constexpr auto stand_ins = std::to_array<StandIn>({
    {U'\u00a0', ' '},   // no-break space
    {U'\u2007', ' '},   // figure space
    {U'\u2010', '-'},   // hyphen
    {U'\u2011', '-'},   // non-breaking hyphen
    {U'\u2012', '-'},   // figure dash
    {U'\u2013', '-'},   // en dash
    {U'\u2014', '-'},   // em dash
    {U'\u2015', '-'},   // horizontal bar
    {U'\u2018', '\''},  // left single quotation mark
    {U'\u2019', '\''},  // right single quotation mark, the apostrophe
    {U'\u201a', '\''},  // single low-9 quotation mark
    {U'\u201b', '\''},  // single high-reversed-9 quotation mark
    {U'\u201c', '"'},   // left double quotation mark
    {U'\u201d', '"'},   // right double quotation mark
    {U'\u201e', '"'},   // double low-9 quotation mark
    {U'\u201f', '"'},   // double high-reversed-9 quotation mark
    {U'\u2039', '<'},   // single left-pointing angle quotation mark
    {U'\u203a', '>'},   // single right-pointing angle quotation mark
    {U'\u202f', ' '},   // narrow no-break space
    {U'\u2212', '-'},   // minus sign
});

}  // namespace

std::optional<unsigned char> shown_code(char32_t character, CharacterCode code) {
    if (const std::optional<unsigned char> own = code(character)) return own;
    for (const StandIn& entry : stand_ins) {
        if (entry.character == character) return code(static_cast<unsigned char>(entry.stand_in));
    }
    return std::nullopt;
}

void Utf8Survey::feed(std::span<const char> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && !faulted_) {
        if (!decoder_.inside()) {
            // Runs of ASCII are most of any verse, and a reader may take megabytes of a line it
            // skips: take them eight bytes at a time.
            constexpr std::uint64_t high_bits = 0x8080808080808080u;
            for (std::uint64_t eight = 0; at + sizeof eight <= bytes.size(); at += sizeof eight) {
                std::memcpy(&eight, bytes.data() + at, sizeof eight);
                if ((eight & high_bits) != 0) break;
            }
            while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
            if (at == bytes.size()) return;
        }
        switch (decoder_.feed(static_cast<unsigned char>(bytes[at++]))) {
            case Utf8Decoder::Step::inside:
                break;
            case Utf8Decoder::Step::error:
                faulted_ = true;
                break;
            case Utf8Decoder::Step::character:
                if (!showed_character_) {
                    showed_character_ = shown_code(decoder_.character(), code_).has_value();
                }
                break;
        }
    }
}

void Utf8Survey::end_text() {
    if (decoder_.inside()) faulted_ = true;
    decoder_ = {};
}

}  // namespace core
