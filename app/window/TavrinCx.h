// The main window: the skin's controls, the search click that runs one query, the tab switch
// between the result page and the help page, and the title bar buttons.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/QueryFlow.h"
#include "app/window/LineHistory.h"
#include "app/window/SettingsPage.h"
#include "app/window/WindowSettings.h"
#include "app/window/ChartPictureView.h"
#include "chart/ChartSheet.h"
#include "skin/SkinControls.h"
#include "toolkit/controls/Notify.h"
#include "toolkit/window/WindowImplBase.h"

namespace tavrin::ui {
class COption;
class CEdit;
class CRichEdit;
class CWebBrowser;
}  // namespace tavrin::ui

namespace tavrin {

// The result box's text size, pixels: what zoom keeps to.
constexpr int TEXT_SIZE_LEAST = 8;
constexpr int TEXT_SIZE_MOST = 40;

// The window's title and size at creation (logical pixels).
inline constexpr char16_t TAVRIN_WINDOW_TITLE[] = u"八字排盘-青禾";
constexpr int TAVRIN_WINDOW_WIDTH = 500;
constexpr int TAVRIN_WINDOW_HEIGHT = 400;

// The main window as the program creates it: frameless (the skin draws the title bar),
// resizable, shown at once, at the top-left until it is centred.
inline ui::WindowParams TavrinWindowParams() {
    ui::WindowParams params;
    params.title = TAVRIN_WINDOW_TITLE;
    params.rect = ui::Rect{0, 0, TAVRIN_WINDOW_WIDTH, TAVRIN_WINDOW_HEIGHT};
    params.frameless = true;
    params.resizable = true;
    params.visible = true;
    return params;
}
// Where the program keeps its settings and its history between runs; an empty path keeps
// nothing (the tests' windows).
struct ProgramStores {
    std::string settingsPath;
    std::string historyPath;
};

// Created on the heap; it deletes itself in its final-message step, after the native window
// is gone. The controls it finds belong to the toolkit's tree.
class CTavrinCx : public ui::CWindowImplBase {
public:
    // Both must outlive the window. `deleted`, when given, becomes true when the window
    // object is deleted (it deletes itself once its native window is gone).
    CTavrinCx(ui::IWindowBackend& backend, const ui::CResourceRegistry& resources,
              bool* deleted = nullptr);
    ~CTavrinCx() override;

    std::string WindowClassName() const override { return "TavrinCx"; }
    // The base's step, then the end of the program when nothing asked for it yet (Escape or
    // the desktop's close command destroyed the window), then delete this.
    void OnFinalMessage() override;
    // Icons from the icon group 107, then the four controls by name.
    void InitWindow() override;
    // Close, search, then minimise, restore and maximise by name, ignoring ASCII case.
    void OnClick(const ui::Notification& message) override;
    // Normal shows the maximise button, maximised the restore button.
    void OnShowStateChanged(ui::ShowState state) override;
    // The package among the program's resources, its layout "duilib.xml".
    ui::SkinSource Skin() const override;
    // "selectchanged": "down_list" shows page 0, "down_his" page 1, "down_sheet" page 2,
    // "down_set" page 3; a step of the luck strip ("luck0" .. "luck7") shows that step's annual
    // pillars in the sheet (names compared exactly); the settings page's choices.
    virtual void OnSelectChanged(const ui::Notification& message);
    // Keys before the base's: Enter (keypad Enter too) in the input box searches; Ctrl+plus and
    // Ctrl+minus, and the wheel turned with Ctrl over the result box or the sheet, change the
    // text size of the page shown. Escape does not reach the base, which would close the window.
    bool PreTranslate(const ui::WindowMessage& message) override;
    // The help page could not be loaded: the program's own page takes its place.
    void OnLoadFailed(const ui::Notification& message) override;
    const ui::CNotifyMap& NotifyMap() const override { return notifyMap; }

    // The options of every query from now on; the defaults until then.
    void SetQueryOptions(const QueryOptions& options) { queryOptions = options; }

    // Reads the settings and the history from stores, and keeps both there from now on (the
    // history after each search, the settings after each search and at the end). The
    // queries' options become the saved ones with commandLine laid over them (the program's
    // query options as given, ApplyQueryArguments): they win for this run and are not saved.
    // Before Create.
    void UseStores(const ProgramStores& stores, const std::vector<std::string>& commandLine = {});
    const WindowSettings& Settings() const { return settings; }
    const CLineHistory& History() const { return history; }
    const QueryOptions& Options() const { return queryOptions; }
    // The window's rectangle and show state go into the settings, which are written out.
    void SaveState();
    // The keyboard to the input box, its text selected (so typing replaces the example).
    void FocusInput();
    // The text size of the page shown (the sheet's on its page, else the result's) by `steps`
    // pixels, within TEXT_SIZE_LEAST..TEXT_SIZE_MOST; each remembered in the settings.
    void ZoomResult(int steps);
    // The result box's text (the sheet's while its page shows) with LF line ends, as
    // tavrin-cli prints it (a message too ends with its line end); empty before a search.
    std::u16string ResultLines() const;
    // What the picture and the print put above the chart: the name the line gives and the line
    // itself, then an empty line; nothing when the box shows a message.
    std::u16string ChartHeading() const;

