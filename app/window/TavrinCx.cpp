#include "app/window/TavrinCx.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "app/window/WindowOptions.h"
#include "chart/Clock.h"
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
constexpr char16_t CHART_FILE_NAME[] = u"八字排盘";  // what the save dialogs offer

// Every control of the title bar: the pointer's, not the keyboard's.
constexpr const char* TITLE_BAR_CONTROLS[] = {skin::CONTROL_LOGO, skin::CONTROL_MAXIMIZE_BUTTON,
                                              skin::CONTROL_RESTORE_BUTTON, skin::CONTROL_MINIMIZE_BUTTON,
                                              skin::CONTROL_CLOSE_BUTTON};

// A text for an HTML attribute or element.
std::u16string EscapeHtml(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'"': out += u"&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// The own help page, with a link to `webPage` at the top of its body when there is one: where
// the help host's page cannot be shown in the window (no browser engine there, or no
// network), the user's browser may still open it. Only pages on the web over TLS are offered.
std::u16string OwnHelpPage(std::u16string page, std::u16string_view webPage) {
    if (!webPage.starts_with(u"https://")) return page;
    const size_t body = page.find(u"<body>");
    if (body == std::u16string::npos) return page;
    const std::u16string address = EscapeHtml(webPage);
    page.insert(body + 6, u"\n<p class=\"note\">网上的帮助页在这里打不开，可以在浏览器中打开：<a href=\"" +
                              address + u"\">" + address + u"</a></p>");
    return page;
}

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
    notifyMap.Add(ui::NOTIFY_TEXT_CHANGED, skin::CONTROL_SET_PLACE, [this](const ui::Notification&) {
        settingsPage.OnPlaceTyped(settings, queryOptions);
        SettingsChanged();
    });
    queryOptions.settingsPlace = SettingsPlace::SETTINGS_WINDOW;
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
    queryOptions.settingsPlace = SettingsPlace::SETTINGS_WINDOW;
}

void CTavrinCx::SettingsChanged() {
    if (!stores.settingsPath.empty()) SaveSettings(stores.settingsPath, settings);
}

void CTavrinCx::FocusInput() {
    if (inputEdit == nullptr) return;
    Manager().UpdateLayout();  // the editor opens where the box lies
    Manager().SetFocus(inputEdit);
}

void CTavrinCx::ZoomResult(int steps) {
    if (resultEdit == nullptr) return;
    const int current = settings.textSize > 0 ? settings.textSize : resultEdit->TextFont().size;
    const int wanted = std::clamp(current + steps, TEXT_SIZE_LEAST, TEXT_SIZE_MOST);
    if (wanted == current && settings.textSize > 0) return;
    settings.textSize = wanted;
    resultEdit->SetFontSize(wanted);
    SettingsChanged();
}

bool CTavrinCx::PreTranslate(const ui::WindowMessage& message) {
    const bool control = (message.modifiers & ui::MODIFIER_CONTROL) != 0;
    if (message.kind == ui::MessageKind::KeyDown) {
        if (message.key == ui::Key::Return && inputEdit != nullptr && Manager().Focus() == inputEdit) {
            RunQuery();
            return true;
        }
        if (control && (message.key == ui::Key::Plus || message.key == ui::Key::Minus)) {
            ZoomResult(message.key == ui::Key::Plus ? 1 : -1);
            return true;
        }
    }
    if (message.kind == ui::MessageKind::Wheel && control && resultEdit != nullptr &&
        resultEdit->Pos().Contains(message.point) && resultEdit->IsVisibleInTree()) {
        ZoomResult(message.wheelDelta > 0 ? 1 : message.wheelDelta < 0 ? -1 : 0);
        return true;
    }
    return ui::CWindowImplBase::PreTranslate(message);
}

std::u16string CTavrinCx::ResultLines() const {
    // The sheet's page shows the sheet: the strip's buttons take that.
    const auto* pages = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES);
    const bool sheet = pages != nullptr && pages->CurrentIndex() == skin::PAGE_SHEET && sheetEdit != nullptr;
    const ui::CRichEdit* shown = sheet ? sheetEdit : resultEdit;
    if (shown == nullptr) return {};
    std::u16string text = shown->Text();
    std::erase(text, u'\r');
    return text;
}

void CTavrinCx::CopyChart() {
    const std::u16string text = ResultLines();
    if (!text.empty()) Backend().CopyToClipboard(text);
}

void CTavrinCx::SaveChartText() {
    const std::u16string text = ResultLines();
    if (text.empty()) return;
    const std::optional<std::string> path =
        Backend().AskSavePath(u"保存为文本", std::u16string(CHART_FILE_NAME) + u".txt", u"文本文件 (*.txt)");
    if (!path) return;
    std::ofstream out(Utf8Path(*path), std::ios::binary | std::ios::trunc);
    out << Utf16ToUtf8(text);
    out.close();
    if (!out) Backend().ShowMessageBox(u"无法写入 " + Utf8ToUtf16(*path), TAVRIN_WINDOW_TITLE, ui::MessageIcon::Error);
}

