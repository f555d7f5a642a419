// test-labels: unit ldap
// The developer samples: the catalogue of `ombrel --sample`, the value try-outs, the encodings
// and syntax names, and the directory client programs against slapd.
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "export/ExportJob.h"
#include "ldap/LDAPConnection.h"
#include "progressmonitor/JobRunner.h"
#include "samples/progressmonitor/ExcelExportProgressOld.h"
#include "samples/progressmonitor/ReportColumnExcelExport.h"
#include "samples/CommandLineSamples.h"
#include "samples/DirectorySyntaxType.h"
#include "samples/GetEffectivePrivileges.h"
#include "samples/IContentProposalProvider1.h"
#include "samples/ModifyTimeStamp.h"
#include "samples/SampleCatalogue.h"
#include "samples/SampleSettings.h"
#include "samples/SchemaComparator.h"
#include "samples/Search.h"
#include "samples/Test.h"
#include "samples/Test1.h"
#include "samples/Test3.h"
#include "samples/TestCompareTimeFields.h"
#include "samples/TestTime.h"
#include "samples/connection/PagedSearch.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/EmailEncrypter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <functional>

#include <unistd.h>

using namespace ombrel;
using namespace ombrel::samples;
using test::SlapdFixture;

namespace {

const QByteArray kExpirySchema =
    "attributetype ( 1.3.6.1.4.1.55555.1.1 NAME 'passwordExpirationTime' EQUALITY generalizedTimeMatch "
    "ORDERING generalizedTimeOrderingMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
    "objectclass ( 1.3.6.1.4.1.55555.2.1 NAME 'testPasswordExpiry' AUXILIARY MAY passwordExpirationTime )\n";

// The texts of the first sheet's rows as xlrd reads them.
QList<QStringList> sampleXlsRows(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import json,sys,xlrd\nb=xlrd.open_workbook(sys.argv[1],ragged_rows=True)\ns=b.sheet_by_name('Export')\n"
                            "print(json.dumps([[c.value for c in s.row(r)] for r in range(s.nrows)]))"),
             path});
    p.waitForFinished(30000);
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

struct Captured
{
    QString text;
    QTextStream stream{&text};
};

} // namespace

// What fn writes to the standard output (the file descriptor itself, as a worker's lines reach it).
QString standardOutputOf(const std::function<void()> &fn)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("(no capture file)");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    fn();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    file.seek(0);
    return QString::fromLocal8Bit(file.readAll());
}

