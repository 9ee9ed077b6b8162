/*
 * Prepares a child program's start and handles its end. The environment is copied into name and
 * value pairs, edited, joined into entries and turned into pointers for exec. The forked child
 * resets its signals before exec; later its wait status becomes one number, or it is killed and
 * reaped.
 */
#include "tests/support/child_start.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tests/support/poll_until.hpp"

namespace testing_support {

Environment current_environment() {
    Environment variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        // Split at the first equals sign: A=b=c gives A and b=c.
        variables.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

void unset_variable(Environment& variables, std::string_view name) {
    std::erase_if(variables, [&](const auto& variable) { return variable.first == name; });
}

void set_variable(Environment& variables, const std::string& name, const std::string& value) {
    // Removing first leaves a single entry for the name.
    unset_variable(variables, name);
    variables.emplace_back(name, value);
}

std::vector<std::string> environment_entries(const Environment& variables) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> null_terminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void reset_signals_for_exec() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    // sigaction refuses SIGKILL and SIGSTOP; its result is ignored, so the loop carries on past
    // them.
    for (int number = 1; number < NSIG; ++number) sigaction(number, &default_action, nullptr);
}

int exit_status(int wait_status) {
    // SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return WEXITSTATUS(wait_status);
}

void kill_and_reap(pid_t child) {
    ::kill(-child, SIGKILL);  // the program and whatever it started
    ::kill(child, SIGKILL);   // in case it had not made its own process group yet
    poll_until(
        [child] {
            int status = 0;
            const pid_t reaped = ::waitpid(child, &status, WNOHANG);
            // 0 means still running, so polling goes on; ECHILD means nothing is left to reap and
            // ends it.
            return reaped == child || (reaped < 0 && errno != EINTR);
        },
        std::chrono::seconds(5), std::chrono::milliseconds(10));
}

}  // namespace testing_support
