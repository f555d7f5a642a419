// test-labels: unit gui
// The binary-value editors: the hex dump and SID/GUID texts, the file, SID and GUID dialogs
// with files made at test time, and the password dialog and cell, driven offscreen.
#include "EditorDriver.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelAttribute.h"
#include "valueeditor/common/BinaryValueTexts.h"
#include "valueeditor/common/Password.h"
#include "valueeditor/common/PasswordSettingsConstants.h"
#include "valueeditor/ui/HexDialog.h"
#include "valueeditor/ui/PasswordDialog.h"
#include "valueeditor/ui/SidGuidHexDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <thread>

using namespace ombrel;
using browser::OmbrelAttribute;
using valueeditor::common::BinaryValueTexts;
using valueeditor::common::PasswordSettingsConstants;
using valueeditor::ui::GuidHexDialog;
using valueeditor::ui::HexDialog;
using valueeditor::ui::PasswordDialog;
using valueeditor::ui::SidHexDialog;

namespace {

// The text is fixed at "{Binary Data}", so a row that comes back with any other text was rewritten
// by an editor. Passing std::nullopt gives a row with no bytes at all, which the tests keep apart
// from an empty array.
QVariant rowOf(const QString &name, const std::optional<QByteArray> &bytes)
{
    OmbrelAttribute row(name, QStringLiteral("{Binary Data}"));
    row.binaryValue = bytes;
    return QVariant::fromValue(row);
}

// Returns a copy. A variant holding some other type yields a default-constructed row, not an
// error, so a wrong editor result shows up in the comparison that follows.
OmbrelAttribute asRow(const QVariant &v) { return v.value<OmbrelAttribute>(); }

// The search is recursive and matches both the type and the objectName, giving null when either
// differs. Callers use the result at once, so the names passed here must stay equal to the object
// names set in the dialogs.
template <typename T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

// Sixteen different bytes, so a swapped or dropped byte changes every text made from them.
const QByteArray kGuid = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");

// A file is read on a worker: the dialog's buttons other than Cancel wait for it.
void waitForLoad(messagebox::ui::DialogBase *d)
{
    // A failing QVERIFY returns from this helper alone; the lambda or driver that called it
    // carries on with its next statement.
    auto *hex = qobject_cast<HexDialog *>(d);
    QVERIFY(hex);
    // Runs the event loop while it waits, which lets the worker's result reach the dialog.
    QTRY_VERIFY(!hex->isLoading());
}

// Answers questions with a set button index and keeps them as "title: text [buttons]".
class AnsweringMessages : public messagebox::Messages
{
public:
    // An index into the `buttons` passed to ask(). With [Yes/No], 0 is Yes and 1 is No; -1 stands
    // for no button until a test picks one.
    int answer = -1;
    QStringList questions;
    int ask(const QString &title, const QString &text, const QStringList &buttons) override
    {
        // Recorded before the answer is given, so a refused question is counted like an accepted
        // one. Title "Load Data" with buttons Yes and No becomes "Load Data: <text> [Yes/No]".
        questions << title + QStringLiteral(": ") + text + QStringLiteral(" [") + buttons.join(QLatin1Char('/'))
                         + QLatin1Char(']');
        return answer;
    }
};

} // namespace

