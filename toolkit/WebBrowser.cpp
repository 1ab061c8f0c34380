#include "toolkit/WebBrowser.h"

#include "input/Utf.h"
#include "toolkit/UiManager.h"

namespace tavrin::ui {

void CWebBrowser::SetPos(const Rect& rect) {
    CControl::SetPos(rect);
    if (Manager() == nullptr) return;
    if (!created) {
        created = true;
        Manager()->Hooks().CreateBrowser(*this, rect);
        if (autoNavigate && !homePage.empty()) Navigate(homePage);
    } else {
        Manager()->Hooks().PlaceBrowser(*this, rect);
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

void CWebBrowser::Navigate(const std::u16string& url) {
    if (!created || Manager() == nullptr) return;
    currentUrl = url;
    Manager()->Hooks().NavigateBrowser(*this, url);
}

}  // namespace tavrin::ui
