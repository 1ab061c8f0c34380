// How a frame comes about: the loop, layout asked for and run before painting (never inside
// it), and invalidated rectangles that paint only what they cover.
#include <gtest/gtest.h>

#include "skin/SkinControls.h"
#include "tests/toolkit/TestSupport.h"
#include "toolkit/controls/Container.h"

namespace tavrin::ui {
namespace {

using test::CRecordingPainter;
using test::CShippedWindow;

TEST(Frame, QuitEndsTheLoopAfterWhatWasWaiting) {
    CShippedWindow shipped(Size{500, 400});
    shipped.backend.PostPointerClick(Point{470, 10});  // closebtn
    shipped.window.PostQuitMessage(3);
    shipped.backend.PostPointerClick(Point{470, 10});
    EXPECT_EQ(RunMessageLoop(shipped.backend), 3);
    EXPECT_EQ(shipped.window.received, std::vector<std::string>{"click closebtn"});
    EXPECT_EQ(RunMessageLoop(shipped.backend), MESSAGE_LOOP_DRAINED) << "the rest is still queued";
    EXPECT_EQ(shipped.window.received.size(), 2u);
}

TEST(Frame, LayoutIsAskedForAndRunsOutsidePainting) {
    CShippedWindow shipped(Size{500, 400});
    CHeadlessBackend& backend = shipped.backend;
    CControl* tabs = shipped.window.FindControl(skin::CONTROL_PAGES);
    const Rect before = tabs->Pos();
    const int asked = backend.layoutRequests;

    // A new size asks for one layout, however many changes follow before it runs.
    WindowMessage resize = WindowMessage::Of(MessageKind::Resize);
    resize.size = Size{600, 450};
    shipped.window.HandleMessage(resize);
    shipped.window.FindControl(skin::CONTROL_RESTORE_BUTTON)->SetVisible(true);
    EXPECT_EQ(backend.layoutRequests, asked + 1);

    CRecordingPainter painter;
    shipped.window.Paint(painter);
    EXPECT_EQ(tabs->Pos(), before) << "a paint draws the last layout";
    EXPECT_TRUE(shipped.window.Manager().IsLayoutDirty());

    backend.RenderFrame(painter);
    EXPECT_FALSE(shipped.window.Manager().IsLayoutDirty());
    EXPECT_EQ(tabs->Pos().right, 600 - 5) << "laid out at the new width before the frame";

    // The loop lays out before it moves on, as a backend does before its next frame.
    shipped.window.FindControl(skin::CONTROL_RESTORE_BUTTON)->SetVisible(false);
    EXPECT_TRUE(shipped.window.Manager().IsLayoutDirty());
    backend.PostWindowMessage(WindowMessage::Pointer(MessageKind::PointerMove, Point{1, 1}));
    RunMessageLoop(backend);
    EXPECT_FALSE(shipped.window.Manager().IsLayoutDirty());
}

TEST(Frame, HoverInvalidatesOnlyTheButton) {
    CShippedWindow shipped(Size{500, 400});
    CUiManager& manager = shipped.window.Manager();
    const Rect close = shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON)->Pos();
    const Rect search = shipped.window.FindControl(skin::CONTROL_SEARCH_BUTTON)->Pos();
    const Rect plan = shipped.window.FindControl(skin::CONTROL_RESULT)->Pos();
    struct Row {
        const char* note;
        Point to;
        std::vector<Rect> expected;
    } rows[] = {
        {"onto closebtn", {470, 10}, {close}},
        {"from closebtn onto the search button", {480, 38}, {close, search}},
        {"off it onto the result box", {250, 200}, {search, plan}},
        {"within the result box", {260, 210}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        shipped.backend.invalidated.clear();
        manager.PointerMove(row.to);
        EXPECT_EQ(shipped.backend.invalidated, row.expected);
    }
    shipped.backend.invalidated.clear();
    manager.Invalidate(Rect{480, 380, 900, 900});
    EXPECT_EQ(shipped.backend.invalidated, std::vector<Rect>{(Rect{480, 380, 500, 400})})
        << "cut to the client area";
    manager.Invalidate(Rect{600, 0, 700, 10});
    EXPECT_EQ(shipped.backend.invalidated.size(), 1u) << "nothing outside the window";
}

TEST(Frame, PaintingARectangleDrawsOnlyTheControlsItMeets) {
    CShippedWindow shipped(Size{500, 400});
    const Rect close = shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON)->Pos();
    CRecordingPainter whole, part;
    shipped.window.Paint(whole);
    shipped.window.Paint(part, close);
    EXPECT_LT(part.calls.size(), whole.calls.size() / 2);
    // The close button's own cell, and nothing of the controls far from it.
    bool sawCloseCell = false;
    for (const auto& call : part.calls) {
        if (call.what == "bitmap" && call.area == close) sawCloseCell = call.source == Rect{0, 60, 41, 80};
        EXPECT_NE(call.text, u"排盘结果") << "the tab bar is not under the rectangle";
    }
    EXPECT_TRUE(sawCloseCell);
    CRecordingPainter none;
    shipped.window.Paint(none, Rect{600, 600, 700, 700});
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace
}  // namespace tavrin::ui
