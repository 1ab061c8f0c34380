// Hit testing, pointer and key dispatch and notifications, on the shipped skin.
#include <gtest/gtest.h>

#include "skin/SkinControls.h"
#include "tests/toolkit/TestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/controls/WebBrowser.h"

namespace tavrin::ui {
namespace {

using test::CShippedWindow;

Point CentreOf(const CControl* c) {
    return Point{(c->Pos().left + c->Pos().right) / 2, (c->Pos().top + c->Pos().bottom) / 2};
}

void Click(CUiManager& manager, Point at) {
    manager.PointerMove(at);
    manager.PointerDown(at);
    manager.PointerUp(at);
}

TEST(HitTest, ShippedSkinCaptionBandAndResizeZones) {
    CShippedWindow shipped(Size{500, 400});
    const int W = 500, H = 400;
    struct Row {
        const char* note;
        Point point;
        HitZone expected;
    } rows[] = {
        {"the title label", {200, 10}, HitZone::Caption},
        {"below the title container (empty band)", {200, 22}, HitZone::Caption},
        {"below minbtn, still the title bar", {440, 20}, HitZone::Caption},
        {"root margin inside the band", {4, 10}, HitZone::Caption},
        {"logo button", {12, 8}, HitZone::Client},
        {"maxbtn", {414, 10}, HitZone::Client},
        {"minbtn", {440, 10}, HitZone::Client},
        {"closebtn", {480, 10}, HitZone::Client},
        {"input box, first row of the search bar", {100, 24}, HitZone::Caption},
        {"input box, last row of the band", {100, 29}, HitZone::Caption},
        {"input box below the band", {100, 30}, HitZone::Client},
        {"search button inside the band", {480, 26}, HitZone::Client},
        {"result box", {250, 200}, HitZone::Client},
        {"top-left corner", {0, 0}, HitZone::TopLeft},
        {"top edge", {250, 3}, HitZone::Top},
        {"top edge ends at 4", {250, 4}, HitZone::Caption},
        {"left edge", {3, 200}, HitZone::Left},
        {"left edge ends at 4", {4, 200}, HitZone::Client},
        {"right edge: 6 wide covers 5 px", {W - 5, 200}, HitZone::Right},
        {"right edge strict", {W - 6, 200}, HitZone::Client},
        {"bottom edge", {250, H - 5}, HitZone::Bottom},
        {"bottom edge strict", {250, H - 6}, HitZone::Client},
        {"top-right corner", {W - 1, 0}, HitZone::TopRight},
        {"bottom-left corner", {0, H - 1}, HitZone::BottomLeft},
        {"bottom-right corner", {W - 1, H - 1}, HitZone::BottomRight},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(shipped.window.HitTest(row.point), row.expected);
    }
}

TEST(HitTest, OnlyButtonOptionAndTextKeepPressesInTheBand) {
    LayoutBuild build = BuildLayout(std::string_view(
        "<Window caption='0,0,0,30'><HorizontalLayout>"
        "<Button width='10'/><Option width='10'/><Text width='10'/><Label width='10'/>"
        "<Edit width='10'/><RichEdit width='10'/><ScrollBar width='10'/><Control width='10'/>"
        "</HorizontalLayout></Window>"));
    ASSERT_TRUE(build.Ok());
    CUiManager manager;
    manager.Window() = build.document.window;
    manager.AttachRoot(std::move(build.document.root));
    manager.SetClientSize(Size{100, 50});
    manager.UpdateLayout();
    struct Row {
        const char* control;
        int x;
        HitZone expected;
    } rows[] = {
        {"Button", 5, HitZone::Client},   {"Option", 15, HitZone::Client},
        {"Text", 25, HitZone::Client},    {"Label", 35, HitZone::Caption},
        {"Edit", 45, HitZone::Caption},   {"RichEdit", 55, HitZone::Caption},
        {"ScrollBar", 65, HitZone::Caption}, {"Control", 75, HitZone::Caption},
        {"the layout itself", 95, HitZone::Caption},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        EXPECT_EQ(manager.HitTest(Point{row.x, 10}, false), row.expected);
        EXPECT_EQ(manager.HitTest(Point{row.x, 30}, false), HitZone::Client) << "below the band";
    }
}

TEST(HitTest, NoResizeZoneWhenMaximised) {
    CShippedWindow shipped(Size{500, 400});
    shipped.window.ShowWindow(ShowCommand::Maximize);
    shipped.window.Manager().UpdateLayout();
    const Rect work = shipped.backend.workArea;
    struct Row {
        const char* note;
        Point point;
        HitZone expected;
    } rows[] = {
        {"top-left corner is band", {0, 0}, HitZone::Caption},
        {"left edge below the band", {1, 200}, HitZone::Client},
        {"bottom-right corner", {work.Width() - 1, work.Height() - 1}, HitZone::Client},
        {"closebtn at the new right end", {work.Width() - 10, 10}, HitZone::Client},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(shipped.window.HitTest(row.point), row.expected);
    }
}

TEST(HitTest, InputBoxBeingEditedKeepsItsPresses) {
    CShippedWindow shipped(Size{500, 400});
    auto* input = dynamic_cast<CEdit*>(shipped.window.FindControl(skin::CONTROL_INPUT));
    ASSERT_NE(input, nullptr);
    Click(shipped.window.Manager(), Point{100, 40});
    ASSERT_TRUE(input->IsEditing());
    EXPECT_EQ(shipped.window.HitTest(Point{100, 28}), HitZone::Client);
    input->OnEditorClosed();
    EXPECT_EQ(shipped.window.HitTest(Point{100, 28}), HitZone::Caption);
}

TEST(HitTest, PressInTheBandMovesTheWindowInsteadOfReachingControls) {
    CShippedWindow shipped(Size{500, 400});
    shipped.backend.queue.push_back(WindowMessage::Pointer(MessageKind::PointerDown, Point{100, 26}));
    shipped.backend.queue.push_back(WindowMessage::Pointer(MessageKind::PointerDown, Point{0, 200}));
    EXPECT_EQ(RunMessageLoop(shipped.backend), MESSAGE_LOOP_DRAINED);
    EXPECT_EQ(shipped.backend.moves, 1);
    EXPECT_EQ(shipped.backend.resizes, std::vector<HitZone>{HitZone::Left});
    EXPECT_EQ(shipped.window.Manager().Focus(), nullptr) << "the input box was not pressed";
    EXPECT_FALSE(dynamic_cast<CEdit*>(shipped.window.FindControl(skin::CONTROL_INPUT))->IsEditing());
}

TEST(Dispatch, ButtonClickSequences) {
    struct Row {
        const char* note;
        std::vector<std::pair<MessageKind, Point>> events;
        std::vector<std::string> expected;
    };
    const Point in{470, 10};     // closebtn
    const Point out{300, 200};   // the result box
    const Point alsoIn{460, 5};  // closebtn, another pixel
    std::vector<Row> rows = {
        {"press and release inside", {{MessageKind::PointerDown, in}, {MessageKind::PointerUp, in}},
         {"click closebtn"}},
        {"release outside", {{MessageKind::PointerDown, in}, {MessageKind::PointerUp, out}}, {}},
        {"out and back in before the release",
         {{MessageKind::PointerDown, in}, {MessageKind::PointerMove, out},
          {MessageKind::PointerMove, alsoIn}, {MessageKind::PointerUp, alsoIn}},
         {"click closebtn"}},
        {"press outside, release inside", {{MessageKind::PointerDown, out}, {MessageKind::PointerUp, in}},
         {}},
        {"release without a press", {{MessageKind::PointerUp, in}}, {}},
        {"search button inside the caption band",
         {{MessageKind::PointerDown, {480, 26}}, {MessageKind::PointerUp, {480, 26}}},
         {"click btnSearch"}},
        {"input box inside the band drags instead",
         {{MessageKind::PointerDown, {100, 26}}, {MessageKind::PointerUp, {100, 26}}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CShippedWindow shipped(Size{500, 400});
        for (auto [kind, point] : row.events) {
            shipped.backend.queue.push_back(WindowMessage::Pointer(kind, point));
        }
        RunMessageLoop(shipped.backend);
        EXPECT_EQ(shipped.window.received, row.expected);
    }
}

TEST(Dispatch, PushedAndHotFollowThePointer) {
    CShippedWindow shipped(Size{500, 400});
    CUiManager& manager = shipped.window.Manager();
    CControl* close = shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON);
    manager.PointerMove(Point{470, 10});
    EXPECT_TRUE(close->IsHot());
    manager.PointerDown(Point{470, 10});
    EXPECT_TRUE(close->IsPushed());
    EXPECT_EQ(manager.Focus(), close);
    EXPECT_EQ(manager.Captured(), close);
    manager.PointerMove(Point{300, 200});
    EXPECT_FALSE(close->IsPushed());
    EXPECT_FALSE(close->IsHot());
    manager.PointerUp(Point{300, 200});
    EXPECT_EQ(manager.Captured(), nullptr);
}

TEST(Dispatch, DisabledOrHiddenButtonDoesNotClick) {
    CShippedWindow shipped(Size{500, 400});
    CControl* close = shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON);
    close->SetEnabled(false);
    Click(shipped.window.Manager(), Point{470, 10});
    EXPECT_TRUE(shipped.window.received.empty());
    EXPECT_FALSE(close->IsPushed());

    close->SetEnabled(true);
    shipped.window.Manager().PointerDown(Point{470, 10});
    close->SetVisible(false);  // hidden while pushed: capture is dropped without a click
    shipped.window.Manager().PointerUp(Point{470, 10});
    EXPECT_TRUE(shipped.window.received.empty());
}

TEST(Dispatch, KeysOnAFocusedButton) {
    CShippedWindow shipped(Size{500, 400});
    CUiManager& manager = shipped.window.Manager();
    manager.SetFocus(shipped.window.FindControl(skin::CONTROL_SEARCH_BUTTON));
    for (Key key : {Key::Space, Key::Return, Key::Other}) manager.KeyDown(key);
    EXPECT_EQ(shipped.window.received, (std::vector<std::string>{"click btnSearch", "click btnSearch"}));
}

TEST(Dispatch, TabOptionsSelectWithinTheirGroup) {
    CShippedWindow shipped(Size{500, 400});
    auto* list = dynamic_cast<COption*>(shipped.window.FindControl(skin::CONTROL_RESULT_TAB));
    auto* help = dynamic_cast<COption*>(shipped.window.FindControl(skin::CONTROL_HELP_TAB));
    ASSERT_TRUE(list && help);
    EXPECT_TRUE(list->IsSelected()) << "selected in the markup";
    EXPECT_FALSE(help->IsSelected());
    EXPECT_TRUE(shipped.window.received.empty()) << "the markup's selection notifies nobody";

    struct Row {
        const char* note;
        COption* pressed;
        std::vector<std::string> expected;
        bool listSelected;
    } rows[] = {
        {"the other option", help, {"click down_his", "selectchanged down_his"}, false},
        {"the selected option again", help, {"click down_his"}, false},
        {"back to the first", list, {"click down_list", "selectchanged down_list"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        shipped.window.received.clear();
        Click(shipped.window.Manager(), CentreOf(row.pressed));
        EXPECT_EQ(shipped.window.received, row.expected);
        EXPECT_EQ(list->IsSelected(), row.listSelected);
        EXPECT_EQ(help->IsSelected(), !row.listSelected);
    }
}

TEST(Dispatch, OptionWithoutGroupToggles) {
    LayoutBuild build = BuildLayout(std::string_view(
        "<Window><HorizontalLayout><Option name='o'/></HorizontalLayout></Window>"));
    CUiManager manager;
    struct Listener : INotifyListener {
        std::vector<std::string> seen;
        void Notify(const Notification& m) override { seen.push_back(m.type); }
    } listener;
    manager.AddNotifier(&listener);
    manager.AttachRoot(std::move(build.document.root));
    manager.SetClientSize(Size{50, 20});
    manager.UpdateLayout();
    auto* option = dynamic_cast<COption*>(manager.FindControl("o"));
    Click(manager, Point{5, 5});
    EXPECT_TRUE(option->IsSelected());
    Click(manager, Point{5, 5});
    EXPECT_FALSE(option->IsSelected());
    EXPECT_EQ(listener.seen,
              (std::vector<std::string>{"click", "selectchanged", "click", "selectchanged"}));
}

TEST(Dispatch, WebBrowserIsCreatedAtItsFirstLayout) {
    CShippedWindow shipped(Size{500, 400});
    auto* browser = dynamic_cast<CWebBrowser*>(shipped.window.FindControl(skin::CONTROL_HELP_BROWSER));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->HomePage(), Utf8ToUtf16(TAVRIN_HELP_PAGE)) << "the build setting";
    // A home page of its own, so that navigation is seen whatever the build configured.
    const std::u16string home = u"https://help.test/home/help?type=tavrin";
    browser->SetAttribute("homepage", "https://help.test/home/help?type=tavrin", nullptr);
    EXPECT_FALSE(browser->IsCreated());
    EXPECT_TRUE(shipped.backend.browserCalls.empty());

    Click(shipped.window.Manager(), CentreOf(shipped.window.FindControl(skin::CONTROL_HELP_TAB)));
    auto* tab = dynamic_cast<CTabLayout*>(shipped.window.FindControl(skin::CONTROL_PAGES));
    ASSERT_TRUE(tab->SelectItem(1));
    EXPECT_FALSE(browser->IsCreated()) << "not before the page is laid out";
    test::CRecordingPainter painter;
    shipped.window.Paint(painter);
    EXPECT_FALSE(browser->IsCreated()) << "painting never lays out";
    shipped.window.UpdateLayout();
    ASSERT_TRUE(browser->IsCreated());
    ASSERT_EQ(shipped.backend.browserCalls.size(), 2u);
    EXPECT_EQ(shipped.backend.browserCalls[0].what, "create");
    EXPECT_EQ(shipped.backend.browserCalls[0].area, (Rect{8, 87, 492, 368}));
    EXPECT_EQ(shipped.backend.browserCalls[1].what, "navigate");
    EXPECT_EQ(shipped.backend.browserCalls[1].text, home);

    tab->SelectItem(0);
    shipped.window.Manager().UpdateLayout();
    tab->SelectItem(1);
    shipped.window.Manager().UpdateLayout();
    const std::vector<std::string> expected = {"create", "navigate", "hide", "show", "place"};
    ASSERT_EQ(shipped.backend.browserCalls.size(), expected.size()) << "created and navigated once";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shipped.backend.browserCalls[i].what, expected[i]) << "call " << i;
    }
}

TEST(Dispatch, EditorOpensOnPressOrTabAndClosesWhenFocusLeaves) {
    CShippedWindow shipped(Size{500, 400});
    auto* input = dynamic_cast<CEdit*>(shipped.window.FindControl(skin::CONTROL_INPUT));
    CUiManager& manager = shipped.window.Manager();
    auto& calls = shipped.backend.lineEditorCalls;
    calls.clear();

    Click(manager, Point{100, 40});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "open");
    EXPECT_EQ(calls[0].area, (Rect{5 + 7, 24 + 3, 467 - 4, 52 - 3})) << "rect minus textpadding (7 on the left, clear of the border)";
    EXPECT_EQ(calls[0].text, input->Text());

