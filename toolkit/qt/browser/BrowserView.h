// The web view behind a WebBrowser control, as the Qt backend uses it. The WebEngine one lives
// in a module of its own (libtavrin_browser.so) that the backend loads the first time a browser
// is created, so a program neither links nor loads WebEngine before its help page is shown;
// a plain rich-text view stands in when the module is not built or cannot be loaded.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace tavrin::ui {

struct BrowserViewEvents {
    // The page at the address finished loading, or failed to. Called from the event loop.
    std::function<void(const QUrl&)> loaded;
    std::function<void(const QUrl&)> failed;
};

class IBrowserView {
public:
    virtual ~IBrowserView() = default;
    // A child of the parent given at creation; hidden with the view and deleted from the loop
    // (or with its parent).
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QUrl& url) = 0;
    virtual void SetHtml(const QString& html) = 0;
};

// The module's one entry point, looked up by this name.
using CreateBrowserViewFunction = IBrowserView* (*)(QWidget* parent, BrowserViewEvents events);
inline constexpr char BROWSER_MODULE_ENTRY[] = "TavrinCreateBrowserView";

}  // namespace tavrin::ui
