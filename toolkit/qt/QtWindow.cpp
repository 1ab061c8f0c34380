#include "toolkit/qt/QtWindow.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/QtPainter.h"
#include "toolkit/qt/QtText.h"

namespace tavrin::ui {
namespace {

Qt::Edges EdgesOf(HitZone zone) {
    switch (zone) {
        case HitZone::Left: return Qt::LeftEdge;
        case HitZone::Right: return Qt::RightEdge;
        case HitZone::Top: return Qt::TopEdge;
        case HitZone::Bottom: return Qt::BottomEdge;
        case HitZone::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
        case HitZone::TopRight: return Qt::TopEdge | Qt::RightEdge;
        case HitZone::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
        case HitZone::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
        case HitZone::Client:
        case HitZone::Caption: break;
    }
    return {};
}

// How far (pixels, both axes together) the pointer goes from the press before a move starts.
constexpr int MOVE_START_DISTANCE = 2;

// Typed characters worth a TextInput: not the control characters Tab, Enter and Escape give.
bool IsTypedText(const QString& text) {
    for (QChar c : text) {
        if (c.isPrint()) return true;
    }
    return false;
}

}  // namespace

CQtWindow::CQtWindow(IWindowTarget& target, const NativeWindowParams& params)
    : QWidget(nullptr, params.frameless ? Qt::Window | Qt::FramelessWindowHint : Qt::Window),
      target(&target) {
    setObjectName(QString::fromStdString(params.className));
    setWindowTitle(ToQString(params.title));
    setMouseTracking(true);
    // Clicks give the window the keyboard back from a native editor; Tab stays the toolkit's.
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(ToQRect(params.rect));
}

void CQtWindow::Deliver(const WindowMessage& message) {
    if (target != nullptr) DeliverMessage(*target, message);
}

void CQtWindow::ScheduleLayout() {
    if (layoutPending) return;
    layoutPending = true;
    QTimer::singleShot(0, this, [this] { RunPendingLayout(); });
}

void CQtWindow::RunPendingLayout() {
    if (!layoutPending) return;
    layoutPending = false;
    if (target != nullptr) target->UpdateLayout();
}

void CQtWindow::BeginMove() {
    moveArmed = true;
    followZone = HitZone::Caption;
}

void CQtWindow::BeginResize(HitZone zone) {
    if (windowHandle() != nullptr && windowHandle()->startSystemResize(EdgesOf(zone))) return;
    following = true;
    followZone = zone;
}

void CQtWindow::Follow(QPoint global) {
    const QPoint delta = global - pressGlobal;
    QRect g = pressGeometry;
    if (followZone == HitZone::Caption) {
        g.translate(delta);
        setGeometry(g);
        return;
    }
    // The dragged edges move with the pointer, never past the least size.
    const Qt::Edges edges = EdgesOf(followZone);
    const QSize least = minimumSize();
    if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() + 1 - least.width()));
    if (edges & Qt::RightEdge) g.setRight(std::max(g.right() + delta.x(), g.left() - 1 + least.width()));
    if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1 - least.height()));
    if (edges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + delta.y(), g.top() - 1 + least.height()));
    setGeometry(g);
}

ShowState CQtWindow::CurrentState() const {
    if (!isVisible()) return ShowState::Hidden;
    if (isMinimized()) return ShowState::Minimized;
    if (isMaximized() || isFullScreen()) return ShowState::Maximized;
    return ShowState::Normal;
}

void CQtWindow::ApplyShowState(ShowState state) {
    // The window is laid out before it is first shown, so the first frame is the skin.
    RunPendingLayout();
    applyingState = true;
    switch (state) {
        case ShowState::Hidden: hide(); break;
        case ShowState::Normal: isVisible() && windowState() != Qt::WindowNoState ? showNormal() : show(); break;
        case ShowState::Maximized: showMaximized(); break;
        case ShowState::Minimized: showMinimized(); break;
    }
    applyingState = false;
}

void CQtWindow::MoveTo(const QRect& rect) {
    const bool maximised = windowState() & Qt::WindowMaximized;
    if (geometry() != rect) setGeometry(rect);
    // Without a window manager nobody maximises the window but this geometry; with one it
    // has maximised it already, to the same work area.
    if (maximised && !(windowState() & Qt::WindowMaximized)) {
        applyingState = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        applyingState = false;
    }
}

