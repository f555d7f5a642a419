// test-labels: unit
// Every record kept in the settings, history and task files, through its field table: each
// field written and read back, a missing required field or a field of the wrong type is a
// damaged file, and the files the program wrote in format version 1 load with every value.
#include "connection/ConnectionDO.h"
#include "preferences/PdfExportPreferences.h"
#include "preferences/Preferences.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "singletons/SettingsFile.h"
#include "singletons/connectionpreferences/ConnectionPreferences.h"
#include "singletons/connectionpreferences/ConnectionPreferences2.h"
#include "util/JsonRecord.h"
#include "util/SettingsFormatException.h"
#include "util/dos/HistoryDO.h"
#include "util/tableeditor/EditorDescription.h"
#include "SettingsHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace ombrel;
using connection::ConnectionDO;
using preferences::PdfExportPreferences;
using preferences::Preferences;
using schedulerjobs::scheduler::ScheduleJobsDO;
using schedulerjobs::scheduler::UnAttendedExportDO;
using singletons::SettingsFile;
using singletons::connectionpreferences::ConnectionPreferences;
using singletons::connectionpreferences::ConnectionPreferences2;
using singletons::connectionpreferences::QueryDO;
using util::tableeditor::EditorDescription;

namespace {

// What the tests need of one record type, without naming its fields.
struct RecordKind
{
    // Passed to the reader as the place of the record, so it is also the start of the expected
    // error text: a ConnectionDO without its host name gives `ConnectionDO: the field "hostName"
    // is missing.`
    QString name;
    std::function<QJsonObject()> fresh;                    // a new record as stored
    std::function<QJsonObject(const QJsonObject &)> readBack;  // read, then written again
    QStringList fieldNames;
    QStringList requiredNames;
    // A field that a new record stores as a list, map or record needs an entry here. Without one,
    // everyFieldRoundTrips fails and names the field, because no other value can be made up for
    // it.
    QJsonObject samples;  // non-default values of the fields that are lists, maps or records
};

// Hides the record type behind two functions and two name lists, so that one test can loop over
// unrelated types. The type needs a default constructor, support by writeRecord and readRecord,
// and a static jsonFields() with names() and requiredNames(). The braces fill RecordKind by
// position, so their order must follow the order of its members.
template<typename R>
RecordKind kind(const QString &name, QJsonObject samples = {})
{
    return {name,
            [] { return util::writeRecord(R()); },
            [name](const QJsonObject &o) {
                // Reading starts from a default record, so an optional field that is absent from
                // the object keeps its initial value. A damaged object leaves this function as an
                // exception from readRecord, before anything is written again.
                R record;
                util::readRecord(record, o, name);
                return util::writeRecord(record);
            },
            R::jsonFields().names(), R::jsonFields().requiredNames(), samples};
}

// Filled on the first call and not altered afterwards, so an index kept in a data row and a
// reference to an element stay valid for the whole run.
QList<RecordKind> &kinds()
{
    static QList<RecordKind> list;
    if (!list.isEmpty())
        return list;
    // One stored default connection serves as the sample wherever a connection is needed. That is
    // enough, because everyFieldRoundTrips only asks that a sample differ from what a new record
    // stores in the same field.
    const QJsonObject connection = util::writeRecord(ConnectionDO());
    list = {
        kind<ConnectionDO>("ConnectionDO", {{"searchAttributes", QJsonArray{"cn", "mail"}}}),
        kind<PdfExportPreferences>("PdfExportPreferences"),
        kind<QueryDO>("QueryDO"),
        kind<EditorDescription>("EditorDescription"),
        kind<util::dos::SQLQueryDO>("SQLQueryDO"),
        // A new entry holds no statement as typed: the field is written only when it does.
        kind<sql::HistoryDO>("sql::HistoryDO", {{"protectedSqlText", "{OMB-AESGCM}c2FtcGxl"}}),
        kind<util::dos::HistoryDO>("dos::HistoryDO",
                                   {{"sqlHistoryList", QJsonArray{util::writeRecord(sql::HistoryDO("t", "A", "s", "r", "ok"))}}}),
        kind<ConnectionPreferences>(
            "ConnectionPreferences",
            {{"filter", QJsonArray{"(cn=a)"}}, {"rawFilter", QJsonArray{"r"}}, {"csvFileName", QJsonArray{"a.csv"}},
             {"searchBase", QJsonArray{"ou=x"}}, {"returningAttributes", QJsonArray{"cn"}},
             {"excelFileName", QJsonArray{"a.xls"}}, {"ldifFileName", QJsonArray{"a.ldif"}},
             {"ldifImportFileName", QJsonArray{"b.ldif"}}, {"variable_1_list", QJsonArray{"(f=1)"}},
             {"variable_2_list", QJsonArray{"(f=2)"}}, {"variable_3_list", QJsonArray{"(f=3)"}},
             {"variable_4_list", QJsonArray{connection}}}),
        kind<ConnectionPreferences2>(
            "ConnectionPreferences2",
            {{"sqlQueryList", QJsonArray{util::writeRecord(util::dos::SQLQueryDO("c", "s", "n", "Select ", "x", " from ", "w", "t"))}},
             {"variable_1_list", QJsonArray{"u.sql"}}, {"variable_2_list", QJsonArray{"i.sql"}},
             {"variable_3_list", QJsonArray{"a.sql"}}, {"variable_4_list", QJsonArray{"d.sql"}},
             {"variable_5_list", QJsonArray{"r.pdf"}}, {"variable_6_list", QJsonArray{"(cn=*)"}},
             {"variable_7_list", QJsonArray{QJsonArray{"*", "cn"}, QJsonArray{"createTimeStamp"}}},
             {"variable_8_list", QJsonArray{8}}, {"variable_9_list", QJsonArray{"nine"}}, {"variable_10_list", QJsonArray{true}},
             {"queryMap", QJsonObject{{"All Users", util::writeRecord(QueryDO("cn,sn", true, false, true))}}}}),
        kind<UnAttendedExportDO>("UnAttendedExportDO", {{"connectionDO", connection}, {"exportDO", connection}}),
        kind<ScheduleJobsDO>("ScheduleJobsDO",
                             {{"unattendedExportDOList", QJsonArray{util::writeRecord(UnAttendedExportDO())}},
                              {"variable_2_list", QJsonArray{2}}, {"variable_3_list", QJsonArray{3}},
                              {"variable_4_list", QJsonArray{4}}, {"variable_5_list", QJsonArray{5}}}),
        kind<Preferences>(
            "Preferences",
            {{"connectionsVector", QJsonArray{connection}},
             {"connectionSpecificMap", QJsonObject{{"A", util::writeRecord(ConnectionPreferences())}}},
             {"attributeEditors", QJsonObject{{"member", util::writeRecord(EditorDescription("member", "member", "DN Editor", true))}}},
             {"syntaxEditors", QJsonObject{{"1.2.3", util::writeRecord(EditorDescription("X", "1.2.3", "Integer Editor", true))}}},
             {"attributeColorArray", QJsonArray{QJsonArray{1, 2, 3}}}, {"hostNames", QJsonArray{"h1"}},
             {"baseDns", QJsonArray{"dc=b"}},
             {"variable_1_list", QJsonArray{QJsonObject{{"A", util::writeRecord(ConnectionPreferences2())}}}},
             {"variable_2_list", QJsonArray{"/opt/ombrel"}},
             {"variable_5_list", QJsonArray{util::writeRecord(PdfExportPreferences())}},
             {"variable_7_list", QJsonArray{7}}, {"variable_8_list", QJsonArray{false}},
             {"variable_9_list", QJsonArray{"nine"}}, {"variable_10_list", QJsonArray{10}},
             // Legacy stored forms: a new record's defaults are stored protected (random).
             {"serverKeyStorePassword", "QWTBJVMwA8LtufFvykC7F6uXja=="},
             {"clientKeyStorePassword", "QWUFQCBsL1FzwLKnhIV3L8wBfk=="}}),
    };
    return list;
}

// Every field of a new record changed: flags flipped, numbers raised, texts extended, absent
// texts given; lists, maps and records take the kind's sample. Empty when a field has no way
// to change (the message says which).
QJsonObject changedEverywhere(const RecordKind &k, QString *missingSample)
{
    QJsonObject o = k.fresh();
    for (auto it = o.begin(); it != o.end(); ++it) {
        // The replacement keeps the JSON type, since another type would be refused on reading:
        // true becomes false, 100 becomes 107 and "A4" becomes "A4~". A null is taken for an
        // absent text, so an absent list, map or record has to come with a sample.
        const QJsonValue v = it.value();
        // The sample has to be tried first. The key-store passwords, for instance, are stored as
        // texts, but must take their legacy form and not a "~" at the end.
        if (k.samples.contains(it.key()))
            it.value() = k.samples.value(it.key());
        else if (v.isBool())
            it.value() = !v.toBool();
        else if (v.isDouble())
            it.value() = v.toInt() + 7;
        else if (v.isString())
            it.value() = v.toString() + QStringLiteral("~");
        else if (v.isNull())
            it.value() = QStringLiteral("given");
        else
            *missingSample += it.key() + QLatin1Char(' ');
    }
    // Fields that a new record leaves out of its file take their sample.
    for (auto it = k.samples.constBegin(); it != k.samples.constEnd(); ++it) {
        // Adds only what the new record left out, such as protectedSqlText of sql::HistoryDO; the
        // other samples were set in the loop above. Without this step the comparison with the
        // table's names would find that field missing.
        if (!o.contains(it.key()))
            o.insert(it.key(), it.value());
    }
    return o;
}

// Reads a stored file and takes out the two fields that describe the file and not the record.
// toJson() does not write them, so with them the object could not equal a record that was read and
// written again.
QJsonObject fileRecord(const QString &path, const QString &type)
{
    QJsonObject o = SettingsFile::read(path, type);
    o.remove(QStringLiteral("recordType"));
    o.remove(QStringLiteral("formatVersion"));
    return o;
}

QString dataFile(const QString &name)
{
    // OMBREL_TEST_DATA_DIR has to be a string literal set by the build, because it is joined with
    // the literal after it at compile time.
    return QStringLiteral(OMBREL_TEST_DATA_DIR "/settings-format-1/") + name;
}

} // namespace

