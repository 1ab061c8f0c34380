// The browser module: a QWebEngineView behind the IBrowserView interface.
#include <QDesktopServices>
#include <QOpenGLContext>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QtGlobal>

#include <unistd.h>

#include "toolkit/qt/browser/BrowserView.h"
#include "toolkit/qt/browser/LoadPolicy.h"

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

// Every request of the view's pages (frames, scripts, images, fetches) passes here: what
// MayLoad refuses is never sent.
class CSiteFilter final : public QWebEngineUrlRequestInterceptor {
public:
    explicit CSiteFilter(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!MayLoad(site, info.requestUrl())) info.block(true);
    }
    QUrl site;  // set from the window's thread before the first request to it
};

// The help page's browser: navigation stays on the site; a link elsewhere opens in the
// desktop's browser; no new windows.
class CSitePage final : public QWebEnginePage {
public:
    CSitePage(QWebEngineProfile* profile, const CSiteFilter& filter, QObject* parent)
        : QWebEnginePage(profile, parent), filter(filter) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (MayLoad(filter.site, url)) return true;
        const QString scheme = url.scheme().toLower();
        if (isMainFrame && type == NavigationTypeLinkClicked &&
            (scheme == QLatin1String("https") || scheme == QLatin1String("http"))) {
            QDesktopServices::openUrl(url);
        }
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    const CSiteFilter& filter;
};

// A profile of the view's own, kept in memory only (no cookies or cache on disk), whose
// pages run no script and read no local file, and which downloads nothing.
QWebEngineProfile* MakeProfile(QObject* parent, CSiteFilter* filter) {
    auto* profile = new QWebEngineProfile(parent);
    profile->setUrlRequestInterceptor(filter);
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* download) { download->cancel(); });
    return profile;
}

class CWebEngineView final : public IBrowserView {
public:
    CWebEngineView(QWidget* parent, BrowserViewEvents events) : view(new QWebEngineView(parent)) {
        // The page belongs to the view, the profile to the page and the filter to the
        // profile: each ends after what uses it, as a profile must outlive its pages.
        filter = new CSiteFilter(nullptr);
        QWebEngineProfile* profile = MakeProfile(nullptr, filter);
        filter->setParent(profile);
        auto* page = new CSitePage(profile, *filter, view);
        profile->setParent(page);
        view->setPage(page);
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
    // The first address sent is the site for good: the view never leaves it.
    void Navigate(const QUrl& url) override {
        if (!view) return;
        if (filter->site.isEmpty()) filter->site = url;
        view->load(url);
    }
    void SetHtml(const QString& html) override {
        if (view) view->setHtml(html);
    }

private:
    QPointer<QWebEngineView> view;
    CSiteFilter* filter = nullptr;  // owned through the view's page
};

}  // namespace
}  // namespace tavrin::ui

extern "C" Q_DECL_EXPORT tavrin::ui::IBrowserView* TavrinCreateBrowserView(
    QWidget* parent, tavrin::ui::BrowserViewEvents events) {
    tavrin::ui::PrepareEngine();
    return new tavrin::ui::CWebEngineView(parent, std::move(events));
}
