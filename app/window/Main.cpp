// tavrin: the window program. Its skin, icon and help page are built into it; its options
// (tavrin --help) choose how every chart of the run is cast and can fix the clock.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/window/Program.h"
#include "app/window/WindowOptions.h"
#include "chart/Clock.h"
#include "skin/ProgramResources.h"
#include "toolkit/qt/ScreenBackend.h"

namespace {

constexpr int TAVRIN_EXIT_USAGE = 2;  // a bad option, or the help that could not be written

}  // namespace

int main(int argc, char** argv) {
    tavrin::WindowOptions options;
    std::string error;
    if (!tavrin::ParseWindowOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tavrin: %s\n", error.c_str());
        return TAVRIN_EXIT_USAGE;
    }
    if (options.help) {
        // Help that did not reach its reader (a full disk, a closed pipe) is no success.
        if (std::fputs(tavrin::WindowHelpText(), stdout) == EOF || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tavrin: writing the output failed: %s\n", std::strerror(errno));
            return TAVRIN_EXIT_USAGE;
        }
        return 0;
    }
    // Without a screen there is no window to show: the program ends as when its window cannot
    // be had, with 0.
    if (!tavrin::ui::CanReachScreen()) {
        std::fputs("tavrin: no display (DISPLAY or WAYLAND_DISPLAY); tavrin-cli works without one\n", stderr);
        return 0;
    }
    std::optional<tavrin::CScopedClock> clock;
    if (options.now) clock.emplace(*options.now);
    // The arguments are the program's own: the toolkit's backend gets the program name alone
    // (Qt reads its settings from the environment, QT_QPA_PLATFORM and the like).
    int backendArgc = 1;
    char* backendArgv[] = {argv[0], nullptr};
    const std::unique_ptr<tavrin::ui::IWindowBackend> backend = tavrin::ui::MakeScreenBackend(backendArgc, backendArgv);
    const tavrin::ui::CResourceRegistry resources(tavrin::skin::ProgramResources());
    return tavrin::RunTavrin(*backend, resources, options.query);
}
