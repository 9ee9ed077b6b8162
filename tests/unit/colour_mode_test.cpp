// Which colour codes the terminal gets, from what the environment says it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/terminal/profile.hpp"

namespace {

using console::terminal::ColourMode;

TEST(ColourMode, FromColorTerm) {
    const char* saved = std::getenv("COLORTERM");
    // The value is copied because the setenv and unsetenv calls below may invalidate the pointer
    // that getenv returned.
    const std::optional<std::string> original =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        const char* value;  // nullptr: not set
        ColourMode mode;
    } cases[] = {
        {"truecolor", ColourMode::true_colour}, {"24bit", ColourMode::true_colour},
        {"256color", ColourMode::sixteen},      {"", ColourMode::sixteen},
        {"TRUECOLOR ", ColourMode::sixteen},    {nullptr, ColourMode::sixteen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value) {
            setenv("COLORTERM", c.value, 1);
        } else {
            // Unset and empty are separate cases, so nullptr removes the variable instead of
            // setting it to "".
            unsetenv("COLORTERM");
        }
        EXPECT_EQ(console::terminal::colour_mode_from_environment(), c.mode);
    }
    // Later tests in this process must find the variable as it was. A failed EXPECT_EQ does not
    // return, so this still runs.
    if (original) {
        setenv("COLORTERM", original->c_str(), 1);
    } else {
        unsetenv("COLORTERM");
    }
}

}  // namespace
