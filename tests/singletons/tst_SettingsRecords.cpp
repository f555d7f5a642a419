// test-labels: unit
// What the store writes reads back unchanged, for every record kept in the settings, history
// and task files; fields that a file does not hold read as empty values.
#include "connection/ConnectionDO.h"
#include "preferences/PdfExportPreferences.h"
#include "preferences/Preferences.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "singletons/connectionpreferences/ConnectionPreferences.h"
#include "singletons/connectionpreferences/ConnectionPreferences2.h"
#include "util/SettingsFormatException.h"
#include "util/dos/HistoryDO.h"
#include "util/tableeditor/EditorDescription.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using connection::ConnectionDO;
using preferences::PdfExportPreferences;
using preferences::Preferences;
using singletons::connectionpreferences::ConnectionPreferences;
using singletons::connectionpreferences::ConnectionPreferences2;
using singletons::connectionpreferences::QueryDO;

namespace {

// Changes every plain field of a record: flags flipped, numbers raised, texts extended
// (absent values stay absent).
QJsonObject changedEverywhere(QJsonObject o)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isBool())
            it.value() = !v.toBool();
        else if (v.isDouble())
            it.value() = v.toInt() + 1;
        else if (v.isString())
            it.value() = v.toString() + QStringLiteral("~");
    }
    return o;
}

template<typename Read>
void checkRoundTrip(const QJsonObject &written, Read read)
{
    const QJsonObject back = read(written);
    QCOMPARE(back, written);
}

std::shared_ptr<ConnectionDO> exportSet(const QString &base)
{
    auto c = std::make_shared<ConnectionDO>();
    c->setBaseDn(base);
    c->setSearchAttributes(QStringList{QStringLiteral("cn")});
    return c;
}

} // namespace

class tst_SettingsRecords : public QObject
{
    Q_OBJECT
    QTemporaryDir home;

private Q_SLOTS:
    void initTestCase() { qputenv("HOME", home.path().toLocal8Bit()); }

    void plainRecordsRoundTrip()
    {
        checkRoundTrip(changedEverywhere(PdfExportPreferences().toJson()),
                       [](const QJsonObject &o) { return PdfExportPreferences::fromJson(o, "t")->toJson(); });
        checkRoundTrip(changedEverywhere(QueryDO(QStringLiteral("cn,sn"), false, true, false).toJson()),
                       [](const QJsonObject &o) { return QueryDO::fromJson(o, "t").toJson(); });
        checkRoundTrip(changedEverywhere(util::tableeditor::EditorDescription(
                                             QStringLiteral("userPassword"), QStringLiteral("userpassword"),
                                             QStringLiteral("Password Editor"), false).toJson()),
                       [](const QJsonObject &o) { return util::tableeditor::EditorDescription::fromJson(o, "t").toJson(); });
        checkRoundTrip(changedEverywhere(sql::HistoryDO().toJson()),
                       [](const QJsonObject &o) { return sql::HistoryDO::fromJson(o, "t").toJson(); });
    }

    void connectionPreferencesRoundTrip()
    {
        ConnectionPreferences p;
        p.addToFilter(QStringLiteral("(cn=a)"));
        p.addToRawFilter(QStringLiteral("raw"));
        p.addToCsvFileName(QStringLiteral("a.csv"));
        p.addToSearchBase(QStringLiteral("ou=x"));
        p.addToReturningAttributes(QStringLiteral("cn,sn"));
        p.addToExcelFileName(QStringLiteral("a.xls"));
        p.addToLdifFileName(QStringLiteral("a.ldif"));
        p.addToImportLdifFileName(QStringLiteral("in.ldif"));
        p.addToFileFilter(QStringLiteral("(f=1)"));
        p.addToExcelFileFilter(QStringLiteral("(f=2)"));
        p.addToLDIFFileFilter(QStringLiteral("(f=3)"));
        p.variable_4_list = {exportSet(QStringLiteral("ou=1")), exportSet(QStringLiteral("ou=2"))};
        checkRoundTrip(changedEverywhere(p.toJson()),
                       [](const QJsonObject &o) { return ConnectionPreferences::fromJson(o, "t")->toJson(); });
        QVERIFY(ConnectionPreferences::fromJson(p.toJson(), "t")->textFilter.isNull());
    }

