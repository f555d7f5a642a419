// test-labels: ldap
// The time words of the report catalogue ("CurrentTimestamp -7 days", "CurrentEndofDay", as
// the catalogue writes them) reach the server as times: the Created and Modified rows of the
// catalogue, run through a connection tab's statement runner against slapd, list entries
// added a moment before; no catalogue row of either directory kind builds a filter that still
// holds a time word (nor does an audit export's statement); a time word against an attribute that holds no time is an error.
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/audit/AuditExportCatalogue.h"
#include "export/audit/AuditStatement.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "search/SearchRun.h"
#include "search/StatementSearch.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/ReportCatalogue.h"
#include "sql/SqlStatementRunner.h"
#include "sql/SqlTimeContext.h"

#include <QtTest>

using namespace ombrel;
using singletons::ReadWriteFileSingleton;
using singletons::ReportCatalogue;
using sql::SqlStatementRunner;
using test::SlapdFixture;

namespace {

const QString freshOu = QStringLiteral("ou=Fresh,dc=example,dc=com");

bool holdsTimeWord(const QString &text)
{
    return text.contains(QLatin1String("currenttimestamp"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("currentendofday"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("currentstartofday"), Qt::CaseInsensitive);
}

} // namespace

class tst_ReportDateWords : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<ldap::LDAPConnection> session;
    std::shared_ptr<browser::OmbrelBrowser> browser;

    // What the tab's runner asks to show for a statement: the request, or the error text.
    struct Ran
    {
        std::optional<SqlStatementRunner::SelectRequest> select;
        QString error;
    };
    Ran runThroughTheTab(const QString &statement, bool reports)
    {
        Ran ran;
        SqlStatementRunner::Ports ports;
        ports.openReport = [&ran](const SqlStatementRunner::SelectRequest &r) { ran.select = r; };
        ports.openSearchResults = ports.openReport;
        ports.error = [&ran](const std::exception &e, const QString &) { ran.error = QString::fromUtf8(e.what()); };
        ports.message = [&ran](SqlStatementRunner::Severity, const QString &, const QString &text) { ran.error = text; };
        SqlStatementRunner runner(browser, ports);
        runner.runSql(statement, QStringLiteral("Report"), reports, false);
        return ran;
    }

    QStringList found(const SqlStatementRunner::SelectRequest &select)
    {
        search::SearchRun::Request request;
        request.base = select.base;
        request.scope = select.scope;
        request.filter = select.filter;
        request.attributes = {QStringLiteral("1.1")};
        request.sizeLimit = 0;
        const search::SearchRun::Outcome outcome = search::SearchRun::run(session, request);
        [&] { QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error)); }();
        QStringList dns;
        for (const ldap::LDAPEntry &entry : outcome.entries)
            dns << entry.getDN().toLower();
        dns.sort();
        return dns;
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        ReadWriteFileSingleton::resetForTesting();
        sql::SqlTimeContext::reset();
        QString error;
        if (!slapd.start(&error))
            QSKIP(qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        auto definition = std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
            .connectionName = QStringLiteral("Dates"),
            .hostName = slapd.host(),
            .baseDn = slapd.baseDn(),
            .port = QString::number(slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .entryCountLimit = QStringLiteral("0"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)")});
        browser = browser::OmbrelBrowser::create(definition, session, false, false);
        browser->loadSchema();
        shell::OmbrelMainApp::addBrowser(browser);
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(browser);

        // Entries added just now: a person, a group, and the container.
        const QByteArray ldif = "dn: " + freshOu.toUtf8() + "\nobjectClass: organizationalUnit\nou: Fresh\n\n"
                                "dn: uid=fresh1," + freshOu.toUtf8() + "\nobjectClass: top\nobjectClass: person\n"
                                "objectClass: organizationalPerson\nobjectClass: inetOrgPerson\nuid: fresh1\ncn: Fresh One\nsn: One\n\n"
                                "dn: cn=freshgroup," + freshOu.toUtf8() + "\nobjectClass: top\nobjectClass: groupOfUniqueNames\n"
                                "cn: freshgroup\nuniqueMember: uid=fresh1," + freshOu.toUtf8() + "\n\n";
        const auto added = slapd.ldapadd(ldif);
        QVERIFY2(added.exitCode == 0, added.err.constData());
    }

    void cleanupTestCase()
    {
        if (browser)
            shell::OmbrelMainApp::removeBrowser(browser);
        shell::OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        browser.reset();
    }

    // Every Created and Modified row of the plain-directory catalogue over the new entries'
    // container: the rows of today and of the last n days list them (each row its own kind of
    // object), yesterday's rows list none of them.
    void createdAndModifiedRowsListNewEntries()
    {
        const QString fresh1 = QStringLiteral("uid=fresh1,") + freshOu.toLower();
        const QString group = QStringLiteral("cn=freshgroup,") + freshOu.toLower();
        int checked = 0;
        for (const util::dos::SQLQueryDO &row : ReadWriteFileSingleton::getSqlQueryListLDAP(true, QStringLiteral("Dates"))) {
            const QString second = row.getSecondLevelName();
            if ((second != QLatin1String("Created") && second != QLatin1String("Modified"))
                || row.getQueryName().startsWith(QLatin1String("Between")))
                continue;
            const QString statement = ReportCatalogue::createStatement(row, QStringLiteral("cn"), freshOu);
            const Ran ran = runThroughTheTab(statement, true);
            QVERIFY2(ran.error.isEmpty(), qPrintable(statement + QStringLiteral(": ") + ran.error));
            QVERIFY2(ran.select, qPrintable(statement));
            QVERIFY2(!holdsTimeWord(ran.select->filter), qPrintable(ran.select->filter));
            const QStringList dns = found(*ran.select);
            const QString category = row.getCategoryName();
            const bool yesterday = row.getQueryName() == QLatin1String("Yesterday");
            const QString expected = category.contains(QLatin1String("Group")) ? group : fresh1;
            QVERIFY2(dns.contains(expected) != yesterday,
                     qPrintable(row.getTabName() + QStringLiteral(" -> ") + ran.select->filter + QStringLiteral(": ")
                                + dns.join(QLatin1Char(';'))));
            ++checked;
        }
        QVERIFY(checked >= 12);
    }

    // A time word in the SQL pane's statement, as the picker list writes it, against an
    // operational time attribute (no time editor of its own): the same entries as the
    // literal time gives.
    void paneStatementMatchesTheLiteralTime()
    {
        const Ran words = runThroughTheTab(
            QStringLiteral("select cn from ") + freshOu + QStringLiteral(" where modifyTimestamp >= CurrentTimestamp -7 days"), false);
        QVERIFY2(words.select, qPrintable(words.error));
        const QString literal = QDateTime::currentDateTimeUtc().addDays(-7).toString(QStringLiteral("yyyyMMddHHmmss'Z'"));
        const Ran plain = runThroughTheTab(
            QStringLiteral("select cn from ") + freshOu + QStringLiteral(" where modifyTimestamp >= ") + literal, false);
        QVERIFY2(plain.select, qPrintable(plain.error));
        const QStringList withWords = found(*words.select);
        QCOMPARE(withWords.size(), 3);
        QCOMPARE(withWords, found(*plain.select));
    }

    // A time word against an attribute that holds no time (operational ones included) is an
    // error naming the attribute, not an empty result.
    void timeWordOnANonTimeAttributeIsAnError_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("plain attribute") << "cn >= CurrentTimestamp -1 days";
        QTest::newRow("operational attribute") << "entryUUID >= CurrentStartofDay";
    }
    void timeWordOnANonTimeAttributeIsAnError()
    {
        QFETCH(QString, where);
        const Ran ran = runThroughTheTab(QStringLiteral("select cn from ") + freshOu + QStringLiteral(" where ") + where, false);
        QVERIFY(!ran.select);
        QCOMPARE(ran.error, QStringLiteral("Not a correct syntax attribute must be a time attribute ") + where);
    }

