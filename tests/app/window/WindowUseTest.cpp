// The window as a person uses it, over the headless backend: the keyboard (focus at start,
// Enter, Tab order, zoom), the read-only result, the settings page, the history, and the
// chart copied, saved and printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/Utf.h"
#include "chart/Clock.h"
#include "chart/DateTime.h"
#include "skin/SkinControls.h"
#include "tests/ExampleReport.h"
#include "tests/app/window/WindowTestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"

namespace tavrin {
namespace {

using test::CWindowFixture;

constexpr char16_t EXAMPLE_LINE[] = u"张三 男 1992年12月3日19点";
// Its report on 2026-12-17 as tavrin-cli prints it: LF line ends.
std::u16string ExampleLines() { return test::ExampleReport(u"\n"); }

// A folder for the settings and the history, removed at the end.
class ScratchStores {
public:
    ScratchStores()
        : folder(std::filesystem::temp_directory_path() /
                 ("tavrin-window-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder);
    }
    ~ScratchStores() { std::filesystem::remove_all(folder); }
    ProgramStores Stores() const {
        return {(folder / "config/settings.ini").string(), (folder / "data/history.txt").string()};
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path folder;
};

class WindowUse : public testing::Test {
protected:
    const CScopedClock clock{DateTimeFromFields(2026, 12, 17, 12, 0, 0)};
    ScratchStores scratch;

    static ui::CEdit& Input(CWindowFixture& f) { return *f.window->FindControlAs<ui::CEdit>(skin::CONTROL_INPUT); }
    static ui::CRichEdit& Result(CWindowFixture& f) {
        return *f.window->FindControlAs<ui::CRichEdit>(skin::CONTROL_RESULT);
    }
    static int Page(CWindowFixture& f) { return f.window->FindControlAs<ui::CTabLayout>(skin::CONTROL_PAGES)->CurrentIndex(); }
    static std::string FocusName(CWindowFixture& f) {
        const ui::CControl* focus = f.window->Manager().Focus();
        return focus != nullptr ? focus->Name() : "(none)";
    }
    static void Search(CWindowFixture& f, const std::u16string& line) {
        Input(f).SetText(line);
        f.Click(skin::CONTROL_SEARCH_BUTTON);
    }
};

TEST_F(WindowUse, TheInputBoxHasTheKeyboardAtStartItsTextSelected) {
    CWindowFixture f;
    f.window->FocusInput();  // as the program does once the window shows
    EXPECT_EQ(FocusName(f), skin::CONTROL_INPUT);
    EXPECT_TRUE(Input(f).IsEditing()) << "the native editor is open, all its text selected";
    f.Press(ui::Key::Return);
    EXPECT_FALSE(Result(f).Text().empty()) << "Enter at once charts the example";
}

TEST_F(WindowUse, TabGoesFromTheInputOverTheTabsToTheResultNeverToTheTitleBar) {
    CWindowFixture f;
    f.window->FocusInput();
    std::vector<std::string> order;
    for (int i = 0; i < 12; ++i) {
        f.Press(ui::Key::Tab);
        order.push_back(FocusName(f));
    }
    EXPECT_EQ(order, (std::vector<std::string>{skin::CONTROL_SEARCH_BUTTON, skin::CONTROL_RESULT_TAB,
                                               skin::CONTROL_HELP_TAB, skin::CONTROL_SHEET_TAB,
                                               skin::CONTROL_SETTINGS_TAB,
                                               skin::CONTROL_RESULT, skin::CONTROL_COPY_BUTTON,
                                               skin::CONTROL_SAVE_TEXT_BUTTON, skin::CONTROL_SAVE_IMAGE_BUTTON,
                                               skin::CONTROL_PRINT_BUTTON, skin::CONTROL_INPUT,
                                               skin::CONTROL_SEARCH_BUTTON}));
    EXPECT_TRUE(f.window->Manager().FocusByKeyboard()) << "the focused button shows its mark";
    f.Press(ui::Key::Space);  // on the search button
    EXPECT_FALSE(Result(f).Text().empty());
}

TEST_F(WindowUse, ASearchBringsTheResultPageForward) {
    for (const char* tab : {skin::CONTROL_HELP_TAB, skin::CONTROL_SETTINGS_TAB}) {
        SCOPED_TRACE(tab);
        CWindowFixture f;
        f.Click(tab);
        ASSERT_NE(Page(f), skin::PAGE_RESULT);
        Input(f).SetText(EXAMPLE_LINE);
        f.Click(skin::CONTROL_INPUT);
        f.Press(ui::Key::Return);
        EXPECT_EQ(Page(f), skin::PAGE_RESULT);
        EXPECT_TRUE(f.window->FindControlAs<ui::COption>(skin::CONTROL_RESULT_TAB)->IsSelected());
        EXPECT_FALSE(f.window->FindControlAs<ui::COption>(tab)->IsSelected());
    }
}

TEST_F(WindowUse, TheResultIsReadOnlyAndScrollsDownWhenTaller) {
    CWindowFixture f({}, true);
    EXPECT_TRUE(f.backend.textEditor.readOnly) << "nobody types into the chart";
    EXPECT_TRUE(f.backend.textEditor.verticalBar);
    Search(f, EXAMPLE_LINE);
    ui::CRichEdit& result = Result(f);
    result.SetContentSize(ui::Size{200, result.Pos().Height() + 120});  // as the editor reports it
    f.window->UpdateLayout();
    ASSERT_NE(result.VerticalScrollBar(), nullptr);
    EXPECT_TRUE(result.VerticalScrollBar()->IsVisible());
}

TEST_F(WindowUse, ZoomIsRememberedAndKeptWithinItsLimits) {
    {
        CWindowFixture f(scratch.Stores(), true);
        EXPECT_EQ(Result(f).TextFont(), (ui::FontStyle{"WenQuanYi Micro Hei Mono", 13, false, false, false}));
        f.Deliver(ui::WindowMessage::KeyPress(ui::Key::Plus, ui::MODIFIER_CONTROL));
        f.Deliver(ui::WindowMessage::KeyPress(ui::Key::Plus, ui::MODIFIER_CONTROL));
        ui::WindowMessage wheel = ui::WindowMessage::Pointer(ui::MessageKind::Wheel, test::CentreOf(Result(f)),
                                                             ui::MODIFIER_CONTROL);
        wheel.wheelDelta = -ui::WHEEL_NOTCH;
        f.Deliver(wheel);
        EXPECT_EQ(Result(f).TextFont().size, 14);
        EXPECT_EQ(f.backend.textEditorCalls.back().what, "font") << "the editor was told";
        f.Deliver(ui::WindowMessage::KeyPress(ui::Key::Plus));  // without Ctrl: no zoom
        EXPECT_EQ(Result(f).TextFont().size, 14);
    }
    EXPECT_NE(scratch.Read("config/settings.ini").find("textsize = 14\n"), std::string::npos);
    CWindowFixture again(scratch.Stores(), true);
    EXPECT_EQ(Result(again).TextFont().size, 14) << "remembered";
    for (int i = 0; i < 60; ++i) again.Deliver(ui::WindowMessage::KeyPress(ui::Key::Minus, ui::MODIFIER_CONTROL));
    EXPECT_EQ(Result(again).TextFont().size, TEXT_SIZE_LEAST);
}

TEST_F(WindowUse, SettingsChosenOnScreenHoldAtOnceAndAfterARestart) {
    {
        CWindowFixture f(scratch.Stores());
        f.Click(skin::CONTROL_SETTINGS_TAB);
        ASSERT_EQ(Page(f), skin::PAGE_SETTINGS);
        EXPECT_TRUE(f.window->FindControlAs<ui::COption>(skin::CONTROL_SET_TERMS_FORMULA)->IsSelected());
        EXPECT_TRUE(f.window->FindControlAs<ui::COption>(skin::CONTROL_SET_ZI_NEXT_DAY)->IsSelected());
        EXPECT_FALSE(f.window->FindControl(skin::CONTROL_SET_ABOUT)->Text().empty()) << "the About line";
        f.Click(skin::CONTROL_SET_TERMS_PRECISE);
        f.Click(skin::CONTROL_SET_ZI_SPLIT);
        f.Click(skin::CONTROL_SET_WARNINGS);
        f.Click(skin::CONTROL_SET_SUMMER_NEVER);
        auto& place = *f.window->FindControlAs<ui::CEdit>(skin::CONTROL_SET_PLACE);
        f.Click(skin::CONTROL_SET_PLACE);
        place.OnEditorTextChanged(u"朝阳");  // as typed: ambiguous, nothing changes
        EXPECT_EQ(f.window->Options().place, nullptr);
        EXPECT_NE(Utf16ToUtf8(f.window->FindControl(skin::CONTROL_SET_PLACE_NOTE)->Text()).find("有3处"),
                  std::string::npos);
        place.OnEditorTextChanged(u"四川成都");
        ASSERT_NE(f.window->Options().place, nullptr);
        EXPECT_EQ(f.window->Options().place->name, u"成都市");
        EXPECT_FALSE(f.backend.lineEditor.completions.empty()) << "the place table completes the box";

        const QueryOptions& o = f.window->Options();
        EXPECT_EQ(o.terms, TermSource::TERMS_PRECISE);
        EXPECT_EQ(o.ziHour, ZiHourSchool::ZI_SPLIT);
        EXPECT_TRUE(o.warnings);
        EXPECT_FALSE(o.chinaSummerTime);
        EXPECT_FALSE(o.placeSummerTime);
        // The search follows them: Chengdu's solar time, the warnings' line, no summer time.
        Search(f, u"1988年6月1日23点30分");
        const std::string report = Utf16ToUtf8(Result(f).Text());
        EXPECT_NE(report.find("真太阳时：1988年6月1日22时"), std::string::npos) << report;
        EXPECT_EQ(report.find("夏令时"), std::string::npos) << report;
    }
    const std::string saved = scratch.Read("config/settings.ini");
    for (const char* line : {"place = 四川成都\n", "summertime = never\n", "terms = precise\n", "warnings = true\n",
                             "zihour = split\n", "last = 1988年6月1日23点30分\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    }
    CWindowFixture again(scratch.Stores());
    EXPECT_TRUE(again.window->FindControlAs<ui::COption>(skin::CONTROL_SET_TERMS_PRECISE)->IsSelected());
    EXPECT_TRUE(again.window->FindControlAs<ui::COption>(skin::CONTROL_SET_ZI_SPLIT)->IsSelected());
    EXPECT_TRUE(again.window->FindControlAs<ui::COption>(skin::CONTROL_SET_WARNINGS)->IsSelected());
    EXPECT_EQ(again.window->FindControl(skin::CONTROL_SET_PLACE)->Text(), u"四川成都");
    EXPECT_EQ(Input(again).Text(), u"1988年6月1日23点30分") << "the last line";
}

// A city abroad in the settings' place box, by its English name: completed, read on its clock.
TEST_F(WindowUse, PlaceBoxTakesACityAbroad) {
    CWindowFixture f(scratch.Stores());
    f.Click(skin::CONTROL_SETTINGS_TAB);
    auto& place = *f.window->FindControlAs<ui::CEdit>(skin::CONTROL_SET_PLACE);
    f.Click(skin::CONTROL_SET_PLACE);
    const std::vector<std::u16string>& completions = f.backend.lineEditor.completions;
    for (const char16_t* name : {u"纽约", u"New York", u"吉隆坡", u"Kuala Lumpur", u"日本"}) {
        EXPECT_NE(std::find(completions.begin(), completions.end(), name), completions.end()) << Utf16ToUtf8(name);
    }
    EXPECT_EQ(std::find(completions.begin(), completions.end(), u"美国"), completions.end())
        << "a country of several zones names no clock";
    place.OnEditorTextChanged(u"New York");
    ASSERT_NE(f.window->Options().place, nullptr);
    EXPECT_EQ(f.window->Options().place->name, u"纽约");
    EXPECT_EQ(Utf16ToUtf8(f.window->FindControl(skin::CONTROL_SET_PLACE_NOTE)->Text()),
              "按纽约（西经74.01°）的真太阳时排日柱、时柱，出生时间按当地时间读");
    Search(f, u"1990年5月1日8点");
    const std::string report = Utf16ToUtf8(Result(f).Text());
    EXPECT_NE(report.find("真太阳时：1990年5月1日7时06分（纽约，西经74.01°，当地时间UTC−4，夏令时）"), std::string::npos)
        << report;
}

TEST_F(WindowUse, TheCommandLineWinsForItsRunAndIsNotSaved) {
    {
        CWindowFixture f(scratch.Stores());
        f.Click(skin::CONTROL_SETTINGS_TAB);
        f.Click(skin::CONTROL_SET_TERMS_PRECISE);
    }
    ui::CHeadlessBackend backend;
    const ui::CResourceRegistry resources(skin::ProgramResources());
    bool deleted = false;
    auto* window = new CTavrinCx(backend, resources, &deleted);
    window->UseStores(scratch.Stores(), {"--terms", "formula", "--zi-hour", "same-day"});
    ASSERT_TRUE(window->Create(TavrinWindowParams()));
    EXPECT_EQ(window->Options().terms, TermSource::TERMS_FORMULA);
    EXPECT_EQ(window->Options().ziHour, ZiHourSchool::ZI_SAME_DAY);
    EXPECT_TRUE(window->FindControlAs<ui::COption>(skin::CONTROL_SET_TERMS_FORMULA)->IsSelected())
        << "the page shows what holds";
    window->Destroy();
    EXPECT_TRUE(deleted);
    EXPECT_NE(scratch.Read("config/settings.ini").find("terms = precise\n"), std::string::npos)
        << "the saved choice stays for the next run";
}

TEST_F(WindowUse, TheHistoryOffersTheLastLinesNewestFirstAndCanBeCleared) {
    {
        CWindowFixture f(scratch.Stores());
        Search(f, u"李四 女 1990年5月1日8点");
        Search(f, EXAMPLE_LINE);
        Search(f, u"李四 女 1990年5月1日8点");
        EXPECT_EQ(Input(f).Completions(),
                  (std::vector<std::u16string>{u"李四 女 1990年5月1日8点", EXAMPLE_LINE}));
    }
    EXPECT_EQ(scratch.Read("data/history.txt"), "李四 女 1990年5月1日8点\n张三 男 1992年12月3日19点\n");
    CWindowFixture again(scratch.Stores());
    EXPECT_EQ(Input(again).Completions().size(), 2u) << "after a restart";
    again.Click(skin::CONTROL_SETTINGS_TAB);
    again.Click(skin::CONTROL_SET_CLEAR_HISTORY);
    EXPECT_TRUE(Input(again).Completions().empty());
    EXPECT_EQ(scratch.Read("data/history.txt"), "");
}

TEST_F(WindowUse, TheChartIsCopiedSavedAndPrintedAsTheCommandLinePrintsIt) {
    CWindowFixture f;
    f.Click(skin::CONTROL_COPY_BUTTON);
    EXPECT_TRUE(f.backend.clipboard.empty()) << "nothing to copy before a search";
    Search(f, EXAMPLE_LINE);
    f.Click(skin::CONTROL_COPY_BUTTON);
    EXPECT_EQ(f.backend.clipboard, ExampleLines());

    std::filesystem::create_directories(scratch.folder);
    f.backend.savePath = (scratch.folder / "chart.txt").string();
    f.Click(skin::CONTROL_SAVE_TEXT_BUTTON);
    EXPECT_EQ(scratch.Read("chart.txt"), Utf16ToUtf8(ExampleLines())) << "UTF-8, LF";
    f.backend.savePath = (scratch.folder / "chart.png").string();
    f.Click(skin::CONTROL_SAVE_IMAGE_BUTTON);
    ASSERT_EQ(f.backend.pictures.size(), 1u);
    EXPECT_EQ(f.backend.pictures[0].text, ExampleLines());
    EXPECT_EQ(f.backend.pictures[0].font.name, "WenQuanYi Micro Hei Mono");
    EXPECT_EQ(f.backend.pictures[0].path, *f.backend.savePath);
    f.Click(skin::CONTROL_PRINT_BUTTON);
    ASSERT_EQ(f.backend.prints.size(), 1u);
    EXPECT_EQ(f.backend.prints[0].text, ExampleLines());
    EXPECT_EQ(f.backend.saveDialogs, (std::vector<std::u16string>{u"八字排盘.txt", u"八字排盘.png"}));

    f.Click(skin::CONTROL_SHEET_TAB);  // the sheet's page: the buttons take the sheet
    f.Click(skin::CONTROL_COPY_BUTTON);
    EXPECT_EQ(Utf16ToUtf8(f.backend.clipboard).rfind("命盘详表\n", 0), 0u) << Utf16ToUtf8(f.backend.clipboard);

    f.backend.savePath.reset();  // the dialog cancelled: nothing written, nothing said
    f.Click(skin::CONTROL_SAVE_TEXT_BUTTON);
    EXPECT_TRUE(f.backend.messageBoxes.empty());
}

TEST_F(WindowUse, APlaceInTheLineCorrectsTheClockUnlessTheSettingSaysNot) {
    CWindowFixture f;
    Search(f, u"张三 男 1992年12月3日19点 四川成都");
    EXPECT_NE(Utf16ToUtf8(Result(f).Text()).find("真太阳时："), std::string::npos);
    f.Click(skin::CONTROL_SETTINGS_TAB);
    EXPECT_TRUE(f.window->FindControlAs<ui::COption>(skin::CONTROL_SET_LINE_PLACE)->IsSelected());
    f.Click(skin::CONTROL_SET_LINE_PLACE);
    EXPECT_FALSE(f.window->Options().linePlace);
    Search(f, u"张三 男 1992年12月3日19点 四川成都");
    EXPECT_EQ(Utf16ToUtf8(Result(f).Text()).find("真太阳时："), std::string::npos) << "Beijing time as written";
}

TEST_F(WindowUse, TheWarningLineNamesTheWindowsSetting) {
    CWindowFixture f;
    f.Click(skin::CONTROL_SETTINGS_TAB);
    f.Click(skin::CONTROL_SET_WARNINGS);
    Search(f, u"2000年2月4日20点50分");
    const std::string report = Utf16ToUtf8(Result(f).Text());
    EXPECT_NE(report.find("请在“设置”页选“精确节气”核对"), std::string::npos) << report;
    EXPECT_EQ(report.find("--terms"), std::string::npos) << report;
}

}  // namespace
}  // namespace tavrin
