// The demonstration window on the Qt backend (offscreen): size, clicks, moves and resizes,
// show states, cursors, icons and the window region, and a broken skin.
#include <gtest/gtest.h>

#include <QBitmap>
#include <QEnterEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "skin/SkinControls.h"
#include "toolkit/controls/RichEdit.h"
#include "tests/toolkit/TestSupport.h"
#include "tests/toolkit/qt/QtTestSupport.h"

namespace tavrin::ui {
namespace {

using test::CQtShippedWindow;

std::vector<std::string> Clicks(const std::vector<std::string>& seen) {
    std::vector<std::string> out;
    for (const std::string& s : seen) {
        if (s.rfind("click ", 0) == 0) out.push_back(s);
    }
    return out;
}

TEST(QtWindow, OpensAtItsSizeCentredAndFramelessWithTheProgramsIcon) {
    CQtShippedWindow shipped;
    ASSERT_TRUE(shipped.created);
    QWidget* widget = shipped.Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->size(), QSize(500, 400));
    EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("八字排盘-青禾"));
    const QRect area = widget->screen()->availableGeometry();
    EXPECT_EQ(widget->geometry().center(), area.center()) << "centred on the work area";
    EXPECT_EQ(widget->minimumSize(), QSize(450, 300)) << "mininfo";
    // Every size of the program's icon.
    const QList<QSize> sizes = widget->windowIcon().availableSizes();
    for (int side : {16, 32, 48, 128}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
}

TEST(QtWindow, RoundCornersCutTheCornerPixelAtEverySize) {
    CQtShippedWindow shipped;
    for (QSize size : {QSize(500, 400), QSize(620, 480)}) {
        SCOPED_TRACE(size.width());
        shipped.Widget()->resize(size);
        shipped.Settle();
        const QRegion mask = shipped.Widget()->mask();
        const int w = size.width(), h = size.height();
        for (QPoint cut : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
            EXPECT_FALSE(mask.contains(cut)) << cut.x() << "," << cut.y();
        }
        for (QPoint kept : {QPoint(1, 0), QPoint(0, 1), QPoint(w - 2, h - 1), QPoint(w / 2, h / 2)}) {
            EXPECT_TRUE(mask.contains(kept)) << kept.x() << "," << kept.y();
        }
    }
}

TEST(QtWindow, PressAndReleaseOnTheSearchButtonIsOneClick) {
    CQtShippedWindow shipped;
    const QPoint search(481, 38);
    ASSERT_EQ(shipped.window.Manager().FindControl(Point{481, 38}), shipped.Find(skin::CONTROL_SEARCH_BUTTON));
    QTest::mouseMove(shipped.Widget(), search);
    QTest::mousePress(shipped.Widget(), Qt::LeftButton, {}, search);
    QTest::mouseRelease(shipped.Widget(), Qt::LeftButton, {}, search);
    shipped.Settle();
    EXPECT_EQ(Clicks(shipped.log.seen), std::vector<std::string>{"click btnSearch"});
    EXPECT_EQ(shipped.backend.moves, 0);
}

TEST(QtWindow, APointerMovedOffAButtonOntoANativePartLeavesTheButtonUnlit) {
    CQtShippedWindow shipped;
    CControl* copy = shipped.Find(skin::CONTROL_COPY_BUTTON);
    auto* plan = shipped.window.FindControlAs<CRichEdit>(skin::CONTROL_RESULT);
    QWidget* editor = CQtNativeParts::WidgetOf(plan->Editor());
    ASSERT_NE(editor, nullptr);
    QTest::mouseMove(shipped.Widget(), shipped.CentreOf(skin::CONTROL_COPY_BUTTON));
    shipped.Settle();
    ASSERT_TRUE(copy->IsHot());
    // The pointer goes straight onto the result box's editor, a widget of its own: the window
    // sees no move of its own, only the editor's enter.
    const QPoint inside(20, 20);
    QEnterEvent enter(inside, editor->mapTo(shipped.Widget()->window(), inside), editor->mapToGlobal(inside));
    QApplication::sendEvent(editor, &enter);
    shipped.Settle();
    EXPECT_FALSE(copy->IsHot()) << "the copy button is lit no more";
    EXPECT_EQ(shipped.window.Manager().Hot(), plan);
}

TEST(QtWindow, APressInTheCaptionBandMovesTheWindow) {
    CQtShippedWindow shipped;
    QWidget* widget = shipped.Widget();
    const QPoint start = widget->pos();
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(shipped.backend.moves, 1) << "the move starts inside the press";
    EXPECT_TRUE(shipped.backend.Window()->IsMoveArmed()) << "waiting for the pointer to go";
    // The offscreen platform moves nothing itself: the window follows the pointer.
    QTest::mouseMove(widget, QPoint(260, 40));
    shipped.Settle();
    ASSERT_TRUE(shipped.backend.Window()->IsFollowingPointer());
    EXPECT_EQ(widget->pos(), start + QPoint(60, 30));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(QCursor::pos()));
    EXPECT_FALSE(shipped.backend.Window()->IsFollowingPointer());
    EXPECT_TRUE(Clicks(shipped.log.seen).empty()) << "the label under the band does not click";
    EXPECT_EQ(shipped.window.WindowRect().left, start.x() + 60) << "the window base heard of the move";
}

