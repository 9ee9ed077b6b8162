// A program of the tests' own that leaks memory, built as the window programs are in the
// sanitizer build: with the leak check and its list of the leaks it does not count. Given
// "bus", the memory the session bus library keeps is all it leaks: it asks for the session bus
// where none is named, as SDL does on a desktop; given "own", it leaks memory of its own.
#include <dbus/dbus.h>

#include <string_view>

namespace {

char* volatile kept = nullptr;

void ask_for_the_session_bus() {
    DBusError error;
    dbus_error_init(&error);
    if (DBusConnection* const bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view leak = argc > 1 ? argv[1] : "";
    if (leak == "bus") ask_for_the_session_bus();
    if (leak == "own") {
        kept = new char[1032];
        kept = nullptr;
    }
    return 0;
}
