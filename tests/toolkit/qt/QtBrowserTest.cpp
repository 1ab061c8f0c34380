// The browser on the Qt backend: the WebEngine module loaded only when the help page is first
// shown, a page loaded and shown with its page, a failure reaching the window, no OpenGL; the
// rich-text view standing in without the module.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include <vector>

#include "skin/SkinControls.h"
#include "tests/toolkit/qt/QtTestSupport.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/qt/QtBrowser.h"
#include "toolkit/qt/browser/LoadPolicy.h"

namespace tavrin::ui {
namespace {

using test::CQtShippedWindow;
using test::QtWindowOptions;

bool Seen(const CQtShippedWindow& shipped, const std::string& entry) {
    return std::find(shipped.log.seen.begin(), shipped.log.seen.end(), entry) != shipped.log.seen.end();
}

#if TAVRIN_WITH_WEBENGINE
bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(QtBrowser, WithoutAHomePageTheEngineIsNeverLoaded) {
    QtWindowOptions options;
    options.webEngine = true;  // the engine could load: the browser asks for none
    CQtShippedWindow shipped(options);
    auto* browser = shipped.window.FindControlAs<CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    browser->SetAttribute("homepage", "", nullptr);
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_HELP_TAB));
    shipped.Settle(200);
    ASSERT_TRUE(browser->IsCreated());
    EXPECT_NE(qobject_cast<QTextBrowser*>(CQtNativeParts::WidgetOf(browser->Browser())), nullptr)
        << "the rich-text view shows the window's own pages";
    EXPECT_FALSE(Mapped("libQt6WebEngineCore"));
    EXPECT_TRUE(BrowserModulePath().isEmpty()) << "the module was not even looked for";
}

TEST(QtBrowser, TheModuleLoadsAtTheFirstShowingAndThePageFollowsItsTab) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("help.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>help</h1></body></html>");
    page.close();
    QtWindowOptions options;
    options.webEngine = true;
    options.homePage = QUrl::fromLocalFile(page.fileName()).toString().toStdString();
    CQtShippedWindow shipped(options);
    auto* browser = shipped.window.FindControlAs<CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    EXPECT_FALSE(Mapped("libQt6WebEngineCore")) << "not before the help page is shown";
    EXPECT_FALSE(browser->IsCreated());
    QWindow* nativeBefore = shipped.Widget()->windowHandle();
    const WId idBefore = shipped.Widget()->winId();

    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_HELP_TAB));
    ASSERT_TRUE(test::WaitFor([&] { return Seen(shipped, "loadfinished oneclick_browser"); }, 60000))
        << "the page did not load";
    EXPECT_TRUE(Mapped("libQt6WebEngineCore"));
    EXPECT_FALSE(BrowserModulePath().isEmpty());
    QWidget* view = CQtNativeParts::WidgetOf(browser->Browser());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), QRect(8, 87, 492 - 8, 368 - 87)) << "the control's rect";
    EXPECT_EQ(shipped.Widget()->windowHandle(), nativeBefore) << "the native window was kept";
    EXPECT_EQ(shipped.Widget()->winId(), idBefore);
    EXPECT_FALSE(Mapped("dri.so") || Mapped("libGLX_mesa")) << "no OpenGL driver loaded";

    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_RESULT_TAB));
    shipped.Settle();
    EXPECT_FALSE(view->isVisible()) << "back on page 0 it must not stay on top";

    // A page that cannot be loaded reaches the window, which shows its own.
    browser->Navigate(u"http://127.0.0.1:9/home/help?type=tavrin");
    EXPECT_TRUE(test::WaitFor([&] { return Seen(shipped, "loadfailed oneclick_browser"); }, 60000));
}
#endif

