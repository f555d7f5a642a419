// test-labels: unit
// The export parameters the export wizards build from a page: the attribute list of a
// returning-attribute text, the choice table (flags and lists per member), the last-used set,
// a scheduled task's parameters and the task record a page writes back into, and the check
// that a job can be made.
#include "SettingsHome.h"
#include "connection/ConnectionDO.h"
#include "export/wizards/ExportParameters.h"
#include "export/wizards/ExportWizardMember.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ombrel;
using export_::wizards::AttributeChoice;
using export_::wizards::ExportKind;
using export_::wizards::ExportPageValues;
using export_::wizards::ExportParameters;
using export_::wizards::ExportWizardMember;
using Store = singletons::ReadWriteFileSingleton;

// Lets the data tables below carry the export kind as a column of its own type.
Q_DECLARE_METATYPE(ExportKind)

namespace {

// The tab connection bears this name and the store's attribute lists are read under it, so
// expected and actual lists come from the same settings.
const QString conn = QStringLiteral("params-conn");

// Several values differ from those of pageValues on purpose of comparison: the count limit is 500
// here and 25 there, and savePassword is false while the page's replaceFile is true. A result thus
// shows which of the two it was taken from.
connection::ConnectionDO tabConnection()
{
    connection::ConnectionDO c({.connectionName = conn, .hostName = QStringLiteral("ldap.example"),
                                .port = QStringLiteral("389"), .bindDN = QStringLiteral("cn=admin,dc=example,dc=com"),
                                .password = QStringLiteral("s3cret"), .entryCountLimit = QStringLiteral("500"),
                                .savePassword = false, .always = true, .simpleAuthentication = true,
                                .bindReferrals = true});
    return c;
}

// Only the returning-attribute text varies between tests. Exactly one scope flag is set, which
// finishChoiceTable expects back as scope 1, and the two-character delimiter shows that it is
// carried whole.
ExportPageValues pageValues(const QString &returning)
{
    ExportPageValues v;
    v.fileName = QStringLiteral("/tmp/out.file");
    v.searchBase = QStringLiteral("ou=People,dc=example,dc=com");
    v.filter = QStringLiteral("(cn=*)");
    v.returningAttributes = returning;
    v.countLimit = QStringLiteral("25");
    v.timeLimit = QStringLiteral("7");
    v.baseScope = false;
    v.oneLevelScope = true;
    v.subtreeScope = false;
    v.referrals = false;
    v.replaceFile = true;
    v.delimiter = QStringLiteral(";;");
    v.quoting = false;
    v.excelNewLine = false;
    return v;
}

} // namespace

