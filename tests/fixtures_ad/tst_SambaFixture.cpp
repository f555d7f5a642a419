// test-labels: ad
// Checks the Samba AD domain controller fixture itself with OpenLDAP's client tools: what the
// template holds and how the DC behaves, as later tests of the program's own code rely on it.
#include "AdFixture.h"
#include "TestProcess.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

using ombrel::test::AdFixture;
using ombrel::test::ProcessResult;

namespace {

// The leading "!" is ldapsearch syntax for a critical control: a server that doesn't support it
// must refuse the search instead of ignoring the control and returning an empty result.
const QString showDeletedControl = QStringLiteral("!1.2.840.113556.1.4.417");
// Active Directory's matching rule that follows a DN attribute through any depth of nesting. It
// goes between the attribute and the value of a filter, as in (memberOf:rule:=dn).
const QString inChainRule = QStringLiteral("1.2.840.113556.1.4.1941");

// One directory entry as read by parseLdif(). Names are lowered both when stored and when looked
// up, so tests may use the usual mixed-case attribute names.
struct Entry
{
    QString dn;
    QMultiHash<QString, QString> attributes; // names in lower case

    QStringList values(const QString &name) const
    {
        QStringList list = attributes.values(name.toLower());
        std::reverse(list.begin(), list.end()); // QMultiHash hands out the newest first
        return list;
    }
    // A missing attribute gives an empty string, which becomes 0 when converted to a number; the
    // lastLogon check relies on that to fail.
    QString value(const QString &name) const { return values(name).value(0); }
};

// Entries of `ldapsearch -LLL -o ldif-wrap=no` output; comments (search references) are skipped.
QList<Entry> parseLdif(const QByteArray &ldif)
{
    QList<Entry> entries;
    Entry current;
    // Records that a dn line was seen in the current block. An empty DN can't serve as that sign,
    // because the root DSE is a real entry whose DN is empty.
    bool open = false;
    for (const QByteArray &line : ldif.split('\n')) {
        if (line.isEmpty()) {
            // Blocks without a dn line are dropped, so several blank lines in a row add no empty
            // entries.
            if (open)
                entries << current;
            current = Entry();
            open = false;
            continue;
        }
        if (line.startsWith('#'))
            continue;
        // Lines without a colon, or with nothing before it, are skipped. Folded lines are not
        // joined, so the search must be run with wrapping turned off or long values would be cut.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QString name = QString::fromUtf8(line.left(colon)).toLower();
        QString value;
        // Two colons mark a base64 value, which ldapsearch uses for text that isn't plain ASCII:
        // "cn:: w4Q=" decodes to the octets C3 84, the letter Ä in UTF-8.
        if (line.mid(colon + 1).startsWith(':'))
            value = QString::fromUtf8(QByteArray::fromBase64(line.mid(colon + 2).trimmed()));
        else
            value = QString::fromUtf8(line.mid(colon + 1).trimmed());
        if (name == QLatin1String("dn")) {
            current.dn = value;
            open = true;
        } else {
            current.attributes.insert(name, value);
        }
    }
    // A blank line closes an entry, so this matters when the output ends without one, for example
    // right after the last value with no newline.
    if (open)
        entries << current;
    return entries;
}

// The server promises no order of results, so the DNs are sorted here and the expected lists go
// through sorted(), which must keep the same case-insensitive order. The comparison itself still
// minds case.
QStringList dnsOf(const QList<Entry> &entries)
{
    QStringList dns;
    for (const Entry &e : entries)
        dns << e.dn;
    dns.sort(Qt::CaseInsensitive);
    return dns;
}

QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

// Cuts out the first certificate block and strips all whitespace, so differences in line length or
// line ends don't matter. That also removes the space in the BEGIN and END markers: the result is
// good for comparing, not for loading. Without a match it is empty.
QByteArray firstPemCertificate(const QByteArray &text)
{
    static const QRegularExpression pem(
        QStringLiteral("-----BEGIN CERTIFICATE-----[A-Za-z0-9+/=\\s]*-----END CERTIFICATE-----"));
    return pem.match(QString::fromLatin1(text)).captured(0).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1();
}

} // namespace