    input->OnEditorTextChanged(u"张三 男 1992年12月3日19点");
    EXPECT_EQ(input->Text(), u"张三 男 1992年12月3日19点");
    input->OnEditorTextChanged(std::u16string(300, u'x'));
    EXPECT_EQ(input->Text().size(), static_cast<std::size_t>(EDIT_MAX_CHARS_DEFAULT));

    Click(manager, Point{480, 40});  // the search button takes the focus
    EXPECT_FALSE(input->IsEditing());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].what, "close");

    for (int i = 0; i < 5; ++i) manager.KeyDown(Key::Tab);  // from the search button over the four tab options
    EXPECT_EQ(manager.Focus()->Name(), "txtPlan");
    // The strip's four buttons, then logo, max, min, close (the window takes those out of
    // the order; the toolkit does not), then the input.
    for (int i = 0; i < 9; ++i) manager.KeyDown(Key::Tab);
    EXPECT_EQ(manager.Focus(), input);
    EXPECT_TRUE(input->IsEditing());
}

TEST(Dispatch, ScrollBarButtonsAndBackgroundScroll) {
    CShippedWindow shipped(Size{500, 400});
    auto* plan = dynamic_cast<CRichEdit*>(shipped.window.FindControl(skin::CONTROL_RESULT));
    const Rect pos = plan->Pos();
    plan->SetContentSize(Size{pos.Width() + 1000, 10});
    CUiManager& manager = shipped.window.Manager();
    manager.UpdateLayout();
    CScrollBar* bar = plan->HorizontalScrollBar();
    const int y = pos.bottom - 8;
    const int page = pos.Width();
    struct Row {
        const char* note;
        int x;
        int expectedPos;
    } rows[] = {
        {"button2", pos.right - 8, SCROLLBAR_LINE_STEP},
        {"button2 again", pos.right - 8, 2 * SCROLLBAR_LINE_STEP},
        {"button1", pos.left + 8, SCROLLBAR_LINE_STEP},
        {"background after the thumb: a page on", pos.right - 20, SCROLLBAR_LINE_STEP + page},
        {"button1 steps back a line", pos.left + 8, page},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Click(manager, Point{row.x, y});
        EXPECT_EQ(bar->ScrollPos(), row.expectedPos);
    }
    // Dragging the thumb by its whole travel scrolls the whole range.
    bar->SetScrollPos(0);
    const Rect thumb = bar->PartRect(SCROLL_PART_THUMB);
    const int travel = pos.Width() - 2 * SCROLLBAR_THICKNESS - thumb.Width();
    manager.PointerMove(Point{thumb.left + 1, y});
    manager.PointerDown(Point{thumb.left + 1, y});
    manager.PointerMove(Point{thumb.left + 1 + travel / 2, y});
    EXPECT_EQ(bar->ScrollPos(), travel / 2 * 1000 / travel);
    manager.PointerMove(Point{thumb.left + 1 + travel, y});
    EXPECT_EQ(bar->ScrollPos(), 1000);
    manager.PointerUp(Point{thumb.left + 1 + travel, y});

    bar->SetScrollPos(-5);
    EXPECT_EQ(bar->ScrollPos(), 0);
    bar->SetScrollPos(1 << 30);
    EXPECT_EQ(bar->ScrollPos(), 1000);
}

