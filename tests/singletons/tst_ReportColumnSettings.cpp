// test-labels: unit
// The report column settings of each connection: default and stored column lists, the three
// per-report display choices, the connection's attribute lists, attribute descriptions and
// labels, the saved query lists, and all of it surviving the settings file.
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"

#include <QTemporaryDir>
#include <QtTest>

using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::connectionpreferences::QueryDO;
using ombrel::util::dos::SQLQueryDO;
using Store = ReadWriteFileSingleton;

namespace {

const QString conn = QStringLiteral("Prod");
const QString report = QStringLiteral("All Users");
// The default list without a current browser tab: a plain directory.
const QStringList defaults = {QStringLiteral("cn"), QStringLiteral("creatorsName"), QStringLiteral("createTimeStamp"),
                              QStringLiteral("modifiersName"), QStringLiteral("modifyTimeStamp")};

// Looks into the stored preferences directly and creates nothing, so a test can tell whether an
// earlier call made a record. An empty list means that no map of connections exists yet.
bool hasRecord(const QString &name)
{
    const auto &list = Store::preferences().variable_1_list;
    return !list.isEmpty() && list.first().contains(name);
}

// Reads the stored entry without the getters, because getReportAttributeList may itself store a
// default and so hide what was there before. The result is nullopt when the connection, its query
// map or the tab is missing.
std::optional<QueryDO> entry(const QString &name, const QString &tab)
{
    const auto record = Store::getNewConnectionsMap().value(name);
    // The order matters: the record and its map are both pointers and have to be tested before the
    // map is searched.
    if (!record || !record->queryMap || !record->queryMap->contains(tab))
        return std::nullopt;
    return record->queryMap->value(tab);
}

} // namespace

class tst_ReportColumnSettings : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHomePerTest settings;

