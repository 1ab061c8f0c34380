#include "toolkit/controls/WebBrowser.h"

#include "base/Utf.h"
#include "toolkit/controls/ControlHost.h"

namespace tavrin::ui {

void CWebBrowser::SetPos(const Rect& rect) {
    CControl::SetPos(rect);
    if (Host() == nullptr) return;
    if (!created) {
        created = true;
        Host()->Hooks().CreateBrowser(*this, rect, IsVisibleInTree());
        if (autoNavigate && !homePage.empty()) Navigate(homePage);
    } else {
        Host()->Hooks().PlaceBrowser(*this, rect);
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
    if (!created) return;
    created = false;
    if (Host() != nullptr) Host()->Hooks().DestroyBrowser(*this);
}

void CWebBrowser::OnVisibleInTreeChanged(bool visibleInTree) {
    if (created && Host() != nullptr) Host()->Hooks().ShowBrowser(*this, visibleInTree);
}

void CWebBrowser::Navigate(const std::u16string& url) {
    if (!created || Host() == nullptr) return;
    currentUrl = url;
    Host()->Hooks().NavigateBrowser(*this, url);
}

void CWebBrowser::ShowHtml(const std::u16string& html) {
    if (!created || Host() == nullptr) return;
    currentUrl.clear();
    Host()->Hooks().SetBrowserHtml(*this, html);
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
