// What a key press means to a text window: a character for the program, a move of the view,
// the interrupt, or the close shortcut. Devices report every key press as it is; the meaning is
// decided here, the same for the desktop and the terminal.
#pragma once

#include <optional>

#include "console/key_event.hpp"
#include "console/model/text_window.hpp"

namespace console::window {

// The code a key gives a program that reads it: printable characters, Enter 13, Backspace 8,
// Tab 9, Escape 27 and Ctrl+letter 1-26 as they are, characters above 127 as their
// Windows-1252 code. Nothing for a named key, for a key typed with Alt (a menu shortcut, not a
// character), for a character Windows-1252 lacks, and for code 0, which a key read never
// returns. A device reports characters typed with AltGr without the Alt modifier.
std::optional<unsigned char> window_character(const KeyEvent& key);

// Ctrl+C, which ends a running program.
bool is_interrupt(const KeyEvent& key);

// Alt+F4, the shortcut that closes the window.
bool is_close_shortcut(const KeyEvent& key);

// Escape, Enter or q, without Ctrl or Alt: the keys that close an inactive window where the
// device says its window has no close gesture that surely reaches it. An inactive window reads
// no keys, so these take nothing from the program.
bool is_plain_close_key(const KeyEvent& key);

// Moves the view for the view keys and says whether the key was one; modifiers do not matter.
// The arrows move one cell, PgUp and PgDn one visible height, Home shows the top left of the
// buffer and End the bottom left, the view that shows the last row.
bool move_view_by_key(model::TextWindow& window, const KeyEvent& key);

}  // namespace console::window
