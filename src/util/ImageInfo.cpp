#include "ImageInfo.h"

#include <QBuffer>
#include <QImageReader>

namespace ombrel::util {

namespace {

int imageInfoCodeOfFormat(const QByteArray &format)
{
    if (format == "bmp")
        return ImageInfo::IMAGE_BMP;
    if (format == "gif")
        return ImageInfo::IMAGE_GIF;
    if (format == "ico" || format == "cur")
        return ImageInfo::IMAGE_ICO;
    if (format == "jpeg" || format == "jpg")
        return ImageInfo::IMAGE_JPEG;
    if (format == "png")
        return ImageInfo::IMAGE_PNG;
    if (format == "tiff" || format == "tif")
        return ImageInfo::IMAGE_TIFF;
    return ImageInfo::IMAGE_UNKNOWN;
}

// Whether decoding an image of that size and pixel format would pass the image reader's
// allocation limit (the reader then refuses it as if the data were broken).
bool imageInfoPassesAllocationLimit(const QSize &size, QImage::Format format)
{
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0 || !size.isValid())
        return false;
    const int bits = format == QImage::Format_Invalid ? 32 : qMax(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
    const qint64 bytesPerLine = ((qint64(size.width()) * bits + 31) / 32) * 4;
    return bytesPerLine * size.height() > limitMb * 1024 * 1024;
}

} // namespace

std::optional<ImageInfo::Facts> ImageInfo::read(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    Facts facts;
    facts.type = imageInfoCodeOfFormat(reader.format());
    if (facts.type == IMAGE_UNKNOWN)
        return std::nullopt;
    facts.size = reader.size();
    // Known from the header alone: an image too large to decode is still an image of its
    // type and size, never "unsupported".
    if (imageInfoPassesAllocationLimit(facts.size, reader.imageFormat())) {
        facts.tooLarge = true;
        return facts;
    }
    if (!reader.read(&facts.image) || facts.image.isNull())
        return std::nullopt;
    facts.size = facts.image.size();
    return facts;
}

QString ImageInfo::typeName(int code)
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

QString ImageInfo::describe(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return QStringLiteral("NULL");
    const auto facts = read(*bytes);
    if (!facts)
        return QStringLiteral("Invalid Image (%1 Bytes)").arg(bytes->size());
    const QString name = typeName(facts->type);
    const QString prefix = name.isEmpty() ? QString() : name + QLatin1Char('-');
    return QStringLiteral("%1Image (%2x%3 Pixel, %4 Bytes)")
        .arg(prefix)
        .arg(facts->size.width())
        .arg(facts->size.height())
        .arg(bytes->size());
}

} // namespace ombrel::util
