#include "toolkit/qt/QtImageDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace tavrin::ui {

std::optional<Bitmap> CQtImageDecoder::Decode(std::span<const unsigned char> bytes) const {
    if (bytes.empty()) return std::nullopt;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    // Named by its signature, the format goes to Qt's own reader at once: probing the content
    // would load every image-format plugin (GIF, ICO, JPEG) before the first frame.
    const bool png = bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
    const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    if (!png && !bmp) return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, png ? QByteArrayLiteral("png") : QByteArrayLiteral("bmp"));
    reader.setAutoDetectImageFormat(false);
    // A hostile header must not make us allocate what it claims.
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<long long>(size.width()) * size.height() > QT_IMAGE_PIXELS_MAX) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Straight ARGB words, as the decoder contract asks; the cache keys and premultiplies.
    image = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap bitmap;
    bitmap.width = image.width();
    bitmap.height = image.height();
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const Argb*>(image.constScanLine(y));
        std::copy(row, row + bitmap.width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
    }
    return bitmap;
}

}  // namespace tavrin::ui
