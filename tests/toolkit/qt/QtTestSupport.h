// The demonstration window on the Qt backend, shown on the offscreen screen, with helpers to
// wait for the loop, press, type and read the skin's own images.
#pragma once

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/demo/DemoWindow.h"
#include "skin/ProgramResources.h"
#include "toolkit/controls/Notify.h"
#include "toolkit/qt/QtBackend.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui::test {

// Runs the loop until `done` or the time runs out; answers `done()`.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QTest::qWait(10);
    return done();
}

// Every notification of a window, as "type name".
struct CNotificationLog : INotifyListener {
    std::vector<std::string> seen;
    void Notify(const Notification& m) override {
        seen.push_back(m.type + " " + (m.sender != nullptr ? m.sender->Name() : std::string("?")));
    }
};

// A backend that also counts the moves and resizes the window base asks of it.
class CCountingQtBackend : public CQtBackend {
public:
    using CQtBackend::CQtBackend;
    void BeginMove() override {
        ++moves;
        CQtBackend::BeginMove();
    }
    void BeginResize(HitZone zone) override {
        resizes.push_back(zone);
        CQtBackend::BeginResize(zone);
    }
    int moves = 0;
    std::vector<HitZone> resizes;
};

inline int& TestArgc() {
    static int argc = 1;
    return argc;
}
inline char** TestArgv() {
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    return argv;
}

struct QtWindowOptions {
    bool webEngine = false;  // browsers as WebEngine views (else the plain rich-text view)
    std::string homePage;    // instead of the skin's
};

// The demonstration window created, centred and shown as a program does it.
struct CQtShippedWindow {
    explicit CQtShippedWindow(QtWindowOptions options = {}) {
        backend.UseWebEngine(options.webEngine);
        window.homePage = options.homePage;
        window.Manager().AddNotifier(&log);
        created = window.Create(demo::DemoWindowParams());
        window.CenterWindow();
        window.ShowWindow(ShowCommand::Show);
        if (Widget() != nullptr) {
            (void)QTest::qWaitForWindowExposed(Widget());
            Settle();
        }
    }
    QWidget* Widget() const { return backend.Window(); }
    // Lets the loop deliver what is waiting: layouts, paints, posted messages.
    void Settle(int milliseconds = 30) { QTest::qWait(milliseconds); }
    CControl* Find(const char* name) const { return window.FindControl(name); }
    QPoint CentreOf(const char* name) const {
        const Rect& r = Find(name)->Pos();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The window as it is on screen now, in device pixels.
    QImage Grab() const { return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CCountingQtBackend backend{TestArgc(), TestArgv()};
    CResourceRegistry resources{skin::ProgramResources()};
    demo::CDemoWindow window{backend, resources};
    CNotificationLog log;
    bool created = false;
};

// An image of the embedded skin package, read straight from the package with QImage.
inline QImage SkinImage(const std::string& entry) {
    CResourceRegistry resources(skin::ProgramResources());
    auto package = CZipPackage::Open(resources.Find(RESOURCE_TYPE_SKIN, skin::RESOURCE_ID_SKIN));
    if (!package) return {};
    auto bytes = package->Read(entry);
    if (!bytes) return {};
    return QImage::fromData(bytes->data(), static_cast<int>(bytes->size())).convertToFormat(QImage::Format_RGB32);
}

}  // namespace tavrin::ui::test
