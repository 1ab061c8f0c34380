#include "app/window/Program.h"

#include <algorithm>
#include <new>
#include <optional>

#include "app/window/TavrinCx.h"

namespace tavrin {

namespace {

constexpr int TAVRIN_EXIT_CODE = 0;

// The saved rectangle, no larger than the work area (a window never needs more than its
// screen, and a huge one would ask the drawing for images of gigabytes) and moved onto it
// when it reaches past an edge; none when it lies off the work area so far that its title
// bar could not be grabbed (the window is then centred).
std::optional<ui::Rect> SavedRect(const WindowSettings& settings, const ui::Rect& workArea) {
    if (!settings.geometry) return std::nullopt;
    const SavedGeometry& g = *settings.geometry;
    // Coordinates and extents are within +-GEOMETRY_LIMIT (100,000): sums stay far inside int.
    const ui::Rect rect{g.x, g.y, g.x + g.width, g.y + g.height};
    constexpr int GRIP = 40;  // pixels of the title bar that must stay reachable
    const bool reachable = rect.left + GRIP <= workArea.right && rect.right - GRIP >= workArea.left &&
                           rect.top >= workArea.top - GRIP / 2 && rect.top + GRIP <= workArea.bottom;
    if (!reachable) return std::nullopt;
    // A maximised window whose normal rectangle is the whole work area (kept so by an earlier
    // version) would restore to the same size: it starts from the usual size instead.
    if (g.maximized && rect.Width() >= workArea.Width() && rect.Height() >= workArea.Height()) return std::nullopt;
    if (workArea.Width() <= 0 || workArea.Height() <= 0) return rect;  // no screen known: as saved
    const int width = std::min(g.width, workArea.Width());
    const int height = std::min(g.height, workArea.Height());
    const int left = std::clamp(g.x, workArea.left, workArea.right - width);
    const int top = std::clamp(g.y, workArea.top, workArea.bottom - height);
    if (width == g.width && height == g.height) return rect;  // a window in reach stays where it was
    return ui::Rect{left, top, left + width, top + height};
}

}  // namespace

int RunTavrin(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources, const WindowOptions& options,
              const ProgramStores& stores) {
    bool deleted = false;  // set by the window's destructor
    auto* window = new (std::nothrow) CTavrinCx(backend, resources, &deleted);
    if (window == nullptr) return TAVRIN_EXIT_CODE;
    window->UseStores(stores, options.queryArguments);
    return RunWindow(backend, *window, deleted);
}

int RunWindow(ui::IWindowBackend& backend, CTavrinCx& window, const bool& deleted) {
    const std::optional<ui::Rect> saved = SavedRect(window.Settings(), backend.WorkArea());
    ui::WindowParams params = TavrinWindowParams();
    if (saved) params.rect = *saved;
    if (window.Create(params)) {
        if (!saved) window.CenterWindow();
        window.ShowWindow(ui::ShowCommand::Show);
        if (window.Settings().geometry && window.Settings().geometry->maximized) {
            window.ShowWindow(ui::ShowCommand::Maximize);
        }
        window.FocusInput();
        // The loop's own answer is the quit code, 0 from every way the window ends; a backend
        // that runs out of events (the headless one) answers otherwise, and the program's
        // answer stays 0.
        ui::RunMessageLoop(backend);
    }
    // After the close button the loop has ended with the window still there: destroying it
    // runs its final-message step, which deletes it. A window whose native window was never
    // made is deleted here.
    if (!deleted) {
        if (window.HasNativeWindow()) {
            window.Destroy();
        } else {
            delete &window;
        }
    }
    return TAVRIN_EXIT_CODE;
}

}  // namespace tavrin
