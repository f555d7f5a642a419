// test-labels: ldap
// The LDAP session class against a real slapd: plain and TLS transports, binds, streaming
// searches with limits and paging, writes, cancel, and our own check of the server's chain.
#include "FaultyLdapServer.h"
#include "LdapRelay.h"
#include "SilentListener.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"
#include "TestPki.h"
#include "TestProcess.h"

#include "ldap/CancelScope.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPHandle.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ldap/LDAPSearchResults.h"
#include "ldap/TlsChainVerifier.h"

#include <ldap.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

using namespace ombrel::ldap;
using ombrel::test::FaultyLdapServer;
using ombrel::test::SilentListener;
using ombrel::test::StoppedProcess;
using ombrel::test::SlapdFixture;
using ombrel::test::TestPki;

namespace {

QList<LDAPEntry> all(LDAPSearchResults &results)
{
    QList<LDAPEntry> entries;
    while (results.hasMore())
        entries.append(results.next());
    return entries;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// DER of the first PEM block of a key file.
QByteArray keyDer(const QString &path)
{
    const QByteArray pem = fileBytes(path);
    const qsizetype b = pem.indexOf("-----BEGIN");
    const qsizetype bodyStart = pem.indexOf('\n', b) + 1;
    const qsizetype e = pem.indexOf("-----END", bodyStart);
    return QByteArray::fromBase64(pem.mid(bodyStart, e - bodyStart).simplified());
}

// The command-line argument that runs the test program as the child of
// requestsAfterAResetFailAndTheProcessLives.
constexpr const char *kResetChild = "--requests-after-reset";

QString outcomeOf(const std::function<void()> &request)
{
    try {
        request();
        return QStringLiteral("done");
    } catch (const LDAPException &e) {
        return QStringLiteral("%1 %2: %3").arg(e.getResultCode()).arg(e.getMessage(), e.getLDAPErrorMessage());
    }
}

// The child: a session to the server on `port` (which resets the connection once it answered
// the bind), then two searches and a modify, with SIGPIPE at its default; prints each outcome.
int requestsAfterReset(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_DFL);
    QCoreApplication app(argc, argv);
    const int port = QString::fromLatin1(argv[2]).toInt();
    LDAPConnection conn;
    conn.connect(QStringLiteral("127.0.0.1"), port);
    conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    // The reset comes 50 ms after the answer: the session is idle when it arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto search = [&] { all(*conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB, {}, {}, false)); };
    QTextStream out(stdout);
    out << "search " << outcomeOf(search) << '\n';
    out << "search " << outcomeOf(search) << '\n';
    out << "modify " << outcomeOf([&] {
        conn.modify(SlapdFixture::userDn(), {LDAPModification(LDAPModification::REPLACE,
                                                              LDAPAttribute(QStringLiteral("description"), QStringLiteral("x")))});
    }) << '\n';
    out << "connected: " << (conn.isConnected() ? "yes" : "no") << '\n';
    return 0;
}

} // namespace

