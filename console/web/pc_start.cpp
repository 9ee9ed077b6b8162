// The PC console's start-up in a page: the screen model of 80 by 25 cells shown as the page's
// grid, the keys typed on the page, and the standard streams on the screen, since a page has no
// file or pipe to redirect them to.
#include <memory>
#include <optional>

#include "console/model/attribute.hpp"
#include "console/pc/run.hpp"
#include "console/start.hpp"
#include "console/web/page_screen.hpp"
#include "console/web/run_end.hpp"

namespace console {

namespace {

std::optional<pc::PcRun> run;

// The last frame goes out before the run ends.
void finish(int) {
    run->end();
    run->release_streams();
}

}  // namespace

void start_pc_console(PcOutput pages) {
    run.emplace(web::PageScreen::columns, web::PageScreen::rows, model::light_grey_on_black,
                std::make_unique<web::PageKeys>(), std::make_unique<web::PageScreen>());
    run->bind_error_stream(nullptr);
    if (pages == PcOutput::standard_output) run->bind_output_stream(nullptr);
    web::at_run_end(finish);
}

int standard_output_error() {
    return run->output_error();
}

}  // namespace console