bool CQtWindow::event(QEvent* event) {
    // A frame starts here: what was laid out since the last one is laid out first.
    if (event->type() == QEvent::UpdateRequest) RunPendingLayout();
    if (event->type() == QEvent::ChildAdded) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child != nullptr && child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool CQtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && watched->isWidgetType()) {
        auto* child = static_cast<QWidget*>(watched);
        if (child->parentWidget() == this) {
            const QPoint at = child->mapToParent(static_cast<QEnterEvent*>(event)->position().toPoint());
            Deliver(WindowMessage::Pointer(MessageKind::PointerMove, ToPoint(at)));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CQtWindow::paintEvent(QPaintEvent* event) {
    if (target == nullptr) return;
    QPainter qpainter(this);
    CQtPainter painter(qpainter, fonts);
    target->Paint(painter, ToRect(event->rect()));
    qpainter.end();
    if (onFrame) onFrame();
}

void CQtWindow::DeliverPointer(MessageKind kind, QMouseEvent* event) {
    WindowMessage m = WindowMessage::Pointer(kind, ToPoint(event->position().toPoint()),
                                             ToModifiers(event->modifiers()));
    m.button = ToButton(event->button());
    Deliver(m);
}

void CQtWindow::mousePressEvent(QMouseEvent* event) {
    pressGlobal = event->globalPosition().toPoint();
    pressGeometry = geometry();
    following = moveArmed = false;
    DeliverPointer(MessageKind::PointerDown, event);
}

void CQtWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    pressGlobal = event->globalPosition().toPoint();
    pressGeometry = geometry();
    following = moveArmed = false;
    DeliverPointer(MessageKind::PointerDoubleClick, event);
}

void CQtWindow::mouseReleaseEvent(QMouseEvent* event) {
    if ((following || moveArmed) && event->button() == Qt::LeftButton) {
        following = moveArmed = false;
        return;
    }
    DeliverPointer(MessageKind::PointerUp, event);
}

void CQtWindow::mouseMoveEvent(QMouseEvent* event) {
    if (moveArmed) {
        const QPoint global = event->globalPosition().toPoint();
        if (!(event->buttons() & Qt::LeftButton)) {
            moveArmed = false;  // the release went elsewhere
        } else if ((global - pressGlobal).manhattanLength() >= MOVE_START_DISTANCE) {
            // The press is still live (its button down), which the platform needs. The platform
            // moves the window from here on, so the few pixels before stay unfollowed.
            moveArmed = false;
            following = windowHandle() == nullptr || !windowHandle()->startSystemMove();
            if (following) Follow(global);
        }
        return;
    }
    if (following) {
        if (event->buttons() & Qt::LeftButton) {
            Follow(event->globalPosition().toPoint());
            return;
        }
        following = false;  // the release went elsewhere
    }
    DeliverPointer(MessageKind::PointerMove, event);
}

void CQtWindow::leaveEvent(QEvent* /*event*/) { Deliver(WindowMessage::Of(MessageKind::PointerLeave)); }

void CQtWindow::wheelEvent(QWheelEvent* event) {
    // Qt's angle delta is in eighths of a degree: 120 for one 15-degree notch, as WHEEL_NOTCH.
    const QPoint angle = event->angleDelta();
    WindowMessage m = WindowMessage::Pointer(MessageKind::Wheel, ToPoint(event->position().toPoint()),
                                             ToModifiers(event->modifiers()));
    m.wheelDelta = angle.y() != 0 ? angle.y() : angle.x();
    Deliver(m);
}

void CQtWindow::keyPressEvent(QKeyEvent* event) {
    Deliver(KeyMessage(MessageKind::KeyDown, *event));
    if (IsTypedText(event->text())) {
        WindowMessage m = WindowMessage::Of(MessageKind::TextInput);
        m.text = ToU16(event->text());
        Deliver(m);
    }
}

void CQtWindow::keyReleaseEvent(QKeyEvent* event) { Deliver(KeyMessage(MessageKind::KeyUp, *event)); }

void CQtWindow::resizeEvent(QResizeEvent* event) {
    WindowMessage m = WindowMessage::Of(MessageKind::Resize);
    m.size = Size{event->size().width(), event->size().height()};
    Deliver(m);
    // Resize events come before the frame they cause; the layout is not left to the paint.
    RunPendingLayout();
}

void CQtWindow::moveEvent(QMoveEvent* event) {
    WindowMessage m = WindowMessage::Of(MessageKind::Move);
    m.point = Point{event->pos().x(), event->pos().y()};
    Deliver(m);
}

void CQtWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !applyingState) {
        WindowMessage m = WindowMessage::Of(MessageKind::StateChange);
        m.state = CurrentState();
        Deliver(m);
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        Deliver(WindowMessage::Of(MessageKind::Deactivate));
    }
}

void CQtWindow::closeEvent(QCloseEvent* event) {
    // The desktop's close (its keyboard shortcut, the task bar) goes the window base's way.
    event->ignore();
    Deliver(WindowMessage::Of(MessageKind::Close));
}

bool CQtWindow::focusNextPrevChild(bool /*next*/) { return false; }

}  // namespace tavrin::ui
