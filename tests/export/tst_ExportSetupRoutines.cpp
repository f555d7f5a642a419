// The column lists, the SQL export field choice and the PDF page size that exports take
// before they search, read from a settings home of the test's own.
#include "SettingsHome.h"
#include "connection/ConnectionDO.h"
#include "preferences/PdfExportPreferences.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"

#include <QtTest>

using namespace ombrel;
using util::CommonUtil;
using Store = singletons::ReadWriteFileSingleton;

// Test data columns need a type that Qt's meta-type system knows, and the declaration must stand
// at file scope ahead of the slots that use it. The optional lets a row tell an absent list from
// one that is given.
Q_DECLARE_METATYPE(std::optional<QStringList>)

class tst_ExportSetupRoutines : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;

    // The connection name has to match the one operationalNamesLeftOutExactly asks the store
    // about, so that both look at the same operational names.
    static connection::ConnectionDO definition(const std::optional<QStringList> &searchAttributes)
    {
        connection::ConnectionDO d;
        d.setConnectionName(QStringLiteral("setup"));
        d.setSearchAttributes(searchAttributes);
        return d;
    }

private Q_SLOTS:
    // QtTest calls this before every test function and every data row. The "default setup" row of
    // pdfPageSize relies on it: the page setups saved by the rows before it must no longer apply.
    void init() { home = std::make_unique<test::SettingsHome>(); }

    void columnLists_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("includeDn");
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<bool>("fromStatement");
        QTest::addColumn<std::optional<QStringList>>("statement");
        QTest::addColumn<std::optional<QStringList>>("definitionAttributes");
        QTest::addColumn<QStringList>("expected");
        const std::optional<QStringList> names = QStringList{"cn", "*", "CN", "mail"};
        const std::optional<QStringList> none;
        // "dn" goes first, "*" is no column, and "CN" is dropped because "cn" is already there in
        // another case: {cn, *, CN, mail} becomes {dn, cn, mail}.
        QTest::newRow("statement") << false << true << QStringList() << true << names << none
                                   << QStringList{"dn", "cn", "mail"};
        QTest::newRow("pdf statement") << true << true << QStringList() << true << names << none
                                       << QStringList{"#", "dn", "cn", "mail"};
        // The list is filled in place and may arrive already filled, so a second pass must not
        // repeat "#", "dn" or a name.
        QTest::newRow("pdf again adds nothing") << true << true << QStringList{"#", "dn", "cn", "mail"} << true << names
                                                << none << QStringList{"#", "dn", "cn", "mail"};
        // With fromStatement off the statement's names are ignored even though they are given. The
        // definition's names take their place in lower case, so "SN" becomes "sn".
        QTest::newRow("not from statement: definition")
            << false << false << QStringList() << false << names << std::optional(QStringList{"SN", "uid"})
            << QStringList{"sn", "uid"};
        // Asking for the statement's names when there are none falls back to the definition
        // instead of giving an empty list.
        QTest::newRow("no statement given: definition")
            << false << true << QStringList() << true << none << std::optional(QStringList{"givenName"})
            << QStringList{"dn", "givenname"};
        // The PDF variant puts its "#" column in even when neither source has a name.
        QTest::newRow("no names at all") << true << false << QStringList() << false << none << none
                                         << QStringList{"#"};
    }
    void columnLists()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, includeDn);
        QFETCH(QStringList, start);
        QFETCH(bool, fromStatement);
        QFETCH(std::optional<QStringList>, statement);
        QFETCH(std::optional<QStringList>, definitionAttributes);
        QFETCH(QStringList, expected);
        QStringList columns = start;
        const connection::ConnectionDO d = definition(definitionAttributes);
        // The fifth argument is false for both variants, so no row here loses a name for being
        // operational; operationalNamesLeftOutExactly covers true.
        if (pdf)
            CommonUtil::setAttributeListPdf(includeDn, columns, fromStatement, statement, false, d);
        else
            CommonUtil::setAttributeList(includeDn, columns, fromStatement, statement, false, d);
        QCOMPARE(columns, expected);
    }

    // The operational list is compared exactly: another spelling is a column, lower-cased.
    void operationalNamesLeftOutExactly()
    {
        const QString operational = Store::getAllOperationalAttr(QStringLiteral("setup")).value(0);
        // The name needs a lower-case letter, or its upper-case form would be the same string and
        // the comparison below would prove nothing.
        QVERIFY(!operational.isEmpty() && operational != operational.toUpper());
        QStringList columns;
        // The same name goes in twice, as stored and in upper case. Only the stored spelling is
        // left out; the other passes the exact comparison and is lower-cased afterwards.
        CommonUtil::setAttributeList(true, columns, true, QStringList{"cn", operational, operational.toUpper()}, true,
                                     definition(std::nullopt));
        QCOMPARE(columns, QStringList({"dn", "cn", operational.toLower()}));
    }

    void sqlExportFields()
    {
        // A connection with no saved SQL exports still gets two entries, the prompt first.
        QCOMPARE(CommonUtil::getFieldsForSQLExport(QStringLiteral("never exported")),
                 QStringList({"Select from the List ........", "All User Attributes with DN"}));
    }

    void pdfPageSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("page");
        // Sizes are in points, 72 to the inch.
        QTest::newRow("A4") << "A4" << false << QSizeF(595, 842);
        // Names match by exact case, so "a4" finds nothing and gets the fallback: 11 x 72 = 792 by
        // 17 x 72 = 1224.
        QTest::newRow("a4 is unknown: 11 x 17 in") << "a4" << false << QSizeF(792, 1224);
        // Landscape swaps the sides: 612 x 792 becomes 792 x 612.
        QTest::newRow("LETTER landscape") << "LETTER" << true << QSizeF(792, 612);
        QTest::newRow("B6") << "B6" << false << QSizeF(354, 498);
        // The null name makes the test save no setup, so the landscape value of this row is not
        // used. The result shows the built-in default, 11 x 17 inches lying on its side.
        QTest::newRow("default setup") << QString() << true << QSizeF(1224, 792);
    }
    void pdfPageSize()
    {
        QFETCH(QString, name);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, page);
        if (!name.isNull()) {
            auto setup = std::make_shared<preferences::PdfExportPreferences>();
            setup->pageSize = name;
            setup->print_landscape = landscape;
            Store::setPdfPreferences(setup);
        }
        QCOMPARE(CommonUtil::getPDFPageSize(), page);
    }

    void pageSizeNamesInLookUpOrder()
    {
        // The list is compared in order, so moving a name fails just as losing one does.
        QCOMPARE(CommonUtil::pdfPageSizeNames(),
                 QStringList({"_11X17", "LETTER", "NOTE", "LEGAL", "TABLOID", "EXECUTIVE", "POSTCARD", "A0", "A1",
                              "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "B0", "B1", "B2", "B3", "B4",
                              "B5", "B6"}));
    }
};

QTEST_GUILESS_MAIN(tst_ExportSetupRoutines)
#include "tst_ExportSetupRoutines.moc"
