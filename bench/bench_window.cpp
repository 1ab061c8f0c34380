// The main window's own share of a search and of the start, over the headless backend with a
// painter that draws nothing: message dispatch, the query, the layout and the walk over the
// controls a frame paints. What the screen adds (Qt's drawing, the window system) is measured
// on the real program by scripts/measure-window.sh.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/window/TavrinCx.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "toolkit/resources/ResourceRegistry.h"

namespace tavrin {
namespace {

class CNullPainter final : public ui::IPainter {
public:
    void FillRect(const ui::Rect&, ui::Argb) override {}
    void FillVerticalGradient(const ui::Rect&, ui::Argb, ui::Argb) override {}
    void DrawBorder(const ui::Rect&, int, ui::Argb) override {}
    void DrawBitmap(const ui::Bitmap&, const ui::Rect&, const ui::Rect&, int) override {}
    void DrawText(const ui::Rect&, const std::u16string&, const ui::FontStyle&, ui::Argb,
                  const ui::TextFormat&) override {}
    void PushClip(const ui::Rect&) override {}
    void PopClip() override {}
    double PixelRatio() const override { return 1.0; }
};

// The rectangle around every one of `areas` (empty for none).
ui::Rect Bounds(const std::vector<ui::Rect>& areas) {
    ui::Rect bounds;
    for (const ui::Rect& r : areas) {
        if (r.IsEmpty()) continue;
        if (bounds.IsEmpty()) {
            bounds = r;
            continue;
        }
        bounds = ui::Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                          std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

// Press and release on the search button, then the frame that follows: the layout and the
// paint of what the click invalidated.
void BM_SearchClickToFrame(benchmark::State& state) {
    const CScopedClock clock(DateTimeFromFields(2026, 12, 17, 12, 0, 0));
    ui::CHeadlessBackend backend;
    const ui::CResourceRegistry resources(skin::ProgramResources());
    auto* window = new CTavrinCx(backend, resources);
    window->Create(TavrinWindowParams());
    window->UpdateLayout();
    CNullPainter painter;
    window->Paint(painter);
    const ui::CControl& search = *window->FindControl(skin::CONTROL_SEARCH_BUTTON);
    const ui::Point at{(search.Pos().left + search.Pos().right) / 2, (search.Pos().top + search.Pos().bottom) / 2};
    for (auto _ : state) {
        backend.invalidated.clear();
        ui::DeliverMessage(*window, ui::WindowMessage::Pointer(ui::MessageKind::PointerDown, at));
        ui::DeliverMessage(*window, ui::WindowMessage::Pointer(ui::MessageKind::PointerUp, at));
        window->UpdateLayout();
        window->Paint(painter, Bounds(backend.invalidated));
    }
    window->Destroy();
}
BENCHMARK(BM_SearchClickToFrame)->Unit(benchmark::kMicrosecond);

// From the window object to its first frame: the skin package opened, the layout built and
// laid out, the images decoded (blank pixels here) and every control painted once.
void BM_CreateToFirstFrame(benchmark::State& state) {
    const ui::CResourceRegistry resources(skin::ProgramResources());
    CNullPainter painter;
    for (auto _ : state) {
        ui::CHeadlessBackend backend;
        auto* window = new CTavrinCx(backend, resources);
        window->Create(TavrinWindowParams());
        window->CenterWindow();
        window->ShowWindow(ui::ShowCommand::Show);
        window->UpdateLayout();
        window->Paint(painter);
        window->Destroy();
    }
}
BENCHMARK(BM_CreateToFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavrin

BENCHMARK_MAIN();
