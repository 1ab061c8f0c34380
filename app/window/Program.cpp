#include "app/window/Program.h"

#include <new>

#include "app/window/TavrinCx.h"

namespace tavrin {

namespace {

constexpr int TAVRIN_EXIT_CODE = 0;

}  // namespace

int RunTavrin(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources, const QueryOptions& query) {
    bool deleted = false;  // set by the window's destructor
    auto* window = new (std::nothrow) CTavrinCx(backend, resources, &deleted);
    if (window == nullptr) return TAVRIN_EXIT_CODE;
    window->SetQueryOptions(query);
    return RunWindow(backend, *window, deleted);
}

int RunWindow(ui::IWindowBackend& backend, CTavrinCx& window, const bool& deleted) {
    if (window.Create(TavrinWindowParams())) {
        window.CenterWindow();
        window.ShowWindow(ui::ShowCommand::Show);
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
