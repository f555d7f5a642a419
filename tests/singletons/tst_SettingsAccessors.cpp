// test-labels: unit
// The list rules and accessors of the settings store: connection list and host history,
// recent values and filters, group containers and report locations, export settings,
// display settings and key-store passwords.
#include "connection/ConnectionDO.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/encrypter/Base64.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "SettingsHome.h"

#include <QTemporaryDir>
#include <QtTest>

using ombrel::connection::ConnectionDO;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::connectionpreferences::ConnectionPreferences;
using Store = ReadWriteFileSingleton;
using namespace ombrel::util::encrypter;

namespace {

// Builds a definition that carries just a name, which is enough for the list and look-up tests
// because they compare names and presence.
std::shared_ptr<ConnectionDO> named(const QString &name)
{
    auto c = std::make_shared<ConnectionDO>();
    c->setConnectionName(name);
    return c;
}

// Flattens a connection list to its names so that whole lists, including their order, can be
// compared in one QCOMPARE and a failure can be read from the printed names.
QStringList names(const QList<std::shared_ptr<ConnectionDO>> &list)
{
    QStringList out;
    // A null entry becomes a visible marker instead of being dereferenced, so a bad list shows up
    // as a failed comparison and not as a crash of the test program.
    for (const auto &c : list)
        out.append(c ? c->getConnectionName() : QStringLiteral("<null>"));
    return out;
}

// The key under which the tests below store settings. Its mixed case matters: the look-up and
// filter tests use PROD as a near miss to show that keys are matched exactly.
const QString conn = QStringLiteral("Prod");
const QString defaultFilter = QStringLiteral("(objectclass=*)");

} // namespace

// Each private slot is a test, and a slot ending in _data fills the table for the slot of the same
// name. The store is reached through static calls, so the tests share one set of preferences. Many
// of them write straight into Store::preferences() to set up a state and then read it back through
// the accessors, which means they rely on starting from a renewed store.
class tst_SettingsAccessors : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHomePerTest settings;