    // No row of either catalogue builds a filter that still holds a time word. The Active
    // Directory rows are read with the time facts of an Active Directory schema.
    void noCatalogueFilterHoldsATimeWord()
    {
        QList<util::dos::SQLQueryDO> rows = ReadWriteFileSingleton::getSqlQueryListLDAP(true, QStringLiteral("Dates"));
        rows += ReadWriteFileSingleton::getSqlQueryListLDAP(false, QStringLiteral("Dates"));
        const auto check = [](const QList<util::dos::SQLQueryDO> &list, int *withWords) {
            for (const util::dos::SQLQueryDO &row : list) {
                const QString statement = ReportCatalogue::createStatement(row, QStringLiteral("cn"), freshOu);
                if (!holdsTimeWord(statement))
                    continue;
                ++*withWords;
                const auto prepared = search::StatementSearch::prepare(nullptr, statement, 2, 0, QStringLiteral("Dates"));
                QVERIFY2(prepared.error.isEmpty(), qPrintable(row.getTabName() + QStringLiteral(": ") + prepared.error));
                QVERIFY2(!holdsTimeWord(prepared.request.filter),
                         qPrintable(row.getTabName() + QStringLiteral(": ") + prepared.request.filter));
            }
        };
        int ldapRows = 0;
        check(rows, &ldapRows);
        QVERIFY(ldapRows >= 24);

        sql::SqlTimeContext context = sql::SqlTimeContext::programDefault();
        context.timeEditor = [](const QString &attribute, const QString &) -> std::optional<QString> {
            static const QStringList adTimes = {"pwdLastSet", "lastLogonTimestamp", "lastLogon", "badPasswordTime",
                                                "accountExpires", "lockoutTime"};
            if (adTimes.contains(attribute, Qt::CaseInsensitive))
                return QStringLiteral("AD Time Editor");
            return std::nullopt;
        };
        context.syntax = [](const QString &attribute, const QString &) -> std::optional<QString> {
            static const QStringList generalized = {"whenCreated", "whenChanged", "createTimestamp", "modifyTimestamp"};
            if (generalized.contains(attribute, Qt::CaseInsensitive))
                return QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24");
            return QStringLiteral("1.3.6.1.4.1.1466.115.121.1.15");
        };
        context.activeDirectory = [](const QString &) { return true; };
        sql::SqlTimeContext::install(context);
        const auto reset = qScopeGuard([] { sql::SqlTimeContext::reset(); });
        ReportCatalogue::Context ad;
        ad.connectionName = QStringLiteral("Dates");
        ad.activeDirectory = true;
        ad.userFilter = QStringLiteral("objectClass=top and objectClass=person and objectClass=organizationalPerson and objectClass=user");
        ad.allGroupsFilter = QStringLiteral("(objectClass=group)");
        ad.groupFilter = QStringLiteral("objectClass=top and objectClass=group");
        ad.membersPresent = QStringLiteral("member is not null");
        ad.membersAbsent = QStringLiteral("member is null");
        ad.memberAttribute = QStringLiteral("member");
        const ReportCatalogue catalogue(ad);
        int adRows = 0;
        check(catalogue.getSqlQueryListActiveDirectory(true, true), &adRows);
        check(catalogue.getSqlQueryListActiveDirectory(false, false), &adRows);
        QVERIFY(adRows >= 24);

        // The audit exports' statements, read as the audit run reads them.
        int auditRows = 0;
        for (const auto &row : export_::audit::AuditExportCatalogue::rows()) {
            QString statement = export_::audit::AuditExportCatalogue::statementFor(row, 2);
            statement.replace(QStringLiteral("$SEARCHBASE$"), QStringLiteral("dc=example,dc=com"));
            if (!holdsTimeWord(statement))
                continue;
            ++auditRows;
            const auto prepared = search::StatementSearch::prepare(nullptr, statement, 2, 0, QStringLiteral("Dates"));
            QVERIFY2(prepared.error.isEmpty(), qPrintable(statement + QStringLiteral(": ") + prepared.error));
            QVERIFY2(!holdsTimeWord(prepared.request.filter), qPrintable(prepared.request.filter));
        }
        QVERIFY(auditRows >= 10);
    }
};

QTEST_GUILESS_MAIN(tst_ReportDateWords)
#include "tst_ReportDateWords.moc"
