// Text between the program's UTF-8 and the UTF-16 of the Windows calls.
#pragma once

#include <string>
#include <string_view>

namespace console::win32 {

// Invalid UTF-8 becomes U+FFFD, as Windows converts it.
std::wstring wide_of_utf8(std::string_view text);
std::string utf8_of_wide(std::wstring_view text);

}  // namespace console::win32
