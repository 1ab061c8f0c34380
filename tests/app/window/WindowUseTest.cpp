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
#include "tests/toolkit/TestSupport.h"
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

TEST_F(WindowUse, TheKeyboardsFocusShowsOnEveryStopAndTheMagnifierGivesTheKeyboardBack) {
    CWindowFixture f;
    Search(f, EXAMPLE_LINE);
    f.window->FocusInput();
    // Each stop's mark as drawn: the strip's buttons lie on dark blue, the others on light.
    const struct Row {
        const char* control;
        int tabs;  // from the input box
        ui::Argb mark;
    } rows[] = {
        {skin::CONTROL_SEARCH_BUTTON, 1, 0xFF164976u},
        {skin::CONTROL_RESULT, 6, 0xFF164976u},
        {skin::CONTROL_COPY_BUTTON, 7, 0xFFFFFFFFu},
        {skin::CONTROL_SAVE_TEXT_BUTTON, 8, 0xFFFFFFFFu},
        {skin::CONTROL_SAVE_IMAGE_BUTTON, 9, 0xFFFFFFFFu},
        {skin::CONTROL_PRINT_BUTTON, 10, 0xFFFFFFFFu},
    };
    int pressed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        for (; pressed < row.tabs; ++pressed) f.Press(ui::Key::Tab);
        ASSERT_EQ(FocusName(f), row.control);
        ui::test::CRecordingPainter painter;
        f.backend.RenderFrame(painter);
        const ui::Rect pos = f.window->FindControl(row.control)->Pos();
        bool marked = false;
        for (const auto& call : painter.calls) {
            if (call.what == "border" && call.color == row.mark && pos.Intersect(call.area) == call.area) marked = true;
        }
        EXPECT_TRUE(marked);
    }
    // A click on the magnifier searches and gives the keyboard back to the input box, its text
    // selected: the next line is typed over it.
    f.Click(skin::CONTROL_SEARCH_BUTTON);
    EXPECT_EQ(FocusName(f), skin::CONTROL_INPUT);
    EXPECT_TRUE(Input(f).IsEditing());
}