private Q_SLOTS:
    // Each test starts with renewed settings, so checks such as "no record exists" do not depend
    // on which tests ran before.
    void init() { settings.renew(); }
    void cleanup() { settings.release(); }

    void splittingAndJoining_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // An empty name at the end is dropped, while the next row shows that one at the start is
        // kept.
        QTest::newRow("trailing comma") << "cn,sn," << QStringList{"cn", "sn"};
        QTest::newRow("leading comma") << ",cn" << QStringList{"", "cn"};
        QTest::newRow("blanks stay") << "cn, sn" << QStringList{"cn", " sn"};
        // Empty text gives no names at all, not a list with one empty name.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splittingAndJoining()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(Store::splitAttributes(text), names);
        QCOMPARE(Store::convertStringArrayToString({"cn", "sn"}), QStringLiteral("cn,sn"));
        QCOMPARE(Store::convertArrayListToString({}), QStringLiteral(""));
    }

    void withoutARecordTheDefaultsAreReadAndNothingIsMade()
    {
        QCOMPARE(Store::getReportAttributeList(conn, report), defaults);
        QCOMPARE(Store::createReportingFirstPart(conn, report), defaults.join(','));
        // The dialog's getter does not fall back on the defaults, so the caller can tell "nothing
        // stored" from a stored list.
        QCOMPARE(Store::getReportAttributeArrayForDialog(conn, report), std::nullopt);
        QVERIFY(!Store::getAllAvailableAttributesForReporting(conn, report));
        QVERIFY(!Store::getShowAllWithValuesForReporting(conn, report));
        QVERIFY(!Store::getSelectFromTheListForReporting(conn, report));
        QCOMPARE(Store::getSQLQueryDOs(conn), std::nullopt);
        // Comes last on purpose: it shows that none of the reads above made a record.
        QVERIFY(!hasRecord(conn));
    }

    void aReportWithoutEntryGetsTheDefaultKept()
    {
        // Storing a list for another report makes the connection's record. That is the difference
        // from the test before, and it causes the read below to keep the default.
        Store::setReportAttributeList(conn, QStringLiteral("Other"), QStringLiteral("cn"));
        QCOMPARE(Store::getReportAttributeList(conn, report), defaults);
        const auto e = entry(conn, report);
        QVERIFY(e);
        QCOMPARE(e->attributes, defaults.join(','));
        // The kept default counts as a selected list, so exactly one of the three display choices
        // is on.
        QVERIFY(e->showSelected && !e->showAllAvailableAttributes && !e->showAttributesWithValues);
    }

    void theFirstDefaultWins()
    {
        Store::setReportAttributeListCheckFirst(conn, report, QStringLiteral("cn,a"));
        // The second call finds an entry and leaves it alone. This is what lets a catalogue be
        // rebuilt without losing a user's columns.
        Store::setReportAttributeListCheckFirst(conn, report, QStringLiteral("cn,b"));
        QCOMPARE(Store::getReportAttributeList(conn, report), (QStringList{"cn", "a"}));
        // Per connection under its exact name.
        QCOMPARE(Store::getReportAttributeList(QStringLiteral("prod"), report), defaults);
    }

    void showingAllAttributesOutranksTheStoredList()
    {
        Store::setAllUserAttr(conn, QStringList{"*", "cn"}, QStringList{"createTimeStamp"});
        // The report needs an entry before its flag is set, because with a record but no entry the
        // flag setters store nothing.
        Store::setReportAttributeListCheckFirst(conn, report, QStringLiteral("cn"));
        Store::setShowAllAvailableAttributesForReporting(conn, report, true);
        // The list is stored although the flag hides it for now. The dialog's getter below returns
        // it even while the flag is on.
        Store::setReportAttributeList(conn, report, QStringLiteral("sn,mail"));
        QVERIFY(Store::getAllAvailableAttributesForReporting(conn, report));
        QCOMPARE(Store::getReportAttributeList(conn, report), (QStringList{"*", "cn"}));
        QCOMPARE(Store::createReportingFirstPart(conn, report), QStringLiteral("*,cn"));
        QCOMPARE(Store::getReportAttributeArrayForDialog(conn, report), std::optional(QStringList{"sn", "mail"}));
        // Once the flag is off the stored "sn,mail" applies again, so switching to all attributes
        // and back loses nothing.
        Store::setShowAllAvailableAttributesForReporting(conn, report, false);
        QCOMPARE(Store::getReportAttributeArray(conn, report), (QStringList{"sn", "mail"}));
    }

    void flagSetters()
    {
        // Without a record: one is made, its entry holds the defaults and only that flag.
        Store::setShowAllWithValuesForReporting(conn, report, true);
        // Only the requested flag is on in the new entry, not showSelected as well, unlike an
        // entry made by storing a column list.
        auto e = entry(conn, report);
        QVERIFY(e);
        QCOMPARE(e->attributes, defaults.join(','));
        QVERIFY(e->showAttributesWithValues && !e->showSelected && !e->showAllAvailableAttributes);
        QVERIFY(Store::getShowAllWithValuesForReporting(conn, report));
        // With a record but no entry for the report: nothing is stored.
        Store::setSelectFromTheListForReporting(conn, QStringLiteral("Other"), true);
        QVERIFY(!entry(conn, QStringLiteral("Other")));
        Store::setSelectFromTheListForReporting(conn, report, true);
        QVERIFY(Store::getSelectFromTheListForReporting(conn, report));
    }

    void attributeListsOfAConnection()
    {
        // With no record yet, the built-in list answers.
        QCOMPARE(Store::getAllUserAttr(conn), Store::allUserAttr);
        QCOMPARE(Store::convertAllUserAttributeToString(conn), Store::allUserAttr.join(','));
        // An absent user list makes the call do nothing, so the operational list given with it is
        // not stored either.
        Store::setAllUserAttr(conn, std::nullopt, QStringList{"x"});
        QVERIFY(!hasRecord(conn));
        Store::setAllUserAttr(conn, QStringList{"cn", "sn"}, QStringList{"whenCreated"});
        QCOMPARE(Store::getAllUserAttr(conn), (QStringList{"cn", "sn"}));
        QCOMPARE(Store::getAllOperationalAttr(conn), QStringList{"whenCreated"});
        // Operational names are compared without regard to case, and the connection's own list is
        // the one searched.
        QVERIFY(Store::checkOperationalAttribute(QStringLiteral("WHENCREATED"), conn));
        // Only one list stored: the built-in operational list answers.
        Store::getNewConnectionsMap().value(conn)->variable_7_list = QList<QStringList>{{"cn"}};
        // The user list stands first and the operational list second, so with a single list stored
        // only the second falls back on the built-in one. The change above reached the store
        // because the map holds pointers to the records.
        QCOMPARE(Store::getAllOperationalAttr(conn), Store::operationalAttr);
        QCOMPARE(Store::getAllUserAttr(conn), QStringList{"cn"});
    }

    void attributeDescriptions_data()
    {
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("description");
        // The operational test wins even with an empty syntax, and ignores case.
        QTest::newRow("operational, any case") << "" << "CREATETIMESTAMP" << "Operational";
        // This row and the next share a syntax. A row for the attribute itself comes before the
        // row for its syntax, so jpegPhoto keeps its own text while displayName gets "Directory
        // String".
        QTest::newRow("attribute row") << "1.3.6.1.4.1.1466.115.121.1.15" << "jpegPhoto" << "jpegPhoto";
        QTest::newRow("syntax row") << "1.3.6.1.4.1.1466.115.121.1.15" << "displayName" << "Directory String";
        QTest::newRow("none") << "9.9" << "displayName" << "";
        // A null name has to give an empty description, just like a name that nothing matches.
        QTest::newRow("absent name") << "9.9" << QString() << "";
        QTest::newRow("unknown type") << "9.9" << "unknownType" << "Text";
    }
    void attributeDescriptions()
    {
        QFETCH(QString, syntax);
        QFETCH(QString, attribute);
        QFETCH(QString, description);
        QCOMPARE(Store::getAttributeDescription(syntax, attribute, conn), description);
    }

    void activeDirectoryLabels()
    {
        QCOMPARE(Store::getAdAttributeFromLDAP(QStringLiteral("cn")), std::optional(QStringLiteral("Name")));
        // Labels are looked up by exact letter case, unlike the operational names.
        QCOMPARE(Store::getAdAttributeFromLDAP(QStringLiteral("CN")), std::nullopt);
        QCOMPARE(Store::getAdAttributeFromLDAP(QStringLiteral("sAMAccountName")),
                 std::optional(QStringLiteral("pre-Windows 2000 logon name")));
        QCOMPARE(Store::getAdAttributeFromLDAP(QStringLiteral("countryCode")), std::optional(QStringLiteral("Country/region")));
    }

    void resetForgetsEveryChoice()
    {
        Store::setReportAttributeList(conn, report, QStringLiteral("cn"));
        Store::setReportAttributeList(QStringLiteral("Test"), report, QStringLiteral("sn"));
        Store::resetReportsAttributes();
        QVERIFY(!entry(conn, report) && !entry(QStringLiteral("Test"), report));
        // The record stays and its map is emptied, not removed, so the map pointer can still be
        // used after a reset.
        QVERIFY(Store::getNewConnectionsMap().value(conn)->queryMap->isEmpty());
        // An entry can be added again after a reset. Of the three flags given, the second is the
        // one that shows attributes with values, as the next line confirms.
        Store::addToHashMapForQuery(QString(), conn, report, QueryDO(QStringLiteral("mail"), false, true, false));
        QVERIFY(Store::getShowAllWithValuesForReporting(conn, report));
    }

    void savedQueryLists()
    {
        const SQLQueryDO first(QStringLiteral("Mine"), QStringLiteral(""), QStringLiteral("Q1"), QStringLiteral("Select "),
                               QStringLiteral("cn"), QStringLiteral(" from "), QStringLiteral("subtreescope"),
                               QStringLiteral("Q1 tab"), QStringLiteral("images/x.gif"), QStringLiteral("tip"));
        Store::addSQLQueryDOs(conn, first);
        QCOMPARE(Store::getSQLQueryDOs(conn)->size(), 1);
        // Passes a whole list for a connection that has none yet, whereas addSQLQueryDOs adds a
        // single query.
        Store::updateSQLQueryDOs(QStringLiteral("Other"), {first, first.clone()});
        QCOMPARE(Store::getSQLQueryDOs(QStringLiteral("Other"))->size(), 2);
        QVERIFY(Store::getSQLQueryDOs(QStringLiteral("Other"))->first().imageName == QStringLiteral("images/x.gif"));
    }

    void everythingSurvivesTheSettingsFile()
    {
        Store::setReportAttributeList(conn, report, QStringLiteral("cn,sn"));
        Store::setShowAllWithValuesForReporting(conn, report, true);
        Store::setAllUserAttr(conn, QStringList{"*", "mail"}, QStringList{"whenChanged"});
        // The second level is null and the tool tip is left out, to check that absent fields come
        // back from the file as absent.
        SQLQueryDO query(QStringLiteral("C"), QString(), QStringLiteral("N"), QStringLiteral("Select "),
                         QStringLiteral("count(*)"), QStringLiteral(" from "), QStringLiteral("subtreescope"),
                         QStringLiteral("T"));
        Store::addSQLQueryDOs(conn, query);
        Store::serializePreferences();
        // Drops the state held in memory, so the checks below read what was written to the file.
        // It must come after serializePreferences, or the settings would be lost.
        Store::resetForTesting();

        const auto e = entry(conn, report);
        QVERIFY(e);
        QCOMPARE(e->attributes, QStringLiteral("cn,sn"));
        // Storing the list turned on showSelected and the later call added the second flag, so
        // both are on together.
        QVERIFY(e->showAttributesWithValues && e->showSelected);
        QCOMPARE(Store::getAllOperationalAttr(conn), QStringList{"whenChanged"});
        // With the flag for attributes with values on, the connection's user list answers and the
        // stored "cn,sn" does not.
        QCOMPARE(Store::getReportAttributeList(conn, report), (QStringList{"*", "mail"}));
        const auto queries = Store::getSQLQueryDOs(conn);
        QVERIFY(queries && queries->size() == 1);
        QCOMPARE(queries->first().querySecondPart, QStringLiteral("count(*)"));
        // Tested with isNull because a comparison with "" would not notice an absent field that
        // came back empty.
        QVERIFY(queries->first().secondLevelName.isNull());
        QVERIFY(queries->first().toolTipText.isNull());
    }
};

QTEST_GUILESS_MAIN(tst_ReportColumnSettings)
#include "tst_ReportColumnSettings.moc"
