// The PC text screen as a grid of text in the page: each row a line of text, each cell its
// code page 437 character in the 16 colours of the PC, the cursor at its cell, and the bell
// rung for every bell written. The page draws it; this side hands over the cells in one call
// per frame.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "console/device.hpp"

namespace console::web {

// A cell as the page takes it: the character's code point in the low 21 bits, the attribute
// in the top 8.
std::uint32_t page_cell(const model::Cell& cell);

class PageScreen final : public Display {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;

    void show(const model::Screen& screen) override;
    // The page's screen is always the PC's 80 by 25.
    std::optional<std::pair<int, int>> size() const override { return std::pair{columns, rows}; }

private:
    std::vector<std::uint32_t> cells_;
    std::uint64_t bells_rung_ = 0;
};

// The keys typed on the page as the PC codes of its keyboard: a character's code, or 0 and
// then the scan code for a key without one. Keys the PC has no code for are passed over.
class PageKeys final : public KeySource {
public:
    int read_code() override;

private:
    std::optional<std::uint8_t> scan_code_;
};

}  // namespace console::web