TEST(Dispatch, EscapeClosesTheWindowAlsoFromAnEdit) {
    CShippedWindow shipped(Size{500, 400});
    Click(shipped.window.Manager(), Point{100, 40});
    shipped.backend.PostKey(Key::Return);
    shipped.backend.PostKey(Key::Escape);
    EXPECT_EQ(RunMessageLoop(shipped.backend), MESSAGE_LOOP_DRAINED);
    EXPECT_TRUE(shipped.backend.destroyed);
    EXPECT_EQ(shipped.window.finalCalls, 1);
    EXPECT_TRUE(shipped.window.received.empty()) << "Enter does nothing";
}

TEST(Dispatch, NoRootControlFindsNothing) {
    CUiManager manager;
    manager.SetClientSize(Size{100, 100});
    manager.Window().caption = Rect{0, 0, 0, 30};
    Click(manager, Point{10, 10});
    manager.KeyDown(Key::Tab);
    manager.KeyDown(Key::Space);
    manager.PointerLeave();
    test::CRecordingPainter painter;
    manager.UpdateLayout();
    manager.Paint(painter, Rect{0, 0, 100, 100});
    EXPECT_EQ(manager.FindControl(Point{10, 10}), nullptr);
    EXPECT_EQ(manager.HitTest(Point{10, 10}, false), HitZone::Client);
    EXPECT_TRUE(painter.calls.empty());
}

TEST(NotifyMap, DerivedEntriesFirstThenTheBase) {
    std::vector<std::string> log;
    CNotifyMap base;
    base.Add("click", "", [&log](const Notification&) { log.push_back("base click"); });
    CNotifyMap derived(&base);
    derived.Add("click", "closebtn", [&log](const Notification&) { log.push_back("derived close"); });
    derived.Add("selectchanged", "", [&log](const Notification&) { log.push_back("derived select"); });

    CControl closeBtn, other;
    closeBtn.SetName(skin::CONTROL_CLOSE_BUTTON);
    other.SetName("CLOSEBTN");
    struct Row {
        const char* type;
        CControl* sender;
        const char* expected;  // nullptr: unhandled
    } rows[] = {
        {"click", &closeBtn, "derived close"},
        {"click", &other, "base click"},
        {"selectchanged", &other, "derived select"},
        {"Click", &closeBtn, nullptr},
        {"windowinit", &closeBtn, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.sender->Name());
        log.clear();
        Notification message{row.sender, row.type};
        EXPECT_EQ(derived.Dispatch(message), row.expected != nullptr);
        EXPECT_EQ(log, row.expected ? std::vector<std::string>{row.expected} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tavrin::ui
