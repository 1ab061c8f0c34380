// What the controls ask of the platform's native parts: the Edit's line editor, the RichEdit's
// text editor and the hosted browser, as the headless backend's parts record it.
#include <gtest/gtest.h>

#include "skin/SkinControls.h"
#include "tests/toolkit/TestSupport.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/WebBrowser.h"
#include "toolkit/markup/MarkupBuilder.h"

namespace tavrin::ui {
namespace {

using test::CRecordingPainter;
using test::CShippedWindow;

std::vector<std::string> Whats(const std::vector<CHeadlessBackend::NativeCall>& calls) {
    std::vector<std::string> out;
    for (const auto& call : calls) out.push_back(call.what);
    return out;
}

void ClickAt(CShippedWindow& shipped, Point at) {
    shipped.backend.PostPointerClick(at);
    RunMessageLoop(shipped.backend);
}

TEST(LineEditor, OpensWithTheEditsFontColourAndLimits) {
    const FontStyle ARIAL_12{"Arial", 12, false, false, false};
    const FontStyle ARIAL_12_BOLD_UNDERLINED{"Arial", 12, true, true, false};
    struct Row {
        const char* note;
        const char* attributes;
        FontStyle font;
        Argb textColor;
        bool readOnly;
        int maxChars;
    } rows[] = {
        {"the defaults", "", ARIAL_12, 0xFF000000u, false, 255},
        {"font 1, a colour, read-only, ten characters",
         R"(font="1" textcolor="#80FF0000" readonly="true" maxchar="10")", ARIAL_12_BOLD_UNDERLINED,
         0xFFFF0000u, true, 10},
        {"a font out of range is the default", R"(font="7")", ARIAL_12, 0xFF000000u, false, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CShippedWindow shipped(Size{500, 400});
        auto* input = shipped.window.FindControlAs<CEdit>(skin::CONTROL_INPUT);
        // Applied as a <Default> list would apply them.
        std::vector<std::string> problems;
        ApplyAttributeList(*input, "Edit", row.attributes, problems);
        EXPECT_TRUE(problems.empty());
        ClickAt(shipped, Point{100, 40});
        ASSERT_TRUE(input->IsEditing());
        const LineEditorSettings& editor = shipped.backend.lineEditor;
        EXPECT_EQ(editor.area, (Rect{5 + 7, 24 + 3, 467 - 4, 52 - 3}));
        EXPECT_EQ(editor.text, input->Text());
        EXPECT_EQ(editor.font, row.font);
        EXPECT_EQ(editor.textColor, row.textColor);
        EXPECT_EQ(editor.background, 0xFFFFFFFFu) << "the skin's bkcolor, for an editor that is not transparent";
        EXPECT_EQ(editor.readOnly, row.readOnly);
        EXPECT_EQ(editor.maxChars, row.maxChars);
    }
}

TEST(LineEditor, FollowsTheEditWhenLaidOutMidEdit) {
    CShippedWindow shipped(Size{500, 400});
    ClickAt(shipped, Point{100, 40});
    shipped.backend.lineEditorCalls.clear();
    WindowMessage resize = WindowMessage::Of(MessageKind::Resize);
    resize.size = Size{600, 450};
    shipped.backend.PostWindowMessage(resize);
    RunMessageLoop(shipped.backend);
    const std::vector<CHeadlessBackend::NativeCall>& lineCalls = shipped.backend.lineEditorCalls;
    ASSERT_EQ(lineCalls.size(), 1u);
    EXPECT_EQ(lineCalls[0].what, "place");
    // The search bar is 590 wide less the 28 px button: the box ends at 567.
    EXPECT_EQ(lineCalls[0].area, (Rect{5 + 7, 24 + 3, 600 - 5 - 28 - 4, 52 - 3}));

    shipped.window.FindControl(skin::CONTROL_INPUT)->SetText(u"张三");
    EXPECT_EQ(shipped.backend.lineEditorCalls.back().what, "text");
    EXPECT_EQ(shipped.backend.lineEditorCalls.back().text, u"张三");
}

TEST(LineEditor, KeysHandedBackByTheEditor) {
    struct Row {
        const char* note;
        Key key;
        unsigned modifiers;
        const char* focusAfter;  // nullptr: the window is gone
        bool stillEditing;
    } rows[] = {
        {"Enter does nothing", Key::Return, MODIFIER_NONE, "txtInput", true},
        {"Tab moves on and closes the editor", Key::Tab, MODIFIER_NONE, "btnSearch", false},
        {"Shift+Tab moves back", Key::Tab, MODIFIER_SHIFT, "closebtn", false},
        {"Escape closes the window", Key::Escape, MODIFIER_NONE, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CShippedWindow shipped(Size{500, 400});
        auto* input = shipped.window.FindControlAs<CEdit>(skin::CONTROL_INPUT);
        ClickAt(shipped, Point{100, 40});
        shipped.backend.PostKey(row.key, row.modifiers);
        RunMessageLoop(shipped.backend);
        EXPECT_EQ(input->IsEditing(), row.stillEditing);
        if (row.focusAfter == nullptr) {
            EXPECT_TRUE(shipped.backend.destroyed);
            continue;
        }
        ASSERT_NE(shipped.window.Manager().Focus(), nullptr);
        EXPECT_EQ(shipped.window.Manager().Focus()->Name(), row.focusAfter);
        EXPECT_EQ(shipped.backend.lineEditorCalls.back().what, row.stillEditing ? "open" : "close");
        EXPECT_TRUE(shipped.window.received.empty()) << "no search from the keyboard";
    }
}

TEST(TextEditor, CreatedAtTheFirstLayoutWithTheControlsLook) {
    CShippedWindow shipped(Size{500, 400}, true);
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    ASSERT_FALSE(shipped.backend.textEditorCalls.empty());
    EXPECT_EQ(shipped.backend.textEditorCalls[0].what, "create");
    const TextEditorSettings& editor = shipped.backend.textEditor;
    // Page 0 of the tab layout (inside its 1 px border colour area) with inset 3,5,3,5.
    EXPECT_EQ(editor.area, plan->InnerRect());
    EXPECT_EQ(editor.area, (Rect{5 + 3, 82 + 5, 495 - 3, 373 - 5}));
    EXPECT_EQ(editor.font, (FontStyle{"WenQuanYi Micro Hei Mono", 13, false, false, false}))
        << "ASCII exactly half a CJK cell: the report's columns line up";
    EXPECT_EQ(editor.textColor, 0xFF000000u);
    EXPECT_EQ(editor.background, 0xFFFEFEFEu) << "the skin's bkcolor";
    EXPECT_TRUE(editor.readOnly);
    EXPECT_TRUE(editor.multiLine);
    EXPECT_FALSE(editor.wordWrap) << "autohscroll: long lines scroll sideways";
    EXPECT_TRUE(editor.horizontalBar);
    EXPECT_TRUE(editor.verticalBar);
    EXPECT_TRUE(editor.visible);
    EXPECT_TRUE(plan->HasNativeEditor());
}

TEST(TextEditor, TextIsDrawnOnceWhoeverShowsIt) {
    for (bool native : {false, true}) {
        SCOPED_TRACE(native ? "a native editor shows it" : "no native editor");
        CShippedWindow shipped(Size{500, 400}, native);
        shipped.window.FindControl(skin::CONTROL_RESULT)->SetText(u"公历：1992年12月3日");
        CRecordingPainter painter;
        shipped.Render(painter);
        int drawn = 0;
        for (const auto& call : painter.calls) drawn += call.text == u"公历：1992年12月3日";
        EXPECT_EQ(drawn, native ? 0 : 1);
        if (native) {
            EXPECT_EQ(shipped.backend.textEditorCalls.back().what, "text");
            EXPECT_EQ(shipped.backend.textEditorCalls.back().text, u"公历：1992年12月3日");
        }
    }
}

TEST(TextEditor, HiddenWithItsPageShownWithIt) {
    CShippedWindow shipped(Size{500, 400}, true);
    auto* tabs = shipped.window.FindControlAs<CTabLayout>(skin::CONTROL_PAGES);
    shipped.backend.textEditorCalls.clear();
    tabs->SelectItem(1);
    shipped.window.UpdateLayout();
    tabs->SelectItem(0);
    shipped.window.UpdateLayout();
    EXPECT_EQ(Whats(shipped.backend.textEditorCalls), (std::vector<std::string>{"hide", "show", "place"}));
}

TEST(TextEditor, ScrolledByTheToolkitsBarAndFollowingTheEditorsOwnScrolling) {
    CShippedWindow shipped(Size{500, 400}, true);
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    plan->SetContentSize(Size{plan->Pos().Width() + 300, 100});
    shipped.window.UpdateLayout();
    CScrollBar* bar = plan->HorizontalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    shipped.backend.textEditorCalls.clear();

    bar->SetScrollPos(40);
    shipped.window.UpdateLayout();
    ASSERT_FALSE(shipped.backend.textEditorCalls.empty());
    EXPECT_EQ(shipped.backend.textEditorCalls.back().what, "scroll");
    EXPECT_EQ(shipped.backend.textEditorCalls.back().offset, (Point{40, 0}));

    // The caret moved the editor's view: the bar follows without telling the editor back.
    shipped.backend.textEditorCalls.clear();
    plan->OnEditorScrolled(Point{120, 0});
    shipped.window.UpdateLayout();
    EXPECT_EQ(bar->ScrollPos(), 120);
    for (const auto& call : shipped.backend.textEditorCalls) EXPECT_NE(call.what, "scroll");
}

TEST(TextEditor, FocusIsLinkedBothWays) {
    CShippedWindow shipped(Size{500, 400}, true);
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    auto* input = shipped.window.FindControlAs<CEdit>(skin::CONTROL_INPUT);
    // A press inside the native editor: the toolkit's focus follows, the line editor closes.
    ClickAt(shipped, Point{100, 40});
    ASSERT_TRUE(input->IsEditing());
    plan->OnEditorFocused();
    EXPECT_EQ(shipped.window.Manager().Focus(), plan);
    EXPECT_FALSE(input->IsEditing());
    // Tab onto the RichEdit: its editor takes the keyboard.
    shipped.window.Manager().SetFocus(shipped.window.FindControl(skin::CONTROL_SETTINGS_TAB));
    shipped.backend.lineEditorCalls.clear();
    shipped.backend.textEditorCalls.clear();
    shipped.backend.PostKey(Key::Tab);
    RunMessageLoop(shipped.backend);
    EXPECT_EQ(shipped.window.Manager().Focus(), plan);
    EXPECT_EQ(Whats(shipped.backend.textEditorCalls), std::vector<std::string>{"focus"});
    EXPECT_TRUE(shipped.backend.lineEditorCalls.empty());
}

TEST(NativeParts, GivenBackBeforeTheWindowGoes) {
    CShippedWindow shipped(Size{500, 400}, true);
    ClickAt(shipped, Point{100, 40});  // the line editor open
    shipped.window.FindControlAs<CTabLayout>(skin::CONTROL_PAGES)->SelectItem(1);
    shipped.window.UpdateLayout();     // the browser created
    shipped.backend.lineEditorCalls.clear();
    shipped.backend.textEditorCalls.clear();
    shipped.backend.browserCalls.clear();
    shipped.window.Close();
    RunMessageLoop(shipped.backend);
    EXPECT_TRUE(shipped.backend.destroyed);
    EXPECT_EQ(Whats(shipped.backend.lineEditorCalls), std::vector<std::string>{"close"});
    EXPECT_EQ(Whats(shipped.backend.textEditorCalls), std::vector<std::string>{"destroy"});
    EXPECT_EQ(Whats(shipped.backend.browserCalls), std::vector<std::string>{"destroy"});
    EXPECT_FALSE(shipped.window.FindControlAs<CWebBrowser>(skin::CONTROL_HELP_BROWSER)->IsCreated());
}

TEST(Browser, ShownWithItsPageAndItsFailureReachesTheWindow) {
    CShippedWindow shipped(Size{500, 400});
    auto* browser = shipped.window.FindControlAs<CWebBrowser>(skin::CONTROL_HELP_BROWSER);
    // A home page of its own: the build may configure none (then nothing is navigated).
    browser->SetAttribute("homepage", "https://help.test/home/help?type=tavrin", nullptr);
    ClickAt(shipped, Point{180, 67});  // "使用帮助"; the program would select page 1 here
    auto* tabs = shipped.window.FindControlAs<CTabLayout>(skin::CONTROL_PAGES);
    tabs->SelectItem(1);
    RunMessageLoop(shipped.backend);
    ASSERT_TRUE(browser->IsCreated());
    EXPECT_EQ(Whats(shipped.backend.browserCalls), (std::vector<std::string>{"create", "navigate"}));

    tabs->SelectItem(0);
    shipped.window.UpdateLayout();
    EXPECT_EQ(shipped.backend.browserCalls.back().what, "hide") << "back on page 0 it must not stay on top";

    shipped.window.received.clear();
    browser->OnLoadFailed(browser->HomePage());
    EXPECT_EQ(shipped.window.received, std::vector<std::string>{"loadfailed oneclick_browser"});
    EXPECT_EQ(browser->FailedUrl(), browser->HomePage());

    browser->ShowHtml(u"<p>使用帮助</p>");
    EXPECT_EQ(shipped.backend.browserCalls.back().what, "html");
    EXPECT_EQ(shipped.backend.browserCalls.back().text, u"<p>使用帮助</p>");
    EXPECT_TRUE(browser->CurrentUrl().empty());
}

}  // namespace
}  // namespace tavrin::ui
