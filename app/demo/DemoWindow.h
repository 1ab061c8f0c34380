// The demonstration window: the embedded skin with its title-bar buttons, tabs, input box,
// result box and help page working as the main window's design has them, without the chart.
#pragma once

#include <functional>
#include <string>

#include "toolkit/controls/WebBrowser.h"
#include "toolkit/window/WindowImplBase.h"

namespace tavrin::demo {

// Shown when the help page cannot be loaded.
inline constexpr char16_t DEMO_HELP_HTML[] =
    u"<h3>使用帮助</h3><p>输入一行文字，如 <b>张三 男 1992年12月3日19点</b>，点击放大镜排盘。</p>";

// The main window's title and size, frameless, resizable and shown at once.
ui::WindowParams DemoWindowParams();

class CDemoWindow : public ui::CWindowImplBase {
public:
    CDemoWindow(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources);

    std::string WindowClassName() const override { return "TavrinDemo"; }
    // The embedded package, or the zip file UseSkinZip named.
    ui::SkinSource Skin() const override { return skinSource; }
    void InitWindow() override;
    void OnClick(const ui::Notification& message) override;
    void OnFinalMessage() override;
    void OnShowStateChanged(ui::ShowState state) override;
    void OnLoadFailed(const ui::Notification& message) override;
    const ui::CNotifyMap& NotifyMap() const override { return notifyMap; }

    // Read the skin from a zip file instead of the program's resources.
    void UseSkinZip(const std::string& path);
    // The help page's address instead of the skin's (before the page is first shown).
    std::string homePage;
    // Told when the help page has loaded or failed, with its address.
    std::function<void(bool loaded, const std::u16string& url)> onHelpPage;

private:
    void OnSelect(const ui::Notification& message);

    ui::CNotifyMap notifyMap;
    ui::SkinSource skinSource;
};

}  // namespace tavrin::demo