    // The text of "txtInput" through the query flow into "txtPlan", and its sheet into
    // "txtSheet" and the luck strip; of the query only the sheet is kept, for the strip's
    // clicks. Does nothing when the input or the result box is missing from the skin.
    void RunQuery();

private:
    // The box of the page shown whose text the strip's buttons and zoom take: the sheet on its
    // page, else the result box (null when the skin lacks it).
    ui::CRichEdit* ShownBox() const;
    // The settings changed on screen: written out at once.
    void SettingsChanged();
    // Casts line with the options in effect into the result box and the sheet (the page shown
    // and the history stay as they are).
    void CastLine(const std::u16string& line);
    // A setting that changes the chart changed: the line last searched is cast again, so the
    // pages never show a chart of other settings than the settings page.
    void CastShownAgain();
    // Copy, save as text, save as a picture, print: the chart of the result box.
    void CopyChart();
    // The copy button says "复制" again: what it would copy changed.
    void ForgetCopied();
    // The history's button, one click a step: the first asks (its text says to click again),
    // the second clears the history and offers it back, the third puts it back.
    void ClearHistoryStep(ui::CControl& button);
    // Another page or a search: a question left unanswered lapses, the cleared lines stay gone.
    void EndClearing();
    void SaveChartText();
    void SaveChartPicture();
    void PrintChart();
    // With no help host the browser has no home page: once it exists (its page was laid out
    // for the first time), it shows the program's own help page. Nothing is ever requested.
    void ShowOwnHelpWithoutHost();
    // The own page; with a help host, it links to the host's page for the user's browser.
    void ShowOwnHelp(ui::CWebBrowser& browser);
    // The sheet page of a query's result: the sheet with the years of the current step and
    // the strip's steps, or the message alone.
    void ShowSheet(const QueryResult& result);
    // Whether the sheet page is shown with a chart's picture: the buttons save and print it.
    bool SheetPictureShown() const;
    // The picture as saved and printed: the line as typed at the top, the step and year shown.
    PictureChoice ExportChoice() const;
    // The picture as PNG or SVG, by the name the dialog gives.
    void SaveSheetPicture();
    // The sheet's text with the annual pillars of step (0..7), its characters in the colours
    // of their elements.
    void ShowSheetText(int64_t step);

    const ui::CResourceRegistry& programResources;
    ProgramStores stores;
    WindowSettings settings;
    // The settings as this window last read or saved them: a save writes only what changed
    // since, over what another window may have saved in between.
    WindowSettings savedSettings;
    std::u16string settingsMessage;  // the broken file's, shown in the result box at start
    CLineHistory history;
    ui::CControl* closeButton = nullptr;
    ui::CControl* searchButton = nullptr;
    ui::CEdit* inputEdit = nullptr;
    ui::CRichEdit* resultEdit = nullptr;
    ui::CLabel* readingLabel = nullptr;  // how the last search read its line
    ui::CWebBrowser* helpBrowser = nullptr;
    ui::CRichEdit* sheetEdit = nullptr;
    // The sheet page's picture and the container it lives in (shown for a chart).
    CChartPictureView* pictureView = nullptr;
    ui::CControl* pictureRoom = nullptr;
    std::array<ui::COption*, skin::LUCK_STEP_CONTROLS> luckSteps{};
    ui::CControl* maximizeButton = nullptr;
    ui::CControl* restoreButton = nullptr;
    ui::CControl* copyButton = nullptr;
    std::u16string copyButtonText;  // the skin's
    enum class HistoryClearing { CLEAR_NONE, CLEAR_ASKED, CLEAR_UNDOABLE };
    HistoryClearing clearing = HistoryClearing::CLEAR_NONE;
    std::vector<std::u16string> clearedLines;  // while they can be put back
    std::u16string clearButtonText;            // the skin's
    CSettingsPage settingsPage;
    ui::CNotifyMap notifyMap;
    QueryOptions queryOptions;
    std::optional<std::u16string> shownLine;  // the line the result box shows the answer to
    bool shownChart = false;                  // and the answer is a chart, not a message
    bool quitPosted = false;
    bool ownHelpShown = false;
    // The last chart's sheet and its current luck step, while the strip shows its steps.
    std::optional<ChartSheet> shownSheet;
    int64_t shownCurrentLuck = -1;
    bool fillingStrip = false;  // the strip's selection is being set from a query
    bool* deletedFlag;
};

}  // namespace tavrin
