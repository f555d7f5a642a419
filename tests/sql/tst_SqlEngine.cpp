// test-labels: ldap
// Every statement kind run against a real slapd, its effect read back with ldapsearch.
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/JdbcLdapDelete.h"
#include "sql/JdbcLdapDriver.h"
#include "sql/JdbcLdapInsert.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/JdbcLdapStatement.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/JdbcLdapUpdateEntry.h"
#include "sql/JndiLdapConnection.h"
#include "sql/LdapResultSet.h"
#include "sql/ObjRS.h"
#include "sql/SQLNamingException.h"
#include "sql/SqlTimeContext.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace ombrel::sql;
using ombrel::ldap::LDAPConnection;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::test::SlapdFixture;

// Runs the SQL engine against one live slapd and checks each effect through ldapsearch, so the
// engine's own reading is not its only witness. Most slots share the connection "con", whose
// default scope and base complete the short statements; slots that need other options or no server
// build their own connection. Entries live in a separate subtree per slot, or are deleted at the
// end of the slot, because later slots count what lies under ou=People.
class tst_SqlEngine : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    // HOME points here for the whole run, so what the program keeps under the home directory stays
    // out of the real one. The directory is removed with the test object.
    std::unique_ptr<QTemporaryDir> home;
    std::shared_ptr<LDAPConnection> session;
    // Statements take this as a raw pointer, so it has to outlive them; as a member it outlasts
    // the statements local to a slot.
    std::unique_ptr<JndiLdapConnection> con;

    // The values of an attribute of an entry, as ldapsearch reads them (sorted).
    QStringList values(const QString &dn, const QString &attribute) const
    {
        // Switching off LDIF wrapping keeps each value on one line, which the line-by-line parsing
        // below depends on. The base scope restricts the answer to the entry itself.
        const auto r = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-o"), QStringLiteral("ldif-wrap=no"),
                                         QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base"),
                                         QStringLiteral("(objectClass=*)"), attribute});
        QStringList out;
        for (const QByteArray &line : r.out.split('\n')) {
            // LDIF writes plain values after one colon and base64 values after two. "sn:: ..."
            // does not start with "sn: ", so the two prefixes cannot match the same line. The
            // attribute name is compared with its case.
            const QByteArray prefix = attribute.toUtf8() + ": ";
            const QByteArray b64 = attribute.toUtf8() + ":: ";
            if (line.startsWith(prefix))
                out << QString::fromUtf8(line.mid(prefix.size()));
            else if (line.startsWith(b64))
                out << QString::fromUtf8(QByteArray::fromBase64(line.mid(b64.size())));
        }
        // LDAP gives the values of an attribute no order, so they are sorted before a test
        // compares them.
        out.sort();
        return out;
    }
    QStringList dnsBelow(const QString &base, const QString &scope, const QString &filter) const
    {
        // Asking for "1.1" returns no attributes, which leaves the DN lines as the lines to parse.
        const auto r = slapd.ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-o"), QStringLiteral("ldif-wrap=no"),
                                         QStringLiteral("-b"), base, QStringLiteral("-s"), scope, filter,
                                         QStringLiteral("1.1")});
        QStringList out;
        for (const QByteArray &line : r.out.split('\n')) {
            if (line.startsWith("dn: "))
                out << QString::fromUtf8(line.mid(4));
            else if (line.startsWith("dn:: "))
                out << QString::fromUtf8(QByteArray::fromBase64(line.mid(5)));
        }
        // Sorted in the same case-insensitive way as the list it is compared with in
        // selectReturnsWhatLdapsearchReturns.
        out.sort(Qt::CaseInsensitive);
        return out;
    }
    // A base search on a missing entry prints no DN line, so an empty list means the entry is not
    // there.
    bool exists(const QString &dn) const { return !dnsBelow(dn, QStringLiteral("base"), QStringLiteral("(objectClass=*)")).isEmpty(); }
    // Adds ou=<ou> with the people cn=t0, cn=t1 and so on below it. addTree("Upd", 3) gives four
    // entries: the unit and t0 to t2. A failed check in here returns to the caller, which goes on,
    // though the slot is marked as failed.
    void addTree(const QString &ou, int users)
    {
        QByteArray ldif = "dn: ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: organizationalUnit\nou: " + ou.toUtf8() + "\n\n";
        for (int i = 0; i < users; ++i) {
            const QByteArray n = QByteArray::number(i);
            ldif += "dn: cn=t" + n + ",ou=" + ou.toUtf8() + ",dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: t" + n + "\nsn: s" + n + "\n\n";
        }
        const auto r = slapd.ldapadd(ldif);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }
    // Gives back the message of an SQLException as a value to compare. Exceptions that are not
    // SQLExceptions pass through. The marker text makes a missing failure readable in the
    // comparison.
    QString errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const SQLException &e) {
            return e.getMessage();
        }
        return QStringLiteral("<no error>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<QTemporaryDir>();
        // Set before the server and the session are started, so nothing this test starts has read
        // the old HOME.
        qputenv("HOME", home->path().toLocal8Bit());
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        session = ombrel::test::administratorSession(slapd);
        con = std::make_unique<JndiLdapConnection>(session);
        // Applies to statements that name no scope. A prefix such as "oneLevelScope;" in the
        // statement text overrides it.
        con->setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
        // Completes a relative base: "ou=People" in a statement searches
        // ou=People,dc=example,dc=com.
        con->setBaseDN(SlapdFixture::baseDn());
        con->setConnectionName(QStringLiteral("slapd"));
        SqlTimeContext context = SqlTimeContext::programDefault();
        // The engine's clock stands still at 10:20:30, one hour ahead of UTC (the offset is in
        // seconds). historyRowRecordsEveryRun relies on it for the time "10:20".
        context.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30), QTimeZone(3600)); };
        SqlTimeContext::install(context);
    }
    // The context is installed for the whole process, so it is put back after the last slot.
    void cleanupTestCase() { SqlTimeContext::reset(); }

    void selectReturnsWhatLdapsearchReturns()
    {
        JdbcLdapStatement statement(con.get());
        // The scope stands before the semicolon, and LIKE's percent sign becomes the filter's
        // asterisk. The comma in 'Smith, John' must stay part of the value and not split the
        // condition.
        LdapResultSet &rs = statement.executeQuery(
            QStringLiteral("select dn, uid, mail from oneLevelScope;ou=People where mail like 'user0%' or cn='Smith, John'"));
        QStringList dns;
        while (rs.next())
            dns << rs.getString(QStringLiteral("DN"));
        dns.sort(Qt::CaseInsensitive);
        QCOMPARE(dns, dnsBelow(QStringLiteral("ou=People,dc=example,dc=com"), QStringLiteral("one"),
                               QStringLiteral("(|(mail=user0*)(cn=Smith, John))")));
        // The fixed number keeps two empty lists from passing as equal.
        QCOMPARE(dns.size(), 10);
        QCOMPARE(rs.getColumnName(1), QStringLiteral("DN"));

        // "select dn" asks for no attributes: the DN is the only column.
        LdapResultSet &onlyDn = statement.executeQuery(QStringLiteral("select dn from objectScope;uid=user01,ou=People"));
        QVERIFY(onlyDn.next());
        QCOMPARE(onlyDn.getColumnCount(), 1);
        QCOMPARE(onlyDn.getString(1), QStringLiteral("uid=user01,ou=People,dc=example,dc=com"));
        QVERIFY(!onlyDn.next());
    }

    // First shows that a plain search on the session is refused because of the control, then that
    // an engine built on the same session gets its row. Without the first half, a server that
    // ignored the control would let the second half pass for the wrong reason.
    void sessionControlsNeverReachTheServer()
    {
        // A critical control the server does not know (a report marker, say) on the
        // session's own settings: the engine's searches send only their own controls.
        auto marked = std::make_shared<LDAPConnection>();
        marked->connect(slapd.host(), slapd.port());
        auto constraints = marked->getSearchConstraints();
        // The "true" marks the control as critical. A server that does not know a critical control
        // must refuse the operation, with result code 12.
        constraints.controls = {ombrel::ldap::LDAPControl{QStringLiteral("1.3.6.1.4.1.99999.1"), true, {}}};
        marked->setConstraints(constraints);
        bool refused = false;
        try {
            auto raw = marked->search(QStringLiteral("dc=example,dc=com"), 0, QStringLiteral("(objectClass=*)"), {}, false);
            // The results are read to the end because the refusal may arrive with them and not
            // from the call that starts the search.
            while (raw->hasMore())
                raw->next();
        } catch (const ombrel::ldap::LDAPException &e) {
            refused = e.getResultCode() == 12;
        }
        QVERIFY(refused);  // the server would refuse it
        JndiLdapConnection engine(marked);
        engine.setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
        engine.setMaxSizeLimit(-1);
        engine.setMaxTimeLimit(-1);
        JdbcLdapStatement statement(&engine);
        // This connection has no base set, so the statement spells out the full DN.
        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select uid from ou=People,dc=example,dc=com where uid=user01"));
        QVERIFY(rs.next());
    }

    void orderBySendsACriticalSortControl()
    {
        JdbcLdapStatement statement(con.get());
        // The leading minus asks for descending order, and the text after the colon names the
        // matching rule. The order is given by the alias surname, which is also the column name
        // used to read the rows.
        LdapResultSet &rs = statement.executeQuery(
            QStringLiteral("select sn as surname from oneLevelScope;ou=People where uid=* order by -surname:caseIgnoreOrderingMatch"));
        QStringList names;
        while (rs.next())
            names << rs.getString(QStringLiteral("surname"));
        QStringList expected = names;
        // The expected list is the received one sorted again, so it checks the order and not which
        // rows came; the size of 12 covers that.
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) > 0;
        });
        QCOMPARE(names.size(), 12);
        QCOMPARE(names, expected);

        SlapdFixture unsorted;
        SlapdFixture::Options options;
        // A server without the sort control must refuse the critical control with code 12. If the
        // engine sent it as non-critical, the rows would come back unsorted and QFAIL would report
        // it.
        options.serverSideSort = false;
        options.onlineData.clear();
        QString error;
        QVERIFY2(unsorted.start(options, &error), qPrintable(error));
        auto other = std::make_shared<LDAPConnection>();
        other->connect(unsorted.host(), unsorted.port());
        JndiLdapConnection plain(other);
        plain.setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
        JdbcLdapSelect select;
        select.init(&plain, QStringLiteral("select cn from ou=People,dc=example,dc=com order by -cn"));
        // The refusal may surface when the query starts, as the engine's exception, or while the
        // results are read, as the session's. Both count, and both carry the server's code.
        try {
            auto results = select.executeQuery();
            while (results->hasMore())
                results->next();
            QFAIL("the server sorted");
        } catch (const SQLNamingException &e) {
            QCOMPARE(e.getErrorCode(), 12);
        } catch (const ombrel::ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), 12);
        }
    }

    // Shows the three ways a connection can lay out an attribute with several values (numbered
    // columns, one joined column, one row per value), and how a referral appears among the rows.
    void rowsOfMultiValuedAttributesAndReferrals()
    {
        slapd.ldapadd("dn: ou=Rows,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Rows\n\n"
                      "dn: cn=m,ou=Rows,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: m\nsn: 12345\n"
                      "mail: a\nmail: b\n\n"
                      "dn: ou=Elsewhere,ou=Rows,dc=example,dc=com\nobjectClass: referral\nobjectClass: extensibleObject\n"
                      "ou: Elsewhere\nref: ldap://other.example:389/ou=Elsewhere,dc=example,dc=com\n\n");
        const QString text = QStringLiteral("select cn, sn, mail from oneLevelScope;ou=Rows where cn=m");
        {
            JdbcLdapStatement statement(con.get());
            LdapResultSet &rs = statement.executeQuery(text);
            QVERIFY(rs.next());
            // By default each value gets its own column, numbered from 0. The plain name mail then
            // has no value, which the next lines check as an empty string and wasNull(); wasNull()
            // speaks of the last column read, so it must follow that getString directly.
            QCOMPARE(rs.getString(QStringLiteral("mail_0")), QStringLiteral("a"));
            QCOMPARE(rs.getString(QStringLiteral("mail_1")), QStringLiteral("b"));
            QCOMPARE(rs.getString(QStringLiteral("mail")), QString());
            QVERIFY(rs.wasNull());
            // The type follows the text found: 12345 makes sn an INTEGER column, although sn holds
            // text in the directory.
            QCOMPARE(rs.getColumnTypeName(rs.findColumn(QStringLiteral("sn"))), QStringLiteral("INTEGER"));
        }
        // A second engine connection on the same session takes the changed options, so "con" keeps
        // its defaults for the other slots.
        JndiLdapConnection concat(session);
        concat.setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
        concat.setBaseDN(SlapdFixture::baseDn());
        concat.setConcatAtts(true);
        {
            JdbcLdapStatement statement(&concat);
            LdapResultSet &rs = statement.executeQuery(text);
            QVERIFY(rs.next());
            // Joined values are each put in square brackets, in one column under the plain
            // attribute name.
            QCOMPARE(rs.getString(QStringLiteral("mail")), QStringLiteral("[a][b]"));
        }
        // Joining is switched off before row expansion is switched on, so the next query shows
        // expansion alone.
        concat.setConcatAtts(false);
        concat.setExpandRow(true);
        {
            JdbcLdapStatement statement(&concat);
            LdapResultSet &rs = statement.executeQuery(QStringLiteral("select cn, mail from objectScope;cn=m,ou=Rows"));
            QStringList mails;
            while (rs.next())
                mails << rs.getString(QStringLiteral("cn")) + QLatin1Char('/') + rs.getString(QStringLiteral("mail"));
            // Two mail values give two rows, with the single-valued cn repeated in both.
            QCOMPARE(mails, QStringList({"m/a", "m/b"}));
        }
        // A referral met in the results becomes a row of its own.
        JdbcLdapStatement statement(con.get());
        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select dn from oneLevelScope;ou=Rows where ou=*"));
        QVERIFY(rs.next());
        QCOMPARE(rs.getString(QStringLiteral("DN")),
                 QStringLiteral("cn=Referral[ldap://other.example:389/ou=Elsewhere,dc=example,dc=com??base],ou=Rows"));
        QCOMPARE(rs.getString(QStringLiteral("ref")), QStringLiteral("ldap://other.example:389/ou=Elsewhere,dc=example,dc=com??base"));
    }

    // Pins the cursor's arithmetic at its edges. Positions count from 0, and -1 is the place
    // before the first row; the answers to isFirst() and isLast() follow from the position alone,
    // even when there are no rows.
    void cursorPositions()
    {
        JdbcLdapStatement statement(con.get());
        LdapResultSet &empty = statement.executeQuery(QStringLiteral("select cn from ou=People where cn=nobody"));
        QVERIFY(empty.isBeforeFirst());
        QCOMPARE(empty.getRow(), -1);
        QCOMPARE(errorOf([&] { empty.getString(1); }), QStringLiteral("Invalid row position"));
        QVERIFY(empty.isLast());  // count 0 equals position -1 plus one
        QVERIFY(!empty.next());
        // The failed next() still moved the position from -1 to 0. That is the first position and,
        // with a count of 0, also the one after the last.
        QVERIFY(empty.isFirst());
        QVERIFY(empty.isAfterLast());

        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select uid from oneLevelScope;ou=People where uid=user0*"));
        QVERIFY(rs.absolute(2));
        // absolute(2) lands on position 2, which is the third row.
        QCOMPARE(rs.getRow(), 2);
        QVERIFY(rs.first());
        QVERIFY(!rs.previous());
        QVERIFY(!rs.previous());
        // previous() goes on counting below the start: 0, then -1, then -2. Only -1 is "before
        // first", so the next check is false.
        QCOMPARE(rs.getRow(), -2);
        QVERIFY(!rs.isBeforeFirst());
        QVERIFY(rs.last());
        // Nine rows, so the last position is 8.
        QCOMPARE(rs.getRow(), 8);
        // Columns count from 1, unlike rows.
        QCOMPARE(errorOf([&] { rs.getString(0); }), QStringLiteral("Field 0 Does not Exist"));
    }

    // The typed getters read a column's text: a date, a timestamp, its bytes and streams.
    void typedGettersReadTheText()
    {
        const auto added = slapd.ldapadd("dn: cn=Typed,ou=People,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: Typed\n"
                                         "sn: \xc3\xa9t\xc3\xa9\ndescription: 2024-02-30\ntitle: 2024-01-05 10:20:30.5\n"
                                         "employeeNumber: 127\nroomNumber: 32768\n\n");
        QVERIFY2(added.exitCode == 0, added.err.constData());
        JdbcLdapStatement statement(con.get());
        LdapResultSet &rs = statement.executeQuery(
            QStringLiteral("select description, title, sn, employeeNumber, roomNumber from objectScope;cn=Typed,ou=People"));
        QVERIFY(rs.next());
        const int description = rs.findColumn(QStringLiteral("description"));
        const int title = rs.findColumn(QStringLiteral("title"));
        const int sn = rs.findColumn(QStringLiteral("sn"));
        // The date is read leniently: February 2024 has 29 days, so the 30th rolls over to March
        // 1st.
        QCOMPARE(rs.getDate(description), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // The fraction .5 means half a second, 500 ms, and not 5 ms.
        QCOMPARE(rs.getTimestamp(title), QDateTime(QDate(2024, 1, 5), QTime(10, 20, 30, 500)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rs.getTime(description));
        QCOMPARE(rs.getBytes(sn), QByteArray("\xc3\xa9t\xc3\xa9"));
        QCOMPARE(rs.getBinaryStream(sn)->readAll(), QByteArray("\xc3\xa9t\xc3\xa9"));
        // The ASCII stream gives one Latin-1 byte per character, E9 for é, where getBytes and the
        // binary stream give the two UTF-8 bytes C3 A9.
        QCOMPARE(rs.getAsciiStream(sn)->readAll(), QByteArray("\xe9t\xe9"));
        QCOMPARE(rs.getCharacterStream(sn)->readAll(), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
        // The numeric getters by index and by name, with their range failures.
        const int employee = rs.findColumn(QStringLiteral("employeeNumber"));
        const int room = rs.findColumn(QStringLiteral("roomNumber"));
        // 127 is the largest value a qint8 holds. 32768 is one more than a qint16 can hold, so
        // both narrow getters must refuse it instead of wrapping round.
        QCOMPARE(rs.getByte(employee), qint8(127));
        QCOMPARE(rs.getByte(QStringLiteral("employeeNumber")), qint8(127));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rs.getByte(room));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rs.getShort(QStringLiteral("roomNumber")));
        QCOMPARE(rs.getShort(employee), qint16(127));
        QCOMPARE(rs.getFloat(QStringLiteral("roomNumber")), 32768.0f);
        QCOMPARE(rs.getBigDecimal(room).toPlainString(), QStringLiteral("32768"));
        // The scale of 4 leaves the number as it is; it does not become 127.0000.
        QCOMPARE(rs.getBigDecimal(QStringLiteral("employeeNumber"), 4).toPlainString(), QStringLiteral("127"));
        QCOMPARE(rs.getObject(sn), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
        QCOMPARE(rs.getObject(QStringLiteral("title")), QStringLiteral("2024-01-05 10:20:30.5"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rs.getFloat(description));
        // Removed so that the entry is not found by the later slots that search ou=People.
        statement.executeUpdate(QStringLiteral("delete from cn=Typed,ou=People"));
    }

    // Every getter exists by column index and by column label, and both forms read the same
    // value; a text that is no URL is refused as a failure of the statement (SQLException).
    void gettersByIndexAndByLabel_data()
    {
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // This marker in the expected column makes the test slot look for an exception instead of
        // a value.
        const QString fails = QStringLiteral("<fails>");
        QTest::newRow("boolean") << "boolean" << "businessCategory" << "true";
        QTest::newRow("int") << "int" << "employeeNumber" << "127";
        QTest::newRow("long") << "long" << "roomNumber" << "32768";
        QTest::newRow("double") << "double" << "roomNumber" << "32768";
        QTest::newRow("date") << "date" << "description" << "2024-03-01T00:00:00.000";
        // A time without a date is placed on 1970-01-01.
        QTest::newRow("time") << "time" << "departmentNumber" << "1970-01-01T10:20:30.000";
        QTest::newRow("timestamp") << "timestamp" << "title" << "2024-01-05T10:20:30.500";
        QTest::newRow("bytes") << "bytes" << "sn" << "c3a974c3a9";
        QTest::newRow("binary stream") << "binary" << "sn" << "c3a974c3a9";
        QTest::newRow("ascii stream") << "ascii" << "sn" << "e974e9";
        QTest::newRow("unicode stream") << "unicode" << "sn" << "e974e9";
        QTest::newRow("character stream") << "characters" << "sn" << QString::fromUtf8("\xc3\xa9t\xc3\xa9");
        QTest::newRow("url") << "url" << "labeledURI" << "https://example.com/people?uid=typed";
        QTest::newRow("no url") << "url" << "sn" << fails;
        QTest::newRow("int with a blank") << "int" << "carLicense" << fails;
    }
    void gettersByIndexAndByLabel()
    {
        QFETCH(QString, getter);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const auto added = slapd.ldapadd(
            "dn: cn=Getters,ou=People,dc=example,dc=com\nobjectClass: inetOrgPerson\ncn: Getters\n"
            "sn: \xc3\xa9t\xc3\xa9\nbusinessCategory: TRUE\nemployeeNumber: 127\nroomNumber: 32768\n"
            "description: 2024-02-30\ndepartmentNumber: 10:20:30\ntitle: 2024-01-05 10:20:30.5\n"
            "labeledURI: https://example.com/people?uid=typed\ncarLicense:: IDE=\n\n");
        QVERIFY2(added.exitCode == 0, added.err.constData());
        JdbcLdapStatement statement(con.get());
        // The guard runs on each way out, failed checks and early returns included, because every
        // data row adds the same DN again. It swallows exceptions since it runs in a destructor,
        // where a throw would end the program. It is declared after the statement, so the
        // statement is still alive when it runs.
        const auto remove = qScopeGuard([&statement] {
            try {
                statement.executeUpdate(QStringLiteral("delete from cn=Getters,ou=People"));
            } catch (const std::exception &) {
            }
        });
        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select sn, businessCategory, employeeNumber, roomNumber, "
                                                                  "description, departmentNumber, title, labeledURI, carLicense "
                                                                  "from objectScope;cn=Getters,ou=People"));
        QVERIFY(rs.next());
        const int index = rs.findColumn(column);
        // Column numbers start at 1, so a found column is above 0.
        QVERIFY(index > 0);
        // A generic lambda, called with the index and with the label. It is compiled once for int
        // and once for QString, so a getter that lacks one of the two forms already breaks the
        // build.
        const auto read = [&](const auto &at) -> QString {
            const auto when = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
            if (getter == QLatin1String("boolean"))
                return rs.getBoolean(at) ? QStringLiteral("true") : QStringLiteral("false");
            if (getter == QLatin1String("int"))
                return QString::number(rs.getInt(at));
            if (getter == QLatin1String("long"))
                return QString::number(rs.getLong(at));
            // Seventeen significant digits carry a double without loss, and 32768 still prints
            // with no exponent.
            if (getter == QLatin1String("double"))
                return QString::number(rs.getDouble(at), 'g', 17);
            if (getter == QLatin1String("date"))
                return when(rs.getDate(at));
            if (getter == QLatin1String("time"))
                return when(rs.getTime(at));
            if (getter == QLatin1String("timestamp"))
                return when(rs.getTimestamp(at));
            if (getter == QLatin1String("bytes"))
                return QString::fromLatin1(rs.getBytes(at).toHex());
            if (getter == QLatin1String("binary"))
                return QString::fromLatin1(rs.getBinaryStream(at)->readAll().toHex());
            if (getter == QLatin1String("ascii"))
                return QString::fromLatin1(rs.getAsciiStream(at)->readAll().toHex());
            if (getter == QLatin1String("unicode"))
                return QString::fromLatin1(rs.getUnicodeStream(at)->readAll().toHex());
            if (getter == QLatin1String("characters"))
                return rs.getCharacterStream(at)->readAll();
            // A getter name that none of the tests above matched ends up here and is read as a
            // URL.
            return rs.getURL(at).toString();
        };
        // The URL case is handled first because it fails with an SQLException, while the numeric
        // getters throw std::invalid_argument.
        if (expected == QLatin1String("<fails>") && getter == QLatin1String("url")) {
            // A failed URL reading is the engine's own failure, worded as the parser words it.
            const auto failure = [&](const auto &at) -> QString {
                try {
                    read(at);
                } catch (const SQLException &e) {
                    return e.getMessage();
                }
                return QStringLiteral("no failure");
            };
            // The message repeats the column's text, so the expected wording is built from
            // getString().
            const QString message = QStringLiteral("no protocol: ") + rs.getString(column);
            QCOMPARE(failure(index), message);
            QCOMPARE(failure(column), message);
            return;
        }
        if (expected == QLatin1String("<fails>")) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, read(index));
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, read(column));
            return;
        }
        QCOMPARE(read(index), expected);
        QCOMPARE(read(column), expected);
    }

    // Loads a table from a properties file and follows it through the column list, the metadata
    // queries and the statements that use its name.
    void tableDefinitions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tables.properties"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Tables are numbered from 0 up to numTables. The add pattern names cn, then the object
        // class, then DESCRIPTION behind the hash; the insert further down shows what each part
        // does.
        file.write("numTables=1\ntable.0.name=people\ntable.0.base=ou=People,dc=example,dc=com\n"
                   "table.0.scope=oneLevelScope\ntable.0.ocs=inetOrgPerson\n"
                   "table.0.addPattern=cn&inetOrgPerson#DESCRIPTION\n");
        // Closed before generateTables reads the path, so that the buffered text is in the file.
        file.close();
        con->generateTables(path);
        const auto table = con->getTableDefs().value(QStringLiteral("people"));
        QVERIFY(table);
        QCOMPARE(table->getScopeBase(), QStringLiteral("oneLevelScope;ou=People,dc=example,dc=com"));
        // person's optional then required attributes come first; "top" gives none.
        QStringList names;
        for (const auto &row : table->getTable())
            names << TableDef::value(row, QStringLiteral("COLUMN_NAME")).toString();
        QCOMPARE(names.mid(0, 6), QStringList({"userPassword", "telephoneNumber", "seeAlso", "description", "sn", "cn"}));
        QVERIFY(!names.contains(QStringLiteral("objectClass")));
        // Index 4 is sn in the order just checked. It is a required attribute, so it is not
        // nullable, and its ordinal position is 5 because those count from 1.
        const auto &sn = table->getTable().at(4);
        QCOMPARE(TableDef::value(sn, QStringLiteral("IS_NULLABLE")).toString(), QStringLiteral("NO"));
        QCOMPARE(TableDef::value(sn, QStringLiteral("NULLABLE")).toString(), QStringLiteral("columnNoNulls "));
        QCOMPARE(TableDef::value(sn, QStringLiteral("ORDINAL_POSITION")).toInt(), 5);
        QCOMPARE(TableDef::value(sn, QStringLiteral("DATA_TYPE")).toInt(), 12);
        // The length limit in braces does not affect the lookup of the syntax, and an unknown
        // syntax gives -1.
        QCOMPARE(TableDef::getType(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.15{64}")), 12);
        QCOMPARE(TableDef::getType(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.40")), -2);
        QCOMPARE(TableDef::getType(QStringLiteral("1.2.3")), -1);

        JdbcLdapDBMetaData meta(con.get());
        // The names are patterns in which the percent sign matches the rest: "peo%" finds people,
        // and "%" takes each of its columns, as the count shows.
        ObjRS all = meta.getColumns(QString(), QString(), QStringLiteral("peo%"), QStringLiteral("%"));
        int count = 0;
        while (all.next())
            ++count;
        QCOMPARE(count, names.size());
        QCOMPARE(all.getFieldNames().value(3), QStringLiteral("column_name"));
        ObjRS c = meta.getColumns(QString(), QString(), QStringLiteral("people"), QStringLiteral("c%"));
        while (c.next())
            QVERIFY(c.getString(QStringLiteral("COLUMN_NAME")).startsWith(QLatin1Char('c')));
        // Table names are matched with their case, so "People" finds nothing.
        QVERIFY(!meta.getColumns(QString(), QString(), QStringLiteral("People"), QStringLiteral("%")).next());

        // A table name stands for its scope and base; INSERT follows its add pattern.
        JdbcLdapStatement statement(con.get());
        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select cn from people where sn=Lovelace"));
        QVERIFY(rs.next());
        QCOMPARE(rs.getString(QStringLiteral("cn")), QStringLiteral("Ada Lovelace"));
        // The pattern shows in the new entry: cn=Tab becomes the first part of the DN, the object
        // class is filled in although the statement gives none, and the description 'x' is left
        // out, as the checks below confirm.
        QCOMPARE(statement.executeUpdate(QStringLiteral("insert into people (cn, sn, description) values ('Tab', 'Le', 'x')")), 1);
        const QString dn = QStringLiteral("cn=Tab,ou=People,dc=example,dc=com");
        QCOMPARE(values(dn, QStringLiteral("objectClass")), QStringList({"inetOrgPerson"}));
        QVERIFY(values(dn, QStringLiteral("description")).isEmpty());
        statement.executeUpdate(QStringLiteral("delete from cn=Tab,ou=People"));
    }

    void exportFieldLists()
    {
        JdbcLdapSelect fields;
        fields.initForExport(con.get(), QStringLiteral("select cn from dc=x"), true, QStringLiteral("slapd"));
        // With a named field, the connection's operational attributes come first and the named one
        // last. A star gives the user attributes alone. Both lists are looked up by the connection
        // name.
        QCOMPARE(fields.getSearchAttributes(),
                 ReadWriteFileSingleton::getAllOperationalAttr(QStringLiteral("slapd")) + QStringList{QStringLiteral("cn")});
        JdbcLdapSelect star;
        star.initForExport(con.get(), QStringLiteral("select * from dc=x"), true, QStringLiteral("slapd"));
        QCOMPARE(star.getSearchAttributes(), ReadWriteFileSingleton::getAllUserAttr(QStringLiteral("slapd")));
    }

    void pageObjectDescribesTheSearch()
    {
        JdbcLdapSelect select;
        select.init(con.get(), QStringLiteral("select cn, mail from ou=People where uid=?"));
        // Parameters are numbered from 0. The asterisk is part of the value, so the filter must
        // carry it escaped as \2a; unescaped, it would turn the comparison into a prefix search.
        select.setValue(0, QStringLiteral("user0*"));
        // The two numbers come back as the search scope (1, one level) and as the largest number
        // of results (50).
        const PageObject page = select.executeQueryExport(1, 50);
        QCOMPARE(page.getSearchBase(), QStringLiteral("ou=People,dc=example,dc=com"));
        QCOMPARE(page.getSearchScope(), 1);
        QCOMPARE(page.getFilter(), QStringLiteral("(uid=user0\\2a)"));
        QCOMPARE(page.getSearchAttribs(), QStringList({"cn", "mail"}));
        QCOMPARE(page.getConstraints()->maxResults, 50);
    }

    void updateIsAppliedOnlyWhenConfirmed()
    {
        addTree(QStringLiteral("Upd"), 3);
        JdbcLdapUpdate valid;
        valid.init(con.get(), QStringLiteral("update ou=Upd set description='x', description='y', "
                                             "carLicense=Base64Encoded('QUJD') where cn=t*"));
        // The first argument is the scope and the fifth says whether to apply at once. With false,
        // the call only searches and collects the changes. The fourth is 2 for a plain update, 0
        // where these tests run UPDATEADD and 5 for UPDATEREPLACE.
        QCOMPARE(valid.executeUpdate(2, valid.getSqlStore().getSQL(), 0, 2, false, QStringLiteral("slapd")), 1);
        // One pending entry for each of t0, t1 and t2.
        QCOMPARE(valid.getUpdate().getPending().entries.size(), 3);
        const QString t0 = QStringLiteral("cn=t0,ou=Upd,dc=example,dc=com");
        QVERIFY(values(t0, QStringLiteral("description")).isEmpty());  // nothing before confirm

        // Only this call writes. It counts the entries changed and the failures, and gives a row
        // per entry whose message is empty when it succeeded.
        const AppliedChanges applied = valid.getUpdate().confirm();
        QCOMPARE(applied.count, 3);
        QCOMPARE(applied.errorsCount, 0);
        QCOMPARE(applied.rows.first().getErrorMessage(), QString());
        // Naming an attribute twice in SET gives it two values; the second does not replace the
        // first.
        QCOMPARE(values(t0, QStringLiteral("description")), QStringList({"x", "y"}));
        QCOMPARE(values(t0, QStringLiteral("carLicense")), QStringList({"ABC"}));

        // An unquoted null deletes; a quoted 'null' is the text null.
        JdbcLdapUpdate nulls;
        nulls.init(con.get(), QStringLiteral("update objectScope;cn=t1,ou=Upd set description=null, carLicense='null'"));
        // Scope 0 and "true": the one entry is changed at once, with no confirm().
        QCOMPARE(nulls.executeUpdate(0, nulls.getSqlStore().getSQL(), 0, 2, true, QStringLiteral("slapd")), 1);
        const QString t1 = QStringLiteral("cn=t1,ou=Upd,dc=example,dc=com");
        QVERIFY(values(t1, QStringLiteral("description")).isEmpty());
        QCOMPARE(values(t1, QStringLiteral("carLicense")), QStringList({"null"}));

        QCOMPARE(errorOf([&] {
                     JdbcLdapUpdate bad;
                     // The closing bracket is missing after the quoted value, which must be
                     // reported as an error in the statement.
                     bad.init(con.get(), QStringLiteral("update ou=Upd set carLicense=Base64Encoded('QUJD' where cn=t0"));
                     bad.executeUpdate(2, QString(), 0, 2, true, QString());
                 }),
                 QStringLiteral("carLicense value must ends with )"));
    }

    void historyRowRecordsEveryRun()
    {
        JdbcLdapUpdate update;
        update.init(con.get(), QStringLiteral("Update ou=People set description='d' where uid=nobody"));
        // History keeps the statement as the user typed it, which the caller hands on.
        QCOMPARE(update.executeUpdate(2, QStringLiteral("UPDATEADD ou=People set description='d' where uid=nobody"), 0, 0,
                                      false, QStringLiteral("slapd")),
                 -1);
        // The run found no entry and answered -1, yet it still leaves a record with 0 items.
        const auto row = ReadWriteFileSingleton::getSqlHistoryList().first();
        QCOMPARE(row.getDateAndTime(), QStringLiteral("10:20"));
        QCOMPARE(row.getConnectionName(), QStringLiteral("slapd"));
        QCOMPARE(row.getSqlText(), QStringLiteral("UPDATEADD ou=People set description='d' where uid=nobody"));
        QCOMPARE(row.getResults(), QStringLiteral("0 item(s) displayed"));
        QCOMPARE(row.getStatus(), QStringLiteral("Working"));

        JdbcLdapUpdate replace;
        replace.init(con.get(), QStringLiteral("Update ou=People set mail='new@example.com' where mail='user11@example.com'"));
        QCOMPARE(replace.executeUpdate(2, QStringLiteral("UPDATEREPLACE ou=People set mail='new@example.com' where mail='user11@example.com'"),
                                       0, 5, false, QStringLiteral("slapd")),
                 1);
        // The record is already there before confirm() is called, so history tells of the run and
        // not of the change.
        QCOMPARE(ReadWriteFileSingleton::getSqlHistoryList().first().getSqlText(),
                 QStringLiteral("UPDATEREPLACE ou=People set mail='new@example.com' where mail='user11@example.com'"));
        QCOMPARE(replace.getUpdate().confirm().count, 1);

        JdbcLdapUpdate password;
        password.init(con.get(), QStringLiteral("update ou=People set userPassword='s3cret' where uid=nobody"));
        password.executeUpdate(2, password.getSqlStore().getSQL(), 0, 2, false, QStringLiteral("slapd"));
        // The value given for userPassword must not appear in the stored statement, although the
        // statement text was handed on with it.
        QVERIFY(!ReadWriteFileSingleton::getSqlHistoryList().first().getSqlText().contains(QLatin1String("s3cret")));
        QCOMPARE(values(QStringLiteral("uid=user11,ou=People,dc=example,dc=com"), QStringLiteral("mail")),
                 QStringList({"new@example.com"}));
    }

    // An unquoted random word is worked out anew for each entry, not once per statement, so four
    // entries get four different values.
    void randomValuesPerEntry()
    {
        addTree(QStringLiteral("Rnd"), 4);
        JdbcLdapUpdate update;
        update.init(con.get(), QStringLiteral("update ou=Rnd set description=RandomAlphabets8, carLicense='x' where cn=t*"));
        QCOMPARE(update.executeUpdate(2, update.getSqlStore().getSQL(), 0, 2, true, QString()), 1);
        QSet<QString> seen;
        for (int i = 0; i < 4; ++i) {
            const QStringList v = values(QStringLiteral("cn=t%1,ou=Rnd,dc=example,dc=com").arg(i), QStringLiteral("description"));
            QCOMPARE(v.size(), 1);
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-Za-z]{8}$")).match(v.first()).hasMatch());
            seen << v.first();
        }
        QCOMPARE(seen.size(), 4);

        // Only a value without quotes is a word: beside a rendered word, quoted words (a
        // malformed one too) are written as the text they are.
        JdbcLdapUpdate mixed;
        mixed.init(con.get(), QStringLiteral("update ou=Rnd set description=RandomNumbers6, description='RandomNumbers5', "
                                             "carLicense='RandomAlphabetsX', carLicense='currentTimeStamp' where cn=t*"));
        QCOMPARE(mixed.executeUpdate(2, mixed.getSqlStore().getSQL(), 0, 2, true, QString()), 1);
        for (int i = 0; i < 4; ++i) {
            const QString dn = QStringLiteral("cn=t%1,ou=Rnd,dc=example,dc=com").arg(i);
            QStringList v = values(dn, QStringLiteral("description"));
            // Exactly two values also shows that a plain update replaces the attribute: the eight
            // characters written by the first update are gone.
            QCOMPARE(v.size(), 2);
            // Takes the literal text out of the list, so that what is left is the rendered
            // six-digit value.
            QVERIFY(v.removeAll(QStringLiteral("RandomNumbers5")) == 1);
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(v.first()).hasMatch(), qPrintable(v.first()));
            QStringList cars = values(dn, QStringLiteral("carLicense"));
            cars.sort();
            // Capitals sort before small letters here, so RandomAlphabetsX comes first.
            QCOMPARE(cars, (QStringList{"RandomAlphabetsX", "currentTimeStamp"}));
        }

        QCOMPARE(errorOf([&] {
                     JdbcLdapUpdate bad;
                     bad.init(con.get(), QStringLiteral("update ou=Rnd set userPassword=RandomAlphabetsX"));
                     bad.executeUpdate(2, QString(), 0, 2, true, QString());
                 }),
                 QStringLiteral("Syntax Error: RandomAlphabetsX must end with a number \n Syntax Example: Update ou=test SET userPassword=RandomAlphabets4"));
        QVERIFY(errorOf([&] {
                    JdbcLdapUpdate bad;
                    // 300 is a number but lies outside the range 1 to 256, so it fails with a
                    // message of its own.
                    bad.init(con.get(), QStringLiteral("update ou=Rnd set userPassword=RandomNumbers300"));
                    bad.executeUpdate(2, QString(), 0, 2, true, QString());
                }).startsWith(QLatin1String("Syntax Error: RandomNumbers300 must end with a number from 1 to 256")));
    }

    void updateReplaceRefusesBeforeAnySearch_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // The same example text ends all three messages, so each row writes down only its first
        // part.
        const QString example = QStringLiteral(" \n Syntax Example: UpdateReplace ou=test SET description='new value' WHERE description='replace this'");
        QTest::newRow("two-items") << "update ou=x set a='1', b='2' where a=0"
                                   << "Syntax Error: Only one update field is permitted with UpdateReplace" + example;
        QTest::newRow("no-where") << "update ou=x set a='1'" << "Syntax Error: Where clause is required with UpdateReplace" + example;
        QTest::newRow("where-without-name") << "update ou=x set a='1' where b=0" << "Syntax Error: Where must have a" + example;
    }
    void updateReplaceRefusesBeforeAnySearch()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        // No session at all: a search would fail with another error.
        JndiLdapConnection offline(nullptr);
        offline.setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
        JdbcLdapUpdate update;
        update.init(&offline, sql);
        QCOMPARE(errorOf([&] { update.executeUpdate(2, sql, 0, 5, false, QString()); }), message);
    }

    void browserConnection()
    {
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("tab"));
        definition->setBaseDn(SlapdFixture::baseDn());
        ombrel::browser::OmbrelBrowser browser(definition, session, false, true);
        // The engine takes its base and its name from the browser's definition and starts with the
        // subtree scope.
        auto engine = JndiLdapConnection::createConnection(browser);
        QVERIFY(engine);
        QCOMPARE(engine->getScope(), std::optional<QString>(QStringLiteral("subTreeScope")));
        QCOMPARE(engine->getBaseDN(), SlapdFixture::baseDn());
        QCOMPARE(engine->getConnectionName(), QStringLiteral("tab"));
        JdbcLdapStatement statement(engine.get());
        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select uid from ou=People where uid=user03"));
        QVERIFY(rs.next());
        // A browser without a session gives no engine connection: the result is null, not an
        // exception.
        ombrel::browser::OmbrelBrowser closed(definition, nullptr, false, true);
        QVERIFY(!JndiLdapConnection::createConnection(closed));
    }

    void scopeOutsideTheTableIsRefused()
    {
        JndiLdapConnection offline(nullptr);
        offline.setScope(JdbcLdapSqlAbs::SUBTREE_SCOPE);
        JdbcLdapUpdate update;
        update.init(&offline, QStringLiteral("update ou=x set a='1'"));
        // Scopes run from 0 to 2, so 3 and -1 are the nearest values outside. The null session
        // shows that they are refused before a search is tried.
        QCOMPARE(errorOf([&] { update.executeUpdate(3, QString(), 0, 2, false, QString()); }),
                 QStringLiteral("Invalid search scope: 3"));
        JdbcLdapDelete del;
        del.init(&offline, QStringLiteral("delete from ou=x where cn=a"));
        QCOMPARE(errorOf([&] { del.executeUpdate(-1, QString(), 0, true); }), QStringLiteral("Invalid search scope: -1"));
    }

    void deleteGoesDeepestFirst()
    {
        addTree(QStringLiteral("Del"), 3);
        // Puts an entry below t0, so the tree has three levels and the order matters.
        slapd.ldapadd("dn: cn=child,cn=t0,ou=Del,dc=example,dc=com\nobjectClass: person\ncn: child\nsn: c\n\n");
        JdbcLdapDelete confirmFirst;
        confirmFirst.init(con.get(), QStringLiteral("delete from ou=Del where objectClass=*"));
        // With false, the call only collects the DNs, and the tree is still there afterwards.
        QCOMPARE(confirmFirst.executeUpdate(2, confirmFirst.getSqlStore().getSQL(), 0, false), 1);
        // An LDAP server refuses to delete an entry that still has children, so the child of t0
        // must come first and ou=Del last.
        const QStringList order = confirmFirst.getDelete().getPending().dns();
        QCOMPARE(order.first(), QStringLiteral("cn=child,cn=t0,ou=Del,dc=example,dc=com"));
        QCOMPARE(order.last(), QStringLiteral("ou=Del,dc=example,dc=com"));
        QVERIFY(exists(QStringLiteral("ou=Del,dc=example,dc=com")));

        JdbcLdapDelete now;
        now.init(con.get(), QStringLiteral("delete from ou=Del where objectClass=*"));
        // Over the same five entries, "true" deletes at once; a wrong order would leave ou=Del
        // standing.
        QCOMPARE(now.executeUpdate(2, QString(), 0, true), 1);
        QVERIFY(!exists(QStringLiteral("ou=Del,dc=example,dc=com")));
    }

    void appliedRoadStopsAtTheFirstRefusal()
    {
        addTree(QStringLiteral("Stop"), 3);
        // t1 may not be changed: the second entry refuses.
        JdbcLdapStatement statement(con.get());
        try {
            // Deleting an attribute without naming a value removes it whole, and fails with code
            // 16 on an entry that does not have it. No entry has seeAlso yet, so the first one
            // already refuses and the list of applied entries is empty.
            statement.executeUpdate(QStringLiteral("update entry ou=Stop do delete set seeAlso where cn=t*"));
            QFAIL("no refusal");
        } catch (const SQLNamingException &e) {
            QCOMPARE(e.getErrorCode(), 16);  // no such attribute, at the first entry
            QVERIFY(e.getAppliedEntries().isEmpty());
            QVERIFY(!e.getFailedEntry().isEmpty());
        }
        // Now t0 and t1 have the attribute and t2 does not, so the same statement changes two
        // entries and stops at the third. The exception has to name both the changed entries and
        // the one that failed. This counts on the server returning them in the order they were
        // added.
        slapd.ldapmodify("dn: cn=t1,ou=Stop,dc=example,dc=com\nchangetype: modify\nadd: seeAlso\nseeAlso: cn=x\n\n"
                         "dn: cn=t0,ou=Stop,dc=example,dc=com\nchangetype: modify\nadd: seeAlso\nseeAlso: cn=x\n\n");
        try {
            statement.executeUpdate(QStringLiteral("update entry ou=Stop do delete set seeAlso where cn=t*"));
            QFAIL("no refusal");
        } catch (const SQLNamingException &e) {
            QCOMPARE(e.getFailedEntry(), QStringLiteral("cn=t2,ou=Stop,dc=example,dc=com"));
            QCOMPARE(e.getAppliedEntries().size(), 2);
        }
    }

    void insertAndUpdateEntry()
    {
        JdbcLdapStatement statement(con.get());
        // The DN in the statement is completed with the connection's base, and the column named
        // twice gives two values.
        QCOMPARE(statement.executeUpdate(QStringLiteral(
                     "insert into cn=x (cn, sn, objectClass, description, description) values ('x', 'y', 'person', 'a', 'b')")),
                 1);
        QCOMPARE(values(QStringLiteral("cn=x,dc=example,dc=com"), QStringLiteral("description")), QStringList({"a", "b"}));

        QCOMPARE(errorOf([&] {
                     statement.executeUpdate(
                         QStringLiteral("update entry objectScope;cn=x do replace set sn='z' do add set telephoneNumber=?"));
                 }),
                 QStringLiteral("Parameter 1 has no value"));
        // The same text again comes from the cache; the parameter is set this time.
        statement.loadSQL(QStringLiteral("update entry objectScope;cn=x do replace set sn='z' do add set telephoneNumber=?"));
        statement.getStatement()->setValue(0, QStringLiteral("123"));
        // Both parts of the statement, the replace and the add, go to one entry, so the count is
        // 1.
        QCOMPARE(*statement.getStatement()->executeUpdate(), 1);
        QCOMPARE(values(QStringLiteral("cn=x,dc=example,dc=com"), QStringLiteral("sn")), QStringList({"z"}));
        QCOMPARE(values(QStringLiteral("cn=x,dc=example,dc=com"), QStringLiteral("telephoneNumber")), QStringList({"123"}));

        // Nothing matched gives 0 here, whereas JdbcLdapUpdate's own executeUpdate answers -1 in
        // historyRowRecordsEveryRun.
        QCOMPARE(statement.executeUpdate(QStringLiteral("update entry ou=People do add set description='e' where uid=nobody")), 0);
        // The driver's UPDATE runs at once and answers the count.
        QCOMPARE(statement.executeUpdate(QStringLiteral("update ou=People set description='drv' where uid=user0*")), 9);
        QCOMPARE(values(QStringLiteral("uid=user05,ou=People,dc=example,dc=com"), QStringLiteral("description")),
                 QStringList({"drv"}));
        QCOMPARE(statement.executeUpdate(QStringLiteral("delete from cn=x")), 1);
        QVERIFY(!exists(QStringLiteral("cn=x,dc=example,dc=com")));
    }

    // The URL gives host, port, base and default scope, and the properties give the account to
    // bind with. The connection is not handed the test's shared session, so closing it at the end
    // leaves the other slots alone.
    void urlConnectionOpensItsOwnSession()
    {
        auto url = JdbcLdapDriver::connect(
            QStringLiteral("jdbc:ldap://127.0.0.1:%1/dc=example,dc=com?SEARCH_SCOPE:=subTreeScope").arg(slapd.port()),
            {{QStringLiteral("user"), SlapdFixture::userDn()}, {QStringLiteral("password"), SlapdFixture::userPassword()}});
        QVERIFY(url);
        QVERIFY(!url->isClosed());
        QCOMPARE(url->getBaseDN(), QStringLiteral("dc=example,dc=com"));
        // The session must be bound as the given user, not merely connected.
        QVERIFY(url->getConnection()->isBound());
        JdbcLdapStatement statement(url.get());
        LdapResultSet &rs = statement.executeQuery(QStringLiteral("select mail from ou=People where uid=user02"));
        QVERIFY(rs.next());
        QCOMPARE(rs.getString(QStringLiteral("mail")), QStringLiteral("user02@example.com"));
        QVERIFY(!rs.next());
        url->close();
        QVERIFY(url->isClosed());
    }
};

// No windows are used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_SqlEngine)
#include "tst_SqlEngine.moc"
