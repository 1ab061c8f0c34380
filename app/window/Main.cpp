// tavrin: the window program. Its skin, icon and help page are built into it; its options
// (tavrin --help) choose how every chart of the run is cast and can fix the clock.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/window/Program.h"
#include "app/window/WindowOptions.h"
#include "base/Utf.h"
#include "chart/Clock.h"
#include "skin/ProgramResources.h"
#include "toolkit/qt/ScreenBackend.h"

namespace {

constexpr int TAVRIN_EXIT_USAGE = 2;  // a bad option, or the help that could not be written

// The backend gets the program's name alone: the arguments are the program's own (Qt reads
// its settings from the environment, QT_QPA_PLATFORM and the like).
std::unique_ptr<tavrin::ui::IWindowBackend> MakeBackend(char* programName) {
    static int backendArgc = 1;
    static char* backendArgv[] = {programName, nullptr};
    return tavrin::ui::MakeScreenBackend(backendArgc, backendArgv);
}

// Qt keeps its runtime files in XDG_RUNTIME_DIR and, without one, says so on standard error
// before it picks a folder in /tmp. Without one the program makes a folder of its own there
// (mode 0700, a fresh name), names it for this run and removes it at the end.
class CRuntimeFolder {
public:
    CRuntimeFolder() {
        const char* named = std::getenv("XDG_RUNTIME_DIR");
        if (named != nullptr && named[0] != '\0') return;
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tavrin-runtime-XXXXXX").string();
        if (ec) pattern = "/tmp/tavrin-runtime-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;  // Qt's own default and its line, then
        folder = pattern;
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~CRuntimeFolder() {
        if (folder.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    CRuntimeFolder(const CRuntimeFolder&) = delete;
    CRuntimeFolder& operator=(const CRuntimeFolder&) = delete;

private:
    std::string folder;  // made here
};

// A bad option: standard error, and a message box when a person may not see that (started
// from the desktop's menu, standard error goes nowhere) and a screen shows one.
int RefuseOption(const std::string& error, char* programName) {
    std::fprintf(stderr, "tavrin: %s\n", error.c_str());
    std::string unreachable;
    if (isatty(STDERR_FILENO) == 0 && tavrin::ui::ProbeScreen(unreachable) == tavrin::ui::ScreenReach::SCREEN_VISIBLE) {
        const CRuntimeFolder runtime;
        MakeBackend(programName)->ShowMessageBox(tavrin::Utf8ToUtf16("选项错误：\n" + error),
                                                 u"八字排盘-青禾", tavrin::ui::MessageIcon::Error);
    }
    return TAVRIN_EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    tavrin::WindowOptions options;
    std::string error;
    if (!tavrin::ParseWindowOptions(argc, argv, options, error)) return RefuseOption(error, argv[0]);
    if (options.help) {
        // Help that did not reach its reader (a full disk, a closed pipe) is no success.
        if (std::fputs(tavrin::WindowHelpText(), stdout) == EOF || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tavrin: writing the output failed: %s\n", std::strerror(errno));
            return TAVRIN_EXIT_USAGE;
        }
        return 0;
    }
    if (options.version) {
        if (std::fputs(tavrin::WindowVersionText().c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tavrin: writing the output failed: %s\n", std::strerror(errno));
            return TAVRIN_EXIT_USAGE;
        }
        return 0;
    }
    std::string unreachable;
    switch (tavrin::ui::ProbeScreen(unreachable)) {
        case tavrin::ui::ScreenReach::SCREEN_NONE:
            // Without a screen there is no window to show: the program ends as when its window
            // cannot be had, with 0.
            std::fputs("tavrin: no display (DISPLAY or WAYLAND_DISPLAY); tavrin-cli works without one\n", stderr);
            return 0;
        case tavrin::ui::ScreenReach::SCREEN_UNREACHABLE:
            std::fprintf(stderr, "tavrin: cannot open the display %s; tavrin-cli works without one\n",
                         unreachable.c_str());
            return TAVRIN_EXIT_USAGE;
        case tavrin::ui::ScreenReach::SCREEN_VISIBLE:
        case tavrin::ui::ScreenReach::SCREEN_HIDDEN:
            break;
    }
    std::optional<tavrin::CScopedClock> clock;
    if (options.now) clock.emplace(*options.now);
    const CRuntimeFolder runtime;  // outlives the backend
    const std::unique_ptr<tavrin::ui::IWindowBackend> backend = MakeBackend(argv[0]);
    const tavrin::ui::CResourceRegistry resources(tavrin::skin::ProgramResources());
    const tavrin::ProgramStores stores{tavrin::SettingsFilePath(), tavrin::HistoryFilePath()};
    return tavrin::RunTavrin(*backend, resources, options, stores);
}
