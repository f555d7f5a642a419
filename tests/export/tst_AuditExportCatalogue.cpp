// The canned audit exports without a server: the catalogue's rows and grid, the stored ticked
// exports, and how a row's statement is prepared and which job it chooses.
#include "export/audit/AuditExportCatalogue.h"
#include "export/audit/AuditStatement.h"
#include "sql/StatementDN.h"

#include <QDir>
#include <QSet>
#include <QtTest>

#include <stdexcept>

using ombrel::export_::audit::AuditExportCatalogue;
using ombrel::export_::audit::AuditStatement;
using JobKind = AuditStatement::JobKind;

// Checks the export catalogue and the preparation of its statements purely in memory. The row
// tests compare chosen entries with their exact texts, and a pass over the whole table checks
// tabs, file stems and grid cells. The statement tests hand a template and a search base to
// AuditStatement::process and compare the scope, controls, job, file name and remaining statement
// it returns. Functions ending in _data fill the table for the test of the same name, and
// declaring JobKind as a metatype lets its values travel in such a table.
Q_DECLARE_METATYPE(AuditStatement::JobKind)

namespace {
// The condition shared by the user rows below. Texts are compared whole, so a changed blank or
// letter in the catalogue's own copy fails each row built on it.
const QString userAccounts =
    QStringLiteral("objectCategory='person' and objectClass='user' and sAMAccountType!=805306370");
}

