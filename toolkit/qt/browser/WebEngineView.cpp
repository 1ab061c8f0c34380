// The browser module: a QWebEngineView behind the IBrowserView interface.
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineView>
#include <QtGlobal>

#include <unistd.h>

#include "toolkit/qt/browser/BrowserView.h"

QT_BEGIN_NAMESPACE
// Qt's own hooks for the context QtQuick shares (qopenglcontext.cpp).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace tavrin::ui {
namespace {

// Settings that must be made before the first web view starts the engine.
void PrepareEngine() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // Chromium refuses to start as root with its sandbox on; anyone else keeps the sandbox.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // The page is composed in software, so neither the window nor the browser needs OpenGL:
    // the window keeps its raster surface (no native window re-created when the browser first
    // appears) and a machine without a GPU shows the page too.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    // The engine asks the platform whether it could share OpenGL across threads; on X11 the
    // question alone loads Qt's GLX integration and with it Mesa. Nothing here draws with
    // OpenGL, so the X11 platform is told to offer none (read when first asked, which is now).
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The engine of Qt 6.4 reads the format of the shared context on X11 without asking whether
    // there is one (an application that enables context sharing has one from the start, which
    // loads OpenGL at start-up). A context that is never created answers the format without
    // loading anything, and software composition never uses it.
    if (qt_gl_global_share_context() == nullptr) {
        static QOpenGLContext* formatOnly = new QOpenGLContext;
        qt_gl_set_global_share_context(formatOnly);
    }
}

class CWebEngineView final : public IBrowserView {
public:
    CWebEngineView(QWidget* parent, BrowserViewEvents events) : view(new QWebEngineView(parent)) {
        QObject::connect(view, &QWebEngineView::loadFinished, view,
                         [view = view.data(), events = std::move(events)](bool ok) {
                             const QUrl url = view->url();
                             if (ok && events.loaded) events.loaded(url);
                             if (!ok && events.failed) events.failed(url);
                         });
    }
    // Deleted from the loop: the view may be reporting from inside its own events. The window
    // may have taken it with it already.
    ~CWebEngineView() override {
        if (view) {
            view->hide();
            view->deleteLater();
        }
    }
    QWidget* Widget() override { return view; }
    void Navigate(const QUrl& url) override {
        if (view) view->load(url);
    }
    void SetHtml(const QString& html) override {
        if (view) view->setHtml(html);
    }

private:
    QPointer<QWebEngineView> view;
};

}  // namespace
}  // namespace tavrin::ui

extern "C" Q_DECL_EXPORT tavrin::ui::IBrowserView* TavrinCreateBrowserView(
    QWidget* parent, tavrin::ui::BrowserViewEvents events) {
    tavrin::ui::PrepareEngine();
    return new tavrin::ui::CWebEngineView(parent, std::move(events));
}
