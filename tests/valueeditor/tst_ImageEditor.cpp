// test-labels: unit gui
// The image editor with images made at test time: descriptions and sizes, preview scaling,
// the dialog's tabs, a PNG stored as JPEG and a JPEG stored byte for byte.
#include "EditorDriver.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelAttribute.h"
#include "valueeditor/common/ImageTexts.h"
#include "valueeditor/ui/ImageDialog.h"
#include "ImageBytes.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

using namespace ombrel;
using browser::OmbrelAttribute;
using valueeditor::common::ImageTexts;
using valueeditor::ui::ImageDialog;

using ombrel::test::imageBytes;

namespace {

// A PNG of w x h black RGB pixels that stays small on disk: its pixel rows (a filter byte and
// the pixels) are all zero bytes, so the compressed stream is one literal zero followed by
// back-references of 258 bytes each, written here with deflate's fixed codes.
QByteArray blackPng(quint32 w, quint32 h)
{
    // Lookup table for the CRC-32 that closes each PNG chunk, one entry per byte value. It is
    // static, so the first call builds it and later calls reuse it.
    static const auto crcTable = [] {
        std::array<quint32, 256> table{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    // Starts from all ones and inverts the result at the end, as PNG requires; a decoder rejects a
    // critical chunk whose sum differs.
    const auto crc32 = [](const QByteArray &data) {
        quint32 c = 0xffffffffu;
        for (char b : data)
            c = crcTable[(c ^ quint8(b)) & 0xff] ^ (c >> 8);
        return c ^ 0xffffffffu;
    };
    // Most significant byte first, the order PNG and zlib use for their numbers: 258 gives 00 00
    // 01 02.
    const auto bigEndian = [](quint32 v) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char(v >> (24 - 8 * i));
        return out;
    };
    // The length counts the data alone, while the CRC covers the type and the data but not the
    // length. Empty data, as in IEND, gives a chunk of 12 bytes.
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type) + data;
        return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
    };

    QByteArray stream("\x78\x01", 2); // zlib header: deflate, 32 KB window
    quint32 bits = 0;
    int count = 0;
    // Appends length bits to the stream. Deflate fills each byte from its lowest bit; Huffman
    // codes go in with their highest bit first, other fields with their lowest. count is the
    // number of bits waiting, 0 to 7 between calls. The two header fields and the first literal
    // give bits 1, 1 0, then 0 0 1 1 0, which makes the first byte 0x63.
    const auto put = [&](quint32 value, int length, bool huffman) {
        for (int i = 0; i < length; ++i) {
            const int bit = huffman ? int(value >> (length - 1 - i)) & 1 : int(value >> i) & 1;
            bits |= quint32(bit) << count;
            if (++count == 8) {
                stream.append(char(bits));
                bits = 0;
                count = 0;
            }
        }
    };
    // Size of the raw rows at three bytes a pixel plus the filter byte: 3 x 2 gives 2 * 10 = 20,
    // and 20000 x 20000 gives 1200020000.
    const qint64 total = qint64(h) * (1 + 3 * qint64(w));
    put(1, 1, false); // last block
    put(1, 2, false); // fixed codes
    put(0x30, 8, true); // literal 0
    // One byte is already out as the literal, so total - 1 remain. For 20000 x 20000 that is
    // 4651240 matches and 79 single literals; for 3 x 2 no match and 19 literals.
    const qint64 matches = (total - 1) / 258;
    for (qint64 i = 0; i < matches; ++i) {
        put(0xc5, 8, true); // length 258
        // A distance of 1 copies the byte just written, so one zero grows into 258 of them.
        put(0, 5, true); // distance 1
    }
    for (qint64 i = 0; i < (total - 1) % 258; ++i)
        put(0x30, 8, true);
    put(0, 7, true); // end of block
    // Writes out the last, partly filled byte, its unused high bits zero. The checksum that
    // follows has to start on a byte boundary.
    if (count > 0)
        stream.append(char(bits));
    // Adler-32 of zero bytes: the first sum stays 1, the second counts the bytes.
    stream += bigEndian(quint32((total % 65521) << 16 | 1));

    QByteArray header = bigEndian(w) + bigEndian(h);
    // The length is given because the text holds zero bytes; without it the array would end after
    // the first two and IHDR would miss its 13 bytes.
    header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream)
           + chunk("IEND", QByteArray());
}

// Wraps an attribute row the way the editor receives and returns it. std::nullopt makes a row
// without a value, which is not the same as a value of zero bytes.
QVariant rowOf(const std::optional<QByteArray> &bytes)
{
    OmbrelAttribute row(QStringLiteral("jpegPhoto"), QStringLiteral("x"));
    row.binaryValue = bytes;
    return QVariant::fromValue(row);
}

// Finds the field by its Qt object name. The field must exist, since the pointer is used
// unchecked, so a name changed in the dialog has to be changed in the tests too.
QString textOf(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
}

} // namespace

