/*
 * Reads the state of processes from Linux's /proc and makes a pipe that stays silent. A list or
 * state file that cannot be opened reads as empty, so a process that has gone shows no children
 * and is not stopped.
 */
#include "tests/support/process_state.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testing_support {

// The list belongs to the process's first thread: children that another of its threads started are
// not in it.
std::vector<pid_t> children_of(pid_t parent) {
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                       "/children");
    std::vector<pid_t> children;
    pid_t child = 0;
    while (list >> child) children.push_back(child);
    return children;
}

bool is_stopped(pid_t pid) {
    const std::string text = contents_of("/proc/" + std::to_string(pid) + "/stat");
    // The program's name stands in parentheses and may itself hold ") ", so the last one is
    // sought: in "12 (a) b) T 1" it is the one before the T.
    const std::size_t state = text.rfind(") ");
    return state != std::string::npos && state + 2 < text.size() && text[state + 2] == 'T';
}

bool has_open(pid_t pid, const std::string& program, const std::string& path) {
    std::error_code error;
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    if (std::filesystem::read_symlink(process / "exe", error) !=
        std::filesystem::canonical(program)) {
        return false;
    }
    const std::filesystem::path fds = process / "fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        // The link holds the file's absolute path with symbolic links resolved, so `path` matches
        // only in that form.
        if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
    }
    return false;
}

bool opened_by_another_process(const std::string& path) {
    std::error_code error;
    const std::string self = std::to_string(::getpid());
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        // Only names made of digits alone are processes.
        if (name == self || name.find_first_not_of("0123456789") != std::string::npos) continue;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", error)) {
            if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
        }
    }
    return false;
}

std::string contents_of(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

int silent_pipe_at(const std::string& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) return -1;
    // The reader comes first: opening for writing without blocking fails while no reader has the
    // pipe open.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ::close(reader);
    return writer;
}

}  // namespace testing_support
