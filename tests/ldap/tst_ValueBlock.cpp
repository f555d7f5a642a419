// Values that share one block: each reads as the string it copies, ends with '\0', and
// changing or dropping one leaves the others as they were.
#include "ldap/ValueBlock.h"

#include <QtTest>

using namespace ombrel::ldap;

class tst_ValueBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesAreCopiesOfTheirOwn()
    {
        const QList<QByteArray> sources{QByteArray("first"), QByteArray("\x00\xff\x80 binary", 10), QByteArray(""),
                                        QByteArray("last")};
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
        QCOMPARE(values.at(2).isNull(), false);
        QCOMPARE(values.at(4), QByteArray("over"));

        values[0].append("-changed");
        values[1][0] = 'X';
        QCOMPARE(values.at(0), QByteArray("first-changed"));
        QCOMPARE(values.at(1), QByteArray("X\xff\x80 binary", 10));
        QCOMPARE(values.at(3), QByteArray("last"));
        // The last one left of the block grows in place without touching freed neighbours.
        QByteArray last = values.takeAt(3);
        values.clear();
        last.append(QByteArray(100, 'y'));
        QCOMPARE(last, QByteArray("last") + QByteArray(100, 'y'));
    }

    void textsReadAsFromUtf8()
    {
        const QList<QByteArray> sources{QByteArray("cn=one,ou=Groups,dc=example,dc=com"),
                                        QByteArray("cn=J\xc3\xbcrgen,dc=example"), QByteArray("cn=bad\xc3"),
                                        QByteArray(""), QByteArray("\xef\xbb\xbf" "cn=bom")};
        qsizetype room = 0;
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
        texts[0].replace(0, 2, QStringLiteral("uid"));
        QCOMPARE(texts.at(0), QStringLiteral("uid=one,ou=Groups,dc=example,dc=com"));
        QCOMPARE(names.at(0), QStringLiteral("cn=o"));
        QCOMPARE(texts.at(3), QString::fromUtf8(""));
    }
};

QTEST_APPLESS_MAIN(tst_ValueBlock)
#include "tst_ValueBlock.moc"
