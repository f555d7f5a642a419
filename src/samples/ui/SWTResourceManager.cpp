/*
 * Hands out colours, images, fonts and cursors from caches held in one function-static object. The
 * cached getters share a pattern: build the key, return the stored value on a hit, otherwise make
 * the object, store it and return it. The results are Qt value types, so copies already handed out
 * stay usable after a dispose call, which only empties the maps. No lock guards the maps.
 */
#include "SWTResourceManager.h"

#include "util/ui/SWTResourceManager.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <stdexcept>

namespace ombrel::samples::ui {

namespace {

struct DesignerCaches
{
    QHash<QRgb, QColor> colors;
    QHash<QString, QPixmap> images;
    // Per corner (slot 0 unused): base image key -> decorator key -> decorated image.
    QHash<qint64, QHash<qint64, QPixmap>> decorated[SWTResourceManager::LAST_CORNER_KEY];
    QHash<QString, QFont> fonts;
    // Kept apart from the plain fonts because the keys differ in form: QFont::key() of the base
    // here, the joined arguments there.
    QHash<QString, QFont> boldFonts;
    QHash<int, QCursor> cursors;
};

DesignerCaches &designerCaches()
{
    static DesignerCaches caches;
    return caches;
}

// The placeholder is stored under the key as well, so a file that failed isn't tried again until
// disposeImages() has run.
QPixmap designerLoadOrPlaceholder(const QString &key, const QString &file)
{
    auto &images = designerCaches().images;
    if (const auto it = images.constFind(key); it != images.cend())
        return it.value();
    QPixmap image;
    QFile device(file);
    try {
        // Thrown so that a file that can't be opened ends in the same handler as one that can't be
        // decoded.
        if (!device.open(QIODevice::ReadOnly))
            throw std::invalid_argument("cannot open");
        image = SWTResourceManager::getImage(device);
    } catch (const std::exception &) {
        image = SWTResourceManager::getMissingImage();
    }
    images.insert(key, image);
    return image;
}

} // namespace

QColor SWTResourceManager::getColor(Qt::GlobalColor systemColor)
{
    return QColor(systemColor);
}

QColor SWTResourceManager::getColor(int red, int green, int blue)
{
    // Checked before packing, because qRgb() keeps only the low 8 bits of a component: 256 would
    // become 0 and fetch another colour.
    for (int c : {red, green, blue})
        if (c < 0 || c > 255)
            throw std::invalid_argument("Argument not valid");
    return getColor(qRgb(red, green, blue));
}

QColor SWTResourceManager::getColor(QRgb rgb)
{
    // The key keeps the alpha bits while QColor::fromRgb() ignores them, so two values that differ
    // only in alpha take two entries of equal colour.
    auto &colors = designerCaches().colors;
    auto it = colors.find(rgb);
    if (it == colors.end())
        it = colors.insert(rgb, QColor::fromRgb(rgb));
    return it.value();
}

QPixmap SWTResourceManager::getImage(const QString &path)
{
    return designerLoadOrPlaceholder(path, path);
}

QPixmap SWTResourceManager::getImage(const QString &anchor, const QString &path)
{
    // The anchor enters only the key; the file is found from the path alone.
    return designerLoadOrPlaceholder(anchor + QLatin1Char('|') + path, util::ui::SWTResourceManager::resourcePath(path));
}

QPixmap SWTResourceManager::getImage(QIODevice &device)
{
    QImageReader reader(&device);
    const QImage image = reader.read();
    // Closed before the null check, so that the device is also closed when the function throws.
    device.close();
    if (image.isNull())
        throw std::invalid_argument("Unsupported or unrecognized format");
    return QPixmap::fromImage(image);
}

QPixmap SWTResourceManager::getMissingImage()
{
    QPixmap image(MISSING_IMAGE_SIZE, MISSING_IMAGE_SIZE);
    image.fill(getColor(Qt::red));
    return image;
}

QPixmap SWTResourceManager::decorateImage(const QPixmap &base, const QPixmap &decorator)
{
    return decorateImage(base, decorator, BOTTOM_RIGHT);
}

QPixmap SWTResourceManager::decorateImage(const QPixmap &base, const QPixmap &decorator, int corner)
{
    if (corner <= 0 || corner >= LAST_CORNER_KEY)
        throw std::invalid_argument("Wrong decorate corner");
    // operator[] creates the inner map on first use. cacheKey() is shared by copies of one pixmap,
    // while the same file decoded twice gives two keys.
    auto &inner = designerCaches().decorated[corner][base.cacheKey()];
    if (const auto it = inner.constFind(decorator.cacheKey()); it != inner.cend())
        return it.value();
    QPixmap result(base.size());
    // A new pixmap starts with undefined content, so it is cleared first; see-through parts of the
    // base stay see-through.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, base);
    // A 16 x 16 base with a 7 x 8 decorator gives 9 and 8, the decorator's position for
    // BOTTOM_RIGHT. A decorator larger than the base gives negative offsets and is cut off at the
    // edges.
    const int right = base.width() - decorator.width();
    const int bottom = base.height() - decorator.height();
    const QPoint at = corner == TOP_LEFT ? QPoint(0, 0)
                      : corner == TOP_RIGHT ? QPoint(right, 0)
                      : corner == BOTTOM_LEFT ? QPoint(0, bottom)
                                              : QPoint(right, bottom);
    painter.drawPixmap(at, decorator);
    // Painting ends before the pixmap is copied into the map.
    painter.end();
    inner.insert(decorator.cacheKey(), result);
    return result;
}

QFont SWTResourceManager::getFont(const QString &name, int size, int style)
{
    return getFont(name, size, style, false, false);
}

QFont SWTResourceManager::getFont(const QString &name, int size, int style, bool strikeout, bool underline)
{
    // Name "Sans", size 10 and style 1 without flags give "Sans|10|1|false|false".
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(name)
                            .arg(size)
                            .arg(style)
                            .arg(strikeout ? QStringLiteral("true") : QStringLiteral("false"),
                                 underline ? QStringLiteral("true") : QStringLiteral("false"));
    auto &fonts = designerCaches().fonts;
    // The lookup may precede the argument checks because a refused request is never stored and so
    // can't be found here.
    if (const auto it = fonts.constFind(key); it != fonts.cend())
        return it.value();
    if (name.isEmpty())
        throw std::invalid_argument("Argument cannot be null");
    if (size < 0)
        throw std::invalid_argument("Argument not valid");
    // The bits are tested separately, so style 3 is both bold and italic.
    QFont font(name, size, (style & 1) ? QFont::Bold : QFont::Normal, (style & 2) != 0);
    font.setStrikeOut(strikeout);
    font.setUnderline(underline);
    fonts.insert(key, font);
    return font;
}

QFont SWTResourceManager::getBoldFont(const QFont &base)
{
    auto &bold = designerCaches().boldFonts;
    const QString key = base.key();
    if (const auto it = bold.constFind(key); it != bold.cend())
        return it.value();
    // Only the family and the rounded point size carry over (10.4 becomes 10); italic, underline
    // and strike-out of the base are dropped.
    QFont font(base.family(), qRound(base.pointSizeF()), QFont::Bold, false);
    bold.insert(key, font);
    return font;
}

QCursor SWTResourceManager::getCursor(Qt::CursorShape shape)
{
    auto &cursors = designerCaches().cursors;
    auto it = cursors.find(int(shape));
    if (it == cursors.end())
        it = cursors.insert(int(shape), QCursor(shape));
    return it.value();
}

void SWTResourceManager::dispose()
{
    disposeColors();
    disposeImages();
    disposeFonts();
    disposeCursors();
}

void SWTResourceManager::disposeColors()
{
    designerCaches().colors.clear();
}

void SWTResourceManager::disposeImages()
{
    DesignerCaches &caches = designerCaches();
    // Decorated images go too: an image loaded again has a new cacheKey(), so entries made from
    // the earlier pixmap would no longer be found.
    caches.images.clear();
    for (auto &slot : caches.decorated)
        slot.clear();
}

void SWTResourceManager::disposeFonts()
{
    designerCaches().fonts.clear();
    designerCaches().boldFonts.clear();
}

void SWTResourceManager::disposeCursors()
{
    designerCaches().cursors.clear();
}

SWTResourceManager::Counts SWTResourceManager::counts()
{
    const DesignerCaches &caches = designerCaches();
    Counts c;
    c.colors = int(caches.colors.size());
    c.images = int(caches.images.size());
    // Counts results, not bases: one base decorated in two corners adds 2.
    for (const auto &slot : caches.decorated)
        for (const auto &inner : slot)
            c.decorated += int(inner.size());
    c.fonts = int(caches.fonts.size() + caches.boldFonts.size());
    c.cursors = int(caches.cursors.size());
    return c;
}

} // namespace ombrel::samples::ui
