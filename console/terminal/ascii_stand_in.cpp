#include "console/terminal/ascii_stand_in.hpp"

#include <string_view>

namespace console::terminal {

namespace {

// Box drawing comes in light, heavy and double strokes; these are the plain lines. Every other
// piece of a box is a corner or a junction.
constexpr std::u32string_view horizontal_lines =
    U"\u2500\u2501\u2504\u2505\u2508\u2509\u254C\u254D\u2550\u2574\u2576\u2578\u257A\u257C\u257E";
constexpr std::u32string_view vertical_lines =
    U"\u2502\u2503\u2506\u2507\u250A\u250B\u254E\u254F\u2551\u2575\u2577\u2579\u257B\u257D\u257F";

// The letters of the Latin-1 supplement without their accents, from U+00C0 on.
constexpr std::string_view latin_1_letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuypy";

// The symbols and letters of code page 437 and Windows-1252 outside the Latin-1 letters, by the
// ASCII character that stands in for them.
struct StandIn {
    char ascii;
    std::u32string_view characters;
};

constexpr StandIn stand_ins[] = {
    {'^', U"\u2191\u25B2\u2302\u02C6"},
    {'v', U"\u2193\u25BC"},
    {'>', U"\u2192\u25BA\u2265"},
    {'<', U"\u2190\u25C4\u2264"},
    {'-', U"\u2194\u25AC\u2310\u00AC\u2013\u2014"},
    {'|', U"\u2195\u21A8\u2320\u2321"},
    {'o', U"\u263A\u263B\u25CB\u2642\u2640\u263C\u00B0\u0153\u00BA"},
    {'*', U"\u2665\u2666\u2663\u2660\u2022\u2219\u00B7"},
    {'#', U"\u25D8\u25D9\u25A0\u2588\u2593\u2580\u2584\u258C\u2590"},
    {'.', U"\u2591\u2026"},
    {':', U"\u2592"},
    {'d', U"\u266A\u266B"},
    {'!', U"\u203C\u00A1"},
    {'P', U"\u00B6\u20A7"},
    {'S', U"\u00A7\u0160\u03A3"},
    {'s', U"\u0161\u03C3"},
    {'L', U"\u221F\u00A3"},
    {'=', U"\u2261"},
    {'~', U"\u2248\u02DC"},
    {'+', U"\u00B1\u2020\u2021"},
    {'/', U"\u00F7\u00BD\u00BC\u00BE"},
    {'V', U"\u221A"},
    {'8', U"\u221E"},
    {'n', U"\u2229\u207F"},
    {'1', U"\u00B9"},
    {'2', U"\u00B2"},
    {'3', U"\u00B3"},
    {' ', U"\u00A0"},
    {'\'', U"\u2018\u2019\u201A\u2039\u203A"},
    {'"', U"\u201C\u201D\u201E\u00AB\u00BB"},
    {'Z', U"\u017D"},
    {'z', U"\u017E"},
    {'Y', U"\u0178\u00A5"},
    {'O', U"\u0152\u0398\u03A9"},
    {'f', U"\u0192\u03C6"},
    {'F', U"\u03A6"},
    {'a', U"\u03B1\u00AA"},
    {'G', U"\u0393"},
    {'p', U"\u03C0"},
    {'u', U"\u00B5"},
    {'t', U"\u03C4"},
    {'e', U"\u03B5"},
    {'c', U"\u00A2\u00A9"},
    {'E', U"\u20AC"},
    {'R', U"\u00AE"},
    {'T', U"\u2122"},
    {'%', U"\u2030"},
    {'?', U"\u00BF"},
};

}  // namespace

char ascii_stand_in(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<char>(character);
    if (character >= 0x2500 && character <= 0x257F) {
        if (horizontal_lines.find(character) != std::u32string_view::npos) return '-';
        if (vertical_lines.find(character) != std::u32string_view::npos) return '|';
        return '+';
    }
    if (character >= 0xC0 && character <= 0xFF) return latin_1_letters[character - 0xC0];
    for (const StandIn& stand_in : stand_ins) {
        if (stand_in.characters.find(character) != std::u32string_view::npos) return stand_in.ascii;
    }
    return '?';
}

}  // namespace console::terminal
