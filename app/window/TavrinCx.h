// The main window: the skin's controls, the search click that runs one query, the tab switch
// between the result page and the help page, and the title bar buttons.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/QueryFlow.h"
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
    // "selectchanged": "down_list" shows page 0, "down_his" page 1, "down_sheet" page 2; a step
    // of the luck strip ("luck0" .. "luck7") shows that step's annual pillars in the sheet
    // (names compared exactly).
    virtual void OnSelectChanged(const ui::Notification& message);
    // The help page could not be loaded: the program's own page takes its place.
    void OnLoadFailed(const ui::Notification& message) override;
    const ui::CNotifyMap& NotifyMap() const override { return notifyMap; }

    // The options of every query from now on (the program's command line); the defaults
    // until then.
    void SetQueryOptions(const QueryOptions& options) { queryOptions = options; }

    // The text of "txtInput" through the query flow into "txtPlan", and its sheet into
    // "txtSheet" and the luck strip; of the query only the sheet is kept, for the strip's
    // clicks. Does nothing when the input or the result box is missing from the skin.
    void RunQuery();

private:
    // With no help host the browser has no home page: once it exists (its page was laid out
    // for the first time), it shows the program's own help page. Nothing is ever requested.
    void ShowOwnHelpWithoutHost();
    void ShowOwnHelp(ui::CWebBrowser& browser);
    // The sheet page of a query's result: the sheet with the years of the current step and
    // the strip's steps, or the message alone.
    void ShowSheet(const QueryResult& result);
    // The sheet's text with the annual pillars of step (0..7), its characters in the colours
    // of their elements.
    void ShowSheetText(int64_t step);

    const ui::CResourceRegistry& programResources;
    ui::CControl* closeButton = nullptr;
    ui::CControl* searchButton = nullptr;
    ui::CEdit* inputEdit = nullptr;
    ui::CRichEdit* resultEdit = nullptr;
    ui::CWebBrowser* helpBrowser = nullptr;
    ui::CRichEdit* sheetEdit = nullptr;
    std::array<ui::COption*, skin::LUCK_STEP_CONTROLS> luckSteps{};
    ui::CControl* maximizeButton = nullptr;
    ui::CControl* restoreButton = nullptr;
    ui::CNotifyMap notifyMap;
    QueryOptions queryOptions;
    bool quitPosted = false;
    bool ownHelpShown = false;
    // The last chart's sheet and its current luck step, while the strip shows its steps.
    std::optional<ChartSheet> shownSheet;
    int64_t shownCurrentLuck = -1;
    bool fillingStrip = false;  // the strip's selection is being set from a query
    bool* deletedFlag;
};

}  // namespace tavrin
