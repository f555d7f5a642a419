// test-labels: unit
// The LDIF text the program writes (folding, Base64 rules, change records, refusals) and the
// LDIF it reads (content and change files, continuation lines, controls, the messages of
// malformed records with their line numbers, and going on after a failed record).
#include "export/LDIFReaderExtend.h"
#include "export/LDIFWriter.h"
#include "ldap/LDAPException.h"

#include <QBuffer>
#include <QtTest>

using namespace ombrel;
using export_::LDAPMessage;
using export_::LDIFReaderExtend;
using export_::LDIFWriter;
using ldap::LDAPAttribute;
using ldap::LDAPEntry;
using ldap::LDAPModification;

namespace {

// Runs the callback on a writer over an in-memory buffer and returns the bytes it produced.
// finish() comes before the buffer is read, so the result is the text of a completed stream.
QByteArray written(const std::function<void(LDIFWriter &)> &write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    LDIFWriter writer(&buffer);
    write(writer);
    writer.finish();
    return buffer.data();
}

// Writes one entry with a single attribute holding a single value, so the result is the dn line,
// the attribute line (folded if long) and a closing blank line.
QByteArray entryText(const QString &dn, const QString &name, const QByteArray &value)
{
    return written([&](LDIFWriter &w) { w.writeEntry(LDAPEntry(dn, {LDAPAttribute(name, QList<QByteArray>{value})})); });
}

// Keeps the device and the reader together. The reader is given the buffer's address, and members
// are destroyed in reverse order, so buffer must stay declared before reader.
struct Reader
{
    QBuffer buffer;
    std::unique_ptr<LDIFReaderExtend> reader;
    // A text without a usable first record makes the LDIFReaderExtend constructor throw, and the
    // exception passes out of here; constructionFailures relies on that.
    explicit Reader(const QByteArray &text)
    {
        // setData() does nothing on an open QBuffer, so the text has to be set before open().
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        reader = std::make_unique<LDIFReaderExtend>(&buffer);
    }
};

// A file that gives its first bytes and then fails, as a disk that cannot be read does.
class FailingDevice : public QIODevice
{
public:
    // m_size is computed from m_start, not from start, which has been moved from by then. For the
    // 31 bytes used in aFileThatCannotBeReadIsNoEnd the claimed size is 4127.
    explicit FailingDevice(QByteArray start) : m_start(std::move(start)), m_size(m_start.size() + 4096)
    {
        open(QIODevice::ReadOnly);
    }
    // Longer than what it gives, as a file whose end cannot be read.
    qint64 size() const override { return m_size; }

protected:
    // Hands out the bytes of m_start, over several calls if maxSize is small, and reports an error
    // once they are used up.
    qint64 readData(char *data, qint64 maxSize) override
    {
        // -1 marks a failed read for QIODevice, where 0 would only mean that no data came. The
        // error string turns up again at the end of the message the reader throws.
        if (m_start.isEmpty()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = qMin<qint64>(maxSize, m_start.size());
        std::memcpy(data, m_start.constData(), size_t(n));
        // What has been handed out is dropped, so the next call goes on behind it and an empty
        // m_start means that the failure is due.
        m_start.remove(0, n);
        return n;
    }
    // QIODevice declares this pure virtual, so it must exist; the device is opened for reading
    // only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The bytes not yet handed out. It must stay declared before m_size, whose initializer asks
    // for its length.
    QByteArray m_start;
    // Fixed at construction; it does not shrink with m_start, so the promised end is never
    // reached.
    qint64 m_size;
};

// Each record as "dn" then "name=hex,hex" per attribute, in the reader's order.
QStringList recordsOf(LDIFReaderExtend &reader)
{
    QStringList out;
    // Runs until readMessage() gives an empty result at the end. A malformed record throws out of
    // this loop, so the helper suits only texts whose records all read.
    while (const auto m = reader.readMessage()) {
        QString line = m->entry.getDN();
        for (const LDAPAttribute &a : m->entry.getAttributeSet()) {
            QStringList values;
            // Hex keeps NUL, CR and bytes outside ASCII visible and exact in the comparison.
            for (const QByteArray &v : a.getByteValueArray())
                values << QString::fromLatin1(v.toHex());
            line += QLatin1Char('|') + a.getName() + QLatin1Char('=') + values.join(QLatin1Char(','));
        }
        out << line;
    }
    return out;
}

// Turns a thrown LDAPException into "code message", such as "82 Invalid LDIF: ...", so that one
// comparison checks both. Other exception types pass through. A call that does not throw gives a
// text no expected message equals.
QString failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ldap::LDAPException &e) {
        return QString::number(e.getResultCode()) + QLatin1Char(' ') + e.message();
    }
    return QStringLiteral("<no failure>");
}

} // namespace

