// test-labels: unit
// LDAPException's codes and texts, and the one base that every exception of the program has.
#include "asn1/ASN1Exception.h"
#include "cert/KeyStoreException.h"
#include "cert/SSLException.h"
#include "certhelpers/CertificateException.h"
#include "certhelpers/QorvBase64EncodingException.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "parser/PersistentDocument.h"
#include "progressmonitor/InterruptedException.h"
#include "sql/SQLException.h"
#include "util/SettingsFormatException.h"
#include "util/encrypter/EncrypterException.h"

#include <ldap.h>

#include <QTcpServer>
#include <QtTest>

using ombrel::ldap::LDAPException;
using ombrel::util::OmbrelException;

namespace {

// What a handler that catches the base sees of a thrown exception.
template<typename E>
std::pair<QString, QString> caughtAsBase(const E &thrown)
{
    // A non-void function cannot use QCOMPARE or QVERIFY, since on failure they return without a
    // value. The outcome goes back as a pair, and the caller compares it.
    try {
        // Throws a copy whose type is E. The handler below matches only if E derives publicly from
        // OmbrelException; any other type leaves this function uncaught and fails the test.
        throw thrown;
    } catch (const OmbrelException &e) {
        // The bytes of what() must be the UTF-8 form of the full text. A mismatch takes the place
        // of the message, so the caller's comparison fails and prints the reason.
        if (QString::fromUtf8(e.what()) != e.fullText())
            return {QStringLiteral("what() differs"), e.fullText()};
        return {e.message(), e.fullText()};
    }
}

} // namespace

