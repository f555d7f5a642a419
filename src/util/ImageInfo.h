#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace ombrel::util {

// What image bytes hold, and the one-line description of an image value that the entry
// table, the exports and the image editor all show. Only the formats of the program's image
// loader count as images (BMP, GIF, icon, JPEG, PNG, TIFF); bytes another reader of Qt would
// take (PBM, XBM, SVG ...) are not. Type codes: 0 and 1 BMP, 2 GIF, 3 icon, 4 JPEG, 5 PNG,
// 6 TIFF.
class ImageInfo
{
public:
    ImageInfo() = delete;

    static constexpr int IMAGE_BMP = 0;
    static constexpr int IMAGE_GIF = 2;
    static constexpr int IMAGE_ICO = 3;
    static constexpr int IMAGE_JPEG = 4;
    static constexpr int IMAGE_PNG = 5;
    static constexpr int IMAGE_TIFF = 6;
    static constexpr int IMAGE_UNKNOWN = -1;

    // The first image, its type code and size in pixels. An image whose decoding would pass
    // the image reader's allocation limit is not decoded: tooLarge, no image, its type and
    // size read from its header.
    struct Facts
    {
        QImage image;
        int type = IMAGE_UNKNOWN;
        QSize size;
        bool tooLarge = false;
    };
    // None when the bytes are no image of the loader's formats, or cannot be decoded.
    static std::optional<Facts> read(const QByteArray &bytes);
    // "BMP" for 0 and 1, "GIF", "JPEG", "PNG"; "" for any other code.
    static QString typeName(int code);
    // "JPEG-Image (96x96 Pixel, 2416 Bytes)", "Image (20x10 Pixel, 1150 Bytes)" for a type
    // without a name, "Invalid Image (10 Bytes)" for bytes that are no image, "NULL" for an
    // absent value. An image too large to decode is described from its header. Never throws.
    static QString describe(const std::optional<QByteArray> &bytes);
};

} // namespace ombrel::util
