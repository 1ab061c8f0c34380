// The hosted web browser of a WebBrowser, from its first layout until the tree goes. The
// backend hands it out (IControlHooks::CreateBrowser); the WebBrowser owns it, and letting it
// go destroys it.
#pragma once

#include <string>

#include "toolkit/core/Geometry.h"

namespace tavrin::ui {

// What a browser must be able to show.
enum class BrowserKind {
    BROWSER_WEB,        // web pages: a browser engine
    BROWSER_RICH_TEXT,  // pages of our own only (simple HTML): a light rich-text view, no engine
};

// What the browser tells its WebBrowser, always from the event loop (never inside the call
// that navigated).
class IBrowserOwner {
public:
    virtual void OnLoadFailed(const std::u16string& url) = 0;
    virtual void OnLoadFinished(const std::u16string& url) = 0;

protected:
    ~IBrowserOwner() = default;
};

class IBrowserPart {
public:
    // Destroys the browser; nothing is reported.
    virtual ~IBrowserPart() = default;
    virtual void Place(const Rect& area) = 0;
    virtual void Show(bool visible) = 0;
    virtual void Navigate(const std::u16string& url) = 0;
    // Shows a page of our own instead of a web address.
    virtual void SetHtml(const std::u16string& html) = 0;
};

}  // namespace tavrin::ui
