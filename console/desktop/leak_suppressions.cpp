// What the sanitizer build's leak check does not count: the session bus library keeps a buffer
// it never frees when SDL looks for a session bus and none runs. Only that library's leaks are
// left out, so a leak anywhere else, the program's own among them, still fails the run. The
// check asks the program for these as it starts; LSAN_OPTIONS still has the last word.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// A leak left out is no news on the program's standard error.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
