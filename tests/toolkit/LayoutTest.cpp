// The layout engine on small trees and on the shipped skin.
#include <gtest/gtest.h>

#include <memory>

#include "skin/SkinControls.h"
#include "tests/toolkit/TestSupport.h"
#include "toolkit/controls/Container.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/markup/MarkupBuilder.h"

namespace tavrin::ui {
namespace {

// A manager holding the tree of `xml`, laid out at `size`.
std::unique_ptr<CUiManager> LaidOut(const std::string& xml, Size size) {
    LayoutBuild build = BuildLayout(std::string_view(xml));
    EXPECT_TRUE(build.Ok()) << build.message;
    auto manager = std::make_unique<CUiManager>();
    manager->SetFonts(build.document.fonts, build.document.defaultFont);
    manager->AttachRoot(std::move(build.document.root));
    manager->SetClientSize(size);
    manager->UpdateLayout();
    return manager;
}

struct LayoutRow {
    const char* note;
    std::string children;             // elements named c0, c1, ...
    std::vector<Rect> expected;       // of c0, c1, ...
};

void CheckRows(const std::string& open, const std::string& close, const std::vector<LayoutRow>& rows,
               Size size) {
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.note);
        auto manager = LaidOut("<Window>" + open + row.children + close + "</Window>", size);
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            SCOPED_TRACE("c" + std::to_string(i));
            CControl* c = manager->FindControl("c" + std::to_string(i));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Pos(), row.expected[i]);
        }
    }
}

TEST(HorizontalLayout, SharesWhatTheFixedChildrenLeave) {
    const int W = 100, H = 50;
    std::vector<LayoutRow> rows = {
        {"two flexible halves", "<Control name='c0'/><Control name='c1'/>",
         {{0, 0, 50, H}, {50, 0, W, H}}},
        {"the last flexible child takes the remainder",
         "<Control name='c0'/><Control name='c1'/><Control name='c2'/>",
         {{0, 0, 33, H}, {33, 0, 66, H}, {66, 0, W, H}}},
        {"what an earlier one lost to maxwidth is not lost",
         "<Control name='c0' maxwidth='20'/><Control name='c1'/>",
         {{0, 0, 20, H}, {20, 0, W, H}}},
        {"minwidth beats the share", "<Control name='c0' minwidth='60'/><Control name='c1'/>",
         {{0, 0, 60, H}, {60, 0, W, H}}},
        {"fixed then flexible", "<Control name='c0' width='30'/><Control name='c1'/>",
         {{0, 0, 30, H}, {30, 0, W, H}}},
        {"width and height clamped to max, top aligned",
         "<Control name='c0'/><Button name='c1' width='120' height='45' maxwidth='28' maxheight='28'/>",
         {{0, 0, W - 28, H}, {W - 28, 0, W, 28}}},
        {"fixed width below minwidth", "<Control name='c0' width='5' minwidth='10'/>",
         {{0, 0, 10, H}}},
        {"padding moves the child and is taken from the rest",
         "<Control name='c0' width='20' padding='5,2,5,2'/><Control name='c1'/>",
         {{5, 2, 25, H - 2}, {30, 0, W, H}}},
        {"an invisible child takes no space",
         "<Control name='c0'/><Control name='c1' visible='false' width='40'/><Control name='c2'/>",
         {{0, 0, 50, H}, {}, {50, 0, W, H}}},
        {"fixed children wider than the layout leave the flexible one nothing",
         "<Control name='c0' width='150'/><Control name='c1'/>",
         {{0, 0, 150, H}, {150, 0, 150, H}}},
    };
    CheckRows("<HorizontalLayout>", "</HorizontalLayout>", rows, Size{W, H});

    std::vector<LayoutRow> padded = {
        // Inner width 100 - 3 - 3 = 94; less one gap of 10 leaves 42 each.
        {"childpadding 10 between two children", "<Control name='c0'/><Control name='c1'/>",
         {{3, 5, 3 + 42, H - 5}, {3 + 42 + 10, 5, W - 3, H - 5}}},
    };
    CheckRows("<HorizontalLayout childpadding='10' inset='3,5,3,5'>", "</HorizontalLayout>", padded,
              Size{W, H});
}

