/*
 * Asks Linux's /proc what another process is blocked on. awaits_a_key takes the system call the
 * process sleeps in, turns its arguments into the descriptors it waits on for input, and compares
 * where each one leads with the terminal's path. For poll and select those descriptors have to be
 * copied out of the process's own memory. The process is not stopped meanwhile and may move on
 * between two steps, so a lookup that fails gives an empty result, which counts as not waiting.
 */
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

// The descriptors a poll watches for input.
std::vector<int> polled_for_input(pid_t pid, std::uint64_t entries, std::uint64_t count) {
    // The count comes from the other process's registers, so it is bounded before it sizes an
    // allocation.
    if (count == 0 || count > 64) return {};
    std::vector<pollfd> watched(count);
    if (!read_memory(pid, entries, watched.data(), watched.size() * sizeof(pollfd))) return {};
    std::vector<int> fds;
    for (const pollfd& entry : watched) {
        // poll skips entries with a negative descriptor, so they are not waited on.
        if (entry.fd >= 0 && (entry.events & POLLIN) != 0) fds.push_back(entry.fd);
    }
    return fds;
}

// The descriptors a select watches for reading.
std::vector<int> selected_for_reading(pid_t pid, std::uint64_t count, std::uint64_t set) {
    fd_set readable;
    // The FD_SETSIZE bound keeps the FD_ISSET loop below inside the set.
    if (count == 0 || count > FD_SETSIZE || set == 0 ||
        !read_memory(pid, set, &readable, sizeof readable)) {
        return {};
    }
    std::vector<int> fds;
    for (int fd = 0; fd < static_cast<int>(count); ++fd) {
        if (FD_ISSET(fd, &readable)) fds.push_back(fd);
    }
    return fds;
}

// The descriptors the call waits on for input, when it waits without a time limit.
std::vector<int> awaited_input(pid_t pid, const SleepingCall& call) {
    const auto& a = call.arguments;
    switch (call.number) {
        case SYS_read:
            return {static_cast<int>(a[0])};
#ifdef SYS_poll
        case SYS_poll:
            // The time limit is an int in a 64-bit register: 0xffffffff has to be cut to 32 bits
            // to read as -1, which means no limit.
            if (static_cast<int>(a[2]) >= 0) return {};
            return polled_for_input(pid, a[0], a[1]);
#endif
        case SYS_ppoll:
            // Here the limit is a pointer to a timespec, and null means none; select and pselect6
            // pass theirs the same way as the fifth argument.
            if (a[2] != 0) return {};
            return polled_for_input(pid, a[0], a[1]);
#ifdef SYS_select
        case SYS_select:
            if (a[4] != 0) return {};
            return selected_for_reading(pid, a[0], a[1]);
#endif
        case SYS_pselect6:
            if (a[4] != 0) return {};
            return selected_for_reading(pid, a[0], a[1]);
        default:
            return {};
    }
}

}  // namespace

bool awaits_a_key(pid_t pid, const std::string& terminal) {
    const std::optional<SleepingCall> call = sleeping_call(pid);
    if (!call) return false;
    for (const int fd : awaited_input(pid, *call)) {
        if (is_open_on(pid, fd, terminal)) return true;
    }
    return false;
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
