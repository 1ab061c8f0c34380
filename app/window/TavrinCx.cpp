#include "app/window/TavrinCx.h"

#include "app/QueryFlow.h"
#include "app/window/WindowOptions.h"
#include "base/Utf.h"
#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/core/AttributeParse.h"

namespace tavrin {

using ui::EqualsIgnoreAsciiCase;

namespace {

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

ui::SkinSource CTavrinCx::Skin() const {
    return ui::SkinSource::Embedded(skin::RESOURCE_ID_SKIN, skin::LAYOUT_ENTRY);
}

void CTavrinCx::UseStores(const ProgramStores& given, const std::vector<std::string>& commandLine) {
    stores = given;
    SettingsLoad load = LoadSettings(stores.settingsPath);
    settings = std::move(load.settings);
    settingsMessage = std::move(load.message);
    history = CLineHistory::Load(stores.historyPath);
    queryOptions = ApplyQueryArguments(QueryOptionsOf(settings), commandLine);
}

void CTavrinCx::SaveState() {
    // Maximised, the window keeps the normal rectangle it had (the one it returns to).
    const bool maximized = State() == ui::ShowState::Maximized;
    if (State() == ui::ShowState::Normal || !settings.geometry) {
        const ui::Rect& r = WindowRect();
        if (r.Width() > 0 && r.Height() > 0) settings.geometry = SavedGeometry{r.left, r.top, r.Width(), r.Height(), false};
    }
    if (settings.geometry) settings.geometry->maximized = maximized;
    SaveSettings(stores.settingsPath, settings);
}

void CTavrinCx::OnFinalMessage() {
    // The last look of the window, before its tree goes.
    if (!stores.settingsPath.empty() && HasLayout()) SaveState();
    ui::CWindowImplBase::OnFinalMessage();
    // The window never outlives its program nor the program its window: Escape and the
    // desktop's close end the loop just as the close button does.
    if (!quitPosted) PostQuitMessage(QUIT_EXIT_CODE);
    delete this;
}

void CTavrinCx::InitWindow() {
    SetIcon(skin::RESOURCE_ID_ICON);
    closeButton = FindControl(skin::CONTROL_CLOSE_BUTTON);
    inputEdit = FindControlAs<ui::CEdit>(skin::CONTROL_INPUT);
    searchButton = FindControl(skin::CONTROL_SEARCH_BUTTON);
    resultEdit = FindControlAs<ui::CRichEdit>(skin::CONTROL_RESULT);
    helpBrowser = FindControlAs<ui::CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    maximizeButton = FindControl(skin::CONTROL_MAXIMIZE_BUTTON);
    restoreButton = FindControl(skin::CONTROL_RESTORE_BUTTON);
    if (inputEdit != nullptr && !settings.lastLine.empty()) inputEdit->SetText(settings.lastLine);
    if (resultEdit != nullptr && !settingsMessage.empty()) resultEdit->SetText(settingsMessage);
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
    if (EqualsIgnoreAsciiCase(name, skin::CONTROL_MINIMIZE_BUTTON)) {
        ShowWindow(ui::ShowCommand::Minimize);
    } else if (EqualsIgnoreAsciiCase(name, skin::CONTROL_RESTORE_BUTTON)) {
        ShowWindow(ui::ShowCommand::Restore);
    } else if (EqualsIgnoreAsciiCase(name, skin::CONTROL_MAXIMIZE_BUTTON)) {
        ShowWindow(ui::ShowCommand::Maximize);
    }
}

void CTavrinCx::OnShowStateChanged(ui::ShowState state) {
    // Whoever changed the state (a title button, a double click on the caption band, the
    // desktop), the title bar offers the way back. Minimised, it keeps what it showed: the
    // window returns to the state it was minimised from.
    if (state != ui::ShowState::Normal && state != ui::ShowState::Maximized) return;
    const bool maximized = state == ui::ShowState::Maximized;
    if (maximizeButton != nullptr) maximizeButton->SetVisible(!maximized);
    if (restoreButton != nullptr) restoreButton->SetVisible(maximized);
}

void CTavrinCx::OnSelectChanged(const ui::Notification& message) {
    if (message.sender == nullptr) return;
    const std::string& name = message.sender->Name();
    int page = -1;
    if (name == skin::CONTROL_RESULT_TAB) page = skin::PAGE_RESULT;
    if (name == skin::CONTROL_HELP_TAB) page = skin::PAGE_HELP;
    if (page < 0) return;
    if (auto* tab = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES)) tab->SelectItem(page);
    if (page == skin::PAGE_HELP) ShowOwnHelpWithoutHost();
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
    const std::u16string line = inputEdit->Text();
    // The query's one reading of the clock. The result is a value: the parser, its tokens
    // and the chart ended inside the flow.
    QueryOptions options = queryOptions;
    options.now = CurrentDateTime();
    resultEdit->SetText(ResultText(tavrin::RunQuery(line, options)));
    if (!stores.historyPath.empty()) {
        history.Add(line);
        history.Save(stores.historyPath);
    }
    if (!stores.settingsPath.empty()) {
        settings.lastLine = line;
        SaveSettings(stores.settingsPath, settings);
    }
}

}  // namespace tavrin
