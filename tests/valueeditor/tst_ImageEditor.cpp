// test-labels: unit gui
// The image editor with images made at test time: descriptions and sizes, preview scaling,
// the dialog's tabs, a PNG stored as JPEG and a JPEG stored byte for byte.
#include "EditorDriver.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelAttribute.h"
#include "valueeditor/common/ImageTexts.h"
#include "valueeditor/ui/ImageDialog.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using valueeditor::common::ImageTexts;
using valueeditor::ui::ImageDialog;

namespace {

QByteArray imageBytes(int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

QVariant rowOf(const std::optional<QByteArray> &bytes)
{
    OmbrelAttribute row(QStringLiteral("jpegPhoto"), QStringLiteral("x"));
    row.binaryValue = bytes;
    return QVariant::fromValue(row);
}

QString textOf(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
}

} // namespace

class tst_ImageEditor : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString chosen;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        ImageDialog::setFileChooser([this](QWidget *, const QString &, bool) { return chosen; });
    }

    void texts()
    {
        const QByteArray jpeg = imageBytes(96, 96, "JPEG");
        QCOMPARE(ImageTexts::getImageInfo(jpeg), QStringLiteral("JPEG-Image (96x96 Pixel, %1 Bytes)").arg(jpeg.size()));
        const QByteArray png = imageBytes(20, 10, "PNG");
        QCOMPARE(ImageTexts::getImageInfo(png), QStringLiteral("PNG-Image (20x10 Pixel, %1 Bytes)").arg(png.size()));
        QCOMPARE(ImageTexts::getImageInfo(QByteArray("not an image")), QStringLiteral("Invalid Image (12 Bytes)"));
        QCOMPARE(ImageTexts::getImageInfo(QByteArray()), QStringLiteral("Invalid Image (0 Bytes)"));
        QCOMPARE(ImageTexts::getImageInfo(std::nullopt), QStringLiteral("NULL"));
        QCOMPARE(ImageTexts::getImageType(1), QStringLiteral("BMP"));
        QCOMPARE(ImageTexts::getImageType(3), QString());
        QCOMPARE(ImageTexts::getImageType(6), QString());
    }

    void sizes_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 bytes";
        QTest::newRow("1000") << qint64(1000) << "1000 bytes";
        QTest::newRow("1001") << qint64(1001) << "1 KB (1001 bytes)";
        QTest::newRow("1000000") << qint64(1000000) << "1000 KB (1000000 bytes)";
        QTest::newRow("1000001") << qint64(1000001) << "1 MB (1000001 bytes)";
        QTest::newRow("2345678") << qint64(2345678) << "2 MB (2345678 bytes)";
    }
    void sizes()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(ImageTexts::getSizeString(size), text);
    }

    void previews_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("preview");
        QTest::newRow("small") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("box") << QSize(400, 400) << QSize(400, 400);
        QTest::newRow("401") << QSize(401, 401) << QSize(400, 400);
        QTest::newRow("wide") << QSize(800, 200) << QSize(400, 100);
        QTest::newRow("tall") << QSize(1000, 3000) << QSize(133, 400);
        QTest::newRow("large") << QSize(4000, 3000) << QSize(400, 300);
        QTest::newRow("sliver") << QSize(7, 3000) << QSize(1, 400);
    }
    void previews()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, preview);
        QCOMPARE(ImageTexts::previewSize(size), preview);
    }

    // A PNG is announced as converted and stored as JPEG; a JPEG is stored byte for byte.
    void newImagesStoredAsJpeg()
    {
        auto interaction = test::ScriptedInteraction::install();
        const QByteArray png = imageBytes(30, 20, "PNG");
        chosen = writeFile(QStringLiteral("a.png"), png);
        QStringList failures;
        QString typeText;
        auto outcome = test::editValue(QStringLiteral("Image Editor"), rowOf(std::nullopt), {"click:Browse..."}, "OK",
                                       &failures, [&](messagebox::ui::DialogBase *d) {
                                           QCOMPARE(d->findChild<QTabWidget *>("tabFolder")->count(), 1);
                                           typeText = textOf(d, "newImageTypeText");
                                       });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, QStringLiteral("Image Editor"));
        QCOMPARE(typeText, QStringLiteral("PNG (will be converted to JPEG)"));
        const OmbrelAttribute row = outcome.value.value<OmbrelAttribute>();
        QCOMPARE(ImageTexts::typeOf(*row.binaryValue), std::optional<int>(ImageTexts::IMAGE_JPEG));
        QCOMPARE(row.value, std::optional<QString>(
                                QStringLiteral("JPEG-Image (30x20 Pixel, %1 Bytes)").arg(row.binaryValue->size())));

        const QByteArray jpeg = imageBytes(96, 96, "JPEG");
        chosen = writeFile(QStringLiteral("b.jpg"), jpeg);
        QStringList current;
        outcome = test::editValue(QStringLiteral("Image Editor"), rowOf(png), {"click:Browse..."}, "OK", &failures,
                                  [&](messagebox::ui::DialogBase *d) {
                                      current << textOf(d, "currentImageTypeText") << textOf(d, "currentImageWidthText");
                                  });
        QCOMPARE(current, QStringList({"PNG", "30 Pixel"}));
        QCOMPARE(outcome.value.value<OmbrelAttribute>().binaryValue, std::optional<QByteArray>(jpeg));
        test::ScriptedInteraction::uninstall();
    }

    // Missing and non-image files keep OK disabled; Cancel leaves the row alone.
    void badFilesKeepOkDisabled()
    {
        ImageDialog dialog(nullptr, QByteArray("not an image"), 4);
        QCOMPARE(dialog.findChild<QTabWidget *>("tabFolder")->count(), 2);
        QCOMPARE(textOf(&dialog, "currentImageTypeText"), QStringLiteral("Unsupported format"));
        QVERIFY(dialog.findChild<QPushButton *>("currentImageSaveButton")->isEnabled());
        auto *name = dialog.findChild<QLineEdit *>("newImageFilenameText");
        name->setText(dir.filePath(QStringLiteral("missing.png")));
        QCOMPARE(dialog.findChild<QLabel *>("newImageLabel")->text(), QStringLiteral(" Error: File not found "));
        QVERIFY(!dialog.getButton(ImageDialog::OK)->isEnabled());
        name->setText(writeFile(QStringLiteral("text.png"), "hello"));
        QCOMPARE(textOf(&dialog, "newImageTypeText"), QStringLiteral("Unsupported format"));
        QVERIFY(!dialog.getButton(ImageDialog::OK)->isEnabled());
        QStringList failures;
        const auto outcome = test::editValue(QStringLiteral("Image Editor"), rowOf(QByteArray("x")), {}, "Cancel", &failures);
        QCOMPARE(outcome.value.value<OmbrelAttribute>().binaryValue, std::optional<QByteArray>("x"));
    }
};

QTEST_MAIN(tst_ImageEditor)
#include "tst_ImageEditor.moc"
