// The terminal key decoder: which bytes, with or without a pause between them, make which keys.
#include "console/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/key_event.hpp"
#include "tests/portable/key_event_print.hpp"

namespace {

using console::character_key;
using console::Key;
using console::KeyEvent;
using console::named_key;
using console::terminal::KeyDecoder;
namespace modifier = console::modifier;

// The code a lone Escape must give. It is also the byte 0x1b that opens the sequences below, so
// the decoder can only tell the two apart by what follows or by a timeout.
constexpr char32_t escape = 27;

// One row of the table: the bytes to feed, the keys they must make in order, and whether the
// decoder must still hold an unfinished key afterwards. An empty key list means the input is
// either swallowed or still pending, and waiting_at_end tells those two apart.
struct DecodeCase {
    const char* label;
    // Bursts of bytes with a timeout between each two; an empty last burst is a timeout at the end.
    std::vector<std::string> bursts;
    std::vector<KeyEvent> keys;
    // True only for rows that stop inside a key with no timeout after it, such as a single 0x1b.
    // The same byte followed by an empty burst is timed out, so it leaves this false.
    bool waiting_at_end = false;
};

// Plays the bursts into the caller's decoder and collects every key in one list. The decoder is
// taken by reference because its state must outlive the call: a caller can ask waiting()
// afterwards, or call again to continue with no timeout between the two calls.
std::vector<KeyEvent> decode(KeyDecoder& decoder, const std::vector<std::string>& bursts) {
    std::vector<KeyEvent> keys;
    for (std::size_t index = 0; index < bursts.size(); ++index) {
        // The timeout comes before each burst but the first, so it falls between bursts and never
        // after the last. {"\x1b", "a"} runs feed, timeout, feed and gives Escape and then a; the
        // same two bytes in one burst see no timeout and give Alt+a. With {"\x1b", ""} the second
        // burst feeds nothing, and the timeout alone releases the Escape.
        if (index > 0) decoder.timeout(keys);
        // The cast keeps bytes from 0x80 up in the range 128 to 255. Where char is signed, 0xC3
        // would otherwise be a negative number, and the UTF-8 rows depend on such bytes.
        for (const char byte : bursts[index]) decoder.feed(static_cast<unsigned char>(byte), keys);
    }
    return keys;
}

// A sequence of 43 bytes: the two that open it, forty digits and the final A. The A has to end it
// although the digits are far too many, so a letter after it counts as typed text. Both tests use
// it, one to check what follows and one as an ending.
const std::string overlong_csi = "\x1b[" + std::string(40, '1') + "A";

// Runs each row through a decoder of its own and checks both the keys and the state left behind.
// Rows for broken input often end in a plain a: getting exactly that one key shows that the
// sequence was swallowed whole, and that the decoder found the right place to start reading again.
TEST(KeyDecoder, DecodesBytesIntoKeys) {
    // Some literals are split, as in "\x1b" "a", because a hex escape takes every hex digit after
    // it and "\x1ba" would be one oversized escape; "\x1bQ" needs no split. Strings holding a zero
    // byte are built with a length, since a plain literal would end at that byte. In the modifier
    // rows the parameter is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8, so 6 is 1 + 1 + 4,
    // Ctrl+Shift, and 9 is 1 + 8, which must come out as Alt.
    const DecodeCase cases[] = {
        // Characters.
        {"printable ASCII",
         {"aZ 1~"},
         {character_key('a'), character_key('Z'), character_key(' '), character_key('1'),
          character_key('~')}},
        {"control keys",
         {"\r\t\x01\x1a\x08"},
         {character_key(13), character_key(9), character_key(1), character_key(26),
          character_key(8)}},
        {"127 is Backspace", {"\x7f"}, {character_key(8)}},
        {"Ctrl+@ is the character 0", {std::string(1, '\0')}, {character_key(0)}},

        // Escape and Alt.
        {"Escape waits for a timeout", {"\x1b"}, {}, true},
        {"lone Escape", {"\x1b", ""}, {character_key(escape)}},
        {"Escape, pause, letter", {"\x1b", "a"}, {character_key(escape), character_key('a')}},
        {"Escape then letter is Alt",
         {"\x1b"
          "a"},
         {character_key('a', modifier::alt)}},
        {"Alt with a capital", {"\x1bQ"}, {character_key('Q', modifier::alt)}},
        {"Alt with a digit",
         {"\x1b"
          "4"},
         {character_key('4', modifier::alt)}},
        {"Alt+Enter", {"\x1b\r"}, {character_key(13, modifier::alt)}},
        {"Alt+Backspace as 127", {"\x1b\x7f"}, {character_key(8, modifier::alt)}},
        {"Alt+Backspace as 8", {"\x1b\b"}, {character_key(8, modifier::alt)}},
        {"Alt+Tab", {"\x1b\t"}, {character_key(9, modifier::alt)}},
        {"Ctrl+Alt+A", {"\x1b\x01"}, {character_key(1, modifier::alt)}},
        {"Ctrl+Alt+@", {std::string("\x1b\0", 2)}, {character_key(0, modifier::alt)}},
        {"Alt+Escape", {"\x1b\x1b", ""}, {character_key(escape, modifier::alt)}},
        {"Alt+Escape waits for what follows", {"\x1b\x1b"}, {}, true},
        {"Alt+Escape, then a letter",
         {"\x1b\x1bx"},
         {character_key(escape, modifier::alt), character_key('x')}},
        {"Escape, pause, Escape",
         {"\x1b", "\x1b", ""},
         {character_key(escape), character_key(escape)}},
        {"Alt with a cursor key as Escape and its sequence",
         {"\x1b\x1b[A\x1b\x1bOB"},
         {named_key(Key::up, modifier::alt), named_key(Key::down, modifier::alt)}},
        {"Alt with a modified key as Escape and its sequence",
         {"\x1b\x1b[1;5C"},
         {named_key(Key::right, modifier::ctrl | modifier::alt)}},
        {"Alt with a UTF-8 character", {"\x1b\xc3\xa9"}, {character_key(0xE9, modifier::alt)}},
        {"Alt with a byte that starts no character is no key",
         {"\x1b\xff"
          "a"},
         {character_key('a')}},

        // xterm and VTE.
        {"CSI arrows",
         {"\x1b[A\x1b[B\x1b[C\x1b[D"},
         {named_key(Key::up), named_key(Key::down), named_key(Key::right), named_key(Key::left)}},
        {"SS3 arrows",
         {"\x1bOA\x1bOB\x1bOC\x1bOD"},
         {named_key(Key::up), named_key(Key::down), named_key(Key::right), named_key(Key::left)}},
        {"CSI Home and End", {"\x1b[H\x1b[F"}, {named_key(Key::home), named_key(Key::end)}},
        {"SS3 Home and End", {"\x1bOH\x1bOF"}, {named_key(Key::home), named_key(Key::end)}},
        {"SS3 F1-F4",
         {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
         {named_key(Key::f1), named_key(Key::f2), named_key(Key::f3), named_key(Key::f4)}},
        {"editing keys",
         {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
         {named_key(Key::insert), named_key(Key::del), named_key(Key::page_up),
          named_key(Key::page_down)}},
        {"F5-F12",
         {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
         {named_key(Key::f5), named_key(Key::f6), named_key(Key::f7), named_key(Key::f8),
          named_key(Key::f9), named_key(Key::f10), named_key(Key::f11), named_key(Key::f12)}},
        {"Shift+Tab", {"\x1b[Z"}, {character_key(9, modifier::shift)}},

        // Modifier parameters.
        {"Shift", {"\x1b[1;2B"}, {named_key(Key::down, modifier::shift)}},
        {"Alt", {"\x1b[1;3C"}, {named_key(Key::right, modifier::alt)}},
        {"Shift+Alt", {"\x1b[1;4D"}, {named_key(Key::left, modifier::shift | modifier::alt)}},
        {"Ctrl", {"\x1b[1;5A"}, {named_key(Key::up, modifier::ctrl)}},
        {"Ctrl+Shift", {"\x1b[1;6H"}, {named_key(Key::home, modifier::ctrl | modifier::shift)}},
        {"Ctrl+Alt", {"\x1b[1;7F"}, {named_key(Key::end, modifier::ctrl | modifier::alt)}},
        {"Meta counts as Alt", {"\x1b[1;9A"}, {named_key(Key::up, modifier::alt)}},
        {"modified F1", {"\x1b[1;3P"}, {named_key(Key::f1, modifier::alt)}},
        {"modified numbered key", {"\x1b[5;5~"}, {named_key(Key::page_up, modifier::ctrl)}},
        {"modified F-key",
         {"\x1b[15;2~\x1b[24;3~"},
         {named_key(Key::f5, modifier::shift), named_key(Key::f12, modifier::alt)}},
        {"older SS3 modifier",
         {"\x1bO5A\x1bO2P"},
         {named_key(Key::up, modifier::ctrl), named_key(Key::f1, modifier::shift)}},

        // rxvt.
        {"rxvt Home and End", {"\x1b[7~\x1b[8~"}, {named_key(Key::home), named_key(Key::end)}},
        {"rxvt F1-F4",
         {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"},
         {named_key(Key::f1), named_key(Key::f2), named_key(Key::f3), named_key(Key::f4)}},
        {"rxvt Shift+F3 and Shift+F10",
         {"\x1b[25~\x1b[34~"},
         {named_key(Key::f3, modifier::shift), named_key(Key::f10, modifier::shift)}},
        {"rxvt Shift with $",
         {"\x1b[2$\x1b[23$"},
         {named_key(Key::insert, modifier::shift), named_key(Key::f11, modifier::shift)}},
        {"rxvt Ctrl with ^", {"\x1b[5^"}, {named_key(Key::page_up, modifier::ctrl)}},
        {"rxvt Ctrl+Shift with @",
         {"\x1b[3@"},
         {named_key(Key::del, modifier::ctrl | modifier::shift)}},
        {"rxvt shifted arrow", {"\x1b[a"}, {named_key(Key::up, modifier::shift)}},
        {"rxvt Ctrl arrow", {"\x1bOd"}, {named_key(Key::left, modifier::ctrl)}},
        {"application keypad",
         {"\x1bOM\x1bOp\x1bOy\x1bOk"},
         {character_key(13), character_key('0'), character_key('9'), character_key('+')}},

        // The Linux console and tmux/screen.
        {"Linux console F1-F5",
         {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
         {named_key(Key::f1), named_key(Key::f2), named_key(Key::f3), named_key(Key::f4),
          named_key(Key::f5)}},
        {"Linux console and tmux Home and End",
         {"\x1b[1~\x1b[4~"},
         {named_key(Key::home), named_key(Key::end)}},

        // Unknown and broken sequences are swallowed, never read as Escape.
        {"unknown final",
         {"\x1b[99x"
          "a"},
         {character_key('a')}},
        {"unknown number",
         {"\x1b[200~"
          "a"},
         {character_key('a')}},
        {"private marker",
         {"\x1b[<0;10;5M"
          "a"},
         {character_key('a')}},
        {"intermediate byte",
         {"\x1b[1 q"
          "a"},
         {character_key('a')}},
        {"unknown SS3",
         {"\x1bOz"
          "a"},
         {character_key('a')}},
        {"unknown Linux console key",
         {"\x1b[[Z"
          "a"},
         {character_key('a')}},
        {"too many parameters",
         {"\x1b[1;1;1;1A"
          "a"},
         {character_key('a')}},
        {"sub-parameters",
         {"\x1b[1:5A"
          "a"},
         {character_key('a')}},
        {"incomplete CSI waits", {"\x1b[1;5"}, {}, true},
        {"incomplete CSI cut by the timeout", {"\x1b[1;5", "A"}, {character_key('A')}},
        {"bare CSI cut by the timeout", {"\x1b[", ""}, {}},
        {"bare SS3 cut by the timeout", {"\x1bO", ""}, {}},
        {"Linux console prefix cut by the timeout", {"\x1b[[", ""}, {}},
        {"sequence broken by Escape", {"\x1b[1\x1b[A"}, {named_key(Key::up)}},
        {"sequence broken by Enter", {"\x1bO\r"}, {character_key(13)}},
        {"overlong CSI", {overlong_csi + "b"}, {character_key('b')}},
        {"overlong CSI waits for its end", {"\x1b[" + std::string(40, ';')}, {}, true},
        {"overlong CSI cut by the timeout",
         {"\x1b[" + std::string(40, ';'), "c"},
         {character_key('c')}},

        // UTF-8.
        {"two bytes", {"\xc3\xa9"}, {character_key(0xE9)}},
        {"three bytes", {"\xe2\x82\xac"}, {character_key(0x20AC)}},
        {"four bytes", {"\xf0\x9f\x98\x80"}, {character_key(0x1F600)}},
        {"incomplete character waits", {"\xe2\x82"}, {}, true},
        {"incomplete character cut by the timeout", {"\xe2\x82", "x"}, {character_key('x')}},
        {"incomplete character broken by a letter", {"\xe2\x82x"}, {character_key('x')}},
        {"stray continuation byte",
         {"\x80"
          "a"},
         {character_key('a')}},
        {"overlong two-byte form",
         {"\xc0\xaf"
          "a"},
         {character_key('a')}},
        {"overlong three-byte form",
         {"\xe0\x80\xaf"
          "a"},
         {character_key('a')}},
        {"surrogate",
         {"\xed\xa0\x80"
          "a"},
         {character_key('a')}},
        {"past U+10FFFF",
         {"\xf4\x90\x80\x80"
          "a"},
         {character_key('a')}},
        {"byte FF",
         {"\xff"
          "a"},
         {character_key('a')}},
        {"highest code point", {"\xf4\x8f\xbf\xbf"}, {character_key(0x10FFFF)}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new decoder for each row, because several rows end on purpose in the middle of a key.
        // With a shared one, the rest of such a row would change how the next row's first bytes
        // are read.
        KeyDecoder decoder;
        // Comparing whole lists checks order and number as well as the keys, so a stray Escape or
        // a leaked parameter digit fails the row just as a wrong key does.
        EXPECT_EQ(decode(decoder, c.bursts), c.keys);
        // Has to follow the decode above, as it looks at the state the last burst left. It
        // separates rows with the same empty key list: "\x1b[1;5" alone is still waiting, while
        // "\x1b[" with a timeout after it has been dropped.
        EXPECT_EQ(decoder.waiting(), c.waiting_at_end);
    }
}

// Checks that no state survives a finished key. The endings cover a plain character, a known
// sequence, an unknown one, an overlong one, a UTF-8 character and an Alt key; a new way for the
// decoder to finish a key belongs in this list too.
TEST(KeyDecoder, DecodesAfreshAfterEveryKindOfEnding) {
    // Whatever ended the previous key, the next bytes start a new one.
    const std::vector<std::string> endings = {"a",
                                              "\x1b[A",
                                              "\x1b[99x",
                                              overlong_csi,
                                              "\xc3\xa9",
                                              "\x1b"
                                              "a"};
    for (const std::string& ending : endings) {
        // PrintToString writes the control bytes as escapes, so a failure names the ending without
        // sending a raw sequence to the terminal that shows the test log.
        SCOPED_TRACE(testing::PrintToString(ending));
        // One decoder serves both decode calls below, which is the point of the test; a second one
        // would start clean and prove nothing.
        KeyDecoder decoder;
        // The keys are ignored here, since the table above checks them. There is a single burst
        // and so no timeout, which means the ending has to be complete by its bytes alone.
        decode(decoder, {ending});
        EXPECT_FALSE(decoder.waiting());
        // The probe starts with an Escape, so leftovers show up in the result. If one Escape were
        // still pending, these bytes would read as Alt+Down, as in the table's row for Alt with a
        // cursor key, and not as a plain Down.
        EXPECT_EQ(decode(decoder, {"\x1b[B"}), std::vector<KeyEvent>{named_key(Key::down)});
    }
}

}  // namespace