class tst_LDAPConnection : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    SlapdFixture unrelated;  // serves a certificate of an unrelated CA

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        SlapdFixture::Options other;
        other.serveUnrelatedCertificate = true;
        other.onlineData.clear();
        QVERIFY2(unrelated.start(other, &error), qPrintable(error));
    }

    void anonymousSearchStreamsTheTree()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        QVERIFY(conn.isConnected());
        QVERIFY(!conn.isBound());
        auto results = conn.search(QStringLiteral("ou=People,dc=example,dc=com"),
                                   LDAPConnection::SCOPE_ONE, QStringLiteral("(objectClass=person)"),
                                   {QStringLiteral("cn"), QStringLiteral("mail")}, false);
        const auto entries = all(*results);
        QCOMPARE(entries.size(), 13);
        QCOMPARE(results->getCount(), 13);
        const auto it = std::find_if(entries.begin(), entries.end(), [](const LDAPEntry &e) {
            // slapd hands the escaped comma back in its hex form.
            return e.getDN() == QStringLiteral("cn=Smith\\2C John,ou=People,dc=example,dc=com");
        });
        QStringList dns;
        for (const auto &e : entries)
            dns << e.getDN();
        QVERIFY2(it != entries.end(), qPrintable(dns.join(QLatin1Char('|'))));
        QCOMPARE(it->getAttribute(QStringLiteral("CN"))->getStringValue(), QStringLiteral("Smith, John"));
    }

    // An entry's attribute is found by its name with the letter case ignored, as directory
    // names compare (options included); other characters are not folded into letters.
    void attributesAreFoundByNameWithoutCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same") << "cn" << "cn" << true;
        QTest::newRow("other case") << "objectClass" << "OBJECTCLASS" << true;
        QTest::newRow("with options") << "cn;lang-de" << "CN;Lang-DE" << true;
        QTest::newRow("another name") << "cn" << "sn" << false;
        QTest::newRow("a longer name") << "c" << "cn" << false;
        QTest::newRow("no letters") << "a[" << "a{" << false;
        QTest::newRow("not ASCII") << QStringLiteral("\u00c4rger") << QStringLiteral("\u00e4RGER") << true;
        QTest::newRow("not ASCII, other") << QStringLiteral("\u00c4rger") << "Arger" << false;
    }
    void attributesAreFoundByNameWithoutCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        LDAPEntry entry;
        entry.addAttribute(LDAPAttribute(QStringLiteral("mail"), QStringLiteral("x@example.com")));
        entry.addAttribute(LDAPAttribute(stored, QStringLiteral("value")));
        const LDAPAttribute *byString = entry.getAttribute(asked);
        QCOMPARE(byString != nullptr, found);
        if (found)
            QCOMPARE(byString->getName(), stored);
        const QByteArray latin1 = asked.toLatin1();
        QCOMPARE(entry.getAttribute(QLatin1String(latin1)) != nullptr, found);
    }

    void bindOutcomes_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("good") << SlapdFixture::userDn() << SlapdFixture::userPassword().toUtf8() << 0 << QString();
        QTest::newRow("wrong password") << SlapdFixture::userDn() << QByteArray("nope") << 49
                                        << "Invalid Credentials";
        QTest::newRow("no such user") << "uid=ghost,ou=People,dc=example,dc=com" << QByteArray("x")
                                      << 49 << "Invalid Credentials";
        QTest::newRow("empty password is never sent") << SlapdFixture::userDn() << QByteArray() << 48
                                                      << "Password must be specified";
        QTest::newRow("bad DN syntax") << "not a dn" << QByteArray("x") << 34 << "Invalid DN Syntax";
    }
    void bindOutcomes()
    {
        QFETCH(QString, dn);
        QFETCH(QByteArray, password);
        QFETCH(int, code);
        QFETCH(QString, message);
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        try {
            conn.bind(3, dn, password);
            QCOMPARE(code, 0);
            QVERIFY(conn.isBound());
            QCOMPARE(conn.getAuthenticationDN(), dn);
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), code);
            QCOMPARE(e.getMessage(), message);
            QVERIFY(!conn.isBound());
        }
    }

    void unreachablePortIsConnectError()
    {
        const quint16 port = ombrel::test::freeLoopbackPort();
        LDAPConnection conn;
        try {
            conn.connect(QStringLiteral("127.0.0.1"), port);
            QFAIL("connected to a closed port");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 91);
            QCOMPARE(e.getMessage(), QStringLiteral("Connect Error"));
            QCOMPARE(e.getLDAPErrorMessage(), QStringLiteral("Unable to connect to 127.0.0.1:%1").arg(port));
        }
        QVERIFY(!conn.isConnected());
    }

    void hostThatWouldChangeTheAddressIsRefused()
    {
        LDAPConnection conn;
        try {
            conn.connect(QStringLiteral("127.0.0.1:1 ldap://evil.example"), slapd.port());
            QFAIL("accepted a host with a second address in it");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 91);
        }
    }

    void sizeLimitEndsTheStreamWithCode4()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        LDAPSearchConstraints c;
        c.maxResults = 5;
        auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB,
                                   QStringLiteral("(uid=*)"), {QStringLiteral("uid")}, false, &c);
        int seen = 0;
        try {
            while (results->hasMore()) {
                results->next();
                ++seen;
            }
            QFAIL("the size limit was not reported");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 4);
        }
        QCOMPARE(seen, 5);
    }

    void badFilterIsFilterError()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        try {
            conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB, QStringLiteral("(cn=x"), {}, false);
            QFAIL("a broken filter was sent");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 87);
        }
    }

    void pagedSearchWalksEveryPage()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        QByteArray cookie;
        int pages = 0;
        int entries = 0;
        do {
            LDAPSearchConstraints c;
            c.maxResults = 0;
            c.controls = {LDAPPagedResultsControl(4, cookie, true).toControl()};
            auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB,
                                       QStringLiteral("(objectClass=inetOrgPerson)"),
                                       {QStringLiteral("1.1")}, false, &c);
            entries += all(*results).size();
            const auto response = LDAPPagedResultsControl::findResponse(results->getResponseControls());
            QVERIFY(response.has_value());
            cookie = response->cookie;
            ++pages;
        } while (!cookie.isEmpty() && pages < 100);
        QCOMPARE(entries, 13);
        QCOMPARE(pages, 4);
    }

    // The late ends count the next-page requests that went out long after the page's end had
    // come in: a pause of the reader between two pages is one; a pause before the first page,
    // or before a search after the last page, is none.
    void lateEndsCountTheReadersPauseBeforeTheNextPage()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const auto pause = [] { QThread::msleep(3 * LDAPSearchResults::lateEndMs); };
        const auto page = [&](const QByteArray &cookie) {
            LDAPSearchConstraints c;
            c.maxResults = 0;
            c.controls = {LDAPPagedResultsControl(4, cookie, true).toControl()};
            auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB,
                                       QStringLiteral("(objectClass=inetOrgPerson)"), {QStringLiteral("1.1")}, false, &c);
            all(*results);
            const auto response = LDAPPagedResultsControl::findResponse(results->getResponseControls());
            return response ? response->cookie : QByteArray();
        };

        const quint64 before = LDAPSearchResults::lateEnds();
        pause();
        QByteArray cookie = page({});
        QVERIFY(!cookie.isEmpty());
        QCOMPARE(LDAPSearchResults::lateEnds(), before);
        pause();
        cookie = page(cookie);
        QVERIFY(!cookie.isEmpty());
        QCOMPARE(LDAPSearchResults::lateEnds(), before + 1);
        while (!cookie.isEmpty())
            cookie = page(cookie);
        const quint64 walked = LDAPSearchResults::lateEnds();
        pause();
        page({});
        QCOMPARE(LDAPSearchResults::lateEnds(), walked);
    }

    // Entries read one after another in one search decode as each does alone: the names of
    // their attributes (as the server spells them, in its order) and the bytes of the values,
    // for entries whose attribute sets and orders differ.
    void entriesOfOneStreamDecodeAsAlone()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const QStringList everything{QStringLiteral("*"), QStringLiteral("+")};
        const auto describe = [](const LDAPEntry &e) {
            QStringList lines{e.getDN()};
            for (const LDAPAttribute &a : e.getAttributeSet()) {
                QStringList values;
                for (const QByteArray &v : a.getByteValueArray())
                    values << QString::fromLatin1(v.toBase64());
                lines << a.getName() + QLatin1Char(':') + values.join(QLatin1Char(' '));
            }
            return lines;
        };
        auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB,
                                   QStringLiteral("(objectClass=*)"), everything, false);
        const auto entries = all(*results);
        QVERIFY(entries.size() >= 15);
        // The same stream read in place hands out the same names and values.
        auto inPlace = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB,
                                   QStringLiteral("(objectClass=*)"), everything, false);
        for (const LDAPEntry &streamed : entries) {
            QVERIFY(inPlace->hasMore());
            QStringList lines;
            const QString dn = inPlace->nextInPlace([&lines](const QString &name, const ValueList &values) {
                QStringList texts;
                for (qsizetype i = 0; i < values.size(); ++i)
                    texts << QString::fromLatin1(values.at(i).toByteArray().toBase64());
                lines << name + QLatin1Char(':') + texts.join(QLatin1Char(' '));
            });
            lines.prepend(dn);
            QCOMPARE(lines, describe(streamed));
        }
        QVERIFY(!inPlace->hasMore());
        QSet<QString> names;
        for (const LDAPEntry &streamed : entries) {
            for (const LDAPAttribute &a : streamed.getAttributeSet())
                names << a.getName();
            auto alone = conn.search(streamed.getDN(), LDAPConnection::SCOPE_BASE, QStringLiteral("(objectClass=*)"),
                                     everything, false);
            const auto read = all(*alone);
            QCOMPARE(read.size(), 1);
            QCOMPARE(describe(streamed), describe(read.first()));
        }
        QVERIFY(names.size() >= 20);
    }

    void memberOfAndNestedGroupsAreThere()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        const LDAPEntry user = conn.read(SlapdFixture::userDn(), {QStringLiteral("memberOf")});
        const LDAPAttribute *memberOf = user.getAttribute(QStringLiteral("memberOf"));
        QVERIFY(memberOf);
        QCOMPARE(memberOf->getStringValueArray(),
                 QStringList{QStringLiteral("cn=admins,ou=Groups,dc=example,dc=com")});
        const LDAPEntry staff = conn.read(QStringLiteral("cn=staff,ou=Groups,dc=example,dc=com"),
                                          {QStringLiteral("memberOf")});
        QCOMPARE(staff.getAttribute(QStringLiteral("memberOf"))->getStringValue(),
                 QStringLiteral("cn=everyone,ou=Groups,dc=example,dc=com"));
    }

    void readOfMissingEntryIsNoSuchObject()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        try {
            conn.read(QStringLiteral("uid=nobody,ou=People,dc=example,dc=com"));
            QFAIL("read a missing entry");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 32);
            QCOMPARE(e.getMatchedDN(), QStringLiteral("ou=People,dc=example,dc=com"));
        }
    }

    void writesRoundTrip()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const QString dn = QStringLiteral("cn=Temp\\+One,ou=People,dc=example,dc=com");
        LDAPEntry entry(dn);
        entry.addAttribute(LDAPAttribute(QStringLiteral("objectClass"),
                                         QList<QByteArray>{"inetOrgPerson"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("cn"), QStringLiteral("Temp+One")));
        entry.addAttribute(LDAPAttribute(QStringLiteral("sn"), QStringLiteral("Tëmp")));
        conn.add(entry);
        try {
            conn.add(entry);
            QFAIL("added an entry twice");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 68);
        }
        conn.modify(dn, {LDAPModification(LDAPModification::ADD,
                                          LDAPAttribute(QStringLiteral("description"), QStringLiteral("one"))),
                         LDAPModification(LDAPModification::REPLACE,
                                          LDAPAttribute(QStringLiteral("sn"), QStringLiteral("Temp")))});
        LDAPEntry read = conn.read(dn, {QStringLiteral("sn"), QStringLiteral("description")});
        QCOMPARE(read.getAttribute(QStringLiteral("sn"))->getStringValue(), QStringLiteral("Temp"));
        QCOMPARE(read.getAttribute(QStringLiteral("description"))->getStringValue(), QStringLiteral("one"));
        conn.rename(dn, QStringLiteral("cn=Temp Two"), QStringLiteral("ou=Groups,dc=example,dc=com"), true);
        const QString moved = QStringLiteral("cn=Temp Two,ou=Groups,dc=example,dc=com");
        QCOMPARE(conn.read(moved, {QStringLiteral("cn")}).getAttribute(QStringLiteral("cn"))->getStringValue(),
                 QStringLiteral("Temp Two"));
        conn.deleteEntry(moved);
        try {
            conn.deleteEntry(moved);
            QFAIL("deleted an entry twice");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 32);
        }
    }

    void ldapsAndStartTlsGiveTheServerChain_data()
    {
        QTest::addColumn<bool>("startTls");
        QTest::addColumn<QString>("host");
        QTest::newRow("ldaps 127.0.0.1") << false << "127.0.0.1";
        QTest::newRow("ldaps localhost") << false << "localhost";
        QTest::newRow("starttls 127.0.0.1") << true << "127.0.0.1";
    }
    void ldapsAndStartTlsGiveTheServerChain()
    {
        QFETCH(bool, startTls);
        QFETCH(QString, host);
        LDAPConnection conn;
        conn.connectTls(host, startTls ? slapd.port() : slapd.ldapsPort(),
                        startTls ? LDAPConnection::TlsMode::StartTls : LDAPConnection::TlsMode::Ldaps);
        QVERIFY(conn.isTLS());
        const QList<QByteArray> chain = conn.getPeerCertificateChain();
        QCOMPARE(chain.size(), 2);
        QCOMPARE(chain[0], TestPki::derOf(slapd.pki().serverCert()));
        QCOMPARE(chain[1], TestPki::derOf(slapd.pki().intermediateCert()));

        const auto verdict = TlsChainVerifier::verify(chain, {TestPki::derOf(slapd.pki().rootCaCert())}, host);
        QVERIFY2(verdict.trusted, qPrintable(verdict.reason));

        conn.bind(3, SlapdFixture::userDn(), SlapdFixture::userPassword().toUtf8());
        QCOMPARE(all(*conn.search(SlapdFixture::userDn(), LDAPConnection::SCOPE_BASE, {}, {}, false)).size(), 1);
    }

    void untrustedChainsAreRefused_data()
    {
        QTest::addColumn<bool>("unrelatedServer");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unrelated CA") << true << "127.0.0.1"
                                      << "it was not issued by a trusted certificate authority";
        QTest::newRow("other host name") << false << "ldap.example.org"
                                         << "it is not issued for the host name \"ldap.example.org\"";
    }
    void untrustedChainsAreRefused()
    {
        QFETCH(bool, unrelatedServer);
        QFETCH(QString, host);
        QFETCH(QString, reason);
        const SlapdFixture &server = unrelatedServer ? unrelated : slapd;
        LDAPConnection conn;
        conn.connectTls(QStringLiteral("127.0.0.1"), server.ldapsPort(), LDAPConnection::TlsMode::Ldaps);
        const auto verdict = TlsChainVerifier::verify(conn.getPeerCertificateChain(),
                                                      {TestPki::derOf(slapd.pki().rootCaCert())}, host);
        QVERIFY(!verdict.trusted);
        QCOMPARE(verdict.reason, reason);
        QVERIFY(!conn.isBound());
    }

    void tlsToAPlainPortFails()
    {
        LDAPConnection conn;
        try {
            conn.connectTls(slapd.host(), slapd.port(), LDAPConnection::TlsMode::Ldaps);
            QFAIL("a TLS handshake with a plain port succeeded");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 91);
            QCOMPARE(e.getLDAPErrorMessage(),
                     QStringLiteral("Unable to open a TLS connection to 127.0.0.1:%1").arg(slapd.port()));
        }
    }

    void clientCertificateAuthenticates()
    {
        LDAPConnection::TlsSettings tls;
        tls.clientCertificate = TestPki::derOf(slapd.pki().clientCert());
        tls.clientPrivateKey = keyDer(slapd.pki().clientKey());
        LDAPConnection conn;
        conn.connectTls(slapd.host(), slapd.ldapsPort(), LDAPConnection::TlsMode::Ldaps, tls);
        conn.bindSaslExternal();
        QVERIFY(conn.isBound());
        QCOMPARE(conn.getAuthenticationDN(), QStringLiteral("cn=test client,o=example test"));
    }

    void cancelBreaksOffAWaitingSearch()
    {
        // A search that the server takes long to answer: a paged search of everything with
        // a client time limit far away; cancel from another thread ends it with 88.
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB, {}, {}, false);
        conn.cancel();
        try {
            all(*results);
            // The server may have answered before the cancel: then the stream is complete.
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 88);
        }
        // The cancel ended the operation it was meant for; the next one starts clean, and so
        // does one after a cancel that came while nothing was running.
        QCOMPARE(conn.read(SlapdFixture::userDn()).getDN(), SlapdFixture::userDn());
        conn.cancel();
        QCOMPARE(conn.read(SlapdFixture::userDn()).getDN(), SlapdFixture::userDn());
    }

    void tlsSetUpIsBoundedAndCancellable_data()
    {
        QTest::addColumn<bool>("stoppedSlapd");  // else a listener that never answers
        QTest::addColumn<bool>("startTls");
        QTest::addColumn<int>("cancelAfterMs");  // -1: no cancel
        QTest::addColumn<int>("code");
        for (const bool stopped : {false, true}) {
            for (const bool startTls : {false, true}) {
                const QString name = QStringLiteral("%1, %2").arg(stopped ? QStringLiteral("stopped slapd")
                                                                          : QStringLiteral("silent listener"),
                                                                  startTls ? QStringLiteral("StartTLS")
                                                                           : QStringLiteral("ldaps"));
                QTest::newRow(qPrintable(name + QStringLiteral(", time-out"))) << stopped << startTls << -1 << 85;
                QTest::newRow(qPrintable(name + QStringLiteral(", cancel"))) << stopped << startTls << 200 << 88;
            }
        }
    }
    void tlsSetUpIsBoundedAndCancellable()
    {
        QFETCH(bool, stoppedSlapd);
        QFETCH(bool, startTls);
        QFETCH(int, cancelAfterMs);
        QFETCH(int, code);
        SilentListener silent;
        QVERIFY(silent.port() > 0);
        int port = silent.port();
        std::optional<StoppedProcess> stopped;
        if (stoppedSlapd) {
            port = startTls ? unrelated.port() : unrelated.ldapsPort();
            stopped.emplace(StoppedProcess::fromPidFile(unrelated.dir() + QStringLiteral("/slapd.pid")));
            QVERIFY(stopped->stopped());
        }

        const int timeoutMs = cancelAfterMs < 0 ? 1500 : 20000;
        LDAPConnection conn;
        conn.setConnectTimeout(timeoutMs);
        std::thread canceller;
        if (cancelAfterMs >= 0) {
            canceller = std::thread([&conn, cancelAfterMs] {
                std::this_thread::sleep_for(std::chrono::milliseconds(cancelAfterMs));
                conn.cancel();
            });
        }
        QElapsedTimer clock;
        clock.start();
        int result = 0;
        try {
            conn.connectTls(slapd.host(), port,
                            startTls ? LDAPConnection::TlsMode::StartTls : LDAPConnection::TlsMode::Ldaps);
        } catch (const LDAPException &e) {
            result = e.getResultCode();
        }
        const qint64 elapsed = clock.elapsed();
        if (canceller.joinable())
            canceller.join();
        QCOMPARE(result, code);
        QVERIFY(!conn.isConnected());
        if (cancelAfterMs < 0)
            QVERIFY2(elapsed >= timeoutMs - 50 && elapsed < timeoutMs + 1500, qPrintable(QString::number(elapsed)));
        else
            QVERIFY2(elapsed < cancelAfterMs + 1500, qPrintable(QString::number(elapsed)));
    }

    // A server that takes the connection and the requests and never answers (stopped): a
    // bind, a SASL bind and a search end with 88 soon after a cancel, whether it comes from
    // the session, from the waiting thread's CancelScope during the wait, or was there already
    // when the wait began (a cancelled job's clean-up: it ends after the scope's short grace).
    void waitsOnAStoppedServerEndSoonAfterCancel_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("cancel");
        for (const char *operation : {"bind", "sasl bind", "search"}) {
            for (const char *cancel : {"session", "scope", "scope before"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(operation), QLatin1String(cancel))))
                    << QString::fromLatin1(operation) << QString::fromLatin1(cancel);
        }
    }
    void waitsOnAStoppedServerEndSoonAfterCancel()
    {
        QFETCH(QString, operation);
        QFETCH(QString, cancel);
        LDAPConnection conn;
        if (operation == QLatin1String("sasl bind")) {
            LDAPConnection::TlsSettings tls;
            tls.clientCertificate = TestPki::derOf(unrelated.pki().clientCert());
            tls.clientPrivateKey = keyDer(unrelated.pki().clientKey());
            conn.connectTls(unrelated.host(), unrelated.ldapsPort(), LDAPConnection::TlsMode::Ldaps, tls);
        } else {
            conn.connect(unrelated.host(), unrelated.port());
        }
        StoppedProcess stopped(StoppedProcess::fromPidFile(unrelated.dir() + QStringLiteral("/slapd.pid")));
        QVERIFY(stopped.stopped());

        std::atomic<bool> flag{cancel == QLatin1String("scope before")};
        std::atomic<qint64> cancelledAt{0};
        QElapsedTimer clock;
        clock.start();
        std::thread canceller;
        if (!flag.load()) {
            canceller = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                cancelledAt = clock.elapsed();
                if (cancel == QLatin1String("session"))
                    conn.cancel();
                else
                    flag = true;
            });
        }
        int code = 0;
        {
            const CancelScope scope(&flag);
            try {
                if (operation == QLatin1String("bind")) {
                    conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
                } else if (operation == QLatin1String("sasl bind")) {
                    conn.bindSaslExternal();
                } else {
                    auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB, {}, {}, false);
                    all(*results);
                }
            } catch (const LDAPException &e) {
                code = e.getResultCode();
            }
        }
        const qint64 endedAt = clock.elapsed();
        if (canceller.joinable())
            canceller.join();
        QCOMPARE(code, 88);
        QVERIFY2(endedAt - cancelledAt.load() < 1500,
                 qPrintable(QStringLiteral("ended %1 ms after the cancel").arg(endedAt - cancelledAt.load())));
        QVERIFY(!conn.isBound());
    }

    // A reply that stops half-way through a message (the relay passes k whole messages, then
    // only the tag and length of the next): libldap reads the body with a blocking read, and
    // still the wait ends within a second of a cancel of the session or of the waiting
    // thread's scope, or at the reply silence bound with 85 naming the server, or at the
    // search's own time limit with 85 naming the server and the limit.
    void waitsOnAReplyStoppedHalfWayEnd_data()
    {
        QTest::addColumn<int>("wholeMessages");
        QTest::addColumn<QString>("end");
        for (const int k : {0, 3}) {
            for (const char *end : {"session", "scope", "silence bound", "session's silence bound", "time limit"})
                QTest::newRow(qPrintable(QStringLiteral("%1 whole, %2").arg(k).arg(QLatin1String(end))))
                    << k << QString::fromLatin1(end);
        }
    }
    void waitsOnAReplyStoppedHalfWayEnd()
    {
        QFETCH(int, wholeMessages);
        QFETCH(QString, end);
        ombrel::test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        LDAPConnection conn;
        conn.connect(relay.host(), relay.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const bool timeLimit = end == QLatin1String("time limit");
        const bool bound = end.endsWith(QLatin1String("silence bound")) || timeLimit;
        const auto limit = std::chrono::milliseconds(timeLimit ? 2000 : 1500);
        if (end == QLatin1String("silence bound")) {
            LDAPHandle::setReplySilenceLimit(limit);
        } else if (timeLimit) {
            // The search's own time limit (the session's silence bound, two minutes, is longer).
            LDAPSearchConstraints limited = conn.getSearchConstraints();
            limited.timeLimitMs = int(limit.count());
            conn.setConstraints(limited);
            conn.setReplySilenceLimit(120000);
        } else if (bound) {
            conn.setReplySilenceLimit(int(limit.count()));  // the search's own settings set no time limit
        }
        const auto unbound = qScopeGuard([] { LDAPHandle::setReplySilenceLimit(std::chrono::milliseconds(0)); });
        relay.stopInsideMessageAfter(wholeMessages);

        std::atomic<bool> flag{false};
        std::atomic<qint64> heldAt{-1};
        std::atomic<qint64> cancelledAt{-1};
        QElapsedTimer clock;
        clock.start();
        std::atomic<bool> over{false};
        std::thread canceller([&] {
            while (!relay.holding() && !over)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            heldAt = clock.elapsed();
            if (bound)
                return;
            // Long enough for the read of the body to have begun.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancelledAt = clock.elapsed();
            if (end == QLatin1String("session"))
                conn.cancel();
            else
                flag = true;
        });
        int code = 0;
        QString message;
        int entries = 0;
        {
            const CancelScope scope(&flag);
            try {
                auto results = conn.search(SlapdFixture::baseDn(), LDAPConnection::SCOPE_SUB, {}, {}, false);
                while (results->hasMore()) {
                    results->next();
                    ++entries;
                }
            } catch (const LDAPException &e) {
                code = e.getResultCode();
                message = e.message();
            }
        }
        const qint64 endedAt = clock.elapsed();
        over = true;
        canceller.join();
        QVERIFY(relay.holding());
        QCOMPARE(entries, wholeMessages);
        if (timeLimit) {
            // Reckoned from the start of the search, whatever came before the reply stopped.
            QCOMPARE(code, 85);
            QCOMPARE(message, QStringLiteral("LDAP Timeout: the time limit of 2 s was reached on the server 127.0.0.1:%1")
                                  .arg(relay.port()));
            QVERIFY2(endedAt >= limit.count() - 100 && endedAt < limit.count() + 1000,
                     qPrintable(QStringLiteral("ended after %1 ms").arg(endedAt)));
        } else if (bound) {
            QCOMPARE(code, 85);
            QCOMPARE(message, QStringLiteral("The server ldap://127.0.0.1:%1 stopped answering: no reply within 1500 milliseconds")
                                  .arg(relay.port()));
            QVERIFY2(endedAt - heldAt.load() >= limit.count() - 200 && endedAt - heldAt.load() < limit.count() + 1000,
                     qPrintable(QStringLiteral("ended %1 ms after the reply stopped").arg(endedAt - heldAt.load())));
        } else {
            QCOMPARE(code, 88);
            QVERIFY2(endedAt - cancelledAt.load() < 1000,
                     qPrintable(QStringLiteral("ended %1 ms after the cancel").arg(endedAt - cancelledAt.load())));
        }
    }

    // The test relay's late server, which the tests of races between a write's answer and the
    // user's next click stand on: every answer comes whole and in order, just not before the
    // delay (a lower bound only, which load can never break).
    void lateServerAnswersWholeAndInOrder()
    {
        ombrel::test::LdapRelay relay(slapd.host(), slapd.port());
        QString error;
        QVERIFY2(relay.start(&error), qPrintable(error));
        relay.delayAnswers(300, 400);
        LDAPConnection conn;
        conn.connect(relay.host(), relay.port());
        QElapsedTimer clock;
        clock.start();
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        QVERIFY(clock.elapsed() >= 300);
        auto results = conn.search(QStringLiteral("ou=People,dc=example,dc=com"), LDAPConnection::SCOPE_ONE,
                                   QStringLiteral("(objectClass=person)"), {QStringLiteral("cn")}, false);
        QCOMPARE(all(*results).size(), 13);
        QVERIFY(clock.elapsed() >= 600);
    }
    // An idle connection that the server (or a firewall) reset: the request that meets the
    // reset fails with 91, and so does every request after it, at once and naming the server,
    // with nothing written into the dead socket (libldap opens no new connection either). In a
    // child with SIGPIPE at its default, where one such write ends the process.
    void requestsAfterAResetFailAndTheProcessLives()
    {
        FaultyLdapServer server(FaultyLdapServer::After::Reset);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kResetChild), QString::number(server.port())});
        QVERIFY(child.waitForFinished(30000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the child was ended by a signal; it said: ") + out));
        QCOMPARE(child.exitCode(), 0);
        const QString lost = QStringLiteral("91 Connect Error: The connection to 127.0.0.1:%1 was lost").arg(server.port());
        QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("search ") + lost, QStringLiteral("search ") + lost,
                              QStringLiteral("modify ") + lost, QStringLiteral("connected: no")}));
        QCOMPARE(server.answered(), 1);
    }

    // Values larger than the socket buffers pass the bounded write whole, in plain LDAP and
    // inside TLS, where the write layer carries the TLS records.
    void largeValuesReachTheServerWhole_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain") << false;
        QTest::newRow("ldaps") << true;
    }
    void largeValuesReachTheServerWhole()
    {
        QFETCH(bool, tls);
        LDAPConnection conn;
        if (tls)
            conn.connectTls(slapd.host(), slapd.ldapsPort(), LDAPConnection::TlsMode::Ldaps);
        else
            conn.connect(slapd.host(), slapd.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        QByteArray value(3 * 1024 * 1024, '\0');
        for (qsizetype i = 0; i < value.size(); ++i)
            value[i] = char((i * 7 + i / 4096) & 0xff);
        const QString dn = SlapdFixture::userDn();
        conn.modify(dn, {LDAPModification(LDAPModification::REPLACE, LDAPAttribute(QStringLiteral("jpegPhoto"), QList<QByteArray>{value}))});
        const auto removePhoto = qScopeGuard([&] {
            conn.modify(dn, {LDAPModification(LDAPModification::DELETE, LDAPAttribute(QStringLiteral("jpegPhoto"), QList<QByteArray>{}))});
        });
        const LDAPEntry read = conn.read(dn, {QStringLiteral("jpegPhoto")});
        QVERIFY(read.getAttribute(QStringLiteral("jpegPhoto")));
        QVERIFY(read.getAttribute(QStringLiteral("jpegPhoto"))->getByteValueArray().value(0) == value);
    }

    // A server that answered the bind and then reads nothing: a modify of a 16 MB value fills
    // both socket buffers and the write blocks. It still ends within a second of a cancel of
    // the session or of the writing thread's scope, or of a disconnect from another thread
    // (which returns at once itself), and at the silence bound with 85 naming the server. The
    // request was cut half-way, so the session is lost: the next request fails at once.
    void writesToAServerThatReadsNothingEnd_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("next");
        const QString lost = QStringLiteral("91 Connect Error: The connection to 127.0.0.1:%1 was lost");
        QTest::newRow("session cancel") << "session" << 88 << lost;
        QTest::newRow("scope cancel") << "scope" << 88 << lost;
        QTest::newRow("disconnect") << "disconnect" << 91 << "91 Connection closed: ";
        QTest::newRow("silence bound") << "silence bound" << 85 << lost;
        QTest::newRow("session's silence bound") << "session's silence bound" << 85 << lost;
    }
    void writesToAServerThatReadsNothingEnd()
    {
        QFETCH(QString, end);
        QFETCH(int, code);
        QFETCH(QString, next);
        FaultyLdapServer server(FaultyLdapServer::After::StopReading);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        LDAPConnection conn;
        conn.connect(server.host(), server.port());
        conn.bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        const bool bound = end.endsWith(QLatin1String("silence bound"));
        const auto limit = std::chrono::milliseconds(1500);
        if (end == QLatin1String("silence bound"))
            LDAPHandle::setReplySilenceLimit(limit);
        else if (bound)
            conn.setReplySilenceLimit(int(limit.count()));
        const auto unbound = qScopeGuard([] { LDAPHandle::setReplySilenceLimit(std::chrono::milliseconds(0)); });

        std::atomic<bool> flag{false};
        std::atomic<qint64> endedAt{-1};
        QElapsedTimer clock;
        clock.start();
        int failure = 0;
        QString message;
        std::thread writer([&] {
            const CancelScope scope(&flag);
            const QByteArray photo(16 * 1024 * 1024, 'x');
            try {
                conn.modify(SlapdFixture::userDn(), {LDAPModification(LDAPModification::REPLACE,
                                                                      LDAPAttribute(QStringLiteral("jpegPhoto"), QList<QByteArray>{photo}))});
            } catch (const LDAPException &e) {
                failure = e.getResultCode();
                message = e.message();
            }
            endedAt = clock.elapsed();
        });
        qint64 cancelledAt = -1;
        qint64 disconnectTook = -1;
        if (!bound) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            cancelledAt = clock.elapsed();
            if (end == QLatin1String("session")) {
                conn.cancel();
            } else if (end == QLatin1String("scope")) {
                flag = true;
            } else {
                QElapsedTimer closing;
                closing.start();
                conn.disconnect();
                disconnectTook = closing.elapsed();
            }
        }
        // A generous ceiling, so that a write that never ends fails the test instead of hanging it.
        for (int i = 0; i < 1000 && endedAt.load() < 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool ended = endedAt.load() >= 0;
        if (!ended)
            conn.disconnect();
        writer.join();
        QVERIFY2(ended, "the write did not end");
        QCOMPARE(failure, code);
        if (bound) {
            QCOMPARE(message, QStringLiteral("The server ldap://127.0.0.1:%1 stopped answering: no reply within 1500 milliseconds")
                                  .arg(server.port()));
            QVERIFY2(endedAt.load() >= limit.count() - 100 && endedAt.load() < limit.count() + 1000,
                     qPrintable(QStringLiteral("ended after %1 ms").arg(endedAt.load())));
        } else {
            QVERIFY2(endedAt.load() - cancelledAt < 1000,
                     qPrintable(QStringLiteral("ended %1 ms after the %2").arg(endedAt.load() - cancelledAt).arg(end)));
        }
        if (disconnectTook >= 0)
            QVERIFY2(disconnectTook < 1000, qPrintable(QStringLiteral("the disconnect took %1 ms").arg(disconnectTook)));
        QVERIFY(!conn.isConnected());
        QElapsedTimer again;
        again.start();
        QCOMPARE(outcomeOf([&] { conn.read(SlapdFixture::userDn()); }),
                 next.contains(QLatin1String("%1")) ? next.arg(server.port()) : next);
        QVERIFY(again.elapsed() < 100);
    }

    void disconnectedSessionFailsWithConnectError()
    {
        LDAPConnection conn;
        conn.connect(slapd.host(), slapd.port());
        conn.disconnect();
        QVERIFY(!conn.isConnected());
        try {
            conn.read(SlapdFixture::userDn());
            QFAIL("read over a closed session");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 91);
        }
    }

    void sessionsWorkFromManyThreads()
    {
        LDAPConnection shared;
        shared.connect(slapd.host(), slapd.port());
        std::atomic<int> found{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 20; ++i)
                    found += all(*shared.search(QStringLiteral("ou=People,dc=example,dc=com"),
                                                LDAPConnection::SCOPE_ONE, {}, {QStringLiteral("1.1")}, false))
                                 .size();
            });
        }
        // Meanwhile another thread changes the session's settings and reads its state.
        std::atomic<bool> searching{true};
        std::thread settings([&] {
            LDAPSearchConstraints constraints;
            for (int i = 0; searching.load(); ++i) {
                constraints.maxResults = 1000 + i % 7;
                constraints.controls = {ombrel::ldap::LDAPControl{QStringLiteral("1.2.3.%1").arg(i % 5), false, {}}};
                shared.setConstraints(constraints);
                (void)shared.getSearchConstraints().maxResults;
                (void)shared.isBound();
                (void)shared.getAuthenticationDN();
            }
        });
        for (auto &t : threads)
            t.join();
        searching = false;
        settings.join();
        QCOMPARE(found.load(), 8 * 20 * 13);
    }

    // Two threads on one handle: while one waits for a reply that does not come, the other's
    // requests go out and their replies reach it at once. The waiting thread must not hold the
    // handle through its wait, nor keep a reply it read for the other one queued until its own
    // wait ends: each round trip would then take a slice of that wait (100 ms).
    void aWaitingThreadLeavesTheHandleToTheOthers()
    {
        LDAP *ld = nullptr;
        const QByteArray uri = QStringLiteral("ldap://%1:%2").arg(slapd.host()).arg(slapd.port()).toUtf8();
        QCOMPARE(ldap_initialize(&ld, uri.constData()), LDAP_SUCCESS);
        int version = LDAP_VERSION3;
        ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
        LDAPHandle handle(ld);
        const quint64 epoch = handle.currentEpoch();
        const auto roundTrip = [&] {
            int msgid = 0;
            {
                QMutexLocker lock(&handle.mutex);
                handle.startRequestLocked(epoch);
                char noAttributes[] = "1.1";
                char *attributes[] = {noAttributes, nullptr};
                QCOMPARE(ldap_search_ext(handle.ld, "", LDAP_SCOPE_BASE, "(objectClass=*)", attributes, 0, nullptr,
                                         nullptr, nullptr, 0, &msgid),
                         LDAP_SUCCESS);
            }
            handle.parseResult(handle.waitFor(msgid, true, LDAPHandle::Clock::time_point::max(), epoch));
        };
        roundTrip();  // connected before the other thread waits

        // A message id no request has: its wait lasts until the cancel below.
        std::atomic<int> waitEnded{-1};
        std::thread waiting([&] {
            try {
                ldap_msgfree(handle.waitFor(9999, true, LDAPHandle::Clock::time_point::max(), epoch));
                waitEnded = 0;
            } catch (const LDAPException &e) {
                waitEnded = e.getResultCode();
            }
        });
        const auto joined = qScopeGuard([&] {
            if (waiting.joinable()) {
                handle.cancel();
                waiting.join();
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 50; ++i)
            roundTrip();
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 1000, qPrintable(QStringLiteral("50 round trips took %1 ms").arg(elapsed)));
        QCOMPARE(waitEnded.load(), -1);  // still waiting: the replies were not its own
        handle.cancel();
        waiting.join();
        QCOMPARE(waitEnded.load(), int(LDAPException::USER_CANCELLED));
    }

    // A session closed by another thread while searches and writes run on it: every operation
    // in progress ends with an exception (connect error for the closed handle), never a crash
    // inside the LDAP library. Repeated, since the close lands at a different step each time.
    void closeWhileOperationsRunFailsThem()
    {
        for (int round = 0; round < 40; ++round) {
            LDAPConnection shared;
            shared.connect(slapd.host(), slapd.port());
            std::atomic<int> ended{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t) {
                threads.emplace_back([&] {
                    try {
                        for (int i = 0; i < 50; ++i)
                            all(*shared.search(QStringLiteral("dc=example,dc=com"), LDAPConnection::SCOPE_SUB, {},
                                               {QStringLiteral("*")}, false));
                    } catch (const LDAPException &) {
                    }
                    ++ended;
                });
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 10)));
            shared.disconnect();
            for (auto &t : threads)
                t.join();
            QCOMPARE(ended.load(), 4);
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], kResetChild) == 0)
        return requestsAfterReset(argc, argv);
    QCoreApplication app(argc, argv);
    tst_LDAPConnection test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_LDAPConnection.moc"