// Each test runs a command line tool against the domain controller and judges it by exit code and
// parsed output. ldapsearch exits with the LDAP result code, which is why the tests can compare it
// with protocol error numbers.
class tst_SambaFixture : public QObject
{
    Q_OBJECT

    AdFixture ad;

    // ldapsearch bound as the administrator over LDAPS, LDIF without line folding.
    ProcessResult adminSearch(const QString &base, const QString &scope, const QString &filter,
                              const QStringList &attributes, const QStringList &controls = {})
    {
        QStringList args = ad.adminBindArgs();
        args << QStringLiteral("-LLL") << QStringLiteral("-o") << QStringLiteral("ldif-wrap=no");
        for (const QString &control : controls)
            args << QStringLiteral("-E") << control;
        // The filter and the attribute names are positional arguments, so they must come after all
        // options and in this order.
        args << QStringLiteral("-b") << base << QStringLiteral("-s") << scope << filter << attributes;
        return ad.runLdapTool(QStringLiteral("ldapsearch"), args);
    }

    // A root-DSE search over `url`, bound as `dn` with `password` (anonymous when `dn` is empty).
    ProcessResult bindAndReadRootDse(const QString &url, const QString &dn, const QString &password,
                                     bool startTls = false)
    {
        QStringList args{QStringLiteral("-x"), QStringLiteral("-H"), url};
        // With the doubled Z the tool stops if StartTLS fails; a single Z would let it go on and
        // bind without encryption.
        if (startTls)
            args << QStringLiteral("-ZZ");
        if (!dn.isEmpty())
            args << QStringLiteral("-D") << dn << QStringLiteral("-w") << password;
        // The empty string after -b is an argument of its own and selects the root DSE; leaving it
        // out would let a default base from the client configuration take over. No filter is
        // passed: ldapsearch sees no "=" in the first name and uses its default filter.
        args << QStringLiteral("-LLL") << QStringLiteral("-s") << QStringLiteral("base")
             << QStringLiteral("-b") << QString() << QStringLiteral("defaultNamingContext")
             << QStringLiteral("configurationNamingContext");
        return ad.runLdapTool(QStringLiteral("ldapsearch"), args);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips all tests of the class, so the others can use the fixture
        // without asking again whether it is available.
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        // The two lists are paired by index when the user rows are built, so a difference in
        // length would silently leave users untested. The next check fixes the first user as the
        // one that has the single-user getters.
        QCOMPARE(ad.userSams().size(), ad.userDns().size());
        QCOMPARE(ad.userDns().value(0), ad.userDn());
    }

