// The main window over the headless backend: the search click, the tab switch, the title bar
// buttons and the keys, driven through the skin's controls as a person would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/window/ChartPictureView.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "place/PlaceLookup.h"
#include "skin/SkinControls.h"
#include "tests/ExampleReport.h"
#include "tests/app/window/WindowTestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/resources/ResourceRegistry.h"

namespace tavrin {
namespace {

using test::CWindowFixture;

using test::ExampleReport;

constexpr char16_t NO_DATE[] = u"输入日期格式不合法,请重新输入!";
constexpr char16_t OUT_OF_RANGE[] = u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!";
constexpr char16_t SKIN_INPUT[] =
    u"请输入 :   性别   出生时间(精确到小时) 如: 张三 男 1992年12月3日19点";

class TavrinCxTest : public testing::Test {
protected:
    const CScopedClock clock{DateTimeFromFields(2026, 12, 17, 12, 0, 0)};
    CWindowFixture fixture;
    CTavrinCx& window = *fixture.window;

    ui::CEdit& Input() { return *window.FindControlAs<ui::CEdit>(skin::CONTROL_INPUT); }
    const std::u16string& Result() { return window.FindControlAs<ui::CRichEdit>(skin::CONTROL_RESULT)->Text(); }
    int Page() { return window.FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES)->CurrentIndex(); }
    bool Shown(const char* name) { return window.FindControl(name)->IsVisible(); }
    // Types `line` as the line editor hands it back, then clicks the search button.
    void Search(const std::u16string& line) {
        Input().SetText(line);
        fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    }
};

TEST_F(TavrinCxTest, EveryControlItFindsByNameIsInItsTreeAsItsElement) {
    for (const skin::SkinControl& control : skin::SKIN_CONTROLS) {
        SCOPED_TRACE(std::string(control.name));
        const ui::CControl* found = window.FindControl(control.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ClassName(), std::string(control.element) + "UI");
    }
}

TEST_F(TavrinCxTest, SearchWithTheSkinsInitialTextGivesTheExampleReport) {
    ASSERT_TRUE(fixture.created);
    ASSERT_EQ(Input().Text(), SKIN_INPUT) << "the text the skin starts with";
    EXPECT_TRUE(Result().empty());
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    EXPECT_EQ(Result(), ExampleReport());
    EXPECT_EQ(Input().Text(), SKIN_INPUT) << "the search leaves the input alone";
}

TEST_F(TavrinCxTest, EverySearchStartsAfresh) {
    struct Row {
        const char16_t* line;
        std::u16string expected;
        const char* note;
    } rows[] = {
        {u"张三 男 1992年12月3日19点", ExampleReport(), "a report"},
        {u"张三 男", NO_DATE, "no date: the report is gone"},
        {u"张三 男", NO_DATE, "the same line again gives the same message"},
        {u"男 1992-12-3 19:00", ExampleReport(), "a report after a message"},
        {u"2051年1月1日", OUT_OF_RANGE, "outside the range"},
        {u"", NO_DATE, "an empty input box"},
        {u"1900年1月30日", OUT_OF_RANGE, "the day before the range"},
        {u"张三 男 1992年12月3日19点", ExampleReport(), "nothing of the earlier queries is left"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Search(row.line);
        EXPECT_EQ(Result(), row.expected);
    }
}

// The command line's options reach every search: the term source, the birthplace's true solar
// time and summer time. The expected lines are those the almanac and the place table give.
TEST_F(TavrinCxTest, TheProgramsQueryOptionsHoldForEverySearch) {
    QueryOptions precise;
    precise.terms = TermSource::TERMS_PRECISE;
    QueryOptions chengdu;
    chengdu.place = FindPlace(u"四川成都").place;
    QueryOptions summerTime;
    summerTime.chinaSummerTime = true;
    struct Row {
        QueryOptions options;
        const char16_t* line;
        std::u16string expected;  // a line of the result, line end included
        const char* note;
    } rows[] = {
        {{}, u"2000年2月4日20点39分", u"乾造　庚　戊　壬　庚　　（午未空）\r\n",
         "the formula's 立春 at 20:35: already 庚辰"},
        {precise, u"2000年2月4日20点39分", u"乾造　己　丁　壬　庚　　（午未空）\r\n",
         "the ephemeris's 立春 at 20:40: still 己卯"},
        {precise, u"2000年2月4日20点39分", u"小寒：2000-01-06 09:00　立春：2000-02-04 20:40　\r\n",
         "the terms of the table"},
        {chengdu, u"张三 男 1992年12月3日19点", u"真太阳时：1992年12月3日18时06分（四川成都，东经104.12°）\r\n",
         "Chengdu's true solar time"},
        {summerTime, u"1988年4月17日2点30分",
         u"1988年4月17日2时至3时不存在(夏令时开始,时钟由2时拨到3时),请核对出生时间!",
         "summer time's skipped hour"},
        {{}, u"1988年4月17日2点30分", u"公历：1988年4月17日2时30分\r\n", "without summer time: a chart"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        window.SetQueryOptions(row.options);
        Search(row.line);
        EXPECT_NE(Result().find(row.expected), std::u16string::npos) << Utf16ToUtf8(Result());
    }
}

TEST_F(TavrinCxTest, TabsSwitchPagesAndKeepTheReport) {
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    ASSERT_EQ(Page(), 0);
    fixture.Click(skin::CONTROL_HELP_TAB);
    EXPECT_EQ(Page(), 1);
    fixture.Click(skin::CONTROL_RESULT_TAB);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(Result(), ExampleReport()) << "the last report is still there";
}

// The sheet tab: the sheet of the search as tavrin-cli --sheet prints it (LF line ends), its
// stems and branches coloured by element; the strip names the steps with the current one
// marked and selected; a click on a step shows its ten years; a message empties the strip.
TEST_F(TavrinCxTest, TheSheetTabShowsTheSheetAndTheStripChangesItsYears) {
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    fixture.Click(skin::CONTROL_SHEET_TAB);
    EXPECT_EQ(Page(), skin::PAGE_SHEET);
    auto* sheet = window.FindControlAs<ui::CRichEdit>(skin::CONTROL_SHEET);
    ASSERT_NE(sheet, nullptr);
    const std::string text = Utf16ToUtf8(sheet->Text());
    EXPECT_EQ(text.rfind("命盘详表\n　　　　　年柱　　　月柱　　　日柱　　　时柱\n主星　　　劫财　　　偏印　　　日主　　　劫财\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("流年（乙卯运）\n年份　2024　2025　 [2026] "), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // 天干 壬: the first unit of the 天干 row's first cell, water blue.
    const size_t stem = sheet->Text().find(u"天干") + 5;
    ASSERT_EQ(sheet->Text()[stem], u'壬');
    const auto& colors = sheet->TextColors();
    const auto run = std::find_if(colors.begin(), colors.end(), [&](const ui::TextColorRun& r) {
        return r.start <= stem && stem < r.start + r.length;
    });
    ASSERT_NE(run, colors.end());
    EXPECT_EQ(run->color, skin::SHEET_ELEMENT_COLORS[4]);

    auto* current = window.FindControlAs<ui::COption>("luck3");
    auto* first = window.FindControlAs<ui::COption>("luck0");
    ASSERT_NE(current, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Utf16ToUtf8(current->Text()), "＊乙卯 33");
    EXPECT_EQ(Utf16ToUtf8(first->Text()), "壬子 3");
    EXPECT_TRUE(current->IsSelected());
    fixture.Click("luck0");
    EXPECT_TRUE(first->IsSelected());
    const std::string firstYears = Utf16ToUtf8(sheet->Text());
    EXPECT_NE(firstYears.find("流年（壬子运）\n年份　1994　1995"), std::string::npos) << firstYears;
    EXPECT_NE(firstYears.find("＊乙卯"), std::string::npos) << "the current step keeps its mark";

    Search(u"abc");
    EXPECT_EQ(sheet->Text(), NO_DATE);
    EXPECT_FALSE(Shown("luck0"));
    Search(u"张三 男 1992年12月3日19点");
    EXPECT_TRUE(Shown("luck0"));
    EXPECT_TRUE(current->IsSelected()) << "a new search shows the current step again";
}

// The sheet tab shows the chart as its picture, fitted to the page; a click on a luck step of
// the picture, or an arrow key, chooses a step as the strip does, and the strip and the text
// follow; a message shows as text in place of the picture.
TEST_F(TavrinCxTest, TheSheetTabShowsThePictureAndItsStepsChooseTheYears) {
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    fixture.Click(skin::CONTROL_SHEET_TAB);
    auto* view = dynamic_cast<CChartPictureView*>(window.FindControl("chartPicture"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsVisibleInTree());
    EXPECT_FALSE(Shown(skin::CONTROL_SHEET)) << "the text gives way to the picture";
    window.UpdateLayout();  // as before the next paint
    const PictureLayout layout = view->Layout();
    EXPECT_LE(layout.size.cx, view->Pos().Width()) << "no part cut at the default text size";
    EXPECT_LE(layout.size.cy, view->Pos().Height());
    auto* sheet = window.FindControlAs<ui::CRichEdit>(skin::CONTROL_SHEET);
    auto* first = window.FindControlAs<ui::COption>("luck0");
    auto* second = window.FindControlAs<ui::COption>("luck1");
    ASSERT_TRUE(sheet != nullptr && first != nullptr && second != nullptr);

    const ui::Point origin = view->Origin(layout);
    const ui::Rect step = layout.steps[0];
    fixture.Click(ui::Point{origin.x + (step.left + step.right) / 2, origin.y + (step.top + step.bottom) / 2});
    EXPECT_EQ(view->Step(), 0);
    EXPECT_TRUE(first->IsSelected()) << "the strip follows the picture";
    EXPECT_NE(Utf16ToUtf8(sheet->Text()).find("流年（壬子运）\n年份　1994　1995"), std::string::npos);
    fixture.Press(ui::Key::Right);
    EXPECT_EQ(view->Step(), 1) << "the picture has the keyboard after the click";
    EXPECT_TRUE(second->IsSelected());
    fixture.Press(ui::Key::Left);
    fixture.Press(ui::Key::Left);
    EXPECT_EQ(view->Step(), -1) << "before the first step: the years 1992 and 1993 before luck";
    EXPECT_TRUE(view->BeforeLuck());
    EXPECT_TRUE(first->IsSelected()) << "the strip has no such step and keeps its own";
    fixture.Press(ui::Key::Left);
    EXPECT_EQ(view->Step(), -1) << "nothing before those years";
    fixture.Click("luck3");
    EXPECT_EQ(view->Step(), 3) << "the picture follows the strip";
    EXPECT_FALSE(view->BeforeLuck());
    const double fitted = view->Scale();
    fixture.Deliver(ui::WindowMessage::KeyPress(ui::Key::Plus, ui::MODIFIER_CONTROL));
    EXPECT_NEAR(view->Scale(), fitted * 14 / 13, 1e-9) << "Ctrl+plus: the sheet's text size 13 to 14";

    Search(u"abc");
    EXPECT_FALSE(view->IsVisibleInTree());
    EXPECT_TRUE(Shown(skin::CONTROL_SHEET));
    EXPECT_EQ(sheet->Text(), NO_DATE);
}

// At the window's first size the page is short and wide: the picture takes its compact
// arrangement at its own size (the text at its default size, nothing cut), and its timeline's
// row shows the chosen step's years on demand: Down, or a click on the chosen step; Left,
// Right or a click on the step before its years go back to the steps.
TEST_F(TavrinCxTest, TheSheetPictureIsCompactAtTheFirstSizeWithTheYearsOnDemand) {
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    fixture.Click(skin::CONTROL_SHEET_TAB);
    auto* view = dynamic_cast<CChartPictureView*>(window.FindControl("chartPicture"));
    ASSERT_NE(view, nullptr);
    window.UpdateLayout();
    ASSERT_EQ(fixture.backend.windowRect.Width(), 500);
    EXPECT_TRUE(view->Compact());
    EXPECT_DOUBLE_EQ(view->Scale(), 1.0);
    EXPECT_LE(view->Layout().size.cy, view->Pos().Height());
    EXPECT_FALSE(view->YearsShown());
    auto centre = [&](const ui::Rect& r) {
        const ui::Point origin = view->Origin(view->Layout());
        return ui::Point{origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
    };
    struct Step {
        const char* what;
        int32_t step;
        bool years;
    } steps[] = {
        {"click the current step", 3, true},
        {"click it before its years", 3, false},
        {"Down", 3, true},
        {"Right", 4, false},
        {"click the first step", 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::string_view what = s.what;
        if (what == "Down") fixture.Press(ui::Key::Down);
        else if (what == "Right") fixture.Press(ui::Key::Right);
        else if (what == "click the first step") fixture.Click(centre(view->Layout().steps[0]));
        else fixture.Click(centre(view->Layout().steps[static_cast<size_t>(view->Step())]));
        EXPECT_EQ(view->Step(), s.step);
        EXPECT_EQ(view->YearsShown(), s.years);
        EXPECT_DOUBLE_EQ(view->Scale(), 1.0) << "the years' row is as high as the steps'";
    }
}

// Zoomed past its page the picture scrolls: the page's bars show as far as the picture
// overflows it, and moving one moves the picture.
TEST_F(TavrinCxTest, TheSheetPictureZoomedPastItsPageScrolls) {
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    fixture.Click(skin::CONTROL_SHEET_TAB);
    auto* view = dynamic_cast<CChartPictureView*>(window.FindControl("chartPicture"));
    ASSERT_NE(view, nullptr);
    window.UpdateLayout();
    auto* scroller = dynamic_cast<CChartPictureScroller*>(view->Parent());
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->VerticalScrollBar()->IsVisible()) << "at the default text size it fits";
    EXPECT_FALSE(scroller->HorizontalScrollBar()->IsVisible());
    for (int i = 0; i < 6; ++i) fixture.Deliver(ui::WindowMessage::KeyPress(ui::Key::Plus, ui::MODIFIER_CONTROL));
    window.UpdateLayout();
    const ui::Size picture = view->Layout().size;
    // The bars' range is how far the picture overflows the room itself.
    const ui::Rect inner = scroller->Pos();
    ASSERT_GT(picture.cy, inner.Height()) << "the text size 19: larger than the page";
    ASSERT_TRUE(scroller->VerticalScrollBar()->IsVisible());
    EXPECT_EQ(scroller->VerticalScrollBar()->ScrollRange(), picture.cy - inner.Height());
    EXPECT_EQ(scroller->HorizontalScrollBar()->ScrollRange(), std::max(0, picture.cx - inner.Width()));
    const int top = view->Pos().top;
    scroller->VerticalScrollBar()->SetScrollPos(40);
    window.UpdateLayout();
    EXPECT_EQ(view->Pos().top, top - 40);
}

TEST_F(TavrinCxTest, SelectionNamesMatchExactly) {
    window.FindControl(skin::CONTROL_HELP_TAB)->SetName("DOWN_HIS");
    fixture.Click("DOWN_HIS");
    EXPECT_TRUE(window.FindControlAs<ui::COption>("DOWN_HIS")->IsSelected()) << "the toolkit selected it";
    EXPECT_EQ(Page(), 0) << "but the window switched nothing";
}

TEST_F(TavrinCxTest, TitleBarButtonsChangeTheShowStateAndSwapMaxAndRestore) {
    const ui::Rect normal = fixture.backend.windowRect;
    ASSERT_TRUE(Shown(skin::CONTROL_MAXIMIZE_BUTTON));
    ASSERT_FALSE(Shown(skin::CONTROL_RESTORE_BUTTON));

    fixture.Click(skin::CONTROL_MAXIMIZE_BUTTON);
    EXPECT_EQ(window.State(), ui::ShowState::Maximized);
    EXPECT_EQ(fixture.backend.windowRect, fixture.backend.workArea);
    EXPECT_FALSE(Shown(skin::CONTROL_MAXIMIZE_BUTTON));
    EXPECT_TRUE(Shown(skin::CONTROL_RESTORE_BUTTON));

    fixture.Click(skin::CONTROL_RESTORE_BUTTON);
    EXPECT_EQ(window.State(), ui::ShowState::Normal);
    EXPECT_EQ(fixture.backend.windowRect, normal);
    EXPECT_TRUE(Shown(skin::CONTROL_MAXIMIZE_BUTTON));
    EXPECT_FALSE(Shown(skin::CONTROL_RESTORE_BUTTON));

    fixture.Click(skin::CONTROL_MINIMIZE_BUTTON);
    EXPECT_EQ(window.State(), ui::ShowState::Minimized);
    EXPECT_TRUE(Shown(skin::CONTROL_MAXIMIZE_BUTTON)) << "minimising swaps nothing";
    EXPECT_TRUE(fixture.Posted().empty()) << "none of them ends the program";
}

// Every way the show state changes swaps the title bar's maximise and restore buttons: the
// buttons, a double click on the caption band, the desktop (its task bar, its window manager).
TEST_F(TavrinCxTest, TitleBarOffersTheWayBackAfterEveryShowStateChange) {
    enum class Step { MaxButton, RestoreButton, MinButton, CaptionDoubleClick, DesktopMaximizes,
                      DesktopRestores, DesktopMinimizes };
    struct Row {
        std::vector<Step> steps;
        ui::ShowState state;
        bool restoreShown;  // else the maximise button is shown
        const char* note;
    } rows[] = {
        {{Step::MaxButton}, ui::ShowState::Maximized, true, "the maximise button"},
        {{Step::MaxButton, Step::RestoreButton}, ui::ShowState::Normal, false, "the restore button"},
        {{Step::CaptionDoubleClick}, ui::ShowState::Maximized, true, "a double click maximises"},
        {{Step::CaptionDoubleClick, Step::CaptionDoubleClick}, ui::ShowState::Normal, false,
         "a second double click restores"},
        {{Step::MaxButton, Step::CaptionDoubleClick}, ui::ShowState::Normal, false,
         "maximised by the button, restored by a double click"},
        {{Step::CaptionDoubleClick, Step::RestoreButton}, ui::ShowState::Normal, false,
         "maximised by a double click, restored by the button"},
        {{Step::DesktopMaximizes}, ui::ShowState::Maximized, true, "the desktop maximises"},
        {{Step::MaxButton, Step::DesktopRestores}, ui::ShowState::Normal, false, "the desktop restores"},
        {{Step::MaxButton, Step::MinButton}, ui::ShowState::Minimized, true,
         "minimised from maximised: the restore button stays"},
        {{Step::MaxButton, Step::DesktopMinimizes, Step::DesktopMaximizes}, ui::ShowState::Maximized,
         true, "back from the task bar to maximised"},
        {{Step::MinButton, Step::DesktopRestores}, ui::ShowState::Normal, false,
         "back from the task bar to normal"},
    };
    const auto desktop = [](ui::ShowState state) {
        ui::WindowMessage message = ui::WindowMessage::Of(ui::MessageKind::StateChange);
        message.state = state;
        return message;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CWindowFixture own;
        for (Step step : row.steps) {
            switch (step) {
                case Step::MaxButton: own.Click(skin::CONTROL_MAXIMIZE_BUTTON); break;
                case Step::RestoreButton: own.Click(skin::CONTROL_RESTORE_BUTTON); break;
                case Step::MinButton: own.Click(skin::CONTROL_MINIMIZE_BUTTON); break;
                case Step::CaptionDoubleClick:
                    // On the title label, which lies in the caption band and drags the window.
                    own.Deliver(ui::WindowMessage::Pointer(ui::MessageKind::PointerDoubleClick, ui::Point{100, 10}));
                    break;
                case Step::DesktopMaximizes: own.Deliver(desktop(ui::ShowState::Maximized)); break;
                case Step::DesktopRestores: own.Deliver(desktop(ui::ShowState::Normal)); break;
                case Step::DesktopMinimizes: own.Deliver(desktop(ui::ShowState::Minimized)); break;
            }
        }
        EXPECT_EQ(own.window->State(), row.state);
        EXPECT_EQ(own.window->FindControl(skin::CONTROL_RESTORE_BUTTON)->IsVisible(), row.restoreShown);
        EXPECT_EQ(own.window->FindControl(skin::CONTROL_MAXIMIZE_BUTTON)->IsVisible(), !row.restoreShown);
    }
}

TEST_F(TavrinCxTest, ClickNamesIgnoreAsciiCase) {
    // The logo button has no name of its own; named MAXBTN it acts as the maximise button.
    ui::CControl* logo = window.Manager().Root()->AsContainer()->ItemAt(0)->AsContainer()->ItemAt(0);
    ASSERT_EQ(logo->ClassName(), "ButtonUI");
    logo->SetName("MAXBTN");
    fixture.Click("MAXBTN");
    EXPECT_EQ(window.State(), ui::ShowState::Maximized);
    EXPECT_FALSE(Shown(skin::CONTROL_MAXIMIZE_BUTTON));
    EXPECT_TRUE(Shown(skin::CONTROL_RESTORE_BUTTON));

    window.FindControl(skin::CONTROL_RESTORE_BUTTON)->SetName("RestoreBtn");
    fixture.Click("RestoreBtn");
    EXPECT_EQ(window.State(), ui::ShowState::Normal);
    EXPECT_TRUE(Shown(skin::CONTROL_MAXIMIZE_BUTTON));
}

TEST_F(TavrinCxTest, EnterInTheInputBoxSearches) {
    Input().SetText(u"张三 男 1992年12月3日19点");
    fixture.Click(skin::CONTROL_INPUT);
    ASSERT_TRUE(Input().IsEditing());
    fixture.Press(ui::Key::Return);  // the keypad's Enter arrives as the same key
    EXPECT_EQ(Result(), ExampleReport());
    EXPECT_TRUE(fixture.Posted().empty()) << "nothing else happens";
    EXPECT_TRUE(Input().IsEditing()) << "the keyboard stays in the box for the next line";
}

TEST_F(TavrinCxTest, CloseButtonPostsTheQuitWithCodeZero) {
    fixture.Click(skin::CONTROL_CLOSE_BUTTON);
    ASSERT_EQ(fixture.backend.queue.size(), 1u);
    EXPECT_EQ(fixture.backend.queue[0].kind, ui::MessageKind::Quit);
    EXPECT_EQ(fixture.backend.queue[0].exitCode, 0);
    EXPECT_FALSE(fixture.backend.destroyed) << "nothing else happens";
}

TEST_F(TavrinCxTest, TheDesktopsCloseEndsTheProgramEscapeFromNoPageDoes) {
    struct Row {
        ui::WindowMessage message;
        const char* page;  // the tab selected first
        bool ends;
        const char* note;
    };
    const Row rows[] = {
        {ui::WindowMessage::Of(ui::MessageKind::Close), skin::CONTROL_RESULT_TAB, true, "the desktop closes the window"},
        {ui::WindowMessage::KeyPress(ui::Key::Escape), skin::CONTROL_RESULT_TAB, false, "Escape on the result page"},
        {ui::WindowMessage::KeyPress(ui::Key::Escape), skin::CONTROL_HELP_TAB, false, "on the help page"},
        {ui::WindowMessage::KeyPress(ui::Key::Escape), skin::CONTROL_SHEET_TAB, false, "on the sheet"},
        {ui::WindowMessage::KeyPress(ui::Key::Escape), skin::CONTROL_SETTINGS_TAB, false, "on the settings page"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CWindowFixture own;
        own.Click(row.page);
        own.window->FocusInput();  // the input box's editor hands Escape back as it does Tab
        own.Deliver(row.message);
        // What the loop would do next: hand over the messages posted meanwhile.
        while (!own.backend.queue.empty() && own.backend.queue.front().kind != ui::MessageKind::Quit) {
            ui::WindowMessage next = own.backend.queue.front();
            own.backend.queue.pop_front();
            own.Deliver(next);
        }
        EXPECT_EQ(own.deleted, row.ends) << "the window object is gone";
        EXPECT_EQ(own.backend.destroyed, row.ends);
        if (!row.ends) {
            EXPECT_TRUE(own.backend.queue.empty()) << "no quit";
            continue;
        }
        ASSERT_EQ(own.backend.queue.size(), 1u);
        EXPECT_EQ(own.backend.queue[0].kind, ui::MessageKind::Quit);
        EXPECT_EQ(own.backend.queue[0].exitCode, 0);
    }
}

// The help tab: nothing is requested before it is first selected; with no help host the
// program's own page shows there and nothing is requested at all; a page that cannot be
// loaded gives way to the program's own page.
class HelpTabTest : public TavrinCxTest {
protected:
    ui::CWebBrowser& Browser() { return *window.FindControlAs<ui::CWebBrowser>(skin::CONTROL_HELP_BROWSER); }
    std::vector<std::string> BrowserCalls() {
        std::vector<std::string> whats;
        for (const auto& call : fixture.backend.browserCalls) whats.push_back(call.what);
        return whats;
    }
    static std::u16string OwnPage() {
        const ui::CResourceRegistry resources(skin::ProgramResources());
        const auto bytes = resources.Find(skin::RESOURCE_TYPE_HELP, skin::RESOURCE_ID_HELP);
        return Utf8ToUtf16(std::string(bytes.begin(), bytes.end()));
    }
    // The help host the build was given, as the skin's home page.
    void ConfigureHost(const char* homePage) { Browser().SetAttribute("homepage", homePage, nullptr); }
};

constexpr char UNREACHABLE_HOME[] = "https://help.invalid/home/help?type=tavrin";

TEST_F(HelpTabTest, NothingIsRequestedBeforeTheTabIsFirstSelected) {
    ConfigureHost(UNREACHABLE_HOME);
    fixture.Click(skin::CONTROL_SEARCH_BUTTON);
    fixture.Click(skin::CONTROL_RESULT_TAB);
    window.UpdateLayout();
    EXPECT_FALSE(Browser().IsCreated());
    EXPECT_TRUE(fixture.backend.browserCalls.empty());

    fixture.Click(skin::CONTROL_HELP_TAB);
    window.UpdateLayout();
    ASSERT_EQ(BrowserCalls(), (std::vector<std::string>{"create", "navigate"}));
    EXPECT_EQ(fixture.backend.browserCalls[1].text, Utf8ToUtf16(UNREACHABLE_HOME));
}

TEST_F(HelpTabTest, WithNoHostTheOwnPageShowsAndNothingIsRequested) {
    ConfigureHost("");
    fixture.Click(skin::CONTROL_HELP_TAB);
    window.UpdateLayout();
    ASSERT_EQ(BrowserCalls(), (std::vector<std::string>{"create rich-text", "html"}))
        << "a light view of its own pages, never a browser engine";
    EXPECT_EQ(fixture.backend.browserCalls[1].text, OwnPage());
    EXPECT_TRUE(fixture.backend.browserCalls[0].area.Width() > 0) << "made where its page lies";

    fixture.Click(skin::CONTROL_RESULT_TAB);
    fixture.Click(skin::CONTROL_HELP_TAB);
    window.UpdateLayout();
    for (const auto& call : fixture.backend.browserCalls) {
        EXPECT_NE(call.what, "navigate") << "no request, ever";
    }
    const std::vector<std::string> calls = BrowserCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "html"), 1) << "shown once";
}

TEST_F(HelpTabTest, APageThatCannotBeLoadedGivesWayToTheOwnPage) {
    ConfigureHost(UNREACHABLE_HOME);
    fixture.Click(skin::CONTROL_HELP_TAB);
    window.UpdateLayout();
    ASSERT_EQ(BrowserCalls(), (std::vector<std::string>{"create", "navigate"}));
    // What the backend reports from its loop when the host cannot be reached.
    Browser().OnLoadFailed(Utf8ToUtf16(UNREACHABLE_HOME));
    ASSERT_EQ(BrowserCalls(), (std::vector<std::string>{"create", "navigate", "html"}));
    // The own page, which offers the host's page to the user's browser at its top.
    std::u16string expected = OwnPage();
    const size_t body = expected.find(u"<body>");
    ASSERT_NE(body, std::u16string::npos);
    expected.insert(body + 6, u"\n<p class=\"note\">网上的帮助页在这里打不开，可以在浏览器中打开："
                              u"<a href=\"https://help.invalid/home/help?type=tavrin\">"
                              u"https://help.invalid/home/help?type=tavrin</a></p>");
    EXPECT_EQ(fixture.backend.browserCalls[2].text, expected);
}

TEST_F(HelpTabTest, OnlyAPageOverTlsIsOfferedToTheBrowser) {
    ConfigureHost("http://help.invalid/home/help?type=tavrin");
    fixture.Click(skin::CONTROL_HELP_TAB);
    window.UpdateLayout();
    Browser().OnLoadFailed(u"http://help.invalid/home/help?type=tavrin");
    ASSERT_EQ(BrowserCalls(), (std::vector<std::string>{"create", "navigate", "html"}));
    EXPECT_EQ(fixture.backend.browserCalls[2].text, OwnPage()) << "no link to a plain http page";
}

TEST_F(HelpTabTest, TheBuildsHomePageFollowsTheHelpHost) {
    const std::string host = TAVRIN_HELP_HOST;
    EXPECT_EQ(Browser().HomePage(),
              host.empty() ? std::u16string() : Utf8ToUtf16("https://" + host + "/home/help?type=tavrin"));
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// After every search the small line beside the tabs shows how the line was read, while the
// result box keeps exactly the command line's text.
TEST_F(TavrinCxTest, TheReadingLineFollowsEverySearch) {
    const struct Row {
        const char16_t* line;
        std::u16string reading;
        const char* note;
    } rows[] = {
        {u"张三 女 1992年12月3日晚上7点 体重6斤6两", u"女 → 女；1992年12月3日 → 日期（公历）；晚上7点 → 19:00；体重6斤6两 → 不用（体重）",
         "a chart: every part"},
        {u"1990年5月3日 早上7点到7点 女", u"女 → 女；早上7点到7点 → 跨两个时辰", "a refusal: the parts read"},
        {u"1990年5月3日 早上7点到10点 女", u"1990年5月3日 → 日期（公历）；早上7点到10点 → 07:00~09:59；女 → 女", "a window of charts: the range read"},
        {u"abc", u"", "nothing read: the line is empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Search(row.line);
        EXPECT_EQ(window.FindControlAs<ui::CLabel>(skin::CONTROL_READING)->Text(), row.reading);
    }
    Search(u"张三 男 1992年12月3日19点");
    EXPECT_EQ(Result(), ExampleReport()) << "the result box is the report alone";
}

}  // namespace
}  // namespace tavrin
