#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QString>

#include <memory>

class QIODevice;

namespace ombrel::samples::ui {

// A designer's resource cache, separate from the program's own (util::ui::SWTResourceManager):
// colours by RGB value, images from files or program resources (a red 10 x 10 placeholder,
// cached, for one that cannot be loaded), images with a second image drawn into a corner,
// fonts by name, size, style and the strike-out and underline flags, bold variants, and
// cursors. Each object is made once per key and kept until the dispose operation of its kind.
// UI thread only.
class SWTResourceManager
{
public:
    static constexpr int TOP_LEFT = 1;
    static constexpr int TOP_RIGHT = 2;
    static constexpr int BOTTOM_LEFT = 3;
    static constexpr int BOTTOM_RIGHT = 4;
    static constexpr int LAST_CORNER_KEY = 5;
    static constexpr int MISSING_IMAGE_SIZE = 10;

    // A system colour (never cached or owned here).
    static QColor getColor(Qt::GlobalColor systemColor);
    // Throws std::invalid_argument for a component outside 0 to 255 (nothing cached).
    static QColor getColor(int red, int green, int blue);
    static QColor getColor(QRgb rgb);

    // The image of a file path (the key is the path as given).
    static QPixmap getImage(const QString &path);
    // The image of a resource: key "<anchor>|<path>" (two anchors, two entries); the path is
    // taken from the root of the program's resources, with or without a leading "/".
    static QPixmap getImage(const QString &anchor, const QString &path);
    // A new image decoded from the device (not cached); the device is closed in every case.
    // Throws std::invalid_argument when it holds no image.
    static QPixmap getImage(QIODevice &device);
    static QPixmap getMissingImage();

    static QPixmap decorateImage(const QPixmap &base, const QPixmap &decorator);
    // Throws std::invalid_argument("Wrong decorate corner") for a corner outside 1 to 4.
    static QPixmap decorateImage(const QPixmap &base, const QPixmap &decorator, int corner);

    // Style bits: bold 1, italic 2. Throws std::invalid_argument for an empty name or a
    // negative size.
    static QFont getFont(const QString &name, int size, int style);
    static QFont getFont(const QString &name, int size, int style, bool strikeout, bool underline);
    static QFont getBoldFont(const QFont &base);
    static QCursor getCursor(Qt::CursorShape shape);

    static void dispose();
    static void disposeColors();
    static void disposeImages();
    static void disposeFonts();
    static void disposeCursors();

    // How many objects each cache holds (tests): colours, images, decorated images, fonts and
    // bold fonts, cursors.
    struct Counts
    {
        int colors = 0;
        int images = 0;
        int decorated = 0;
        int fonts = 0;
        int cursors = 0;
    };
    static Counts counts();
};

} // namespace ombrel::samples::ui
