#include "ImageTexts.h"

#include "valueeditor/common/Messages.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace ombrel::valueeditor::common {

std::optional<ImageTexts::ImageFacts> ImageTexts::readImage(const QByteArray &bytes)
{
    return util::ImageInfo::read(bytes);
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
    return util::ImageInfo::typeName(code);
}

QString ImageTexts::getSizeString(qint64 size)
{
    // The catalogue's texts follow the number: " MB ({0} bytes)", " KB ({0} bytes)", " bytes".
    const QStringList bytes = {QString::number(size)};
    if (size > 1000000)
        return QString::number(size / 1000000) + Messages::format(QStringLiteral("ImageDialog.MB"), bytes);
    if (size > 1000)
        return QString::number(size / 1000) + Messages::format(QStringLiteral("ImageDialog.KB"), bytes);
    return QString::number(size) + Messages::getString(QStringLiteral("ImageDialog.Bytes"));
}

QString ImageTexts::getImageInfo(const std::optional<QByteArray> &bytes)
{
    return util::ImageInfo::describe(bytes);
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
