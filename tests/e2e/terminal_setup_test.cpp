// What a program reads of its terminal's setting, and when: the terminal's description only for
// an erase in colours of its own, the locale's converter only for a character beyond ASCII. The
// description comes from a folder of the test's own (TERMINFO) and the converter's modules from
// another (GCONV_PATH), and opening either is seen through inotify; the terminfo library is in
// the program's memory only once it has read the description.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;

constexpr const char* terminal_name = "xterm-256color";

// Tells whether a file was opened since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, path.c_str(), IN_OPEN)) {}
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // The events of a process that has ended are all queued by now.
    bool opened() const {
        alignas(inotify_event) std::array<char, 4096> events{};
        return ::read(fd_, events.data(), events.size()) > 0;
    }

private:
    int fd_;
    int watch_;
};

// Whether the process has the terminfo library mapped.
bool maps_terminfo_library(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libtinfo") != std::string::npos) return true;
    }
    return false;
}

// The system's compiled description of the terminal, as the terminfo library finds it.
std::optional<std::string> system_description() {
    for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        const std::string path = std::string(folder) + "/x/" + terminal_name;
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    return std::nullopt;
}

struct SetupCase {
    const char* label;
    const char* program;
    std::string verse;
    const char* lang;
    bool batch;  // keys piped in and pages to a file, the terminal the controlling one
    bool description_read;
    bool converter_loaded;
};

TEST(TerminalSetup, IsReadOnlyWhenAPageNeedsIt) {
    const std::optional<std::string> description = system_description();
    ASSERT_TRUE(description) << "no terminfo entry for " << terminal_name;
    const std::string plain = testing_support::numbered_verse(30);
    // Every line drawn holds the letter.
    const std::string accented = "Caf\xC3\xA9 at dusk\r\nThe caf\xC3\xA9 shuts\r\n";
    const SetupCase cases[] = {
        {"mirtc in its own colours", "mirtc", plain, "C", false, false, false},
        {"mirtc as a batch tool", "mirtc", plain, "C", true, false, false},
        {"winmirt in the terminal's colours", "winmirt", plain, "C", false, false, false},
        {"mirtcolor erases in colours of its own", "mirtcolor", plain, "C.UTF-8", false, true,
         false},
        {"mirtcwin erases in white", "mirtcwin", plain, "C.UTF-8", false, true, false},
        {"an accented letter in an 8-bit locale", "mirtc", accented, "C", false, false, true},
        {"an accented letter in UTF-8", "mirtc", accented, "C.UTF-8", false, false, false},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", c.verse);
        const std::string terminfo = directory.path() + "/terminfo";
        ASSERT_EQ(::mkdir(terminfo.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((terminfo + "/x").c_str(), 0755), 0);
        const std::string entry =
            directory.write(std::string("terminfo/x/") + terminal_name, *description);
        const std::string modules = directory.write("gconv-modules", "");
        const OpenWatch description_watch(entry);
        const OpenWatch converter_watch(modules);
        ASSERT_TRUE(description_watch.watching() && converter_watch.watching());

        PtyOptions options;
        options.program = testing_support::build_path(c.program);
        options.working_directory = directory.path();
        options.environment = {{"TERM", terminal_name},
                               {"TERMINFO", terminfo},
                               {"GCONV_PATH", directory.path()},
                               {"LANG", c.lang}};
        PtySession session(c.batch ? testing_support::as_batch_run(options, "ab\x1b") : options);
        if (!c.batch) {
            ASSERT_TRUE(session.wait_key_awaited());
            EXPECT_EQ(maps_terminfo_library(session.pid()), c.description_read);
            session.send("\x1b");
            // A text window stays, inactive, until it is closed.
            if (std::string(c.program).find("win") != std::string::npos) {
                ASSERT_TRUE(session.wait_until([](const testing_support::TerminalScreen& screen) {
                    return screen.title().starts_with("(Inactive ");
                }));
                session.send("q");
            }
        }
        ASSERT_TRUE(session.wait_exit());
        EXPECT_EQ(description_watch.opened(), c.description_read);
        EXPECT_EQ(converter_watch.opened(), c.converter_loaded);
    }
}

}  // namespace
