// tavrin: the window program. It takes no arguments and reads no settings; its skin, icon and
// help page are built into it.
#include <cstdio>

#include "app/window/Program.h"
#include "skin/ProgramResources.h"
#include "toolkit/qt/ScreenBackend.h"

int main(int argc, char** argv) {
    // Without a screen there is no window to show: the program ends as when its window cannot
    // be had, with 0. (tavrin-cli charts a line in the terminal.)
    if (!tavrin::ui::CanReachScreen()) {
        std::fputs("tavrin: no display (DISPLAY or WAYLAND_DISPLAY); tavrin-cli works without one\n", stderr);
        return 0;
    }
    const std::unique_ptr<tavrin::ui::IWindowBackend> backend = tavrin::ui::MakeScreenBackend(argc, argv);
    const tavrin::ui::CResourceRegistry resources(tavrin::skin::ProgramResources());
    return tavrin::RunTavrin(*backend, resources);
}
