// test-labels: unit
// Text documents: load and save byte for byte, the changed flag, safe save (an existing file
// is replaced only by a complete new one), and find/replace by position.
#include "ReadBack.h"
#include "parser/FindReplaceDocumentAdapter.h"
#include "parser/PersistentDocument.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using ombrel::parser::FindReplaceDocumentAdapter;
using ombrel::parser::PersistentDocument;

namespace {

// The checks return from this helper only, so a failed write marks the test as failed while the
// calling test runs on. WriteOnly cuts an existing file to zero length first, and the QFile
// destructor flushes and closes it, so a document opened afterwards sees just these bytes.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// The tests share one temporary folder that lives as long as the test object. Files of earlier
// tests and data rows stay in it, so a test that needs certain contents writes them first.
class tst_PersistentDocument : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void roundTripByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CRLF") << QByteArray("select cn\r\nfrom o=lab\r\n\r\nwhere cn='a'\r\n");
        QTest::newRow("LF") << QByteArray("line 1\nline 2\n");
        QTest::newRow("CR") << QByteArray("line 1\rline 2\r");
        QTest::newRow("no final line end") << QByteArray("a\nb");
        // The literal is split because a hex escape takes in every hex digit after it: "\x9fe" or
        // "\xa0da" would be read as one oversized escape. The same holds for the b, c and d in the
        // separators row.
        QTest::newRow("UTF-8 and no-break space") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e\xc2\xa0" "da\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd\r\n\ne");
        QTest::newRow("separators Qt breaks lines at")
            << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xef\xb7\x90" "d\r\n");
        // Decoders often swallow a leading byte-order mark, so this row checks that it is written
        // out again.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfselect cn\r\n");
    }
    void roundTripByteForByte()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(path(QStringLiteral("in.sql")), bytes);
        PersistentDocument doc;
        doc.setFileName(path(QStringLiteral("in.sql")));
        doc.open();
        // Loading replaces the whole contents, which must not count as an edit.
        QVERIFY(!doc.isDirty());
        // Saving under a second name keeps the input from passing as output. When the rows run in
        // sequence, out.sql still holds the bytes of the previous row, so save must also replace
        // an existing file, and the "empty" row must leave it with zero bytes.
        doc.setFileName(path(QStringLiteral("out.sql")));
        doc.save();
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("out.sql"))), bytes);
    }

    void editingKeepsEachLinesEnd()
    {
        writeBytes(path(QStringLiteral("mixed.sql")), "one\r\ntwo\nthree");
        PersistentDocument doc;
        doc.setFileName(path(QStringLiteral("mixed.sql")));
        doc.open();
        // In memory each line end reads as one \n, whatever the file had, so text() can't show
        // which end a line will be saved with.
        QCOMPARE(doc.text(), QStringLiteral("one\ntwo\nthree"));
        // A line broken inside "two" keeps its end on both halves; a line added at the end
        // gets the file's first line end.
        QTextCursor cursor(&doc);
        // Positions count each line end as one character: "one" is 0 to 2, its end 3, "t" 4, so 5
        // lies between "t" and "wo". The saved ends are then CRLF after "one", LF after both "t"
        // and "wo", CRLF after "three" (which had none, so it takes the first one in the file),
        // and nothing after "four".
        cursor.setPosition(5);
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("four"));
        QVERIFY(doc.isDirty());
        doc.save();
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("mixed.sql"))), QByteArray("one\r\nt\nwo\nthree\r\nfour"));
    }

    void textThatIsNotUtf8IsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Latin-1") << QByteArray("cn=Jos\xe9\n");
        QTest::newRow("UTF-16") << QByteArray("\xff\xfes\0e\0l\0");
        // The text stops after two bytes of a three-byte sequence. A decoder may hold such a tail
        // back as unfinished instead of reporting it, so the end of the input has to be checked
        // too.
        QTest::newRow("cut sequence") << QByteArray("ok \xe2\x82");
    }
    void textThatIsNotUtf8IsRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("latin1.sql"));
        writeBytes(file, bytes);
        PersistentDocument doc;
        // Earlier contents are put in so that an open that clears or partly fills the document
        // before refusing the file would show.
        doc.setPlainText(QStringLiteral("before"));
        doc.setFileName(file);
        try {
            doc.open();
            QFAIL("a file that is not UTF-8 was opened");
        } catch (const PersistentDocument::FileError &e) {
            QCOMPARE(e.message(), file + QStringLiteral(": the file is not UTF-8 text; it was not opened, so that "
                                                        "saving cannot change its bytes"));
        }
        QCOMPARE(doc.text(), QStringLiteral("before"));
        QCOMPARE(ombrel::test::fileBytes(file), bytes);
    }

    void changedFlag()
    {
        writeBytes(path(QStringLiteral("flag.sql")), "abc");
        PersistentDocument doc;
        QVERIFY(!doc.isDirty());
        doc.setFileName(path(QStringLiteral("flag.sql")));
        doc.open();
        QVERIFY(!doc.isDirty());
        // A new cursor stands at position 0, so the text goes in front: "abc" becomes "xabc".
        QTextCursor(&doc).insertText(QStringLiteral("x"));
        QVERIFY(doc.isDirty());
        doc.save();
        QVERIFY(!doc.isDirty());
        QCOMPARE(ombrel::test::fileBytes(path(QStringLiteral("flag.sql"))), QByteArray("xabc"));
        QTextCursor(&doc).insertText(QStringLiteral("y"));
        doc.clear();
        QVERIFY(!doc.isDirty());
        // clear() drops the unsaved "y" along with the changed flag, and leaves the name as an
        // empty string, not as a missing value.
        QCOMPARE(doc.getFileName(), std::optional<QString>(QStringLiteral("")));
        QCOMPARE(doc.text(), QString());
    }

    // A new document has no name at all. Using it that way is a mistake of the caller, so it is
    // reported as std::logic_error, with texts that are compared word for word.
    void withoutNameOpenAndSaveFail()
    {
        PersistentDocument doc;
        try {
            doc.open();
            QFAIL("opened without a name");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Can't open file with null name"));
        }
        try {
            doc.save();
            QFAIL("saved without a name");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Can't save file with null name"));
        }
    }

    void missingFileFailsToOpen()
    {
        PersistentDocument doc;
        doc.setFileName(path(QStringLiteral("nothing-here.sql")));
        QVERIFY_THROWS_EXCEPTION(PersistentDocument::FileError, doc.open());
    }

    // A save that breaks off half-way (the file size limit is reached) leaves the existing file
    // as it was, no temporary file behind, and the document marked as changed.
    void failedSaveKeepsTheOldFile()
    {
        const QString target = path(QStringLiteral("keep.sql"));
        writeBytes(target, "old content\n");
        PersistentDocument doc;
        // 200000 ASCII characters make 200000 bytes in UTF-8, far above the 4096 bytes allowed
        // below, so the write must break off.
        doc.setPlainText(QString(200000, QLatin1Char('n')));
        QVERIFY(doc.isDirty());
        doc.setFileName(target);
        {
            // By default this signal ends the process when a write passes the size limit. Ignored,
            // it lets the write fail with an error that save() can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limit = old;
            // Only the soft limit is lowered. The hard limit stays, so the old value can be set
            // again without special rights.
            limit.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
            bool failed = false;
            // The result is kept in a flag because a failed QVERIFY returns at once. The limit
            // must be back in place before that, or later tests could not write their files
            // either.
            try {
                doc.save();
            } catch (const PersistentDocument::FileError &) {
                failed = true;
            }
            setrlimit(RLIMIT_FSIZE, &old);
            QVERIFY(failed);
        }
        QCOMPARE(ombrel::test::fileBytes(target), QByteArray("old content\n"));
        QVERIFY(doc.isDirty());
        // The pattern also finds hidden files and names that go on after "keep.sql", which is how
        // a leftover temporary file next to the target would look.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("keep.sql*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("keep.sql")});

        // Here the folder is missing, so the save can't even create a file. The document must
        // still count as changed.
        doc.setFileName(path(QStringLiteral("no-such-folder/x.sql")));
        QVERIFY_THROWS_EXCEPTION(PersistentDocument::FileError, doc.save());
        QVERIFY(doc.isDirty());
    }

    void find_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<int>("offset");  // -1: nothing found
        QTest::addColumn<int>("length");
        QTest::newRow("forward first") << "xx ab ab" << 0 << "ab" << true << false << false << false << 3 << 2;
        QTest::newRow("forward from inside") << "xx ab ab" << 4 << "ab" << true << false << false << false << 6 << 2;
        QTest::newRow("forward past the last") << "xx ab ab" << 7 << "ab" << true << false << false << false << -1 << 0;
        // Searching backward, a match may end at start + 1 at the latest. In "xx ab ab" the second
        // "ab" covers 6 and 7 and ends at 8, so start 7 finds it, while start 5 allows ends up to
        // 6 and gives the first one, at 3.
        QTest::newRow("backward ends by start+1") << "xx ab ab" << 7 << "ab" << false << false << false << false << 6 << 2;
        QTest::newRow("backward before a match") << "xx ab ab" << 5 << "ab" << false << false << false << false << 3 << 2;
        QTest::newRow("backward at 0") << "ab" << 0 << "a" << false << false << false << false << 0 << 1;
        // The only match ends at 5, but start 3 allows ends up to 4.
        QTest::newRow("backward nothing before") << "xx ab" << 3 << "ab" << false << false << false << false << -1 << 0;
        QTest::newRow("case ignored") << "xx AB" << 0 << "ab" << true << false << false << false << 3 << 2;
        QTest::newRow("case matters") << "xx AB ab" << 0 << "ab" << true << true << false << false << 6 << 2;
        QTest::newRow("whole word") << "abc ab" << 0 << "ab" << true << false << true << false << 4 << 2;
        // The "ab" at 3 ends early enough but belongs to "abc", so the search must go on back to 0
        // instead of giving up at the first candidate.
        QTest::newRow("whole word backward") << "ab abc" << 5 << "ab" << false << false << true << false << 0 << 2;
        QTest::newRow("literal dot") << "axb a.b" << 0 << "a.b" << true << false << false << false << 4 << 3;
        QTest::newRow("regex dot") << "axb a.b" << 0 << "a.b" << true << false << false << true << 0 << 3;
        QTest::newRow("regex line start") << "a\nb" << 0 << "^b" << true << false << false << true << 2 << 1;
        // The document holds \r\n as a single line end, so the match is 3 characters long, not 4,
        // and the search text uses \n.
        QTest::newRow("across a line end") << "a\r\nb" << 0 << "a\nb" << true << false << false << false << 0 << 3;
        // An empty search text counts as not found, not as a match of length 0.
        QTest::newRow("empty find text") << "abc" << 0 << "" << true << false << false << false << -1 << 0;
    }
    void find()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, find);
        QFETCH(bool, forward);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, regex);
        QFETCH(int, offset);
        QFETCH(int, length);
        PersistentDocument doc;
        doc.setPlainText(text);
        FindReplaceDocumentAdapter frda(&doc);
        QString error;
        const auto match = frda.find(start, find, forward, matchCase, wholeWord, regex, &error);
        // Finding nothing is no error: the text must stay empty in those rows too.
        QVERIFY(error.isEmpty());
        // The length column is compared only when a match is expected; its 0 in the other rows
        // just fills the column.
        if (offset < 0) {
            QVERIFY(!match);
        } else {
            QVERIFY(match);
            QCOMPARE(*match, (FindReplaceDocumentAdapter::Region{offset, length}));
        }
    }

    void invalidRegularExpression()
    {
        PersistentDocument doc;
        doc.setPlainText(QStringLiteral("a(b"));
        FindReplaceDocumentAdapter frda(&doc);
        QString error;
        QVERIFY(!frda.find(0, QStringLiteral("("), true, false, false, true, &error));
        // The expected text is taken from Qt itself, so the test doesn't depend on the wording of
        // one Qt release.
        QCOMPARE(error, QRegularExpression(QStringLiteral("(")).errorString());
        QVERIFY(frda.find(0, QStringLiteral("("), true, false, false, false, &error));  // literal
    }

    void replaceIsLiteral()
    {
        PersistentDocument doc;
        doc.setPlainText(QStringLiteral("cn=ann, cn=bob"));
        FindReplaceDocumentAdapter frda(&doc);
        // replace() works on the match of the last find() on the same adapter, so without one it
        // returns nothing.
        QVERIFY(!frda.replace(QStringLiteral("x")));  // nothing found yet
        QVERIFY(frda.find(0, QStringLiteral("cn=(\\w+)"), true, false, false, true));
        // The expression matches "cn=ann", 6 characters from 0, as \w+ stops at the comma. "$1"
        // goes in as written instead of becoming "ann", and the returned region covers the new
        // text, which also happens to be 6 long.
        const auto replaced = frda.replace(QStringLiteral("uid=$1"));
        QVERIFY(replaced);
        QCOMPARE(*replaced, (FindReplaceDocumentAdapter::Region{0, 6}));
        QCOMPARE(doc.text(), QStringLiteral("uid=$1, cn=bob"));
        QVERIFY(doc.isDirty());
    }
};

QTEST_MAIN(tst_PersistentDocument)
#include "tst_PersistentDocument.moc"
