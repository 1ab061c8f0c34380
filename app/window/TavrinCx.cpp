#include "app/window/TavrinCx.h"

#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "base/Utf.h"
#include "chart/Sexagenary.h"
#include "report/SheetText.h"
#include "skin/ProgramResources.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Button.h"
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

void CTavrinCx::OnFinalMessage() {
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
    sheetEdit = FindControlAs<ui::CRichEdit>(skin::CONTROL_SHEET);
    for (size_t i = 0; i < luckSteps.size(); ++i)
        luckSteps[i] = FindControlAs<ui::COption>(skin::CONTROL_LUCK_STEP_PREFIX + std::to_string(i));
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
    for (size_t i = 0; i < luckSteps.size(); ++i) {
        if (message.sender != luckSteps[i] || luckSteps[i] == nullptr) continue;
        if (!fillingStrip) ShowSheetText(static_cast<int64_t>(i));
        return;
    }
    int page = -1;
    if (name == skin::CONTROL_RESULT_TAB) page = skin::PAGE_RESULT;
    if (name == skin::CONTROL_HELP_TAB) page = skin::PAGE_HELP;
    if (name == skin::CONTROL_SHEET_TAB) page = skin::PAGE_SHEET;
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
    // The query's one reading of the clock. The result is a value: the parser, its tokens
    // and the chart ended inside the flow.
    QueryOptions options = queryOptions;
    options.now = CurrentDateTime();
    options.sheet = true;
    const QueryResult result = tavrin::RunQuery(inputEdit->Text(), options);
    resultEdit->SetText(ResultText(result));
    ShowSheet(result);
}

void CTavrinCx::ShowSheet(const QueryResult& result) {
    shownSheet.reset();
    shownCurrentLuck = -1;
    if (result.reading && result.reading->sheet) {
        shownSheet = *result.reading->sheet;
        shownCurrentLuck = result.reading->currentLuck;
    }
    // The years shown first: the current step's, or with none current the first step's.
    const bool current = shownCurrentLuck >= 0 && shownCurrentLuck < static_cast<int64_t>(luckSteps.size());
    const int64_t shownStep = current ? shownCurrentLuck : 0;
    fillingStrip = true;
    for (size_t i = 0; i < luckSteps.size(); ++i) {
        ui::COption* option = luckSteps[i];
        if (option == nullptr) continue;
        option->SetVisible(shownSheet.has_value());
        if (!shownSheet) continue;
        const SheetLuckStep& step = shownSheet->luck[i];
        std::u16string label = static_cast<int64_t>(i) == shownCurrentLuck ? u"＊" : u"";
        label += PillarText(step.pillar);
        label += Utf8ToUtf16(" " + std::to_string(step.startAge));  // 虚岁 at the step's start
        option->SetText(label);
        if (static_cast<int64_t>(i) == shownStep) option->Selected(true);
    }
    fillingStrip = false;
    if (shownSheet) {
        ShowSheetText(shownStep);
    } else if (sheetEdit != nullptr) {
        sheetEdit->SetText(result.message);
    }
}

void CTavrinCx::ShowSheetText(int64_t step) {
    if (sheetEdit == nullptr || !shownSheet) return;
    SheetTextWithElements sheet = ComposeSheet(*shownSheet, shownCurrentLuck, step, false);
    std::vector<ui::TextColorRun> colors;
    colors.reserve(sheet.elements.size());
    for (const SheetTextRun& run : sheet.elements)
        colors.push_back({run.start, run.length, skin::SHEET_ELEMENT_COLORS[static_cast<size_t>(run.element)]});
    sheetEdit->SetText(sheet.text);
    sheetEdit->SetTextColors(std::move(colors));
}

}  // namespace tavrin
