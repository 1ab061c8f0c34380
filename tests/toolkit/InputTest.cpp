// Input beyond a plain press and release: double clicks, buttons, modifiers, wheel, key
// release and text, lost capture, the desktop's own moves and state changes, cursor shapes and
// the timers behind a held scroll-bar arrow.
#include <gtest/gtest.h>

#include "skin/SkinControls.h"
#include "tests/toolkit/TestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/markup/MarkupBuilder.h"

namespace tavrin::ui {
namespace {

using test::CShippedWindow;

WindowMessage Press(MessageKind kind, Point at, PointerButton button = PointerButton::Left) {
    WindowMessage m = WindowMessage::Pointer(kind, at);
    m.button = button;
    return m;
}

void Deliver(CShippedWindow& shipped, std::initializer_list<WindowMessage> messages) {
    for (const WindowMessage& m : messages) shipped.backend.PostWindowMessage(m);
    RunMessageLoop(shipped.backend);
}

TEST(Input, DoubleClickOnTheCaptionBandMaximisesAndRestores) {
    CShippedWindow shipped(Size{500, 400});
    shipped.window.ShowWindow(ShowCommand::Show);
    const Point band{200, 10};
    Deliver(shipped, {Press(MessageKind::PointerDown, band), Press(MessageKind::PointerUp, band),
                      Press(MessageKind::PointerDoubleClick, band), Press(MessageKind::PointerUp, band)});
    EXPECT_EQ(shipped.window.State(), ShowState::Maximized);
    EXPECT_EQ(shipped.window.Manager().ClientSize(), (Size{1920, 1040})) << "the work area";
    EXPECT_EQ(shipped.backend.moves, 1) << "the first press moves, the second does not";

    const Point maximisedBand{900, 10};
    Deliver(shipped, {Press(MessageKind::PointerDoubleClick, maximisedBand)});
    EXPECT_EQ(shipped.window.State(), ShowState::Normal);
    EXPECT_EQ(shipped.window.Manager().ClientSize(), (Size{500, 400}));
    EXPECT_EQ(shipped.window.states, (std::vector<ShowState>{ShowState::Maximized, ShowState::Normal}))
        << "created visible: Normal from the start";

    Deliver(shipped, {Press(MessageKind::PointerDoubleClick, Point{0, 200})});
    EXPECT_EQ(shipped.window.State(), ShowState::Normal) << "a double click on an edge does nothing";
    EXPECT_TRUE(shipped.backend.resizes.empty());
}

TEST(Input, PressesByButtonAndDoubleClicksOnControls) {
    const Point close{470, 10};
    const Point band{200, 10};
    struct Row {
        const char* note;
        std::vector<WindowMessage> messages;
        std::vector<std::string> clicks;
        int moves;
    } rows[] = {
        {"a double click on a button clicks twice",
         {Press(MessageKind::PointerDown, close), Press(MessageKind::PointerUp, close),
          Press(MessageKind::PointerDoubleClick, close), Press(MessageKind::PointerUp, close)},
         {"click closebtn", "click closebtn"}, 0},
        {"the right button clicks nothing",
         {Press(MessageKind::PointerDown, close, PointerButton::Right),
          Press(MessageKind::PointerUp, close, PointerButton::Right)},
         {}, 0},
        {"a right release does not end a left press",
         {Press(MessageKind::PointerDown, close), Press(MessageKind::PointerUp, close, PointerButton::Right),
          Press(MessageKind::PointerUp, close)},
         {"click closebtn"}, 0},
        {"the middle button does not move the window",
         {Press(MessageKind::PointerDown, band, PointerButton::Middle)}, {}, 0},
        {"the left button does", {Press(MessageKind::PointerDown, band)}, {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        CShippedWindow shipped(Size{500, 400});
        for (const WindowMessage& m : row.messages) shipped.backend.PostWindowMessage(m);
        RunMessageLoop(shipped.backend);
        EXPECT_EQ(shipped.window.received, row.clicks);
        EXPECT_EQ(shipped.backend.moves, row.moves);
    }
}

TEST(Input, ShiftTabMovesTheFocusBackwards) {
    CShippedWindow shipped(Size{500, 400});
    CUiManager& manager = shipped.window.Manager();
    // Tab stops in document order: logo, maxbtn, minbtn, closebtn, txtInput, btnSearch,
    // down_list, down_his, txtPlan (restorebtn is hidden).
    manager.SetFocus(shipped.window.FindControl(skin::CONTROL_SEARCH_BUTTON));
    struct Row {
        unsigned modifiers;
        const char* expected;
    } rows[] = {
        {MODIFIER_SHIFT, "txtInput"}, {MODIFIER_SHIFT, "closebtn"}, {MODIFIER_NONE, "txtInput"},
        {MODIFIER_CONTROL, "btnSearch"}, {MODIFIER_SHIFT, "txtInput"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        shipped.backend.PostKey(Key::Tab, row.modifiers);
        RunMessageLoop(shipped.backend);
        ASSERT_NE(manager.Focus(), nullptr);
        EXPECT_EQ(manager.Focus()->Name(), row.expected);
    }
    manager.SetFocus(shipped.window.FindControl(skin::CONTROL_RESULT));
    manager.KeyDown(Key::Tab, MODIFIER_SHIFT);
    EXPECT_EQ(manager.Focus()->Name(), "down_set");
    manager.SetFocus(nullptr);
    manager.KeyDown(Key::Tab, MODIFIER_SHIFT);
    EXPECT_EQ(manager.Focus()->Name(), "btnPrint") << "from nowhere backwards: the last stop";
}

TEST(Input, LostCaptureLeavesNoButtonPushed) {
    for (MessageKind kind : {MessageKind::Deactivate, MessageKind::CaptureLost}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CShippedWindow shipped(Size{500, 400});
        CControl* close = shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON);
        const Point on{470, 10};
        Deliver(shipped, {WindowMessage::Pointer(MessageKind::PointerMove, on),
                          Press(MessageKind::PointerDown, on)});
        ASSERT_TRUE(close->IsPushed());
        Deliver(shipped, {WindowMessage::Of(kind)});
        EXPECT_FALSE(close->IsPushed());
        EXPECT_FALSE(close->IsHot());
        EXPECT_EQ(shipped.window.Manager().Captured(), nullptr);
        Deliver(shipped, {Press(MessageKind::PointerUp, on)});
        EXPECT_TRUE(shipped.window.received.empty()) << "the release after it clicks nothing";
    }
}

TEST(Input, TheDesktopsMovesAndStateChanges) {
    CShippedWindow shipped(Size{500, 400});
    CWindowImplBase& window = shipped.window;
    window.CenterWindow();
    window.ShowWindow(ShowCommand::Show);
    WindowMessage moved = WindowMessage::Of(MessageKind::Move);
    moved.point = Point{100, 50};
    Deliver(shipped, {moved});
    EXPECT_EQ(window.WindowRect(), (Rect{100, 50, 600, 450})) << "the size kept";

    auto desktop = [](ShowState state) {
        WindowMessage m = WindowMessage::Of(MessageKind::StateChange);
        m.state = state;
        return m;
    };
    // A minimise from the task bar, then a restore from it.
    Deliver(shipped, {desktop(ShowState::Minimized)});
    EXPECT_EQ(window.State(), ShowState::Minimized);
    Deliver(shipped, {desktop(ShowState::Normal)});
    EXPECT_EQ(window.State(), ShowState::Normal);
    // A window manager's maximise: the program's restore returns to where it was moved.
    Deliver(shipped, {desktop(ShowState::Maximized), desktop(ShowState::Maximized)});
    window.ShowWindow(ShowCommand::Restore);
    EXPECT_EQ(window.WindowRect(), (Rect{100, 50, 600, 450}));
    EXPECT_EQ(shipped.window.states,
              (std::vector<ShowState>{ShowState::Minimized, ShowState::Normal, ShowState::Maximized,
                                      ShowState::Normal}))
        << "each change told once";
    EXPECT_EQ(shipped.backend.showStates,
              (std::vector<ShowState>{ShowState::Normal, ShowState::Normal}))
        << "the desktop's own changes are not asked of the backend again";
}

// A platform that reports its own moves and sizes at once, inside the call that made them.
class CEchoingBackend : public CHeadlessBackend {
public:
    void MoveWindow(const Rect& rect) override {
        CHeadlessBackend::MoveWindow(rect);
        if (Target() == nullptr) return;
        WindowMessage moved = WindowMessage::Of(MessageKind::Move);
        moved.point = Point{rect.left, rect.top};
        DeliverMessage(*Target(), moved);
        WindowMessage resized = WindowMessage::Of(MessageKind::Resize);
        resized.size = Size{rect.Width(), rect.Height()};
        DeliverMessage(*Target(), resized);
    }
};

TEST(Input, RestoreReturnsToTheNormalRectangleWhenThePlatformReportsMovesAtOnce) {
    CEchoingBackend backend;
    CResourceRegistry resources{skin::ProgramResources()};
    test::CTestWindow window(backend, resources);
    ASSERT_TRUE(window.Create(test::TestWindowParams(u"t", Rect{0, 0, 500, 400})));
    window.CenterWindow();
    const Rect normal = window.WindowRect();
    window.ShowWindow(ShowCommand::Maximize);
    EXPECT_EQ(window.WindowRect(), backend.workArea);
    window.ShowWindow(ShowCommand::Restore);
    EXPECT_EQ(window.WindowRect(), normal);
    EXPECT_EQ(backend.windowRect, normal);
    EXPECT_EQ(window.states, (std::vector<ShowState>{ShowState::Maximized, ShowState::Normal}));
}

TEST(Input, CursorShapes) {
    CShippedWindow shipped(Size{500, 400});
    const int W = 500, H = 400;
    struct Row {
        const char* note;
        Point point;
        CursorShape expected;
    } rows[] = {
        {"top-left corner", {0, 0}, CursorShape::SizeDiagonalDown},
        {"bottom-right corner", {W - 1, H - 1}, CursorShape::SizeDiagonalDown},
        {"top-right corner", {W - 1, 0}, CursorShape::SizeDiagonalUp},
        {"bottom-left corner", {0, H - 1}, CursorShape::SizeDiagonalUp},
        {"top edge", {250, 2}, CursorShape::SizeVertical},
        {"bottom edge", {250, H - 2}, CursorShape::SizeVertical},
        {"left edge", {2, 200}, CursorShape::SizeHorizontal},
        {"right edge", {W - 2, 200}, CursorShape::SizeHorizontal},
        {"the caption band", {200, 10}, CursorShape::Arrow},
        {"closebtn", {470, 10}, CursorShape::Hand},
        {"a tab option", {60, 67}, CursorShape::Hand},
        {"the input box", {100, 40}, CursorShape::IBeam},
        {"the input box inside the band drags", {100, 26}, CursorShape::Arrow},
        {"the result box", {250, 200}, CursorShape::IBeam},
        {"the status strip", {250, 385}, CursorShape::Arrow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Deliver(shipped, {WindowMessage::Pointer(MessageKind::PointerMove, row.point)});
        ASSERT_FALSE(shipped.backend.cursors.empty());
        EXPECT_EQ(shipped.backend.cursors.back(), row.expected);
    }
    shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON)->SetEnabled(false);
    EXPECT_EQ(shipped.window.CursorAt(Point{470, 10}), CursorShape::Arrow) << "disabled";
}

// The result box holding a line 1000 px wider than itself: its scroll bar shows.
CScrollBar* OverflowResultBox(CShippedWindow& shipped) {
    auto* plan = dynamic_cast<CRichEdit*>(shipped.window.FindControl(skin::CONTROL_RESULT));
    plan->SetContentSize(Size{plan->Pos().Width() + 1000, 10});
    shipped.window.UpdateLayout();
    return plan->HorizontalScrollBar();
}

TEST(Input, AHeldScrollBarArrowRepeats) {
    CShippedWindow shipped(Size{500, 400});
    CScrollBar* bar = OverflowResultBox(shipped);
    ASSERT_TRUE(bar->IsVisible());
    const Rect pos = shipped.window.FindControl(skin::CONTROL_RESULT)->Pos();
    const Point arrow{pos.right - 8, pos.bottom - 8};
    const Point away{pos.left + 100, pos.top + 20};
    Deliver(shipped, {WindowMessage::Pointer(MessageKind::PointerMove, arrow), Press(MessageKind::PointerDown, arrow)});
    EXPECT_EQ(bar->ScrollPos(), SCROLLBAR_LINE_STEP) << "one step at the press";
    ASSERT_EQ(shipped.backend.timers.size(), 1u);
    const auto [timerId, interval] = *shipped.backend.timers.begin();
    EXPECT_EQ(interval, SCROLLBAR_REPEAT_MS);

    auto tick = [&](int count) {
        for (int i = 0; i < count; ++i) {
            WindowMessage m = WindowMessage::Of(MessageKind::Timer);
            m.timerId = timerId;
            shipped.backend.PostWindowMessage(m);
        }
        RunMessageLoop(shipped.backend);
    };
    tick(SCROLLBAR_REPEAT_DELAY_TICKS - 1);
    EXPECT_EQ(bar->ScrollPos(), SCROLLBAR_LINE_STEP) << "not before the delay";
    tick(3);
    EXPECT_EQ(bar->ScrollPos(), 4 * SCROLLBAR_LINE_STEP) << "then a step per tick";
    Deliver(shipped, {WindowMessage::Pointer(MessageKind::PointerMove, away)});
    tick(2);
    EXPECT_EQ(bar->ScrollPos(), 4 * SCROLLBAR_LINE_STEP) << "paused while the pointer is off the arrow";
    Deliver(shipped, {WindowMessage::Pointer(MessageKind::PointerMove, arrow)});
    tick(1);
    EXPECT_EQ(bar->ScrollPos(), 5 * SCROLLBAR_LINE_STEP);
    Deliver(shipped, {Press(MessageKind::PointerUp, arrow)});
    EXPECT_TRUE(shipped.backend.timers.empty()) << "stopped at the release";
    tick(1);
    EXPECT_EQ(bar->ScrollPos(), 5 * SCROLLBAR_LINE_STEP) << "a late tick finds nothing";
}

TEST(Input, WheelScrollsTheBarOfTheControlUnderThePointer) {
    CShippedWindow shipped(Size{500, 400});
    CScrollBar* bar = OverflowResultBox(shipped);
    const Rect pos = shipped.window.FindControl(skin::CONTROL_RESULT)->Pos();
    auto wheel = [](Point at, int delta) {
        WindowMessage m = WindowMessage::Pointer(MessageKind::Wheel, at);
        m.wheelDelta = delta;
        return m;
    };
    const Point inside{pos.left + 50, pos.top + 50};
    struct Row {
        const char* note;
        WindowMessage message;
        int expectedPos;
    } rows[] = {
        {"a notch towards the user scrolls on", wheel(inside, -WHEEL_NOTCH), 3 * SCROLLBAR_LINE_STEP},
        {"a notch away scrolls back", wheel(inside, WHEEL_NOTCH), 0},
        {"never before the start", wheel(inside, WHEEL_NOTCH), 0},
        {"over the bar itself", wheel(Point{pos.left + 50, pos.bottom - 4}, -2 * WHEEL_NOTCH),
         6 * SCROLLBAR_LINE_STEP},
        {"over the tab bar: nothing to scroll", wheel(Point{300, 67}, -WHEEL_NOTCH), 6 * SCROLLBAR_LINE_STEP},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        Deliver(shipped, {row.message});
        EXPECT_EQ(bar->ScrollPos(), row.expectedPos);
    }
}

// A control that writes down the keyboard events it gets.
class CKeyLog : public CControl {
public:
    bool IsTabStop() const override { return true; }
    void DoEvent(const ControlEvent& event) override {
        if (event.kind == EventKind::KeyDown) log.push_back("down " + std::to_string(event.modifiers));
        if (event.kind == EventKind::KeyUp) log.push_back("up");
        if (event.kind == EventKind::Text) log.push_back("text " + Utf16ToUtf8(event.text));
        CControl::DoEvent(event);
    }
    std::vector<std::string> log;
};

TEST(Input, KeyReleaseAndTextReachTheFocusedControl) {
    CUiManager manager;
    auto root = std::make_unique<CHorizontalLayout>();
    auto* log = static_cast<CKeyLog*>(root->Add(std::make_unique<CKeyLog>()));
    manager.AttachRoot(std::move(root));
    manager.TextInput(u"无焦点");
    manager.KeyDown(Key::Space);
    EXPECT_TRUE(log->log.empty()) << "no focus, nobody told";
    manager.SetFocus(log);
    manager.KeyDown(Key::Space, MODIFIER_CONTROL);
    manager.KeyUp(Key::Space);
    manager.TextInput(u"张三");
    manager.TextInput(u"");
    EXPECT_EQ(log->log, (std::vector<std::string>{"down 2", "up", "text 张三"}));
}

}  // namespace
}  // namespace tavrin::ui