// Qt Test runs each private slot as a test. Where a second slot has the same name with _data
// added, the test runs once for each row of that table and fetches the columns by name.
class tst_LdifFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix which values stay readable and which are written as Base64 after a double
    // colon. A blank at either end, a leading ':' or '<', a control character or a byte outside
    // ASCII leads to Base64.
    void valueLines_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        // The second colon is what tells a reader to decode the value.
        const QByteArray b64 = "description:: ";
        QTest::newRow("plain") << "cn=a" << QByteArray("hello world") << QByteArray("dn: cn=a\ndescription: hello world\n\n");
        // An empty value stays plain and keeps the blank after the colon.
        QTest::newRow("empty") << "cn=a" << QByteArray("") << QByteArray("dn: cn=a\ndescription: \n\n");
        // ':' and '<' matter only as the first character; further inside the value they are
        // harmless.
        QTest::newRow("colon-later") << "cn=a" << QByteArray("a:<b") << QByteArray("dn: cn=a\ndescription: a:<b\n\n");
        // Each value is its own row, named by its hex bytes because some hold unprintable
        // characters. For ":x" the expected line is "description:: Ong=".
        for (const QByteArray &v : {QByteArray(" lead"), QByteArray("trail "), QByteArray(":x"), QByteArray("<x"),
                                    QByteArray("tab\there"), QByteArray("del\x7f"), QByteArray("caf\xc3\xa9"),
                                    QByteArray("line\nbreak")})
            QTest::newRow(v.toHex().constData()) << "cn=a" << v << QByteArray("dn: cn=a\n" + b64 + v.toBase64() + "\n\n");
        // The DN follows the same double-colon form; its UTF-8 bytes are what gets encoded.
        QTest::newRow("dn-non-ascii") << QString::fromUtf8("cn=Jos\xc3\xa9") << QByteArray("x")
                                      << QByteArray("dn:: " + QByteArray("cn=Jos\xc3\xa9").toBase64() + "\ndescription: x\n\n");
        // The rule for a DN is looser than the one for values: a tab inside it stays as it is,
        // while the value "tab\there" above goes to Base64.
        QTest::newRow("dn-with-tab-stays-plain") << "cn=a\tb" << QByteArray("x") << QByteArray("dn: cn=a\tb\ndescription: x\n\n");
    }
    void valueLines()
    {
        QFETCH(QString, dn);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(entryText(dn, QStringLiteral("description"), value), expected);
    }

    // length counts the unfolded line and lines the physical ones without their line ends. The
    // first holds 76 characters; each continuation spends one on its leading blank and carries up
    // to 75. So 77 gives 76 and 2 (blank plus one), and 227 = 76 + 75 + 75 + 1 gives 76, 76, 76
    // and 2.
    void folding_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("76") << 76 << QList<int>{76};
        QTest::newRow("77") << 77 << QList<int>{76, 2};
        QTest::newRow("151") << 151 << QList<int>{76, 76};
        QTest::newRow("227") << 227 << QList<int>{76, 76, 76, 2};
    }
    void folding()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, lines);
        // "description: " is 13 characters; the value makes up the rest of the line.
        const QByteArray value(length - 13, 'x');
        const QByteArray text = entryText(QStringLiteral("cn=a"), QStringLiteral("description"), value);
        QList<QByteArray> physical = text.split('\n');
        // Skips the dn line and takes as many lines as are expected. Nothing can hide behind them:
        // the expected sizes less the folding blanks add up to length, as in 76 + 76 - 1 = 151.
        physical = physical.mid(1, lines.size());
        QList<int> sizes;
        for (const QByteArray &l : physical)
            sizes << int(l.size());
        QCOMPARE(sizes, lines);
        // Starts at 1 because the first physical line begins with the attribute name and not with
        // a blank.
        for (int i = 1; i < physical.size(); ++i)
            QVERIFY(physical.at(i).startsWith(' '));
        // Our reader joins the folded line back.
        Reader r(text);
        QCOMPARE(r.reader->readMessage()->entry.getAttribute(QStringLiteral("description"))->getByteValueArray().first(), value);
    }

    // Writes a modify, a rename and a delete into one stream, compares the exact text and reads it
    // back. The first record decides whether a writer takes change records or content, so the
    // refusal is tried in both directions.
    void changeRecords()
    {
        LDAPMessage modify;
        modify.type = LDAPMessage::MODIFY_REQUEST;
        modify.dn = QStringLiteral("cn=a,dc=x");
        // Critical and without a value: the control line ends after "true". Control lines stand
        // between dn and changetype.
        modify.controls = {ldap::LDAPControl{QStringLiteral("1.2.3"), true, {}}};
        // Each modification is closed by a "-" line, the last one too. The delete names no value,
        // so it is written as its "delete: fax" line and the hyphen alone.
        modify.modifications = {LDAPModification(LDAPModification::ADD, LDAPAttribute(QStringLiteral("mail"), QStringLiteral("a@x"))),
                                LDAPModification(LDAPModification::DELETE, LDAPAttribute(QStringLiteral("fax"))),
                                LDAPModification(LDAPModification::REPLACE, LDAPAttribute(QStringLiteral("sn"), QStringLiteral("B")))};
        LDAPMessage rename;
        rename.type = LDAPMessage::MODIFY_RDN_REQUEST;
        rename.dn = QStringLiteral("cn=a,dc=x");
        rename.newRdn = QStringLiteral("cn=b");
        // Written as "deleteoldrdn:0", without a blank after the colon, unlike the lines around
        // it.
        rename.deleteOldRdn = false;
        rename.newSuperior = QStringLiteral("ou=y,dc=x");
        LDAPMessage del;
        del.type = LDAPMessage::DEL_REQUEST;
        del.dn = QStringLiteral("cn=b,ou=y,dc=x");
        // The criticality is written even when it is false. The control value goes out as Base64
        // ("dg==") although "v" would stay plain as an attribute value.
        del.controls = {ldap::LDAPControl{QStringLiteral("1.2.4"), false, QByteArray("v")}};
        const QByteArray text = written([&](LDIFWriter &w) {
            w.writeMessage(modify);
            w.writeMessage(rename);
            w.writeMessage(del);
            // The refusal is caught inside the callback so that written() still reaches finish()
            // and returns the text. The comparison below then also shows that the refused entry
            // left no bytes behind.
            try {
                w.writeMessage(LDAPMessage::searchResult(LDAPEntry(QStringLiteral("cn=c"))));
                // QFAIL records the failure and returns, which leaves only this lambda and not the
                // test function.
                QFAIL("content accepted in a request stream");
            } catch (const std::invalid_argument &e) {
                // The two blanks before "in" are part of the message.
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Attempting to write content  in a request stream"));
            }
        });
        QCOMPARE(text, QByteArray("dn: cn=a,dc=x\ncontrol: 1.2.3 true\nchangetype: modify\nadd: mail\nmail: a@x\n-\n"
                                  "delete: fax\n-\nreplace: sn\nsn: B\n-\n\n"
                                  "dn: cn=a,dc=x\nchangetype: moddn\nnewrdn: cn=b\ndeleteoldrdn:0\nnewsuperior: ou=y,dc=x\n\n"
                                  "dn: cn=b,ou=y,dc=x\ncontrol: 1.2.4 false:: dg==\nchangetype: delete\n\n"));

        // Our reader reads the same records back.
        Reader r(text);
        // The kind of the file is known before the first readMessage(), and asking for it uses up
        // no record: the modify record still comes next.
        QVERIFY(r.reader->isRequest());
        const auto m = r.reader->readMessage();
        QCOMPARE(m->type, LDAPMessage::MODIFY_REQUEST);
        QCOMPARE(m->controls.first().oid, QStringLiteral("1.2.3"));
        QVERIFY(m->controls.first().critical);
        QCOMPARE(m->modifications.size(), 3);
        QCOMPARE(m->modifications.at(1).op, LDAPModification::DELETE);
        // A delete without value lines comes back as an attribute with no values, which is
        // different from one empty value.
        QCOMPARE(m->modifications.at(1).attribute.size(), 0);
        const auto n = r.reader->readMessage();
        QCOMPARE(n->type, LDAPMessage::MODIFY_RDN_REQUEST);
        QCOMPARE(n->newRdn, QStringLiteral("cn=b"));
        QVERIFY(!n->deleteOldRdn);
        QCOMPARE(n->newSuperior, std::optional<QString>(QStringLiteral("ou=y,dc=x")));
        const auto d = r.reader->readMessage();
        QCOMPARE(d->type, LDAPMessage::DEL_REQUEST);
        QCOMPARE(d->controls.first().value, QByteArray("v"));
        QVERIFY(!r.reader->readMessage());

        // A content writer refuses requests.
        written([&](LDIFWriter &w) {
            // This first entry makes it a content stream; without it the delete would simply open
            // a request stream. The returned text is not looked at.
            w.writeEntry(LDAPEntry(QStringLiteral("cn=a")));
            try {
                w.writeMessage(del);
                QFAIL("request accepted in a content stream");
            } catch (const std::invalid_argument &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Attempting to write request  in a content stream"));
            }
        });
    }

    void readsContentFiles()
    {
        // A version line, comments between fields and continuation lines, Base64, an empty
        // value in both spellings, a "<" plain value, names differing in case joined.
        Reader r("# exported\nversion: 1\n\ndn: cn=a,dc=x\nobjectClass: top\n# note\ncn: a\ndescription: one\n"
                 " two\n#x\n  three\nDescription: <b>\nmail:\nfax: \nphoto:: AAEC\n\n"
                 "dn:: " + QByteArray("cn=Jos\xc3\xa9").toBase64() + "\ncn: J\xc3\xa9\n");
        // Neither the leading comment nor the version line counts as the first record, which is
        // the one that decides.
        QVERIFY(!r.reader->isRequest());
        const auto a = r.reader->readMessage();
        QCOMPARE(a->type, LDAPMessage::SEARCH_RESULT);
        QCOMPARE(a->entry.getDN(), QStringLiteral("cn=a,dc=x"));
        // A continuation loses exactly one blank and a comment line between does not end the
        // field, so "one", " two" and "  three" give "onetwo three". "Description" differs only in
        // case and adds its value to the same attribute.
        QCOMPARE(a->entry.getAttribute(QStringLiteral("description"))->getStringValueArray(),
                 QStringList({"onetwo three", "<b>"}));
        // A name with nothing after the colon gives one value of length zero, not an attribute
        // without values; the fax line with its trailing blank does the same.
        QCOMPARE(a->entry.getAttribute(QStringLiteral("mail"))->getByteValueArray(), QList<QByteArray>{QByteArray("")});
        QCOMPARE(a->entry.getAttribute(QStringLiteral("fax"))->getByteValueArray(), QList<QByteArray>{QByteArray("")});
        // The length is passed because the first byte is NUL and a plain literal would be cut off
        // there. "AAEC" decodes to the bytes 00 01 02.
        QCOMPARE(a->entry.getAttribute(QStringLiteral("photo"))->getByteValueArray().first(), QByteArray("\x00\x01\x02", 3));
        const auto b = r.reader->readMessage();
        QCOMPARE(b->entry.getDN(), QString::fromUtf8("cn=Jos\xc3\xa9"));
        // Raw UTF-8 is accepted in a plain value on reading, although the writer would turn it
        // into Base64.
        QCOMPARE(b->entry.getAttribute(QStringLiteral("cn"))->getStringValue(), QString::fromUtf8("J\xc3\xa9"));
        QVERIFY(!r.reader->readMessage());
        // Asking again after the end gives the end again and no failure.
        QVERIFY(!r.reader->readMessage());
    }

    // Each expected record is in the form recordsOf() builds, with values in hex. The rows cover
    // what is stripped from a line and what has to survive unchanged.
    void readsValuesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("records");
        const auto hex = [](const QByteArray &v) { return QString::fromLatin1(v.toHex()); };
        // A UTF-8 byte order mark at the start of a line is dropped. The literal is split after
        // \xbf because a hex escape takes in each hex digit that follows, and the "c" of "cn" is
        // one.
        QTest::newRow("mark-before-a-field") << QByteArray("dn: cn=a\n\xef\xbb\xbf" "cn: x\n")
                                             << QStringList{"cn=a|cn=" + hex("x")};
        // Inside a value the same three bytes are data and stay.
        QTest::newRow("mark-inside-a-value") << QByteArray("dn: cn=a\ncn: \xef\xbb\xbfx\n")
                                             << QStringList{"cn=a|cn=" + hex("\xef\xbb\xbfx")};
        // Just one mark is dropped per line; the second becomes part of the attribute name.
        QTest::newRow("second-mark-before-a-name") << QByteArray("dn: cn=a\n\xef\xbb\xbf\xef\xbb\xbf" "cn: x\n")
                                                   << QStringList{QString::fromUtf8("cn=a|\xef\xbb\xbf" "cn=") + hex("x")};
        // Blanks and tabs around a value are stripped, and blanks around the DN likewise. Values
        // that need them must come as Base64.
        QTest::newRow("blanks-and-tabs") << QByteArray("dn:   cn=a  \ncn:  \t x \t \n")
                                         << QStringList{"cn=a|cn=" + hex("x")};
        // The "::" and ":<" forms count only directly behind the name. After a blank, ':' and '<'
        // are the first character of a plain value.
        QTest::newRow("colon-and-angle-after-blanks") << QByteArray("dn: cn=a\ncn:   :x\nsn:  <y\n")
                                                      << QStringList{"cn=a|cn=" + hex(":x") + "|sn=" + hex("<y")};
        // A CR before the LF belongs to the line end, and the end of the file closes the last
        // record as a blank line would.
        QTest::newRow("crlf-and-no-last-line-end") << QByteArray("dn: cn=a\r\ncn: x\r\n\r\ndn: cn=b\r\ncn: y")
                                                   << QStringList{"cn=a|cn=" + hex("x"), "cn=b|cn=" + hex("y")};
        // The fold splits the two bytes of one character, so lines have to be joined as bytes
        // before the text is checked as UTF-8; checking each line alone would refuse this one.
        QTest::newRow("fold-inside-a-character") << QByteArray("dn: cn=a\ncn: caf\xc3\n \xa9s\n")
                                                 << QStringList{"cn=a|cn=" + hex("caf\xc3\xa9s")};
        QTest::newRow("base64-between-blanks") << QByteArray("dn: cn=a\nphoto::   AAEC   \n")
                                               << QStringList{"cn=a|photo=" + hex(QByteArray("\x00\x01\x02", 3))};
        // The explicit length of 19 (9 for the dn line, 10 for the cn line) carries the text past
        // the NUL. A CR that is not followed by LF is data.
        QTest::newRow("nul-and-cr-inside") << QByteArray("dn: cn=a\ncn: a\0b\rc\n", 19)
                                           << QStringList{"cn=a|cn=" + hex(QByteArray("a\0b\rc", 5))};
        // Values of one name are gathered even with another attribute between them. The attribute
        // keeps the place and spelling of its first line, and the values keep their order.
        QTest::newRow("names-joined-apart") << QByteArray("dn: cn=a\ncn: x\nsn: y\nCN: z\ncn: w\n")
                                            << QStringList{"cn=a|cn=" + hex("x") + "," + hex("z") + "," + hex("w") + "|sn=" + hex("y")};
        // Ignoring case also holds outside ASCII: the two spellings of the name become one
        // attribute.
        QTest::newRow("non-ascii-name") << QByteArray("dn: cn=a\nn\xc3\xa4me: x\nN\xc3\x84ME: y\n")
                                        << QStringList{QString::fromUtf8("cn=a|n\xc3\xa4me=") + hex("x") + "," + hex("y")};
    }
    void readsValuesAsWritten()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, records);
        Reader r(text);
        QCOMPARE(recordsOf(*r.reader), records);
    }

    void readsAFileLargerThanItsPieces()
    {
        // Records and a folded value of 300 KB run across the pieces the file is read in; a
        // failure after them still names its line.
        QByteArray text;
        int lines = 0;
        // Four lines per record: dn, cn, description and the blank one. Descriptions run from 40
        // to 89 bytes, so the records differ in size and a piece can end at different places
        // within them.
        for (int i = 0; i < 3000; ++i) {
            text += "dn: cn=u" + QByteArray::number(i) + ",dc=x\ncn: u" + QByteArray::number(i)
                    + "\ndescription: " + QByteArray(40 + i % 50, char('a' + i % 26)) + "\n\n";
            lines += 4;
        }
        text += "dn: cn=long,dc=x\ndescription: ";
        const QByteArray value(300000, 'v');
        // The first 70 bytes follow "description: " directly; each later part begins with the
        // folding blank.
        for (qsizetype at = 0; at < value.size(); at += 70)
            text += (at ? " " : "") + value.mid(at, 70) + "\n";
        // One dn line plus the value's lines, rounded up: 300069 / 70 gives 4286, the last holding
        // 50 bytes. With the 12000 lines before, the count is 16287.
        lines += 1 + int((value.size() + 69) / 70);
        text += "\ndn: cn=bad,dc=x\ncn:: ***\n";
        Reader r(text);
        for (int i = 0; i < 3000; ++i) {
            const auto m = r.reader->readMessage();
            QVERIFY(m);
            QCOMPARE(m->entry.getDN(), QStringLiteral("cn=u%1,dc=x").arg(i));
            QCOMPARE(m->entry.getAttribute(QStringLiteral("description"))->getByteValueArray().first(),
                     QByteArray(40 + i % 50, char('a' + i % 26)));
        }
        QCOMPARE(r.reader->readMessage()->entry.getAttribute(QStringLiteral("description"))->getByteValueArray().first(), value);
        QCOMPARE(failureOf([&] { r.reader->readMessage(); }),
                 QStringLiteral("82 Invalid LDIF: invalid Base64 value in the record starting on line %1 of the file.").arg(lines + 2));
        QVERIFY(!r.reader->readMessage());
    }

    void aFileThatCannotBeReadIsNoEnd()
    {
        // The records read before the failure are handed out; the failure is one, not the end
        // of the file.
        FailingDevice device("dn: cn=a\ncn: a\n\ndn: cn=b\ncn: b\n");
        // Construction succeeds, since the first record arrives before the device fails.
        LDIFReaderExtend reader(&device);
        QCOMPARE(reader.readMessage()->entry.getDN(), QStringLiteral("cn=a"));
        // Both lines of cn=b did arrive, but neither a blank line nor the end of the file closed
        // the record, so more of it could have followed. The failure comes in its place and names
        // the last line read, 5.
        QCOMPARE(failureOf([&] { reader.readMessage(); }),
                 QStringLiteral("82 Invalid LDIF: the file could not be read after line 5: Input/output error"));
        // The failure is reported once; after it the reader is at its end, so a loop that goes on
        // after failures still stops.
        QVERIFY(!reader.readMessage());
    }

    void classification()
    {
        // A control line before changetype still makes the file a change file.
        QVERIFY(Reader("dn: cn=a\ncontrol: 1.2.3\nchangetype: delete\n").reader->isRequest());
        QVERIFY(Reader("dn: cn=a\nchangetype: delete\n").reader->isRequest());
        // With this spelling in the first record the file opens as content. In a later record the
        // same line is recognised as a change, see changeRecordAmongContentRecordsIsRefused.
        QVERIFY(!Reader("dn: cn=a\nChangeType: add\n").reader->isRequest());
    }

    void readerMessages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QString p = QStringLiteral("82 Invalid LDIF: ");
        const QByteArray first = "dn: cn=first\ncn: first\n\n";
        QTest::newRow("no-dn") << first + "cn: x\n" << "82 Invalid LDIF: Any record should start with 'dn:'(on line 4 of the file).";
        // Starting from QByteArray() makes the whole expression a QByteArray, as the column
        // requires; a bare literal would be stored as a QString.
        QTest::newRow("control-no-oid") << QByteArray() + "dn: cn=a\nchangetype: delete\n\ndn: cn=b\ncontrol: x\nchangetype: delete\n"
                                        << p + "Control with no oid in the record starting on line 4 of the file.";
        QTest::newRow("control-bad-char") << QByteArray() + "dn: cn=a\nchangetype: delete\n\ndn: cn=b\ncontrol: 1.2 truex\nchangetype: delete\n"
                                          << p + "Unexcepted char 'x'. Expecting to see ':' in the record starting on line 4 of the file.";
        QTest::newRow("control-no-value") << QByteArray() + "dn: cn=a\nchangetype: delete\n\ndn: cn=b\ncontrol: 1.2 true::\nchangetype: delete\n"
                                          << p + "No control value after '::' in the record starting on line 4 of the file.";
        // In a change file the line after dn and any controls has to be changetype; a plain
        // attribute there is not taken as content.
        QTest::newRow("changetype") << QByteArray() + "dn: cn=a\nchangetype: delete\n\ndn: cn=b\ncn: b\n"
                                    << p + "malformed changetype field in record starting on line 4 of the file).";
        QTest::newRow("unsupported") << QByteArray() + "dn: cn=a\nchangetype: delete\n\ndn: cn=b\nchangetype: move\n"
                                     << p + "unsupported request type 'move' specified in changetype filed of the record starting on line 4 of the file.";
        const QByteArray mod = "dn: cn=a\nchangetype: delete\n\n";
        // The closing line must be exactly "-"; with a trailing blank it does not count.
        QTest::newRow("no-hyphen") << mod + "dn: cn=b\nchangetype: modify\nreplace: sn\nsn: x\n- \n"
                                   << p + "modify record not ends with '-' in the record starting on line 4 of the file.";
        QTest::newRow("op-line") << mod + "dn: cn=b\nchangetype: modify\nreplace\n-\n"
                                 << p + "malformed opName:attrName field in the record starting on line 4 of the file.";
        QTest::newRow("value-no-colon") << mod + "dn: cn=b\nchangetype: modify\nreplace: sn\nsnx\n-\n"
                                        << p + "no ':' found in attrName:attrValue field in the record starting on line 4 of the file.";
        // Value lines have to repeat the attribute named on the operation line.
        QTest::newRow("other-name") << mod + "dn: cn=b\nchangetype: modify\nreplace: sn\ncn: x\n-\n"
                                    << p + "found attribute name 'cn', should be 'sn' in attrName:attrValue field in the record starting on line 4 of the file.";
        QTest::newRow("op-unknown") << mod + "dn: cn=b\nchangetype: modify\nincrement: n\nn: 1\n-\n"
                                    << p + "Not supported modify  request (increment) specified in record starting on line 4 of the file.";
        // Only a delete may come without values, as the fax one in changeRecords does; an add
        // needs at least one.
        QTest::newRow("add-no-value") << mod + "dn: cn=b\nchangetype: modify\nadd: n\n-\n"
                                      << p + "For 'add', no value specified for atribute 'n' in the record starting on line 4 of the file.";
        // The fields of a rename are read by position: newrdn, deleteoldrdn, then an optional
        // newsuperior. A field in the wrong place is reported under the name expected there.
        QTest::newRow("newrdn") << mod + "dn: cn=b\nchangetype: moddn\ndeleteoldrdn: 1\n"
                                << p + "malformed newrdn field in record starting on line 4 of the file.";
        QTest::newRow("deleteoldrdn") << mod + "dn: cn=b\nchangetype: moddn\nnewrdn: cn=c\n"
                                      << p + "malformed deleteoldrdn field in record starting on line 4 of the file.";
        QTest::newRow("deleteoldrdn-value") << mod + "dn: cn=b\nchangetype: moddn\nnewrdn: cn=c\ndeleteoldrdn: x\n"
                                            << p + "value for deleteoldrdn field should '0' or '1', found 'x' in the record starting on line 4 of the file.";
        QTest::newRow("newsuperior") << mod + "dn: cn=b\nchangetype: moddn\nnewrdn: cn=c\ndeleteoldrdn: 1\nsuperior: x\n"
                                     << p + "malformed newsuperior field in the record starting on line 4 of the file.";
        // The URL is not followed; the record is refused instead of keeping the address as its
        // value.
        QTest::newRow("url-value") << first + "dn: cn=b\ncn: b\njpegPhoto:< file:///etc/passwd\n"
                                   << p + "URL values (':<') are not read in the record starting on line 4 of the file.";
        QTest::newRow("invalid-utf8") << first + "dn: cn=b\ncn: b\ndescription: caf\xe9\n"
                                      << p + "invalid UTF-8 text on line 6 of the file.";
        // A control line is enough to mark a change record, even without a changetype line.
        QTest::newRow("content-then-control") << first + "dn: cn=b\ncontrol: 1.2.3\ncn: b\n"
                                              << p + "change record in a file of content records (a file holds either content records or change records, as its first record decides) in the record starting on line 4 of the file.";
        QTest::newRow("bad-base64") << first + "dn: cn=b\ncn:: ***\n"
                                    << p + "invalid Base64 value in the record starting on line 4 of the file.";
    }
    void readerMessages()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // Each text ends with a line end, so the added one makes the blank line that closes the
        // bad record. The failure then does not depend on the end of the file.
        Reader r(text + "\ndn: cn=after\nchangetype: delete\n");
        QVERIFY(r.reader->readMessage());  // the first record reads
        QCOMPARE(failureOf([&] { r.reader->readMessage(); }), message);
    }

    void goesOnAfterAFailedRecord()
    {
        // Lines that do not begin a record fail one by one; the record after them reads.
        Reader r("dn: cn=a\ncn: a\n\nstray one\nstray two\n\ndn: cn=b\ncn: b\n");
        QCOMPARE(r.reader->readMessage()->entry.getDN(), QStringLiteral("cn=a"));
        QVERIFY(failureOf([&] { r.reader->readMessage(); }).contains(QLatin1String("on line 4 of")));
        QVERIFY(failureOf([&] { r.reader->readMessage(); }).contains(QLatin1String("on line 5 of")));
        QCOMPARE(r.reader->readMessage()->entry.getDN(), QStringLiteral("cn=b"));
        QVERIFY(!r.reader->readMessage());
    }

    void changeRecordAmongContentRecordsIsRefused()
    {
        // Nothing of the change record is handed on (it would be added as an entry with an
        // attribute "changetype"); the content record after it reads.
        Reader r("dn: cn=a\ncn: a\n\n# then a change\ndn: cn=b\nChangeType: add\ncn: b\n\ndn: cn=c\ncn: c\n");
        QVERIFY(!r.reader->isRequest());
        QCOMPARE(r.reader->readMessage()->entry.getDN(), QStringLiteral("cn=a"));
        QCOMPARE(failureOf([&] { r.reader->readMessage(); }),
                 QStringLiteral("82 Invalid LDIF: change record in a file of content records (a file holds "
                                "either content records or change records, as its first record decides) in the record "
                                "starting on line 5 of the file."));
        // The whole refused record has been skipped: its remaining "cn: b" line does not come up
        // as a stray line of its own.
        const auto c = r.reader->readMessage();
        QCOMPARE(c->type, LDAPMessage::SEARCH_RESULT);
        QCOMPARE(c->entry.getDN(), QStringLiteral("cn=c"));
        QVERIFY(!r.reader->readMessage());
    }

    void constructionFailures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "82 Invalid LDIF: the LDIF file only contains version line.";
        QTest::newRow("comments") << QByteArray("# a\n\n# b\n") << "82 Invalid LDIF: the LDIF file only contains version line.";
        QTest::newRow("dn-only") << QByteArray("\ndn: cn=a\n\n") << "82 Invalid LDIF: the first record only has dn field(line 2 of the file)";
    }
    void constructionFailures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QCOMPARE(failureOf([&] { Reader r(text); }), message);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_LdifFormat)
#include "tst_LdifFormat.moc"
