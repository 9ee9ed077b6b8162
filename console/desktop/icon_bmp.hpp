// The icon's raster as the build embeds it: the bytes of packaging/icons/mirt-48.bmp, a 48 by
// 48 BMP with an alpha channel, which SDL reads by itself.
#pragma once

#include <span>

namespace console::desktop {

extern const std::span<const unsigned char> icon_bmp;

}  // namespace console::desktop
