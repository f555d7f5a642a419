#include "ImageTexts.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace ombrel::valueeditor::common {

namespace {

int codeOfFormat(const QByteArray &format)
{
    if (format == "bmp")
        return ImageTexts::IMAGE_BMP;
    if (format == "gif")
        return ImageTexts::IMAGE_GIF;
    if (format == "jpeg" || format == "jpg")
        return ImageTexts::IMAGE_JPEG;
    if (format == "png")
        return ImageTexts::IMAGE_PNG;
    if (format == "ico" || format == "cur")
        return ImageTexts::IMAGE_ICO;
    if (format == "tiff" || format == "tif")
        return ImageTexts::IMAGE_TIFF;
    return ImageTexts::IMAGE_UNKNOWN;
}

// Whether decoding an image of that size and pixel format would pass the image reader's
// allocation limit (the reader then refuses it as if the data were broken).
bool passesAllocationLimit(const QSize &size, QImage::Format format)
{
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0 || !size.isValid())
        return false;
    const int bits = format == QImage::Format_Invalid ? 32 : qMax(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
    const qint64 bytesPerLine = ((qint64(size.width()) * bits + 31) / 32) * 4;
    return bytesPerLine * size.height() > limitMb * 1024 * 1024;
}

} // namespace

std::optional<ImageTexts::ImageFacts> ImageTexts::readImage(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return std::nullopt;
    ImageFacts facts;
    facts.type = codeOfFormat(format);
    facts.size = reader.size();
    // Known from the header alone: an image too large to decode is still an image of its
    // type and size, never "unsupported".
    if (passesAllocationLimit(facts.size, reader.imageFormat())) {
        facts.tooLarge = true;
        return facts;
    }
    if (!reader.read(&facts.image) || facts.image.isNull())
        return std::nullopt;
    facts.size = facts.image.size();
    return facts;
}

QString ImageTexts::tooLargeText(const QSize &size)
{
    return QStringLiteral(" Image too large to show (%1x%2 Pixel) ").arg(size.width()).arg(size.height());
}

std::optional<int> ImageTexts::typeOf(const QByteArray &bytes)
{
    const auto facts = readImage(bytes);
    if (!facts)
        return std::nullopt;
    return facts->type;
}

QString ImageTexts::getImageType(int code)
{
    switch (code) {
    case 0:
    case 1:
        return QStringLiteral("BMP");
    case IMAGE_GIF:
        return QStringLiteral("GIF");
    case IMAGE_JPEG:
        return QStringLiteral("JPEG");
    case IMAGE_PNG:
        return QStringLiteral("PNG");
    default:
        return QString();
    }
}

QString ImageTexts::getSizeString(qint64 size)
{
    if (size > 1000000)
        return QStringLiteral("%1 MB (%2 bytes)").arg(size / 1000000).arg(size);
    if (size > 1000)
        return QStringLiteral("%1 KB (%2 bytes)").arg(size / 1000).arg(size);
    return QStringLiteral("%1 bytes").arg(size);
}

QString ImageTexts::getImageInfo(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return QStringLiteral("NULL");
    const auto facts = readImage(*bytes);
    if (!facts)
        return QStringLiteral("Invalid Image (%1 Bytes)").arg(bytes->size());
    const QString name = getImageType(facts->type);
    const QString prefix = name.isEmpty() ? QString() : name + QLatin1Char('-');
    return QStringLiteral("%1Image (%2x%3 Pixel, %4 Bytes)")
        .arg(prefix)
        .arg(facts->size.width())
        .arg(facts->size.height())
        .arg(bytes->size());
}

QSize ImageTexts::previewSize(const QSize &size)
{
    const double wf = size.width() <= MAX_WIDTH ? 1.0 : double(MAX_WIDTH) / size.width();
    const double hf = size.height() <= MAX_HEIGHT ? 1.0 : double(MAX_HEIGHT) / size.height();
    const double f = qMin(wf, hf);
    return QSize(qMax(1, int(size.width() * f)), qMax(1, int(size.height() * f)));
}

std::optional<QByteArray> ImageTexts::toRequiredFormat(const QByteArray &bytes, int requiredType)
{
    const auto facts = readImage(bytes);
    if (!facts)
        return std::nullopt;
    if (facts->type == requiredType)
        return bytes;
    if (facts->tooLarge)
        return std::nullopt;
    const QByteArray format = requiredType == IMAGE_JPEG ? QByteArray("jpeg")
                              : requiredType == IMAGE_PNG ? QByteArray("png")
                              : requiredType == IMAGE_GIF ? QByteArray("gif")
                                                          : QByteArray("bmp");
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    QImage image = facts->image;
    // JPEG has no alpha channel: flatten on white rather than on undefined pixels.
    if (requiredType == IMAGE_JPEG && image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    if (!writer.write(image))
        return std::nullopt;
    return out;
}

} // namespace ombrel::valueeditor::common
