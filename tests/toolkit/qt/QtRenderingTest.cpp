// What the window shows: pixels of the grabbed window against the skin's own images where the
// layout puts them, hover and press cells, Chinese text in a Simplified-Chinese face, and the
// high-density variant at a device pixel ratio of 2 (run with QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "skin/SkinControls.h"
#include "tests/toolkit/qt/QtTestSupport.h"
#include "toolkit/controls/Container.h"

namespace tavrin::ui {
namespace {

using test::CQtShippedWindow;
using test::SkinImage;

std::string Hex(QRgb c) { return QString::asprintf("#%06X", c & 0xFFFFFF).toStdString(); }

// The colour at window point `at` (logical pixels) of a grab.
QRgb At(const QImage& shot, QPoint at) {
    const qreal ratio = shot.devicePixelRatio();
    return shot.pixel(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio)) | 0xFF000000u;
}

struct PixelRow {
    const char* note;
    QPoint window;       // in the window
    const char* image;   // a skin entry
    QPoint pixel;        // in that image
};

void CheckPixels(const QImage& shot, const std::vector<PixelRow>& rows) {
    for (const PixelRow& row : rows) {
        SCOPED_TRACE(row.note);
        const QImage image = SkinImage(row.image);
        ASSERT_FALSE(image.isNull()) << row.image;
        const QRgb expected = image.pixel(row.pixel) | 0xFF000000u;
        EXPECT_EQ(Hex(At(shot, row.window)), Hex(expected));
    }
}

QPoint Corner(const CControl* control, int dx, int dy) {
    return QPoint(control->Pos().left + dx, control->Pos().top + dy);
}

TEST(QtRendering, TheSkinWhereTheLayoutPutsIt) {
    CQtShippedWindow shipped;
    if (shipped.Widget()->devicePixelRatioF() != 1.0) GTEST_SKIP() << "checked at a ratio of 1";
    const CControl* close = shipped.Find(skin::CONTROL_CLOSE_BUTTON);
    const CControl* search = shipped.Find(skin::CONTROL_SEARCH_BUTTON);
    const CControl* list = shipped.Find(skin::CONTROL_RESULT_TAB);
    const CControl* help = shipped.Find(skin::CONTROL_HELP_TAB);
    // Cells drawn 1:1 (the close cell 41 x 20, the tabs 120 x 30, main.png's unstretched
    // corners); the magnifier's 27 px cell spans 28 px, so its first columns map 1:1.
    CheckPixels(shipped.Grab(), {
        {"close button, normal cell", Corner(close, 20, 10), "Common.bmp", {20, 60 + 10}},
        {"close button, its edge", Corner(close, 1, 5), "Common.bmp", {1, 60 + 5}},
        {"magnifier ring, normal cell", Corner(search, 7, 12), "zoom.bmp", {33 + 7, 12}},
        {"selected tab, beside its text", Corner(list, 10, 15), "TabButton.png", {10, 60 + 15}},
        {"selected tab's side", Corner(list, 1, 20), "TabButton.png", {1, 60 + 20}},
        {"unselected tab, beside its text", Corner(help, 10, 15), "TabButton.png", {10, 90 + 15}},
        {"main.png's left frame", {1, 40}, "main.png", {1, 40}},
        {"main.png's top edge", {6, 0}, "main.png", {6, 0}},
        {"main.png's size grip", {497, 397}, "main.png", {339, 157}},
    });
    // The input box's 4 px border, opaque #164976, over its background image.
    const CControl* input = shipped.Find(skin::CONTROL_INPUT);
    const QImage shot = shipped.Grab();
    for (QPoint at : {Corner(input, 1, 14), Corner(input, 3, 14), Corner(input, 100, 1)}) {
        EXPECT_EQ(Hex(At(shot, at)), std::string("#164976")) << at.x() << "," << at.y();
    }
    EXPECT_NE(Hex(At(shot, Corner(input, 4, 14))), std::string("#164976")) << "inside the border";
}

TEST(QtRendering, HoverAndPressShowTheirCells) {
    CQtShippedWindow shipped;
    if (shipped.Widget()->devicePixelRatioF() != 1.0) GTEST_SKIP() << "checked at a ratio of 1";
    QWidget* widget = shipped.Widget();
    const CControl* close = shipped.Find(skin::CONTROL_CLOSE_BUTTON);
    const CControl* search = shipped.Find(skin::CONTROL_SEARCH_BUTTON);
    const CControl* help = shipped.Find(skin::CONTROL_HELP_TAB);

    QTest::mouseMove(widget, Corner(close, 10, 10));
    shipped.Settle();
    CheckPixels(shipped.Grab(), {{"close button, hot cell", Corner(close, 20, 10), "Common.bmp", {41 + 20, 70}}});
    QTest::mousePress(widget, Qt::LeftButton, {}, Corner(close, 10, 10));
    shipped.Settle();
    CheckPixels(shipped.Grab(), {{"close button, pushed cell", Corner(close, 20, 10), "Common.bmp", {82 + 20, 70}}});
    // Away while pressed: the normal cell; released there: no click.
    QTest::mouseMove(widget, QPoint(250, 200));
    shipped.Settle();
    CheckPixels(shipped.Grab(), {{"close button, left while pressed", Corner(close, 20, 10), "Common.bmp", {20, 70}}});
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(250, 200));

