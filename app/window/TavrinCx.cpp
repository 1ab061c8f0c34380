#include "app/window/TavrinCx.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "app/window/WindowOptions.h"
#include "chart/Clock.h"
#include "base/Utf.h"
#include "cases/CaseQuery.h"
#include "chart/Sexagenary.h"
#include "report/Report.h"
#include "report/SheetText.h"
#if defined(_WIN32)
#include "toolkit/win32/Win32Picture.h"
#else
#include "toolkit/cairo/CairoPicture.h"
#endif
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
constexpr char16_t COPIED_TEXT[] = u"已复制";  // the copy button's text once it copied
// The history's button: asking before it clears, then offering the lines back.
constexpr char16_t CLEAR_ASK_TEXT[] = u"再点一次清除";
constexpr char16_t CLEAR_UNDO_TEXT[] = u"撤销清除";
constexpr char CONTROL_CHART_PICTURE[] = "chartPicture";  // the picture the sheet page shows
// A saved PNG of the picture has two pixels a window pixel: sharp in a report or on paper.
constexpr double SHEET_PICTURE_PIXEL_RATIO = 2.0;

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

// The first line of a query's text that wraps at the result box's width: a message's whole
// text, a chart's warning lines; the chart's own lines keep their columns.
size_t WrapFromLine(const QueryResult& result) {
    if (!result.reading) return 0;
    if (result.warnings.empty()) return ui::TEXT_WRAP_NONE;
    // The warnings end the report: they start on the line after the report without them.
    const std::u16string chart = ComposeReport(*result.reading, ReportAdditions{result.placeName, nullptr});
    return static_cast<size_t>(std::count(chart.begin(), chart.end(), u'\n'));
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
        if (!settingsPage.OnPlaceTyped(settings, queryOptions)) return;
        SettingsChanged();
        CastShownAgain();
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
    savedSettings = settings;
    settingsMessage = std::move(load.message);
    history = CLineHistory::Load(stores.historyPath);
    queryOptions = ApplyQueryArguments(QueryOptionsOf(settings), commandLine);
    queryOptions.settingsPlace = SettingsPlace::SETTINGS_WINDOW;
}

void CTavrinCx::SettingsChanged() {
    if (stores.settingsPath.empty()) return;
    SaveSettingsChange(stores.settingsPath, savedSettings, settings);
    savedSettings = settings;
}

void CTavrinCx::FocusInput() {
    if (inputEdit == nullptr) return;
    Manager().UpdateLayout();  // the editor opens where the box lies
    Manager().SetFocus(inputEdit);
}

void CTavrinCx::ZoomResult(int steps) {
    // The page shown zooms its own text: the sheet's on its page, else the result's.
    ui::CRichEdit* box = ShownBox();
    const bool sheet = box != nullptr && box == sheetEdit;
    int32_t& kept = sheet ? settings.sheetTextSize : settings.textSize;
    if (box == nullptr) return;
    const int current = kept > 0 ? kept : box->TextFont().size;
    const int wanted = std::clamp(current + steps, TEXT_SIZE_LEAST, TEXT_SIZE_MOST);
    if (wanted == current && kept > 0) return;
    kept = wanted;
    box->SetFontSize(wanted);
    // The sheet's picture grows and shrinks with the sheet's text.
    if (sheet && pictureView != nullptr) pictureView->SetTextSize(wanted);
    SettingsChanged();
}

bool CTavrinCx::PreTranslate(const ui::WindowMessage& message) {
    const bool control = (message.modifiers & ui::MODIFIER_CONTROL) != 0;
    if (message.kind == ui::MessageKind::KeyDown) {
        // Escape closes what is open over the window (the drop list, a dialog, the context
        // menu), each of which takes it before the window; the window itself closes by its
        // button or the desktop's close (Alt+F4), never by a key pressed by accident.
        if (message.key == ui::Key::Escape) return true;
        if (message.key == ui::Key::Return && inputEdit != nullptr && Manager().Focus() == inputEdit) {
            RunQuery();
            return true;
        }
        if (control && (message.key == ui::Key::Plus || message.key == ui::Key::Minus)) {
            ZoomResult(message.key == ui::Key::Plus ? 1 : -1);
            return true;
        }
    }
    const auto under = [&message](const ui::CControl* box) {
        return box != nullptr && box->Pos().Contains(message.point) && box->IsVisibleInTree();
    };
    if (message.kind == ui::MessageKind::Wheel && control &&
        (under(resultEdit) || under(sheetEdit) || under(pictureView))) {
        ZoomResult(message.wheelDelta > 0 ? 1 : message.wheelDelta < 0 ? -1 : 0);
        return true;
    }
    return ui::CWindowImplBase::PreTranslate(message);
}

