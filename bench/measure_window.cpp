// measure_window: the window program as `tavrin` runs it (the same window, skin and backend),
// measuring itself on the screen it is given. scripts/measure-window.sh runs it offscreen and
// under Xvfb and prints what it reports:
//   first_frame_ms        process start (the launcher's clock reading, argv[1]) to the first
//                         painted frame
//   search_to_frame_ms    half a second later (the window has settled, as it has before a
//                         person can click), the search button's press and release handed to
//                         the loop, to the end of the frame that paints the report: the window
//                         and the result box's editor have drawn it
//   search_again_ms       the same for a second search, of another line
//   vmhwm_before_kb       peak resident memory before the help tab is first selected
//   vmhwm_after_kb        the same, two seconds after it was selected (the help page shown)
//   help_to_frame_ms      the help tab's press and release handed to the loop, to the end of
//                         the first frame with the help page's view made and given its page
//   children_after_help   child processes of the program two seconds after the help tab
// The window reads its settings and history at start as tavrin does, from $XDG_CONFIG_HOME and
// $XDG_DATA_HOME (the script points them at a folder of its own).
// Usage: measure_window LAUNCH_NS   (LAUNCH_NS: `date +%s%N` just before the start)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/window/Program.h"
#include "app/window/TavrinCx.h"
#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/qt/ScreenBackend.h"

namespace {

using namespace tavrin;

// Our own timer ids, far from the toolkit's.
constexpr int SETTLE_TIMER = 7001;
constexpr int HELP_SETTLE_TIMER = 7002;
// A message posted from the frame that shows the report: it arrives once the whole frame,
// the editor's part included, is drawn.
constexpr int FRAME_DONE_MESSAGE = 7003;
constexpr int HELP_DRAWN_MESSAGE = 7004;
constexpr int SETTLE_MILLISECONDS = 500;
constexpr int HELP_SETTLE_MILLISECONDS = 2000;
constexpr char16_t FIRST_LINE[] = u"张三 男 1992年12月3日19点";
constexpr char16_t SECOND_LINE[] = u"李四 女 1990年5月1日8点";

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

// The child processes of every thread of the program, from /proc; -1 when unreadable.
int ChildProcessCount() {
    int count = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream children(task.path() / "children");
        std::string pid;
        while (children >> pid) ++count;
    }
    return ec ? -1 : count;
}

double Milliseconds(long long fromNs, long long toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

// CTavrinCx that drives itself through two searches and the help tab, frame by frame.
class CMeasuredWindow final : public CTavrinCx {
public:
    CMeasuredWindow(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources, bool* deleted,
                    long long launchNs)
        : CTavrinCx(backend, resources, deleted), backend(backend), launchNs(launchNs) {}

    // After every painted frame of the window itself (its editors draw right after it).
    void OnFrame() {
        if (step == Step::FirstFrame) {
            std::printf("first_frame_ms %.1f\n", Milliseconds(launchNs, RealtimeNanoseconds()));
            step = Step::Settling;
            backend.StartTimer(SETTLE_TIMER, SETTLE_MILLISECONDS);
            return;
        }
        if (step == Step::Help) {
            if (helpDrawn || !HelpShown()) return;
            helpDrawn = true;
            ui::WindowMessage done = ui::WindowMessage::Of(ui::MessageKind::Timer);
            done.timerId = HELP_DRAWN_MESSAGE;
            backend.PostWindowMessage(done);
            return;
        }
        if (step != Step::Searching && step != Step::SearchingAgain) return;
        if (Result() == resultBefore) return;  // not the report's frame yet
        resultBefore = Result();
        ui::WindowMessage done = ui::WindowMessage::Of(ui::MessageKind::Timer);
        done.timerId = FRAME_DONE_MESSAGE;
        backend.PostWindowMessage(done);
    }

    void HandleMessage(const ui::WindowMessage& message) override {
        if (message.kind != ui::MessageKind::Timer) return CTavrinCx::HandleMessage(message);
        switch (message.timerId) {
            case SETTLE_TIMER:
                backend.StopTimer(SETTLE_TIMER);
                // A line of its own: the box starts with the last line saved, which may be
                // the second line of the run before.
                FindControlAs<ui::CEdit>(skin::CONTROL_INPUT)->SetText(FIRST_LINE);
                Search(Step::Searching);
                return;
            case FRAME_DONE_MESSAGE:
                return OnReportDrawn();
            case HELP_DRAWN_MESSAGE:
                std::printf("help_to_frame_ms %.2f\n", Milliseconds(helpPostedNs, RealtimeNanoseconds()));
                return;
            case HELP_SETTLE_TIMER:
                backend.StopTimer(HELP_SETTLE_TIMER);
                std::printf("vmhwm_after_kb %ld\n", PeakResidentKb());
                std::printf("children_after_help %d\n", ChildProcessCount());
                std::fflush(stdout);
                Close();
                return;
            default:
                CTavrinCx::HandleMessage(message);
        }
    }

private:
    enum class Step { FirstFrame, Settling, Searching, SearchingAgain, Help };

    bool HelpShown() {
        const auto* browser = FindControlAs<ui::CWebBrowser>(skin::CONTROL_HELP_BROWSER);
        return browser != nullptr && browser->IsCreated();
    }

    const std::u16string& Result() { return FindControlAs<ui::CRichEdit>(skin::CONTROL_RESULT)->Text(); }

    void Search(Step next) {
        step = next;
        searchPostedNs = RealtimeNanoseconds();
        Click(skin::CONTROL_SEARCH_BUTTON);
    }

    void OnReportDrawn() {
        const double ms = Milliseconds(searchPostedNs, RealtimeNanoseconds());
        if (step == Step::Searching) {
            std::printf("search_to_frame_ms %.2f\n", ms);
            FindControlAs<ui::CEdit>(skin::CONTROL_INPUT)->SetText(SECOND_LINE);
            Search(Step::SearchingAgain);
            return;
        }
        std::printf("search_again_ms %.2f\n", ms);
        std::printf("vmhwm_before_kb %ld\n", PeakResidentKb());
        step = Step::Help;
        helpPostedNs = RealtimeNanoseconds();
        Click(skin::CONTROL_HELP_TAB);
        backend.StartTimer(HELP_SETTLE_TIMER, HELP_SETTLE_MILLISECONDS);
    }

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
    long long helpPostedNs = 0;
    bool helpDrawn = false;
    std::u16string resultBefore;
    Step step = Step::FirstFrame;
};

}  // namespace

int main(int argc, char** argv) {
    const long long launchNs = argc > 1 ? std::atoll(argv[1]) : RealtimeNanoseconds();
    if (!ui::CanReachScreen()) {
        std::fputs("measure_window: no screen (set DISPLAY or QT_QPA_PLATFORM)\n", stderr);
        return 2;
    }
    int backendArgc = 1;
    const std::unique_ptr<ui::IWindowBackend> backend = ui::MakeScreenBackend(backendArgc, argv);
    const ui::CResourceRegistry resources(skin::ProgramResources());
    bool deleted = false;
    auto* window = new CMeasuredWindow(*backend, resources, &deleted, launchNs);
    window->UseStores(ProgramStores{SettingsFilePath(), HistoryFilePath()});
    ui::SetFrameListener(*backend, [window, &deleted] {
        if (!deleted) window->OnFrame();
    });
    const int code = RunWindow(*backend, *window, deleted);
    std::fflush(stdout);
    return code;
}
