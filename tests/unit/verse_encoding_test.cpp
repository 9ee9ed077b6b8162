// Reading verse as UTF-8: the byte each character is stored as, what a byte that belongs to no
// character does, and the survey a reader that skips text gathers.
#include "core/verse_encoding.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/charset/cp437.hpp"
#include "console/charset/windows_1252.hpp"

namespace {

using core::OnFault;
using core::Utf8Survey;

// Byte strings go through core::Utf8Text and core::Utf8Survey, and the outcome is compared with
// tables. StringBytes hands the bytes out one at a time, and read() pulls a whole text through the
// converter for one character set and one way of treating faults, keeping the stored bytes and
// both flags. The survey tests skip that path: they feed blocks straight into the survey and ask
// for its verdict, calling end_text() first where a character left open at the end matters.
class StringBytes {
public:
    // The view copies nothing, so the bytes must outlive this object.
    explicit StringBytes(std::string_view bytes) : bytes_(bytes) {}
    std::optional<char> next() {
        // front() on an empty view is undefined, so the end is checked first; calls after the end
        // keep giving nullopt.
        if (bytes_.empty()) return std::nullopt;
        const char byte = bytes_.front();
        bytes_.remove_prefix(1);
        return byte;
    }

private:
    std::string_view bytes_;
};

struct Read {
    std::string stored;
    bool faulted;
    bool showed_character;
};

// Drains the text before asking for the flags, so they speak for the whole of it. The loop ends on
// an empty optional, not on a zero byte, so zero bytes inside the text are stored too.
Read read(std::string_view bytes, core::CharacterCode code, OnFault on_fault) {
    StringBytes source(bytes);
    core::Utf8Text text(source, code, on_fault);
    Read result{};
    while (const std::optional<char> byte = text.next()) result.stored += *byte;
    result.faulted = text.faulted();
    result.showed_character = text.showed_character();
    return result;
}

TEST(VerseEncoding, StoresEachCharacterInEachProgramsSet) {
    const struct {
        const char* label;
        // A std::string, because the last row holds a zero byte that would cut a C string short.
        // Some literals are split after a hex escape, since a following b or a would be taken as
        // one more hex digit.
        std::string text;
        std::string cp437;
        std::string windows_1252;
    } cases[] = {
        {"accents", "Café naïve", "Caf\x82 na\x8bve", "Caf\xe9 na\xefve"},
        {"curly quotes", "\u201cq\u201d \u2018t\u2019 \u201eu\u201f", "\"q\" 't' \"u\"",
         "\x93q\x94 \x91t\x92 \x84u\""},
        {"dashes, hyphens and the minus sign", "\u2013\u2014\u2010\u2011\u2012\u2015\u2212",
         "-------", "\x96\x97-----"},
        {"no-break spaces", "a\u00a0b\u202fc\u2007d",
         "a\xff"
         "b c d",
         "a\xa0"
         "b c d"},
        {"single guillemets", "\u2039a\u203a", "<a>",
         "\x8b"
         "a\x9b"},
        {"box drawing", "\u250c\u2500\u2510", "\xda\xc4\xbf", "???"},
        {"Greek letters of the PC set", "\u03b1\u03c0\u03a3", "\xe0\xe3\xe4", "???"},
        {"a character neither set has", "\u6f22 \u263a \U0001F600", "? ? ?", "? ? ?"},
        {"a C1 control in UTF-8 form", "a\u0085b", "a?b", "a?b"},
        {"ASCII controls and zero bytes pass as they are", std::string("\t\x01\0x", 4),
         std::string("\t\x01\0x", 4), std::string("\t\x01\0x", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(read(c.text, console::charset::cp437_code, OnFault::end).stored, c.cp437);
        EXPECT_EQ(read(c.text, console::charset::windows_1252_code, OnFault::end).stored,
                  c.windows_1252);
    }
}

// ASCII and characters stored as '?' leave the flag false, but one shown character is enough:
// U+06BF followed by U+00FC gives true in both sets.
TEST(VerseEncoding, ACharacterCountsAsShownOnlyWhenTheSetHasItOrAStandIn) {
    const struct {
        const char* label;
        std::string text;
        bool cp437;
        bool windows_1252;
    } cases[] = {
        {"ASCII only", "plain", false, false},
        {"an accent", "Caf\u00e9", true, true},
        {"a curly quote", "\u2019", true, true},
        {"box drawing", "\u2510", true, false},
        {"a letter neither set has", "\u06bf", false, false},
        {"the euro sign", "\u20ac", false, true},
        {"a letter neither has, then one both have", "\u06bf \u00fc", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(read(c.text, console::charset::cp437_code, OnFault::end).showed_character,
                  c.cp437);
        EXPECT_EQ(read(c.text, console::charset::windows_1252_code, OnFault::end).showed_character,
                  c.windows_1252);
    }
}

TEST(VerseEncoding, AFaultEndsTheTextOrIsStoredAsAQuestionMark) {
    const struct {
        const char* label;
        std::string text;
        std::string until_fault;  // what reading gives before a fault ends it
        // The count of '?' is not the count of bytes. f0 9f 98 is a valid start of a four-byte
        // character and gives one '?', while in ed a0 80 the second byte may not follow the first,
        // so each of the three gives its own. After a lone c3, the next c3 is looked at afresh and
        // starts the character stored as 0x82.
        std::string stood_in;     // the same read with a '?' for every fault
    } cases[] = {
        {"a lone continuation byte", "a\x80z", "a", "a?z"},
        {"a lead byte followed by ASCII", "a\xc3z", "a", "a?z"},
        {"a lead byte followed by a character", "a\xc3\u00e9", "a", "a?\x82"},
        {"an overlong form", "a\xc0\xafz", "a", "a??z"},
        {"a surrogate", "\xed\xa0\x80!", "",
         "???"
         "!"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80.", "", "????."},
        {"bytes that never start a character", "\xfe\xff", "", "??"},
        {"cut by the end of the text", "ok\xf0\x9f\x98", "ok", "ok?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Read ended = read(c.text, console::charset::cp437_code, OnFault::end);
        EXPECT_EQ(ended.stored, c.until_fault);
        EXPECT_TRUE(ended.faulted);
        const Read stood_in = read(c.text, console::charset::cp437_code, OnFault::stand_in);
        EXPECT_EQ(stood_in.stored, c.stood_in);
        EXPECT_TRUE(stood_in.faulted);
    }
    // The counterpart to the rows above: a flag that was raised for every text would pass the loop
    // but not this.
    EXPECT_FALSE(read("Caf\u00e9", console::charset::cp437_code, OnFault::end).faulted);
}

TEST(VerseEncoding, TheSurveyGathersTextFedInPieces) {
    // A reader feeds its text block by block; a character may straddle two blocks.
    const std::string text = "\u201cCaf\u00e9\u201d \U0001F600";
    // The text is 16 bytes long, so the 17 cuts fall before, after and inside each character, and
    // include an empty first and an empty second block. Code page 437 lacks the last character,
    // which does not spoil the verdict.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        Utf8Survey survey(console::charset::cp437_code);
        survey.feed(std::string_view(text).substr(0, cut));
        survey.feed(std::string_view(text).substr(cut));
        survey.end_text();
        EXPECT_TRUE(survey.reads_as_utf8());
    }
    Utf8Survey cut(console::charset::cp437_code);
    cut.feed(std::string_view("Caf\u00e9 \xc3"));
    // Without this call c3 and the a9 fed next would join into one character. The earlier U+00E9
    // has already been shown, so the false verdict can come only from the cut.
    cut.end_text();
    cut.feed(std::string_view("\xa9"));
    EXPECT_FALSE(cut.reads_as_utf8()) << "a character cut between two texts";
    Utf8Survey ascii(console::charset::cp437_code);
    ascii.feed(std::string_view("only ASCII"));
    EXPECT_FALSE(ascii.reads_as_utf8()) << "ASCII alone shows nothing that needs UTF-8";
    Utf8Survey unshown(console::charset::windows_1252_code);
    unshown.feed(std::string_view("\u250c\u2510"));
    EXPECT_FALSE(unshown.reads_as_utf8()) << "box drawing Windows-1252 cannot show";
}

TEST(VerseEncoding, TheSurveyFindsACharacterOrAStrayByteAnywhereInALongText) {
    // Long runs of ASCII are checked in bigger steps: a character or a fault at every place
    // of such a run must still be seen.
    for (std::size_t before = 0; before <= 24; ++before) {
        SCOPED_TRACE(testing::Message() << before << " ASCII bytes first");
        const std::string ascii(before, 'a');
        Utf8Survey character(console::charset::cp437_code);
        character.feed(ascii + "\u00e9" + std::string(20, 'z'));
        EXPECT_TRUE(character.reads_as_utf8());
        // The leading U+00E9 alone would make the verdict true, so a false one proves that the
        // stray e9 was seen, wherever the run of ASCII puts it.
        Utf8Survey stray(console::charset::cp437_code);
        stray.feed("\u00e9" + ascii + "\xe9" + std::string(20, 'z'));
        EXPECT_FALSE(stray.reads_as_utf8());
        Utf8Survey open(console::charset::cp437_code);
        open.feed("\u00e9" + ascii + "\xe2\x80");
        // e2 80 is a correct start of a three-byte character; it turns into a fault because the
        // text ends here.
        open.end_text();
        EXPECT_FALSE(open.reads_as_utf8()) << "a character left open at the end";
    }
}

}  // namespace
