/*
 * Gives test output a program's name, and reads a terminal's rows, cursor and title for its state.
 */
#include "tests/support/built_programs.hpp"

namespace testing_support {

void PrintTo(const BuiltProgram& program, std::ostream* out) {
    *out << program.name;
}

std::string built_program_name(const testing::TestParamInfo<BuiltProgram>& row) {
    return row.param.name;
}

bool shows_prompt_at_cursor(const TerminalScreen& screen) {
    // Columns count from 0, so 5 is just past "more?".
    return screen.row_text(screen.cursor_row()) == "more?" && screen.cursor_column() == 5;
}

bool shows_inactive_title(const TerminalScreen& screen) {
    return screen.title().starts_with("(Inactive ");
}

}  // namespace testing_support