ui::CRichEdit* CTavrinCx::ShownBox() const {
    const auto* pages = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES);
    const bool sheet = pages != nullptr && pages->CurrentIndex() == skin::PAGE_SHEET && sheetEdit != nullptr;
    return sheet ? sheetEdit : resultEdit;
}

std::u16string CTavrinCx::ResultLines() const {
    // The sheet's page shows the sheet: the strip's buttons take that.
    const ui::CRichEdit* shown = ShownBox();
    if (shown == nullptr) return {};
    std::u16string text = shown->Text();
    std::erase(text, u'\r');
    // A message is one line: tavrin-cli ends it with a line end as every line.
    if (!text.empty() && text.back() != u'\n') text.push_back(u'\n');
    return text;
}

std::u16string CTavrinCx::ChartHeading() const {
    if (!shownLine || !shownChart) return {};
    const std::string name = NameFromLine(Utf16ToUtf8(*shownLine));
    std::u16string heading = name.empty() ? std::u16string() : u"姓名：" + Utf8ToUtf16(name) + u"\n";
    return heading + u"输入：" + *shownLine + u"\n\n";
}

void CTavrinCx::CopyChart() {
    const std::u16string text = ResultLines();
    if (text.empty()) return;
    Backend().CopyToClipboard(text);
    // The sign that it was copied, until the chart or the page shown changes.
    if (copyButton != nullptr) copyButton->SetText(COPIED_TEXT);
}

void CTavrinCx::ForgetCopied() {
    if (copyButton != nullptr && !copyButtonText.empty()) copyButton->SetText(copyButtonText);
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

bool CTavrinCx::SheetPictureShown() const {
    const auto* pages = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES);
    return pages != nullptr && pages->CurrentIndex() == skin::PAGE_SHEET && pictureView != nullptr &&
           pictureView->Reading().has_value();
}

PictureChoice CTavrinCx::ExportChoice() const {
    PictureChoice choice;
    choice.title = shownLine.value_or(std::u16string());
    if (pictureView != nullptr) {
        choice.step = pictureView->Step();
        choice.year = pictureView->Year();
        choice.beforeLuck = pictureView->BeforeLuck();
    }
    return choice;
}

void CTavrinCx::SaveSheetPicture() {
    const std::optional<std::string> path = Backend().AskSavePath(
        u"保存为图片", std::u16string(CHART_FILE_NAME) + u".png", u"PNG 或 SVG 图片 (*.png *.svg)");
    if (!path) return;
    const ChartReading& reading = *pictureView->Reading();
    const PictureChoice choice = ExportChoice();
    const PictureLayout layout = LayOutChartPicture(reading, choice);
    std::string error;
    const auto paint = [&](ui::IPainter& painter) { PaintChartPicture(painter, {0, 0}, reading, choice); };
    if (!ui::WritePicture(*path, ui::PictureFormatOfName(*path), layout.size, SHEET_PICTURE_PIXEL_RATIO, paint, error)) {
        Backend().ShowMessageBox(u"无法写入 " + Utf8ToUtf16(*path), TAVRIN_WINDOW_TITLE, ui::MessageIcon::Error);
    }
}

void CTavrinCx::SaveChartPicture() {
    if (SheetPictureShown()) return SaveSheetPicture();
    const std::u16string text = ResultLines();
    if (text.empty() || resultEdit == nullptr) return;
    const std::optional<std::string> path =
        Backend().AskSavePath(u"保存为图片", std::u16string(CHART_FILE_NAME) + u".png", u"PNG 图片 (*.png)");
    if (!path) return;
    if (!Backend().SaveTextPicture(ChartHeading() + text, ShownBox()->TextFont(), *path)) {
        Backend().ShowMessageBox(u"无法写入 " + Utf8ToUtf16(*path), TAVRIN_WINDOW_TITLE, ui::MessageIcon::Error);
    }
}

void CTavrinCx::PrintChart() {
    if (SheetPictureShown()) {
        const ChartReading& reading = *pictureView->Reading();
        const PictureChoice choice = ExportChoice();
        const auto paint = [&](ui::IPainter& painter) { PaintChartPicture(painter, {0, 0}, reading, choice); };
        Backend().PrintPicture(LayOutChartPicture(reading, choice).size, paint, TAVRIN_WINDOW_TITLE);
        return;
    }
    const std::u16string text = ResultLines();
    if (text.empty() || resultEdit == nullptr) return;
    Backend().PrintText(ChartHeading() + text, ShownBox()->TextFont(), TAVRIN_WINDOW_TITLE);
}

