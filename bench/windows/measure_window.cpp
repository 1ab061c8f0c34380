// measure_window.exe: the window program as tavrin.exe runs it (the same window, skin and
// backend), measuring itself; the Windows counterpart of bench/measure_window.cpp. It prints
//   first_frame_ms       process start (the launcher's clock reading, argv[1], nanoseconds
//                        since 1970) to the end of the first frame blitted to the window
//   search_to_frame_ms   half a second later, the search button's press and release handed
//                        to the loop, to the end of the frame that paints the report
//   entry_ms             process start to the program's entry (the platform's own start: under
//                        Wine the loader, its server and the system DLLs)
// then closes. Under Wine the Windows clock is the Linux one, so the launcher's reading holds.
// Usage: measure_window.exe LAUNCH_NS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/window/Program.h"
#include "app/window/TavrinCx.h"
#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/win32/Win32Backend.h"

namespace {

using namespace tavrin;

// Our own timer and message ids, far from the toolkit's.
constexpr int SETTLE_TIMER = 7001;
constexpr int FRAME_DONE_MESSAGE = 7003;
constexpr int SETTLE_MILLISECONDS = 500;
constexpr char16_t FIRST_LINE[] = u"张三 男 1992年12月3日19点";
// 100-nanosecond ticks from 1601 to 1970.
constexpr long long FILETIME_UNIX_EPOCH = 116444736000000000LL;

long long RealtimeNanoseconds() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const long long ticks = static_cast<long long>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    return (ticks - FILETIME_UNIX_EPOCH) * 100;
}

double Milliseconds(long long fromNs, long long toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

class CMeasuredWindow final : public CTavrinCx {
public:
    CMeasuredWindow(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources, bool* deleted,
                    long long launchNs)
        : CTavrinCx(backend, resources, deleted), backend(backend), launchNs(launchNs) {}

    void OnFrame() {
        if (step == Step::FirstFrame) {
            std::printf("first_frame_ms %.1f\n", Milliseconds(launchNs, RealtimeNanoseconds()));
            step = Step::Settling;
            backend.StartTimer(SETTLE_TIMER, SETTLE_MILLISECONDS);
            return;
        }
        if (step != Step::Searching || Result() == resultBefore) return;
        step = Step::Done;
        ui::WindowMessage done = ui::WindowMessage::Of(ui::MessageKind::Timer);
        done.timerId = FRAME_DONE_MESSAGE;
        backend.PostWindowMessage(done);
    }

    void HandleMessage(const ui::WindowMessage& message) override {
        if (message.kind != ui::MessageKind::Timer) return CTavrinCx::HandleMessage(message);
        switch (message.timerId) {
            case SETTLE_TIMER:
                backend.StopTimer(SETTLE_TIMER);
                FindControlAs<ui::CEdit>(skin::CONTROL_INPUT)->SetText(FIRST_LINE);
                resultBefore = Result();
                step = Step::Searching;
                searchPostedNs = RealtimeNanoseconds();
                Click(skin::CONTROL_SEARCH_BUTTON);
                return;
            case FRAME_DONE_MESSAGE:
                std::printf("search_to_frame_ms %.2f\n", Milliseconds(searchPostedNs, RealtimeNanoseconds()));
                std::fflush(stdout);
                Close();
                return;
            default:
                CTavrinCx::HandleMessage(message);
        }
    }

private:
    enum class Step { FirstFrame, Settling, Searching, Done };

    const std::u16string& Result() { return FindControlAs<ui::CRichEdit>(skin::CONTROL_RESULT)->Text(); }

    // A press and release at the centre of the named control, through the loop.
    void Click(const char* name) {
        const ui::CControl* control = FindControl(name);
        if (control == nullptr) return;
        const ui::Rect& r = control->Pos();
        const ui::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        for (ui::MessageKind kind :
             {ui::MessageKind::PointerMove, ui::MessageKind::PointerDown, ui::MessageKind::PointerUp}) {
            backend.PostWindowMessage(ui::WindowMessage::Pointer(kind, at));
        }
    }

    ui::IWindowBackend& backend;
    long long launchNs;
    long long searchPostedNs = 0;
    std::u16string resultBefore;
    Step step = Step::FirstFrame;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const long long entryNs = RealtimeNanoseconds();
    const long long launchNs = argc > 1 ? std::wcstoll(argv[1], nullptr, 10) : entryNs;
    std::printf("entry_ms %.1f\n", Milliseconds(launchNs, entryNs));
    ui::win32::CWin32Backend backend(GetModuleHandleW(nullptr));
    const ui::CResourceRegistry resources(skin::ProgramResources());
    bool deleted = false;
    auto* window = new CMeasuredWindow(backend, resources, &deleted, launchNs);
    window->UseStores(ProgramStores{SettingsFilePath(), HistoryFilePath()});
    backend.SetFrameListener([window, &deleted] {
        if (!deleted) window->OnFrame();
    });
    const int code = RunWindow(backend, *window, deleted);
    std::fflush(stdout);
    return code;
}