    void connectionPreferences2RoundTrip()
    {
        ConnectionPreferences2 p;
        p.variable_1_list = QStringList{QStringLiteral("u.sql")};
        p.variable_3_list = QStringList();
        p.variable_6_list = QStringList{QStringLiteral("(cn=*)"), QStringLiteral("(objectclass=*)")};
        p.variable_7_list = QList<QStringList>{{QStringLiteral("*"), QStringLiteral("cn")}, {QStringLiteral("op")}};
        p.variable_9_list = QJsonArray{1, QStringLiteral("two")};
        p.queryMap = QHash<QString, QueryDO>{{QStringLiteral("All Users"), QueryDO(QStringLiteral("cn"), false, false, true)}};
        const QJsonObject written = changedEverywhere(p.toJson());
        checkRoundTrip(written, [](const QJsonObject &o) { return ConnectionPreferences2::fromJson(o, "t")->toJson(); });
        const auto back = ConnectionPreferences2::fromJson(p.toJson(), "t");
        QVERIFY(!back->variable_2_list.has_value());
        QVERIFY(back->variable_3_list.has_value() && back->variable_3_list->isEmpty());
        QCOMPARE(back->queryMap->value(QStringLiteral("All Users")).attributes, QStringLiteral("cn"));
    }

    void preferencesRoundTrip()
    {
        Preferences p;
        p.connectionsVector = {exportSet(QStringLiteral("dc=a")), exportSet(QStringLiteral("dc=b"))};
        p.connectionsVector[0]->setConnectionName(QStringLiteral("A"));
        p.connectionSpecificMap.insert(QStringLiteral("A"), std::make_shared<ConnectionPreferences>());
        p.attributeEditors.insert(QStringLiteral("member"),
                                  util::tableeditor::EditorDescription(QStringLiteral("member"), QStringLiteral("member"),
                                                                       QStringLiteral("DN Editor"), false));
        p.syntaxEditors.insert(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.12"),
                               util::tableeditor::EditorDescription(QStringLiteral("DN"), QStringLiteral("1.3.6.1.4.1.1466.115.121.1.12"),
                                                                    QStringLiteral("DN Editor"), false));
        p.hostNames = {QStringLiteral("h1"), QStringLiteral("h2")};
        p.baseDns = {QStringLiteral("dc=x")};
        p.variable_1_list = {{{QStringLiteral("A"), std::make_shared<ConnectionPreferences2>()}}};
        p.variable_2_list = QStringList{QStringLiteral("/opt/ombrel")};
        p.variable_5_list->append(std::make_shared<PdfExportPreferences>());
        p.variable_7_list = QJsonArray{true};
        p.variable_8_list = {false};
        p.serverKeyStorePassword = QStringLiteral("{OMB-AESGCM}stored form");
        p.clientKeyStorePassword = QStringLiteral("legacyForm==");
        const QJsonObject written = changedEverywhere(p.toJson());
        checkRoundTrip(written, [](const QJsonObject &o) { return Preferences::fromJson(o, "t")->toJson(); });
        const auto back = Preferences::fromJson(written, "t");
        QCOMPARE(back->attributeColorArray.at(4), QColor(0, 0, 255));
        QCOMPARE(back->connectionsVector.size(), 2);
        QCOMPARE(back->variable_1_list.first().size(), 1);
    }