class tst_AuditExportCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The index counts from 0 but the tab from 1. An empty multi text means that the row has no
    // separate statement for several controllers.
    void rowTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("multi");
        QTest::newRow("first") << 0 << 1 << "All Objects" << "All_Objects"
                               << "Select sAMAccountName,createTimeStamp,modifyTimeStamp from $SEARCHBASE$ subtreescope"
                               << "";
        QTest::newRow("today") << 1 << 1 << "All Objects Created Today" << "All_Objects_Created_Today"
                               << "Select sAMAccountName,createTimeStamp,modifyTimeStamp from $SEARCHBASE$ where "
                                  "createTimestamp <= CurrentEndofDay and createTimestamp >=CurrentStartofDay subtreescope"
                               << "";
        QTest::newRow("deleted objects")
            << 3 << 1 << "Recently Deleted Objects" << "All_Deleted_Objects"
            << "Select sAMAccountName,createTimeStamp,modifyTimeStamp from $SEARCHBASE$ where isDeleted=TRUE add "
               "ldapcontrols('1.2.840.113556.1.4.417') subtreescope"
            << "";
        // Each controller keeps its own lastLogon and does not replicate it, so lastlogon=0 on one
        // of them proves little when there are several. The second statement therefore drops that
        // condition and carries a marker in ldapcontrols, which process turns into a
        // multi-controller job.
        QTest::newRow("never logged on, two statements")
            << 15 << 2 << "All Users Who Never Logged On" << "All_Users_Who_Never_Logged_On"
            << "Select sAMAccountName,cn,sn,lastlogon from $SEARCHBASE$ where " + userAccounts + " and lastlogon=0 subtreescope"
            << "Select sAMAccountName,cn,sn,lastLogon from $SEARCHBASE$ where " + userAccounts
                   + " add ldapcontrols('1.2.840.113649') subtreescope";
        // The blank before "Expire" belongs to the stem and ends up in the file name; fileNames
        // checks that process keeps such a blank.
        QTest::newRow("stem with a blank") << 19 << 2 << "Password Always Expire" << "All_Users_Password_Always Expire"
                                           << "Select sAMAccountName,cn,sn,createTimeStamp,modifyTimeStamp from $SEARCHBASE$ where "
                                                  + userAccounts + " and userAccountControl:1.2.840.113556.1.4.803:!=65536 subtreescope"
                                           << "";
        // This row spells out its own shorter condition instead of the shared one, and the control
        // makes the server return deleted objects.
        QTest::newRow("deleted users without U")
            << 23 << 2 << "Recently Deleted Users" << "All_Users_Deleted_Recently"
            << "Select sAMAccountName,cn,sn,createTimeStamp,modifyTimeStamp from $SEARCHBASE$ where objectClass='user' "
               "and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"
            << "";
        // The marker already stands in the ordinary statement, so the multi text is empty and
        // statementFor gives the same statement for two and for three controllers.
        QTest::newRow("last logon always multi")
            << 40 << 2 << "All Users Last Logon" << "All_Users_Last_Logon"
            << "Select sAMAccountName,cn,sn,lastLogon from $SEARCHBASE$ where " + userAccounts
                   + " add ldapcontrols('1.2.940.113558') subtreescope"
            << "";
        // As with the never-logged-on row, the time condition is present only in the single
        // statement; the other one replaces it with a marker of its own.
        QTest::newRow("180 days") << 42 << 2 << "All Users Not Logged In Last 180 Days" << "All_Users_Not_Logged_In_Last_180_Days"
                                  << "Select sAMAccountName,cn,sn,lastLogon from $SEARCHBASE$ where " + userAccounts
                                         + " and lastlogon <= CurrentTimestamp -180 days subtreescope"
                                  << "Select sAMAccountName,cn,sn,lastLogon from $SEARCHBASE$ where " + userAccounts
                                         + " add ldapcontrols('1.2.840.113639') subtreescope";
        QTest::newRow("two blanks kept")
            << 45 << 2 << "Account Expired" << "All_Users_Account_Expired"
            << "Select sAMAccountName,cn,sn,accountExpires,modifyTimeStamp from $SEARCHBASE$ where " + userAccounts
                   + " and accountExpires!=0 and accountExpires!=9223372036854775807  and accountExpires<= CurrentTimestamp subtreescope"
            << "";
        // Row 58 is the last of tab 2; the group rows begin at 59, as the limits in shape say.
        QTest::newRow("last user row") << 58 << 2 << "All Users Without Manager" << "All_Users_WithOut_Manager"
                                       << "Select sAMAccountName,cn,sn,manager from $SEARCHBASE$ where " + userAccounts
                                              + " and manager is null subtreescope"
                                       << "";
        // The marker here is the one that processing expects to choose the nested job.
        QTest::newRow("nested members") << 63 << 3 << "All Groups And Their Direct And Indirect Members (Nested)"
                                        << "All_Groups_And_Their_Direct_And_Indirect_Members"
                                        << "Select sAMAccountName,member from $SEARCHBASE$ where objectClass=top and "
                                           "objectClass=group add ldapcontrols('1.2.940.113568') subtreescope"
                                        << "";
        // The blank after "member," is part of the expected text, and the condition rests on
        // groupType alone.
        QTest::newRow("universal groups, no class")
            << 76 << 3 << "Universal Groups" << "All_Groups_Universal_Groups"
            << "Select sAMAccountName,member, groupType from $SEARCHBASE$ where groupType:1.2.840.113556.1.4.803:=8 subtreescope"
            << "";
        QTest::newRow("first contact") << 85 << 4 << "All Contacts" << "All_Contacts"
                                       << "Select sAMAccountName,cn,sn,createTimeStamp,modifyTimeStamp from $SEARCHBASE$ "
                                          "where objectClass=contact subtreescope"
                                       << "";
        QTest::newRow("section sign") << 160 - 1 << 7 << "IMAP4 Disabled Users" << "Exchange_IMAP4_Disabled_Users"
                                      << QString::fromUtf8(
                                             "Select sAMAccountName,sn,cn,mailNickname,msExchHomeServerName,protocolsettings "
                                             "from $SEARCHBASE$ where ")
                                             + userAccounts
                                             + QString::fromUtf8(" and mailNickname is not null and msExchHomeServerName "
                                                                 "is not null and (protocolsettings=*IMAP4\u00a70*) subtreescope")
                                      << "";
    }

    void rowTexts()
    {
        QFETCH(int, index);
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QString, stem);
        QFETCH(QString, statement);
        QFETCH(QString, multi);
        const AuditExportCatalogue::Row &row = AuditExportCatalogue::rows().at(index);
        QCOMPARE(row.tab, tab);
        // The row's texts are UTF-16 and must end in a zero, because fromUtf16 is given no length.
        QCOMPARE(QString::fromUtf16(row.caption), caption);
        QCOMPARE(QString::fromUtf16(row.fileStem), stem);
        QCOMPARE(QString::fromUtf16(row.statement), statement);
        QCOMPARE(QString::fromUtf16(row.multiControllerStatement), multi);
        // One or two controllers keep the single statement; more take the multi-controller one.
        QCOMPARE(AuditExportCatalogue::statementFor(row, 2), statement);
        // With three controllers, row 15 switches to its second statement, while row 0 has none
        // and falls back to the ordinary one.
        QCOMPARE(AuditExportCatalogue::statementFor(row, 3), multi.isEmpty() ? statement : multi);
    }

    // The whole table keeps the statement form, the tab ranges and a grid holding every box once.
    void shape()
    {
        const auto &rows = AuditExportCatalogue::rows();
        QCOMPARE(rows.size(), 197);
        // Entry t-1 is the first row of tab t and entry t the first row after it, so tab 2 holds
        // rows 14 to 58. The closing 197 gives the last tab its upper limit.
        const QList<int> firstOfTab{0, 14, 59, 85, 100, 125, 143, 168, 181, 197};
        QStringList multiRows;
        QSet<QString> stems;
        for (int i = 0; i < rows.size(); ++i) {
            const auto &row = rows.at(i);
            // The tab has to be between 1 and 9, or the lookups leave the list of limits.
            QVERIFY2(i >= firstOfTab.at(row.tab - 1) && i < firstOfTab.at(row.tab), qPrintable(QString::number(i)));
            const QString statement = QString::fromUtf16(row.statement);
            // The blanks inside these literals count: they keep the key words and the placeholder
            // apart from their neighbours once a base is filled in.
            QVERIFY2(statement.startsWith(QLatin1String("Select ")) && statement.endsWith(QLatin1String(" subtreescope"))
                         && statement.contains(QLatin1String(" from $SEARCHBASE$ ")),
                     qPrintable(statement));
            QVERIFY(!QString::fromUtf16(row.caption).isEmpty());
            stems.insert(QString::fromUtf16(row.fileStem));
            // An empty text starts with its terminating zero.
            if (row.multiControllerStatement[0] != 0)
                multiRows << QString::number(i);
        }
        QCOMPARE(stems.size(), 197);  // one file per row of a run
        // Row 40 is not listed, since its marker is in the ordinary statement.
        QCOMPARE(multiRows, QStringList({"15", "18", "21", "27", "32", "35", "37", "39", "41", "42"}));

        QList<int> cellsPerTab(9, 0);
        QList<int> seen(197, 0);
        for (const auto &cell : AuditExportCatalogue::grid()) {
            ++cellsPerTab[cell.tab - 1];
            // A cell with a negative index shows no row but still counts towards its tab.
            if (cell.index >= 0) {
                QCOMPARE(rows.at(cell.index).tab, cell.tab);
                ++seen[cell.index];
            }
        }
        // A 0 would mean a row without a box, and a 2 a row shown twice.
        QCOMPARE(seen, QList<int>(197, 1));
        // Each tab's cells come in whole groups of three. Tab 1 has 14 rows, so it needs at least
        // one empty cell to reach 15; tab 2 has 45 and needs none.
        for (int count : cellsPerTab)
            QCOMPARE(count % 3, 0);
        QCOMPARE(AuditExportCatalogue::tabs().size(), qsizetype(9));
        // The trailing blanks are part of the caption.
        QCOMPARE(QString::fromUtf16(AuditExportCatalogue::tabs().at(1).caption), QStringLiteral("Users    "));
    }

    void checkedText()
    {
        // Every index is followed by a comma, the last one too, and the parser must accept that
        // form back.
        QCOMPARE(AuditExportCatalogue::checkedText({0, 15, 63}), QStringLiteral("0,15,63,"));
        QCOMPARE(AuditExportCatalogue::parseCheckedText(QStringLiteral("0,15,63,")), QList<int>({0, 15, 63}));
        // Reading is lenient and drops bad pieces one by one: "abc" is no number, 500 is past the
        // last row, one piece is empty and -1 is below the first. The highest index, 196, is kept.
        QCOMPARE(AuditExportCatalogue::parseCheckedText(QStringLiteral("3,abc,500,7,,-1,196")), QList<int>({3, 7, 196}));
        QCOMPARE(AuditExportCatalogue::parseCheckedText(QString()), QList<int>());
    }

    // Scope 2 stands for subtreescope, 1 for onelevelscope and -1 for no scope word. The expected
    // statement has the base filled in and both the scope word and the ldapcontrols clause taken
    // out; controls lists the OIDs that remain to be sent.
    void processing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<JobKind>("job");
        QTest::newRow("mixed-case scope word")
            << "Select cn from $SEARCHBASE$ where cn=a SubTreeScope" << "dc=x" << 2 << "Select cn from dc=x where cn=a"
            << QStringList() << JobKind::Plain;
        QTest::newRow("one level") << "select cn from $SEARCHBASE$ onelevelscope" << "dc=x" << 1
                                   << "select cn from dc=x" << QStringList() << JobKind::Plain;
        QTest::newRow("no scope word") << "Select cn from $SEARCHBASE$ where cn=a" << "dc=x" << -1
                                       << "Select cn from dc=x where cn=a" << QStringList() << JobKind::Plain;
        // The base's scope word is written escaped: the same DN, and no scope.
        QTest::newRow("scope word in the base only")
            << "Select cn from $SEARCHBASE$" << "ou=subtreescope,dc=x" << -1 << "Select cn from ou=\\73ubtreescope,dc=x"
            << QStringList() << JobKind::Plain;
        // This OID is a real server control, so it moves from the text into controls and the job
        // stays plain.
        QTest::newRow("deleted-objects control")
            << "Select cn from $SEARCHBASE$ where isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"
            << "dc=x" << 2 << "Select cn from dc=x where isDeleted=TRUE" << QStringList{"1.2.840.113556.1.4.417"}
            << JobKind::Plain;
        // A marker only picks the job: it disappears from the statement and from controls alike.
        QTest::newRow("never logged on marker")
            << "Select cn from $SEARCHBASE$ add ldapcontrols('1.2.840.113649') subtreescope" << "dc=x" << 2
            << "Select cn from dc=x" << QStringList() << JobKind::MultiController;
        // The clause is recognised in capitals and with double quotes as well.
        QTest::newRow("nested marker") << "Select cn from $SEARCHBASE$ ADD LDAPCONTROLS(\"1.2.940.113568\") subtreescope"
                                       << "dc=x" << 2 << "Select cn from dc=x" << QStringList() << JobKind::Nested;
        // Three OIDs go in and one comes out: the two markers are dropped after choosing the job,
        // and the deleted-objects control stays.
        QTest::newRow("first marker in order chooses, no marker is sent")
            << "Select cn from $SEARCHBASE$ add ldapcontrols('1.2.940.113569','1.2.940.113558',"
               "'1.2.840.113556.1.4.417') subtreescope"
            << "dc=x" << 2 << "Select cn from dc=x" << QStringList{"1.2.840.113556.1.4.417"} << JobKind::MultiController;
        // The base has to arrive literally. Used as the replacement text of a pattern, \2 would be
        // read as a reference to a captured group.
        QTest::newRow("dollar and backslash in the base")
            << "Select cn from $SEARCHBASE$ subtreescope" << "ou=a$1\\2C b,dc=x" << 2
            << "Select cn from ou=a$1\\2C b,dc=x" << QStringList() << JobKind::Plain;
    }

    void processing()
    {
        QFETCH(QString, sql);
        QFETCH(QString, base);
        const AuditStatement s = AuditStatement::process(sql, base, QStringLiteral("/f"), QStringLiteral("All_Users"), true);
        QTEST(s.scope, "scope");
        QTEST(s.statement, "statement");
        QTEST(s.controls, "controls");
        QTEST(s.job, "job");
        // replace changes its string in place, so it works on a copy. originalSqlString is the
        // template with the escaped base filled in, before the scope word and controls are cut
        // out.
        QString filled = sql;
        QCOMPARE(s.originalSqlString, filled.replace(QStringLiteral("$SEARCHBASE$"), ombrel::sql::StatementDN::written(base)));
    }

    // Two markers can choose the same job and still differ in their flags: both of these give a
    // multi-controller job, but only the first sets showHighest.
    void flagsOfMarkers()
    {
        const AuditStatement never = AuditStatement::process(
            QStringLiteral("Select cn from $SEARCHBASE$ add ldapcontrols('1.2.840.113649') subtreescope"), QStringLiteral("dc=x"),
            QStringLiteral("/f"), QStringLiteral("s"), true);
        QVERIFY(never.flags.showHighest && never.flags.neverLoggedIn);
        const AuditStatement lowest = AuditStatement::process(
            QStringLiteral("Select cn from $SEARCHBASE$ add ldapcontrols('1.2.940.113559') subtreescope"), QStringLiteral("dc=x"),
            QStringLiteral("/f"), QStringLiteral("s"), true);
        QCOMPARE(lowest.job, JobKind::MultiController);
        QVERIFY(!lowest.flags.showHighest);
    }

    // The last argument picks the format: true gives .pdf and false .xls. Folder and stem are
    // joined with the platform's separator.
    void fileNames()
    {
        const QString sql = QStringLiteral("Select cn from $SEARCHBASE$ subtreescope");
        QCOMPARE(AuditStatement::process(sql, "b", "F", "All_Users", true).fileName, QString("F") + QDir::separator() + "All_Users.pdf");
        QCOMPARE(AuditStatement::process(sql, "b", "F", "All_Users Created", false).fileName,
                 QString("F") + QDir::separator() + "All_Users Created.xls");
    }

    void notSelect()
    {
        try {
            // Anything without "select" must throw a std::runtime_error. If it does not, QFAIL
            // records the failure and leaves the test.
            AuditStatement::process(QStringLiteral("delete from $SEARCHBASE$ subtreescope"), "b", "F", "s", true);
            QFAIL("no failure");
        } catch (const std::runtime_error &e) {
            // The message is compared letter for letter, so rewording it in process means changing
            // this text too.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Statemet must be select statement"));
        }
        // "select" inside a longer word counts.
        AuditStatement::process(QStringLiteral("preselected from $SEARCHBASE$"), "b", "F", "s", true);
    }

    // Every search base goes into the statement, written as a DN is written into every
    // statement: what the reader would take for part of the statement stands escaped, so the
    // statement reads back with its own scope and controls only.
    void searchBasesAreWrittenEscaped_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "ou=People,dc=x" << "ou=People,dc=x";
        // A dollar sign means nothing to the statement reader and stays as it is.
        QTest::newRow("dollar") << "ou=a$b,dc=x" << "ou=a$b,dc=x";
        // An escape is a backslash and the character's two-digit hex code: the apostrophe is 27
        // and the double quote in the next row 22.
        QTest::newRow("quote") << "ou=O'Neil,dc=x" << "ou=O\\27Neil,dc=x";
        QTest::newRow("double quote") << "ou=\"a\",dc=x" << "ou=\\22a\\22,dc=x";
        // Escaping the first letter is enough to break up a key word. W is hex 57, so WHERE
        // becomes \57HERE, still the same DN value with its capitals kept.
        QTest::newRow("where") << "ou=a WHERE b,dc=x" << "ou=a \\57HERE b,dc=x";
        // Only ldapcontrols is broken up, with l as hex 6C; the word "add" before it stays
        // readable.
        QTest::newRow("controls") << "ou=add ldapcontrols,dc=x" << "ou=add \\6Cdapcontrols,dc=x";
    }
    void searchBasesAreWrittenEscaped()
    {
        QFETCH(QString, base);
        QFETCH(QString, written);
        const AuditStatement statement =
            AuditStatement::process(QStringLiteral("Select cn from $SEARCHBASE$ where objectClass=user subtreescope"), base,
                                    "F", "s", true);
        QCOMPARE(statement.originalSqlString,
                 QStringLiteral("Select cn from ") + written + QStringLiteral(" where objectClass=user subtreescope"));
        // The scope comes from the template's own subtreescope, whatever the base contains.
        QCOMPARE(statement.scope, 2);
        // The template has no controls clause, so a list here could only have been read out of the
        // base.
        QVERIFY(!statement.oidList);
        QCOMPARE(statement.statement.trimmed(),
                 QStringLiteral("Select cn from ") + written + QStringLiteral(" where objectClass=user"));
    }
};

// Needs no display: the main function creates only a core application.
QTEST_GUILESS_MAIN(tst_AuditExportCatalogue)
#include "tst_AuditExportCatalogue.moc"
