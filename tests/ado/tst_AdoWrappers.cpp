// The automation wrappers without a directory: a reference moves into the wrapper built from
// it, released and detached references are refused, members the program does not serve fail
// with "not supported", and the command text of the controller query is read as a search.
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/DirectoryObjects.h"
#include "ado/Recordset.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel::ado;

class tst_AdoWrappers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static int hresultOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const ComFailException &e) {
            return e.getHResult();
        }
        return 0;
    }

private Q_SLOTS:
    void initTestCase() { qputenv("KRB5CCNAME", ("FILE:" + dir.filePath("empty-cache")).toUtf8()); }

    void testReferenceMoves()
    {
        Dispatch source(objects::create("ADODB.Connection"));
        Connection connection(source);
        QVERIFY(!source.isAttached());
        QVERIFY(hresultOf([&] { source.get("Provider"); }) != 0);
        connection.setProvider("ADsDSOObject");
        QCOMPARE(connection.getProvider(), "ADsDSOObject");
        connection.safeRelease();
        QVERIFY(hresultOf([&] { connection.getProvider(); }) != 0);
    }

    void testUnsupportedMembers()
    {
        Connection connection;
        QCOMPARE(hresultOf([&] { connection.getVersion(); }), ComFailException::notSupported);
        Command command;
        QCOMPARE(hresultOf([&] { command.getPrepared(); }), ComFailException::notSupported);
        QVERIFY(hresultOf([] { objects::create("ADODB.Stream"); }) != 0);
        try {
            connection.Cancel();
            QFAIL("Cancel is not served");
        } catch (const ComFailException &e) {
            QCOMPARE(e.message(), "The method call of \"Cancel\" is not supported by this program's directory layer");
        }
    }

    // Without a ticket and without a session the provider cannot open; another provider
    // is refused by name.
    void testOpenNeedsADirectory()
    {
        Connection connection;
        connection.setProvider("MSDASQL");
        QVERIFY(hresultOf([&] { connection.Open(); }) != 0);
        connection.setProvider("ADsDSOObject");
        try {
            connection.Open();
            QFAIL("no directory to open");
        } catch (const ComFailException &e) {
            QVERIFY2(e.message().contains("kinit"), qPrintable(e.message()));
        }
    }

    void testCommandText()
    {
        const auto q = objects::parseCommandText(
            "SELECT ADsPath FROM 'LDAP://CN=Configuration,DC=example,DC=test' WHERE objectClass='nTDSDSA'");
        QCOMPARE(q.base, "CN=Configuration,DC=example,DC=test");
        QCOMPARE(q.filter, "(objectClass=nTDSDSA)");
        QCOMPARE(q.attributes, QStringList{"ADsPath"});
        QCOMPARE(objects::parseCommandText("SELECT cn FROM 'LDAP://dc=x' WHERE cn='a*(b)'").filter,
                 "(cn=a\\2a\\28b\\29)");
        QVERIFY(hresultOf([] { objects::parseCommandText("DELETE FROM x"); }) != 0);
    }
};

QTEST_GUILESS_MAIN(tst_AdoWrappers)
#include "tst_AdoWrappers.moc"