TEST_F(WindowUse, CopySaysItCopiedAndCopiesWhatTavrinCliPrints) {
    const struct Row {
        std::u16string line;
        std::u16string copied;  // tavrin-cli's output for the line
        const char* note;
    } rows[] = {
        {EXAMPLE_LINE, ExampleLines(), "a chart"},
        {u"明天", u"输入日期格式不合法,请重新输入!\n还没有出生：明天\n", "a message and its naming line, with the line end"},
        {u"2051年1月1日", u"日期超出范围,仅支持1900年1月31日至2050年12月31日之间的日期!\n", "the range's message"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CWindowFixture f;
        Search(f, row.line);
        ui::CControl& copy = *f.window->FindControl(skin::CONTROL_COPY_BUTTON);
        EXPECT_EQ(copy.Text(), u"复制");
        f.Click(skin::CONTROL_COPY_BUTTON);
        EXPECT_EQ(f.backend.clipboard, row.copied);
        EXPECT_EQ(copy.Text(), u"已复制") << "the sign that it copied";
        Search(f, row.line);
        EXPECT_EQ(copy.Text(), u"复制") << "a new search: not copied yet";
        f.Click(skin::CONTROL_COPY_BUTTON);
        f.Click(skin::CONTROL_SHEET_TAB);
        EXPECT_EQ(copy.Text(), u"复制") << "another page: its text not copied yet";
    }
}

TEST_F(WindowUse, EachPageZoomsItsOwnTextAndBothAreRemembered) {
    const auto press = [](CWindowFixture& f, ui::Key key) {
        f.Deliver(ui::WindowMessage::KeyPress(key, ui::MODIFIER_CONTROL));
    };
    const auto sizes = [](CWindowFixture& f) {
        return std::vector<int>{Result(f).TextFont().size,
                                f.window->FindControlAs<ui::CRichEdit>(skin::CONTROL_SHEET)->TextFont().size};
    };
    {
        CWindowFixture f(scratch.Stores());
        Search(f, EXAMPLE_LINE);
        ASSERT_EQ(sizes(f), (std::vector<int>{13, 13})) << "the skin's 13 pixels";
        f.Click(skin::CONTROL_SHEET_TAB);
        press(f, ui::Key::Plus);
        press(f, ui::Key::Plus);
        EXPECT_EQ(sizes(f), (std::vector<int>{13, 15})) << "the sheet's own, the result's untouched";
        f.Click(skin::CONTROL_RESULT_TAB);
        press(f, ui::Key::Minus);
        EXPECT_EQ(sizes(f), (std::vector<int>{12, 15}));
    }
    const std::string saved = scratch.Read("config/settings.ini");
    EXPECT_NE(saved.find("textsize = 12\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("sheettextsize = 15\n"), std::string::npos) << saved;
    CWindowFixture again(scratch.Stores());
    EXPECT_EQ(sizes(again), (std::vector<int>{12, 15})) << "after a restart";
}

TEST_F(WindowUse, SmallThingsTheStripThePaddingAndTheSelectedOptions) {
    CWindowFixture f;
    const auto stripShown = [&f] {
        std::vector<bool> shown;
        for (int i = 0; i < 8; ++i) shown.push_back(f.window->FindControl("luck" + std::to_string(i))->IsVisible());
        return shown;
    };
    EXPECT_EQ(stripShown(), std::vector<bool>(8, false)) << "no blank steps before any search";
    Search(f, EXAMPLE_LINE);
    EXPECT_EQ(stripShown(), std::vector<bool>(8, true));
    Search(f, u"明天");
    EXPECT_EQ(stripShown(), std::vector<bool>(8, false)) << "a message has no steps";

    // The input box's text clears its 4-pixel border by 3 pixels.
    const ui::CEdit& input = Input(f);
    EXPECT_EQ(input.EditorRect().left - input.Pos().left, 4 + 3);

    // On the settings page a chosen option is white on dark blue; the others and the
    // history's button stay light with dark text.
    f.Click(skin::CONTROL_SETTINGS_TAB);
    ui::test::CRecordingPainter painter;
    f.backend.RenderFrame(painter);
    const auto look = [&](const char* name) {
        const ui::CControl* control = f.window->FindControl(name);
        ui::Argb text = 0;
        int imageTop = -1;  // of the first nine-slice piece, the image's top-left corner
        for (const auto& call : painter.calls) {
            if (call.what == "text" && call.text == control->Text()) text = call.color;
            if (call.what == "bitmap" && call.bitmap == "TabButton.png" && imageTop < 0 &&
                control->Pos().Intersect(call.area) == call.area) {
                imageTop = call.source.top;
            }
        }
        return std::pair<ui::Argb, int>{text, imageTop};
    };
    const struct Row {
        const char* control;
        ui::Argb text;
        int imageRow;  // TabButton.png's row (its top pixel): 0 dark blue, 90 light blue
    } rows[] = {
        {skin::CONTROL_SET_ZI_NEXT_DAY, 0xFFFFFFFFu, 0},
        {skin::CONTROL_SET_ZI_SAME_DAY, 0xFF000000u, 90},
        {skin::CONTROL_SET_TERMS_FORMULA, 0xFFFFFFFFu, 0},
        {skin::CONTROL_SET_CLEAR_HISTORY, 0xFF164976u, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        EXPECT_EQ(look(row.control), (std::pair<ui::Argb, int>{row.text, row.imageRow}));
    }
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

TEST_F(WindowUse, MessagesAndWarningLinesWrapTheChartKeepsItsColumns) {
    const size_t none = ui::TEXT_WRAP_NONE;
    const struct Row {
        std::u16string line;
        bool warnings;
        size_t resultWrap;  // the first line that wraps at the box's width
        size_t sheetWrap;
        const char* note;
    } rows[] = {
        {EXAMPLE_LINE, false, none, none, "a chart: its columns kept, nothing wraps"},
        {u"张三 男 1992年12月3日23点30分 上海", true, 14, none,
         "the warning after the chart's 14 lines (tavrin-cli --warnings prints it on its 15th)"},
        {u"1990年1月1日8点 朝阳", false, 0, 0, "the ambiguous place's message, on the sheet too"},
        {u"1986年5月4日2点30分 上海", false, 0, 0, "the summer-time gap's message"},
        {u"明天", false, 0, 0, "no date"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CWindowFixture f;
        QueryOptions options = f.window->Options();
        options.warnings = row.warnings;
        f.window->SetQueryOptions(options);
        Search(f, row.line);
        EXPECT_EQ(Result(f).WrapFromLine(), row.resultWrap) << Utf16ToUtf8(Result(f).Text());
        EXPECT_EQ(f.window->FindControlAs<ui::CRichEdit>(skin::CONTROL_SHEET)->WrapFromLine(), row.sheetWrap);
    }
    // The notice of a settings file that could not be read wraps too.
    std::filesystem::create_directories(scratch.folder / "config");
    std::ofstream(scratch.folder / "config/settings.ini", std::ios::binary) << "[chart]\nterms = exact\n";
    CWindowFixture broken(scratch.Stores());
    EXPECT_NE(Utf16ToUtf8(Result(broken).Text()).find("设置文件"), std::string::npos);
    EXPECT_EQ(Result(broken).WrapFromLine(), 0u);
    // The place note under the birthplace box breaks its lines.
    EXPECT_FALSE(broken.window->FindControlAs<ui::CLabel>(skin::CONTROL_SET_PLACE_NOTE)->Format().singleLine);
}

TEST_F(WindowUse, TheShownChartFollowsASettingsChangeAtOnce) {
    const struct Row {
        std::u16string shown;        // searched before the change
        std::string option;          // clicked on the settings page; empty: the place typed
        std::u16string place;
        std::string resultHas;       // what tavrin-cli prints with the same option
        const char* note;
    } rows[] = {
        {EXAMPLE_LINE, "", u"四川成都", "真太阳时：1992年12月3日18时06分（四川成都，东经104.12°）", "--place 四川成都"},
        {EXAMPLE_LINE, "", u"75.99", "真太阳时：1992年12月3日16时14分（东经75.99°）", "--longitude 75.99"},
        {u"1988年6月1日8点", skin::CONTROL_SET_SUMMER_ALWAYS, u"", "夏令时：已减1小时", "--china-dst"},
        {u"1992年12月3日23点30分", skin::CONTROL_SET_ZI_SAME_DAY, u"", "乾造　壬　辛　癸　壬", "--zi-hour same-day"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CWindowFixture f;
        Search(f, row.shown);
        const std::string before = Utf16ToUtf8(Result(f).Text());
        Input(f).SetText(u"李四 女 1990年5月1日8点");  // typed, not searched: not what is shown
        f.Click(skin::CONTROL_SETTINGS_TAB);
        if (row.option.empty()) {
            auto& place = *f.window->FindControlAs<ui::CEdit>(skin::CONTROL_SET_PLACE);
            f.Click(skin::CONTROL_SET_PLACE);
            place.OnEditorTextChanged(row.place);
        } else {
            f.Click(row.option);
        }
        const std::string report = Utf16ToUtf8(Result(f).Text());
        EXPECT_EQ(before.find(row.resultHas), std::string::npos) << "not so before the change";
        EXPECT_NE(report.find(row.resultHas), std::string::npos) << report;
        EXPECT_EQ(Page(f), skin::PAGE_SETTINGS) << "the settings page stays";
        EXPECT_EQ(f.window->History().Lines().size(), 1u) << "no search of its own";
    }
    // Nothing shown yet: nothing is cast.
    CWindowFixture f;
    f.Click(skin::CONTROL_SETTINGS_TAB);
    f.Click(skin::CONTROL_SET_TERMS_PRECISE);
    EXPECT_TRUE(Result(f).Text().empty());
}

TEST_F(WindowUse, AnAmbiguousPlaceIsNotSetUntilOneIsChosenAndItsPlacesAreOffered) {
    CWindowFixture f(scratch.Stores());
    Search(f, EXAMPLE_LINE);
    f.Click(skin::CONTROL_SETTINGS_TAB);
    auto& place = *f.window->FindControlAs<ui::CEdit>(skin::CONTROL_SET_PLACE);
    const ui::CControl& note = *f.window->FindControl(skin::CONTROL_SET_PLACE_NOTE);
    f.Click(skin::CONTROL_SET_PLACE);
    const struct Step {
        std::u16string typed;
        const char* placeName;   // in effect after it; nullptr: none
        std::u16string noteStart;
        const char* resultHas;   // the shown chart, cast again
        const char* note;
    } steps[] = {
        {u"四川成都", "成都市", u"按四川成都", "（四川成都，东经104.12°）", "a place set"},
        {u"朝阳", nullptr,
         u"出生地未设定，选定前按北京时间排盘：“朝阳”有3处，请选一处：北京朝阳区、辽宁朝阳、吉林长春朝阳区", "农历：",
         "three places: none set, not Chengdu kept, each offered"},
        {u"辽宁朝阳", "朝阳市", u"按辽宁朝阳", "（辽宁朝阳，", "one of them chosen"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        place.OnEditorTextChanged(step.typed);
        const PlaceRecord* inEffect = f.window->Options().place;
        if (step.placeName == nullptr) {
            EXPECT_EQ(inEffect, nullptr);
            EXPECT_TRUE(f.window->Settings().place.empty()) << "nor is it saved";
        } else {
            ASSERT_NE(inEffect, nullptr);
            EXPECT_EQ(Utf16ToUtf8(inEffect->name), step.placeName);
        }
        EXPECT_EQ(note.Text().rfind(step.noteStart, 0), 0u) << Utf16ToUtf8(note.Text());
        const std::string report = Utf16ToUtf8(Result(f).Text());
        EXPECT_NE(report.find(step.resultHas), std::string::npos) << report;
        if (step.placeName == nullptr) {
            EXPECT_EQ(report.find("真太阳时"), std::string::npos) << report;
        }
    }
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

TEST_F(WindowUse, TheHistoryOffersTheLastLinesNewestFirstAndIsClearedAfterAskingWithUndo) {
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
    const std::string kept = "李四 女 1990年5月1日8点\n张三 男 1992年12月3日19点\n";
    ui::CControl& button = *again.window->FindControl(skin::CONTROL_SET_CLEAR_HISTORY);
    again.Click(skin::CONTROL_SETTINGS_TAB);
    const struct Step {
        const char* click;          // clicked now
        std::u16string buttonText;  // what the history's button says then
        size_t offered;             // lines under the input box
        std::string file;
        const char* note;
    } steps[] = {
        {skin::CONTROL_SET_CLEAR_HISTORY, u"再点一次清除", 2, kept, "the first click asks"},
        {skin::CONTROL_RESULT_TAB, u"清除历史", 2, kept, "another page: the question lapses"},
        {skin::CONTROL_SETTINGS_TAB, u"清除历史", 2, kept, "back on the settings page"},
        {skin::CONTROL_SET_CLEAR_HISTORY, u"再点一次清除", 2, kept, "asked again"},
        {skin::CONTROL_SET_CLEAR_HISTORY, u"撤销清除", 0, "", "the second clears and offers it back"},
        {skin::CONTROL_SET_CLEAR_HISTORY, u"清除历史", 2, kept, "undone: the lines in their order"},
        {skin::CONTROL_SET_CLEAR_HISTORY, u"再点一次清除", 2, kept, "and once more"},
        {skin::CONTROL_SET_CLEAR_HISTORY, u"撤销清除", 0, "", "cleared"},
        {skin::CONTROL_RESULT_TAB, u"清除历史", 0, "", "another page: cleared for good"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.note);
        again.Click(step.click);
        EXPECT_EQ(button.Text(), step.buttonText);
        EXPECT_EQ(Input(again).Completions().size(), step.offered);
        EXPECT_EQ(scratch.Read("data/history.txt"), step.file);
    }
    again.Click(skin::CONTROL_SETTINGS_TAB);
    again.Click(skin::CONTROL_SET_CLEAR_HISTORY);
    EXPECT_EQ(button.Text(), u"清除历史") << "nothing to clear: nothing asked";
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

// On the sheet page the picture is what is saved (PNG or SVG, by the name chosen) and printed,
// titled with the line; the text page keeps saving its text's picture.
TEST_F(WindowUse, TheSheetPageSavesAndPrintsThePicture) {
    CWindowFixture f;
    Search(f, EXAMPLE_LINE);
    f.Click(skin::CONTROL_SHEET_TAB);
    std::filesystem::create_directories(scratch.folder);
    struct Row {
        const char* name;
        std::string opening;
        const char* note;
    } rows[] = {
        {"sheet.png", std::string("\x89PNG\r\n\x1a\n", 8), "a PNG"},
        {"sheet.svg", "<?xml", "an SVG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        f.backend.savePath = (scratch.folder / row.name).string();
        f.Click(skin::CONTROL_SAVE_IMAGE_BUTTON);
        EXPECT_EQ(scratch.Read(row.name).substr(0, row.opening.size()), row.opening);
    }
    EXPECT_TRUE(f.backend.pictures.empty()) << "not the text's picture";
    EXPECT_TRUE(f.backend.messageBoxes.empty());
    f.backend.savePath = (scratch.folder / "missing-folder" / "sheet.png").string();
    f.Click(skin::CONTROL_SAVE_IMAGE_BUTTON);
    EXPECT_EQ(f.backend.messageBoxes.size(), 1u) << "a file that cannot be written is said";

    f.Click(skin::CONTROL_PRINT_BUTTON);
    ASSERT_EQ(f.backend.picturePrints.size(), 1u);
    EXPECT_TRUE(f.backend.prints.empty()) << "not the text";
    EXPECT_EQ(f.backend.picturePrints[0].size.cx, 500) << "the picture at its own size, the page scales it";
    EXPECT_GT(f.backend.picturePrints[0].paintCalls, 100u);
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