// Covers how a result code becomes a message, how the full text is put together, and what handlers
// of the common base see. The data-driven tests work without a server; only the closed-port test
// uses the network, on the loopback address.
class tst_LDAPException : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mapsClientCodes_data()
    {
        QTest::addColumn<int>("libldap");
        QTest::addColumn<int>("mapped");
        QTest::addColumn<QString>("text");
        // libldap's own failures are negative numbers, while the codes of the protocol start at 0.
        // Two different failures, server down and connect error, share the one mapped code 91.
        QTest::newRow("server down") << LDAP_SERVER_DOWN << 91 << "Connect Error";
        QTest::newRow("connect error") << LDAP_CONNECT_ERROR << 91 << "Connect Error";
        QTest::newRow("timeout") << LDAP_TIMEOUT << 85 << "LDAP Timeout";
        QTest::newRow("filter") << LDAP_FILTER_ERROR << 87 << "Filter Error";
        // Codes a server sends pass through the mapping unchanged, so both columns hold the same
        // number.
        QTest::newRow("invalid credentials") << 49 << 49 << "Invalid Credentials";
        QTest::newRow("no such object") << 32 << 32 << "No Such Object";
        QTest::newRow("size limit") << 4 << 4 << "Sizelimit Exceeded";
        // A negative code without a mapping of its own must still give a valid result code, here
        // 80, and not leak out as -99.
        QTest::newRow("unknown client code") << -99 << 80 << "Other";
    }
    void mapsClientCodes()
    {
        QFETCH(int, libldap);
        QFETCH(int, mapped);
        QFETCH(QString, text);
        QCOMPARE(LDAPException::fromLibldapCode(libldap), mapped);
        // Built from the code alone, so getMessage() has to fall back to the code's text.
        LDAPException e(mapped);
        QCOMPARE(e.getResultCode(), mapped);
        QCOMPARE(e.getMessage(), text);
    }

    // The full text names the result code once, then the server's message and the matched DN,
    // each once, however the message was composed.
    void fullText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("matchedDn");
        QTest::addColumn<QString>("full");
        QTest::newRow("code text, server message, matched DN")
            << 32 << QString() << "no entry" << "dc=example,dc=com"
            << "No Such Object (32)\nServer Message: no entry\nMatched DN: dc=example,dc=com";
        // Absent parts leave no empty "Server Message:" or "Matched DN:" line behind.
        QTest::newRow("code text alone") << 68 << QString() << QString() << QString() << "Entry Already Exists (68)";
        // A message that does not mention the code's text gets both the number and that text:
        // "Bind refused" becomes "Bind refused (49) Invalid Credentials".
        QTest::newRow("own message") << 49 << "Bind refused" << "bad password" << QString()
                                     << "Bind refused (49) Invalid Credentials\nServer Message: bad password";
        // Here the message already ends in "Connect Error", the text of 91, so only the number is
        // added.
        QTest::newRow("own message ending in the code text")
            << 91 << "The TLS connection could not be set up: Connect Error" << QString() << QString()
            << "The TLS connection could not be set up: Connect Error (91)";
        // The number belongs at the end of the first line, before the server message that the text
        // already holds. That server message is also passed separately and must not be added a
        // second time.
        QTest::newRow("own message holding the server message")
            << 91 << "The TLS connection could not be set up: Connect Error\nServer Message: Unable to open"
            << "Unable to open" << QString()
            << "The TLS connection could not be set up: Connect Error (91)\nServer Message: Unable to open";
    }
    void fullText()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, server);
        QFETCH(QString, matchedDn);
        QFETCH(QString, full);
        // A null message, not merely an empty one, selects the constructor. withMessage is given
        // no matched DN, so a row with its own message must leave that column null or its value
        // would go unused.
        const LDAPException e = message.isNull() ? LDAPException(code, server, matchedDn)
                                                 : LDAPException::withMessage(code, message, server);
        QCOMPARE(e.toString(), full);
        QCOMPARE(QString::fromUtf8(e.what()), e.toString());
    }

    // A connect to a port where nothing listens: the library's failure as users read it.
    void closedPortIsOneConnectError()
    {
        // Listening without a port number lets the system pick a free one. Closing the listener
        // then leaves a port that was just valid and now refuses connections.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        ombrel::ldap::LDAPConnection connection;
        try {
            // The refusal may come from either call, so both stand in the try block; QFAIL is
            // reached only if both return.
            connection.connect(QStringLiteral("127.0.0.1"), port);
            connection.bind(3, QString(), QByteArray());
            QFAIL("connected to a closed port");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), 91);
            QVERIFY2(e.toString().startsWith(e.getMessage() + QStringLiteral(" (91)")), qPrintable(e.toString()));
            QCOMPARE(e.toString().count(QStringLiteral("Connect Error")), 1);
        }
    }

    void everyExceptionHasTheOneBase()
    {
        using Texts = std::pair<QString, QString>;
        // The accented letter makes the what() comparison meaningful: plain ASCII would pass in
        // nearly any encoding.
        const QString m = QStringLiteral("m \u00e9");
        QCOMPARE(caughtAsBase(ombrel::asn1::ASN1Exception(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::cert::KeyStoreException(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::cert::SSLException(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::certhelpers::CertificateException(m)), Texts(m, m));
        // The second argument must show up in neither text.
        QCOMPARE(caughtAsBase(ombrel::certhelpers::QorvBase64EncodingException(m, QStringLiteral("c"))), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::parser::PersistentDocument::FileError(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::progressmonitor::InterruptedException(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::sql::SQLException(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::util::SettingsFormatException(m)), Texts(m, m));
        QCOMPARE(caughtAsBase(ombrel::util::encrypter::EncrypterException(
                     ombrel::util::encrypter::EncrypterException::Kind::Protection, m)),
                 Texts(m, m));
        // A directory failure: the message is what users see, the full text what a log shows.
        const LDAPException ldap = LDAPException::withMessage(49, m, QStringLiteral("bad password"));
        // The one type here whose two texts differ: the message stays m, while the full text adds
        // "(49) Invalid Credentials" and the server's line.
        QCOMPARE(caughtAsBase(ldap), Texts(m, ldap.toString()));
        QCOMPARE(ombrel::util::messageOf(ldap), m);
        // messageOf also takes exceptions outside the program's hierarchy and then gives their
        // what() text.
        QCOMPARE(ombrel::util::messageOf(std::runtime_error("plain")), QStringLiteral("plain"));
    }

    void ownMessageReplacesCodeText()
    {
        // 91 would read "Connect Error" by itself; a message of its own replaces that text but
        // leaves the code as it was.
        const auto e = LDAPException::withMessage(91, QStringLiteral("Password must be specified"));
        QCOMPARE(e.getMessage(), QStringLiteral("Password must be specified"));
        QCOMPARE(e.getResultCode(), 91);
    }
};

QTEST_GUILESS_MAIN(tst_LDAPException)
#include "tst_LDAPException.moc"
