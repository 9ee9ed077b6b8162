#include "console/web/pc_start.hpp"

#include <iostream>
#include <optional>

#include "console/pc/console.hpp"
#include "console/pc/stream.hpp"
#include "console/web/page_screen.hpp"
#include "console/web/run_end.hpp"

namespace console::web {

namespace {

struct PcPage {
    model::Screen screen{PageScreen::columns, PageScreen::rows, model::light_grey_on_black};
    PageScreen display;
    PageKeys keys;
    std::optional<pc::PcConsole> console;
    std::optional<pc::ConsoleDeviceBuf> error_stream;
    std::streambuf* original_error_stream = nullptr;
    pc::StandardOutput output;
};

PcPage* running = nullptr;

// The last frame goes out before the run ends. The streams get their own buffers back, since
// ours are gone before the runtime flushes them for the last time.
void finish(int) {
    std::cout.flush();
    running->console->present();
    std::cerr.rdbuf(running->original_error_stream);
    running->output.release();
}

}  // namespace

void start_pc_console() {
    static PcPage page;
    running = &page;
    page.console.emplace(page.screen, page.keys, &page.display);
    pc::use_pc_console(*page.console);
    page.error_stream.emplace(*page.console);
    page.original_error_stream = std::cerr.rdbuf(&*page.error_stream);
    at_run_end(finish);
}

void bind_standard_output() {
    running->output.bind(*running->console, nullptr);
}

int standard_output_error() {
    return running->output.first_error();
}

}  // namespace console::web
