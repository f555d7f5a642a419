// Values that share one block: each reads as the string it copies, ends with '\0', and
// changing or dropping one leaves the others as they were.
#include "ldap/ValueBlock.h"

#include <QFile>
#include <QtTest>

#include <cstdint>

using namespace ombrel::ldap;

// The blocks in these tests are filled in an inner scope or kept to the end of the test, and what
// is checked is the values they handed out. Reading values after their block is gone proves that
// they keep the shared memory alive themselves.
class tst_ValueBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesAreCopiesOfTheirOwn()
    {
        // The second value holds a zero byte, so its length of 10 is given explicitly; the empty
        // one takes up only its terminator.
        const QList<QByteArray> sources{QByteArray("first"), QByteArray("\x00\xff\x80 binary", 10), QByteArray(""),
                                        QByteArray("last")};
        // One extra byte per value for its '\0': 6 + 11 + 1 + 5 = 23. The block is exactly full
        // after the four sources, which is what sends "over" down the other path.
        qsizetype room = 0;
        for (const QByteArray &s : sources)
            room += s.size() + 1;
        QList<QByteArray> values;
        {
            ByteBlock block(room);
            for (const QByteArray &s : sources)
                values.append(block.copy(s.constData(), s.size()));
            // No room left: a value of its own.
            values.append(block.copy("over", 4));
        }
        QCOMPARE(values.size(), 5);
        for (int i = 0; i < sources.size(); ++i) {
            QCOMPARE(values.at(i), sources.at(i));
            QCOMPARE(values.at(i).constData()[values.at(i).size()], '\0');
        }
        // Empty input must give an empty value, not a null one; QByteArray's == treats the two as
        // equal, so this needs its own check.
        QCOMPARE(values.at(2).isNull(), false);
        QCOMPARE(values.at(4), QByteArray("over"));

        // Growing the first value in place would overwrite the second, its neighbour in the block.
        // The comparisons below would show that.
        values[0].append("-changed");
        values[1][0] = 'X';
        QCOMPARE(values.at(0), QByteArray("first-changed"));
        QCOMPARE(values.at(1), QByteArray("X\xff\x80 binary", 10));
        QCOMPARE(values.at(3), QByteArray("last"));
        // The last one left of the block grows in place without touching freed neighbours.
        QByteArray last = values.takeAt(3);
        // Drops the other values, so that `last` alone still holds the block.
        values.clear();
        last.append(QByteArray(100, 'y'));
        QCOMPARE(last, QByteArray("last") + QByteArray(100, 'y'));
    }

    void textsReadAsFromUtf8()
    {
        // Besides plain ASCII: a two-byte character, a sequence cut off at the end, an empty text
        // and a leading byte order mark. The last literal is split because the hex escape would
        // otherwise swallow the "c" that follows.
        const QList<QByteArray> sources{QByteArray("cn=one,ou=Groups,dc=example,dc=com"),
                                        QByteArray("cn=J\xc3\xbcrgen,dc=example"), QByteArray("cn=bad\xc3"),
                                        QByteArray(""), QByteArray("\xef\xbb\xbf" "cn=bom")};
        qsizetype room = 0;
        // Counted in UTF-16 units, which never outnumber the UTF-8 bytes. The factor 2 covers the
        // full text and the short copy of its start, each with a terminator.
        for (const QByteArray &s : sources)
            room += 2 * (s.size() + 1);
        QStringList texts;
        QStringList names;
        {
            TextBlock block(room);
            for (const QByteArray &s : sources) {
                texts.append(block.fromUtf8(s));
                names.append(block.copy(QStringView(texts.last()).left(4)));
            }
        }
        for (int i = 0; i < sources.size(); ++i) {
            QCOMPARE(texts.at(i), QString::fromUtf8(sources.at(i)));
            QCOMPARE(texts.at(i).isNull(), QString::fromUtf8(sources.at(i)).isNull());
            QCOMPARE(texts.at(i).utf16()[texts.at(i).size()], u'\0');
            QCOMPARE(names.at(i), QString::fromUtf8(sources.at(i)).left(4));
        }
        // "uid" is one unit longer than "cn", so the text outgrows its place. The short copy made
        // right after it must still read "cn=o".
        texts[0].replace(0, 2, QStringLiteral("uid"));
        QCOMPARE(texts.at(0), QStringLiteral("uid=one,ou=Groups,dc=example,dc=com"));
        QCOMPARE(names.at(0), QStringLiteral("cn=o"));
        QCOMPARE(texts.at(3), QString::fromUtf8(""));
    }

    // A block of several megabytes asks for large pages over the whole 2 MB pages inside it
    // (the mapping holding them is marked "hg" in smaps) and reads back as written.
    void largeBlocksAskForLargePages()
    {
        if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QSKIP("this system has no large pages");
        const qsizetype values = 100000;
        const QByteArray dn("uid=b000000,ou=Bench100000,dc=example,dc=com");
        // 45 units of two bytes for each of 100000 texts come to 9,000,000 bytes, enough to hold
        // whole 2 MB pages wherever the block starts.
        TextBlock block(values * (dn.size() + 1));
        QStringList texts;
        texts.reserve(values);
        for (qsizetype i = 0; i < values; ++i)
            texts.append(block.fromUtf8(dn));
        const auto base = reinterpret_cast<std::uintptr_t>(texts.first().constData());
        const std::uintptr_t large = std::uintptr_t(2) << 20;
        // Rounds up to the next 2 MB boundary: a base of 0x300010 gives 0x400000. The memory
        // before that boundary need not be part of a large page.
        const std::uintptr_t inside = (base + large - 1) & ~(large - 1);
        QVERIFY(reinterpret_cast<std::uintptr_t>(texts.last().constData()) > inside + large);
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        QVERIFY(smaps.open(QIODevice::ReadOnly));
        bool inMapping = false;
        QByteArray flags;
        for (const QByteArray &line : smaps.readAll().split('\n')) {
            const qsizetype dash = line.indexOf('-');
            const qsizetype space = line.indexOf(' ');
            // A mapping starts with a line such as "from-to perms ...", whereas its attribute
            // lines start with a word ending in a colon. Only the first word is tested, because
            // the device field of a mapping line holds a colon too.
            if (dash > 0 && space > dash && !line.left(space).contains(':')) {
                const std::uintptr_t from = line.left(dash).toULongLong(nullptr, 16);
                const std::uintptr_t to = line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16);
                // The end address is exclusive. Each new mapping line sets this anew, so only the
                // flags of the mapping around `inside` are kept.
                inMapping = from <= inside && inside < to;
            } else if (inMapping && line.startsWith("VmFlags:")) {
                flags = line;
            }
        }
        // Split into words so that "hg" must stand alone; if the mapping was never found, the
        // flags are empty and this fails as well.
        QVERIFY2(flags.split(' ').contains("hg"), flags.constData());
        QCOMPARE(texts.at(values / 2), QString::fromLatin1(dn));
        QCOMPARE(texts.last(), QString::fromLatin1(dn));
    }
};

QTEST_APPLESS_MAIN(tst_ValueBlock)
#include "tst_ValueBlock.moc"