private Q_SLOTS:
    // QtTest calls init before each test function and again before each row of a data-driven one.
    // Without the renewal, lists filled by one row would still be there for the next, and checks
    // such as an empty map or a missing settings file would depend on the order of the tests.
    void init() { settings.renew(); }
    // QtTest runs this after a failed comparison too, so a test that stops halfway still gives up
    // its settings home.
    void cleanup() { settings.release(); }

    // ---- connection list ----

    void testConnectionsAreOfferedOnce_data()
    {
        // The column names and types must match the QFETCH lines of the test exactly, since QtTest
        // looks the values up by name at run time and the compiler cannot check them.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("empty list") << QStringList() << QStringList{"VelmironTest-NonSSL", "VelmironTest-SSL"} << true;
        // One stored definition is still few enough for the two VelmironTest entries to be added.
        // They go after the user's own entry, so the result has three names.
        QTest::newRow("one definition") << QStringList{"Mine"}
                                        << QStringList{"Mine", "VelmironTest-NonSSL", "VelmironTest-SSL"} << true;
        // With two definitions nothing is added and the flag stays false. The offer is therefore
        // postponed and not used up, which the second half of the test relies on.
        QTest::newRow("two definitions") << QStringList{"A", "B"} << QStringList{"A", "B"} << false;
    }
    void testConnectionsAreOfferedOnce()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        QFETCH(bool, offered);
        // Appending to the vector directly sets up the stored state without calling
        // getConnectionList, whose first call is the one under test.
        for (const QString &n : stored)
            Store::preferences().connectionsVector.append(named(n));
        QCOMPARE(names(Store::getConnectionList()), listed);
        // variable1 records that the two entries have been added. It is what keeps a later call
        // from adding them again.
        QCOMPARE(Store::preferences().variable1, offered);
        QCOMPARE(names(Store::getConnectionList()), listed);  // a second call adds nothing
        if (!offered) {
            // Deleting down to one later brings them once.
            Store::preferences().connectionsVector.removeLast();
            QCOMPARE(Store::getConnectionList().size(), 3);
            QVERIFY(Store::preferences().variable1);
        }
    }

    // Starts from an empty store, so the list holds just the two added entries: index 0 is the
    // plain one on port 389 and index 1 the SSL one on port 636. The other properties are the same
    // for both, which is why one loop can check them.
    void testConnectionsAreBuiltAsSpecified()
    {
        const auto list = Store::getConnectionList();
        QCOMPARE(list.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const auto &c = list[i];
            QCOMPARE(c->getHostName(), QStringLiteral("127.0.0.1"));
            QCOMPARE(c->getPort(), i == 0 ? QStringLiteral("389") : QStringLiteral("636"));
            QCOMPARE(c->isSsl(), i == 1);
            QCOMPARE(c->getProtocol(), QStringLiteral("LDAP v3"));
            QCOMPARE(c->getEntryCountLimit(), QStringLiteral("1000"));
            QCOMPARE(c->getTimeout(), QStringLiteral("0"));
            QCOMPARE(c->getFilter(), defaultFilter);
            QCOMPARE(c->getBaseDn(), QStringLiteral(""));
            QCOMPARE(c->getBindDN(), QStringLiteral(""));
            // Anonymous binding goes together with the empty bind DN above; the next line makes
            // sure that no competing login option is switched on as well.
            QVERIFY(c->isAnonymousAuthentication());
            QVERIFY(!c->isSimpleAuthentication() && !c->isSavePassword() && !c->isEnableReferals());
        }
        // The list hands out the stored objects themselves.
        QCOMPARE(Store::getConnectionList().first().get(), list.first().get());
    }

    // Compares three ways of looking up a name. connectionNameExists and getConnectionDOOrNull
    // agree with each other, while getConnectionDO falls back to the last entry, so a non-null
    // result from it does not prove that the name was found.
    void lookUpsCompareExactly_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("getConnectionDO");  // "" = nothing
        QTest::newRow("empty list") << QStringList() << "A" << false << "";
        QTest::newRow("found") << QStringList{"A", "B", "C"} << "B" << true << "B";
        // PROD does not match Prod, so getConnectionDO falls through to the last entry, Test. A
        // caller that needs to know whether the name exists has to use one of the other two
        // look-ups.
        QTest::newRow("other case is not found") << QStringList{"Prod", "Test"} << "PROD" << false << "Test";
        QTest::newRow("missing gives the last") << QStringList{"A", "B"} << "Z" << false << "B";
    }
    void lookUpsCompareExactly()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(QString, getConnectionDO);
        for (const QString &n : stored)
            Store::preferences().connectionsVector.append(named(n));
        QCOMPARE(Store::connectionNameExists(name), exists);
        const auto found = Store::getConnectionDO(name);
        // For an empty list getConnectionDO returns null, which is turned into an empty name here.
        // In the table an empty string in this column stands for that case.
        QCOMPARE(found ? found->getConnectionName() : QString(), getConnectionDO.isEmpty() ? QString() : getConnectionDO);
        const auto orNull = Store::getConnectionDOOrNull(name);
        QCOMPARE(orNull != nullptr, exists);
    }

    // The presence of the settings file serves as the sign that a write took place. This works
    // because the file does not exist in a renewed settings home until something saves it.
    void removeConnectionNameWritesOnlyWhenFound()
    {
        Store::preferences().connectionsVector = {named(QStringLiteral("A")), named(QStringLiteral("B"))};
        Store::saveConnectionFilter(QStringLiteral("A"), QStringLiteral("(cn=x)"), QStringLiteral("cn=x"));
        Store::setConnectionNamae(QStringLiteral("A"));
        QVERIFY(!Store::removeConnectionName(QStringLiteral("a")));
        // Also shows that saveConnectionFilter and setConnectionNamae above changed the
        // preferences in memory without writing the file.
        QVERIFY(!QFileInfo::exists(Store::fileName()));
        QVERIFY(Store::removeConnectionName(QStringLiteral("A")));
        QVERIFY(QFileInfo::exists(Store::fileName()));
        QCOMPARE(names(Store::preferences().connectionsVector), QStringList{QStringLiteral("B")});
        // Settings kept under the name stay, and so does the current name.
        QCOMPARE(Store::getConnectionName(), QStringLiteral("A"));
        // Defining a connection again under the removed name brings its old filter back, because
        // the per-connection settings are keyed by name and removal leaves them in place.
        Store::preferences().connectionsVector.append(named(QStringLiteral("A")));
        QCOMPARE(Store::getConnectionFilter(QStringLiteral("A")), QStringList{QStringLiteral("(cn=x)")});
    }

    // The history is newest first, holds ten names and contains no exact duplicates. Using a known
    // host again moves it to the front without changing the length.
    void hostNameHistory_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << QStringList() << "a" << QStringList{"a"};
        QTest::newRow("repeat moves to front") << QStringList{"a", "b", "c", "d", "e"} << "e"
                                               << QStringList{"e", "a", "b", "c", "d"};
        // Ten names are stored, so adding an eleventh pushes out the one at the end, here 10, and
        // the length stays at ten.
        QTest::newRow("eleventh drops the oldest")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "new"
            << QStringList{"new", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        QTest::newRow("case matters") << QStringList{"Host"} << "host" << QStringList{"host", "Host"};
    }
    void hostNameHistory()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, host);
        QFETCH(QStringList, after);
        Store::preferences().hostNames = before;
        Store::sethostNames(host);
        QCOMPARE(Store::gethostNames(), after);
    }

    void reportSettingsMapIsMadeOnDemand()
    {
        QVERIFY(Store::preferences().variable_1_list.isEmpty());
        // getNewConnectionsMap hands out the stored map itself, so an insert through it shows up
        // in variable_1_list. The null record is enough here because the test looks at keys and
        // size and never follows the pointer.
        Store::getNewConnectionsMap().insert(conn, nullptr);
        QCOMPARE(Store::preferences().variable_1_list.size(), 1);
        QVERIFY(Store::getNewConnectionsMap().contains(conn));
        Store::removeAllFromConnectionMap();
        QVERIFY(Store::preferences().variable_1_list.isEmpty());
    }

    // ---- recent values and filters ----

    void recentListRules_data()
    {
        QTest::addColumn<bool>("filterRule");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("plain: limit 5") << false << QStringList{"a", "b", "c", "d", "e", "f"}
                                        << QStringList{"f", "e", "d", "c", "b"};
        // After a to f the list is f, e, d, c, b, with a already dropped. Adding c again takes it
        // out of fourth place and puts it in front, giving c, f, e, d, b, so a repeat does not
        // push another value out.
        QTest::newRow("plain: repeat to front") << false << QStringList{"a", "b", "c", "d", "e", "f", "c"}
                                                << QStringList{"c", "f", "e", "d", "b"};
        QTest::newRow("plain: case is a new value") << false << QStringList{"a", "A"} << QStringList{"A", "a"};
        QTest::newRow("plain: default filter moves") << false << QStringList{defaultFilter, "x", defaultFilter}
                                                     << QStringList{defaultFilter, "x"};
        QTest::newRow("filter: default alone") << true << QStringList{defaultFilter} << QStringList{defaultFilter};
        // The default is added, then x goes in front of it. The second default changes nothing, so
        // x stays first. The plain row above with the same input ends the other way round.
        QTest::newRow("filter: default keeps its place") << true << QStringList{defaultFilter, "x", defaultFilter}
                                                         << QStringList{"x", defaultFilter};
        // The special treatment of the default depends on its exact spelling. In capitals it
        // counts as a new value, so both spellings stand in the list.
        QTest::newRow("filter: default in capitals goes in front")
            << true << QStringList{defaultFilter, "x", "(OBJECTCLASS=*)"}
            << QStringList{"(OBJECTCLASS=*)", "x", defaultFilter};
        QTest::newRow("filter: other repeats move") << true << QStringList{"x", "y", "x"} << QStringList{"x", "y"};
        // Six values are added and the default, being the oldest, falls out. These lists do not
        // reserve a place for it, unlike the PDF filter list tested further down.
        QTest::newRow("filter: limit 5 drops the default too")
            << true << QStringList{defaultFilter, "a", "b", "c", "d", "e"} << QStringList{"e", "d", "c", "b", "a"};
    }
    void recentListRules()
    {
        QFETCH(bool, filterRule);
        QFETCH(QStringList, added);
        QFETCH(QStringList, list);
        // The rules live in the record itself, so they can be tested on a local object without the
        // store or a connection name.
        ConnectionPreferences record;
        for (const QString &v : added) {
            if (filterRule) {
                // Each value goes to all lists that share the rule, so one row covers them
                // together and a list that departs from the rule fails the comparison.
                record.addToFilter(v);
                record.addToFileFilter(v);
                record.addToExcelFileFilter(v);
                record.addToLDIFFileFilter(v);
            } else {
                record.addToRawFilter(v);
                record.addToCsvFileName(v);
                record.addToSearchBase(v);
                record.addToReturningAttributes(v);
                record.addToExcelFileName(v);
                record.addToLdifFileName(v);
                record.addToImportLdifFileName(v);
            }
        }
        if (filterRule) {
            for (const QStringList &l : {record.getFitler(), record.getFileFitler(), record.getExcelFileFitler(),
                                         record.getLdifFileFitler()})
                QCOMPARE(l, list);
        } else {
            for (const QStringList &l : {record.getRawFitler(), record.getCsvFileName(), record.getSearchBase(),
                                         record.getReturningAttributes(), record.getExcelFileName(),
                                         record.getLdifFileName(), record.getLdifImportFileName()})
                QCOMPARE(l, list);
        }
    }

    // Clears the five lists that belong to the CSV form. Excel names, LDIF names and the file
    // filter are kept in the same record and have to survive, so clearing must not be done by
    // replacing the record.
    void clearCsvFormDataLeavesTheOtherLists()
    {
        ConnectionPreferences record;
        record.addToFilter(QStringLiteral("f"));
        record.addToRawFilter(QStringLiteral("r"));
        record.addToCsvFileName(QStringLiteral("c"));
        record.addToSearchBase(QStringLiteral("s"));
        record.addToReturningAttributes(QStringLiteral("a"));
        record.addToExcelFileName(QStringLiteral("x"));
        record.addToLdifFileName(QStringLiteral("l"));
        record.addToFileFilter(QStringLiteral("ff"));
        record.clearCsvFormData();
        QVERIFY(record.filter.isEmpty() && record.rawFilter.isEmpty() && record.csvFileName.isEmpty()
                && record.searchBase.isEmpty() && record.returningAttributes.isEmpty());
        QCOMPARE(record.getExcelFileName(), QStringList{QStringLiteral("x")});
        QCOMPARE(record.getLdifFileName(), QStringList{QStringLiteral("l")});
        QCOMPARE(record.getFileFitler(), QStringList{QStringLiteral("ff")});
    }

    // The getters differ in what they return when the connection has no record: nullArray, a list
    // with one empty string, or a null string. Callers can see these differences, so the fallbacks
    // must not be unified without checking them.
    void filtersWithoutAndWithRecord()
    {
        QCOMPARE(Store::getConnectionFilter(conn), Store::nullArray);
        QCOMPARE(Store::getRawFilter(conn), QStringList{QStringLiteral("")});
        QVERIFY(Store::getMonitorFilter(conn).isNull());
        QVERIFY(Store::getTextConnectionFilter(conn).isNull());
        // Reading must not create a record. The checks after the first save depend on this, since
        // they describe what a freshly made record returns.
        QVERIFY(!Store::preferences().connectionSpecificMap.contains(conn));

        // The third argument is the text that getRawFilter returns. Both forms of the filter are
        // stored by one call, and that call also creates the record.
        Store::saveConnectionFilter(conn, QStringLiteral("(cn=a*)"), QStringLiteral("cn starts with a"));
        QCOMPARE(Store::getConnectionFilter(conn), QStringList{QStringLiteral("(cn=a*)")});
        QCOMPARE(Store::getRawFilter(conn), QStringList{QStringLiteral("cn starts with a")});
        QCOMPARE(Store::getMonitorFilter(conn), QStringLiteral(""));
        // QCOMPARE treats a null and an empty QString as equal, so the change from null to empty
        // needs its own check. Once the record exists the monitor filter is empty but not null,
        // while the text filter is still null.
        QVERIFY(!Store::getMonitorFilter(conn).isNull());
        QVERIFY(Store::getTextConnectionFilter(conn).isNull());
        Store::saveTextConnectionFilter(conn, QStringLiteral("quick"));
        Store::saveMonitorFilter(conn, QStringLiteral("(objectclass=person)"));
        QCOMPARE(Store::getTextConnectionFilter(conn), QStringLiteral("quick"));
        QCOMPARE(Store::getMonitorFilter(conn), QStringLiteral("(objectclass=person)"));
        // Keys are exact: another letter case is another connection.
        QCOMPARE(Store::getConnectionFilter(QStringLiteral("PROD")), Store::nullArray);
    }

    // ---- group containers and report locations ----

    void groupContainers_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("two in order") << QStringList{"ou=A", "ou=B"} << QStringList() << "ou=A#42ou=B";
        QTest::newRow("remove the first") << QStringList{"ou=A", "ou=B"} << QStringList{"ou=A"} << "ou=B";
        QTest::newRow("remove the only one") << QStringList{"ou=A"} << QStringList{"ou=A"} << "";
        QTest::newRow("remove one not stored") << QStringList{"ou=A", "ou=B"} << QStringList{"ou=C"} << "ou=A#42ou=B";
        QTest::newRow("remove in other case does nothing") << QStringList{"ou=A"} << QStringList{"OU=A"} << "ou=A";
        // The stored text is ou=A#42ou=B#42ou=A before the removal. One call takes out both copies
        // of ou=A and their separators, leaving ou=B.
        QTest::newRow("repeats are kept, removed together") << QStringList{"ou=A", "ou=B", "ou=A"}
                                                            << QStringList{"ou=A"} << "ou=B";
    }
    void groupContainers()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, removed);
        QFETCH(QString, stored);
        for (const QString &dn : added)
            Store::addGroupMemberToString(dn, conn);
        for (const QString &dn : removed)
            Store::removeGroupMemberFromString(dn, conn);
        // The record can be dereferenced here because each row adds at least one container, and
        // adding creates the record. A row with an empty first column would need a different
        // check.
        QCOMPARE(Store::preferences().connectionSpecificMap.value(conn)->string_variable_2, stored);
        const auto containers = Store::getSpecificGroupContainers(conn);
        // An empty stored string means no value, not a list with one empty container. Splitting an
        // empty string would otherwise yield one empty piece.
        QCOMPARE(containers.has_value(), !stored.isEmpty());
        if (containers)
            QCOMPARE(*containers, stored.split(QStringLiteral("#42")));
    }

    void groupContainersWithoutRecord()
    {
        QVERIFY(!Store::getSpecificGroupContainers(conn).has_value());
        QVERIFY(!Store::getSearchSpecificContainer(conn));
        QVERIFY(!Store::containDNForGroupSpecific(QStringLiteral("ou=A"), conn));
        // Removing from a connection without a record is a no-op and must not leave an empty
        // record behind, as the next line checks.
        Store::removeGroupMemberFromString(QStringLiteral("ou=A"), conn);
        QVERIFY(!Store::preferences().connectionSpecificMap.contains(conn));
        // This setter creates the record, after which setSpecificGroupContainers works on the same
        // one. The two settings live side by side in it.
        Store::setSearchSpecificContainer(conn, true);
        QVERIFY(Store::getSearchSpecificContainer(conn));
        Store::setSpecificGroupContainers(conn, QStringList{QStringLiteral("ou=A"), QStringLiteral("ou=B")});
        QVERIFY(Store::containDNForGroupSpecific(QStringLiteral("ou=B"), conn));
        QVERIFY(!Store::containDNForGroupSpecific(QStringLiteral("OU=B"), conn));
        // Passing no value resets the text to null, and reading it afterwards gives no value
        // again, just as for a connection that never had containers.
        Store::setSpecificGroupContainers(conn, std::nullopt);
        QVERIFY(Store::preferences().connectionSpecificMap.value(conn)->string_variable_2.isNull());
        QVERIFY(!Store::getSpecificGroupContainers(conn).has_value());
    }

    void groupMemberTexts_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("joined");
        QTest::newRow("one entry, no separator") << QStringList{"cn=a"} << "cn=a";
        QTest::newRow("three") << QStringList{"a", "b", "c"} << "a#42b#42c";
        // This row is for splitting only. The text a#42b#42#42 gives a and b because empty pieces
        // at the end are dropped, but joining a and b gives a#42b, so the round trip back to this
        // text is not possible.
        QTest::newRow("trailing empty pieces dropped on split") << QStringList{"a", "b"} << "a#42b#42#42";
    }
    void groupMemberTexts()
    {
        QFETCH(QStringList, members);
        QFETCH(QString, joined);
        // Skips the join check for the row whose text ends in a separator, as joining never
        // produces such a text from these members.
        if (!joined.endsWith(QStringLiteral("#42")))
            QCOMPARE(Store::setSpecificGroupMembers(members), joined);
        QCOMPARE(*Store::getSpecificGroupSearchMembers(joined), members);
        QVERIFY(Store::setSpecificGroupMembers(std::nullopt).isNull());
        // Null and empty text both mean that there is no member list, so callers need to test
        // has_value before dereferencing the result.
        QVERIFY(!Store::getSpecificGroupSearchMembers(QString()).has_value());
        QVERIFY(!Store::getSpecificGroupSearchMembers(QStringLiteral("")).has_value());
    }

    // Covers the settings kept per connection in variable_1_list, first without a record, then
    // with a record made by an unrelated setter, and finally after each value has been set.
    void reportAndAuditLocations()
    {
        QCOMPARE(Store::getSearchBaseForReports(conn), QStringLiteral("RootDSE"));
        QCOMPARE(Store::getSearchBaseForPredefinedSearch(conn), QStringLiteral("RootDSE"));
        QCOMPARE(Store::getSearchBaseForAudit(conn), QStringLiteral("RootDSE"));
        QCOMPARE(Store::getAuditFolderName(conn), QStringLiteral(""));
        QCOMPARE(Store::getAuditCheckedExport(conn), QStringLiteral(""));
        QVERIFY(!Store::getReportLayOutForSQL(conn));
        QVERIFY(Store::getOperationalAttributesRegardlessOfValue(conn));
        QVERIFY(Store::preferences().variable_1_list.isEmpty());  // getters create nothing

        Store::setAuditFolderName(conn, QStringLiteral("/tmp/audit"));
        // Setting the audit folder creates the whole record, so the audit base now comes from the
        // record's empty field and no longer from the RootDSE fallback. The reports base still
        // reads RootDSE at this point, so the two getters do not share one rule.
        QCOMPARE(Store::getSearchBaseForAudit(conn), QStringLiteral(""));  // made by another setting
        QCOMPARE(Store::getSearchBaseForReports(conn), QStringLiteral("RootDSE"));
        Store::setSearchBaseForReports(conn, QStringLiteral("ou=r"));
        Store::setSearchBaseForPredefinedSearch(conn, QStringLiteral("ou=p"));
        Store::setSearchBaseForAudit(conn, QStringLiteral("ou=a"));
        Store::setAuditCheckedExport(conn, QStringLiteral("Users,Groups"));
        Store::setReportLayOutForSQL(conn, true);
        Store::saveOperationalAttributesRegardlessOfValue(conn, false);
        QCOMPARE(Store::getSearchBaseForReports(conn), QStringLiteral("ou=r"));
        QCOMPARE(Store::getSearchBaseForPredefinedSearch(conn), QStringLiteral("ou=p"));
        QCOMPARE(Store::getSearchBaseForAudit(conn), QStringLiteral("ou=a"));
        QCOMPARE(Store::getAuditFolderName(conn), QStringLiteral("/tmp/audit"));
        QCOMPARE(Store::getAuditCheckedExport(conn), QStringLiteral("Users,Groups"));
        QVERIFY(Store::getReportLayOutForSQL(conn));
        QVERIFY(!Store::getOperationalAttributesRegardlessOfValue(conn));
    }

    // ---- export settings ----

    void exportRecentListsWithoutRecord()
    {
        for (const QStringList &l :
             {Store::getCsvFileName(conn), Store::getExcelFileName(conn), Store::getLdifFileName(conn),
              Store::getLdifImportFileName(conn), Store::getSearchBase(conn), Store::getFileFilter(conn),
              Store::getExcelFileFilter(conn), Store::getLdifFileFilter(conn), Store::getPdfFileName(conn),
              Store::getUpdateStatementFileName(conn), Store::getInsertStatementFileName(conn),
              Store::getDeleteStatementFileName(conn), Store::getSqlStatementFileName(conn)})
            QCOMPARE(l, Store::nullArray);
        QCOMPARE(Store::getPdfFileFilter(conn), Store::defaultFilterArray);
        QVERIFY(!Store::getSQLExportInCSVFormat(conn));
        QVERIFY(Store::getExcelSeprateByNewLine(conn));
        QVERIFY(Store::getShowDisplayedAttributes(conn));
        QVERIFY(Store::getSqlOperational(conn));
        QVERIFY(Store::getExportDNForSQL(conn));
        QVERIFY(!Store::getExcelSeprateByTab(conn));
        QVERIFY(!Store::getSQLExportInInsertStatement(conn));
        QCOMPARE(Store::getCsvImportBase(conn), QStringLiteral(""));
        QVERIFY(!Store::getExportConnectionDO(conn, QStringLiteral("dc=x")));
        // None of the getters above may create a record in either map. If one did, later reads
        // would switch from these fallbacks to the values of a new record, which differ for some
        // switches.
        QVERIFY(Store::preferences().connectionSpecificMap.isEmpty());
        QVERIFY(Store::preferences().variable_1_list.isEmpty());

        // A new record says otherwise for the format switches.
        Store::setCsvFileImportBase(conn, QStringLiteral("ou=import"));
        // The same getter returned false a few lines earlier. Saving the import base created the
        // record, and its initial value for this switch is true.
        QVERIFY(Store::getSQLExportInCSVFormat(conn));
        QVERIFY(Store::getSQLExportInInsertStatement(conn));
        QCOMPARE(Store::getCsvImportBase(conn), QStringLiteral("ou=import"));
        // An existing but empty list gives an empty array.
        Store::getNewConnectionsMap().value(conn)->variable_5_list = QStringList();
        QCOMPARE(Store::getPdfFileName(conn), QStringList());
        // The record exists now but has no saved PDF filter, and the default array is still
        // returned. This fallback therefore does not depend on the record being absent.
        QCOMPARE(Store::getPdfFileFilter(conn), Store::defaultFilterArray);
    }

    // Repeats the limit and the move to the front through the store's own functions, which shows
    // that they reach the record of the connection and apply the same rule as the record test
    // above.
    void csvFileNamesKeepFiveNewest()
    {
        for (const char *v : {"a", "b", "c", "d", "e", "f"})
            Store::saveCsvFileName(conn, QLatin1String(v));
        QCOMPARE(Store::getCsvFileName(conn), (QStringList{"f", "e", "d", "c", "b"}));
        Store::saveCsvFileName(conn, QStringLiteral("c"));
        QCOMPARE(Store::getCsvFileName(conn), (QStringList{"c", "f", "e", "d", "b"}));
    }

    void pdfFileFilterEndsWithTheDefault()
    {
        Store::savePdfFileFilter(conn, QStringLiteral("(cn=1)"), QStringLiteral("row"));
        QCOMPARE(Store::getPdfFileFilter(conn), (QStringList{"(cn=1)", defaultFilter}));
        // Here the default filter is recognised in any letter case and an empty filter is ignored,
        // so neither call changes the list. The record's addToFilter, in contrast, takes the
        // capital form as a new value.
        Store::savePdfFileFilter(conn, QStringLiteral("(OBJECTCLASS=*)"), QString());
        Store::savePdfFileFilter(conn, QStringLiteral(""), QString());
        QCOMPARE(Store::getPdfFileFilter(conn), (QStringList{"(cn=1)", defaultFilter}));
        // With (cn=1) already stored, six more filters make seven. The five newest remain, 7 down
        // to 3, and the default stands after them, so the list returned has six entries.
        for (int i = 2; i <= 7; ++i)
            Store::savePdfFileFilter(conn, QStringLiteral("(cn=%1)").arg(i), QString());
        QCOMPARE(Store::getPdfFileFilter(conn),
                 (QStringList{"(cn=7)", "(cn=6)", "(cn=5)", "(cn=4)", "(cn=3)", defaultFilter}));
    }

    void statementFilesAlsoEnterTheSharedList()
    {
        // An empty file name is ignored before a record is made, which is why the map is still
        // empty on the next line.
        Store::saveUpdateStatementFileName(conn, QStringLiteral(""));
        QVERIFY(Store::preferences().variable_1_list.isEmpty());
        Store::saveUpdateStatementFileName(conn, QStringLiteral("u.sql"));
        Store::saveInsertStatementFileName(conn, QStringLiteral("i.sql"));
        Store::saveDeleteStatementFileName(conn, QStringLiteral("d.sql"));
        QCOMPARE(Store::getUpdateStatementFileName(conn), QStringList{QStringLiteral("u.sql")});
        QCOMPARE(Store::getInsertStatementFileName(conn), QStringList{QStringLiteral("i.sql")});
        QCOMPARE(Store::getDeleteStatementFileName(conn), QStringList{QStringLiteral("d.sql")});
        // Each of the three saves also puts its name at the front of the shared list, so the order
        // is the reverse of the calls: d.sql was saved last and comes first.
        QCOMPARE(Store::getSqlStatementFileName(conn), (QStringList{"d.sql", "i.sql", "u.sql"}));
        Store::savePdfFileName(conn, QStringLiteral("r.pdf"));
        QCOMPARE(Store::getPdfFileName(conn), QStringList{QStringLiteral("r.pdf")});
    }

    // Unlike the other getters, getReturningAttributes has a side effect: it creates the record
    // and fills in the built-in choices. The choices are returned in reverse order, as happens
    // when values are put in front one after another.
    void returningAttributesOfferTheChoices()
    {
        const QStringList choices = Store::attributeReturnArray;
        QStringList reversed(choices.rbegin(), choices.rend());
        QCOMPARE(Store::getReturningAttributes(conn), reversed);
        QVERIFY(Store::preferences().connectionSpecificMap.contains(conn));
        QCOMPARE(reversed.first(), QStringLiteral("Select from the List ........"));

        Store::saveReturningAttributes(conn, QStringLiteral("cn,mail"));
        // Saving cn,mail puts it before the five reversed choices. The limit of five pushes out
        // the last of them, which is the first element of attributeReturnArray. Reading adds it
        // again at the end, so six entries are returned.
        QStringList expected = QStringList{QStringLiteral("cn,mail")} + reversed.mid(0, 4);
        expected.append(choices.first());  // the choice the limit dropped comes back last
        QCOMPARE(Store::getReturningAttributes(conn), expected);

        // clearCsvData puts the five choices back.
        Store::saveCsvFileName(conn, QStringLiteral("x.csv"));
        Store::clearCsvData(conn);
        QCOMPARE(Store::getCsvFileName(conn), QStringList());
        QCOMPARE(Store::getReturningAttributes(conn), reversed);
        // Clearing an unknown connection must do nothing, although clearing a known one does fill
        // in the choices again.
        Store::clearCsvData(QStringLiteral("none"));
        QVERIFY(!Store::preferences().connectionSpecificMap.contains(QStringLiteral("none")));
    }

    // Export sets are found by their exact base DN. Saving a second set with the same base
    // replaces the first, and what is stored carries no password.
    void exportSetsByBaseWithoutPasswords()
    {
        const auto makeSet = [](const QString &base, const QString &filter) {
            auto set = std::make_shared<ConnectionDO>();
            set->setBaseDn(base);
            set->setFilter(filter);
            // The set asks for its password to be saved, which makes this the strict case: the
            // password must be missing from the stored set even though the flag is on.
            set->setSavePassword(true);
            set->setPassword(QStringLiteral("bindpw"));
            return set;
        };
        Store::saveExportConnectionDO(conn, makeSet(QStringLiteral("ou=a"), QStringLiteral("(cn=1)")));
        Store::saveExportConnectionDO(conn, makeSet(QStringLiteral("ou=a"), QStringLiteral("(cn=2)")));
        const auto found = Store::getExportConnectionDO(conn, QStringLiteral("ou=a"));
        QVERIFY(found);
        QCOMPARE(found->getFilter(), QStringLiteral("(cn=2)"));
        QCOMPARE(Store::preferences().connectionSpecificMap.value(conn)->variable_4_list.size(), 1);
        // Both ways of reading the password are checked, since one that is empty would not show
        // that the other has been cleared.
        QVERIFY(found->getPassword().isNull());
        QVERIFY(found->getStoredPassword().isNull());
        QVERIFY(!Store::getExportConnectionDO(conn, QStringLiteral("OU=A")));
        QVERIFY(!Store::getExportConnectionDO(conn, QString()));

        // Together with ou=a this makes 52 different bases against a limit of 50. New sets go in
        // front, so ou=a and ou=0 are dropped, and the list runs from ou=50 down to ou=1.
        for (int i = 0; i < 51; ++i)
            Store::saveExportConnectionDO(conn, makeSet(QStringLiteral("ou=%1").arg(i), QString()));
        // The reference stays valid although value() returns a temporary pointer, because the map
        // holds the record as well. It would dangle if the record were replaced while the
        // reference is in use.
        const auto &sets = Store::preferences().connectionSpecificMap.value(conn)->variable_4_list;
        QCOMPARE(sets.size(), 50);
        QCOMPARE(sets.first()->getBaseDn(), QStringLiteral("ou=50"));
        QCOMPARE(sets.last()->getBaseDn(), QStringLiteral("ou=1"));
    }

    // Sets the switches first and reads them back afterwards in a group, so a setter that
    // overwrites the field of another switch is caught too.
    void switchesOfTheSqlExportPage()
    {
        Store::saveSQLExportInExcelFormat(conn, true);
        Store::saveSQLExportInLdifFormat(conn, true);
        Store::saveSQLExportInPdfStatement(conn, true);
        Store::saveSQLExportInUpdateStatement(conn, false);
        Store::saveSQLExportInDeleteStatement(conn, false);
        // The values from here to saveSqlOperational are the opposite of the answers given without
        // a record in the earlier test, so a getter that ignored its setter would fail.
        Store::setExcelSeperateByNewLine(conn, false);
        Store::setExcelSeperateByTab(conn, true);
        Store::setShowDisplayedAttributes(conn, false);
        Store::saveExportDNForSQL(conn, false);
        Store::saveSqlOperational(conn, false);
        Store::setCsvFileImportFileName(conn, QStringLiteral("in.csv"));
        QVERIFY(Store::getSQLExportInExcelFormat(conn) && Store::getSQLExportInLdifFormat(conn)
                && Store::getSQLExportInPdfStatement(conn));
        QVERIFY(!Store::getSQLExportInUpdateStatement(conn) && !Store::getSQLExportInDeleteStatement(conn));
        QVERIFY(!Store::getExcelSeprateByNewLine(conn) && Store::getExcelSeprateByTab(conn));
        QVERIFY(!Store::getShowDisplayedAttributes(conn) && !Store::getExportDNForSQL(conn)
                && !Store::getSqlOperational(conn));
        QCOMPARE(Store::getCsvImportFileName(conn), QStringLiteral("in.csv"));
    }

    // The page setup is kept as a list with a single element. Reading it on a new store gives a
    // default setup, and setting it replaces that element instead of appending another.
    void pdfPageSetup()
    {
        const auto first = Store::getPdfPreferences();
        QCOMPARE(first->pageSize, QStringLiteral("_11X17"));
        QCOMPARE(Store::preferences().variable_5_list->size(), 1);
        auto mine = std::make_shared<ombrel::preferences::PdfExportPreferences>();
        mine->text_size = 12;
        Store::setPdfPreferences(mine);
        QCOMPARE(Store::preferences().variable_5_list->size(), 1);
        // Compares addresses, not contents: the store keeps the object it was given, so later
        // changes made through mine also change the stored setup.
        QCOMPARE(Store::getPdfPreferences().get(), mine.get());
        // Without the list (earlier release) nothing is stored.
        Store::preferences().variable_5_list.reset();
        // The size 9 comes from a default setup made for this answer. The earlier object had 12,
        // so the result cannot be a leftover of it.
        QCOMPARE(Store::getPdfPreferences()->text_size, 9);
        Store::setPdfPreferences(mine);
        QVERIFY(!Store::preferences().variable_5_list.has_value());
    }

    // ---- display and behaviour ----

    void numbersFallBackToTheirDefaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("number") << "750" << 750 << "750";
        QTest::newRow("letters") << "abc" << 1000 << "1000";
        QTest::newRow("empty") << "" << 1000 << "1000";
        // A leading space is enough for the text to be rejected; it is not trimmed to 750.
        QTest::newRow("space around") << " 750" << 1000 << "1000";
    }
    void numbersFallBackToTheirDefaults()
    {
        QFETCH(QString, text);
        QFETCH(int, pageSize);
        QFETCH(QString, storedAfter);
        Store::preferences().string_variable_4 = text;
        QCOMPARE(Store::getPageSizeLimit(), pageSize);
        QCOMPARE(Store::preferences().string_variable_4, storedAfter);
        Store::preferences().string_variable_5 = text;
        // The group search limit falls back to 300 instead of 1000. The expectation uses a page
        // size of 1000 as the mark of a fallback row, so a new row with 1000 as its own valid text
        // would need a column of its own.
        QCOMPARE(Store::getGroupSearchTimeLimit(), pageSize == 1000 ? 300 : pageSize);
    }

    void flagAccessors()
    {
        // Checks the starting values before changing anything. The raw data flag starts as false
        // and the others as true, so each setter below has to flip its flag for the later check to
        // pass.
        QVERIFY(Store::getConfirmElementCopy() && Store::getConfirmElementDelete() && Store::getConfirmElementMove()
                && Store::getConfirmAttributeDelete() && Store::getReadOnlyMode() && Store::getShowSSLTip()
                && Store::getShowLdifTip() && !Store::getAddressRawDataFlag());
        Store::setConfirmElementCopy(false);
        Store::setConfirmElementMove(false);
        Store::setConfirmAttributeDelete(false);
        Store::setReadOnlyMode(false);
        Store::setShowSSLTip(false);
        Store::setShowLdifTip(false);
        Store::saveAddressRawDataFlag(true);
        QVERIFY(!Store::getConfirmElementCopy() && !Store::getConfirmElementMove() && !Store::getConfirmAttributeDelete()
                && !Store::getReadOnlyMode() && !Store::getShowSSLTip() && !Store::getShowLdifTip()
                && Store::getAddressRawDataFlag());
        Store::setEditBorder(false);
        QVERIFY(Store::getEditBorder());
        Store::setEditBorder(true);
        QVERIFY(Store::getEditBorder());
    }

    // The rows pin the order in which the cases are tried: objectClass, operational, required,
    // new, optional. Where several apply, the flags are set on purpose so that a wrong order would
    // pick another colour.
    void attributeRowColoursAndFonts_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("fontName");  // "" = no font
        QTest::addColumn<bool>("italic");
        QTest::newRow("objectClass wins") << "objectClass" << true << true << QColor(1, 0, 0) << "objectClassBoldFont" << false;
        // The attribute is also marked as required, yet the operational colour wins. The name is
        // written in capitals to show that operational attributes are recognised regardless of
        // letter case.
        QTest::newRow("operational before required") << "MODIFYTIMESTAMP" << true << false << QColor(4, 0, 0)
                                                     << "operationalAttributeBoldItalicFont" << true;
        QTest::newRow("required") << "cn" << true << true << QColor(2, 0, 0) << "requiredAttributeBoldFont" << false;
        QTest::newRow("new") << "mail" << false << true << QColor(5, 0, 0) << "newAttributeBoldItalicFont" << true;
        QTest::newRow("optional") << "sn" << false << false << QColor(3, 0, 0) << "" << false;
    }
    void attributeRowColoursAndFonts()
    {
        QFETCH(QString, attribute);
        QFETCH(bool, required);
        QFETCH(bool, isNew);
        QFETCH(QColor, color);
        QFETCH(QString, fontName);
        QFETCH(bool, italic);
        // Gives each position its own red value so that a colour identifies its index: 0
        // objectClass, 1 required, 2 optional, 3 operational, 4 new, 5 size limit. For example,
        // QColor(4, 0, 0) in a row means index 3.
        ReadWriteFileSingleton::instance().setAttributeColorArray(
            {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0), QColor(4, 0, 0), QColor(5, 0, 0), QColor(6, 0, 0)});
        QCOMPARE(Store::getAttributeColor(attribute, required, isNew, conn), color);
        QCOMPARE(Store::getNewAttributeColor(), QColor(5, 0, 0));
        QCOMPARE(Store::getSizeLimitColor(), QColor(6, 0, 0));
        const auto font = Store::GetFontForAttribute(attribute, 9, required, isNew, conn);
        // An optional attribute gets no font of its own, so the result must be tested before use.
        // An empty name in the table marks this case.
        QCOMPARE(font.has_value(), !fontName.isEmpty());
        if (font) {
            QCOMPARE(font->family(), fontName);
            QCOMPARE(font->pointSize(), 9);
            QVERIFY(font->bold());
            QCOMPARE(font->italic(), italic);
        }
        // The size limit font exists only after one of its style flags is set. With the italic
        // flag on, the family name reflects that style.
        QVERIFY(!Store::GetFontForSizeLimit(9).has_value());
        Store::preferences().errorSizeLimitItalic = true;
        QCOMPARE(Store::GetFontForSizeLimit(9)->family(), QStringLiteral("sizelimitItalicFont"));
    }

    // variable_7_list holds the attribute names known for a connection: element 0 for user
    // attributes, element 1 for operational ones. Where an element is missing, the built-in list
    // is used in its place.
    void operationalListOfTheConnection()
    {
        QVERIFY(Store::getAllOperationalAttr(conn).contains(QStringLiteral("modifyTimeStamp")));
        QCOMPARE(Store::getAllUserAttr(conn).first(), QStringLiteral("*"));
        QCOMPARE(Store::getAllUserAttr(conn).size(), 12);
        // insert returns an iterator to the new entry, so record refers to the object held by the
        // map and changes made through it are seen by the getters straight away.
        auto &record = *Store::getNewConnectionsMap().insert(
            conn, std::make_shared<ombrel::singletons::connectionpreferences::ConnectionPreferences2>()).value();
        record.variable_7_list = QList<QStringList>{{QStringLiteral("cn")}};
        QCOMPARE(Store::getAllUserAttr(conn), QStringList{QStringLiteral("cn")});
        QCOMPARE(Store::getAllOperationalAttr(conn), Store::operationalAttr);  // only one element
        record.variable_7_list->append(QStringList{QStringLiteral("myOp")});
        // Index 3 is the operational colour. myOp is recognised through the connection's own list,
        // again without regard to letter case.
        QCOMPARE(Store::getAttributeColor(QStringLiteral("MYOP"), false, false, conn),
                 Store::getAttributeColorArray().at(3));
        // The connection's list replaces the built-in one instead of extending it. modifyTimeStamp
        // is not in it, so it now gets the colour for optional attributes, index 2.
        QCOMPARE(Store::getAttributeColor(QStringLiteral("modifyTimeStamp"), false, false, conn),
                 Store::getAttributeColorArray().at(2));
    }

    // ---- key-store passwords ----

    void keyStorePasswords()
    {
        QCOMPARE(Store::getServerKeyStorePassword(), QStringLiteral("quorblex"));
        QCOMPARE(Store::getClientKeyStorePassword(), QStringLiteral("mildwurtok"));
        Store::setServerKeyStorePassword(QStringLiteral("quorblex"));
        // Looks at the stored field directly, because the getter alone could not tell protected
        // text from plain text.
        QVERIFY(EncryptDecrypt::isProtected(Store::preferences().serverKeyStorePassword));
        QCOMPARE(Store::getServerKeyStorePassword(), QStringLiteral("quorblex"));
        // The ï lies outside ASCII, so this round trip fails if the text is narrowed to ASCII on
        // its way into or out of the protected form.
        Store::setClientKeyStorePassword(QStringLiteral("clïent"));
        QCOMPARE(Store::getClientKeyStorePassword(), QStringLiteral("clïent"));

        // The older stored form is read, and replaced by the protected form on the next set.
        Store::preferences().serverKeyStorePassword = Base64::encode(QStringLiteral("ABCDEFGoldpassWXYZ"));
        QCOMPARE(Store::getServerKeyStorePassword(), QStringLiteral("oldpass"));
        Store::setServerKeyStorePassword(QStringLiteral("oldpass"));
        QVERIFY(EncryptDecrypt::isProtected(Store::preferences().serverKeyStorePassword));

        // A value in no known form is an error, not an empty password.
        Store::preferences().serverKeyStorePassword = QStringLiteral("abc");
        QVERIFY_THROWS_EXCEPTION(EncrypterException, Store::getServerKeyStorePassword());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. Tests added here must not
// create widgets or windows; colours and fonts are used just as values.
QTEST_GUILESS_MAIN(tst_SettingsAccessors)
#include "tst_SettingsAccessors.moc"