// The tests reach the dialog in two ways: through test::editValue, which runs the whole editor on
// a row and hands the row back, or by building an ImageDialog and reading its widgets directly.
// Files come from writeFile, and initTestCase replaces the file chooser with one that answers with
// the path in chosen.
class tst_ImageEditor : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Read by the installed chooser at the moment it is called, so a test must set it before the
    // script clicks Browse.
    QString chosen;

    // Gives the full path, or an empty string if the file cannot be opened. Leaving the method
    // closes the file, so the bytes are on disk before a dialog reads them. A second call with the
    // same name replaces the content.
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
        // A failure in initTestCase stops the run, so the tests can rely on the directory.
        QVERIFY(dir.isValid());
        // The lambda captures this and not a path, so one installation serves all tests.
        ImageDialog::setFileChooser([this](QWidget *, const QString &, bool) { return chosen; });
    }

    void texts()
    {
        const QByteArray jpeg = imageBytes(96, 96, "JPEG");
        // The byte count comes from the sample itself, because the size of an encoded image
        // depends on the encoder.
        QCOMPARE(ImageTexts::getImageInfo(jpeg), QStringLiteral("JPEG-Image (96x96 Pixel, %1 Bytes)").arg(jpeg.size()));
        const QByteArray png = imageBytes(20, 10, "PNG");
        QCOMPARE(ImageTexts::getImageInfo(png), QStringLiteral("PNG-Image (20x10 Pixel, %1 Bytes)").arg(png.size()));
        QCOMPARE(ImageTexts::getImageInfo(QByteArray("not an image")), QStringLiteral("Invalid Image (12 Bytes)"));
        QCOMPARE(ImageTexts::getImageInfo(QByteArray()), QStringLiteral("Invalid Image (0 Bytes)"));
        // A missing value and an empty one are told apart: no value reads NULL, zero bytes read as
        // an invalid image.
        QCOMPARE(ImageTexts::getImageInfo(std::nullopt), QStringLiteral("NULL"));
        QCOMPARE(ImageTexts::getImageType(1), QStringLiteral("BMP"));
        // A type number without a name gives an empty text.
        QCOMPARE(ImageTexts::getImageType(3), QString());
        QCOMPARE(ImageTexts::getImageType(6), QString());
    }

    // The unit changes just past the limit, not on it: 1000 is still bytes, 1001 is KB. Units are
    // powers of ten, since 1000000 / 1000 gives the expected 1000 KB where 1024 would give 976.
    // The bracket keeps the exact count.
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

    // Images that fit a 400 x 400 box keep their size; larger ones shrink until the longer side is
    // 400, with the proportions kept. For 1000 x 3000 the width is 1000 * 400 / 3000 = 133. For 7
    // x 3000 it works out at 0.93 and must become 1, as a width of 0 would leave nothing to draw.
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
        // The lambda copies texts out of the open dialog for checks made after editValue returns.
        // A check macro that fails inside it leaves the lambda, not the test.
        auto outcome = test::editValue(QStringLiteral("Image Editor"), rowOf(std::nullopt), {"click:Browse..."}, "OK",
                                       &failures, [&](messagebox::ui::DialogBase *d) {
                                           // A row without a value has no current image to show,
                                           // so there is one tab instead of two.
                                           QCOMPARE(d->findChild<QTabWidget *>("tabFolder")->count(), 1);
                                           typeText = textOf(d, "newImageTypeText");
                                       });
        // Checked first, so that a step the driver could not carry out is reported in its own
        // words and not as a puzzling mismatch further down.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, QStringLiteral("Image Editor"));
        QCOMPARE(typeText, QStringLiteral("PNG (will be converted to JPEG)"));
        // The returned row must hold JPEG bytes and a text that describes those new bytes, not the
        // PNG that was chosen. The pixel size survives the conversion.
        const OmbrelAttribute row = outcome.value.value<OmbrelAttribute>();
        QCOMPARE(ImageTexts::typeOf(*row.binaryValue), std::optional<int>(ImageTexts::IMAGE_JPEG));
        QCOMPARE(row.value, std::optional<QString>(
                                QStringLiteral("JPEG-Image (30x20 Pixel, %1 Bytes)").arg(row.binaryValue->size())));

        const QByteArray jpeg = imageBytes(96, 96, "JPEG");
        chosen = writeFile(QStringLiteral("b.jpg"), jpeg);
        QStringList current;
        outcome = test::editValue(QStringLiteral("Image Editor"), rowOf(png), {"click:Browse..."}, "OK", &failures,
                                  [&](messagebox::ui::DialogBase *d) {
                                      // These fields describe the stored PNG, 30 pixels wide, even
                                      // after the 96 pixel JPEG has been chosen.
                                      current << textOf(d, "currentImageTypeText") << textOf(d, "currentImageWidthText");
                                  });
        QCOMPARE(current, QStringList({"PNG", "30 Pixel"}));
        // Compares all bytes: encoding a JPEG again would alter them and lose quality.
        QCOMPARE(outcome.value.value<OmbrelAttribute>().binaryValue, std::optional<QByteArray>(jpeg));
        // Ends the script installed at the top of this test, so the tests after it do not run
        // under it.
        test::ScriptedInteraction::uninstall();
    }

    // A valid image too large for the image reader (20000 x 20000 pixels need 1.6 GB) is named
    // too large to show, with its size, never "Unsupported format"; the stored value stays.
    void imageTooLargeToShow()
    {
        const QByteArray small = blackPng(3, 2);
        // Qt's own decoder confirms the generator on a size it can read, before the generator is
        // trusted with one it cannot. Pixel (2, 1) is the last of the 3 x 2 image.
        QCOMPARE(QImage::fromData(small).size(), QSize(3, 2));
        QCOMPARE(QImage::fromData(small).pixel(2, 1), qRgb(0, 0, 0));
        const QByteArray png = blackPng(20000, 20000);
        // The file comes to about 7.6 MB: 4651240 matches of 13 bits each stand for 1.2 GB of
        // rows.
        QVERIFY(png.size() < 10 * 1000 * 1000);
        const QString sizeText = ImageTexts::getSizeString(png.size());
        // The size in pixels is known although the image cannot be decoded, so it has to come from
        // the header.
        QCOMPARE(ImageTexts::getImageInfo(png),
                 QStringLiteral("PNG-Image (20000x20000 Pixel, %1 Bytes)").arg(png.size()));

        QStringList failures;
        QStringList current;
        const auto outcome = test::editValue(
            QStringLiteral("Image Editor"), rowOf(png), {}, "Cancel", &failures, [&](messagebox::ui::DialogBase *d) {
                current << d->findChild<QLabel *>("currentImageLabel")->text() << textOf(d, "currentImageTypeText")
                        << textOf(d, "currentImageSizeText") << textOf(d, "currentImageWidthText")
                        << textOf(d, "currentImageHeightText");
                // Saving needs the stored bytes and not a decoded picture, so it stays possible.
                QVERIFY(d->findChild<QPushButton *>("currentImageSaveButton")->isEnabled());
            });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(current, QStringList({" Image too large to show (20000x20000 Pixel) ", "PNG", sizeText, "20000 Pixel",
                                       "20000 Pixel"}));
        QCOMPARE(outcome.value.value<OmbrelAttribute>().binaryValue, std::optional<QByteArray>(png));

        // As a new image it cannot be converted to JPEG: OK stays disabled, nothing replaces
        // the stored value.
        ImageDialog dialog(nullptr, imageBytes(8, 8, "JPEG"), ImageTexts::IMAGE_JPEG);
        // Setting the text is enough to load the file; the fields are read right after it, so the
        // dialog has to update them before setText returns.
        dialog.findChild<QLineEdit *>("newImageFilenameText")->setText(writeFile(QStringLiteral("huge.png"), png));
        QCOMPARE(dialog.findChild<QLabel *>("newImageLabel")->text(),
                 QStringLiteral(" Image too large to show (20000x20000 Pixel) "));
        QCOMPARE(textOf(&dialog, "newImageTypeText"), QStringLiteral("PNG (will be converted to JPEG)"));
        QVERIFY(!dialog.getButton(ImageDialog::OK)->isEnabled());
    }

    // Missing and non-image files keep OK disabled; Cancel leaves the row alone.
    void badFilesKeepOkDisabled()
    {
        ImageDialog dialog(nullptr, QByteArray("not an image"), 4);
        // The second tab depends on there being a value, not on the value being a readable image.
        QCOMPARE(dialog.findChild<QTabWidget *>("tabFolder")->count(), 2);
        QCOMPARE(textOf(&dialog, "currentImageTypeText"), QStringLiteral("Unsupported format"));
        QVERIFY(dialog.findChild<QPushButton *>("currentImageSaveButton")->isEnabled());
        auto *name = dialog.findChild<QLineEdit *>("newImageFilenameText");
        // No test writes a file of this name, so the path leads nowhere.
        name->setText(dir.filePath(QStringLiteral("missing.png")));
        QCOMPARE(dialog.findChild<QLabel *>("newImageLabel")->text(), QStringLiteral(" Error: File not found "));
        QVERIFY(!dialog.getButton(ImageDialog::OK)->isEnabled());
        // The type is judged by the content: five letters of text stay unsupported despite the
        // .png name.
        name->setText(writeFile(QStringLiteral("text.png"), "hello"));
        QCOMPARE(textOf(&dialog, "newImageTypeText"), QStringLiteral("Unsupported format"));
        QVERIFY(!dialog.getButton(ImageDialog::OK)->isEnabled());
        QStringList failures;
        const auto outcome = test::editValue(QStringLiteral("Image Editor"), rowOf(QByteArray("x")), {}, "Cancel", &failures);
        QCOMPARE(outcome.value.value<OmbrelAttribute>().binaryValue, std::optional<QByteArray>("x"));
    }
};

// QTEST_MAIN sets up the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_ImageEditor)
#include "tst_ImageEditor.moc"