// These tests call the records directly and not the settings store. They share one home, made
// before the first test and destroyed after the last, and change only local records, so their
// order does not matter.
class tst_SettingsRecords : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

private Q_SLOTS:
    void everyFieldRoundTrips_data()
    {
        QTest::addColumn<int>("index");
        // The rows carry an index and not the kind itself, because an int can be a test column as
        // it is, while RecordKind would first have to be made known to Qt's metatype system.
        for (int i = 0; i < kinds().size(); ++i)
            QTest::newRow(qPrintable(kinds().at(i).name)) << i;
    }
    void everyFieldRoundTrips()
    {
        QFETCH(int, index);
        const RecordKind &k = kinds().at(index);
        QString missingSample;
        const QJsonObject written = changedEverywhere(k, &missingSample);
        QVERIFY2(missingSample.isEmpty(), qPrintable(QStringLiteral("no sample value for: ") + missingSample));
        // The table names every field the record writes, and nothing else.
        QStringList tableNames = k.fieldNames;
        // QJsonObject::keys() returns the names in sorted order, so the table's names are sorted
        // too before the lists are compared. A field written but not in the table, or the reverse,
        // shows up here.
        tableNames.sort();
        QCOMPARE(written.keys(), tableNames);
        const QJsonObject fresh = k.fresh();
        // A field left at its default would prove nothing, since a reader that skipped it would
        // still give the same object back. With a margin changed from 100 to 107, a skipped field
        // comes back as 100 and the last comparison fails.
        for (const QString &name : k.fieldNames)
            QVERIFY2(written.value(name) != fresh.value(name), qPrintable(name + QStringLiteral(" keeps its default")));
        QCOMPARE(k.readBack(written), written);
    }

    // Calling the other data function puts the same rows into this test's table, because
    // QTest::newRow adds to the table of the test being prepared.
    void aMissingRequiredFieldIsDamage_data() { everyFieldRoundTrips_data(); }
    void aMissingRequiredFieldIsDamage()
    {
        QFETCH(int, index);
        const RecordKind &k = kinds().at(index);
        // Keeps the loop below from passing without a single check when a table marks no field as
        // required.
        QVERIFY(!k.requiredNames.isEmpty());
        for (const QString &name : k.requiredNames) {
            // Each turn starts again from a complete record and removes one field, so the message
            // can only be about that field and not about one removed in an earlier turn.
            QJsonObject o = k.fresh();
            o.remove(name);
            try {
                k.readBack(o);
                QFAIL(qPrintable(name + QStringLiteral(" may be missing")));
            } catch (const util::SettingsFormatException &e) {
                QCOMPARE(e.message(), QStringLiteral("%1: the field \"%2\" is missing.").arg(k.name, name));
            }
        }
    }

    void absentOptionalFieldsReadAsANewRecordHasThem()
    {
        // Files written before the saved query lists existed.
        QJsonObject o = util::writeRecord(ConnectionPreferences2());
        // A value other than the default "RootDSE" shows that the rest of the record was read, and
        // was not replaced by a new record because of the missing field.
        o.insert(QStringLiteral("reportsSearchBase"), QStringLiteral("ou=reports"));
        o.remove(QStringLiteral("sqlQueryList"));
        const auto back = ConnectionPreferences2::fromJson(o, QStringLiteral("t"));
        QVERIFY(back->sqlQueryList.isEmpty());
        QCOMPARE(back->reportsSearchBase, QStringLiteral("ou=reports"));
        // One name fewer means that exactly one field of this record is optional, and the lines
        // above show that it is sqlQueryList. Making a second field optional, or this one
        // required, has to be a deliberate change here as well.
        QCOMPARE(ConnectionPreferences2::jsonFields().requiredNames().size(),
                 ConnectionPreferences2::jsonFields().names().size() - 1);
    }

    void wrongTypesAreDamage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        // The expected texts show how a place is written. "t" is the name given to fromJson. An
        // element that is wrong itself is quoted with its position, as in
        // "attributeColorArray[0]". A wrong field inside a record has the record's place in front
        // of the message, as in connectionsVector[0]. An entry of a map has its key in the
        // brackets, as in attributeEditors[cn].
        QTest::addColumn<QString>("message");
        QTest::newRow("text list as text") << "hostNames" << QJsonValue("ldap1")
                                           << "t: the field \"hostNames\" is not a list of texts.";
        // A colour is stored as three whole numbers from 0 to 255, so 256 is the first value too
        // large. The row after it has only two numbers.
        QTest::newRow("colour out of range") << "attributeColorArray" << QJsonValue(QJsonArray{QJsonArray{0, 0, 256}})
                                             << "t: the field \"attributeColorArray[0]\" is not an RGB value.";
        QTest::newRow("colour not a triple") << "attributeColorArray" << QJsonValue(QJsonArray{QJsonArray{0, 0}})
                                             << "t: the field \"attributeColorArray[0]\" is not an RGB value.";
        QTest::newRow("connection not a record") << "connectionsVector" << QJsonValue(QJsonArray{"A"})
                                                 << "t: the field \"connectionsVector[0]\" is not a record.";
        QTest::newRow("flag inside a connection")
            << "connectionsVector"
            << QJsonValue(QJsonArray{[] { QJsonObject c = ConnectionDO().toJson(); c["ssl"] = "yes"; return c; }()})
            << "t: connectionsVector[0]: the field \"ssl\" is not true or false.";
        QTest::newRow("report map not a map") << "variable_1_list" << QJsonValue(QJsonArray{QJsonArray{1}})
                                              << "t: the field \"variable_1_list[0]\" is not a map.";
        QTest::newRow("upgrade flag not a flag") << "variable_8_list" << QJsonValue(QJsonArray{"yes"})
                                                 << "t: the field \"variable_8_list[0]\" is not true or false.";
        // This entry has two errors, no description and a text where the flag custom belongs. The
        // message names the missing field.
        QTest::newRow("editor row") << "attributeEditors" << QJsonValue(QJsonObject{{"cn", QJsonObject{{"custom", "no"}}}})
                                    << "t: attributeEditors[cn]: the field \"description\" is missing.";
        QTest::newRow("whole number") << "print_scaling" << QJsonValue(1.5)
                                      << "t: the field \"print_scaling\" is not a whole number.";
        // Numbers beyond the range, up to beyond every integer type (valid JSON all the same).
        for (const double huge : {2147483648.0, -2147483649.0, 9.3e18, -9.3e18, 1e300, -1e300}) {
            // 2147483648 and -2147483649 lie one past each end of a 32-bit int, 9.3e18 lies past
            // the 64-bit range, and 1e300 far past both. Converting such a double to an int is
            // undefined in C++, so the range has to be tested on the double before the conversion.
            QTest::addRow("whole number %g", huge) << "print_scaling" << QJsonValue(huge)
                                                   << "t: the field \"print_scaling\" is not a whole number.";
            QTest::addRow("colour %g", huge) << "attributeColorArray" << QJsonValue(QJsonArray{QJsonArray{0, huge, 0}})
                                             << "t: the field \"attributeColorArray[0]\" is not an RGB value.";
        }
        QTest::newRow("colour not whole") << "attributeColorArray" << QJsonValue(QJsonArray{QJsonArray{0, 0, 2.5}})
                                          << "t: the field \"attributeColorArray[0]\" is not an RGB value.";
    }
    void wrongTypesAreDamage()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(QString, message);
        // A complete record with one field replaced, so that the row's field is the only possible
        // cause of an error.
        QJsonObject o = Preferences().toJson();
        o.insert(field, value);
        try {
            Preferences::fromJson(o, QStringLiteral("t"));
            QFAIL("no error");
        } catch (const util::SettingsFormatException &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void filesOfFormatVersion1LoadWithEveryValue_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        // The type is used twice: as the record type asked of the file and to choose the reader in
        // the test. "HistoryDO" means util::dos::HistoryDO, which holds the list, and not the
        // single entry sql::HistoryDO.
        QTest::newRow("settings") << "connections.dat" << "Preferences";
        QTest::newRow("history") << "history.dat" << "HistoryDO";
        QTest::newRow("saved tasks") << "unattendedExport.dat" << "ScheduleJobsDO";
    }
    void filesOfFormatVersion1LoadWithEveryValue()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        const QJsonObject stored = fileRecord(dataFile(file), type);
        QJsonObject back;
        if (type == QLatin1String("Preferences"))
            back = Preferences::fromJson(stored, file)->toJson();
        else if (type == QLatin1String("HistoryDO"))
            back = util::dos::HistoryDO::fromJson(stored, file).toJson();
        else
            back = ScheduleJobsDO::fromJson(stored, file)->toJson();
        // Comparing the whole object shows that no stored value is lost and that writing adds no
        // field. The key-store passwords are equal too, because a stored form that was read is
        // written back unchanged.
        QCOMPARE(back, stored);
        if (type != QLatin1String("Preferences"))
            return;
        // Settings saved before they kept the demo directory's address load without it.
        QJsonObject older = stored;
        for (const char *field : {"demoDirectoryHost", "demoDirectoryLdapPort", "demoDirectoryLdapsPort"})
            older.remove(QLatin1String(field));
        const auto p = Preferences::fromJson(older, file);
        // Null, and not merely empty, marks a value that was not stored. The port 1636 checked
        // next differs from the default 636, so the rest of the record did come from the file.
        QVERIFY(p->demoDirectoryHost.isNull() && p->demoDirectoryLdapPort.isNull() && p->demoDirectoryLdapsPort.isNull());
        QCOMPARE(p->testServer2Port, QStringLiteral("1636"));
    }

    void valuesOfTheFormatVersion1Files()
    {
        const auto p = Preferences::fromJson(fileRecord(dataFile("connections.dat"), "Preferences"), "t");
        QCOMPARE(p->connectionsVector.size(), 2);
        const auto alpha = p->connectionsVector.first();
        QCOMPARE(alpha->getHostName(), QStringLiteral("ldap.alpha.test"));
        QCOMPARE(alpha->getPort(), QStringLiteral("1636"));
        QCOMPARE(alpha->getBatchSize(), 33);
        // The last name is empty and has to survive: a reader that dropped empty texts would
        // return two names here and not three.
        QCOMPARE(alpha->getSearchAttributes(), (QStringList{"cn", "mail", ""}));
        QCOMPARE(alpha->getPassword(), QStringLiteral("bindpw"));  // legacy stored form
        QCOMPARE(p->connectionSpecificMap.value("alpha")->string_variable_2, QStringLiteral("ou=g1#42ou=g2"));
        // The first element of variable_1_list is a map from connection name to report settings,
        // hence first() and then value().
        const auto reports = p->variable_1_list.first().value("alpha");
        QCOMPARE(reports->queryMap->value("All Users").attributes, QStringLiteral("cn,sn"));
        QCOMPARE(reports->sqlQueryList.first().getToolTipText(), QStringLiteral("tip"));
        QCOMPARE(p->variable_5_list->first()->pageSize, QStringLiteral("A3"));
        QCOMPARE(p->attributeColorArray.last(), QColor(250, 251, 252));
        QVERIFY(!p->showConfirmExit && p->showNothing);
        // This member keeps the stored form, whereas getPassword() of the connection above
        // returned the clear text. It can hold either kind of text: the clear default in a new
        // record, the stored form in a record read from a file.
        QCOMPARE(p->serverKeyStorePassword, QStringLiteral("QWTBJVMwA8LtufFvykC7F6uXja=="));

        const auto jobs = ScheduleJobsDO::fromJson(fileRecord(dataFile("unattendedExport.dat"), "ScheduleJobsDO"), "t");
        QCOMPARE(jobs->unattendedExportDOList.first()->getStage3_jobName(), QStringLiteral("Nightly"));
        QCOMPARE(jobs->unattendedExportDOList.first()->getStage2_defaultUserpasswordString(), QStringLiteral("plain mail pw"));
        QCOMPARE(jobs->unattendedExportDOList.first()->getExportDO()->getConnectionName(), QStringLiteral("exp"));

        const auto history = util::dos::HistoryDO::fromJson(fileRecord(dataFile("history.dat"), "HistoryDO"), "t");
        QCOMPARE(history.sqlHistoryList.size(), 2);
        QCOMPARE(history.sqlHistoryList.last().getStatus(), QStringLiteral("Failed"));
    }

    void newRecordsHaveTheirInitialValues()
    {
        const Preferences p;
        QCOMPARE(p.attributeColorArray,
                 (QList<QColor>{QColor(0, 0, 0), QColor(0, 0, 0), QColor(0, 0, 0), QColor(128, 128, 128),
                                QColor(0, 0, 255), QColor(0, 0, 0)}));
        QCOMPARE(p.lastPreferenceScreen, QStringLiteral("createValueEditors"));
        QCOMPARE(p.testServer1HostName, QStringLiteral("127.0.0.1"));
        QCOMPARE(p.testServer2Port, QStringLiteral("636"));
        QCOMPARE(p.print_header_right, QStringLiteral("[TabName]"));
        QCOMPARE(p.print_margin_left, 100);
        QCOMPARE(p.pageSize, QStringLiteral("A4"));
        QCOMPARE(p.serverKeyStorePassword, QStringLiteral("quorblex"));
        QCOMPARE(p.clientKeyStorePassword, QStringLiteral("mildwurtok"));
        QVERIFY(p.operationalAttributeItalic && !p.optionalAttributeBold && p.showWelcomeScreen && !p.variable_2);
        // Empty and null are different states of the date pattern. The store's upgrade runs for an
        // empty pattern and leaves a null one alone, so a new record has to start with an empty
        // one.
        QVERIFY(p.string_variable_2.isEmpty() && !p.string_variable_2.isNull());
        const PdfExportPreferences pdf;
        QCOMPARE(pdf.print_footer_left, QStringLiteral("[VelmironImage]"));
        QCOMPARE(pdf.print_footer_middle, QStringLiteral("Confidential"));
        QCOMPARE(pdf.print_margin_top, 35);
        QVERIFY(pdf.print_landscape && !pdf.print_portrait);
        const ConnectionPreferences2 c2;
        QCOMPARE(c2.reportsSearchBase, QStringLiteral("RootDSE"));
        QVERIFY(c2.variable_8 && c2.sqlExportInCSVFormat && c2.selectFromTheList && !c2.variable_11);
        // These two start unset, which is not the same as empty, so code that uses them has to ask
        // for a value first.
        QVERIFY(!c2.queryMap.has_value() && !c2.variable_5_list.has_value());
    }

    void keyStorePasswordsAreStoredProtected()
    {
        const QJsonObject o = Preferences().toJson();
        QVERIFY(o.value("serverKeyStorePassword").toString().startsWith(QStringLiteral("{OMB-AESGCM}")));
        const auto back = Preferences::fromJson(o, "t");
        QCOMPARE(back->serverKeyStorePassword, o.value("serverKeyStorePassword").toString());
        // A null stored value reads as the default.
        QJsonObject cleared = o;
        cleared.insert("clientKeyStorePassword", QJsonValue::Null);
        QCOMPARE(Preferences::fromJson(cleared, "t")->clientKeyStorePassword, Preferences::defaultClientKeyStorePassword());
    }
};

// Supplies a main() with a QCoreApplication and no GUI, so the tests need no display. The include
// after it is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_SettingsRecords)
#include "tst_SettingsRecords.moc"
