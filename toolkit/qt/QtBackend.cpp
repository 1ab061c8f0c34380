#include "toolkit/qt/QtBackend.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "toolkit/core/RoundCorners.h"
#include "toolkit/qt/QtText.h"

namespace tavrin::ui {
namespace {

Qt::CursorShape ToQtCursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Arrow: return Qt::ArrowCursor;
        case CursorShape::Hand: return Qt::PointingHandCursor;
        case CursorShape::IBeam: return Qt::IBeamCursor;
        case CursorShape::SizeHorizontal: return Qt::SizeHorCursor;
        case CursorShape::SizeVertical: return Qt::SizeVerCursor;
        case CursorShape::SizeDiagonalDown: return Qt::SizeFDiagCursor;
        case CursorShape::SizeDiagonalUp: return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

// One image of an icon group as a one-image .ico file, which Qt's ICO reader decodes whether
// the image is a PNG or a device-independent bitmap.
QImage DecodeIconImage(const IconImage& image) {
    QByteArray file;
    auto put16 = [&file](unsigned v) {
        file.append(static_cast<char>(v & 0xFF));
        file.append(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    put16(0);  // reserved
    put16(1);  // icon
    put16(1);  // one image
    file.append(static_cast<char>(image.width >= 256 ? 0 : image.width));
    file.append(static_cast<char>(image.height >= 256 ? 0 : image.height));
    file.append('\0');  // palette size: from the image
    file.append('\0');
    put16(1);  // planes
    put16(static_cast<unsigned>(image.bitCount));
    put32(static_cast<unsigned>(image.bytes.size()));
    put32(6 + 16);  // the data follows the directory
    file.append(reinterpret_cast<const char*>(image.bytes.data()), static_cast<qsizetype>(image.bytes.size()));
    return QImage::fromData(file, "ICO");
}

}  // namespace

bool CQtBackend::CanReachScreen() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("DISPLAY");
}

CQtBackend::CQtBackend(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) ownApplication = std::make_unique<QApplication>(argc, argv);
    // A message box before any window (a bad option) speaks Chinese too.
    InstallChineseTranslation();
    // The program decides when the loop ends, not the last window closing (a message box
    // before the main window would otherwise end it).
    QApplication::setQuitOnLastWindowClosed(false);
}

CQtBackend::~CQtBackend() {
    timers.clear();
    parts.reset();
    delete window.data();
    // A window destroyed after the loop ended (the program's close button ends the loop first)
    // left its widgets, the browser's engine among them, to be deleted from a loop that will
    // not run again: they go now, while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CQtBackend::InstallChineseTranslation() {
    // The program speaks Chinese: Qt's own words (context menus, dialogs) too, from Qt's
    // translations where they are installed (Debian qt6-translations-l10n).
    static QTranslator translator;
    if (translator.isEmpty() &&
        translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

void CQtBackend::SetFrameListener(std::function<void()> listener) { frameListener = std::move(listener); }

void CQtBackend::OnFrame() {
    if (!firstFrameDone) {
        firstFrameDone = true;
        // What the first frame did not need follows it.
        QTimer::singleShot(0, window.data(), [this] {
            if (parts) parts->OnFirstFrame();
            ApplyIcons();
        });
    }
    if (frameListener) frameListener();
}

bool CQtBackend::CreateNativeWindow(const NativeWindowParams& params, IWindowTarget* target) {
    if (target == nullptr || window) return false;
    window = new CQtWindow(*target, params);
    window->onFrame = [this] { OnFrame(); };
    firstFrameDone = false;
    parts = std::make_unique<CQtNativeParts>(*window, useWebEngine);
    // Shown from the loop unless the window base shows it first, so the window never appears
    // before its skin.
    if (params.visible) {
        QTimer::singleShot(0, window.data(), [w = window.data()] {
            if (!w->isVisible()) w->ApplyShowState(ShowState::Normal);
        });
    }
    return true;
}

void CQtBackend::DestroyNativeWindow() {
    timers.clear();
    parts.reset();
    if (!window) return;
    window->Detach();
    window->hide();
    window->deleteLater();
    window = nullptr;
}

void CQtBackend::MoveWindow(const Rect& rect) {
    if (window) window->MoveTo(ToQRect(rect));
}

Rect CQtBackend::WorkArea() const {
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? ToRect(screen->availableGeometry()) : Rect{};
}

void CQtBackend::SetShowState(ShowState state) {
    if (window) window->ApplyShowState(state);
}

void CQtBackend::SetMinimumSize(Size size) {
    if (window) window->setMinimumSize(std::max(0, size.cx), std::max(0, size.cy));
}

void CQtBackend::SetWindowRegion(Size size, Size corner) {
    if (!window || size.cx <= 0 || size.cy <= 0) return;
    QRegion region(0, 0, size.cx, size.cy);
    const std::vector<int> insets = RoundCornerInsets(corner);
    for (std::size_t i = 0; i < insets.size() && static_cast<int>(i) < size.cy; ++i) {
        const int y = static_cast<int>(i);
        const int cut = std::min(insets[i], size.cx);
        if (cut <= 0) continue;
        for (int row : {y, size.cy - 1 - y}) {
            region -= QRegion(0, row, cut, 1);
            region -= QRegion(size.cx - cut, row, cut, 1);
        }
    }
    window->setMask(region);
}

void CQtBackend::SetIcons(std::span<const IconImage> images) {
    // The images lie in the program's resources, which live as long as the process.
    pendingIcons.assign(images.begin(), images.end());
    if (firstFrameDone) ApplyIcons();
}

void CQtBackend::ApplyIcons() {
    if (!window || pendingIcons.empty()) return;
    QIcon icon;
    for (const IconImage& image : pendingIcons) {
        QImage decoded = DecodeIconImage(image);
        if (!decoded.isNull()) icon.addPixmap(QPixmap::fromImage(decoded));
    }
    pendingIcons.clear();
    if (!icon.isNull()) window->setWindowIcon(icon);
}

void CQtBackend::SetCursor(CursorShape shape) {
    if (!window || shape == cursor) return;
    cursor = shape;
    window->setCursor(ToQtCursor(shape));
}

void CQtBackend::BeginMove() {
    if (window) window->BeginMove();
}

void CQtBackend::BeginResize(HitZone zone) {
    if (window) window->BeginResize(zone);
}

void CQtBackend::PostWindowMessage(const WindowMessage& message) {
    if (!window) return;
    QTimer::singleShot(0, window.data(), [w = window.data(), message] { w->Deliver(message); });
}

int CQtBackend::Run() { return QApplication::exec(); }

void CQtBackend::Quit(int exitCode) {
    // After what is already waiting, as a posted quit message would be.
    QTimer::singleShot(0, QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); });
}

void CQtBackend::ShowMessageBox(const std::u16string& text, const std::u16string& caption,
                                MessageIcon icon) {
    QMessageBox::Icon qtIcon = icon == MessageIcon::Error     ? QMessageBox::Critical
                               : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                              : QMessageBox::Information;
    QMessageBox box(qtIcon, ToQString(caption), ToQString(text), QMessageBox::Ok);
    box.exec();
}

void CQtBackend::ExitProcess(int exitCode) {
    // Qt's objects are still alive here; running their static destructors from exit() could
    // touch them. The process ends as the message box left it.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void CQtBackend::InvalidateRect(const Rect& area) {
    if (window) window->update(ToQRect(area));
}

void CQtBackend::ScheduleLayout() {
    if (window) window->ScheduleLayout();
}

void CQtBackend::StartTimer(int timerId, int milliseconds) {
    if (!window) return;
    auto& timer = timers[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, window.data(), [this, timerId] {
            WindowMessage m = WindowMessage::Of(MessageKind::Timer);
            m.timerId = timerId;
            if (window) window->Deliver(m);
        });
    }
    timer->start(std::max(1, milliseconds));
}

void CQtBackend::StopTimer(int timerId) { timers.erase(timerId); }

std::unique_ptr<ILineEditorPart> CQtBackend::OpenLineEditor(ILineEditorOwner& owner,
                                                            const LineEditorSettings& settings) {
    return parts ? parts->OpenLineEditor(owner, settings) : nullptr;
}

std::unique_ptr<ITextEditorPart> CQtBackend::CreateTextEditor(ITextEditorOwner& owner,
                                                              const TextEditorSettings& settings) {
    return parts ? parts->CreateTextEditor(owner, settings) : nullptr;
}

std::unique_ptr<IBrowserPart> CQtBackend::CreateBrowser(IBrowserOwner& owner, const Rect& area, bool visible,
                                                        BrowserKind kind) {
    return parts ? parts->CreateBrowser(owner, area, visible, kind) : nullptr;
}

}  // namespace tavrin::ui
