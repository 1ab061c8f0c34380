// The native window of a toolkit window: one frameless top-level QWidget. It turns Qt's events
// into window messages for its target, runs the pending layout before each frame, paints the
// invalidated part through CQtPainter, and moves or resizes itself by the pointer where the
// platform will not (no window manager).
#pragma once

#include <QWidget>

#include <functional>

#include "toolkit/qt/QtFonts.h"
#include "toolkit/window/WindowBackend.h"

namespace tavrin::ui {

class CQtWindow final : public QWidget {
public:
    CQtWindow(IWindowTarget& target, const NativeWindowParams& params);

    // Gives `message` to the target (PreTranslate, then HandleMessage); nothing once detached.
    void Deliver(const WindowMessage& message);
    // The target is going: no more messages, layouts or paints reach it.
    void Detach() { target = nullptr; }
    bool IsAttached() const { return target != nullptr; }

    // A layout before the next frame (posted, run before the paint, never inside it).
    void ScheduleLayout();
    void RunPendingLayout();

    // Inside a press: the platform moves or resizes the window from the live press; where it
    // refuses, the window follows the pointer itself until the release. A move waits for the
    // pointer to leave the press point (the button still down), so that a double click on the
    // caption band reaches the window instead of the window manager's move.
    void BeginMove();
    void BeginResize(HitZone zone);
    // True while the window follows the pointer on its own.
    bool IsFollowingPointer() const { return following; }
    // True between a press that moves the window and the pointer's first motion.
    bool IsMoveArmed() const { return moveArmed; }

    // Applies a show state the window base asked for (not reported back as the desktop's).
    void ApplyShowState(ShowState state);
    // Moves and resizes the window; a maximised window stays maximised (Qt would take a new
    // geometry for a restore).
    void MoveTo(const QRect& rect);
    ShowState CurrentState() const;

    CQtFonts& Fonts() { return fonts; }
    // Called after each frame is painted and handed to the screen.
    std::function<void()> onFrame;

protected:
    bool event(QEvent* event) override;
    // The pointer entering a native part (an editor, the help view) is a move of the window's
    // pointer to there: the control it left is no longer hot.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab belongs to the toolkit's focus order, not Qt's.
    bool focusNextPrevChild(bool next) override;

private:
    void DeliverPointer(MessageKind kind, QMouseEvent* event);
    void Follow(QPoint global);

    IWindowTarget* target;
    CQtFonts fonts;
    bool layoutPending = false;
    bool applyingState = false;
    // Following the pointer: the zone (Caption for a move), where the press was and the
    // window's geometry then.
    bool following = false;
    bool moveArmed = false;
    HitZone followZone = HitZone::Caption;
    QPoint pressGlobal;
    QRect pressGeometry;
};

}  // namespace tavrin::ui