class tst_Samples : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    std::unique_ptr<test::SettingsHome> home;

    QString host() const { return SlapdFixture::host(); }
    QString hostPort() const { return SlapdFixture::host() + QLatin1Char(':') + QString::number(slapd.port()); }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        SlapdFixture::Options options;
        options.extraSchema = kExpirySchema;
        options.data = SlapdFixture::smallTree()
                       + "dn: uid=expiring,ou=People,dc=example,dc=com\n"
                         "objectClass: inetOrgPerson\nobjectClass: testPasswordExpiry\nuid: expiring\ncn: Expiring\n"
                         "sn: Expiring\npasswordExpirationTime: 20111215120000Z\n"
                         "description:: IHN0YXJ0cyB3aXRoIGEgYmxhbms=\n\n";
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        registerCommandLineSamples();
    }

    void catalogueListsAndRefusesUnknownNames()
    {
        Captured out;
        Captured err;
        QCOMPARE(SampleCatalogue::run({}, out.stream, err.stream), 0);
        QVERIFY(out.text.contains(QStringLiteral("  ModifyTimeStamp ")));
        QVERIFY(out.text.contains(QStringLiteral("  PagedSearch ")));
        Captured out2;
        QCOMPARE(SampleCatalogue::run({QStringLiteral("NoSuchSample")}, out2.stream, err.stream), 2);
        QCOMPARE(err.text, QStringLiteral("No sample is called \"NoSuchSample\".\n"));
    }

    void syntaxTypes_data()
    {
        QTest::addColumn<QString>("oid");
        QTest::addColumn<QString>("type");  // empty: none
        QTest::newRow("15") << "1.3.6.1.4.1.1466.115.121.1.15" << "String";
        QTest::newRow("40") << "1.3.6.1.4.1.1466.115.121.1.40" << "OCTECT";
        QTest::newRow("27") << "1.3.6.1.4.1.1466.115.121.1.27" << "Integer";
        QTest::newRow("28") << "1.3.6.1.4.1.1466.115.121.1.28" << "JPEG";
        QTest::newRow("58") << "1.3.6.1.4.1.1466.115.121.1.58" << "OCTECT";
        QTest::newRow("59") << "1.3.6.1.4.1.1466.115.121.1.59" << "";
        QTest::newRow("eDirectory 25") << "2.16.840.1.113719.1.1.5.1.25" << "SYN_TYPED_NAME";
        QTest::newRow("eDirectory 23") << "2.16.840.1.113719.1.1.5.1.23" << "SYN_BACK_LINK";
        QTest::newRow("eDirectory 1") << "2.16.840.1.113719.1.1.5.1.1" << "";
        QTest::newRow("blank") << " 1.3.6.1.4.1.1466.115.121.1.15" << "";
        QTest::newRow("empty") << "" << "";
    }
    void syntaxTypes()
    {
        QFETCH(QString, oid);
        QFETCH(QString, type);
        const auto got = DirectorySyntaxType::returnType(oid);
        QCOMPARE(got.value_or(QString()), type);
        QCOMPARE(got.has_value(), !type.isEmpty());
    }

    void smallHelpers()
    {
        // 58 LDAP and 11 eDirectory syntaxes.
        int known = 0;
        for (int n = 1; n <= 60; ++n)
            known += DirectorySyntaxType::returnType(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.%1").arg(n)).has_value();
        for (int n = 1; n <= 30; ++n)
            known += DirectorySyntaxType::returnType(QStringLiteral("2.16.840.1.113719.1.1.5.1.%1").arg(n)).has_value();
        QCOMPARE(known, 69);

        SchemaComparator comparator;
        QCOMPARE(comparator.compare(QStringLiteral("Person"), QStringLiteral("pERSON")), 0);
        QVERIFY(comparator.compare(QStringLiteral("cn"), QStringLiteral("CNX")) < 0);

        const auto proposals = IContentProposalProvider1().getProposals(QStringLiteral("anything"), 3);
        QCOMPARE(proposals.size(), 5);
        QCOMPARE(proposals.at(1).getContent(), QStringLiteral("toto"));
        QCOMPARE(proposals.at(1).getCursorPosition(), 4);
        QCOMPARE(proposals.at(1).getDescription(), QStringLiteral("toto est un excellent choix."));
        QVERIFY(!proposals.at(1).getLabel());

        QCOMPARE(Test::replaceRestrictedCharacter(QStringLiteral("a*b<c>d+e/f,g.h:i;j\"k")), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k"));
        QCOMPARE(Test::replaceRestrictedCharacter(QStringLiteral("plain name")), QStringLiteral("plain name"));
        QCOMPARE(Test::find(QStringLiteral("[0-9]+"), QStringLiteral("ab12cd34")), std::optional<QString>(QStringLiteral("12")));
        QVERIFY(!Test::find(QStringLiteral("[0-9]+"), QStringLiteral("abc")));
    }

    void emailEncoding()
    {
        using util::encrypter::EmailEncrypter;
        QCOMPARE(EmailEncrypter::encryptEmailText(QString()), QString());
        QCOMPARE(EmailEncrypter::decryptEmailText(QString()), QString());
        const QString text = QStringLiteral("jörg.Łódź@example.com");
        const QString encoded = EmailEncrypter::encryptEmailText(text);
        const int n = int(text.toUtf8().size());
        const int m = 4 * ((n + 2) / 3);
        QCOMPARE(encoded.size(), 4 * ((m + 2) / 3));
        QCOMPARE(EmailEncrypter::decryptEmailText(encoded), text);
        QVERIFY_THROWS_EXCEPTION(std::exception, EmailEncrypter::decryptEmailText(QStringLiteral("abc")));
    }

    void timesAndFlags()
    {
        Captured out;
        QCOMPARE(TestTime::convertDDHHMMSS(out.stream, 1, 0, 0, 0), Q_INT64_C(864000000000));
        QCOMPARE(out.text, QStringLiteral("The value is : 864000000000\n"));
        TestTime t;
        t.convertToDDHHMMSS(out.stream, Q_INT64_C(-18000000000));
        QCOMPARE(t.days, 0);
        QCOMPARE(t.hours, 0);
        QCOMPARE(t.minutes, -30);
        QCOMPARE(t.seconds, 0);
        QVERIFY(out.text.endsWith(QStringLiteral("Days: 0 hours:0 minutes:-30 seconds: 0\n")));

        QCOMPARE(TestCompareTimeFields::compare(out.stream, QStringLiteral("100"), QStringLiteral("200")), QStringLiteral("200"));
        QCOMPARE(TestCompareTimeFields::compare(out.stream, QStringLiteral("0"), QStringLiteral("12")), QStringLiteral("12"));
        QCOMPARE(TestCompareTimeFields::compare(out.stream, QStringLiteral("0"), QStringLiteral("9/9/2011")), QStringLiteral("9/9/2011"));
        QCOMPARE(TestCompareTimeFields::compare(out.stream, QStringLiteral(""), QStringLiteral("later")), QStringLiteral("later"));

        Captured printed;
        Test1 flags(printed.stream);
        QCOMPARE(printed.text, QStringLiteral("testdomain.com\nGenerated LDAP Account integer is: 0\n"));
        flags.setAccountFlags(0x10200);
        QVERIFY(flags.flag(QStringLiteral("NORMAL_ACCOUNT_FLAG")));
        QVERIFY(flags.flag(QStringLiteral("DONT_EXPIRE_PASSWORD_FLAG")));
        QCOMPARE(flags.generateLdapAccountInt(), qint64(0x10200));
        Test1 odd(printed.stream);
        odd.setAccountFlags(0x4);
        QVERIFY(odd.flag(QStringLiteral("ACCOUNTDISABLE_FLAG")));
        QVERIFY(odd.flag(QStringLiteral("SCRIPT_FLAG")));
        QCOMPARE(Test1::domainNameSplit(QString()), QString());
        QCOMPARE(Test1::domainNameSplit(QStringLiteral("ou=Sales,dc=corp,dc=com")), QStringLiteral("Sales.corp.com"));
    }

    void extendTime_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("extended");
        QTest::newRow("+30 into the next year") << 30 << "20120114120000Z";
        QTest::newRow("0") << 0 << "20111215120000Z";
        QTest::newRow("-15") << -15 << "20111130120000Z";
    }
    void extendTime()
    {
        QFETCH(int, days);
        QFETCH(QString, extended);
        // Whatever the machine's zone, the time of day stays.
        qputenv("TZ", "America/New_York");
        QCOMPARE(ModifyTimeStamp::extendTime(QStringLiteral("20111215120000Z"), days), std::optional<QString>(extended));
        qunsetenv("TZ");
        QVERIFY(!ModifyTimeStamp::extendTime(QStringLiteral("2011121512Z"), days));
    }

    void effectivePrivileges()
    {
        // Three octet strings one after the other, UTF-8.
        QCOMPARE(GetEffectivePrivileges::requestValue(QStringLiteral("o=x"), QStringLiteral("cn=ä"), QStringLiteral("acl")),
                 QByteArray("\x04\x03o=x\x04\x05" "cn=\xc3\xa4\x04\x03" "acl"));
        QCOMPARE(GetEffectivePrivileges::rightsLine(QStringLiteral("acl"), 0),
                 QStringLiteral("CompareAttributes: false; ReadAttributes: false; Write/Add/DeleteAttributes: false; "
                                "Add/DeleteSelf: false; Supervisor: false."));
        QCOMPARE(GetEffectivePrivileges::rightsLine(QStringLiteral("acl"), 0x3F),
                 QStringLiteral("CompareAttributes: true; ReadAttributes: true; Write/Add/DeleteAttributes: true; "
                                "Add/DeleteSelf: true; Supervisor: true."));
        QCOMPARE(GetEffectivePrivileges::rightsLine(QStringLiteral("[entry rights]"), 0x11),
                 QStringLiteral("BrowseEntry: true; AddEntry: false; DeleteEntry: false; RenameEntry: false; "
                                "Supervisor: true; Inherit_ctl: false."));
        // slapd knows no such operation: the program ends quietly with status 0.
        Captured out;
        Captured err;
        QCOMPARE(GetEffectivePrivileges::main({host(), QString::number(slapd.port()), SlapdFixture::rootDn(),
                                               SlapdFixture::rootPassword(), SlapdFixture::baseDn(), SlapdFixture::userDn()},
                                              out.stream, err.stream),
                 0);
        QCOMPARE(out.text, QString());
        QCOMPARE(GetEffectivePrivileges::main({host()}, out.stream, err.stream), 1);
        QVERIFY(err.text.startsWith(QStringLiteral("Usage:   ")));
    }

    void extendedOperationAnswersWhoAmI()
    {
        ldap::LDAPConnection connection;
        connection.connect(host(), slapd.port());
        connection.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const auto response = connection.extendedOperation(QStringLiteral("1.3.6.1.4.1.4203.1.11.3"), QByteArray());
        QCOMPARE(response.value, QByteArray("dn:") + SlapdFixture::rootDn().toUtf8());
    }

    void modifyTimeStamp()
    {
        const QStringList login{host(), QString::number(slapd.port()), SlapdFixture::rootDn(), SlapdFixture::rootPassword()};
        Captured out;
        Captured err;
        QCOMPARE(ModifyTimeStamp::main(login + QStringList{SlapdFixture::userDn(), QStringLiteral("30")}, out.stream, err.stream), 0);
        QCOMPARE(out.text, QStringLiteral("\n    Entry DN: %1\n    Day Extension: 30\n\n    passwordExpirationTime was not initialized.\n")
                               .arg(SlapdFixture::userDn()));

        const QString dn = QStringLiteral("uid=expiring,ou=People,dc=example,dc=com");
        Captured out2;
        QCOMPARE(ModifyTimeStamp::main(login + QStringList{dn, QStringLiteral("30")}, out2.stream, err.stream), 0);
        QVERIFY2(out2.text.contains(QStringLiteral("        Current passwordExpirationTime: 20111215120000Z (UTC)\n")), qPrintable(out2.text));
        QVERIFY(out2.text.contains(QStringLiteral("        Successfully modified  passwordExpiratioTime.\n")));
        QVERIFY(out2.text.contains(QStringLiteral("\n        New     passwordExpirationTime: 20120114120000Z (UTC)\n")));
        QVERIFY(slapd.ldapsearch({QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base"),
                                  QStringLiteral("passwordExpirationTime")})
                    .out.contains("passwordExpirationTime: 20120114120000Z"));

        Captured out3;
        Captured err3;
        QCOMPARE(ModifyTimeStamp::main(login, out3.stream, err3.stream), 1);
        QVERIFY(err3.text.startsWith(QStringLiteral("Usage:   ombrel --sample ModifyTimeStamp <host Name> <port number> <login dn> <password>\n         <user dn> <day extension>\nExample: ")));
        // A refused bind: the failure on standard error, status 1.
        Captured err4;
        QCOMPARE(ModifyTimeStamp::main({host(), QString::number(slapd.port()), SlapdFixture::rootDn(), QStringLiteral("wrong"),
                                        dn, QStringLiteral("1")},
                                       out3.stream, err4.stream),
                 1);
        QVERIFY(err4.text.startsWith(QStringLiteral("ModifyTimeStamp example failed\nError: ")));
    }

    void searchPrintsEveryValue()
    {
        Captured out;
        const QString dn = QStringLiteral("uid=expiring,ou=People,dc=example,dc=com");
        QCOMPARE(Search::main({hostPort(), SlapdFixture::rootDn(), SlapdFixture::rootPassword(), dn, QStringLiteral("(objectClass=*)")},
                              out.stream),
                 0);
        QVERIFY2(out.text.startsWith(QStringLiteral("\n%1\n  Attributes: \n").arg(dn)), qPrintable(out.text));
        QVERIFY(out.text.contains(QStringLiteral("    uid\n      expiring\n")));
        // A value with a leading blank is not safe for LDIF: Base64.
        QVERIFY(out.text.contains(QStringLiteral("    description\n      IHN0YXJ0cyB3aXRoIGEgYmxhbms=\n")));
        QVERIFY(out.text.contains(QStringLiteral("    entryUUID\n")));  // operational attributes too

        Captured none;
        QCOMPARE(Search::main({hostPort(), SlapdFixture::rootDn(), SlapdFixture::rootPassword(), dn, QStringLiteral("(cn=nobody)")},
                              none.stream),
                 0);
        QCOMPARE(none.text, QString());
        Captured usage;
        QCOMPARE(Search::main({hostPort()}, usage.stream), 0);
        QVERIFY(usage.text.startsWith(QStringLiteral("Usage:   ombrel --sample Search <host name> <login dn> <password> <search base>\n         <search filter>\n")));
    }

    void pagedSearchStopsOnTheLastPage()
    {
        singletons::ReadWriteFileSingleton::preferences().variable_5 = true;
        singletons::ReadWriteFileSingleton::preferences().string_variable_4 = QStringLiteral("5");
        QVERIFY(singletons::ReadWriteFileSingleton::getLdapPagedResultControlFlag());
        QCOMPARE(singletons::ReadWriteFileSingleton::getPageSizeLimit(), 5);
        Captured out;
        QCOMPARE(samples::connection::PagedSearch::main({hostPort(), SlapdFixture::rootDn(), SlapdFixture::rootPassword(),
                                                QStringLiteral("ou=People,dc=example,dc=com"), QStringLiteral("(objectClass=*)"),
                                                QStringLiteral("5")},
                                               out.stream),
                 0);
        // 15 entries (the ou, 12 users, John Smith, the expiring user) in pages of 5: the third
        // page's response has an empty cookie, which ends the search.
        const QStringList lines = out.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(QStringLiteral("Response Control is : [1.2.840.113556.1.4.319")), qPrintable(line));

        // Without paging: one search, no response control.
        singletons::ReadWriteFileSingleton::preferences().variable_5 = false;
        Captured once;
        QCOMPARE(samples::connection::PagedSearch::main({hostPort(), SlapdFixture::rootDn(), SlapdFixture::rootPassword(),
                                                QStringLiteral("ou=People,dc=example,dc=com"), QStringLiteral("(objectClass=*)"),
                                                QStringLiteral("5")},
                                               once.stream),
                 0);
        QCOMPARE(once.text, QStringLiteral("Response Control is : null\n"));
    }

    void earlierExportJob()
    {
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(host(), slapd.port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        auto d = std::make_shared<ombrel::connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("old"));
        d->setBaseDn(SlapdFixture::baseDn());
        d->setBindDN(SlapdFixture::rootDn());
        auto browser = std::make_shared<browser::OmbrelBrowser>(d, session, false, true);
        QTemporaryDir dir;
        ombrel::connection::ConnectionDO definition;
        definition.setConnectionName(QStringLiteral("old"));
        definition.setBaseDn(QStringLiteral("ou=People,dc=example,dc=com"));
        definition.setFilter(QStringLiteral("(|(uid=user01)(uid=user02))"));
        definition.setSearchAttributes(QStringList{QStringLiteral("dn"), QStringLiteral("uid"), QStringLiteral("mail")});
        definition.setExportFileName(dir.filePath(QStringLiteral("rows.xls")));
        definition.setEntryCountLimit(QStringLiteral("0"));

        // One row per entry, "dn" first.
        auto job = samples::progressmonitor::ExcelExportProgressOld::create(definition, browser, {});
        QCOMPARE(ombrel::progressmonitor::JobRunner::runHere(job)->outcome(), ombrel::progressmonitor::JobRun::Outcome::Succeeded);
        const auto rows = sampleXlsRows(definition.getExportFileName());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), QStringList({"dn", "uid", "mail"}));
        QCOMPARE(rows.at(1).at(0), QStringLiteral("uid=user01,ou=People,dc=example,dc=com"));

        // Values joined with "|": the report-column layout, one column per report key.
        singletons::ReadWriteFileSingleton::setExcelSeperateByNewLine(QStringLiteral("old"), false);
        slapd.ldapmodify("dn: uid=user01,ou=People,dc=example,dc=com\nchangetype: modify\nadd: mail\nmail: second@example.com\n");
        definition.setExportFileName(dir.filePath(QStringLiteral("report.xls")));
        auto report = samples::progressmonitor::ExcelExportProgressOld::create(definition, browser, {});
        QVERIFY(dynamic_cast<samples::progressmonitor::ReportColumnExcelExport *>(report.get()));
        // Its diagnostic lines reach the standard output: the base, the rows read, each cell's column.
        const QString console = standardOutputOf([&report] {
            QCOMPARE(ombrel::progressmonitor::JobRunner::runHere(report)->outcome(),
                     ombrel::progressmonitor::JobRun::Outcome::Succeeded);
        });
        singletons::ReadWriteFileSingleton::setExcelSeperateByNewLine(QStringLiteral("old"), true);
        const QStringList lines = console.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("GetChild List Base dn is : ou=People,dc=example,dc=com"));
        QCOMPARE(lines.value(1), QStringLiteral("Return list size: 2"));
        QCOMPARE(lines.value(2), QStringLiteral("Return Array Lenght: 2"));
        QVERIFY2(lines.value(3).startsWith(QStringLiteral("colum name: ")) && lines.value(3).endsWith(QStringLiteral(" count: 0")),
                 qPrintable(console));
        QCOMPARE(lines.filter(QStringLiteral("colum name: ")).size(), lines.size() - 3);
        const auto sheet = sampleXlsRows(definition.getExportFileName());
        QCOMPARE(sheet.size(), 3);
        QCOMPARE(sheet.at(0).count(QStringLiteral("mail")), 2);  // two values, two columns headed mail
        QVERIFY(sheet.at(0).contains(QStringLiteral("dn")));
        QVERIFY(sheet.at(1).contains(QStringLiteral("second@example.com")));
        QCOMPARE(samples::progressmonitor::ReportColumnExcelExport::headerOf(QStringLiteral("AAAAentry")), QString());
        QCOMPARE(samples::progressmonitor::ReportColumnExcelExport::headerOf(QStringLiteral("AAAB#")), QStringLiteral("#"));
        QCOMPARE(samples::progressmonitor::ReportColumnExcelExport::headerOf(QStringLiteral("mail_$%$_0002")), QStringLiteral("mail"));
    }

    void forumPagesOpenThroughTheLauncher()
    {
        Captured out;
        qunsetenv("OMBREL_SAMPLE_FORUM_ADDRESS");
        QCOMPARE(Test3::run(out.stream, 0), 1);
        QCOMPARE(out.text, QStringLiteral("No forum address is set (OMBREL_SAMPLE_FORUM_ADDRESS): nothing to open.\n"));
        QList<QUrl> opened;
        SampleSettings::setUrlLauncher([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        qputenv("OMBREL_SAMPLE_FORUM_ADDRESS", "https://forum.example.test");
        QCOMPARE(Test3::run(out.stream, 0), 0);
        SampleSettings::setUrlLauncher({});
        qunsetenv("OMBREL_SAMPLE_FORUM_ADDRESS");
        QCOMPARE(opened.size(), 1500);
        QCOMPARE(opened.first().toString(),
                 QStringLiteral("https://forum.example.test/forum/jforum.page?module=posts&action=delete&post_id=19500"
                                "&start=0&log_description=reason&log_type=1"));
        QVERIFY(opened.last().toString().contains(QStringLiteral("post_id=20999&")));
    }
};

QTEST_GUILESS_MAIN(tst_Samples)
#include "tst_Samples.moc"
