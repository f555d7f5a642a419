// The compact cells of report rows: every field of the attribute objects a row is made from
// reads back unchanged (whichever way it is read), and the builder's cells come in the
// natural order of attribute rows whatever order the server sent, also when one row's shape
// differs from the row before.
#include "SettingsHome.h"

#include "browser/OmbrelAttribute.h"
#include "export/reports/ReportCells.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPEntry.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QtTest>

#include <algorithm>

using namespace ombrel;
using browser::OmbrelAttribute;
using export_::reports::ReportCellBuilder;
using export_::reports::ReportCells;
using export_::reports::ReportsDO;

namespace {

QString describe(const OmbrelAttribute &a)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(a.attribute, a.value ? QStringLiteral("v:") + *a.value : QStringLiteral("novalue"), a.attributeType,
             a.binaryValue ? QStringLiteral("b:") + QString::fromLatin1(a.binaryValue->toHex()) : QStringLiteral("nobytes"),
             QString::number(a.size), a.reportingAttribute)
        .arg(a.required)
        .arg(a.multiple)
        .arg(a.newValue);
}

QStringList describe(const QList<OmbrelAttribute> &list)
{
    QStringList out;
    for (const OmbrelAttribute &a : list)
        out << describe(a);
    return out;
}

} // namespace

