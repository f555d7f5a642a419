// test-labels: unit
#include "ldap/LDAPException.h"

#include <ldap.h>

#include <QtTest>

using ombrel::ldap::LDAPException;

class tst_LDAPException : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mapsClientCodes_data()
    {
        QTest::addColumn<int>("libldap");
        QTest::addColumn<int>("mapped");
        QTest::addColumn<QString>("text");
        QTest::newRow("server down") << LDAP_SERVER_DOWN << 91 << "Connect Error";
        QTest::newRow("connect error") << LDAP_CONNECT_ERROR << 91 << "Connect Error";
        QTest::newRow("timeout") << LDAP_TIMEOUT << 85 << "LDAP Timeout";
        QTest::newRow("filter") << LDAP_FILTER_ERROR << 87 << "Filter Error";
        QTest::newRow("invalid credentials") << 49 << 49 << "Invalid Credentials";
        QTest::newRow("no such object") << 32 << 32 << "No Such Object";
        QTest::newRow("size limit") << 4 << 4 << "Sizelimit Exceeded";
        QTest::newRow("unknown client code") << -99 << 80 << "Other";
    }
    void mapsClientCodes()
    {
        QFETCH(int, libldap);
        QFETCH(int, mapped);
        QFETCH(QString, text);
        QCOMPARE(LDAPException::fromLibldapCode(libldap), mapped);
        LDAPException e(mapped);
        QCOMPARE(e.getResultCode(), mapped);
        QCOMPARE(e.getMessage(), text);
    }

    void fullTextCarriesServerMessageAndMatchedDn()
    {
        LDAPException e(32, QStringLiteral("no entry"), QStringLiteral("dc=example,dc=com"));
        QCOMPARE(e.toString(),
                 QStringLiteral("LDAPException: No Such Object (32) No Such Object\n"
                                "LDAPException: Server Message: no entry\n"
                                "LDAPException: Matched DN: dc=example,dc=com"));
        QCOMPARE(QString::fromUtf8(e.what()), e.toString());
    }

    void ownMessageReplacesCodeText()
    {
        const auto e = LDAPException::withMessage(91, QStringLiteral("Password must be specified"));
        QCOMPARE(e.getMessage(), QStringLiteral("Password must be specified"));
        QCOMPARE(e.getResultCode(), 91);
    }
};

QTEST_GUILESS_MAIN(tst_LDAPException)
#include "tst_LDAPException.moc"
