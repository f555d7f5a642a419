// test-labels: gui
// The image, colour and font caches, the stock icons by number, and the splash's shape.
#include "shell/ui/OmbrelAdminReportsSplashWindow.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"

#include <QProgressBar>
#include <QtTest>

using ombrel::shell::ui::OmbrelAdminReportsSplashWindow;
using ombrel::util::ui::IconCache;
using ombrel::util::ui::SWTResourceManager;

// Checks the shared image, colour, font and icon caches through their static methods and single
// instance, then the splash window's outline and position. The caches outlive a single test, so
// testImagesByAnchorAndPath empties the image cache at its end, and testStockIcons expects icons
// nobody has loaded yet and frees them again. Equal pixmap cache keys stand for the same cached
// object and different keys for separate ones.
class tst_ImageCaches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void testImagesByAnchorAndPath()
    {
        const QPixmap a = SWTResourceManager::getImage("A", "images/User_16x16.gif");
        QCOMPARE(a.size(), QSize(16, 16));
        QCOMPARE(SWTResourceManager::getImage("A", "images/User_16x16.gif").cacheKey(), a.cacheKey());
        // Another anchor: another object of the same file.
        QVERIFY(SWTResourceManager::getImage("B", "images/User_16x16.gif").cacheKey() != a.cacheKey());
        // A missing file: a 10 x 10 red placeholder, the same one when asked again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("images/NoSuch.gif"));
        // The expected warning is announced before the call that causes it; Qt Test fails the test
        // if it never comes.
        const QPixmap missing = SWTResourceManager::getImage("A", "images/NoSuch.gif");
        QCOMPARE(missing.size(), QSize(10, 10));
        QCOMPARE(missing.toImage().pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(SWTResourceManager::getImage("A", "images/NoSuch.gif").cacheKey(), missing.cacheKey());
        SWTResourceManager::dispose();
        QCOMPARE(SWTResourceManager::cachedImageCount(), 0);
    }

    void testColoursAndFonts()
    {
        QCOMPARE(SWTResourceManager::getColor(234, 236, 233), QColor(234, 236, 233));
        // Each component must lie in 0 to 255: 256 is just above the range and -1 just below.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SWTResourceManager::getColor(256, 0, 0));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SWTResourceManager::getColor(0, -1, 0));
        // The third argument is the style, and 1 gives bold.
        const QFont plain = SWTResourceManager::getFont("DejaVu Sans", 9, 1);
        QVERIFY(plain.bold());
        QVERIFY(SWTResourceManager::getFont("DejaVu Sans", 9, 1, false, true).underline());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SWTResourceManager::getFont("", 9, 0));
    }

    void testStockIcons()
    {
        IconCache &cache = IconCache::instance();
        QVERIFY(cache.stockImages.isEmpty());
        QCOMPARE(IconCache::stockImageLocations.size(), 34);
        cache.initResources();
        QCOMPARE(cache.stockImages.size(), 34);
        const QList<QSize> sizes{{30, 16}, {16, 13}, {18, 16}, {41, 16}};
        QCOMPARE(cache.stockImages[IconCache::checked].size(), sizes[0]);
        QCOMPARE(cache.stockImages[IconCache::certificate].size(), sizes[1]);
        QCOMPARE(cache.stockImages[IconCache::unchecked_2].size(), sizes[2]);
        QCOMPARE(cache.stockImages[IconCache::groupinherited].size(), sizes[3]);
        // 10 x 10 is the size of the placeholder for a missing file, so no stock icon may have it.
        for (int i = 0; i < 34; ++i)
            QVERIFY2(cache.stockImages[i].size() != QSize(10, 10), qPrintable(IconCache::stockImageLocations[i]));
        // 8 and 13: one file, two objects.
        QCOMPARE(IconCache::stockImageLocations[8], IconCache::stockImageLocations[13]);
        QVERIFY(cache.stockImages[IconCache::iconClosedFolder].cacheKey()
                != cache.stockImages[IconCache::domain].cacheKey());
        // The default cursor's slot holds no cursor object, so it must be tested before use.
        QVERIFY(!cache.stockCursors[IconCache::cursorDefault]);
        QCOMPARE(cache.stockCursors[IconCache::cursorWait]->shape(), Qt::WaitCursor);
        cache.freeResources();
        // A second release must do no harm.
        cache.freeResources();
        QVERIFY(cache.stockImages.isEmpty());
    }

    void testSplashShape()
    {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(qRgba(10, 20, 30, 255));
        // Alpha 254 is almost opaque and still falls outside the shape: only pixels with alpha 255
        // belong to it.
        image.setPixel(1, 0, qRgba(10, 20, 30, 254));
        image.setPixel(2, 1, qRgba(0, 0, 0, 0));
        const QRegion shape = OmbrelAdminReportsSplashWindow::regionFromImage(image);
        QVERIFY(shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(1, 0)));
        QVERIFY(!shape.contains(QPoint(2, 1)));
        QVERIFY(shape.contains(QPoint(3, 1)));
        // A missing splash image never stops the start-up: the splash shows its progress.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("images/NoSplash.png"));
        OmbrelAdminReportsSplashWindow splash("images/NoSplash.png");
        QVERIFY(splash.image().isNull());
        // The bar starts at 1 even without an image.
        QCOMPARE(splash.progressBar()->value(), 1);
        // Centred in the given area: (1000 - 602) / 2 = 199 and (800 - 454) / 2 = 173.
        QCOMPARE(OmbrelAdminReportsSplashWindow::placement(QRect(0, 0, 1000, 800), QSize(602, 454), 0),
                 QPoint(199, 173));
    }
};

QTEST_MAIN(tst_ImageCaches)
#include "tst_ImageCaches.moc"
