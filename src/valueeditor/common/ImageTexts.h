#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// Facts and texts of image values: the type code of image bytes (0 and 1 BMP, 2 GIF,
// 4 JPEG, 5 PNG; other readable formats have codes without a name), size texts, the
// one-line description, the preview size, and the conversion to the stored format (JPEG).
class ImageTexts
{
public:
    ImageTexts() = delete;

    static constexpr int IMAGE_BMP = 0;
    static constexpr int IMAGE_GIF = 2;
    static constexpr int IMAGE_ICO = 3;
    static constexpr int IMAGE_JPEG = 4;
    static constexpr int IMAGE_PNG = 5;
    static constexpr int IMAGE_TIFF = 6;
    static constexpr int IMAGE_UNKNOWN = -1;
    static constexpr int MAX_WIDTH = 400;
    static constexpr int MAX_HEIGHT = 400;

    // What image bytes hold: the first image, its type code and size in pixels. An image whose
    // decoding would pass the image reader's allocation limit is not decoded: tooLarge, no
    // image, its type and size read from its header.
    struct ImageFacts
    {
        QImage image;
        int type = IMAGE_UNKNOWN;
        QSize size;
        bool tooLarge = false;
    };
    // None when no decoder accepts the bytes.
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