void CTavrinCx::SaveChartPicture() {
    const std::u16string text = ResultLines();
    if (text.empty() || resultEdit == nullptr) return;
    const std::optional<std::string> path =
        Backend().AskSavePath(u"保存为图片", std::u16string(CHART_FILE_NAME) + u".png", u"PNG 图片 (*.png)");
    if (!path) return;
    if (!Backend().SaveTextPicture(text, resultEdit->TextFont(), *path)) {
        Backend().ShowMessageBox(u"无法写入 " + Utf8ToUtf16(*path), TAVRIN_WINDOW_TITLE, ui::MessageIcon::Error);
    }
}

void CTavrinCx::PrintChart() {
    const std::u16string text = ResultLines();
    if (text.empty() || resultEdit == nullptr) return;
    Backend().PrintText(text, resultEdit->TextFont(), TAVRIN_WINDOW_TITLE);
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
    readingLabel = FindControlAs<ui::CLabel>(skin::CONTROL_READING);
    helpBrowser = FindControlAs<ui::CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    maximizeButton = FindControl(skin::CONTROL_MAXIMIZE_BUTTON);
    restoreButton = FindControl(skin::CONTROL_RESTORE_BUTTON);
    for (const char* name : TITLE_BAR_CONTROLS) {
        if (ui::CControl* c = FindControl(name)) c->SetTabStop(false);
    }
    if (inputEdit != nullptr) {
        if (!settings.lastLine.empty()) inputEdit->SetText(settings.lastLine);
        inputEdit->SetCompletions(history.Lines(), ui::CompletionMode::COMPLETE_ALL);
    }
    if (resultEdit != nullptr) {
        if (!settingsMessage.empty()) resultEdit->SetText(settingsMessage);
        if (settings.textSize > 0) resultEdit->SetFontSize(settings.textSize);
    }
    settingsPage.Attach(*this);
    settingsPage.Show(queryOptions);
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
    if (name == skin::CONTROL_COPY_BUTTON) return CopyChart();
    if (name == skin::CONTROL_SAVE_TEXT_BUTTON) return SaveChartText();
    if (name == skin::CONTROL_SAVE_IMAGE_BUTTON) return SaveChartPicture();
    if (name == skin::CONTROL_PRINT_BUTTON) return PrintChart();
    if (name == skin::CONTROL_SET_CLEAR_HISTORY) {
        history.Clear();
        if (!stores.historyPath.empty()) history.Save(stores.historyPath);
        if (inputEdit != nullptr) inputEdit->SetCompletions({}, ui::CompletionMode::COMPLETE_ALL);
        return;
    }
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
    if (settingsPage.OnSelectChanged(name, settings, queryOptions)) {
        SettingsChanged();
        return;
    }
    for (size_t i = 0; i < luckSteps.size(); ++i) {
        if (message.sender != luckSteps[i] || luckSteps[i] == nullptr) continue;
        if (!fillingStrip) ShowSheetText(static_cast<int64_t>(i));
        return;
    }
    int page = -1;
    if (name == skin::CONTROL_RESULT_TAB) page = skin::PAGE_RESULT;
    if (name == skin::CONTROL_HELP_TAB) page = skin::PAGE_HELP;
    if (name == skin::CONTROL_SHEET_TAB) page = skin::PAGE_SHEET;
    if (name == skin::CONTROL_SETTINGS_TAB) page = skin::PAGE_SETTINGS;
    if (page < 0) return;
    if (auto* tab = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES)) tab->SelectItem(page);
    if (page == skin::PAGE_HELP) ShowOwnHelpWithoutHost();
    if (page == skin::PAGE_SETTINGS) settingsPage.OfferPlaces();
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
    browser.ShowHtml(OwnHelpPage(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(page.data()), page.size())),
                                 browser.HomePage()));
    ownHelpShown = true;
}

void CTavrinCx::RunQuery() {
    if (inputEdit == nullptr || resultEdit == nullptr) return;
    const std::u16string line = inputEdit->Text();
    // The query's one reading of the clock. The result is a value: the parser, its tokens
    // and the chart ended inside the flow.
    QueryOptions options = queryOptions;
    options.now = CurrentDateTime();
    options.sheet = true;
    options.explain = true;  // the small line under the input box; the result box is unchanged
    const QueryResult result = tavrin::RunQuery(line, options);
    resultEdit->SetText(ResultText(result));
    if (readingLabel != nullptr) readingLabel->SetText(ExplainLine(result));
    ShowSheet(result);
    // The answer shows: the result page comes forward from any page but the sheet, which
    // shows the same chart.
    auto* pages = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES);
    if (pages != nullptr && pages->CurrentIndex() != skin::PAGE_RESULT && pages->CurrentIndex() != skin::PAGE_SHEET) {
        if (auto* tab = FindControlAs<ui::COption>(skin::CONTROL_RESULT_TAB)) tab->Selected(true);
    }
    history.Add(line);
    inputEdit->SetCompletions(history.Lines(), ui::CompletionMode::COMPLETE_ALL);
    if (!stores.historyPath.empty()) history.Save(stores.historyPath);
    if (!stores.settingsPath.empty()) {
        settings.lastLine = line;
        SaveSettings(stores.settingsPath, settings);
    }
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
