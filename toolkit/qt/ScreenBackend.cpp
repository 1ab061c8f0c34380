#include "toolkit/qt/ScreenBackend.h"

#include "toolkit/qt/QtBackend.h"

namespace tavrin::ui {

bool CanReachScreen() { return CQtBackend::CanReachScreen(); }

std::unique_ptr<IWindowBackend> MakeScreenBackend(int& argc, char** argv) {
    return std::make_unique<CQtBackend>(argc, argv);
}

void SetFrameListener(IWindowBackend& backend, std::function<void()> listener) {
    static_cast<CQtBackend&>(backend).SetFrameListener(std::move(listener));
}

}  // namespace tavrin::ui