void CTavrinCx::SaveState() {
    // Maximised or minimised, the window keeps the normal rectangle it returns to, never the
    // work area it fills.
    const bool maximized = State() == ui::ShowState::Maximized;
    const ui::Rect& r = NormalRect();
    if (r.Width() > 0 && r.Height() > 0) settings.geometry = SavedGeometry{r.left, r.top, r.Width(), r.Height(), false};
    if (settings.geometry) settings.geometry->maximized = maximized;
    SettingsChanged();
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
    copyButton = FindControl(skin::CONTROL_COPY_BUTTON);
    if (copyButton != nullptr) copyButtonText = copyButton->Text();
    restoreButton = FindControl(skin::CONTROL_RESTORE_BUTTON);
    for (const char* name : TITLE_BAR_CONTROLS) {
        if (ui::CControl* c = FindControl(name)) c->SetTabStop(false);
    }
    if (inputEdit != nullptr) {
        if (!settings.lastLine.empty()) inputEdit->SetText(settings.lastLine);
        inputEdit->SetCompletions(history.Lines(), ui::CompletionMode::COMPLETE_ALL);
    }
    if (resultEdit != nullptr) {
        std::u16string message = settingsMessage;
        if (!history.Message().empty()) message += (message.empty() ? u"" : u"\n") + history.Message();
        if (!message.empty()) {
            resultEdit->SetText(message);
            resultEdit->SetWrapFromLine(0);
        }
        if (settings.textSize > 0) resultEdit->SetFontSize(settings.textSize);
    }
    settingsPage.Attach(*this);
    settingsPage.Show(queryOptions);
    sheetEdit = FindControlAs<ui::CRichEdit>(skin::CONTROL_SHEET);
    if (sheetEdit != nullptr && settings.sheetTextSize > 0) sheetEdit->SetFontSize(settings.sheetTextSize);
    if (auto* room = FindControlAs<ui::CContainer>(skin::CONTROL_SHEET_PICTURE)) {
        pictureRoom = room;
        auto* scroller = room->Add(std::make_unique<CChartPictureScroller>())->AsContainer();
        ApplySkinDefaults(*scroller->VerticalScrollBar(), "VScrollBar");
        ApplySkinDefaults(*scroller->HorizontalScrollBar(), "HScrollBar");
        pictureView = static_cast<CChartPictureView*>(scroller->Add(std::make_unique<CChartPictureView>()));
        pictureView->SetName(CONTROL_CHART_PICTURE);
        if (settings.sheetTextSize > 0) pictureView->SetTextSize(settings.sheetTextSize);
    }
    for (size_t i = 0; i < luckSteps.size(); ++i) {
        luckSteps[i] = FindControlAs<ui::COption>(skin::CONTROL_LUCK_STEP_PREFIX + std::to_string(i));
        // No blank steps before the first chart: the strip shows once a chart has steps.
        if (luckSteps[i] != nullptr) luckSteps[i]->SetVisible(false);
    }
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
        FocusInput();  // the next line is typed at once, over this one
        return;
    }
    const std::string& name = message.sender->Name();
    if (name == skin::CONTROL_COPY_BUTTON) return CopyChart();
    if (name == skin::CONTROL_SAVE_TEXT_BUTTON) return SaveChartText();
    if (name == skin::CONTROL_SAVE_IMAGE_BUTTON) return SaveChartPicture();
    if (name == skin::CONTROL_PRINT_BUTTON) return PrintChart();
    if (name == skin::CONTROL_SET_CLEAR_HISTORY) return ClearHistoryStep(*message.sender);
    if (EqualsIgnoreAsciiCase(name, skin::CONTROL_MINIMIZE_BUTTON)) {
        ShowWindow(ui::ShowCommand::Minimize);
    } else if (EqualsIgnoreAsciiCase(name, skin::CONTROL_RESTORE_BUTTON)) {
        ShowWindow(ui::ShowCommand::Restore);
    } else if (EqualsIgnoreAsciiCase(name, skin::CONTROL_MAXIMIZE_BUTTON)) {
        ShowWindow(ui::ShowCommand::Maximize);
    }
}

void CTavrinCx::ClearHistoryStep(ui::CControl& button) {
    if (clearButtonText.empty()) clearButtonText = button.Text();
    switch (clearing) {
        case HistoryClearing::CLEAR_NONE:
            if (history.Lines().empty()) return;
            clearing = HistoryClearing::CLEAR_ASKED;
            button.SetText(CLEAR_ASK_TEXT);
            return;
        case HistoryClearing::CLEAR_ASKED:
            clearedLines = history.Lines();
            history.Clear();
            clearing = HistoryClearing::CLEAR_UNDOABLE;
            button.SetText(CLEAR_UNDO_TEXT);
            break;
        case HistoryClearing::CLEAR_UNDOABLE:
            // Add puts each line first: the oldest goes in first.
            for (auto it = clearedLines.rbegin(); it != clearedLines.rend(); ++it) history.Add(*it);
            clearedLines.clear();
            clearing = HistoryClearing::CLEAR_NONE;
            button.SetText(clearButtonText);
            break;
    }
    if (!stores.historyPath.empty()) history.Save(stores.historyPath);
    if (inputEdit != nullptr) inputEdit->SetCompletions(history.Lines(), ui::CompletionMode::COMPLETE_ALL);
}

