#include "toolkit/qt/QtBrowser.h"

#include <QCoreApplication>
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

#ifdef TAVRIN_BROWSER_MODULE_NAME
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

// The module's entry, looked up once: beside the program, in the installed library folder,
// then where the build put it.
CreateBrowserViewFunction ModuleEntry() {
#ifdef TAVRIN_BROWSER_MODULE_NAME
    static CreateBrowserViewFunction entry = [] () -> CreateBrowserViewFunction {
        const QString name = QStringLiteral(TAVRIN_BROWSER_MODULE_NAME);
        const QString appDir = QCoreApplication::applicationDirPath();
        QStringList candidates{QDir(appDir).filePath(name),
                               QDir(appDir).filePath(QStringLiteral("../lib/tavrin/") + name)};
#ifdef TAVRIN_BROWSER_MODULE_BUILD_PATH
        candidates.append(QStringLiteral(TAVRIN_BROWSER_MODULE_BUILD_PATH));
#endif
        // Never unloaded: the engine cannot be taken out of a running process (QLibrary
        // leaves it loaded when it goes).
        static QLibrary library;
        for (const QString& candidate : candidates) {
            if (!QFileInfo::exists(candidate)) continue;
            library.setFileName(candidate);
            if (previousHandler == nullptr) previousHandler = qInstallMessageHandler(QuietEngine);
            auto function = library.load()
                                ? reinterpret_cast<CreateBrowserViewFunction>(library.resolve(BROWSER_MODULE_ENTRY))
                                : nullptr;
            if (function != nullptr) {
                FoundModule() = QFileInfo(candidate).canonicalFilePath();
                return function;
            }
        }
        return nullptr;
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