TEST(VerticalLayout, TextControlsWithoutHeightTakeTheirFontHeight) {
    const int W = 80, H = 200;
    // Font size 12 (the built-in default): Label +4, Button and Option +8, Edit +6.
    std::vector<LayoutRow> rows = {
        {"label, button, option, edit, then a flexible container",
         "<Label name='c0'/><Button name='c1'/><Option name='c2'/><Edit name='c3'/>"
         "<Container name='c4'/>",
         {{0, 0, W, 16}, {0, 16, W, 36}, {0, 36, W, 56}, {0, 56, W, 74}, {0, 74, W, H}}},
        {"rich edit and browser are flexible", "<RichEdit name='c0'/><WebBrowser name='c1'/>",
         {{0, 0, W, 100}, {0, 100, W, H}}},
        {"a height wins over the font", "<Label name='c0' height='30'/><Control name='c1'/>",
         {{0, 0, W, 30}, {0, 30, W, H}}},
    };
    CheckRows("<VerticalLayout>", "</VerticalLayout>", rows, Size{W, H});

    auto manager = LaidOut("<Window><Font name='Arial' size='20' default='true'/>"
                           "<VerticalLayout><Label name='c0' font='5'/></VerticalLayout></Window>",
                           Size{W, H});
    EXPECT_EQ(manager->FindControl("c0")->Pos(), (Rect{0, 0, W, 24}))
        << "font 5 is out of range: the default font, 20 px";
}

TEST(TabLayout, OnlyTheCurrentPageIsLaidOut) {
    auto manager = LaidOut("<Window><TabLayout name='tab' inset='1,1,1,1'>"
                           "<Container name='p0' visible='false'/><Container name='p1'/>"
                           "<Container name='p2'/></TabLayout></Window>",
                           Size{100, 60});
    auto* tab = dynamic_cast<CTabLayout*>(manager->FindControl("tab"));
    ASSERT_NE(tab, nullptr);
    // Children are added before their own attributes, so p0 was visible when added.
    EXPECT_EQ(tab->CurrentIndex(), 0);
    EXPECT_FALSE(manager->FindControl("p1")->IsVisible());
    EXPECT_FALSE(manager->FindControl("p2")->IsVisible());

    EXPECT_TRUE(tab->SelectItem(2));
    EXPECT_TRUE(manager->IsLayoutDirty());
    manager->UpdateLayout();
    EXPECT_EQ(manager->FindControl("p2")->Pos(), (Rect{1, 1, 99, 59}));
    EXPECT_EQ(manager->FindControl("p1")->Pos(), (Rect{})) << "never laid out";
    EXPECT_FALSE(manager->FindControl("p0")->IsVisible());
    for (int bad : {-1, 3, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(tab->SelectItem(bad));
        EXPECT_EQ(tab->CurrentIndex(), 2);
    }
}

TEST(Layout, HostileSizesStayBounded) {
    auto manager = LaidOut("<Window><HorizontalLayout>"
                           "<Control name='c0' width='99999999999' padding='-999999999,0,0,0'/>"
                           "<Control name='c1' width='2147483647'/><Control name='c2'/>"
                           "</HorizontalLayout></Window>",
                           Size{100, 50});
    for (const char* name : {"c0", "c1", "c2"}) {
        SCOPED_TRACE(name);
        const Rect& r = manager->FindControl(name)->Pos();
        EXPECT_LE(std::abs(r.left), COORD_LIMIT);
        EXPECT_LE(std::abs(r.right), COORD_LIMIT);
        EXPECT_GE(r.Width(), 0);
    }
}

// ---- the shipped skin ------------------------------------------------------------------------

TEST(ShippedSkin, BuildsWithoutUnknownAttributesOrElements) {
    test::CShippedWindow shipped(Size{500, 400});
    ASSERT_TRUE(shipped.created);
    EXPECT_TRUE(shipped.window.HasLayout());
    EXPECT_EQ(shipped.window.initCalls, 1);
    EXPECT_EQ(shipped.window.LayoutDiagnostics(), std::vector<std::string>{});
    const WindowAttributes& attrs = shipped.window.Manager().Window();
    EXPECT_EQ(attrs.sizeBox, (Rect{4, 4, 6, 6}));
    EXPECT_EQ(attrs.caption, (Rect{0, 0, 0, 30}));
    EXPECT_EQ(attrs.minInfo, (Size{450, 300}));
    EXPECT_EQ(shipped.backend.minimumSize, (Size{450, 300}));
    ASSERT_FALSE(shipped.backend.regions.empty());
    EXPECT_EQ(shipped.backend.regions.back(), (std::pair<Size, Size>{{500, 400}, {3, 3}}));
}

TEST(ShippedSkin, LayoutAtTwoWindowSizes) {
    for (Size size : {Size{500, 400}, Size{450, 300}}) {
        SCOPED_TRACE(testing::PrintToString(size));
        test::CShippedWindow shipped(size);
        ASSERT_TRUE(shipped.window.HasLayout());
        const int L = 5, R = size.cx - 5, B = size.cy - 1;  // root inset 5,0,5,1
        const int titleFlex = (R - L) - 16 - 27 - 26 - 41;  // what the title buttons leave
        struct Row {
            const char* note;
            CControl* control;
            Rect expected;
        } rows[] = {
            {"title bar", shipped.At({0}), {L, 0, R, 24}},
            {"logo", shipped.At({0, 0}), {L, 0, L + 16, 16}},
            {"title container", shipped.At({0, 1}), {L + 16, 0, L + 16 + titleFlex, 21}},
            {"title label", shipped.At({0, 1, 0}), {L + 16, 0, L + 16 + titleFlex, 21}},
            {"maxbtn", shipped.window.FindControl(skin::CONTROL_MAXIMIZE_BUTTON), {R - 94, 0, R - 67, 20}},
            {"minbtn", shipped.window.FindControl(skin::CONTROL_MINIMIZE_BUTTON), {R - 67, 0, R - 41, 19}},
            {"closebtn", shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON), {R - 41, 0, R, 20}},
            {"search bar", shipped.At({1}), {L, 24, R, 24 + 28}},
            {"input box", shipped.window.FindControl(skin::CONTROL_INPUT), {L, 24, R - 28, 52}},
            {"search button", shipped.window.FindControl(skin::CONTROL_SEARCH_BUTTON), {R - 28, 24, R, 52}},
            {"tab bar", shipped.At({2}), {L, 52, R, 82}},
            {"down_list", shipped.window.FindControl(skin::CONTROL_RESULT_TAB), {L, 52, L + 120, 82}},
            {"down_his", shipped.window.FindControl(skin::CONTROL_HELP_TAB), {L + 120, 52, L + 240, 82}},
            {"down_sheet", shipped.window.FindControl(skin::CONTROL_SHEET_TAB), {L + 240, 52, L + 360, 82}},
            {"down_set", shipped.window.FindControl(skin::CONTROL_SETTINGS_TAB), {L + 360, 52, L + 440, 82}},
            {"tab bar filler", shipped.At({2, 4}), {L + 440, 52, R, 52 + 21}},
            {"tab page area", shipped.window.FindControl(skin::CONTROL_PAGES), {L, 82, R, B - 26}},
            {"page 0", shipped.window.FindControl("down_list_tab"), {L, 82, R, B - 26}},
            {"rich edit inside the page inset", shipped.window.FindControl(skin::CONTROL_RESULT),
             {L + 3, 82 + 5, R - 3, B - 26 - 5}},
            {"status strip", shipped.At({4}), {L, B - 26, R, B}},
            {"print button, last in the strip", shipped.window.FindControl(skin::CONTROL_PRINT_BUTTON),
             {R - 48, B - 26 + 3, R, B - 3}},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.note);
            ASSERT_NE(row.control, nullptr);
            EXPECT_EQ(row.control->Pos(), row.expected);
        }
        EXPECT_FALSE(shipped.window.FindControl(skin::CONTROL_RESTORE_BUTTON)->IsVisible());
        EXPECT_TRUE(shipped.window.FindControl(skin::CONTROL_MAXIMIZE_BUTTON)->IsVisible());
        auto* plan = dynamic_cast<CRichEdit*>(shipped.window.FindControl(skin::CONTROL_RESULT));
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->InnerRect(), plan->Pos()) << "no scroll bar while nothing overflows";
    }
}

