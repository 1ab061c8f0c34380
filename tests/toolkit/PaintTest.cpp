// What controls draw, through the recording painter.
#include <gtest/gtest.h>

#include "skin/SkinControls.h"
#include "tests/toolkit/TestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/core/FileFilter.h"
#include "toolkit/core/RoundCorners.h"
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/resources/ZipPackage.h"

namespace tavrin::ui {
namespace {

using test::CRecordingPainter;
using test::CShippedWindow;
using test::Footprint;
using test::FootprintOf;

// What the bitmap pieces drawn inside `control` cover.
Footprint ImageOf(const CRecordingPainter& painter, const CControl* control) {
    return FootprintOf(painter.BitmapsIn(control->Pos()));
}

TEST(Paint, TitleButtonCellsFollowItsState) {
    CShippedWindow shipped(Size{500, 400});
    CUiManager& manager = shipped.window.Manager();
    const CControl* close = shipped.window.FindControl(skin::CONTROL_CLOSE_BUTTON);
    const Point on{470, 10};
    struct Row {
        const char* state;
        std::function<void()> act;
        Rect source;
    } rows[] = {
        {"normal", [] {}, {0, 60, 41, 80}},
        {"hot", [&] { manager.PointerMove(on); }, {41, 60, 82, 80}},
        {"pushed", [&] { manager.PointerDown(on); }, {82, 60, 123, 80}},
        {"pushed, pointer outside", [&] { manager.PointerMove(Point{300, 200}); }, {0, 60, 41, 80}},
        {"released outside", [&] { manager.PointerUp(Point{300, 200}); }, {0, 60, 41, 80}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        row.act();
        CRecordingPainter painter;
        shipped.Render(painter);
        // No corner: one plain stretch of the cell over the button.
        Footprint image = ImageOf(painter, close);
        EXPECT_EQ(image.pieces, 1u);
        EXPECT_EQ(image.bitmap, "common.bmp");
        EXPECT_EQ(image.source, row.source);
        EXPECT_EQ(image.dest, close->Pos());
    }
}

TEST(Paint, TabOptionsShowSelectedNormalAndHotCells) {
    CShippedWindow shipped(Size{500, 400});
    CUiManager& manager = shipped.window.Manager();
    const CControl* list = shipped.window.FindControl(skin::CONTROL_RESULT_TAB);
    const CControl* help = shipped.window.FindControl(skin::CONTROL_HELP_TAB);
    const Rect SELECTED{0, 60, 120, 90}, NORMAL{0, 90, 120, 120}, HOT{0, 120, 120, 150};
    const Point onList{60, 67}, onHelp{180, 67};
    struct Row {
        const char* note;
        std::function<void()> act;
        Rect listSource;
        Rect helpSource;
    } rows[] = {
        {"at start", [] {}, SELECTED, NORMAL},
        {"hovering the other tab", [&] { manager.PointerMove(onHelp); }, SELECTED, HOT},
        {"pressing the selected tab shows no pushed cell",
         [&] { manager.PointerMove(onList); manager.PointerDown(onList); }, SELECTED, NORMAL},
        {"after selecting the other tab",
         [&] { manager.PointerUp(onList); manager.PointerMove(onHelp); manager.PointerDown(onHelp);
               manager.PointerUp(onHelp); manager.PointerLeave(); },
         NORMAL, SELECTED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        row.act();
        CRecordingPainter painter;
        shipped.Render(painter);
        // Corner 2,2,2,2: nine pieces that together cover the cell and the option.
        Footprint listImage = ImageOf(painter, list);
        Footprint helpImage = ImageOf(painter, help);
        EXPECT_EQ(listImage.pieces, 9u);
        EXPECT_EQ(helpImage.pieces, 9u);
        EXPECT_TRUE(listImage.oneBitmap && helpImage.oneBitmap);
        EXPECT_EQ(listImage.bitmap, "TabButton.png");
        EXPECT_EQ(listImage.source, row.listSource);
        EXPECT_EQ(helpImage.source, row.helpSource);
        EXPECT_EQ(listImage.dest, list->Pos());
        EXPECT_EQ(helpImage.dest, help->Pos());
    }
}

TEST(Paint, ShippedSkinDetails) {
    CShippedWindow shipped(Size{500, 400});
    CRecordingPainter painter;
    shipped.Render(painter);
    ASSERT_GE(painter.calls.size(), 9u);
    // The window background first: main.png (342 x 160) nine-sliced with corner 13,85,12,34
    // over the whole 500 x 400 window. Corners keep their size, edges stretch one way.
    struct Piece {
        const char* note;
        Rect source;
        Rect dest;
    } pieces[] = {
        {"top-left corner", {0, 0, 13, 85}, {0, 0, 13, 85}},
        {"top edge", {13, 0, 342 - 12, 85}, {13, 0, 500 - 12, 85}},
        {"top-right corner", {342 - 12, 0, 342, 85}, {500 - 12, 0, 500, 85}},
        {"left edge", {0, 85, 13, 160 - 34}, {0, 85, 13, 400 - 34}},
        {"middle", {13, 85, 342 - 12, 160 - 34}, {13, 85, 500 - 12, 400 - 34}},
        {"right edge", {342 - 12, 85, 342, 160 - 34}, {500 - 12, 85, 500, 400 - 34}},
        {"bottom-left corner", {0, 160 - 34, 13, 160}, {0, 400 - 34, 13, 400}},
        {"bottom edge", {13, 160 - 34, 342 - 12, 160}, {13, 400 - 34, 500 - 12, 400}},
        {"bottom-right corner", {342 - 12, 160 - 34, 342, 160}, {500 - 12, 400 - 34, 500, 400}},
    };
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(pieces[i].note);
        const auto& call = painter.calls[i];
        EXPECT_EQ(call.what, "bitmap");
        EXPECT_EQ(call.bitmap, "main.png");
        EXPECT_EQ(call.source, pieces[i].source);
        EXPECT_EQ(call.area, pieces[i].dest);
        EXPECT_EQ(call.alpha, 255);
    }

    // The logo: dest 3,3,18,18 from its top-left, clipped to its 16 x 16 rect.
    Footprint logo = ImageOf(painter, shipped.At({0, 0}));
    EXPECT_EQ(logo.pieces, 1u);
    EXPECT_EQ(logo.bitmap, "logo.png");
    EXPECT_EQ(logo.dest, (Rect{5 + 3, 3, 5 + 16, 16}));

    bool sawTitle = false, sawInput = false;
    for (const auto& call : painter.calls) {
        if (call.what != "text") continue;
        if (call.text == u"  八字排盘") {
            sawTitle = true;
            EXPECT_EQ(call.color, 0xFFFFFFFFu);
            EXPECT_EQ(call.format, (TextFormat{TextHAlign::Left, TextVAlign::Center, true}));
            EXPECT_EQ(call.font, (FontStyle{"Arial", 12, false, false, false}));
        }
        if (call.text == shipped.window.FindControl(skin::CONTROL_INPUT)->Text()) {
            sawInput = true;
            EXPECT_EQ(call.area, (Rect{5 + 7, 24 + 3, 467 - 4, 52 - 3}));
            EXPECT_EQ(call.color, TEXT_COLOR_DEFAULT);
        }
    }
    EXPECT_TRUE(sawTitle);
    EXPECT_TRUE(sawInput);

    // The input box border: bordersize 4 in #164976, opaque.
    bool sawBorder = false;
    for (const auto& call : painter.calls) {
        if (call.what == "border" && call.area == shipped.window.FindControl(skin::CONTROL_INPUT)->Pos()) {
            sawBorder = true;
            EXPECT_EQ(call.width, 4);
            EXPECT_EQ(call.color, 0xFF164976u);
        }
    }
    EXPECT_TRUE(sawBorder);
}

TEST(Paint, RichEditScrollBarPartsInOrder) {
    CShippedWindow shipped(Size{500, 400});
    auto* plan = dynamic_cast<CRichEdit*>(shipped.window.FindControl(skin::CONTROL_RESULT));
    const Rect pos = plan->Pos();
    plan->SetContentSize(Size{pos.Width() + 100, 10});
    CRecordingPainter painter;
    shipped.Render(painter);
    const CScrollBar* bar = plan->HorizontalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    const int bottom = pos.bottom, top = pos.bottom - SCROLLBAR_THICKNESS;
    // bk, button1, button2, thumb, rail; each part's normal cell of scrollbar.bmp, the parts
    // with corner 2,2,2,2 in nine pieces.
    struct Row {
        const char* part;
        Rect source;
        Rect dest;
        std::size_t pieces;
    } rows[] = {
        {"bk", {0, 72, 16, 88}, {pos.left, top, pos.right, bottom}, 9},
        {"button1", {0, 0, 16, 16}, {pos.left, top, pos.left + 16, bottom}, 1},
        {"button2", {0, 18, 16, 34}, {pos.right - 16, top, pos.right, bottom}, 1},
        {"thumb", {0, 36, 16, 52}, bar->PartRect(SCROLL_PART_THUMB), 9},
        {"rail", {0, 54, 16, 70}, bar->PartRect(SCROLL_PART_RAIL), 9},
    };
    std::vector<CRecordingPainter::Call> drawn = painter.BitmapsIn(bar->Pos());
    std::size_t next = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.part);
        ASSERT_LE(next + row.pieces, drawn.size());
        Footprint part = FootprintOf({drawn.begin() + static_cast<std::ptrdiff_t>(next),
                                      drawn.begin() + static_cast<std::ptrdiff_t>(next + row.pieces)});
        next += row.pieces;
        EXPECT_TRUE(part.oneBitmap);
        EXPECT_EQ(part.bitmap, "scrollbar.bmp");
        EXPECT_EQ(part.source, row.source);
        EXPECT_EQ(part.dest, row.dest);
    }
    EXPECT_EQ(next, drawn.size()) << "nothing else drawn over the bar";
    // The thumb shows the view's share of the content and the rail sits on its centre.
    const Rect thumb = bar->PartRect(SCROLL_PART_THUMB);
    const int track = pos.Width() - 2 * 16;
    EXPECT_EQ(thumb.left, pos.left + 16);
    EXPECT_EQ(thumb.Width(), track * track / (track + 100));
    EXPECT_EQ(bar->PartRect(SCROLL_PART_RAIL).left, thumb.left + thumb.Width() / 2 - 8);
}

TEST(Paint, EditTextIsLeftToTheNativeEditorWhileEditing) {
    CShippedWindow shipped(Size{500, 400});
    const std::u16string text = shipped.window.FindControl(skin::CONTROL_INPUT)->Text();
    auto countText = [&] {
        CRecordingPainter painter;
        shipped.Render(painter);
        int n = 0;
        for (const auto& call : painter.calls) n += call.what == "text" && call.text == text;
        return n;
    };
    EXPECT_EQ(countText(), 1);
    shipped.window.Manager().PointerDown(Point{100, 40});
    EXPECT_EQ(countText(), 0);
}

// A one-control tree over a package holding a 10 x 10 PNG "a.png".
struct CSmallTree {
    explicit CSmallTree(const std::string& control) {
        zip = test::MakeZip({{"a.png", test::PngHeader(10, 10)}});
        package = CZipPackage::Open(zip);
        LayoutBuild build = BuildLayout(std::string_view("<Window>" + control + "</Window>"));
        EXPECT_TRUE(build.Ok()) << build.message;
        manager.SetPackage(package.get());
        manager.AttachRoot(std::move(build.document.root));
        manager.SetClientSize(Size{40, 20});
        manager.SetImageDecoder(&decoder);
        manager.UpdateLayout();
        manager.Paint(painter, Rect{0, 0, 40, 20});
    }
    test::Bytes zip;
    std::unique_ptr<CZipPackage> package;
    CBlankImageDecoder decoder;
    CUiManager manager;
    CRecordingPainter painter;
};

TEST(Paint, BackgroundColourRules) {
    const Rect R{0, 0, 40, 20};
    struct Row {
        const char* attributes;
        std::string what;  // "" = nothing drawn
        Argb color;
        Argb color2;
    } rows[] = {
        {"", "", 0, 0},
        {"bkcolor='#00B9D1EF'", "", 0, 0},
        {"bkcolor='#FFB9D1EF'", "fill", 0xFFB9D1EF, 0},
        {"bkcolor='#80B9D1EF'", "fill", 0x80B9D1EF, 0},
        {"bkcolor='#FF0000'", "", 0, 0},
        {"bkcolor='#00B9D1EF' bkcolor2='#00757676'", "", 0, 0},
        {"bkcolor='#FFB9D1EF' bkcolor2='#FF757676'", "gradient", 0xFFB9D1EF, 0xFF757676},
        {"bkcolor='#00B9D1EF' bkcolor2='#FF757676'", "gradient", 0x7FB9D1EF, 0x7F757676},
        {"bkcolor2='#FF757676'", "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        CSmallTree tree(std::string("<Control ") + row.attributes + "/>");
        if (row.what.empty()) {
            EXPECT_TRUE(tree.painter.calls.empty());
            continue;
        }
        ASSERT_EQ(tree.painter.calls.size(), 1u);
        EXPECT_EQ(tree.painter.calls[0].what, row.what);
        EXPECT_EQ(tree.painter.calls[0].area, R);
        EXPECT_EQ(tree.painter.calls[0].color, row.color);
        EXPECT_EQ(tree.painter.calls[0].color2, row.color2);
    }
}

TEST(Paint, BorderUsesRgbOnlyAndNeedsASize) {
    struct Row {
        const char* attributes;
        bool drawn;
    } rows[] = {
        {"bordercolor='#FF0000' bordersize='1'", true},
        {"bordercolor='#FF0000' bordersize='0'", false},
        {"bordersize='2'", false},
        {"bordercolor='#FF0000' bordersize='abc'", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        CSmallTree tree(std::string("<Control ") + row.attributes + "/>");
        ASSERT_EQ(tree.painter.calls.size(), row.drawn ? 1u : 0u);
        if (row.drawn) {
            EXPECT_EQ(tree.painter.calls[0].color, 0xFFFF0000u);
        }
    }
}

TEST(Paint, ImageSourceIsClampedAndMissingImagesAreSkipped) {
    struct Row {
        const char* image;
        std::size_t draws;
        Rect source;
        Rect dest;
    } rows[] = {
        {"a.png", 1, {0, 0, 10, 10}, {0, 0, 40, 20}},
        {"A.PNG", 1, {0, 0, 10, 10}, {0, 0, 40, 20}},
        {"file='a.png' source='5,5,20,20'", 1, {5, 5, 10, 10}, {0, 0, 40, 20}},
        {"file='a.png' source='20,20,30,30'", 0, {}, {}},
        {"file='a.png' dest='30,10,50,30'", 1, {0, 0, 10, 10}, {30, 10, 40, 20}},
        {"file='a.png' dest='50,0,60,10'", 0, {}, {}},
        {"missing.png", 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.image);
        CSmallTree tree(std::string("<Button normalimage=\"") + row.image + "\"/>");
        auto images = tree.painter.BitmapsIn(Rect{0, 0, 40, 20});
        ASSERT_EQ(images.size(), row.draws);
        if (row.draws == 0) continue;
        EXPECT_EQ(images[0].source, row.source);
        EXPECT_EQ(images[0].area, row.dest);
    }
}

TEST(Paint, ContainerOrderBackgroundBorderThenClippedChildren) {
    CSmallTree tree("<Container bkcolor='#FF010203' bordercolor='#FF000000' bordersize='1' "
                    "inset='2,2,2,2'><Control bkcolor='#FF040506'/></Container>");
    std::vector<std::string> order;
    for (const auto& call : tree.painter.calls) order.push_back(call.what);
    EXPECT_EQ(order, (std::vector<std::string>{"fill", "border", "clip", "fill", "unclip"}));
    EXPECT_EQ(tree.painter.calls[2].area, (Rect{2, 2, 38, 18}));
}

TEST(Paint, RoundCornerRowsFollowTheCornerEllipse) {
    // Expected rows worked by hand: for row y the ellipse's half width at the row's inner edge,
    // rx * sqrt(1 - ((ry - y - 1) / ry)^2), leaves ceil(rx - that) whole pixels outside it.
    struct Row {
        Size corner;
        std::vector<int> insets;
        const char* note;
    };
    const Row rows[] = {
        {{3, 3}, {1}, "the design's 3 x 3 ellipse cuts the corner pixel alone"},
        {{6, 6}, {1, 1, 0}, "a circle of radius 3: 0.76 and 0.17 pixels outside, then none"},
        {{10, 4}, {1, 0}, "a flat ellipse: two rows, 0.67 pixels outside the first"},
        {{0, 0}, {}, "no corner"},
        {{0, 6}, {}, "one axis zero is no ellipse"},
        {{-4, -4}, {}, "negative sizes from hostile markup cut nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(RoundCornerInsets(row.corner), row.insets);
    }
}

TEST(Paint, SaveDialogFiltersSplitIntoNamePatternsAndExtension) {
    struct Row {
        std::u16string filter;
        std::u16string patterns;
        std::u16string extension;
        const char* note;
    };
    const Row rows[] = {
        {u"文本文件 (*.txt)", u"*.txt", u"txt", "the window's text filter"},
        {u"PNG 图片 (*.png)", u"*.png", u"png", "the picture filter"},
        {u"Text (*.txt *.text)", u"*.txt;*.text", u"txt", "spaces between patterns, the first one's extension"},
        {u"Images (*.png;*.bmp)", u"*.png;*.bmp", u"png", "already ';' between"},
        {u"All files (*.*)", u"*.*", u"", "no extension to add"},
        {u"Anything", u"*.*", u"", "no patterns: every file"},
        {u"Odd (x) (*.csv)", u"*.csv", u"csv", "the last parenthesised group"},
        {u"Broken (*.txt", u"*.*", u"", "an unclosed group holds no patterns"},
        {u"Wild (*.t?t)", u"*.t?t", u"", "a wildcard extension is none to add"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        const FileFilter parsed = ParseFileFilter(row.filter);
        EXPECT_EQ(parsed.name, row.filter);
        EXPECT_EQ(parsed.patterns, row.patterns);
        EXPECT_EQ(parsed.extension, row.extension);
    }
}

}  // namespace
}  // namespace tavrin::ui