    QTest::mouseMove(widget, Corner(search, 10, 10));
    shipped.Settle();
    CheckPixels(shipped.Grab(), {{"magnifier, hot cell", Corner(search, 7, 12), "zoom.bmp", {63 + 7, 12}}});
    QTest::mousePress(widget, Qt::LeftButton, {}, Corner(search, 10, 10));
    shipped.Settle();
    CheckPixels(shipped.Grab(), {{"magnifier, pushed cell", Corner(search, 7, 12), "zoom.bmp", {93 + 7, 12}}});
    QTest::mouseRelease(widget, Qt::LeftButton, {}, Corner(search, 10, 10));

    QTest::mouseMove(widget, Corner(help, 60, 10));
    shipped.Settle();
    CheckPixels(shipped.Grab(), {{"unselected tab, hot cell", Corner(help, 10, 15), "TabButton.png", {10, 120 + 15}}});
}

// Pixels of `area` (logical) in a grab that `ink` says are ink.
int CountInk(const QImage& shot, const Rect& area, const std::function<bool(QRgb)>& ink) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) count += ink(At(shot, QPoint(x, y)));
    }
    return count;
}

TEST(QtRendering, ChineseTextLeavesInkInItsRectangle) {
    CQtShippedWindow shipped;
    const QImage shot = shipped.Grab();
    // The title label "  八字排盘": white text on the dark title bar (row 5 of the skin).
    CControl* title = shipped.window.Manager().Root()->AsContainer()->ItemAt(0)->AsContainer()->ItemAt(1)
                          ->AsContainer()->ItemAt(0);
    ASSERT_EQ(title->Text(), u"  八字排盘");
    const int white = CountInk(shot, title->Pos(), [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; });
    EXPECT_GT(white, 40) << "four 12 px characters";
    // The tab text "排盘结果": dark text on the light tab.
    const int dark = CountInk(shot, shipped.Find(skin::CONTROL_RESULT_TAB)->Pos(),
                              [](QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; });
    EXPECT_GT(dark, 40);
}

TEST(QtRendering, ArialIsLiberationSansAndChineseASimplifiedChineseFace) {
    CQtFonts fonts;
    const QFont& font = fonts.FontFor(FontStyle{"Arial", 12, false, false, false});
    EXPECT_EQ(font.pixelSize(), 12);
    auto familiesOf = [&font](const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun& run : layout.glyphRuns()) families.append(run.rawFont().familyName());
        return families;
    };
    EXPECT_EQ(familiesOf(QStringLiteral("Arial")), QStringList{QStringLiteral("Liberation Sans")});
    const QStringList chinese = familiesOf(QString::fromUtf8("八字排盘"));
    ASSERT_EQ(chinese.size(), 1);
    EXPECT_TRUE(chinese[0] == QStringLiteral("WenQuanYi Micro Hei") || chinese[0].endsWith(QStringLiteral(" SC")))
        << chinese[0].toStdString() << ": not a Simplified-Chinese face";
}

TEST(QtRenderingHighDensity, TwiceTheDevicePixelsWithTheHighDensityImages) {
    CQtShippedWindow shipped;
    if (shipped.Widget()->devicePixelRatioF() != 2.0) GTEST_SKIP() << "run with QT_SCALE_FACTOR=2";
    const QImage shot = shipped.Grab();
    EXPECT_EQ(shot.size(), QSize(1000, 800));
    const CControl* close = shipped.Find(skin::CONTROL_CLOSE_BUTTON);
    const CControl* list = shipped.Find(skin::CONTROL_RESULT_TAB);
    // Device pixels against the @2x images, also at odd device coordinates, which a 1x image
    // drawn twice as large could not match.
    auto device = [&shot](const CControl* c, int dx, int dy) {
        return shot.pixel(2 * c->Pos().left + dx, 2 * c->Pos().top + dy) | 0xFF000000u;
    };
    const QImage common = SkinImage("Common@2x.bmp");
    const QImage tabs = SkinImage("TabButton@2x.png");
    ASSERT_FALSE(common.isNull());
    ASSERT_FALSE(tabs.isNull());
    struct Row {
        const char* note;
        const CControl* control;
        QPoint device;
        const QImage* image;
        QPoint pixel;
    } rows[] = {
        {"close glyph", close, {41, 21}, &common, {41, 120 + 21}},
        {"close cell edge", close, {3, 9}, &common, {3, 120 + 9}},
        {"selected tab, beside its text", list, {21, 31}, &tabs, {21, 120 + 31}},
        {"selected tab's side", list, {3, 41}, &tabs, {3, 120 + 41}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Hex(device(row.control, row.device.x(), row.device.y())),
                  Hex(row.image->pixel(row.pixel) | 0xFF000000u));
    }
    // Text is drawn at device resolution: its glyphs are not 2 x 2 blocks.
    const Rect tab = list->Pos();
    int differing = 0;
    for (int y = 2 * tab.top; y < 2 * tab.bottom; ++y) {
        for (int x = 2 * tab.left; x + 1 < 2 * tab.right; x += 2) differing += shot.pixel(x, y) != shot.pixel(x + 1, y);
    }
    EXPECT_GT(differing, 20);
}

}  // namespace
}  // namespace tavrin::ui