class tst_ReportCells : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Cells with and without values and bytes, mixed, read back through the list, the
    // iteration, at() and the single-field readers alike.
    void everyFieldReadsBack()
    {
        QList<OmbrelAttribute> list;
        OmbrelAttribute dn(QStringLiteral("dn"), QStringLiteral("cn=a,dc=x"), true, QStringLiteral("AAACdn"));
        list << dn;
        list << OmbrelAttribute(QStringLiteral("objectSid"), QStringLiteral("S-1-5-21"), false, QStringLiteral("Binary"),
                                QByteArray("\x01\x05\x00", 3), 3);
        list.last().reportingAttribute = QStringLiteral("objectSid");
        list << OmbrelAttribute(QStringLiteral("cn"), QStringLiteral("a"), false, QStringLiteral("String"), std::nullopt, 1,
                                true, true);
        list.last().reportingAttribute = QStringLiteral("cn");
        OmbrelAttribute absent(QStringLiteral("jpegPhoto"), std::nullopt, false, QStringLiteral("Image"),
                               QByteArray(), 0);
        absent.reportingAttribute = QStringLiteral("jpegPhoto");
        list << absent;
        OmbrelAttribute empty(QStringLiteral("mail"), QString(), false, QStringLiteral("mail_$%$_b"));
        list << empty;
        list << OmbrelAttribute(QStringLiteral("modifyTimeStamp"), QStringLiteral("20240101000000Z"), false,
                                QStringLiteral("Operational"), QByteArray("20240101000000Z (Jan 1)"), 15);
        list.last().reportingAttribute = QStringLiteral("modifyTimeStamp");
        // Text beyond ASCII, and a lone surrogate that no UTF-8 carries, read back exactly.
        list << OmbrelAttribute(QStringLiteral("l"), QStringLiteral("Z\u00fcrich \u6771\u4eac \U0001F600"), false,
                                QStringLiteral("l"));
        list << OmbrelAttribute(QStringLiteral("note"), QString(QChar(0xD800)) + QStringLiteral("x"), false,
                                QStringLiteral("note"));

        const ReportCells cells(list);
        QCOMPARE(cells.size(), list.size());
        QCOMPARE(describe(cells.toList()), describe(list));
        QList<OmbrelAttribute> walked;
        for (const OmbrelAttribute &a : cells)
            walked << a;
        QCOMPARE(describe(walked), describe(list));
        for (qsizetype i = 0; i < list.size(); ++i) {
            QCOMPARE(describe(cells.at(i)), describe(list.at(i)));
            QCOMPARE(cells.bytes(i), list.at(i).binaryValue);
            QCOMPARE(cells.value(i), list.at(i).value);
            QCOMPARE(cells.indexOfKey(list.at(i).reportingAttribute), i);
        }
        QCOMPARE(cells.indexOfKey(QStringLiteral("sn")), -1);

        // A row keeps its cells as given and hands them back as a list.
        const ReportsDO row(QStringLiteral("cn=a,dc=x"), list, QStringLiteral("user"), 1);
        QCOMPARE(describe(row.getOmbrelAttributeArray()), describe(list));
        QCOMPARE(describe(row.ombrelAttributeArray.first()), describe(dn));
    }

    // The builder sorts like the attribute rows, keeps no bytes for plain text values, and
    // the rows of a run share the cells' kinds.
    void builderOrdersAndShares()
    {
        test::SettingsHome home;
        QVERIFY(home.isValid());
        singletons::ReadWriteFileSingleton::resetForTesting();
        using ldap::LDAPAttribute;
        const ldap::LDAPEntry first(QStringLiteral("uid=a,dc=x"),
                                    {LDAPAttribute(QStringLiteral("sn"), QStringLiteral("Alpha")),
                                     LDAPAttribute(QStringLiteral("cn"), QList<QByteArray>{"A one", "A two"}),
                                     LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("person")),
                                     LDAPAttribute(QStringLiteral("description"), QStringLiteral(""))});
        // Another shape: the empty value moves, so the order must be found again.
        const ldap::LDAPEntry second(QStringLiteral("uid=b,dc=x"),
                                     {LDAPAttribute(QStringLiteral("description"), QStringLiteral("Text")),
                                      LDAPAttribute(QStringLiteral("sn"), QStringLiteral("")),
                                      LDAPAttribute(QStringLiteral("cn"), QStringLiteral("B"))});
        ReportCellBuilder builder(false, QStringLiteral("conn"), nullptr);
        const ReportCells a = builder.cellsOf(first);
        const ReportCells b = builder.cellsOf(second);
        const ReportCells c = builder.cellsOf(first);

        for (const ReportCells *cells : {&a, &b, &c}) {
            QList<OmbrelAttribute> sorted = cells->toList();
            std::stable_sort(sorted.begin(), sorted.end());
            QCOMPARE(describe(cells->toList()), describe(sorted));
            QCOMPARE(cells->first().attribute, QStringLiteral("dn"));
            for (const OmbrelAttribute &cell : *cells)
                QVERIFY2(cell.attribute.compare(QLatin1String("objectClass"), Qt::CaseInsensitive) != 0,
                         "objectClass values are not asked for");
        }
        QCOMPARE(describe(c.toList()), describe(a.toList()));
        const qsizetype firstCn = a.indexOfKey(QStringLiteral("cn"));
        QCOMPARE(a.value(firstCn), std::optional<QString>(QStringLiteral("A one")));
        QVERIFY(a.kind(firstCn + 1).reportingAttribute.startsWith(QLatin1String("cn_$%$_")));
        QCOMPARE(a.value(firstCn + 1), std::optional<QString>(QStringLiteral("A two")));
        QCOMPARE(a.at(a.indexOfKey(QStringLiteral("cn"))).multiple, true);
        QCOMPARE(b.at(b.indexOfKey(QStringLiteral("cn"))).multiple, false);
        QCOMPARE(a.bytes(a.indexOfKey(QStringLiteral("sn"))), std::nullopt);
        QCOMPARE(a.at(a.indexOfKey(QStringLiteral("sn"))).size, 5);
        // One kind per attribute name and value position for every row of the builder.
        QCOMPARE(&a.kind(a.indexOfKey(QStringLiteral("sn"))), &b.kind(b.indexOfKey(QStringLiteral("sn"))));
    }

    // A value's text is its bytes read as UTF-8, also where they are not valid UTF-8; its size
    // is the count of its bytes.
    void builderReadsValuesAsUtf8()
    {
        test::SettingsHome home;
        QVERIFY(home.isValid());
        singletons::ReadWriteFileSingleton::resetForTesting();
        using ldap::LDAPAttribute;
        const QByteArray accented("Z\xc3\xbcrich \xe6\x9d\xb1\xf0\x9f\x98\x80");
        const QByteArray broken("a\xff\xc3(b\xe6\x9d");
        const ldap::LDAPEntry entry(QString::fromUtf8("uid=j\xc3\xbc,dc=x"),
                                    {LDAPAttribute(QStringLiteral("l"), QList<QByteArray>{accented}),
                                     LDAPAttribute(QStringLiteral("description"), QList<QByteArray>{broken})});
        ReportCellBuilder builder(false, QStringLiteral("conn"), nullptr);
        const ReportCells cells = builder.cellsOf(entry);
        QCOMPARE(cells.value(0), std::optional<QString>(QString::fromUtf8("uid=j\xc3\xbc,dc=x")));
        const qsizetype l = cells.indexOfKey(QStringLiteral("l"));
        QCOMPARE(cells.value(l), std::optional<QString>(QString::fromUtf8(accented)));
        QCOMPARE(cells.at(l).size, int(accented.size()));
        const qsizetype description = cells.indexOfKey(QStringLiteral("description"));
        QCOMPARE(cells.valueText(description), QString::fromUtf8(broken));
        QCOMPARE(cells.at(description).value, std::optional<QString>(QString::fromUtf8(broken)));
    }
};

QTEST_GUILESS_MAIN(tst_ReportCells)
#include "tst_ReportCells.moc"
