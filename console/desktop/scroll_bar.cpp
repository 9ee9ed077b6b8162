#include "console/desktop/scroll_bar.hpp"

#include <algorithm>

namespace console::desktop {

int ScrollBar::arrow_length() const {
    return std::max(0, std::min(thickness, length / 2));
}

int ScrollBar::thumb_length() const {
    if (!scrollable() || cells <= 0) return 0;
    // Short enough to stay a handle a mouse can catch.
    const int shortest = std::max(1, thickness / 2);
    const int share = std::max(shortest, track_length() * visible / cells);
    return share < track_length() ? share : 0;
}

int ScrollBar::thumb_start() const {
    const int travel = thumb_travel();
    const int range = last_origin();
    const int along = range > 0 ? (travel * std::clamp(origin, 0, range) + range / 2) / range : 0;
    return arrow_length() + along;
}

ScrollBarPart ScrollBar::part_at(int position) const {
    if (position < 0 || position >= length) return ScrollBarPart::none;
    if (position < arrow_length()) return ScrollBarPart::back_arrow;
    if (position >= length - arrow_length()) return ScrollBarPart::forward_arrow;
    if (thumb_length() == 0) return ScrollBarPart::none;
    if (position < thumb_start()) return ScrollBarPart::page_back;
    if (position < thumb_start() + thumb_length()) return ScrollBarPart::thumb;
    return ScrollBarPart::page_forward;
}

int ScrollBar::origin_after_click(ScrollBarPart part) const {
    int wanted = origin;
    switch (part) {
        case ScrollBarPart::back_arrow:
            wanted = origin - 1;
            break;
        case ScrollBarPart::forward_arrow:
            wanted = origin + 1;
            break;
        case ScrollBarPart::page_back:
            wanted = origin - visible;
            break;
        case ScrollBarPart::page_forward:
            wanted = origin + visible;
            break;
        case ScrollBarPart::none:
        case ScrollBarPart::thumb:
            break;
    }
    return std::clamp(wanted, 0, std::max(0, last_origin()));
}

int ScrollBar::origin_for_thumb_at(int position) const {
    const int travel = thumb_travel();
    if (thumb_length() == 0 || travel <= 0) return origin;
    const int along = std::clamp(position - arrow_length(), 0, travel);
    return (along * last_origin() + travel / 2) / travel;
}

}  // namespace console::desktop