TEST(QtBrowser, TheHelpViewLoadsOnlyFromItsSite) {
    const QUrl site(QStringLiteral("https://help.example.org/home/help?type=tavrin"));
    const struct Row {
        QUrl site;
        const char* request;
        bool allowed;
        const char* note;
    } rows[] = {
        {site, "https://help.example.org/home/other", true, "another page of the site"},
        {site, "https://HELP.example.org:443/style.css", true, "the host in capitals, the default port"},
        {site, "https://cdn.example.org/script.js", false, "a resource of another host"},
        {site, "https://help.example.org.evil.test/", false, "a host that only begins like it"},
        {site, "https://help.example.org:8443/", false, "another port"},
        {site, "http://help.example.org/home/help", false, "the site over plain http"},
        {site, "https://user@help.example.org/", false, "a user name in the address"},
        {site, "file:///etc/passwd", false, "a local file"},
        {site, "ftp://help.example.org/x", false, "another scheme"},
        {site, "data:text/html,<p>own</p>", true, "the program's own page, given inline"},
        {QUrl(), "https://help.example.org/", false, "no site yet: the own page only"},
        {QUrl(QStringLiteral("file:///tmp/help.html")), "file:///tmp/help.html", true, "the file the view was sent to"},
        {QUrl(QStringLiteral("file:///tmp/help.html")), "file:///tmp/other.html", false, "a file beside it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(MayLoad(row.site, QUrl(QString::fromUtf8(row.request))), row.allowed);
    }
}

// Browsers as the rich-text view; a home page of its own, since the build may configure none.
QtWindowOptions WithAWebHomePage() {
    QtWindowOptions options;
    options.homePage = "https://help.invalid/home/help?type=tavrin";
    return options;
}

// Selects the help tab and waits for the home page's failure; the view that stands in, or null.
QTextBrowser* HelpViewAfterTheFailure(CQtShippedWindow& shipped) {
    auto* browser = shipped.window.FindControlAs<CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    QTest::mouseClick(shipped.Widget(), Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_HELP_TAB));
    if (!test::WaitFor([&] { return Seen(shipped, "loadfailed oneclick_browser"); })) return nullptr;
    return qobject_cast<QTextBrowser*>(CQtNativeParts::WidgetOf(browser->Browser()));
}

TEST(QtBrowser, TheRichTextViewStandsInAndFailsWebAddresses) {
    CQtShippedWindow shipped(WithAWebHomePage());
    QTextBrowser* view = HelpViewAfterTheFailure(shipped);
    ASSERT_NE(view, nullptr);
    auto* browser = shipped.window.FindControlAs<CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    EXPECT_EQ(browser->FailedUrl(), browser->HomePage());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->toPlainText().contains(QString::fromUtf8("使用帮助"))) << "the window's own help";
}

// Takes the desktop's opening of URLs: QDesktopServices calls its setSource slot.
class CUrlCatcher final : public QTextBrowser {
public:
    std::vector<QUrl> opened;

protected:
    void doSetSource(const QUrl& url, QTextDocument::ResourceType) override { opened.push_back(url); }
};

TEST(QtBrowser, TheRichTextViewOpensOnlyHttpsLinksInTheDesktopsBrowser) {
    CQtShippedWindow shipped(WithAWebHomePage());
    QTextBrowser* view = HelpViewAfterTheFailure(shipped);
    ASSERT_NE(view, nullptr);
    CUrlCatcher catcher;
    const char* const schemes[] = {"https", "http", "file", "javascript"};
    for (const char* scheme : schemes) QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "setSource");
    const char* const links[] = {"https://help.invalid/home/help?type=tavrin", "HTTPS://help.invalid/",
                                 "http://help.invalid/", "file:///etc/passwd", "javascript:alert(1)", "#top"};
    for (const char* link : links) emit view->anchorClicked(QUrl(QLatin1String(link)));
    for (const char* scheme : schemes) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    ASSERT_EQ(catcher.opened.size(), 2u) << "only the two https links reach the desktop";
    EXPECT_EQ(catcher.opened[0].toString(), QStringLiteral("https://help.invalid/home/help?type=tavrin"));
    EXPECT_EQ(catcher.opened[1].host(), QStringLiteral("help.invalid"));
}

}  // namespace
}  // namespace tavrin::ui