TEST(QtWindow, TheCornerResizesNeverBelowMininfo) {
    CQtShippedWindow shipped;
    QWidget* widget = shipped.Widget();
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(498, 398));
    ASSERT_EQ(shipped.backend.resizes, std::vector<HitZone>{HitZone::BottomRight});
    QTest::mouseMove(widget, QPoint(538, 428));
    shipped.Settle();
    EXPECT_EQ(widget->size(), QSize(540, 430));
    QTest::mouseMove(widget, QPoint(100, 100));
    shipped.Settle();
    EXPECT_EQ(widget->size(), QSize(450, 300)) << "mininfo";
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(100, 100));
    shipped.Settle();
    EXPECT_EQ(shipped.window.Manager().ClientSize(), (Size{450, 300}));
    EXPECT_EQ(shipped.Find(skin::CONTROL_CLOSE_BUTTON)->Pos().right, 450 - 5) << "laid out at the new size";
}

TEST(QtWindow, MaximiseAndRestoreFillTheWorkAreaAndComeBack) {
    CQtShippedWindow shipped;
    QWidget* widget = shipped.Widget();
    const QRect normal = widget->geometry();
    const QRect area = widget->screen()->availableGeometry();
    QTest::mouseClick(widget, Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_MAXIMIZE_BUTTON));
    shipped.Settle();
    EXPECT_EQ(widget->geometry(), area);
    EXPECT_EQ(shipped.window.State(), ShowState::Maximized);
    EXPECT_FALSE(shipped.Find(skin::CONTROL_MAXIMIZE_BUTTON)->IsVisible());
    ASSERT_TRUE(shipped.Find(skin::CONTROL_RESTORE_BUTTON)->IsVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, shipped.CentreOf(skin::CONTROL_RESTORE_BUTTON));
    shipped.Settle();
    EXPECT_EQ(widget->geometry(), normal);
    EXPECT_TRUE(shipped.Find(skin::CONTROL_MAXIMIZE_BUTTON)->IsVisible());

    // A double click on the caption band does the same, and the buttons follow.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(200, 10));
    shipped.Settle();
    EXPECT_EQ(widget->geometry(), area);
    EXPECT_TRUE(shipped.Find(skin::CONTROL_RESTORE_BUTTON)->IsVisible());
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(200, 10));
    shipped.Settle();
    EXPECT_EQ(widget->geometry(), normal);
}

TEST(QtWindow, CursorShowsTheResizeArrowsAndTheControlsShape) {
    CQtShippedWindow shipped;
    struct Row {
        const char* note;
        QPoint at;
        Qt::CursorShape expected;
    } rows[] = {
        {"bottom-right corner", {498, 398}, Qt::SizeFDiagCursor},
        {"top-right corner", {499, 1}, Qt::SizeBDiagCursor},
        {"top edge", {250, 2}, Qt::SizeVerCursor},
        {"left edge", {1, 200}, Qt::SizeHorCursor},
        {"the caption band", {200, 10}, Qt::ArrowCursor},
        {"closebtn", {470, 10}, Qt::PointingHandCursor},
        {"the input box", {100, 40}, Qt::IBeamCursor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        QTest::mouseMove(shipped.Widget(), row.at);
        shipped.Settle(5);
        EXPECT_EQ(shipped.Widget()->cursor().shape(), row.expected);
    }
}

TEST(QtWindow, EscapeClosesTheWindowAndEndsTheLoop) {
    CQtShippedWindow shipped;
    QTest::keyClick(shipped.Widget(), Qt::Key_Escape);
    EXPECT_TRUE(test::WaitFor([&] { return shipped.backend.Window() == nullptr; }));
}

TEST(QtWindowDeathTest, ABrokenSkinShowsTheMessageBoxAndExitsWithOne) {
    const test::Bytes broken = test::MakeZip({{"main.png", test::PngHeader(1, 1)}});
    EXPECT_EXIT(
        {
            // The box is modal: look at it from the loop it runs, then close it.
            QTimer::singleShot(200, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box != nullptr && box->text() == QString::fromUtf8("加载资源文件失败") &&
                    box->windowTitle() == QStringLiteral("t") && box->icon() == QMessageBox::Critical) {
                    std::fprintf(stderr, "the failure box was shown\n");
                }
                if (box != nullptr) box->accept();
            });
            CQtBackend backend(test::TestArgc(), test::TestArgv());
            CResourceRegistry resources(test::SkinResources(broken));
            demo::CDemoWindow window(backend, resources);
            WindowParams params = demo::DemoWindowParams();
            params.title = u"t";
            window.Create(params);
            std::fprintf(stderr, "Create returned\n");
            std::exit(7);
        },
        ::testing::ExitedWithCode(1), "the failure box was shown");
}

}  // namespace
}  // namespace tavrin::ui