// The settings home is a member, so it lives as long as the test object and is shared by all slots
// and rows. A set saved under conn by one row is still there for the next, which saves over it.
class tst_ExportWizardParameters : public QObject
{
    Q_OBJECT
    test::SettingsHome home;

private Q_SLOTS:
    void splitKeepsBlanksAndInnerEmptyNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one name") << "cn" << QStringList{"cn"};
        QTest::newRow("blank after comma") << "cn, mail" << QStringList{"cn", " mail"};
        // An empty name between two commas is kept, while those at the end of the text are cut
        // off, however many there are.
        QTest::newRow("inner empty") << "cn,,mail" << QStringList{"cn", "", "mail"};
        QTest::newRow("trailing commas") << "cn,mail,," << QStringList{"cn", "mail"};
        // Here every piece is empty and at the end, so nothing remains.
        QTest::newRow("only commas") << ",," << QStringList{};
        // Text without a comma is returned as its single piece even when it is empty, so the
        // result is a list of one empty name and not an empty list.
        QTest::newRow("empty text") << "" << QStringList{""};
    }
    void splitKeepsBlanksAndInnerEmptyNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(ExportParameters::splitAtCommas(text), names);
        // With the operational switch off, building the attribute array is the plain split, so
        // both calls must agree on every row.
        QCOMPARE(ExportParameters::createAttributesArray(text, false, conn), names);
    }

    void operationalSwitchAppendsTheConnectionsOperationalNames()
    {
        const QStringList operational = Store::getAllOperationalAttr(conn);
        QVERIFY(!operational.isEmpty());
        // The connection's operational names follow the typed ones in full, in the store's order.
        // A typed name that is also operational is not taken out of either part.
        QCOMPARE(ExportParameters::createAttributesArray(QStringLiteral("cn,createTimestamp"), true, conn),
                 QStringList({"cn", "createTimestamp"}) + operational);
    }

    // The choice table as a Finish hands it to the job, for every member.
    void finishChoiceTable_data()
    {
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allUser");
        QTest::addColumn<bool>("exportDn");
        QTest::addColumn<QString>("list"); // "*", "allUser" or the names joined by "|"
        // These three kinds give the same flags and lists for the same text, so one set of rows is
        // repeated for each of them.
        const QList<std::pair<const char *, ExportKind>> nonLdif{
            {"csv", ExportKind::Csv}, {"excel", ExportKind::Excel}, {"sql-insert", ExportKind::SqlInsert}};
        for (const auto &[name, kind] : nonLdif) {
            // Puts the kind's name before the label, as in "csv with DN", to keep row names
            // distinct across the three passes.
            const auto row = [&](const char *label) -> QTestData & { return QTest::addRow("%s %s", name, label); };
            row("with DN") << kind << "All User Attributes with DN" << true << true << "*";
            row("without DN") << kind << "All User Attributes without DN" << true << false << "*";
            // Adding the operational attributes changes the list from "*" to the one the store
            // holds for the connection. The two flags stay as they are without them.
            row("with DN, operational") << kind << "All User Attributes with DN and Operational Attributes" << true
                                        << true << "allUser";
            row("without DN, operational") << kind << "All User Attributes without DN, with Operational Attributes"
                                           << true << false << "allUser";
            // The blank before "mail" and the inner empty name survive, and the empty piece after
            // the last comma goes: "cn, mail,,sn," gives four names.
            row("typed list") << kind << "cn, mail,,sn," << false << false << "cn| mail||sn";
            // A choice text is recognised only in its exact spelling. In lower case it is taken
            // for a typed list, and having no comma it becomes a single name.
            row("lower-case choice is a list") << kind << "all user attributes with dn" << false << false
                                               << "all user attributes with dn";
        }
        // LDIF asks for the operational attributes where the text names them, as the others do.
        QTest::newRow("ldif with DN and operational") << ExportKind::Ldif
                                                     << "All User Attributes with DN and Operational Attributes" << false
                                                     << false << "allUser";
        QTest::newRow("ldif without DN, operational")
            << ExportKind::Ldif << "All User Attributes without DN, with Operational Attributes" << false << false
            << "allUser";
        // For LDIF neither flag is set, not even when the text says "with DN"; the choice shows in
        // the attribute list alone.
        QTest::newRow("ldif with DN") << ExportKind::Ldif << "All User Attributes with DN" << false << false << "*";
        QTest::newRow("ldif list") << ExportKind::Ldif << "cn,mail" << false << false << "cn|mail";
    }
    void finishChoiceTable()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, allUser);
        QFETCH(bool, exportDn);
        QFETCH(QString, list);
        // The page supplies the search and the file, the tab connection supplies the server and
        // its settings, and the connection name leads to the stored attribute lists.
        const auto d = ExportParameters::forFinish(ExportWizardMember::of(kind), pageValues(text), tabConnection(), conn);
        QCOMPARE(d->isAllUserAttributes(), allUser);
        QCOMPARE(d->isExportDN(), exportDn);
        // "allUser" stands for a list that is known only at run time, so it is read from the store
        // here and not written into the table.
        const QStringList expected = list == QLatin1String("allUser") ? Store::getAllUserAttr(conn)
                                                                        : list.split(QLatin1Char('|'));
        // An absent list is turned into a marker, so it shows up as an ordinary mismatch in the
        // test output.
        QCOMPARE(d->getSearchAttributes().value_or(QStringList{"<none>"}), expected);
        // The page's search and the connection's own settings.
        QCOMPARE(d->getBaseDn(), "ou=People,dc=example,dc=com");
        // The page's limit wins over the 500 of the tab connection.
        QCOMPARE(d->getEntryCountLimit(), "25");
        QCOMPARE(d->getTimeout(), "7");
        // 1 is the LDAP number for a one-level search, from the page's oneLevelScope.
        QCOMPARE(d->getSearchScope(), 1);
        // Two separate referral settings: this one follows the page, which has it off, while
        // isBindReferrals below stays on as in the tab connection.
        QVERIFY(!d->isEnableReferals());
        QCOMPARE(d->getExportFileName(), "/tmp/out.file");
        QCOMPARE(d->getHostName(), "ldap.example");
        QVERIFY(d->isAlways());
        QVERIFY(d->isBindReferrals());
    }

    void operationalFlagOnlyForTheTwoOperationalTexts()
    {
        // The choice is worked out from the text alone, with no member involved. That fits LDIF
        // getting the operational list in finishChoiceTable although its two flags stay false.
        QVERIFY(AttributeChoice::of(QStringLiteral("All User Attributes with DN and Operational Attributes")).operational);
        QVERIFY(AttributeChoice::of(QStringLiteral("All User Attributes without DN, with Operational Attributes")).operational);
        QVERIFY(!AttributeChoice::of(QStringLiteral("All User Attributes with DN")).operational);
        QVERIFY(!AttributeChoice::of(QStringLiteral("cn,mail")).operational);
    }

    // The remembered set carries the page's values in the four borrowed fields and never a
    // password, and keeps the delimiter as typed.
    void rememberedSetForEachMember_data()
    {
        // The host name column holds the separator: CSV and SQL keep the page's ";;" with ssl off,
        // the other kinds get "," with ssl on.
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<bool>("ssl");
        QTest::newRow("csv") << ExportKind::Csv << ";;" << false;
        QTest::newRow("sql delete") << ExportKind::SqlDelete << ";;" << false;
        QTest::newRow("excel") << ExportKind::Excel << "," << true;
        QTest::newRow("pdf") << ExportKind::Pdf << "," << true;
        QTest::newRow("ldif") << ExportKind::Ldif << "," << true;
    }
    void rememberedSetForEachMember()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QString, hostName);
        QFETCH(bool, ssl);
        const auto set = ExportParameters::forRemembering(ExportWizardMember::of(kind), pageValues("cn,mail"), tabConnection());
        // The returning text travels unsplit in the protocol field, which is why the attribute
        // list is expected to be absent further down.
        QCOMPARE(set->getProtocol(), "cn,mail");
        QCOMPARE(set->getHostName(), hostName);
        QCOMPARE(set->isSsl(), ssl);
        QVERIFY(set->isSavePassword()); // "Replace File if Exists"
        QVERIFY(!set->getSearchAttributes());
        // The file name is not part of what is remembered, although the page has one.
        QVERIFY(set->getExportFileName().isNull());
        Store::saveExportConnectionDO(conn, set);
        // Reading the set back tests what the store really kept. The tab connection holds a
        // password, so finding none here shows that it was left out on the way.
        const auto back = Store::getExportConnectionDO(conn, QStringLiteral("ou=People,dc=example,dc=com"));
        QVERIFY(back);
        QVERIFY(back->getStoredPassword().isEmpty());
        QVERIFY(!back->toJson().contains(QStringLiteral("password")));
    }

    // A scheduled task's parameters: separator by member, the task codes, the password only
    // protected.
    void scheduleParametersForEachMember_data()
    {
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("exportDn");
        QTest::newRow("csv") << ExportKind::Csv << "CSVEXPORT" << ";;" << false << true;
        // The separator in a task differs from the remembered one: with excelNewLine off, Excel
        // gets "|" here but "," in rememberedSetForEachMember.
        QTest::newRow("excel pipe") << ExportKind::Excel << "EXCELEXPORT" << "|" << true << true;
        QTest::newRow("pdf") << ExportKind::Pdf << "PDFEXPORT" << "\n" << true << true;
        // LDIF has the DN flag off although the text used for all rows is "All User Attributes
        // with DN".
        QTest::newRow("ldif") << ExportKind::Ldif << "LDIFEXPORT" << "," << true << false;
        QTest::newRow("insert") << ExportKind::SqlInsert << "SQLINSERTEXPORT" << ";;" << false << true;
        QTest::newRow("update") << ExportKind::SqlUpdate << "SQLUPDATEEXPORT" << ";;" << false << true;
        QTest::newRow("delete") << ExportKind::SqlDelete << "SQLDELETEEXPORT" << ";;" << false << true;
    }
    void scheduleParametersForEachMember()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QString, code);
        QFETCH(QString, hostName);
        QFETCH(bool, ssl);
        QFETCH(bool, exportDn);
        const ExportWizardMember &member = ExportWizardMember::of(kind);
        QCOMPARE(member.taskCode, code);
        // Addresses are compared, so the look-up by code must return the very object that of()
        // returns; an equal copy would fail.
        QCOMPARE(ExportWizardMember::forTaskCode(code), &member);
        const auto task = ExportParameters::forSchedule(member, pageValues("All User Attributes with DN"),
                                                        tabConnection(), conn);
        QCOMPARE(task->getHostName(), hostName);
        QCOMPARE(task->isSsl(), ssl);
        QCOMPARE(task->isExportDN(), exportDn);
        QCOMPARE(task->getSearchAttributes(), QStringList{"*"});
        QCOMPARE(task->getConnectionName(), conn);
        QCOMPARE(task->getPort(), "389");
        // The task keeps the choice as the user sees it next to the "*" made from it, so the
        // page's text is not lost in the translation.
        QCOMPARE(task->getProtocol(), "All User Attributes with DN");
        QCOMPARE(task->getExportFileName(), "/tmp/out.file");
        // On disk the password is only in its protected form.
        const QJsonObject json = task->toJson();
        // The whole serialised text is searched, so the plain password may not appear under any
        // key.
        QVERIFY(!QJsonDocument(json).toJson().contains("s3cret"));
        // The stored form must be there and must turn back into the original, as a task holding no
        // password would also pass the check above.
        QVERIFY(!task->getStoredPassword().isEmpty());
        QCOMPARE(task->getSavedPassword(), "s3cret");
    }

    void excelNewLineSeparatorIsALineFeed()
    {
        ExportPageValues v = pageValues("cn");
        // With this flag off the same page gives "|", as the "excel pipe" row shows.
        v.excelNewLine = true;
        QCOMPARE(ExportParameters::taskSeparator(ExportWizardMember::of(ExportKind::Excel), v), "\n");
    }

    // Writing a page into a saved task keeps the task's own connection fields.
    void writeIntoTaskKeepsTheTasksConnection()
    {
        // Name, port and bind DN differ from those in tabConnection, so a value taken from the tab
        // would be noticed.
        connection::ConnectionDO task({.connectionName = QStringLiteral("other"), .port = QStringLiteral("636"),
                                       .bindDN = QStringLiteral("cn=task")});
        // The name passed last serves the attribute look-up and does not rename the task.
        ExportParameters::writeIntoTask(ExportWizardMember::of(ExportKind::Ldif),
                                        pageValues("All User Attributes without DN"), task, conn);
        QCOMPARE(task.getConnectionName(), "other");
        QCOMPARE(task.getPort(), "636");
        QCOMPARE(task.getBindDN(), "cn=task");
        QCOMPARE(task.getFilter(), "(cn=*)");
        // The host name is not among the fields that are kept: it carries the separator, here the
        // "," of LDIF.
        QCOMPARE(task.getHostName(), ",");
        QCOMPARE(task.getSearchAttributes(), QStringList{"*"});
        QVERIFY(!task.isAllUserAttributes());
        // Comes from the page's replaceFile, as in the remembered set.
        QVERIFY(task.isSavePassword());
    }

    void jobNeedsACountLimitItCanUse_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("usable");
        // Zero is a valid limit, and the highest is 2147483647, the largest signed 32-bit number;
        // one more is refused. Empty text does not count as zero.
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("largest") << "2147483647" << true;
        QTest::newRow("too large") << "99999999999" << false;
        QTest::newRow("one past") << "2147483648" << false;
        QTest::newRow("empty") << "" << false;
    }
    void jobNeedsACountLimitItCanUse()
    {
        QFETCH(QString, limit);
        QFETCH(bool, usable);
        connection::ConnectionDO d;
        d.setEntryCountLimit(limit);
        const auto why = ExportParameters::whyNoJob(d);
        // No value means the job can be made. Otherwise the result is the reason, which has to
        // quote the refused limit.
        QCOMPARE(!why.has_value(), usable);
        if (why)
            QVERIFY(why->contains(limit));
    }
};

// Runs on a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(tst_ExportWizardParameters)
#include "tst_ExportWizardParameters.moc"
