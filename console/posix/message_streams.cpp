#include "console/message_streams.hpp"

namespace console {

// A POSIX process inherits its caller's streams, whatever program it is.
void open_message_streams() {}

}  // namespace console
