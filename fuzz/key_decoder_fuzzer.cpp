// The key decoder fed arbitrary terminal input in bursts, with the short wait running out after
// each burst: every key it gives is a key a program can be handed, the output stays bounded by
// the input, only the wait gives the Escape key, and a pending sequence never outlives the wait.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key_event.hpp"
#include "console/pc/key_codes.hpp"
#include "console/terminal/key_decoder.hpp"
#include "fuzz/fuzz_check.hpp"

namespace {

using console::Key;
using console::KeyEvent;

constexpr unsigned char escape = 0x1B;
constexpr std::size_t longest_burst = 64;

bool is_unicode_scalar(char32_t character) {
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

void check_key(const KeyEvent& event) {
    if (event.key == Key::character) {
        FUZZ_CHECK(is_unicode_scalar(event.character));
    } else {
        FUZZ_CHECK(event.key >= Key::up && event.key <= Key::f12);
        FUZZ_CHECK(event.character == 0);
    }
    // The codes a program reads: a character's code is never the 0 that announces a scan code,
    // and a scan code always follows its 0.
    const console::pc::PcKeyCodes codes = console::pc::pc_key_codes(event);
    FUZZ_CHECK(codes.count <= 2);
    if (codes.count == 1) FUZZ_CHECK(codes.codes[0] != 0);
    if (codes.count == 2) FUZZ_CHECK(codes.codes[0] == 0 && codes.codes[1] != 0);
    if (event.key != Key::character) FUZZ_CHECK(codes.count == 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    console::terminal::KeyDecoder decoder;
    std::vector<KeyEvent> keys;
    std::size_t bytes_fed = 0;
    std::size_t escapes_fed = 0;
    while (provider.remaining_bytes() > 0) {
        const auto length = provider.ConsumeIntegralInRange<std::size_t>(1, longest_burst);
        for (const std::uint8_t byte : provider.ConsumeBytes<std::uint8_t>(length)) {
            const bool was_waiting = decoder.waiting();
            const std::size_t before = keys.size();
            decoder.feed(byte, keys);
            ++bytes_fed;
            if (byte == escape) ++escapes_fed;
            // A byte ends at most what was pending and starts at most one key of its own.
            FUZZ_CHECK(keys.size() - before <= 2);
            // An Escape followed at once by another byte is an Alt chord: only the wait that
            // runs out makes the Escape key.
            for (std::size_t key = before; key < keys.size(); ++key) {
                FUZZ_CHECK(keys[key] != console::character_key(escape));
            }
            // Plain ASCII typed with nothing pending is that key, at once.
            if (!was_waiting && byte != escape && byte < 0x7F) {
                FUZZ_CHECK(keys.size() == before + 1 && !decoder.waiting());
                FUZZ_CHECK(keys.back() == console::character_key(byte));
            }
        }
        const std::size_t before = keys.size();
        decoder.timeout(keys);
        FUZZ_CHECK(keys.size() - before <= 1);
        FUZZ_CHECK(!decoder.waiting());
    }
    // Every key stands for bytes of its own, and only an Escape byte gives the Escape key.
    FUZZ_CHECK(keys.size() <= bytes_fed);
    std::size_t escape_keys = 0;
    for (const KeyEvent& key : keys) {
        check_key(key);
        if (key == console::character_key(escape)) ++escape_keys;
    }
    FUZZ_CHECK(escape_keys <= escapes_fed);
    return 0;
}
