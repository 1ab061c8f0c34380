// WebBrowser: a model of the hosted browser. It is created at its first layout (hidden tab
// pages are not laid out) and then, with autonavi, navigates to its home page. A page that
// cannot be loaded sends the notification "loadfailed", a page loaded "loadfinished".
#pragma once

#include <memory>

#include "toolkit/controls/BrowserPart.h"
#include "toolkit/controls/Control.h"

namespace tavrin::ui {

// The notifications a WebBrowser sends when a page cannot be loaded / has been loaded.
inline constexpr char NOTIFY_LOAD_FAILED[] = "loadfailed";
inline constexpr char NOTIFY_LOAD_FINISHED[] = "loadfinished";

class CWebBrowser : public CControl, private IBrowserOwner {
public:
    ~CWebBrowser() override;
    std::string_view ClassName() const override { return "WebBrowserUI"; }
    void SetPos(const Rect& rect) override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;
    void ReleaseNative() override;
    void OnVisibleInTreeChanged(bool visibleInTree) override;

    bool IsCreated() const { return created; }
    // With a home page a web browser; without one only pages of our own are shown (ShowHtml),
    // and a light rich-text view does, with no browser engine.
    BrowserKind Kind() const { return homePage.empty() ? BrowserKind::BROWSER_RICH_TEXT : BrowserKind::BROWSER_WEB; }
    const std::u16string& HomePage() const { return homePage; }
    bool AutoNavigate() const { return autoNavigate; }
    // The address last navigated to ("" before the first navigation and after ShowHtml).
    const std::u16string& CurrentUrl() const { return currentUrl; }
    // Both do nothing before the browser exists. ShowHtml shows a page of our own.
    void Navigate(const std::u16string& url);
    void ShowHtml(const std::u16string& html);

    // IBrowserOwner, public for tests that play the browser: the page at `url` could not be
    // loaded / has been loaded.
    void OnLoadFailed(const std::u16string& url) override;
    void OnLoadFinished(const std::u16string& url) override;
    const std::u16string& FailedUrl() const { return failedUrl; }
    // The native browser (null before it is created or where the platform has none), for tests.
    IBrowserPart* Browser() const { return browser.get(); }
    const std::u16string& LoadedUrl() const { return loadedUrl; }

private:
    bool created = false;
    std::unique_ptr<IBrowserPart> browser;  // null where the platform has none
    bool autoNavigate = false;
    std::u16string homePage;
    std::u16string currentUrl;
    std::u16string failedUrl;
    std::u16string loadedUrl;
};

}  // namespace tavrin::ui
