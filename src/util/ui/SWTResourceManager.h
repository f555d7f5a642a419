#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

namespace ombrel::util::ui {

// Process-wide caches of images, colours and fonts: one shared object per request, made on
// first use and kept until dispose(). UI thread only.
//
// Images are the program's resources. The anchor (normally the requesting class's name) is
// part of the key, so two anchors get two objects of one file; a path beginning with "/" is
// taken from the root of the resources, any other from the "images" tree that every package
// shares; "/com/velmiron/images/<file>" is the root's "images/<file>". A file that cannot be loaded yields a 10 x 10 red placeholder, cached under the
// key (one log line names it); the file is not tried again.
class SWTResourceManager
{
public:
    static constexpr int MISSING_IMAGE_SIZE = 10;

    static QPixmap getImage(const QString &anchor, const QString &path);
    // The Qt resource path (":/images/...") of an image path as getImage takes it.
    static QString resourcePath(const QString &path);
    // Throws std::invalid_argument for a value outside 0 to 255 (nothing cached).
    static QColor getColor(int red, int green, int blue);
    // Style bits: bold 1, italic 2. Throws std::invalid_argument for an empty name or a
    // negative height (nothing cached).
    static QFont getFont(const QString &name, int height, int style, bool strikeout = false, bool underline = false);
    // Empties every cache; the next request makes a new object.
    static void dispose();

    // How many objects the caches hold (tests).
    static int cachedImageCount();

private:
    static QPixmap getMissingImage();
};

} // namespace ombrel::util::ui
