#include "toolkit/qt/demo/DemoWindow.h"

#include <filesystem>

#include "skin/ProgramResources.h"
#include "toolkit/controls/Container.h"

namespace tavrin::demo {

using namespace tavrin::ui;

CDemoWindow::CDemoWindow(IWindowBackend& backend, const CResourceRegistry& resources)
    : CWindowImplBase(backend, resources), notifyMap(&BaseNotifyMap()) {
    notifyMap.Add("selectchanged", "", [this](const Notification& m) { OnSelect(m); });
    notifyMap.Add(NOTIFY_LOAD_FINISHED, "", [this](const Notification& m) {
        if (onHelpPage) onHelpPage(true, static_cast<CWebBrowser*>(m.sender)->LoadedUrl());
    });
}

int CDemoWindow::PackageResourceId() const { return skin::RESOURCE_ID_SKIN; }

void CDemoWindow::UseSkinZip(const std::string& path) {
    std::filesystem::path file(path);
    resourceType = RESOURCE_TYPE_ZIP;
    skinFolder = file.parent_path().string();
    packageName = file.filename().string();
}

void CDemoWindow::InitWindow() {
    SetIcon(skin::RESOURCE_ID_ICON);
    if (!homePage.empty()) {
        if (CControl* browser = FindControl("oneclick_browser")) browser->SetAttribute("homepage", homePage, nullptr);
    }
}

void CDemoWindow::OnClick(const Notification& message) {
    const std::string& name = message.sender->Name();
    if (name == "closebtn") {
        PostQuitMessage(0);
    } else if (name == "minbtn") {
        SendSysCommand(SYSCOMMAND_MINIMIZE);
    } else if (name == "maxbtn") {
        ShowWindow(ShowCommand::Maximize);
    } else if (name == "restorebtn") {
        ShowWindow(ShowCommand::Restore);
    } else if (name == "btnSearch") {
        CControl* input = FindControl("txtInput");
        CControl* plan = FindControl("txtPlan");
        if (input != nullptr && plan != nullptr) plan->SetText(u"搜索：" + input->Text());
    }
}

void CDemoWindow::OnShowStateChanged(ShowState state) {
    // The title bar offers what can be done next, whoever changed the state.
    CControl* maximise = FindControl("maxbtn");
    CControl* restore = FindControl("restorebtn");
    if (maximise != nullptr) maximise->SetVisible(state != ShowState::Maximized);
    if (restore != nullptr) restore->SetVisible(state == ShowState::Maximized);
}

void CDemoWindow::OnSelect(const Notification& message) {
    auto* tabs = FindControlAs<CTabLayout>("tab_main");
    if (tabs == nullptr) return;
    if (message.sender->Name() == "down_list") tabs->SelectItem(0);
    if (message.sender->Name() == "down_his") tabs->SelectItem(1);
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
