#include "app/window/TavrinCx.h"

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "skin/ProgramResources.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/core/AttributeParse.h"

namespace tavrin {

using ui::EqualsIgnoreAsciiCase;

namespace {

constexpr int TAB_PAGE_RESULT = 0;  // "down_list_tab": the result box
constexpr int TAB_PAGE_HELP = 1;    // the web browser with the help page
constexpr int QUIT_EXIT_CODE = 0;

}  // namespace

CTavrinCx::CTavrinCx(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources,
                     bool* deleted)
    : ui::CWindowImplBase(backend, resources),
      programResources(resources),
      notifyMap(&BaseNotifyMap()),
      deletedFlag(deleted) {
    // Any sender: the handler tells the two tab options apart by name.
    notifyMap.Add("selectchanged", "",
                  [this](const ui::Notification& message) { OnSelectChanged(message); });
}

CTavrinCx::~CTavrinCx() {
    if (deletedFlag != nullptr) *deletedFlag = true;
}

int CTavrinCx::PackageResourceId() const { return skin::RESOURCE_ID_SKIN; }

void CTavrinCx::OnFinalMessage() {
    ui::CWindowImplBase::OnFinalMessage();
    // The window never outlives its program nor the program its window: Escape and the
    // desktop's close end the loop just as the close button does.
    if (!quitPosted) PostQuitMessage(QUIT_EXIT_CODE);
    delete this;
}

void CTavrinCx::InitWindow() {
    SetIcon(skin::RESOURCE_ID_ICON);
    closeButton = FindControl("closebtn");
    inputEdit = FindControlAs<ui::CEdit>("txtInput");
    searchButton = FindControl("btnSearch");
    resultEdit = FindControlAs<ui::CRichEdit>("txtPlan");
    helpBrowser = FindControlAs<ui::CWebBrowser>("oneclick_browser");
}

void CTavrinCx::OnClick(const ui::Notification& message) {
    if (message.sender == nullptr) return;
    if (message.sender == closeButton) {
        quitPosted = true;
        PostQuitMessage(QUIT_EXIT_CODE);
        return;
    }
    if (message.sender == searchButton) {
        RunQuery();
        return;
    }
    const std::string& name = message.sender->Name();
    if (EqualsIgnoreAsciiCase(name, "minbtn")) {
        SendSysCommand(ui::SYSCOMMAND_MINIMIZE);
    } else if (EqualsIgnoreAsciiCase(name, "restorebtn")) {
        ShowAndSwapButtons(ui::ShowCommand::Restore, "maxbtn", "restorebtn");
    } else if (EqualsIgnoreAsciiCase(name, "maxbtn")) {
        ShowAndSwapButtons(ui::ShowCommand::Maximize, "restorebtn", "maxbtn");
    }
}

void CTavrinCx::ShowAndSwapButtons(ui::ShowCommand command, const char* shown, const char* hidden) {
    ShowWindow(command);
    if (ui::CControl* button = FindControl(shown)) button->SetVisible(true);
    if (ui::CControl* button = FindControl(hidden)) button->SetVisible(false);
}

void CTavrinCx::OnSelectChanged(const ui::Notification& message) {
    if (message.sender == nullptr) return;
    const std::string& name = message.sender->Name();
    int page = -1;
    if (name == "down_list") page = TAB_PAGE_RESULT;
    if (name == "down_his") page = TAB_PAGE_HELP;
    if (page < 0) return;
    if (auto* tab = FindControlAs<ui::CTabLayout>("tab_main")) tab->SelectItem(page);
    if (page == TAB_PAGE_HELP) ShowOwnHelpWithoutHost();
}

void CTavrinCx::OnLoadFailed(const ui::Notification& message) {
    if (message.sender != nullptr && message.sender == helpBrowser) ShowOwnHelp(*helpBrowser);
}

void CTavrinCx::ShowOwnHelpWithoutHost() {
    if (helpBrowser == nullptr || ownHelpShown || !helpBrowser->HomePage().empty()) return;
    // The browser is made at the first layout of its page; this handler runs outside any
    // paint, where a layout may run.
    Manager().UpdateLayout();
    if (helpBrowser->IsCreated()) ShowOwnHelp(*helpBrowser);
}

void CTavrinCx::ShowOwnHelp(ui::CWebBrowser& browser) {
    const std::span<const unsigned char> page =
        programResources.Find(skin::RESOURCE_TYPE_HELP, skin::RESOURCE_ID_HELP);
    browser.ShowHtml(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(page.data()), page.size())));
    ownHelpShown = true;
}

void CTavrinCx::RunQuery() {
    if (inputEdit == nullptr || resultEdit == nullptr) return;
    // The query's one reading of the clock. The result is a value: the parser, its tokens
    // and the chart ended inside the flow.
    QueryOptions options = queryOptions;
    options.now = CurrentDateTime();
    resultEdit->SetText(ResultText(tavrin::RunQuery(inputEdit->Text(), options)));
}

}  // namespace tavrin
