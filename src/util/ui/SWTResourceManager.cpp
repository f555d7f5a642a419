/*
 * Turns image paths, colour components and font descriptions into Qt objects and remembers them in
 * three maps behind caches(). Each getter builds a key, looks it up and, on a miss, makes the
 * object, stores it and returns it by value. Bad colour and font arguments throw before a map is
 * touched, while a failed image becomes a stored placeholder.
 */
#include "SWTResourceManager.h"

#include <QHash>
#include <QImage>
#include <QMap>

#include "util/LogCategories.h"

#include <stdexcept>
#include <tuple>

// Stands outside the namespaces because Q_INIT_RESOURCE has to be used from a function in the
// global namespace.
static void initImageResources()
{
    // The images live in a static library: registering them keeps them in the program.
    Q_INIT_RESOURCE(images);
}

namespace ombrel::util::ui {

namespace {

struct Caches
{
    QHash<QString, QPixmap> images;
    QHash<QRgb, QColor> colors;
    QMap<std::tuple<QString, int, int, bool, bool>, QFont> fonts;
};

Caches &caches()
{
    static Caches c;
    return c;
}

} // namespace

QString SWTResourceManager::resourcePath(const QString &path)
{
    // The images' package path of the original program names the root "images" folder.
    static const QString packageImages = QStringLiteral("/com/velmiron/images/");
    // "/com/velmiron/images/a.png" gives ":/images/a.png"; "/x/a.png" and "x/a.png" both give
    // ":/x/a.png".
    if (path.startsWith(packageImages))
        return QStringLiteral(":/images/") + path.mid(packageImages.size());
    if (path.startsWith(QLatin1Char('/')))
        return QStringLiteral(":") + path;
    return QStringLiteral(":/") + path;
}

QPixmap SWTResourceManager::getImage(const QString &anchor, const QString &path)
{
    // The static's initialiser runs the registration once, before the first image is looked for.
    static const bool registered = (initImageResources(), true);
    Q_UNUSED(registered);
    const QString key = anchor + QLatin1Char('|') + path;
    auto it = caches().images.constFind(key);
    if (it != caches().images.constEnd())
        return *it;
    // Read through QImage: QPixmap::load would hand out the pixmap cache's shared object,
    // and each key is to have its own.
    QPixmap image;
    if (!path.isEmpty())
        image = QPixmap::fromImage(QImage(resourcePath(path)));
    // An empty path was never loaded, so it ends here just like an unreadable file.
    if (image.isNull()) {
        qCWarning(util::lcUtil, "image \"%s\" is missing or unreadable; a placeholder is shown", qPrintable(path));
        image = getMissingImage();
    }
    caches().images.insert(key, image);
    return image;
}

QPixmap SWTResourceManager::getMissingImage()
{
    QPixmap p(MISSING_IMAGE_SIZE, MISSING_IMAGE_SIZE);
    p.fill(Qt::red);
    return p;
}

QColor SWTResourceManager::getColor(int red, int green, int blue)
{
    // Checked before the key is made: qRgb keeps only the low 8 bits of each value, so 256 would
    // share the key of 0.
    for (int v : {red, green, blue}) {
        if (v < 0 || v > 255)
            throw std::invalid_argument("colour value out of range 0 to 255");
    }
    const QRgb key = qRgb(red, green, blue);
    auto it = caches().colors.constFind(key);
    // insert() returns the new entry's position, so `it` is valid on both ways to the return.
    if (it == caches().colors.constEnd())
        it = caches().colors.insert(key, QColor(red, green, blue));
    return *it;
}

QFont SWTResourceManager::getFont(const QString &name, int height, int style, bool strikeout, bool underline)
{
    if (name.isEmpty())
        throw std::invalid_argument("font without a name");
    if (height < 0)
        throw std::invalid_argument("negative font height");
    // The style is keyed whole though only two bits are used: 1 and 5 make equal fonts under two
    // keys.
    const auto key = std::make_tuple(name, height, style, strikeout, underline);
    auto it = caches().fonts.constFind(key);
    if (it != caches().fonts.constEnd())
        return *it;
    QFont font(name);
    // A height of 0 keeps the default size; setPointSize takes only values above 0.
    if (height > 0)
        font.setPointSize(height);
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setStrikeOut(strikeout);
    font.setUnderline(underline);
    caches().fonts.insert(key, font);
    return font;
}

void SWTResourceManager::dispose()
{
    // Copies that callers already hold stay valid, as Qt's value classes share their data by
    // reference count.
    caches().colors.clear();
    caches().fonts.clear();
    caches().images.clear();
}

int SWTResourceManager::cachedImageCount()
{
    return int(caches().images.size());
}

} // namespace ombrel::util::ui
