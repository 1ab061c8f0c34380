// WebBrowser: a model of the hosted browser. It is created at its first layout (hidden tab
// pages are not laid out) and then, with autonavi, navigates to its home page.
#pragma once

#include "toolkit/controls/Control.h"

namespace tavrin::ui {

class CWebBrowser : public CControl {
public:
    std::string_view ClassName() const override { return "WebBrowserUI"; }
    void SetPos(const Rect& rect) override;
    bool SetAttribute(std::string_view attrName, std::string_view value,
                      std::vector<std::string>* problems) override;

    bool IsCreated() const { return created; }
    const std::u16string& HomePage() const { return homePage; }
    bool AutoNavigate() const { return autoNavigate; }
    // The address last navigated to ("" before the first navigation).
    const std::u16string& CurrentUrl() const { return currentUrl; }
    // Does nothing before the browser exists.
    void Navigate(const std::u16string& url);

private:
    bool created = false;
    bool autoNavigate = false;
    std::u16string homePage;
    std::u16string currentUrl;
};

}  // namespace tavrin::ui
