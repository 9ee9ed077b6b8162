#include "console/win32/handle_stream_buf.hpp"

#include <algorithm>

namespace console::win32 {

void HandleStreamBuf::deliver(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (!::WriteFile(handle_, bytes.data(), wanted, &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

}  // namespace console::win32
