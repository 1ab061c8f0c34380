#include "app/demo/DemoWindow.h"

#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Container.h"

namespace tavrin::demo {

using namespace tavrin::ui;

WindowParams DemoWindowParams() {
    WindowParams params;
    params.title = u"八字排盘-青禾";
    params.rect = Rect{0, 0, 500, 400};
    return params;
}

CDemoWindow::CDemoWindow(IWindowBackend& backend, const CResourceRegistry& resources)
    : CWindowImplBase(backend, resources),
      notifyMap(&BaseNotifyMap()),
      skinSource(SkinSource::Embedded(skin::RESOURCE_ID_SKIN, skin::LAYOUT_ENTRY)) {
    notifyMap.Add("selectchanged", "", [this](const Notification& m) { OnSelect(m); });
    notifyMap.Add(NOTIFY_LOAD_FINISHED, "", [this](const Notification& m) {
        if (onHelpPage) onHelpPage(true, static_cast<CWebBrowser*>(m.sender)->LoadedUrl());
    });
}

void CDemoWindow::UseSkinZip(const std::string& path) { skinSource = SkinSource::Package(path, skin::LAYOUT_ENTRY); }

void CDemoWindow::InitWindow() {
    SetIcon(skin::RESOURCE_ID_ICON);
    if (!homePage.empty()) {
        if (CControl* browser = FindControl(skin::CONTROL_HELP_BROWSER)) browser->SetAttribute("homepage", homePage, nullptr);
    }
}

void CDemoWindow::OnClick(const Notification& message) {
    const std::string& name = message.sender->Name();
    if (name == skin::CONTROL_CLOSE_BUTTON) {
        PostQuitMessage(0);
    } else if (name == skin::CONTROL_MINIMIZE_BUTTON) {
        ShowWindow(ShowCommand::Minimize);
    } else if (name == skin::CONTROL_MAXIMIZE_BUTTON) {
        ShowWindow(ShowCommand::Maximize);
    } else if (name == skin::CONTROL_RESTORE_BUTTON) {
        ShowWindow(ShowCommand::Restore);
    } else if (name == skin::CONTROL_SEARCH_BUTTON) {
        CControl* input = FindControl(skin::CONTROL_INPUT);
        CControl* plan = FindControl(skin::CONTROL_RESULT);
        if (input != nullptr && plan != nullptr) plan->SetText(u"搜索：" + input->Text());
    }
}

void CDemoWindow::OnShowStateChanged(ShowState state) {
    // The title bar offers what can be done next, whoever changed the state.
    CControl* maximise = FindControl(skin::CONTROL_MAXIMIZE_BUTTON);
    CControl* restore = FindControl(skin::CONTROL_RESTORE_BUTTON);
    if (maximise != nullptr) maximise->SetVisible(state != ShowState::Maximized);
    if (restore != nullptr) restore->SetVisible(state == ShowState::Maximized);
}

void CDemoWindow::OnSelect(const Notification& message) {
    auto* tabs = FindControlAs<CTabLayout>(skin::CONTROL_PAGES);
    if (tabs == nullptr) return;
    if (message.sender->Name() == skin::CONTROL_RESULT_TAB) tabs->SelectItem(skin::PAGE_RESULT);
    if (message.sender->Name() == skin::CONTROL_HELP_TAB) tabs->SelectItem(skin::PAGE_HELP);
}

void CDemoWindow::OnLoadFailed(const Notification& message) {
    auto* browser = static_cast<CWebBrowser*>(message.sender);
    browser->ShowHtml(DEMO_HELP_HTML);
    if (onHelpPage) onHelpPage(false, browser->FailedUrl());
}

void CDemoWindow::OnFinalMessage() {
    CWindowImplBase::OnFinalMessage();
    // However the window went (Escape, the desktop's close), the program ends with it.
    PostQuitMessage(0);
}

}  // namespace tavrin::demo
