// tavrin-qt-demo: the demonstration window on the Qt backend.
//   --homepage URL        the help page's address
//   --skin-zip PATH       the skin from a zip file instead of the embedded package
//   --measure             print timings and memory (scripts/measure-qt.sh reads them)
//   --quit-after-frame    end after the first painted frame
//   --open-help           select the help page after the first frame, end when it has loaded
//   --trace               print every notification ("click btnSearch") as it is sent
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "base/Utf.h"
#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/qt/QtBackend.h"
#include "app/demo/DemoWindow.h"

namespace {

using namespace tavrin;
using namespace tavrin::ui;

long long RealtimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Whether an OpenGL driver (Mesa's) is loaded into the process.
bool OpenGlDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("dri.so") != std::string::npos || line.find("libGLX_mesa") != std::string::npos ||
            line.find("libLLVM") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The peak resident memory so far (kB), from /proc/self/status.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Options {
    std::string homePage;
    std::string skinZip;
    bool measure = false;
    bool quitAfterFrame = false;
    bool openHelp = false;
    bool trace = false;
};

// Prints each notification of the window as "type name".
struct CTrace : INotifyListener {
    void Notify(const Notification& m) override {
        std::printf("%s %s\n", m.type.c_str(), m.sender != nullptr ? m.sender->Name().c_str() : "?");
        std::fflush(stdout);
    }
};

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--measure") options.measure = true;
        else if (arg == "--quit-after-frame") options.quitAfterFrame = true;
        else if (arg == "--open-help") options.openHelp = true;
        else if (arg == "--trace") options.trace = true;
        else if (arg == "--homepage" && i + 1 < argc) options.homePage = argv[++i];
        else if (arg == "--skin-zip" && i + 1 < argc) options.skinZip = argv[++i];
        else {
            std::fprintf(stderr, "tavrin-qt-demo: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// A click at the centre of a control, as the pointer would give it.
void ClickControl(CQtBackend& backend, const CControl& control) {
    const Rect& r = control.Pos();
    const Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (MessageKind kind : {MessageKind::PointerMove, MessageKind::PointerDown, MessageKind::PointerUp}) {
        backend.PostWindowMessage(WindowMessage::Pointer(kind, centre));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) return 2;
    if (!CQtBackend::CanReachScreen()) return 0;
    CQtBackend backend(argc, argv);
    CResourceRegistry resources(skin::ProgramResources());
    demo::CDemoWindow window(backend, resources);
    window.homePage = options.homePage;
    CTrace trace;
    if (options.trace) window.Manager().AddNotifier(&trace);
    if (!options.skinZip.empty()) window.UseSkinZip(options.skinZip);

    bool firstFrame = true;
    long long helpSelected = 0;
    backend.SetFrameListener([&] {
        if (!firstFrame) return;
        firstFrame = false;
        if (options.measure) {
            std::printf("first-frame-realtime-ns %lld\nvmhwm-first-frame-kb %ld\nopengl-loaded %s\n",
                        RealtimeNanoseconds(), PeakResidentKb(), OpenGlDriverLoaded() ? "yes" : "no");
            std::fflush(stdout);
        }
        if (options.quitAfterFrame) backend.Quit(0);
        if (options.openHelp) {
            QTimer::singleShot(100, [&] {
                if (CControl* help = window.FindControl(skin::CONTROL_HELP_TAB)) {
                    if (options.measure) std::printf("vmhwm-before-browser-kb %ld\n", PeakResidentKb());
                    helpSelected = RealtimeNanoseconds();
                    ClickControl(backend, *help);
                }
            });
        }
    });
    window.onHelpPage = [&](bool loaded, const std::u16string& url) {
        if (options.measure && helpSelected != 0) {
            std::printf("help-page-%s-ms %.1f %s\nvmhwm-after-browser-kb %ld\nopengl-loaded-after-browser %s\n",
                        loaded ? "loaded" : "failed", (RealtimeNanoseconds() - helpSelected) / 1e6,
                        Utf16ToUtf8(url).c_str(), PeakResidentKb(), OpenGlDriverLoaded() ? "yes" : "no");
            std::fflush(stdout);
        }
        if (options.openHelp) backend.Quit(loaded ? 0 : 3);
    };

    if (!window.Create(demo::DemoWindowParams())) return 0;
    window.CenterWindow();
    window.ShowWindow(ShowCommand::Show);
    return RunMessageLoop(backend);
}