TEST(ShippedSkin, RichEditScrollBarShowsOnlyWhileTheContentOverflows) {
    test::CShippedWindow shipped(Size{500, 400});
    auto* plan = dynamic_cast<CRichEdit*>(shipped.window.FindControl(skin::CONTROL_RESULT));
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(plan->HorizontalScrollBar(), nullptr);
    ASSERT_NE(plan->VerticalScrollBar(), nullptr);
    EXPECT_FALSE(plan->VerticalScrollBar()->IsVisible()) << "nothing overflows yet";
    const Rect pos = plan->Pos();
    plan->SetContentSize(Size{pos.Width() + 100, 50});
    shipped.window.Manager().UpdateLayout();
    ASSERT_TRUE(plan->HorizontalScrollBar()->IsVisible());
    EXPECT_EQ(plan->HorizontalScrollBar()->Pos(),
              (Rect{pos.left, pos.bottom - SCROLLBAR_THICKNESS, pos.right, pos.bottom}));
    EXPECT_EQ(plan->HorizontalScrollBar()->ScrollRange(), 100);
    EXPECT_EQ(plan->InnerRect().bottom, pos.bottom - SCROLLBAR_THICKNESS);
    plan->SetContentSize(Size{pos.Width(), 50});
    shipped.window.Manager().UpdateLayout();
    EXPECT_FALSE(plan->HorizontalScrollBar()->IsVisible());
    // Text taller than the box (the luck rows at the least window size): the vertical bar.
    plan->SetContentSize(Size{pos.Width() - 40, pos.Height() + 60});
    shipped.window.Manager().UpdateLayout();
    ASSERT_TRUE(plan->VerticalScrollBar()->IsVisible());
    EXPECT_EQ(plan->VerticalScrollBar()->Pos(),
              (Rect{pos.right - SCROLLBAR_THICKNESS, pos.top, pos.right, pos.bottom}));
    EXPECT_EQ(plan->InnerRect().right, pos.right - SCROLLBAR_THICKNESS);
}

}  // namespace
}  // namespace tavrin::ui
