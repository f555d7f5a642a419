#pragma once

#include "util/ImageInfo.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// Facts and texts of image values: the type code of image bytes (0 and 1 BMP, 2 GIF,
// 3 icon, 4 JPEG, 5 PNG, 6 TIFF), size texts, the one-line description, the preview size,
// and the conversion to the stored format (JPEG).
class ImageTexts
{
public:
    ImageTexts() = delete;

    static constexpr int IMAGE_BMP = util::ImageInfo::IMAGE_BMP;
    static constexpr int IMAGE_GIF = util::ImageInfo::IMAGE_GIF;
    static constexpr int IMAGE_ICO = util::ImageInfo::IMAGE_ICO;
    static constexpr int IMAGE_JPEG = util::ImageInfo::IMAGE_JPEG;
    static constexpr int IMAGE_PNG = util::ImageInfo::IMAGE_PNG;
    static constexpr int IMAGE_TIFF = util::ImageInfo::IMAGE_TIFF;
    static constexpr int IMAGE_UNKNOWN = util::ImageInfo::IMAGE_UNKNOWN;
    static constexpr int MAX_WIDTH = 400;
    static constexpr int MAX_HEIGHT = 400;

    // What image bytes hold (util::ImageInfo, the one reading the entry table and the exports
    // use too): the first image, its type code and size in pixels; an image too large to
    // decode is tooLarge, with no image, its type and size read from its header.
    using ImageFacts = util::ImageInfo::Facts;
    // None when the bytes are no image of the loader's formats, or cannot be decoded.
    static std::optional<ImageFacts> readImage(const QByteArray &bytes);
    // The preview's text for an image too large to show: " Image too large to show (WxH Pixel) ".
    static QString tooLargeText(const QSize &size);
    // The type code of the first image in the bytes, or none when no decoder accepts them.
    static std::optional<int> typeOf(const QByteArray &bytes);
    // "BMP" for 0 and 1, "GIF", "JPEG", "PNG"; "" for any other code.
    static QString getImageType(int code);
    // "1000 bytes", "1 KB (1001 bytes)", "2 MB (2345678 bytes)" (decimal units).
    static QString getSizeString(qint64 size);
    // "JPEG-Image (96x96 Pixel, 2048 Bytes)", "Invalid Image (n Bytes)", "NULL" for none.
    static QString getImageInfo(const std::optional<QByteArray> &bytes);
    // The preview size: scaled into 400 x 400, aspect kept, never enlarged, sides at least 1.
    static QSize previewSize(const QSize &size);
    // The bytes in the required format: unchanged when already of that type, else the first
    // image re-encoded; none when they cannot be decoded (too large included) or encoded.
    static std::optional<QByteArray> toRequiredFormat(const QByteArray &bytes, int requiredType = IMAGE_JPEG);
};

} // namespace ombrel::valueeditor::common