    void rootDseNamesTheNamingContexts_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("startTls");
        QTest::newRow("ldaps") << ad.ldapsUrl() << false;
        QTest::newRow("StartTLS") << ad.ldapUrl() << true;
        QTest::newRow("global catalog over TLS")
            << QStringLiteral("ldaps://%1:%2").arg(ad.host()).arg(ad.gcLdapsPort()) << false;
    }
    void rootDseNamesTheNamingContexts()
    {
        QFETCH(QString, url);
        QFETCH(bool, startTls);
        const ProcessResult r = bindAndReadRootDse(url, ad.adminDn(), ad.adminPassword(), startTls);
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        const QList<Entry> entries = parseLdif(r.out);
        QCOMPARE(entries.size(), 1);
        // The root DSE has an empty DN, so this also shows that the parser keeps such an entry.
        QCOMPARE(entries[0].dn, QString());
        QCOMPARE(entries[0].values(QStringLiteral("defaultNamingContext")), QStringList{ad.baseDn()});
        QCOMPARE(entries[0].values(QStringLiteral("configurationNamingContext")),
                 QStringList{ad.configDn()});
    }

    void populatedObjectsAreFound_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expectedDn");
        const QString sub = QStringLiteral("sub");
        const QString base = QStringLiteral("base");
        QTest::newRow("organizational unit")
            << ad.ouDn() << base << QStringLiteral("(objectClass=organizationalUnit)") << ad.ouDn();
        const QStringList sams = ad.userSams();
        const QStringList dns = ad.userDns();
        for (qsizetype i = 0; i < sams.size() && i < dns.size(); ++i) {
            QTest::addRow("user %s", qPrintable(sams[i]))
                << ad.baseDn() << sub
                << QStringLiteral("(&(objectCategory=person)(sAMAccountName=%1))").arg(sams[i])
                << dns[i];
        }
        QTest::newRow("user by UPN")
            << ad.baseDn() << sub << QStringLiteral("(userPrincipalName=%1)").arg(ad.userUpn())
            << ad.userDn();
        QTest::newRow("inner group")
            << ad.innerGroupDn() << base << QStringLiteral("(objectClass=group)") << ad.innerGroupDn();
        QTest::newRow("outer group")
            << ad.outerGroupDn() << base << QStringLiteral("(objectClass=group)") << ad.outerGroupDn();
        QTest::newRow("computer")
            << ad.baseDn() << sub
            << QStringLiteral("(&(objectClass=computer)(sAMAccountName=%1))").arg(ad.computerSam())
            << ad.computerDn();
    }
    void populatedObjectsAreFound()
    {
        QFETCH(QString, base);
        QFETCH(QString, scope);
        QFETCH(QString, filter);
        QFETCH(QString, expectedDn);
        // Asking for attribute "1.1" returns entries without attributes, enough here as just the
        // DNs are compared. The comparison with a list of one also fails if the filter matches
        // further entries.
        const ProcessResult r = adminSearch(base, scope, filter, {QStringLiteral("1.1")});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        QCOMPARE(dnsOf(parseLdif(r.out)), QStringList{expectedDn});
    }

    void groupsAreNestedTwoLevels()
    {
        ProcessResult r = adminSearch(ad.outerGroupDn(), QStringLiteral("base"),
                                      QStringLiteral("(objectClass=*)"), {QStringLiteral("member")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        QList<Entry> entries = parseLdif(r.out);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(sorted(entries[0].values(QStringLiteral("member"))), sorted(ad.outerGroupMemberDns()));
        QVERIFY(ad.outerGroupMemberDns().contains(ad.innerGroupDn()));

        // memberOf lists direct memberships only.
        r = adminSearch(ad.ouDn(), QStringLiteral("sub"),
                        QStringLiteral("(memberOf=%1)").arg(ad.innerGroupDn()), {QStringLiteral("memberOf")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        entries = parseLdif(r.out);
        QCOMPARE(dnsOf(entries), sorted(ad.innerGroupMemberDns()));
        // Each direct member of the inner group must have that group as its sole memberOf value,
        // so none of them is also a direct member of the outer group.
        for (const Entry &e : entries)
            QCOMPARE(e.values(QStringLiteral("memberOf")), QStringList{ad.innerGroupDn()});

        r = adminSearch(ad.innerGroupDn(), QStringLiteral("base"), QStringLiteral("(objectClass=*)"),
                        {QStringLiteral("memberOf")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        entries = parseLdif(r.out);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].values(QStringLiteral("memberOf")), QStringList{ad.outerGroupDn()});

        // The transitive membership reaches the users of the inner group.
        r = adminSearch(ad.ouDn(), QStringLiteral("sub"),
                        QStringLiteral("(memberOf:%1:=%2)").arg(inChainRule, ad.outerGroupDn()),
                        {QStringLiteral("1.1")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        // The transitive search returns an entry once however it is reached. The two lists can be
        // joined without removing duplicates because the loop above showed that they share no
        // member. The inner group itself is part of the first list.
        QCOMPARE(dnsOf(parseLdif(r.out)), sorted(ad.outerGroupMemberDns() + ad.innerGroupMemberDns()));
    }

    void deletedUserIsSeenOnlyWithShowDeleted()
    {
        const QString filter = QStringLiteral("(sAMAccountName=%1)").arg(ad.deletedUserSam());
        const QStringList attributes{QStringLiteral("isDeleted"), QStringLiteral("lastKnownParent")};

        // A subtree search that matches nothing still succeeds, so the exit code is 0 and the
        // empty result is the proof. The base search that follows names the entry directly and
        // therefore fails.
        ProcessResult r = adminSearch(ad.baseDn(), QStringLiteral("sub"), filter, attributes);
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        QCOMPARE(parseLdif(r.out).size(), 0);

        r = adminSearch(ad.deletedUserDn(), QStringLiteral("base"), QStringLiteral("(objectClass=*)"),
                        attributes);
        QCOMPARE(r.exitCode, 32); // no such object

        r = adminSearch(ad.baseDn(), QStringLiteral("sub"), filter, attributes, {showDeletedControl});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        const QList<Entry> entries = parseLdif(r.out);
        QCOMPARE(entries.size(), 1);
        QVERIFY2(entries[0].dn.endsWith(QStringLiteral(",") + ad.deletedObjectsDn()),
                 qPrintable(entries[0].dn));
        // Active Directory renames a deleted object to its old name, an escaped line feed (\0A),
        // "DEL:" and its GUID. The GUID is not known beforehand, so just the start and the end of
        // the DN are checked. The doubled backslash is C++ escaping for one.
        QVERIFY2(entries[0].dn.startsWith(QStringLiteral("CN=Dan Deleted\\0ADEL:")), qPrintable(entries[0].dn));
        QCOMPARE(entries[0].value(QStringLiteral("isDeleted")), QStringLiteral("TRUE"));
        QCOMPARE(entries[0].value(QStringLiteral("lastKnownParent")), ad.ouDn());
    }

    void simpleBindOverPlainLdapIsRefused()
    {
        // The port answers; only the simple bind without TLS is refused.
        ProcessResult r = bindAndReadRootDse(ad.ldapUrl(), QString(), QString());
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("anonymous ldapsearch"))));

        r = bindAndReadRootDse(ad.ldapUrl(), ad.adminDn(), ad.adminPassword());
        // Checked on its own because a nonzero exit code is expected here; a tool that timed out
        // or crashed must not pass for a refusal.
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 8); // strongerAuthRequired
        QVERIFY2(r.err.contains("Transport encryption required"), r.err.constData());
    }

    void userWithPasswordBindsAndGetsLastLogon()
    {
        // The wrong password has to come before the good binds: it supplies the failed attempt
        // that they must clear and that makes the server record the logon.
        ProcessResult r = bindAndReadRootDse(ad.ldapsUrl(), ad.userDn(), QStringLiteral("wrong-Pa55word"));
        QCOMPARE(r.exitCode, 49); // invalid credentials

        r = bindAndReadRootDse(ad.ldapsUrl(), ad.userDn(), ad.userPassword());
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("bind by DN"))));
        r = bindAndReadRootDse(ad.ldapsUrl(), ad.userUpn(), ad.userPassword());
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("bind by UPN"))));

        // With a lockout threshold on the domain, a good bind after a bad one records lastLogon.
        QVERIFY(ad.lockoutThreshold() > 0);
        r = adminSearch(ad.userDn(), QStringLiteral("base"), QStringLiteral("(objectClass=*)"),
                        {QStringLiteral("lastLogon"), QStringLiteral("badPwdCount")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ldapsearch"))));
        const QList<Entry> entries = parseLdif(r.out);
        QCOMPARE(entries.size(), 1);
        // The value is a 64-bit count, so it is converted as long long. A missing attribute and a
        // recorded 0 both fail here.
        QVERIFY2(entries[0].value(QStringLiteral("lastLogon")).toLongLong() > 0,
                 qPrintable(entries[0].value(QStringLiteral("lastLogon"))));
        // The failed bind at the start raised the count; 0 shows that a later good bind reset it.
        QCOMPARE(entries[0].value(QStringLiteral("badPwdCount")), QStringLiteral("0"));
    }

    void certificateFileIsTheOneServed()
    {
        QFile file(ad.certFile());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(ad.certFile()));
        const QByteArray expected = firstPemCertificate(file.readAll());
        // Without this check, a file and a tool output that both lack a certificate would compare
        // as equal.
        QVERIFY(!expected.isEmpty());

        const ProcessResult r = ombrel::test::runProcess(
            QStringLiteral("openssl"),
            {QStringLiteral("s_client"), QStringLiteral("-connect"),
             QStringLiteral("%1:%2").arg(ad.host()).arg(ad.ldapsPort())});
        QVERIFY2(r.finished, qPrintable(r.describe(QStringLiteral("openssl s_client"))));
        // s_client prints the server's own certificate, so the first block in its output is the
        // one to compare. Its exit code is left unchecked, since the certificate in the output is
        // what decides.
        QCOMPARE(firstPemCertificate(r.out), expected);
    }
};

// Runs without a window system; the class lives in this source file, so its moc output has to be
// included below.
QTEST_GUILESS_MAIN(tst_SambaFixture)
#include "tst_SambaFixture.moc"
