#include "tests/support/key_wait.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace testing_support {

namespace {

// The system call a process sleeps in, as /proc/<pid>/syscall gives it: its number and its
// six arguments. Nothing while the process runs or is gone.
struct SleepingCall {
    long number = -1;
    std::array<std::uint64_t, 6> arguments{};
};

std::optional<SleepingCall> sleeping_call(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(file >> first) || first == "running") return std::nullopt;
    SleepingCall call;
    try {
        call.number = std::stol(first);
        for (std::uint64_t& argument : call.arguments) {
            std::string word;
            // A process blocked outside a system call shows -1 and only two more values, so the
            // words run out here and it counts as not sleeping in a call.
            if (!(file >> word)) return std::nullopt;
            argument = std::stoull(word, nullptr, 16);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return call;
}

// Copies `size` bytes at `address` out of the process's memory.
bool read_memory(pid_t pid, std::uint64_t address, void* into, std::size_t size) {
    const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
    if (memory < 0) return false;
    const ssize_t got = ::pread(memory, into, size, static_cast<off_t>(address));
    ::close(memory);
    // A short read counts as a failure, so callers never use a half-filled buffer.
    return got == static_cast<ssize_t>(size);
}

bool is_open_on(pid_t pid, int fd, const std::string& terminal) {
    std::error_code error;
    const std::filesystem::path link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    // When the link cannot be read the path comes back empty and matches no terminal.
    return std::filesystem::read_symlink(link, error) == terminal;
}

// What a sleeping process waits for on a descriptor: bytes to read, or room to write.
enum class Awaited { input, room };

// The descriptors a poll watches for that.
std::vector<int> polled_for(pid_t pid, std::uint64_t entries, std::uint64_t count, Awaited what) {
    if (count == 0 || count > 64) return {};
    std::vector<pollfd> watched(count);
    if (!read_memory(pid, entries, watched.data(), watched.size() * sizeof(pollfd))) return {};
    const short events = what == Awaited::input ? POLLIN : POLLOUT;
    std::vector<int> fds;
    for (const pollfd& entry : watched) {
        if (entry.fd >= 0 && (entry.events & events) != 0) fds.push_back(entry.fd);
    }
    return fds;
}

// The descriptors of a select's set.
std::vector<int> selected(pid_t pid, std::uint64_t count, std::uint64_t set) {
    fd_set members;
    if (count == 0 || count > FD_SETSIZE || set == 0 ||
        !read_memory(pid, set, &members, sizeof members)) {
        return {};
    }
    std::vector<int> fds;
    for (int fd = 0; fd < static_cast<int>(count); ++fd) {
        if (FD_ISSET(fd, &members)) fds.push_back(fd);
    }
    return fds;
}

// The descriptors the call waits on for `what`, when it waits without a time limit.
std::vector<int> awaited(pid_t pid, const SleepingCall& call, Awaited what) {
    const auto& a = call.arguments;
    // A select's read set is its second argument, its write set the third.
    const std::uint64_t select_set = what == Awaited::input ? a[1] : a[2];
    switch (call.number) {
        case SYS_read:
            if (what != Awaited::input) return {};
            return {static_cast<int>(a[0])};
        case SYS_write:
            if (what != Awaited::room) return {};
            return {static_cast<int>(a[0])};
#ifdef SYS_poll
        case SYS_poll:
            if (static_cast<int>(a[2]) >= 0) return {};
            return polled_for(pid, a[0], a[1], what);
#endif
        case SYS_ppoll:
            if (a[2] != 0) return {};
            return polled_for(pid, a[0], a[1], what);
#ifdef SYS_select
        case SYS_select:
            if (a[4] != 0) return {};
            return selected(pid, a[0], select_set);
#endif
        case SYS_pselect6:
            if (a[4] != 0) return {};
            return selected(pid, a[0], select_set);
        default:
            return {};
    }
}

bool awaits_on(pid_t pid, const std::string& file, Awaited what) {
    const std::optional<SleepingCall> call = sleeping_call(pid);
    if (!call) return false;
    for (const int fd : awaited(pid, *call, what)) {
        if (is_open_on(pid, fd, file)) return true;
    }
    return false;
}

}  // namespace

bool awaits_a_key(pid_t pid, const std::string& terminal) {
    return awaits_on(pid, terminal, Awaited::input);
}

bool awaits_room_for_output(pid_t pid, const std::string& terminal) {
    return awaits_on(pid, terminal, Awaited::room);
}

std::optional<long long> bytes_read_by(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string field;
    long long value = 0;
    // Each line is a name and a number, such as "rchar: 1000"; rchar counts what read calls
    // returned, terminals and pipes included.
    while (io >> field >> value) {
        if (field == "rchar:") return value;
    }
    return std::nullopt;
}

}  // namespace testing_support