// Runs each group of binary editors from the text functions up to the dialogs. Tests of a whole
// cell go through test::editValue, which opens the dialog, runs the steps and the callback, then
// presses the closing button; the others build a dialog directly and drive its widgets. Files live
// in `dir`, and `chosenFile` must be set before a load or save button is pressed. init() and
// cleanup() run around every test and every data row, so message counts and the remembered
// password scheme do not carry over.
class tst_BinaryValueEditors : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Holds the messages the dialogs raise during the current test: notes() with their severity,
    // told() as "title: text" strings.
    std::shared_ptr<test::ScriptedInteraction> interaction;
    // The path the file chooser hands back, for loading and saving alike.
    QString chosenFile;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, which could not write their
        // files anyway.
        QVERIFY(dir.isValid());
        // Replaces the file picker for the whole program, so no real picker opens and waits for a
        // user. The lambda captures `this` and reads `chosenFile` when it is called, so a test can
        // change the path between two presses without setting the chooser again.
        HexDialog::setFileChooser([this](QWidget *, const QString &, bool) { return chosenFile; });
    }
    void init()
    {
        interaction = test::ScriptedInteraction::install();
        // The password dialog remembers the scheme confirmed last. passwordDialogNewValue confirms
        // SSHA-384, and passwordCellWritesTheRow, which runs later, expects "{ssha}"; without this
        // reset the result would depend on the order of the tests.
        PasswordSettingsConstants::reset();
    }
    // Runs after a failed test too, so the handler is taken down whichever way the test ended.
    void cleanup() { test::ScriptedInteraction::uninstall(); }

    void hexDump_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("dump");
        // No bytes give no row at all, not even a line end.
        QTest::newRow("empty") << QByteArray() << "";
        // The character column starts at offset 53: three bytes take 8 characters of hex and 45
        // spaces fill the gap. The other short rows add up the same way, 11 + 42 for four bytes
        // and 20 + 33 for seven.
        QTest::newRow("ABC") << QByteArray("ABC") << "41 42 43" + QString(45, ' ') + "ABC\r\n";
        QTest::newRow("abc") << QByteArray("abc") << "61 62 63" + QString(45, ' ') + "abc\r\n";
        // A complete last row's character column starts one later.
        QTest::newRow("sixteen") << QByteArray("0123456789abcdef")
                                 << "30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66      01234567 89abcdef \r\n";
        // The complete row is not the last one here, so its characters start at offset 53: 48
        // characters of hex, with the double gap after the eighth byte, and five spaces. In the
        // "sixteen" case there are six.
        QTest::newRow("twenty") << QByteArray("0123456789abcdefWXYZ")
                                << "30 31 32 33 34 35 36 37  38 39 61 62 63 64 65 66     01234567 89abcdef \r\n"
                                   "57 58 59 5a" + QString(42, ' ') + "WXYZ\r\n";
        // Printable means 0x21 to 0x7e in this dump: the space (0x20) becomes a dot like 0x00,
        // 0x7f and the bytes above it, while "!" and "~" at the two ends of the range stay.
        QTest::newRow("unprintable") << QByteArray::fromHex("0020217e7f80ff")
                                     << "00 20 21 7e 7f 80 ff" + QString(33, ' ') + "..!~...\r\n";
    }
    void hexDump()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, dump);
        QCOMPARE(HexDialog::toFormattedHex(bytes), dump);
    }

    void sidAndGuidTexts()
    {
        // Byte 0 is the revision (1), byte 1 the number of sub-authorities (2), and the next six
        // are the authority, big-endian (5). Each sub-authority is four bytes, little-endian: 20
        // 00 00 00 is 32 and 20 02 00 00 is 0x220, or 544.
        QCOMPARE(BinaryValueTexts::sidText(QByteArray::fromHex("01020000000000052000000020020000")),
                 QStringLiteral("S-1-5-32-544"));
        // Sub-authorities are unsigned: ff ff ff ff must read 4294967295, where a signed
        // conversion would print -1.
        QCOMPARE(BinaryValueTexts::sidText(QByteArray::fromHex("010500000000000515000000ffffffff0100000002000000"
                                                               "03000000")),
                 QStringLiteral("S-1-5-21-4294967295-1-2-3"));
        // A count of zero is valid: the eight header bytes are enough and the text ends after the
        // authority.
        QCOMPARE(BinaryValueTexts::sidText(QByteArray::fromHex("0100000000000005")), QStringLiteral("S-1-5"));
        // Too short for its sub-authority count: no text, and nothing read past the end.
        QCOMPARE(BinaryValueTexts::sidText(QByteArray::fromHex("0102000000000005200000")), QString());
        const auto forms = BinaryValueTexts::guidForms(kGuid);
        // The first three fields are stored little-endian, so 00112233 reads 33221100, 4455 reads
        // 5544 and 6677 reads 7766. The last eight bytes keep their order.
        QCOMPARE(forms.braced, QStringLiteral("{33221100-5544-7766-8899-AABBCCDDEEFF}"));
        QCOMPARE(forms.comStyle, QStringLiteral("33221100-5544-7766-8899-AABBCCDDEEFF"));
        // The filter and octet-string forms follow the stored byte order with no field swapped,
        // since they stand for the raw value. In an LDAP filter each byte is written as a
        // backslash and two hex digits.
        QCOMPARE(forms.ldapFilter, QStringLiteral("\\00\\11\\22\\33\\44\\55\\66\\77\\88\\99\\AA\\BB\\CC\\DD\\EE\\FF"));
        QCOMPARE(forms.octetString, QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        // Three bytes instead of sixteen: the readable forms fall back to the placeholder, quotes
        // included, and the filter form stays empty.
        const auto shortForms = BinaryValueTexts::guidForms(QByteArray("abc"));
        QCOMPARE(shortForms.braced, QStringLiteral("\"{Binary Data}\""));
        QCOMPARE(shortForms.comStyle, QStringLiteral("\"{Binary Data}\""));
        QCOMPARE(shortForms.ldapFilter, QString());
    }

    void passwordCellTexts_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("plain") << QByteArray("secret") << "Plain text password";
        QTest::newRow("SSHA") << QByteArray("{SSHA}abc") << "SSHA hashed password";
        // The scheme name is matched without regard to case and shown in its standard spelling.
        QTest::newRow("ssha") << QByteArray("{ssha}abc") << "SSHA hashed password";
        QTest::newRow("SSHA-256") << QByteArray("{SSHA-256}abc") << "SSHA-256 hashed password";
        // The form without the hyphen counts as the same scheme, and it is the form the dialog
        // writes: SSHA-384 is stored as "{ssha384}".
        QTest::newRow("ssha256") << QByteArray("{ssha256}abc") << "SSHA-256 hashed password";
        QTest::newRow("CRYPT") << QByteArray("{CRYPT}abNANd1rDfiNc") << "CRYPT hashed password";
        // A scheme the program does not know still counts as hashed here and is named as it stands
        // between the braces. The password dialog treats such a value differently and shows
        // "Plaintext" for it.
        QTest::newRow("unknown") << QByteArray("{PBKDF2}x") << "PBKDF2 hashed password";
        // Empty braces still count as a scheme, so the expected text begins with a space.
        QTest::newRow("empty word") << QByteArray("{}abc") << " hashed password";
        // Without the closing brace there is no scheme, and the whole value is taken as a plain
        // password.
        QTest::newRow("no closing brace") << QByteArray("{ssha") << "Plain text password";
    }
    void passwordCellTexts()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        QCOMPARE(BinaryValueTexts::passwordDisplayValue(stored), shown);
    }

    // The factory's editors show their row's text form in the cell.
    void cellLabels_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        // The first column is the name the factory looks the editor up by, so it has to match
        // exactly.
        QTest::newRow("GUID") << "AD GUID Editor" << kGuid << "{33221100-5544-7766-8899-AABBCCDDEEFF}";
        QTest::newRow("SID") << "AD SID Editor" << QByteArray::fromHex("01020000000000052000000020020000")
                             << "S-1-5-32-544";
        // This editor leaves the row's own text in the cell, whereas the SID, GUID and password
        // editors derive theirs from the bytes.
        QTest::newRow("file") << "File/Hex Dialog" << QByteArray("x") << "{Binary Data}";
        QTest::newRow("password") << "Password Editor" << QByteArray("{ssha}abc") << "SSHA hashed password";
        QTest::newRow("password text") << "Password Text Editor" << QByteArray("pw") << "Plain text password";
    }
    void cellLabels()
    {
        QFETCH(QString, editor);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        QWidget cell;
        // Declared after `cell`, so the editor is destroyed before the widget that was handed to
        // the factory.
        std::unique_ptr<valueeditor::ui::CellEditor> e(valueeditor::ui::CellEditorFactory::createCellEditor(editor, &cell));
        // The factory returns the base type, while the label belongs to the dialog kind of cell;
        // the cast also checks that the name gave that kind.
        auto *dialogCell = qobject_cast<valueeditor::ui::DialogCellEditor *>(e.get());
        QVERIFY(dialogCell);
        e->setValue(rowOf(QStringLiteral("a"), bytes));
        QCOMPARE(dialogCell->label()->text(), label);
    }

    // Loading a file shows its dump; OK stores its bytes; Cancel keeps the row.
    void fileDialogLoadsAndSaves()
    {
        const QString in = dir.filePath(QStringLiteral("in.bin"));
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ABC");
        // Closing flushes the bytes to disk before the dialog reads the file.
        f.close();
        chosenFile = in;
        QStringList failures;
        QString dumpSeen;
        auto outcome = test::editValue(QStringLiteral("File/Hex Dialog"), rowOf("audio", QByteArray("old")),
                                       {"click:Load From File.."}, "OK", &failures,
                                       [&](messagebox::ui::DialogBase *d) {
                                           // The load has to finish inside this callback:
                                           // editValue presses OK as soon as it returns, and OK
                                           // stays disabled during a load.
                                           waitForLoad(d);
                                           dumpSeen = qobject_cast<HexDialog *>(d)->dumpText();
                                       });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(outcome.title, QStringLiteral("File/Hex Dialog"));
        // dumpText() has no line end after its last row, so the two characters "\r\n" are cut from
        // the expected dump.
        QCOMPARE(dumpSeen, HexDialog::toFormattedHex("ABC").chopped(2));
        QCOMPARE(asRow(outcome.value).binaryValue, std::optional<QByteArray>("ABC"));

        // Nothing waits for the load here. Cancel works during it, and the row must keep "old"
        // whether or not the read has ended.
        outcome = test::editValue(QStringLiteral("File/Hex Dialog"), rowOf("audio", QByteArray("old")),
                                  {"click:Load From File.."}, "Cancel", &failures);
        QCOMPARE(asRow(outcome.value).binaryValue, std::optional<QByteArray>("old"));

        // Save writes the bytes; a file that cannot be written is named in an error box.
        chosenFile = dir.filePath(QStringLiteral("out.bin"));
        // Saving writes the row's current bytes at once, so closing with Cancel afterwards does
        // not undo it.
        test::editValue(QStringLiteral("File/Hex Dialog"), rowOf("audio", QByteArray("xyz")), {"click:Save to File.."},
                        "Cancel", &failures);
        QFile out(chosenFile);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("xyz"));
        // The directory "missing" was never created, so the file cannot be opened for writing.
        chosenFile = dir.filePath(QStringLiteral("missing/out.bin"));
        test::editValue(QStringLiteral("File/Hex Dialog"), rowOf("audio", QByteArray("xyz")), {"click:Save to File.."},
                        "Cancel", &failures);
        // Exactly one note also shows that the loads and the save before it raised none.
        QCOMPARE(interaction->notes().size(), 1);
        QVERIFY(interaction->notes().first().text.startsWith("Can't write to file " + chosenFile));
        chosenFile = dir.filePath(QStringLiteral("missing.bin"));
        // The failed read must end the loading state as well, or OK would stay disabled. OK then
        // stores the bytes the dialog already had.
        outcome = test::editValue(QStringLiteral("File/Hex Dialog"), rowOf("audio", QByteArray("old")),
                                  {"click:Load From File.."}, "OK", &failures, waitForLoad);
        QVERIFY(interaction->notes().last().text.startsWith("Can't read file " + chosenFile));
        QCOMPARE(asRow(outcome.value).binaryValue, std::optional<QByteArray>("old"));
    }

    // Reading a file never holds up the window: while the read waits for its data the dialog
    // goes on handling events. The 6 MB then show row by row, each row as in the whole dump.
    void loadLeavesTheWindowFree()
    {
        const QString fifo = dir.filePath(QStringLiteral("slow.fifo"));
        // Reading from a FIFO blocks until a writer supplies data, which makes the read as slow as
        // the test wants. A read on the window's own thread would stop its events for that whole
        // time.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        chosenFile = fifo;
        // 6 MB is below LARGE_FILE_BYTES, so no question comes up before the load.
        QByteArray payload(6 * 1024 * 1024, '\0');
        // The first term repeats every 256 bytes and the second changes every 2048, so blocks read
        // in the wrong order show in the comparison of the whole payload.
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char((i * 7) ^ (i >> 11));
        HexDialog dialog(nullptr, QByteArray("old"));
        dialog.show();
        // The writer holds its data back until the window has handled an event during the
        // load; a window that never does ends the wait at a safety limit, and the test fails.
        std::atomic<bool> windowHandledEvent{false};
        // Captures the FIFO path, payload and flag by reference, so it has to be joined before
        // they go out of scope.
        std::thread writer([&] {
            QFile out(fifo);
            if (!out.open(QIODevice::WriteOnly))
                return;
            // Shorter than the 30 second waits below, so a frozen window gets its data first and
            // the test ends with a failed check, not a hang.
            QDeadlineTimer limit(20000);
            while (!windowHandledEvent && !limit.hasExpired())
                QThread::msleep(5);
            // Written after an expired limit too, since the reader is still blocked. When `out` is
            // destroyed the FIFO closes, and that end of file is what completes the load.
            out.write(payload);
        });
        bool stillLoading = false;
        // Queued before the click, so it fires the first time the event loop runs after the click
        // returns. If the click did the reading itself, the load would be over by then and
        // `stillLoading` would stay false.
        QTimer::singleShot(0, &dialog, [&] {
            // The old bytes must remain the dialog's value until the new ones are complete. This
            // is sampled before the flag is set, because the flag lets the writer go on and the
            // load could then finish.
            stillLoading = dialog.isLoading() && dialog.currentData() == std::optional<QByteArray>("old");
            windowHandledEvent = true;
        });
        dialog.getButton(HexDialog::LOAD_BUTTON_ID)->click();
        QTRY_VERIFY_WITH_TIMEOUT(windowHandledEvent, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isLoading(), 30000);
        writer.join();
        QVERIFY(stillLoading);
        QCOMPARE(dialog.currentData(), std::optional<QByteArray>(payload));
        QAbstractItemModel *rows = dialog.hexText()->model();
        // 6291456 bytes at 16 to a row give 393216 rows with no partial one.
        QCOMPARE(rows->rowCount(), 6 * 1024 * 1024 / 16);
        // The first, an inner and the last row are compared with lines formatted straight from the
        // payload, which catches a row offset that drifts with the row number.
        for (int row : {0, 1000, rows->rowCount() - 1})
            QCOMPARE(rows->index(row, 0).data().toString(), BinaryValueTexts::formattedHexLine(payload, row));
        QVERIFY(dialog.getButton(HexDialog::OK)->isEnabled());
    }

    // A file over 16 MB is loaded only after a question that names its size.
    void largeFileAsksFirst()
    {
        const QString big = dir.filePath(QStringLiteral("big.bin"));
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that asks. resize() extends the file without
        // the test having to write 16 MB.
        QVERIFY(f.resize(HexDialog::LARGE_FILE_BYTES + 1));
        f.close();
        auto messages = std::make_shared<AnsweringMessages>();
        // Takes the place of the current message handler, so the dialog's question reaches ask()
        // above and gets a scripted answer.
        messagebox::Messages::setCurrent(messages);
        chosenFile = big;
        HexDialog dialog(nullptr, QByteArray("old"));
        // 1 is "No".
        messages->answer = 1;
        dialog.getButton(HexDialog::LOAD_BUTTON_ID)->click();
        QCOMPARE(messages->questions,
                 QStringList{"Load Data: The file " + big
                             + " is 16 MB (16777217 bytes). Loading and showing a file this large takes a while. "
                               "Load it? [Yes/No]"});
        // Checked without waiting: a refusal must not even start the worker.
        QVERIFY(!dialog.isLoading());
        QCOMPARE(dialog.currentData(), std::optional<QByteArray>("old"));
        // 0 is "Yes".
        messages->answer = 0;
        dialog.getButton(HexDialog::LOAD_BUTTON_ID)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isLoading(), 30000);
        QCOMPARE(qint64(dialog.currentData()->size()), HexDialog::LARGE_FILE_BYTES + 1);
        // 16777217 / 16 is 1048576 full rows, and the one byte left over takes a row of its own.
        QCOMPARE(dialog.hexText()->model()->rowCount(), int(HexDialog::LARGE_FILE_BYTES / 16 + 1));
        // The second press asks again: the earlier refusal is not remembered, and one load asks
        // once.
        QCOMPARE(messages->questions.size(), 2);
        // Takes the test's own handler out again before the function ends.
        messagebox::Messages::setCurrent(nullptr);
    }

    void guidDialogFormsAndClear()
    {
        QStringList failures;
        QStringList fields;
        auto outcome = test::editValue(QStringLiteral("AD GUID Editor"), rowOf("objectGUID", kGuid), {}, "Cancel",
                                       &failures, [&](messagebox::ui::DialogBase *d) {
                                           // The fields are copied inside the callback, because
                                           // the dialog is closed as soon as it returns.
                                           auto *g = qobject_cast<GuidHexDialog *>(d);
                                           fields << g->text()->text() << g->text_1()->text() << g->text_2()->text();
                                       });
        QCOMPARE(outcome.title, QStringLiteral("GUID Dialog"));
        // In order: the COM style with its first three fields swapped, the octet string and the
        // LDAP filter, both in stored order.
        QCOMPARE(fields, QStringList({"33221100-5544-7766-8899-AABBCCDDEEFF", "00112233445566778899AABBCCDDEEFF",
                                      "\\00\\11\\22\\33\\44\\55\\66\\77\\88\\99\\AA\\BB\\CC\\DD\\EE\\FF"}));
        QCOMPARE(asRow(outcome.value).binaryValue, std::optional<QByteArray>(kGuid));
        // Clear then OK stores no bytes and an empty text.
        outcome = test::editValue(QStringLiteral("AD GUID Editor"), rowOf("objectGUID", kGuid), {"click:Clear"}, "OK",
                                  &failures);
        // The optional itself must be empty; an optional holding a zero-length array would fail
        // here.
        QVERIFY(!asRow(outcome.value).binaryValue);
        // The text, by contrast, must be present and empty, so the "{Binary Data}" the row started
        // with is gone.
        QCOMPARE(asRow(outcome.value).value, std::optional<QString>(QString()));
        // A short GUID shows the quoted placeholder.
        fields.clear();
        test::editValue(QStringLiteral("AD GUID Editor"), rowOf("objectGUID", QByteArray("abc")), {}, "Cancel",
                        &failures, [&](messagebox::ui::DialogBase *d) {
                            fields << qobject_cast<GuidHexDialog *>(d)->text()->text();
                        });
        QCOMPARE(fields, QStringList{"\"{Binary Data}\""});
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    void sidDialogLoadsAFile()
    {
        const QString in = dir.filePath(QStringLiteral("sid.bin"));
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("01020000000000052000000020020000"));
        f.close();
        chosenFile = in;
        QStringList failures;
        QString sddl;
        // The row starts without bytes, so the SID can come from nowhere but the file.
        auto outcome = test::editValue(QStringLiteral("AD SID Editor"), rowOf("objectSid", std::nullopt),
                                       {"click:Load From File.."}, "OK", &failures, [&](messagebox::ui::DialogBase *d) {
                                           waitForLoad(d);
                                           sddl = qobject_cast<SidHexDialog *>(d)->text()->text();
                                       });
        QCOMPARE(outcome.title, QStringLiteral("SID Dialog"));
        QCOMPARE(sddl, QStringLiteral("S-1-5-32-544"));
        // OK stores the readable SID as the row's text in place of "{Binary Data}".
        QCOMPARE(asRow(outcome.value).value, std::optional<QString>("S-1-5-32-544"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    // No current value: the New Password tab alone, "SSHA" preselected on the first opening,
    // an empty password under a scheme keeps OK disabled.
    void passwordDialogNewValue()
    {
        PasswordDialog dialog(nullptr, std::nullopt);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("PasswordEditor"));
        auto *tabs = child<QTabWidget>(&dialog, "tabFolder");
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("New Password"));
        auto *combo = child<QComboBox>(&dialog, "newPasswordHashMethodComboViewer");
        // Relies on the reset in init(): no scheme has been confirmed yet.
        QCOMPARE(combo->currentText(), QStringLiteral("SSHA"));
        QVERIFY(!dialog.getButton(PasswordDialog::OK)->isEnabled());
        auto *text = child<QLineEdit>(&dialog, "newPasswordText");
        auto *preview = child<QLineEdit>(&dialog, "newPasswordPreviewText");
        auto *salt = child<QLineEdit>(&dialog, "newPasswordPreviewSaltHexText");
        text->setText(QStringLiteral("s"));
        // The preview follows each change of the text, with no button pressed. The stored prefix
        // is lower case although the list says "SSHA".
        QVERIFY(preview->text().startsWith(QLatin1String("{ssha}")));
        QCOMPARE(preview->echoMode(), QLineEdit::Password);
        // Sixteen hex digits, which is a salt of eight bytes.
        QCOMPARE(salt->text().size(), 16);
        QVERIFY(child<QPushButton>(&dialog, "newSaltButton")->isEnabled());
        const QString first = preview->text();
        child<QPushButton>(&dialog, "newSaltButton")->click();
        // The password is unchanged, so the difference comes from the new salt alone.
        QVERIFY(preview->text() != first);
        child<QCheckBox>(&dialog, "showNewPasswordDetailsButton")->setChecked(true);
        // Echo mode changes how the field is drawn, not what text() returns, so the preview could
        // be compared above while it was hidden.
        QCOMPARE(preview->echoMode(), QLineEdit::Normal);
        combo->setCurrentText(QStringLiteral("SHA"));
        // SHA takes no salt, so the field shows "-" and there is nothing for the salt button to
        // renew.
        QCOMPARE(salt->text(), QStringLiteral("-"));
        QVERIFY(!child<QPushButton>(&dialog, "newSaltButton")->isEnabled());
        text->clear();
        QCOMPARE(preview->text(), QStringLiteral("-"));
        QVERIFY(!dialog.getButton(PasswordDialog::OK)->isEnabled());
        combo->setCurrentText(QStringLiteral("SSHA-384"));
        text->setText(QStringLiteral("n3w"));
        dialog.getButton(PasswordDialog::OK)->click();
        const QByteArray stored = *dialog.getNewPassword();
        QVERIFY(stored.startsWith("{ssha384}"));
        // The salt is random, so the stored bytes cannot be compared with a fixed value. Verifying
        // the password against them checks salt and hash together.
        QVERIFY(valueeditor::common::Password(stored).verify(QStringLiteral("n3w")));
        // The scheme confirmed last is preselected next time within the run.
        PasswordDialog next(nullptr, QByteArray());
        QCOMPARE(child<QComboBox>(&next, "newPasswordHashMethodComboViewer")->currentText(), QStringLiteral("SSHA-384"));
        // Plaintext with an empty password: OK stays enabled, the cell treats it as no change.
        child<QComboBox>(&next, "newPasswordHashMethodComboViewer")->setCurrentText(QStringLiteral("Plaintext"));
        QVERIFY(next.getButton(PasswordDialog::OK)->isEnabled());
    }

    void passwordDialogVerifies()
    {
        // Built by the same class the dialog verifies with, so no fixed hash has to be kept in the
        // test.
        const QByteArray stored = valueeditor::common::Password(valueeditor::common::LdapSecurityConstants::HASH_METHOD_SSHA,
                                                                QString("secret"))
                                      .toBytes();
        PasswordDialog dialog(nullptr, stored);
        auto *tabs = child<QTabWidget>(&dialog, "tabFolder");
        // A current value adds its own tab in front of New Password.
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(child<QLineEdit>(&dialog, "currentPasswordHashMethodText")->text(), QStringLiteral("SSHA"));
        QCOMPARE(child<QLineEdit>(&dialog, "currentPasswordText")->echoMode(), QLineEdit::Password);
        QVERIFY(!dialog.getButton(PasswordDialog::OK)->isEnabled());
        auto *verify = child<QPushButton>(&dialog, "verifyPasswordButton");
        QVERIFY(!verify->isEnabled());
        child<QLineEdit>(&dialog, "testPasswordText")->setText(QStringLiteral("secret"));
        QVERIFY(verify->isEnabled());
        verify->click();
        // Differs from the stored password in one letter's case, which must be enough to fail.
        child<QLineEdit>(&dialog, "testPasswordText")->setText(QStringLiteral("Secret"));
        verify->click();
        QCOMPARE(interaction->told(), QStringList({"Password Verification: Password verified sucessfully",
                                                   "Password Verification: Password verification failed"}));
        QCOMPARE(interaction->notes().last().severity, messagebox::Messages::Severity::Error);
        // Return in the test field verifies once: the answer is told once, the dialog stays.
        dialog.show();
        // Focus and key events need a window that is really shown; the clicks above worked without
        // one.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *test = child<QLineEdit>(&dialog, "testPasswordText");
        test->setFocus();
        test->setText(QStringLiteral("secret"));
        // The two earlier answers are still in told(), so the check looks only at what is added
        // after this point.
        const qsizetype toldBefore = interaction->told().size();
        // Return in a dialog can reach both the line edit and the dialog's default button. Exactly
        // one new message and a dialog that is still open rule out a second verification and an
        // unwanted OK.
        QTest::keyClick(test, Qt::Key_Return);
        QCOMPARE(interaction->told().mid(toldBefore), QStringList{"Password Verification: Password verified sucessfully"});
        QVERIFY(dialog.isVisible());
        // An unknown scheme shows as "Plaintext" and cannot be verified.
        PasswordDialog unknown(nullptr, QByteArray("{PBKDF2}abc"));
        QCOMPARE(child<QLineEdit>(&unknown, "currentPasswordHashMethodText")->text(), QStringLiteral("Plaintext"));
        QVERIFY(!child<QLineEdit>(&unknown, "testPasswordText")->isEnabled());
    }

    // The password cell: OK writes the new stored value into the row, the cell describes it.
    void passwordCellWritesTheRow()
    {
        QStringList failures;
        auto outcome = test::editValue(QStringLiteral("Password Editor"), rowOf("userPassword", QByteArray("old")), {},
                                       "OK", &failures, [](messagebox::ui::DialogBase *d) {
                                           // The row has a value, so tab 0 holds the current
                                           // password and tab 1 is New Password.
                                           child<QTabWidget>(d, "tabFolder")->setCurrentIndex(1);
                                           child<QLineEdit>(d, "newPasswordText")->setText(QStringLiteral("n3w"));
                                       });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        const OmbrelAttribute row = asRow(outcome.value);
        // No scheme was picked, so the preselected SSHA is used.
        QVERIFY(row.binaryValue->startsWith("{ssha}"));
        QCOMPARE(row.value, std::optional<QString>("SSHA hashed password"));
        // One confirmed dialog must fire one apply event, so the row is not written twice.
        QCOMPARE(outcome.applied, 1);
    }
};

// Creates the QApplication the widgets need and runs the slots. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_BinaryValueEditors)
#include "tst_BinaryValueEditors.moc"
