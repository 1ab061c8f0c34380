#include "toolkit/qt/QtBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>

namespace tavrin::ui {
namespace {

class CTextBrowserView final : public IBrowserView {
public:
    CTextBrowserView(QWidget* parent, BrowserViewEvents events)
        : view(new QTextBrowser(parent)), events(std::move(events)) {
        view->setFrameShape(QFrame::NoFrame);
        view->setOpenLinks(false);
        // Our own pages link only to the web (the help host's page, when it could not be
        // shown): an https link opens in the desktop's browser, and nothing else is followed.
        QObject::connect(view, &QTextBrowser::anchorClicked, view, [](const QUrl& url) {
            if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) QDesktopServices::openUrl(url);
        });
    }
    // Deleted from the loop, as the WebEngine view is; the window may have taken it already.
    ~CTextBrowserView() override {
        if (view) {
            view->hide();
            view->deleteLater();
        }
    }
    QWidget* Widget() override { return view; }
    void Navigate(const QUrl& url) override {
        // A rich-text view reads no web page; the window shows its own instead.
        QPointer<QTextBrowser> alive(view);
        QTimer::singleShot(0, view.data(), [alive, url, failed = events.failed] {
            if (alive && failed) failed(url);
        });
    }
    void SetHtml(const QString& html) override {
        if (view) view->setHtml(html);
    }

private:
    QPointer<QTextBrowser> view;
    BrowserViewEvents events;
};

#ifdef TAVRIN_BROWSER_MODULE
// Two messages of the engine are dropped: the complaint, when its library is loaded, that the
// application did not share OpenGL contexts from the start (not sharing them is the point: no
// OpenGL at start-up), and the dump of its start-up settings, which Qt 6.4 prints in its
// context's log category. Everything else goes where it went before.
QtMessageHandler previousHandler = nullptr;

void QuietEngine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin"))) return;
    if ((type == QtDebugMsg || type == QtInfoMsg) && context.category != nullptr &&
        qstrcmp(context.category, "qt.webenginecontext") == 0) {
        return;
    }
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

#endif

QString& FoundModule() {
    static QString path;
    return path;
}

// The module's entry, looked up once, in one place only: TAVRIN_BROWSER_MODULE, relative to
// the folder of the program's own executable (bin/), where it was installed with the
// program; the build tree has the same layout for its programs. Nowhere else: a module found elsewhere would run as
// part of the program. When it is not there, or does not load, the rich-text view stands in.
CreateBrowserViewFunction ModuleEntry() {
#ifdef TAVRIN_BROWSER_MODULE
    static CreateBrowserViewFunction entry = [] () -> CreateBrowserViewFunction {
        const QString path =
            QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TAVRIN_BROWSER_MODULE)));
        if (!QFileInfo::exists(path)) return nullptr;
        // Never unloaded: the engine cannot be taken out of a running process (QLibrary
        // leaves it loaded when it goes).
        static QLibrary library(path);
        if (previousHandler == nullptr) previousHandler = qInstallMessageHandler(QuietEngine);
        auto function = library.load()
                            ? reinterpret_cast<CreateBrowserViewFunction>(library.resolve(BROWSER_MODULE_ENTRY))
                            : nullptr;
        if (function != nullptr) FoundModule() = QFileInfo(path).canonicalFilePath();
        return function;
    }();
    return entry;
#else
    return nullptr;
#endif
}

}  // namespace

QString BrowserModulePath() { return FoundModule(); }

std::unique_ptr<IBrowserView> CreateTextBrowserView(QWidget* parent, BrowserViewEvents events) {
    return std::make_unique<CTextBrowserView>(parent, std::move(events));
}

std::unique_ptr<IBrowserView> CreateBrowserView(QWidget* parent, BrowserViewEvents events) {
    if (CreateBrowserViewFunction entry = ModuleEntry()) {
        return std::unique_ptr<IBrowserView>(entry(parent, std::move(events)));
    }
    return CreateTextBrowserView(parent, std::move(events));
}

}  // namespace tavrin::ui