void CTavrinCx::EndClearing() {
    if (clearing == HistoryClearing::CLEAR_NONE) return;
    clearing = HistoryClearing::CLEAR_NONE;
    clearedLines.clear();
    if (ui::CControl* button = FindControl(skin::CONTROL_SET_CLEAR_HISTORY); button != nullptr && !clearButtonText.empty())
        button->SetText(clearButtonText);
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
        CastShownAgain();
        return;
    }
    for (size_t i = 0; i < luckSteps.size(); ++i) {
        if (message.sender != luckSteps[i] || luckSteps[i] == nullptr) continue;
        if (fillingStrip) return;
        if (pictureView != nullptr) pictureView->ChooseStep(static_cast<int32_t>(i));
        ShowSheetText(static_cast<int64_t>(i));
        ForgetCopied();
        return;
    }
    if (message.sender == pictureView && pictureView != nullptr) {
        // A step chosen on the picture: the strip and the text follow.
        const size_t step = static_cast<size_t>(pictureView->Step());
        if (step < luckSteps.size() && luckSteps[step] != nullptr && !luckSteps[step]->IsSelected()) {
            fillingStrip = true;
            luckSteps[step]->Selected(true);
            fillingStrip = false;
            ShowSheetText(static_cast<int64_t>(step));
            ForgetCopied();
        }
        return;
    }
    int page = -1;
    if (name == skin::CONTROL_RESULT_TAB) page = skin::PAGE_RESULT;
    if (name == skin::CONTROL_HELP_TAB) page = skin::PAGE_HELP;
    if (name == skin::CONTROL_SHEET_TAB) page = skin::PAGE_SHEET;
    if (name == skin::CONTROL_SETTINGS_TAB) page = skin::PAGE_SETTINGS;
    if (page < 0) return;
    ForgetCopied();  // the strip's buttons take another page's text
    EndClearing();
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

void CTavrinCx::CastLine(const std::u16string& line) {
    // The query's one reading of the clock. The result is a value: the parser, its tokens
    // and the chart ended inside the flow.
    QueryOptions options = queryOptions;
    options.now = CurrentDateTime();
    options.sheet = true;
    options.explain = true;  // the small line under the input box; the result box is unchanged
    const QueryResult result = tavrin::RunQuery(line, options);
    resultEdit->SetText(ResultText(result));
    if (readingLabel != nullptr) readingLabel->SetText(ExplainLine(result));
    resultEdit->SetWrapFromLine(WrapFromLine(result));
    ShowSheet(result);
    shownLine = line;
    shownChart = result.outcome == QueryOutcome::QUERY_CHART;
    ForgetCopied();
}

void CTavrinCx::CastShownAgain() {
    if (shownLine && resultEdit != nullptr) CastLine(*shownLine);
}

void CTavrinCx::RunQuery() {
    if (inputEdit == nullptr || resultEdit == nullptr) return;
    EndClearing();
    const std::u16string line = inputEdit->Text();
    CastLine(line);
    // The answer shows: the result page comes forward from any page but the sheet, which
    // shows the same chart.
    auto* pages = FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES);
    if (pages != nullptr && pages->CurrentIndex() != skin::PAGE_RESULT && pages->CurrentIndex() != skin::PAGE_SHEET) {
        if (auto* tab = FindControlAs<ui::COption>(skin::CONTROL_RESULT_TAB)) tab->Selected(true);
    }
    history.AddAndSave(stores.historyPath, line);
    inputEdit->SetCompletions(history.Lines(), ui::CompletionMode::COMPLETE_ALL);
    if (!stores.settingsPath.empty()) {
        settings.lastLine = line;
        SettingsChanged();
    }
}

void CTavrinCx::ShowSheet(const QueryResult& result) {
    shownSheet.reset();
    shownCurrentLuck = -1;
    if (result.reading && result.reading->sheet) {
        shownSheet = *result.reading->sheet;
        shownCurrentLuck = result.reading->currentLuck;
    }
    // The years shown first: those that hold this year (a step's, or before the first step
    // the minor luck's), or without this year the first step's.
    const int32_t annual = shownSheet ? shownSheet->annualStep : SHEET_NO_YEAR;
    const int64_t shownStep = annual == SHEET_NO_YEAR ? 0 : annual;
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
        sheetEdit->SetWrapFromLine(0);
    }
    // A chart shows as its picture, a message as text.
    if (pictureView != nullptr && pictureRoom != nullptr) {
        pictureView->SetReading(shownSheet ? result.reading : std::nullopt);
        pictureRoom->SetVisible(shownSheet.has_value());
        if (sheetEdit != nullptr) sheetEdit->SetVisible(!shownSheet.has_value());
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
