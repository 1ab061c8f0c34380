// measure_window: the window program as `tavrin` runs it (the same window, skin and backend),
// measuring itself on the screen it is given. scripts/measure-window.sh runs it offscreen and
// under Xvfb and prints what it reports:
//   first_frame_ms      process start (the launcher's clock reading, argv[1]) to the first
//                       painted frame
//   search_to_frame_ms  the search button's press and release handed to the loop, to the end
//                       of the frame that paints the report
//   vmhwm_before_kb     peak resident memory before the help tab is first selected
//   vmhwm_after_kb      the same, two seconds after it was selected (the help page shown)
// Usage: measure_window LAUNCH_NS   (LAUNCH_NS: `date +%s%N` just before the start)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "app/window/Program.h"
#include "app/window/TavrinCx.h"
#include "skin/ProgramResources.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/qt/ScreenBackend.h"

namespace {

using namespace tavrin;

constexpr int HELP_SETTLE_TIMER = 7001;      // our own timer id, far from the toolkit's
constexpr int HELP_SETTLE_MILLISECONDS = 2000;

long long RealtimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Peak resident memory so far (kB), from /proc/self/status; -1 when unreadable.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

double Milliseconds(long long fromNs, long long toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

// CTavrinCx that drives itself through one search and the help tab, frame by frame.
class CMeasuredWindow final : public CTavrinCx {
public:
    CMeasuredWindow(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources, bool* deleted,
                    long long launchNs)
        : CTavrinCx(backend, resources, deleted), backend(backend), launchNs(launchNs) {}

    // After every painted frame.
    void OnFrame() {
        const long long now = RealtimeNanoseconds();
        switch (step) {
            case Step::FirstFrame:
                std::printf("first_frame_ms %.1f\n", Milliseconds(launchNs, now));
                step = Step::Searching;
                searchPostedNs = RealtimeNanoseconds();
                Click("btnSearch");
                return;
            case Step::Searching: {
                auto* result = FindControlAs<ui::CRichEdit>("txtPlan");
                if (result == nullptr || result->Text().empty()) return;
                std::printf("search_to_frame_ms %.2f\n", Milliseconds(searchPostedNs, now));
                std::printf("vmhwm_before_kb %ld\n", PeakResidentKb());
                step = Step::Help;
                Click("down_his");
                backend.StartTimer(HELP_SETTLE_TIMER, HELP_SETTLE_MILLISECONDS);
                return;
            }
            case Step::Help:
                return;
        }
    }

    void HandleMessage(const ui::WindowMessage& message) override {
        if (message.kind == ui::MessageKind::Timer && message.timerId == HELP_SETTLE_TIMER) {
            backend.StopTimer(HELP_SETTLE_TIMER);
            std::printf("vmhwm_after_kb %ld\n", PeakResidentKb());
            std::fflush(stdout);
            Close();
            return;
        }
        CTavrinCx::HandleMessage(message);
    }

private:
    enum class Step { FirstFrame, Searching, Help };

    // A press and release at the centre of the named control, through the loop.
    void Click(const char* name) {
        const ui::CControl* control = FindControl(name);
        if (control == nullptr) return;
        const ui::Rect& r = control->Pos();
        const ui::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        for (ui::MessageKind kind : {ui::MessageKind::PointerMove, ui::MessageKind::PointerDown,
                                     ui::MessageKind::PointerUp}) {
            backend.PostWindowMessage(ui::WindowMessage::Pointer(kind, at));
        }
    }

    ui::IWindowBackend& backend;
    long long launchNs;
    long long searchPostedNs = 0;
    Step step = Step::FirstFrame;
};

}  // namespace

int main(int argc, char** argv) {
    const long long launchNs = argc > 1 ? std::atoll(argv[1]) : RealtimeNanoseconds();
    if (!ui::CanReachScreen()) {
        std::fputs("measure_window: no screen (set DISPLAY or QT_QPA_PLATFORM)\n", stderr);
        return 2;
    }
    const std::unique_ptr<ui::IWindowBackend> backend = ui::MakeScreenBackend(argc, argv);
    const ui::CResourceRegistry resources(skin::ProgramResources());
    bool deleted = false;
    auto* window = new CMeasuredWindow(*backend, resources, &deleted, launchNs);
    ui::SetFrameListener(*backend, [window, &deleted] {
        if (!deleted) window->OnFrame();
    });
    const int code = RunWindow(*backend, *window, deleted);
    std::fflush(stdout);
    return code;
}