    void absentFieldsReadAsEmptyValues()
    {
        const auto p = Preferences::fromJson(QJsonObject(), "t");
        QVERIFY(p->connectionsVector.isEmpty());
        QVERIFY(p->string_variable_2.isNull());
        QVERIFY(p->currentConnectionName.isNull());
        QVERIFY(!p->showConfirmExit && !p->readOnlyMode && !p->confirmDelete);
        QCOMPARE(p->print_scaling, 0);
        QVERIFY(p->attributeColorArray.isEmpty());
        QVERIFY(!p->variable_2_list.has_value());
        QVERIFY(!p->variable_5_list.has_value());
        // The key-store passwords are the one exception: they read as their store's default.
        QCOMPARE(p->serverKeyStorePassword, Preferences::defaultServerKeyStorePassword());
        QCOMPARE(p->clientKeyStorePassword, Preferences::defaultClientKeyStorePassword());

        const auto c2 = ConnectionPreferences2::fromJson(QJsonObject(), "t");
        QVERIFY(c2->reportsSearchBase.isNull());
        QVERIFY(!c2->variable_8 && !c2->sqlExportInCSVFormat);
        const auto pdf = PdfExportPreferences::fromJson(QJsonObject(), "t");
        QCOMPARE(pdf->text_size, 0);
        QVERIFY(pdf->pageSize.isNull());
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
        QVERIFY(p.string_variable_2.isEmpty() && !p.string_variable_2.isNull());
        const PdfExportPreferences pdf;
        QCOMPARE(pdf.print_footer_left, QStringLiteral("[VelmironImage]"));
        QCOMPARE(pdf.print_footer_middle, QStringLiteral("Confidential"));
        QCOMPARE(pdf.print_margin_top, 35);
        QVERIFY(pdf.print_landscape && !pdf.print_portrait);
        const ConnectionPreferences2 c2;
        QCOMPARE(c2.reportsSearchBase, QStringLiteral("RootDSE"));
        QVERIFY(c2.variable_8 && c2.sqlExportInCSVFormat && c2.selectFromTheList && !c2.variable_11);
        QVERIFY(!c2.queryMap.has_value() && !c2.variable_5_list.has_value());
    }

    void historyAndTaskFilesRoundTrip()
    {
        util::dos::HistoryDO history;
        history.sqlHistoryList = {sql::HistoryDO("t1", "A", "select * from o=x", "3", "ok"),
                                  sql::HistoryDO("t0", "B", "update o=x set a=b basescope;", "1", "ok")};
        checkRoundTrip(history.toJson(), [](const QJsonObject &o) { return util::dos::HistoryDO::fromJson(o, "t").toJson(); });

        schedulerjobs::scheduler::ScheduleJobsDO jobs;
        auto task = std::make_shared<schedulerjobs::scheduler::UnAttendedExportDO>();
        task->setStage3_jobName(QStringLiteral("Nightly"));
        task->setConnectionDO(exportSet(QStringLiteral("dc=x")));
        task->setStage2_defaultUserpasswordString(QStringLiteral("pw"));
        jobs.unattendedExportDOList = {task, std::make_shared<schedulerjobs::scheduler::UnAttendedExportDO>()};
        jobs.variable_3_list = QJsonArray{QStringLiteral("reserved")};
        checkRoundTrip(changedEverywhere(jobs.toJson()),
                       [](const QJsonObject &o) { return schedulerjobs::scheduler::ScheduleJobsDO::fromJson(o, "t")->toJson(); });
    }

    void nestedWrongTypesAreFormatErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("colour out of range") << QByteArray(R"({"attributeColorArray": [[0, 0, 256]]})");
        QTest::newRow("colour not a triple") << QByteArray(R"({"attributeColorArray": [[0, 0]]})");
        QTest::newRow("connection not a record") << QByteArray(R"({"connectionsVector": ["A"]})");
        QTest::newRow("report map not a map") << QByteArray(R"({"variable_1_list": [[1]]})");
        QTest::newRow("upgrade flag not a flag") << QByteArray(R"({"variable_8_list": ["yes"]})");
        QTest::newRow("query map entry") << QByteArray(R"({"variable_1_list": [{"A": {"queryMap": {"r": 1}}}]})");
        QTest::newRow("editor row") << QByteArray(R"({"attributeEditors": {"cn": {"custom": "no"}}})");
        QTest::newRow("export set field") << QByteArray(R"({"connectionSpecificMap": {"A": {"variable_4_list": [{"port": 389}]}}})");
    }
    void nestedWrongTypesAreFormatErrors()
    {
        QFETCH(QByteArray, json);
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QVERIFY(!o.isEmpty());
        QVERIFY_THROWS_EXCEPTION(util::SettingsFormatException, Preferences::fromJson(o, "connections.dat"));
    }
};

QTEST_GUILESS_MAIN(tst_SettingsRecords)
#include "tst_SettingsRecords.moc"
