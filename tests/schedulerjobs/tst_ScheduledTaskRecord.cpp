// test-labels: unit
// The saved-task record: a task written before its output-file, mail and export fields existed
// still loads (with a new record's values for them); the mail password is on disk only in
// protected form and reads back; a copy owns its connection records.
#include "SettingsHome.h"

#include "connection/ConnectionDO.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ombrel;
using schedulerjobs::scheduler::UnAttendedExportDO;

class tst_ScheduledTaskRecord : public QObject
{
    Q_OBJECT

    test::SettingsHome home;

private Q_SLOTS:
    void olderRecordLoadsWithNewValues()
    {
        const QJsonObject older{{"stage3_jobName", "Nightly"},
                                {"connectionDO", QJsonValue::Null},
                                {"exportDO", QJsonValue::Null},
                                {"stage2_defaultUserpasswordString", QJsonValue::Null}};
        const auto task = UnAttendedExportDO::fromJson(older, QStringLiteral("t"));
        QCOMPARE(task->getStage3_jobName(), QStringLiteral("Nightly"));
        QVERIFY(!task->stage1_writeToFile && !task->stage2_sendEmail && !task->useTLS);
        QVERIFY(task->stage2_fileName.isNull() && task->exportType.isNull());
    }

    void mailPasswordProtectedOnDisk()
    {
        UnAttendedExportDO task;
        task.setStage3_jobName(QStringLiteral("t"));
        task.setStage2_defaultUserpasswordString(QStringLiteral("mail-secret"));
        const QByteArray stored = QJsonDocument(task.toJson()).toJson();
        QVERIFY(!stored.contains("mail-secret"));
        const auto back = UnAttendedExportDO::fromJson(task.toJson(), QStringLiteral("t"));
        QCOMPARE(back->getStage2_defaultUserpasswordString(), QStringLiteral("mail-secret"));
    }

    void copyOwnsItsRecords()
    {
        UnAttendedExportDO task;
        task.setStage3_jobName(QStringLiteral("Weekly"));
        task.setConnectionDO(std::make_shared<connection::ConnectionDO>());
        task.getConnectionDO()->setBindDN(QStringLiteral("cn=a"));
        const auto copy = task.deepCopy();
        copy->getConnectionDO()->setBindDN(QStringLiteral("cn=b"));
        QCOMPARE(task.getConnectionDO()->getBindDN(), QStringLiteral("cn=a"));
        QVERIFY(copy->equals(task));
    }
};

QTEST_GUILESS_MAIN(tst_ScheduledTaskRecord)
#include "tst_ScheduledTaskRecord.moc"
