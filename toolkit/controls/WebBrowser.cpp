#include "toolkit/controls/WebBrowser.h"

#include "base/Utf.h"
#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

CWebBrowser::~CWebBrowser() = default;

void CWebBrowser::SetPos(const Rect& rect) {
    CControl::SetPos(rect);
    if (Host() == nullptr) return;
    if (!created) {
        created = true;
        browser = Host()->Hooks().CreateBrowser(*this, rect, IsVisibleInTree(), Kind());
        if (autoNavigate && !homePage.empty()) Navigate(homePage);
    } else if (browser) {
        browser->Place(rect);
    }
}

bool CWebBrowser::SetAttribute(std::string_view attrName, std::string_view value,
                               std::vector<std::string>* problems) {
    if (attrName == "homepage") {
        homePage = Utf8ToUtf16(value);
    } else if (attrName == "autonavi") {
        autoNavigate = ParseBool(value);
    } else {
        return CControl::SetAttribute(attrName, value, problems);
    }
    return true;
}

void CWebBrowser::ReleaseNative() {
    created = false;
    browser.reset();
}

void CWebBrowser::OnVisibleInTreeChanged(bool visibleInTree) {
    if (browser) browser->Show(visibleInTree);
}

void CWebBrowser::Navigate(const std::u16string& url) {
    if (!created) return;
    currentUrl = url;
    if (browser) browser->Navigate(url);
}

void CWebBrowser::ShowHtml(const std::u16string& html) {
    if (!created) return;
    currentUrl.clear();
    if (browser) browser->SetHtml(html);
}

void CWebBrowser::OnLoadFailed(const std::u16string& url) {
    failedUrl = url;
    SendNotify(NOTIFY_LOAD_FAILED);
}

void CWebBrowser::OnLoadFinished(const std::u16string& url) {
    loadedUrl = url;
    SendNotify(NOTIFY_LOAD_FINISHED);
}

}  // namespace tavrin::ui
