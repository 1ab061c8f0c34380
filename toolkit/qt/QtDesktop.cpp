// The desktop's services of the Qt backend: the clipboard, the save dialog, a text drawn into a
// PNG file and the print dialog.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "toolkit/qt/QtBackend.h"
#include "toolkit/qt/QtFonts.h"
#include "toolkit/qt/QtPainter.h"
#include "toolkit/qt/QtText.h"

namespace tavrin::ui {
namespace {

// White around the text of a picture, logical pixels.
constexpr int PICTURE_MARGIN = 12;

// The text as one plain document in font, laid out without wrapping.
void Fill(QTextDocument& document, const std::u16string& text, const QFont& font) {
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(ToQString(text));
}

}  // namespace

void CQtBackend::CopyToClipboard(const std::u16string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ToQString(text));
}

std::optional<std::string> CQtBackend::AskSavePath(const std::u16string& caption, const std::u16string& suggested,
                                                   const std::u16string& filter) {
    // A bare name is offered in the user's documents (else home), not where the program started.
    QString offered = ToQString(suggested);
    if (!offered.contains(QLatin1Char('/'))) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        offered = QDir(folder).filePath(offered);
    }
    const QString path = QFileDialog::getSaveFileName(window.data(), ToQString(caption), offered, ToQString(filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

bool CQtBackend::SaveTextPicture(const std::u16string& text, const FontStyle& font, const std::string& path) {
    CQtFonts fonts;
    QTextDocument document;
    Fill(document, text, fonts.FontFor(font));
    const QSizeF extent = document.size();
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QSize logical(static_cast<int>(std::ceil(extent.width())) + 2 * PICTURE_MARGIN,
                        static_cast<int>(std::ceil(extent.height())) + 2 * PICTURE_MARGIN);
    QImage image(logical * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(PICTURE_MARGIN, PICTURE_MARGIN);
        document.drawContents(&painter);
    }
    return image.save(QString::fromStdString(path), "PNG");
}

bool CQtBackend::PrintText(const std::u16string& text, const FontStyle& font, const std::u16string& title) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(title));
    QPrintDialog dialog(&printer, window.data());
    dialog.setWindowTitle(ToQString(title));
    if (dialog.exec() != QDialog::Accepted) return false;
    // The skin's sizes are screen pixels; on paper the same size in points (96 pixels an inch).
    CQtFonts fonts;
    QFont paperFont = fonts.FontFor(font);
    paperFont.setPointSizeF(std::max(1, font.size) * 72.0 / 96.0);
    QTextDocument document;
    Fill(document, text, paperFont);
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

bool CQtBackend::PrintPicture(Size size, const std::function<void(IPainter&)>& paint, const std::u16string& title) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(title));
    QPrintDialog dialog(&printer, window.data());
    dialog.setWindowTitle(ToQString(title));
    if (dialog.exec() != QDialog::Accepted) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The printable area in the printer's pixels: the picture as large as it fits, unstretched.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double scale = std::min(page.width() / size.cx, page.height() / size.cy);
    painter.scale(scale, scale);
    CQtFonts fonts;
    CQtPainter picture(painter, fonts);
    paint(picture);
    painter.end();
    return printer.printerState() != QPrinter::Error;
}

}  // namespace tavrin::ui
