// test-labels: gui ldap
// The schedule wizard, the saved-tasks dialog and the mail dialogs driven through their real
// widgets (offscreen): pages by kind of opening, the rules that hold Next and Finish, the name
// proposal and checks, names that look alike, the text for cron (run through a shell), saving,
// a failed save, Cancel while editing, the saved-tasks table, and the edit form of a saved SQL
// task whose every field, changed alone, reaches the store and a run of the task against slapd
// (`ombrel EXPORT` in a process of its own, mailing a local SMTP sink).
#include "DialogDriver.h"
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "SmtpSink.h"
#include "TestProcess.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "progressmonitor/CreateTestConnection.h"
#include "shell/OmbrelMainApp.h"
#include "export/wizards/ui/ExportWizardHooks.h"
#include "export/wizards/ui/ExportWizardPage1.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "schedulerjobs/ui/ConnectionPage.h"
#include "schedulerjobs/ui/MailDialog.h"
#include "schedulerjobs/ui/SavedJobsDialog.h"
#include "schedulerjobs/ui/SendTestEmailDialog.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "schedulerjobs/ui/ScheduleJobsPage0.h"
#include "schedulerjobs/ui/ScheduleJobsPage1.h"
#include "schedulerjobs/ui/ScheduleJobsPage2.h"
#include "schedulerjobs/ui/ScheduleJobsPage3.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "util/OmbrelException.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace ombrel;
using schedulerjobs::scheduler::ScheduledTaskStore;
using schedulerjobs::scheduler::UnAttendedExportDO;
using schedulerjobs::ui::MailDialog;
using schedulerjobs::ui::SavedJobsDialog;
using schedulerjobs::ui::ScheduleJobs;

namespace {

QList<std::shared_ptr<UnAttendedExportDO>> &savedList()
{
    return singletons::UnattendedExportSingleton::instance().scheduleJobsDO()->unattendedExportDOList;
}

std::shared_ptr<UnAttendedExportDO> savedTask(const QString &name, const QString &code = QStringLiteral("CSVEXPORT"),
                                              const QString &port = QStringLiteral("389"))
{
    auto t = std::make_shared<UnAttendedExportDO>();
    t->setStage3_jobName(name);
    t->exportType = code;
    t->connectionName = QStringLiteral("Corp");
    auto c = std::make_shared<connection::ConnectionDO>();
    c->setHostName(QStringLiteral("ldap.example.com"));
    c->setPort(port);
    c->setProtocol(QStringLiteral("LDAP v3"));
    c->setBindDN(QStringLiteral("cn=admin,dc=example,dc=com"));
    c->setSimpleAuthentication(true);
    c->setSavePassword(true);
    c->setPassword(QStringLiteral("secret"));
    t->setConnectionDO(c);
    t->setExportDO(std::make_shared<connection::ConnectionDO>());
    t->stage1_writeToFile = true;
    t->stage1_directoryName = QStringLiteral("/tmp");
    t->stage1_fileName = QStringLiteral("report.csv");
    return t;
}

void saveAll(const QList<std::shared_ptr<UnAttendedExportDO>> &tasks)
{
    savedList() = tasks;
    QVERIFY(singletons::UnattendedExportSingleton::instance().serializeExportDO());
}

QStringList pageTitles(QWizard *wizard)
{
    QStringList titles;
    for (int id : wizard->pageIds())
        titles << wizard->page(id)->title();
    return titles;
}

// The typed names that the name rule lets pass while their composed form holds a character
// it refuses (namesThatComposeIntoRefusedCharacters finds them): U+1FEF, Greek varia,
// composes to the back quote.
QStringList composingIntoRefused()
{
    return {QString::fromUcs4(U"\u1FEF")};
}

QString pageMessage(QWizardPage *page)
{
    return page->findChild<QLabel *>(QStringLiteral("pageMessage"))->text();
}

// A press of the mouse on a button: on a check or radio box, on its indicator.
void press(QAbstractButton *button)
{
    QVERIFY(button && button->isVisible() && button->isEnabled());
    const bool box = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : button->rect().center());
}

// Replaces a field's text as a user does: everything selected, then typed over.
void typeOver(QWidget *field, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(field))
        field = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->selectAll();
    field->setFocus();
    QTest::keyClicks(field, text);
}

// The pages of the edit form of a saved SQL task, in the order the wizard shows them.
enum EditPage { ExportPage, ConnectionParameters, Credentials, OutputFile, Mail, SaveTask };

using sql::ui::SQLExportPage;

// One field of the edit form changed alone: what the stored task holds before (every other
// value makes a run that works), the change made on its page, what the store holds after
// Finish and what the run of the task shows (in the file it writes or the mail it sends).
struct EditedField
{
    const char *tag;
    EditPage page;
    std::function<void(UnAttendedExportDO &)> before;
    std::function<void(ScheduleJobs &, SQLExportPage *)> change;
    std::function<bool(const UnAttendedExportDO &)> stored;
    std::function<bool(const QByteArray &file, const QJsonObject &mail)> ran;
};

// The ports of the test's slapd and SMTP sink (set when they start).
quint16 editedSlapdPort = 0;
quint16 editedSinkPort = 0;
// What the "format dates" row expects the settings to hold.
bool expectedFormatDates = false;

const QString kEditedStatement = QStringLiteral("select uid, cn from ou=People where uid=user02");

const QList<EditedField> &editedFields()
{
    enum { Excel, Csv, Ldif, Pdf };
    static const QList<EditedField> fields{
        {"statement", ExportPage, {},
         [](ScheduleJobs &, SQLExportPage *p) { typeOver(p->statementField(), kEditedStatement); },
         [](const UnAttendedExportDO &t) { return t.getExportDO()->getFilter() == kEditedStatement; },
         [](const QByteArray &file, const QJsonObject &) {
             return file.contains("user02") && !file.contains("user01");
         }},
        {"format", ExportPage, {},
         [](ScheduleJobs &, SQLExportPage *p) {
             press(p->formatRadio(Pdf));
             // A format of its own brings its own remembered file names (none here).
             if (p->fileNameCombo()->currentText().isEmpty())
                 typeOver(p->fileNameCombo(), QStringLiteral("/tmp/edited.pdf"));
         },
         [](const UnAttendedExportDO &t) { return t.exportType == QLatin1String("SQL Export in PDF Format"); },
         [](const QByteArray &file, const QJsonObject &) { return file.startsWith("%PDF"); }},
        {"export file name", ExportPage, {},
         [](ScheduleJobs &, SQLExportPage *p) { typeOver(p->fileNameCombo(), QStringLiteral("/tmp/renamed.csv")); },
         [](const UnAttendedExportDO &t) {
             return t.getExportDO()->getExportFileName() == QLatin1String("/tmp/renamed.csv");
         },
         {}},
        {"replace file if exists", ExportPage, {},
         [](ScheduleJobs &, SQLExportPage *p) { press(p->replaceFileButton()); },
         [](const UnAttendedExportDO &t) { return t.getExportDO()->isSavePassword(); }, {}},
        {"export DN", ExportPage, {}, [](ScheduleJobs &, SQLExportPage *p) { press(p->exportDnButton()); },
         [](const UnAttendedExportDO &t) { return !t.getExportDO()->isExportDN(); },
         [](const QByteArray &file, const QJsonObject &) {
             return file.contains("user01") && !file.contains("uid=user01,ou=People");
         }},
        {"export operational attributes", ExportPage, {},
         [](ScheduleJobs &, SQLExportPage *p) { press(p->operationalButton()); },
         [](const UnAttendedExportDO &t) { return t.getExportDO()->isEnableReferals(); }, {}},
        {"delimiter", ExportPage, {}, [](ScheduleJobs &, SQLExportPage *p) { typeOver(p->delimiterText(), ";"); },
         [](const UnAttendedExportDO &t) { return t.getExportDO()->getHostName() == QLatin1String(";"); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01;"); }},
        {"quoting", ExportPage, {}, [](ScheduleJobs &, SQLExportPage *p) { press(p->quotingButton()); },
         [](const UnAttendedExportDO &t) { return !t.getExportDO()->isSsl(); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01") && !file.contains('"'); }},
        {"format dates", ExportPage, {},
         [](ScheduleJobs &, SQLExportPage *p) {
             expectedFormatDates = !p->formatDatesButton()->isChecked();
             press(p->formatDatesButton());
         },
         // A setting of the program: the settings file holds it for the next run.
         [](const UnAttendedExportDO &) {
             singletons::ReadWriteFileSingleton::resetForTesting();
             return singletons::ReadWriteFileSingleton::formatDates() == expectedFormatDates;
         },
         {}},
        {"Excel value separator",
         ExportPage,
         [](UnAttendedExportDO &t) {
             t.exportType = QStringLiteral("SQL Export in Excel Format");
             t.getExportDO()->setHostName(QStringLiteral("\n"));
         },
         [](ScheduleJobs &, SQLExportPage *p) { press(p->pipeButton()); },
         [](const UnAttendedExportDO &t) { return t.getExportDO()->getHostName() == QLatin1String("|"); },
         [](const QByteArray &file, const QJsonObject &) { return file.startsWith("\xD0\xCF\x11\xE0"); }},
        // A task of the export wizards shows their page in front: the same rule holds there.
        {"filter of a CSV export task",
         ExportPage,
         [](UnAttendedExportDO &t) {
             t.exportType = QStringLiteral("CSVEXPORT");
             const auto e = t.getExportDO();
             e->setBaseDn(QStringLiteral("ou=People,dc=example,dc=com"));
             e->setFilter(QStringLiteral("(uid=user01)"));
             e->setSubTreeSearch(true);
             e->setProtocol(QStringLiteral("uid,cn"));
             e->setTimeout(QStringLiteral("0"));
         },
         [](ScheduleJobs &w, SQLExportPage *) {
             auto *page = qobject_cast<export_::wizards::ui::ExportWizardPage1 *>(w.page(w.pageIds().first()));
             QVERIFY(page);
             typeOver(page->filterText(), QStringLiteral("(uid=user02)"));
         },
         [](const UnAttendedExportDO &t) { return t.getExportDO()->getFilter() == QLatin1String("(uid=user02)"); },
         [](const QByteArray &file, const QJsonObject &) {
             return file.contains("user02") && !file.contains("user01");
         }},
        {"host name", ConnectionParameters,
         [](UnAttendedExportDO &t) { t.getConnectionDO()->setHostName(QStringLiteral("127.0.0.2")); },
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.connectionPage->hostName, test::SlapdFixture::host()); },
         [](const UnAttendedExportDO &t) { return t.getConnectionDO()->getHostName() == test::SlapdFixture::host(); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01"); }},
        {"port", ConnectionParameters,
         [](UnAttendedExportDO &t) { t.getConnectionDO()->setPort(QString::number(test::freeLoopbackPort())); },
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.connectionPage->port, QString::number(editedSlapdPort)); },
         [](const UnAttendedExportDO &t) { return t.getConnectionDO()->getPort() == QString::number(editedSlapdPort); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01"); }},
        {"bind DN", Credentials,
         [](UnAttendedExportDO &t) { t.getConnectionDO()->setBindDN(QStringLiteral("cn=nobody,dc=example,dc=com")); },
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page0->bindDN, test::SlapdFixture::rootDn()); },
         [](const UnAttendedExportDO &t) { return t.getConnectionDO()->getBindDN() == test::SlapdFixture::rootDn(); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01"); }},
        {"password", Credentials,
         [](UnAttendedExportDO &t) { t.getConnectionDO()->setPassword(QStringLiteral("wrong")); },
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page0->password, test::SlapdFixture::rootPassword()); },
         [](const UnAttendedExportDO &t) {
             return t.getConnectionDO()->getPassword() == test::SlapdFixture::rootPassword();
         },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01"); }},
        {"output file name", OutputFile, {},
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page1->fileName, QStringLiteral("renamed.csv")); },
         [](const UnAttendedExportDO &t) { return t.stage1_fileName == QLatin1String("renamed.csv"); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01"); }},
        {"mail subject", Mail, {},
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page2->subject, QStringLiteral("Edited subject")); },
         [](const UnAttendedExportDO &t) { return t.stage2_subject == QLatin1String("Edited subject"); },
         [](const QByteArray &, const QJsonObject &mail) {
             return mail.value("subject").toString() == QLatin1String("Edited subject");
         }},
        {"mail server port (Options..)", Mail,
         [](UnAttendedExportDO &t) { t.smtpPortNumberString = QString::number(test::freeLoopbackPort()); },
         [](ScheduleJobs &w, SQLExportPage *) {
             // "SMTP Configuration" waits in its own loop: answered from there.
             bool answered = false;
             QTimer::singleShot(100, [&answered] {
                 if (auto *dialog = dynamic_cast<MailDialog *>(QApplication::activeModalWidget())) {
                     typeOver(dialog->smtpPortNumber, QString::number(editedSinkPort));
                     press(dialog->okButton);
                     answered = true;
                 } else if (QWidget *other = QApplication::activeModalWidget()) {
                     other->close();
                 }
             });
             QVERIFY(test::clickLink(w.page2->findChild<QLabel *>(QStringLiteral("options"))));
             QVERIFY(answered);
         },
         [](const UnAttendedExportDO &t) { return t.smtpPortNumberString == QString::number(editedSinkPort); },
         [](const QByteArray &, const QJsonObject &mail) {
             return mail.value("subject").toString() == QLatin1String("Nightly");
         }},
        {"mail recipient", Mail, {},
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page2->toEmail, QStringLiteral("other@example.com")); },
         [](const UnAttendedExportDO &t) { return t.stage2_toEmail == QLatin1String("other@example.com"); },
         [](const QByteArray &, const QJsonObject &mail) {
             return mail.value("rcptTos").toArray() == QJsonArray{QStringLiteral("other@example.com")};
         }},
        {"mail message", Mail, {},
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page2->message, QStringLiteral("Edited message")); },
         [](const UnAttendedExportDO &t) { return t.stage2_message == QLatin1String("Edited message"); },
         [](const QByteArray &, const QJsonObject &mail) {
             return mail.value("texts").toArray().first().toString().startsWith(QLatin1String("Edited message"));
         }},
        {"task name", SaveTask, {},
         [](ScheduleJobs &w, SQLExportPage *) { typeOver(w.page3->jobName, QStringLiteral("Renamed")); },
         [](const UnAttendedExportDO &t) { return t.getStage3_jobName() == QLatin1String("Renamed"); },
         [](const QByteArray &file, const QJsonObject &) { return file.contains("user01"); }},
    };
    return fields;
}

} // namespace

class tst_ScheduleWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    // Started by the first test that runs a task.
    test::SlapdFixture slapd;
    test::SmtpSink sink;
    QString serversFailure;
    QTemporaryDir work;  // the working folder of the runs

    bool startServers()
    {
        if (editedSlapdPort || !serversFailure.isEmpty())
            return editedSlapdPort;
        if (!slapd.start(&serversFailure) || !sink.start(test::SmtpSink::Mode::Plain, &serversFailure))
            return false;
        editedSlapdPort = slapd.port();
        editedSinkPort = sink.port();
        return true;
    }

    // A saved SQL export task over the test's slapd whose run works: uid=user01 as CSV into
    // `folder`/edited.csv, mailed to the sink.
    std::shared_ptr<UnAttendedExportDO> runnableTask(const QString &name, const QString &folder) const
    {
        auto t = std::make_shared<UnAttendedExportDO>();
        t->setStage3_jobName(name);
        t->exportType = QStringLiteral("SQL Export in CSV Format");
        t->connectionName = QStringLiteral("Corp");
        auto c = std::make_shared<connection::ConnectionDO>();
        c->setConnectionName(QStringLiteral("Corp"));
        c->setHostName(test::SlapdFixture::host());
        c->setPort(QString::number(slapd.port()));
        c->setProtocol(QStringLiteral("LDAP v3"));
        c->setBaseDn(test::SlapdFixture::baseDn());
        c->setBindDN(test::SlapdFixture::rootDn());
        c->setSimpleAuthentication(true);
        c->setSavePassword(true);
        c->setPassword(test::SlapdFixture::rootPassword());
        c->setEntryCountLimit(QStringLiteral("0"));
        c->setTimeout(QStringLiteral("0"));
        t->setConnectionDO(c);
        auto e = std::make_shared<connection::ConnectionDO>();
        e->setFilter(QStringLiteral("select uid, cn from ou=People where uid=user01"));
        e->setExportFileName(folder + QStringLiteral("/edited.csv"));
        e->setHostName(QStringLiteral(","));
        e->setSsl(true);
        e->setExportDN(true);
        e->setEntryCountLimit(QStringLiteral("0"));
        t->setExportDO(e);
        t->stage1_writeToFile = true;
        t->stage1_directoryName = folder;
        t->stage1_fileName = QStringLiteral("edited.csv");
        t->stage1_dateFormat = QStringLiteral("MMddyy");
        t->stage1_replaceFile = true;
        t->stage2_sendEmail = true;
        t->stage2_serverName = test::SlapdFixture::host();
        t->smtpPortNumberString = QString::number(sink.port());
        t->stage2_fromEmail = QStringLiteral("ombrel@example.com");
        t->stage2_toEmail = QStringLiteral("admin@example.com");
        t->stage2_subject = QStringLiteral("Nightly");
        t->stage2_message = QStringLiteral("Scheduled LDAP Export");
        t->stage2_emailDateFormat = QStringLiteral("MMddyy");
        t->stage2_filedateFormat = QStringLiteral("MMddyy");
        return t;
    }

    // `ombrel EXPORT <name>` as cron starts it: a process of its own, no display.
    test::ProcessResult runTask(const QString &name) const
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
        env.insert(QStringLiteral("LDAPNOINIT"), QStringLiteral("1"));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"),
                  {QStringLiteral("EXPORT"), name});
        test::ProcessResult r;
        r.finished = run.waitForFinished(60000);
        if (!r.finished) {
            run.kill();
            run.waitForFinished();
        }
        r.exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
        r.out = run.readAllStandardOutput();
        r.err = run.readAllStandardError();
        return r;
    }

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<test::SettingsHome>();  // the stores dropped too
        interaction = test::ScriptedInteraction::install();
        ScheduleJobs::setExportPageFactory({});
    }
    void cleanup() { test::ScriptedInteraction::uninstall(); }

    void pagesByKindOfOpening()
    {
        std::unique_ptr<ScheduleJobs> fresh(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        QCOMPARE(fresh->windowTitle(), QStringLiteral("Export Scheduler"));
        QCOMPARE(fresh->size(), QSize(760, 860));
        QVERIFY(!fresh->isModal());
        QCOMPARE(pageTitles(fresh.get()), (QStringList{"Credentials to Use", "Write to a File?", "Send Email?", "Save Task"}));

        // Editing: the export's own page (from the export wizards) and the connection page first.
        ScheduleJobs::setExportPageFactory([](const QString &code, const auto &, ScheduleJobs *) {
            auto *page = new QWizardPage;
            page->setTitle(code);
            return page;
        });
        std::unique_ptr<ScheduleJobs> edited(ScheduleJobs::create(nullptr, QString(), savedTask("a"), true,
                                                                  nullptr, QStringLiteral("CSVEXPORT")));
        QCOMPARE(pageTitles(edited.get()).mid(0, 2), (QStringList{"CSVEXPORT", "Connection Parameters"}));
        QCOMPARE(edited->pageIds().size(), 6);
        std::unique_ptr<ScheduleJobs> unknown(
            ScheduleJobs::create(nullptr, QString(), savedTask("b", "csvexport"), true, nullptr,
                                 QStringLiteral("csvexport")));
        QCOMPARE(unknown->pageIds().size(), 5);
        QCOMPARE(pageTitles(unknown.get()).first(), QStringLiteral("Connection Parameters"));
    }

    // Finish only on the save page with a usable name; Next held by each page's first failing
    // rule, shown as the page's message.
    void rulesHoldNextAndFinish()
    {
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        auto *page0 = wizard->page0;
        page0->simpleAuthenticationButton->click();
        page0->bindDN->setText(QStringLiteral("cn=admin"));
        QCOMPARE(pageMessage(page0), QStringLiteral("Please enter Password"));
        QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
        page0->password->setText(QStringLiteral("pw"));
        QCOMPARE(pageMessage(page0), QStringLiteral("'Save Password' must be checked to continue.."));
        page0->savePasswordButton->click();
        QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
        QVERIFY(!wizard->button(QWizard::FinishButton)->isVisible());
        wizard->next();

        auto *page1 = wizard->page1;
        page1->writeToAButton->setChecked(true);
        page1->directoryName->setEditText(QString());
        QCOMPARE(pageMessage(page1), QStringLiteral("Directory Name must be specified"));
        page1->directoryName->setEditText(QStringLiteral("/tmp"));
        page1->fileName->setEditText(QString());
        QCOMPARE(pageMessage(page1), QStringLiteral("File Name must be specified"));
        page1->writeToAButton->setChecked(false);
        QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
        // The e-mail page names the attachment when no file is written.
        QVERIFY(wizard->page2->fileName->isEnabled());
        wizard->next();

        auto *page2 = wizard->page2;
        QCOMPARE(page2->subject->text(), QStringLiteral("Scheduled LDAP Export"));
        QCOMPARE(page2->message->toPlainText(), QStringLiteral("Scheduled LDAP Export from Ombrel Admin And Reports"));
        QCOMPARE(pageMessage(page2), QStringLiteral("SMPT Host Name must be specified"));
        page2->serverName->setEditText(QStringLiteral("mail"));
        QCOMPARE(pageMessage(page2),
                 QStringLiteral("Email From must be specified, seperate multiple receipients with a comma"));
        QVERIFY(!page2->sendATestEmail->isEnabled());
        // Drawn as disabled, not as a link that does nothing.
        QVERIFY(!page2->sendATestEmail->text().contains(QLatin1String("<a")));
        page2->sendEmailButton->setChecked(false);
        wizard->next();

        auto *page3 = wizard->page3;
        QCOMPARE(page3->jobName->text(), QStringLiteral("New Task 1"));
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        page3->jobName->clear();
        QCOMPARE(pageMessage(page3), QStringLiteral("Task Name must be specified"));
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        page3->jobName->setText(QStringLiteral("cost $HOME"));
        QVERIFY(!pageMessage(page3).isEmpty());
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
    }

    void nameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("blanks and apostrophe") << "Nightly O'Neil users" << true;
        QTest::newRow("double quote") << "a\"b" << false;
        QTest::newRow("back quote") << "a`b" << false;
        QTest::newRow("dollar") << "$x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("percent (cron)") << "50%" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("bang (shell history)") << "bang!!word" << false;
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << false;
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << false;
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << false;
        QTest::newRow("right-to-left override") << QStringLiteral("a\u202eb") << false;
        QTest::newRow("letters beyond ASCII") << QStringLiteral("N\u00e4chtlich \u6771\u4eac") << true;
        // Beyond the basic plane, by code point: format characters are refused like their
        // basic-plane kin, letters and symbols pass; a lone surrogate is no character at all.
        QTest::newRow("tag letter U+E0041") << QString::fromUcs4(U"a󠁁b") << false;
        QTest::newRow("musical begin beam U+1D173") << QString::fromUcs4(U"a𝅳b") << false;
        QTest::newRow("lone high surrogate") << (QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")) << false;
        QTest::newRow("lone low surrogate at the end") << (QStringLiteral("a") + QChar(0xDE00)) << false;
        QTest::newRow("reversed surrogate pair") << (QString(QChar(0xDE00)) + QChar(0xD83D)) << false;
        QTest::newRow("letter and emoji beyond the basic plane") << QString::fromUcs4(U"𠀀 😀") << true;
        // Characters that show as nothing: "Nightly" and "Nightly" with one of them look alike.
        QTest::newRow("variation selector U+FE0F") << QString::fromUcs4(U"Nightly\uFE0F") << false;
        QTest::newRow("variation selector U+E0100") << QString::fromUcs4(U"Night\U000E0100ly") << false;
        QTest::newRow("grapheme joiner U+034F") << QString::fromUcs4(U"Nigh\u034Ftly") << false;
        QTest::newRow("Hangul choseong filler U+115F") << QString::fromUcs4(U"\u115FNightly") << false;
        QTest::newRow("Hangul jungseong filler U+1160") << QString::fromUcs4(U"Nightly\u1160") << false;
        QTest::newRow("Hangul filler U+3164") << QString::fromUcs4(U"Nightly\u3164") << false;
        QTest::newRow("halfwidth Hangul filler U+FFA0") << QString::fromUcs4(U"Nightly\uFFA0") << false;
        QTest::newRow("Braille blank U+2800") << QString::fromUcs4(U"Nightly\u2800") << false;
        QTest::newRow("noncharacter U+FFFF") << (QStringLiteral("Nightly") + QChar(0xFFFF)) << false;
        QTest::newRow("noncharacter U+10FFFE") << QString::fromUcs4(U"Nightly\U0010FFFE") << false;
        QTest::newRow("private use U+E000") << QString::fromUcs4(U"Nightly\uE000") << false;
        QTest::newRow("private use U+F0000") << QString::fromUcs4(U"Nightly\U000F0000") << false;
        QTest::newRow("unassigned U+0378") << QString::fromUcs4(U"Nightly\u0378") << false;
        QTest::newRow("unassigned U+E0080") << QString::fromUcs4(U"Nightly\U000E0080") << false;
        QTest::newRow("German and Japanese letters") << QStringLiteral("N\u00e4chtlich \u591c\u9593") << true;
        QTest::newRow("Hangul syllables and a combining accent") << QString::fromUcs4(U"\uC57C\uAC04 Cafe\u0301") << true;
    }
    // The wizard's page and the store apply one rule: a refused name is never stored, and the
    // stored list and file stay as they were.
    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QCOMPARE(ScheduledTaskStore::nameProblem(name).isEmpty(), usable);
        if (!usable)
            QCOMPARE(ScheduledTaskStore::nameProblem(name), ScheduledTaskStore::nameProblem(QStringLiteral("a\"b")));
        savedList().clear();
        auto task = savedTask(name);
        if (usable) {
            ScheduledTaskStore::save(task);
            QCOMPARE(savedList().size(), 1);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(util::OmbrelException, ScheduledTaskStore::save(task));
        QVERIFY(savedList().isEmpty());
        QFile file(singletons::UnattendedExportSingleton::exportDOFileName());
        QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains(name.toUtf8()));
    }

    // The cron text: dash lines of 122, the wording, then one line that a shell runs as the
    // program with exactly "EXPORT" and the name; no final line feed.
    void cronTextRunsInAShell()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("my ombrel"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        const QString name = QStringLiteral("Nightly O'Neil users");
        const QString text = ScheduledTaskStore::schedulerCommand(name, program);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), QString(122, QLatin1Char('-')));
        QVERIFY(lines.at(1).contains(QStringLiteral("open a terminal window, paste the text")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("create a scheduler task using cron")));
        QCOMPARE(lines.at(2), QString(122, QLatin1Char('-')));
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.size(), 5);
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), lines.at(4)});
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), QStringLiteral("[EXPORT]\n[") + name + "]\n");
    }

    // The names the rule lets pass as typed while their composed form, the one the store keeps
    // and the command line shows, holds a character it refuses: every code point whose own
    // composition brings one in, and every refused character whose decomposed spelling passes.
    // Found over all of Unicode as this build's tables know it, and pinned.
    void namesThatComposeIntoRefusedCharacters()
    {
        const auto refused = [](const QString &text) {
            const QList<uint> codePoints = text.toUcs4();
            return std::any_of(codePoints.cbegin(), codePoints.cend(),
                               [](uint c) { return ScheduledTaskStore::refusedInName(c); });
        };
        QStringList found;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString typed = QString::fromUcs4(&c, 1);
            if (!refused(typed) && refused(UnAttendedExportDO::normalizedName(typed)))
                found << typed;
            const QString decomposed = typed.normalized(QString::NormalizationForm_D);
            if (decomposed != typed && !refused(decomposed) && refused(UnAttendedExportDO::normalizedName(decomposed)))
                found << decomposed;
        }
        QCOMPARE(found, composingIntoRefused());
    }

    // The command line that the last page shows is run as the user runs it, pasted into a
    // shell: whatever the name, the program starts with exactly "EXPORT" and the name as the
    // store keeps it, and nothing else runs (nothing is made in the folder it runs in). A name
    // that composes into a refused character is refused like that character.
    void shownLineRunsOnlyTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        for (const QString &c : composingIntoRefused()) {
            QTest::addRow("U+%04X around a command", c.toUcs4().first())
                << (QStringLiteral("Weekly ") + c + QStringLiteral("touch made") + c) << false;
        }
        QTest::newRow("back quotes") << "Weekly `touch made`" << false;
        QTest::newRow("dollar and parentheses") << "Weekly $(touch made)" << false;
        QTest::newRow("double quotes") << "Weekly \"; touch made; \"" << false;
        QTest::newRow("backslash") << "Weekly \\\" touch made" << false;
        QTest::newRow("bang") << "Weekly !! touch made" << false;
        QTest::newRow("percent") << "Weekly 50% touch made" << false;
        QTest::newRow("line feed") << "Weekly\ntouch made" << false;
        QTest::newRow("tab") << "Weekly\ttouch made" << false;
        QTest::newRow("single quote") << "Weekly O'Neil" << true;
        QTest::newRow("single quotes around a command") << "Weekly '; touch made; '" << true;
        QTest::newRow("escaped single quote") << "Weekly '\\''; touch made; '\\''" << false;
        QTest::newRow("semicolon") << "Weekly; touch made" << true;
        QTest::newRow("and, or, pipe") << "Weekly && touch made || touch made | touch made" << true;
        QTest::newRow("background") << "Weekly & touch made &" << true;
        QTest::newRow("redirections") << "Weekly > made < made >> made 2>made" << true;
        QTest::newRow("here document") << "Weekly << made" << true;
        QTest::newRow("subshell and group") << "(touch made) { touch made; }" << true;
        QTest::newRow("globs") << "Weekly * ? [a-z] made*" << true;
        QTest::newRow("tilde, hash, equals") << "~ #touch made a=b" << true;
        QTest::newRow("blanks") << "  Weekly   users  " << true;
        QTest::newRow("letters beyond ASCII") << QStringLiteral("N\u00e4chtlich \u591c\u9593 Cafe\u0301") << true;
    }
    void shownLineRunsOnlyTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        const QString kept = UnAttendedExportDO::normalizedName(name);
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        auto *page3 = wizard->page3;
        QGuiApplication::clipboard()->setText(name);
        page3->jobName->setFocus();
        QTest::keyClick(page3->jobName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page3->jobName, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page3->jobName->text(), name);
        QCOMPARE(page3->canFinish(), usable);
        QCOMPARE(pageMessage(page3).isEmpty(), usable);
        if (!usable) {
            QVERIFY_THROWS_EXCEPTION(util::OmbrelException, ScheduledTaskStore::save(savedTask(name)));
            QVERIFY(savedList().isEmpty());
        }

        // What follows the empty line under the header is the line to paste.
        const QString shown = page3->outputTextBox->toPlainText();
        const QString line = shown.mid(shown.indexOf(QStringLiteral("\n\n")) + 2);
        QTemporaryDir runIn;
        QTemporaryDir told;
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OMBREL_ARGUMENTS_FILE"), told.filePath(QStringLiteral("arguments")));
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(runIn.path());
        shell.setProcessChannelMode(QProcess::ForwardedChannels);
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        QCOMPARE(test::fileBytes(told.filePath(QStringLiteral("arguments"))),
                 "EXPORT\n" + kept.toUtf8().toBase64() + '\n');
        QCOMPARE(QDir(runIn.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QDir(told.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("arguments")});
    }

    void nameProposalIgnoresCase()
    {
        saveAll({savedTask("New Task 1"), savedTask("new task 3")});
        QCOMPARE(ScheduledTaskStore::proposeName(), QStringLiteral("New Task 2"));
        saveAll({savedTask("new task 1")});
        QCOMPARE(ScheduledTaskStore::proposeName(), QStringLiteral("New Task 2"));
    }

    // Finish stores the task (owning its records) and closes; the confirmation follows. A store
    // that cannot be written shows "Error Occured" and keeps the wizard and the list as they were.
    void finishSavesOrReportsTheFailure()
    {
        saveAll({savedTask("kept")});
        auto exportDO = std::make_shared<connection::ConnectionDO>();
        exportDO->setFilter(QStringLiteral("(uid=*)"));
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QStringLiteral("/tmp/users.csv"), ScheduledTaskStore::lastTask(), false,
                                 exportDO, QStringLiteral("CSVEXPORT")));
        wizard->show();
        wizard->page3->jobName->setText(QStringLiteral("nightly"));

        // The task file's place is taken by a folder: the write fails.
        const QString file = singletons::UnattendedExportSingleton::exportDOFileName();
        QVERIFY(QFile::rename(file, file + ".away"));
        QVERIFY(QDir().mkpath(file + "/blocked"));
        QVERIFY(!wizard->performFinish());
        QCOMPARE(interaction->told().value(0).section(QLatin1Char(':'), 0, 0), QStringLiteral("Error Occured"));
        QCOMPARE(savedList().size(), 1);
        QVERIFY(QDir(file).removeRecursively());
        QVERIFY(QFile::rename(file + ".away", file));

        interaction->clear();
        QVERIFY(wizard->performFinish());
        QCOMPARE(savedList().size(), 2);
        const auto saved = savedList().last();
        QCOMPARE(saved->getStage3_jobName(), QStringLiteral("nightly"));
        QCOMPARE(saved->exportType, QStringLiteral("CSVEXPORT"));
        QCOMPARE(saved->getExportDO()->getFilter(), QStringLiteral("(uid=*)"));
        QVERIFY(saved->getExportDO() != exportDO);
        QTRY_COMPARE(interaction->told(),
                     QStringList{QStringLiteral("Task is Saved: Task is Saved, you can now close the Export window")});
    }

    // A new task scheduled from an export starts from the last saved task's choices, but its
    // file, folder and name, is the export's own (also where both names end alike): the file
    // page and the mail page's attachment show it, and the saved task holds that folder and
    // name and not the last task's. A folder named relative to where the program runs is
    // proposed whole, as the export wrote it: the night's run starts elsewhere.
    void newTaskTakesTheExportsFile_data()
    {
        QTest::addColumn<bool>("lastWritesFile");
        QTest::addColumn<QString>("exportFile");
        QTest::addColumn<QString>("folder");
        QTest::newRow("last task writes a file") << true << "/srv/out/afternoon.csv" << "/srv/out";
        QTest::newRow("last task only mails") << false << "/srv/out/afternoon.csv" << "/srv/out";
        QTest::newRow("relative export file")
            << true << "wiz/files/afternoon.csv" << QDir::current().absoluteFilePath(QStringLiteral("wiz/files"));
    }
    void newTaskTakesTheExportsFile()
    {
        QFETCH(bool, lastWritesFile);
        QFETCH(QString, exportFile);
        QFETCH(QString, folder);
        auto last = savedTask("nightly");
        last->stage1_fileName = QStringLiteral("nightly.csv");
        last->stage2_fileName = QStringLiteral("nightly.csv");
        last->stage1_writeToFile = lastWritesFile;
        saveAll({last});
        auto exportDO = std::make_shared<connection::ConnectionDO>();
        exportDO->setExportFileName(exportFile);
        std::unique_ptr<ScheduleJobs> wizard(ScheduleJobs::create(nullptr, exportFile, ScheduledTaskStore::lastTask(),
                                                                  false, exportDO, QStringLiteral("CSVEXPORT")));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        QCOMPARE(wizard->currentPage(), wizard->page0);
        press(wizard->button(QWizard::NextButton));
        QCOMPARE(wizard->currentPage(), wizard->page1);
        QCOMPARE(wizard->page1->fileName->currentText(), QStringLiteral("afternoon.csv"));
        QCOMPARE(wizard->page1->directoryName->currentText(), folder);
        QCOMPARE(wizard->page1->writeToAButton->isChecked(), lastWritesFile);
        press(wizard->button(QWizard::NextButton));
        QCOMPARE(wizard->currentPage(), wizard->page2);
        QCOMPARE(wizard->page2->fileName->currentText(), QStringLiteral("afternoon.csv"));
        press(wizard->button(QWizard::NextButton));
        QCOMPARE(wizard->currentPage(), wizard->page3);
        typeOver(wizard->page3->jobName, QStringLiteral("afternoon"));
        // Return in the name box saves nothing: the wizard stays on its page.
        QTest::keyClick(wizard->page3->jobName, Qt::Key_Return);
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->currentPage(), wizard->page3);
        QCOMPARE(savedList().size(), 1);
        press(wizard->button(QWizard::FinishButton));
        QTRY_VERIFY(!wizard->isVisible());

        singletons::UnattendedExportSingleton::resetForTesting();
        QCOMPARE(savedList().size(), 2);
        const auto saved = savedList().last();
        QCOMPARE(saved->getStage3_jobName(), QStringLiteral("afternoon"));
        QCOMPARE(saved->stage1_fileName, QStringLiteral("afternoon.csv"));
        QCOMPARE(saved->stage1_directoryName, folder);
        QCOMPARE(saved->stage2_fileName, QStringLiteral("afternoon.csv"));
        const QByteArray record = QJsonDocument(saved->toJson()).toJson();
        QVERIFY2(!record.contains("nightly"), record.constData());
    }

    // Return in an address box of the test mail sends nothing; a press of Send sends one mail.
    void returnInATestMailFieldSendsNothing()
    {
        if (!startServers())
            QSKIP(qPrintable(serversFailure));
        sink.clear();
        schedulerjobs::ui::SendTestEmailDialog dialog(nullptr, QString(), QStringLiteral("127.0.0.1"), QString(), QString(), QString(),
                                   QString::number(sink.port()), false, QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<std::pair<QLineEdit *, QString>> fields{{dialog.fromEmail, QStringLiteral("from@example.com")},
                                                            {dialog.toEmail, QStringLiteral("to@example.com")},
                                                            {dialog.cc, QStringLiteral("cc@example.com")}};
        for (const auto &[field, text] : fields) {
            typeOver(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        }
        // A send would start on the next turn of the event loop and log its outcome.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.sendButton->text(), QStringLiteral("Send"));
        QCOMPARE(dialog.outputLog->toPlainText(), QString());
        QCOMPARE(sink.messages().size(), 0);

        press(dialog.sendButton);
        QTRY_COMPARE_WITH_TIMEOUT(sink.messages().size(), 1, 20000);
        QCOMPARE(sink.messages().first().value(QStringLiteral("rcptTos")).toArray().size(), 2);
    }

    // A newer version of the program writes the task file after this window loaded the list:
    // Finish pressed with the mouse is refused with the reason, the wizard stays open, and the
    // newer version's file stays as it was.
    void finishOverANewerVersionsTaskFileSaysWhy()
    {
        saveAll({savedTask("kept")});
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        wizard->page0->simpleAuthenticationButton->click();
        wizard->page0->bindDN->setText(QStringLiteral("cn=admin"));
        wizard->page0->password->setText(QStringLiteral("pw"));
        wizard->page0->savePasswordButton->click();
        press(wizard->button(QWizard::NextButton));
        wizard->page1->writeToAButton->setChecked(false);
        press(wizard->button(QWizard::NextButton));
        wizard->page2->sendEmailButton->setChecked(false);
        press(wizard->button(QWizard::NextButton));
        QCOMPARE(wizard->currentPage(), wizard->page3);

        const QString file = singletons::UnattendedExportSingleton::exportDOFileName();
        const QByteArray newer = "{\"recordType\": \"ScheduleJobsDO\", \"formatVersion\": 2, \"unattendedExportDOList\": []}";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(newer);
        }
        interaction->clear();
        press(wizard->button(QWizard::FinishButton));
        QTRY_COMPARE(interaction->told(),
                     QStringList{QStringLiteral("Error Occured: unattendedExport.dat cannot be written: "
                                                "unattendedExport.dat was written by a newer version of the program "
                                                "(format version 2). Writing it would lose what that version saved; it "
                                                "was left as it is.")});
        QVERIFY(wizard->isVisible());
        QCOMPARE(savedList().size(), 1);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), newer);
    }

    // The Welcome tab's test connection is not kept and its address moves with the test server:
    // a new task on it is refused with the way out, and nothing is saved.
    void taskOnTheTestConnectionIsRefused()
    {
        saveAll({savedTask("kept")});
        const QString port = QString::number(slapd.port());
        // The tab of the test link in front (its session plays no part in saving a task).
        const auto browser = browser::OmbrelBrowser::create(
            progressmonitor::CreateTestConnection(test::SlapdFixture::host(), port, false).testDefinition(), nullptr,
            false, false);
        QVERIFY(browser);
        const auto close = qScopeGuard([&] {
            shell::OmbrelMainApp::removeBrowser(browser);
        });
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), browser);
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        wizard->page0->simpleAuthenticationButton->click();
        wizard->page0->bindDN->setText(QStringLiteral("cn=admin"));
        wizard->page0->password->setText(QStringLiteral("pw"));
        wizard->page0->savePasswordButton->click();
        press(wizard->button(QWizard::NextButton));
        wizard->page1->writeToAButton->setChecked(false);
        press(wizard->button(QWizard::NextButton));
        wizard->page2->sendEmailButton->setChecked(false);
        press(wizard->button(QWizard::NextButton));
        QCOMPARE(wizard->currentPage(), wizard->page3);
        wizard->page3->jobName->setText(QStringLiteral("on the test server"));
        interaction->clear();
        press(wizard->button(QWizard::FinishButton));
        QTRY_COMPARE(interaction->told(),
                     QStringList{QStringLiteral("Task not saved: The connection \"public Server - 127.0.0.1:%1\" is the "
                                                "Welcome tab's test connection, which is not kept. Create a connection "
                                                "to the server (File > New Connection), open it and schedule the task "
                                                "from its tab.")
                                     .arg(port)});
        QVERIFY(wizard->isVisible());
        QCOMPARE(savedList().size(), 1);
        QCOMPARE(savedList().first()->getStage3_jobName(), QStringLiteral("kept"));
    }

    // A new task under a saved task's name (letter case aside) asks before it replaces it.
    void replacingAnotherTaskAsksFirst()
    {
        saveAll({savedTask("dup"), savedTask("other")});
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        wizard->show();
        wizard->page3->jobName->setText(QStringLiteral("DUP"));
        test::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
        QVERIFY(!wizard->performFinish());
        QCOMPARE(savedList().first()->getStage3_jobName(), QStringLiteral("dup"));
        test::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        QVERIFY(wizard->performFinish());
        QCOMPARE(savedList().size(), 2);
        QCOMPARE(savedList().last()->getStage3_jobName(), QStringLiteral("DUP"));
    }

    // Cancel while editing leaves the saved task as it was, in memory too.
    void cancelWhileEditingChangesNothing()
    {
        saveAll({savedTask("edited")});
        const auto stored = savedList().first();
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), stored, true, stored->getExportDO(), stored->exportType));
        wizard->show();
        wizard->page0->bindDN->setText(QStringLiteral("cn=other"));
        QVERIFY(wizard->page0->canFlipToNextPage());
        wizard->reject();
        QCOMPARE(savedList().first()->getConnectionDO()->getBindDN(), QStringLiteral("cn=admin,dc=example,dc=com"));
    }

    // The edit form of a saved SQL task (Saved Tasks > Edit): one field of one page changed
    // alone, Next through every page and Finish; the task file then holds the change and a run
    // of the task in a process of its own does what it says.
    void editedFieldIsSavedAndRun_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < editedFields().size(); ++i)
            QTest::newRow(editedFields().at(i).tag) << i;
    }
    void editedFieldIsSavedAndRun()
    {
        QFETCH(int, row);
        const EditedField &field = editedFields().at(row);
        if (!startServers())
            QSKIP(qPrintable(serversFailure));
        sink.clear();
        export_::wizards::ui::registerScheduleExportPages();
        SQLExportPage::registerSchedulePage();
        QTemporaryDir output;
        auto stored = runnableTask(QStringLiteral("Edited"), output.path());
        if (field.before)
            field.before(*stored);
        ScheduledTaskStore::save(stored);

        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), stored, true, stored->getExportDO(), stored->exportType));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        const QList<int> ids = wizard->pageIds();
        QCOMPARE(ids.size(), 6);
        auto *sqlPage = qobject_cast<SQLExportPage *>(wizard->page(ids.first()));
        QVERIFY(sqlPage || stored->exportType == QLatin1String("CSVEXPORT"));
        for (int page = ExportPage;; ++page) {
            QCOMPARE(wizard->currentId(), ids.at(page));
            if (page == field.page)
                field.change(*wizard, sqlPage);
            if (page == SaveTask)
                break;
            QVERIFY2(wizard->button(QWizard::NextButton)->isEnabled(), qPrintable(wizard->currentPage()->subTitle()));
            press(wizard->button(QWizard::NextButton));
        }
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        press(wizard->button(QWizard::FinishButton));
        QVERIFY(!wizard->isVisible());
        QTRY_VERIFY(interaction->told().contains(
            QStringLiteral("Task is Saved: Task is Saved, you can now close the Export window")));

        // What the file holds, read back as the next start of the program reads it.
        const QString name = wizard->page3->jobName->text();
        singletons::UnattendedExportSingleton::resetForTesting();
        std::shared_ptr<UnAttendedExportDO> saved;
        for (const auto &task : savedList()) {
            if (task->getStage3_jobName() == name)
                saved = task;
        }
        QVERIFY(saved);
        QVERIFY(field.stored(*saved));

        const test::ProcessResult r = runTask(name);
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ombrel EXPORT"))));
        QFile file(QDir(saved->stage1_directoryName).filePath(saved->stage1_fileName));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray written = file.readAll();
        QTRY_COMPARE(sink.messages().size(), 1);
        if (field.ran)
            QVERIFY2(field.ran(written, sink.messages().first()),
                     (written.left(400) + '\n' + QJsonDocument(sink.messages().first()).toJson()).constData());
    }

    // A statement with a controls clause takes the formats that cannot carry it off the edit
    // form, as in the new-task form: a task saved as LDIF is opened without a format, and
    // neither Next nor Finish goes on until one that can is chosen; the task then holds it.
    // The clause is the clause in any letter case, as the run that refuses it reads it.
    void controlsClauseLeavesNoFormatThatCannotRunIt_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("written");
        const QString lower = QStringLiteral(" add ldapcontrols(\"1.2.940.113558\")");
        QTest::newRow("LDIF") << "SQL Export in LDIF Format" << lower;
        QTest::newRow("insert statements") << "SQL Export as Insert Statements" << lower;
        QTest::newRow("update statements") << "SQL Export as Update Statements" << lower;
        QTest::newRow("delete statements") << "SQL Export as Delete Statements" << lower;
        QTest::newRow("LDIF, capitals") << "SQL Export in LDIF Format" << " ADD LDAPCONTROLS(\"1.2.940.113558\")";
        QTest::newRow("update statements, mixed case")
            << "SQL Export as Update Statements" << " Add LdapControls(\"1.2.940.113558\")";
    }
    void controlsClauseLeavesNoFormatThatCannotRunIt()
    {
        QFETCH(QString, code);
        QFETCH(QString, written);
        enum { Excel, Csv, Ldif, Pdf, Update, Insert, Delete };
        const int radio = code.contains(QLatin1String("LDIF"))     ? Ldif
                          : code.contains(QLatin1String("Insert")) ? Insert
                          : code.contains(QLatin1String("Update")) ? Update
                                                                   : Delete;
        SQLExportPage::registerSchedulePage();
        const QString plain = QStringLiteral("select uid from ou=People where uid=user01");
        const QString clause = plain + written;

        // Typed into the statement of a task of that format: the format is taken off at once.
        auto task = savedTask(QStringLiteral("typed"), code);
        task->getExportDO()->setFilter(plain);
        task->getExportDO()->setExportFileName(QStringLiteral("/tmp/typed.out"));
        saveAll({task});
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), task, true, task->getExportDO(), task->exportType));
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
        auto *page = qobject_cast<SQLExportPage *>(wizard->currentPage());
        QVERIFY(page);
        QVERIFY(page->formatRadio(radio)->isChecked());
        QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
        page->statementField()->moveCursor(QTextCursor::End);
        QTest::keyClicks(page->statementField(), written);
        QVERIFY(!page->formatRadio(radio)->isEnabled());
        QVERIFY(!page->formatRadio(radio)->isChecked());
        QCOMPARE(page->subTitle(), QStringLiteral("Please select an Export Format"));
        QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
        QVERIFY(!wizard->writePages());
        press(page->formatRadio(Csv));
        // A format of its own brings its own remembered file names (none here).
        typeOver(page->fileNameCombo(), QStringLiteral("/tmp/typed.csv"));
        QVERIFY2(wizard->button(QWizard::NextButton)->isEnabled(), qPrintable(page->subTitle()));
        QCOMPARE(wizard->getExportType(), QStringLiteral("SQL Export in CSV Format"));
        QCOMPARE(wizard->getExportDO()->getFilter(), clause);

        // A task stored so before: its edit form opens with no format chosen.
        auto old = savedTask(QStringLiteral("stored"), code);
        old->getExportDO()->setFilter(clause);
        old->getExportDO()->setExportFileName(QStringLiteral("/tmp/stored.out"));
        saveAll({old});
        std::unique_ptr<ScheduleJobs> reopened(
            ScheduleJobs::create(nullptr, QString(), old, true, old->getExportDO(), old->exportType));
        reopened->show();
        QVERIFY(QTest::qWaitForWindowExposed(reopened.get()));
        page = qobject_cast<SQLExportPage *>(reopened->currentPage());
        QVERIFY(page);
        for (int f = Excel; f <= Delete; ++f)
            QVERIFY(!page->formatRadio(f)->isChecked());
        QVERIFY(!reopened->button(QWizard::NextButton)->isEnabled());
        press(page->formatRadio(Pdf));
        QVERIFY(!page->formatRadio(radio)->isEnabled());
        QCOMPARE(reopened->getExportType(), QStringLiteral("SQL Export in PDF Format"));
    }

    // Names that show and print alike are one name: composed and decomposed letters, letter
    // case aside. The store and the cron line keep the composed form.
    void lookAlikeNamesAreOneTask_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Caf\u00e9, then Cafe + U+0301") << QStringLiteral("Caf\u00e9") << QStringLiteral("Cafe\u0301");
        QTest::newRow("Cafe + U+0301, then Caf\u00e9") << QStringLiteral("Cafe\u0301") << QStringLiteral("Caf\u00e9");
        QTest::newRow("\u00c4, then A + U+0308") << QStringLiteral("\u00c4") << QStringLiteral("A\u0308");
        QTest::newRow("a + U+0308, then \u00c4 (case aside)") << QStringLiteral("a\u0308") << QStringLiteral("\u00c4");
    }
    void lookAlikeNamesAreOneTask()
    {
        QFETCH(QString, saved);
        QFETCH(QString, typed);
        const QString composed = typed.normalized(QString::NormalizationForm_C);
        saveAll({});
        ScheduledTaskStore::save(savedTask(saved));
        QCOMPARE(savedList().first()->getStage3_jobName(), saved.normalized(QString::NormalizationForm_C));
        QVERIFY(ScheduledTaskStore::nameTaken(typed));

        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), nullptr, false, nullptr, QStringLiteral("CSVEXPORT")));
        wizard->show();
        wizard->page3->jobName->setText(typed);
        QVERIFY(wizard->page3->outputTextBox->toPlainText().endsWith(QStringLiteral("'EXPORT' '") + composed
                                                                        + "'"));
        QString question;
        test::whenShown<QMessageBox>([&question](QMessageBox *box) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QVERIFY(wizard->performFinish());
        QVERIFY(question.startsWith(QStringLiteral("A saved task is named")));
        QTRY_VERIFY(!interaction->told().isEmpty());
        QCOMPARE(savedList().size(), 1);
        QCOMPARE(savedList().first()->getStage3_jobName(), composed);
        singletons::UnattendedExportSingleton::resetForTesting();
        QCOMPARE(savedList().first()->getStage3_jobName(), composed);
    }

    // A task file written before names were composed still loads with its decomposed name as
    // stored; either spelling finds it (the run too); a composed look-alike beside it is not
    // taken for it when one of them is deleted, and saving an edit of one asks before it
    // replaces the other.
    void decomposedNameOfAnOldStore()
    {
        if (!startServers())
            QSKIP(qPrintable(serversFailure));
        QTemporaryDir output;
        saveAll({runnableTask(QStringLiteral("CafeX"), output.path()), savedTask(QStringLiteral("Caf\u00e9"))});
        const QString file = singletons::UnattendedExportSingleton::exportDOFileName();
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QByteArray bytes = stored.readAll();
        stored.close();
        QCOMPARE(bytes.count("\"CafeX\""), 1);
        bytes.replace("\"CafeX\"", QStringLiteral("\"Cafe\u0301\"").toUtf8());
        QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(bytes);
        stored.close();
        singletons::UnattendedExportSingleton::resetForTesting();
        QCOMPARE(savedList().size(), 2);
        QCOMPARE(savedList().first()->getStage3_jobName(), QStringLiteral("Cafe\u0301"));
        auto &store = singletons::UnattendedExportSingleton::instance();
        QVERIFY(store.jobExists(QStringLiteral("Cafe\u0301")));
        QVERIFY(store.jobExists(QStringLiteral("Caf\u00e9")));
        QVERIFY(!store.jobExists(QStringLiteral("CAF\u00c9")));  // letter case counts here

        // Run by the composed spelling, the decomposed task of the old file (first in the list)
        // is found and run.
        sink.clear();
        const test::ProcessResult r = runTask(QStringLiteral("Caf\u00e9"));
        QVERIFY2(r.exitCode == 0, qPrintable(r.describe(QStringLiteral("ombrel EXPORT"))));
        QVERIFY(QFile::exists(output.filePath(QStringLiteral("edited.csv"))));

        // Editing the first and keeping its name asks before the look-alike is replaced.
        const auto first = savedList().first();
        std::unique_ptr<ScheduleJobs> wizard(
            ScheduleJobs::create(nullptr, QString(), first, true, first->getExportDO(), first->exportType));
        wizard->show();
        test::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
        QVERIFY(!wizard->performFinish());
        QCOMPARE(savedList().size(), 2);

        // Deleting one of them deletes that one only.
        SavedJobsDialog dialog;
        test::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        dialog.deleteTask(savedList().last());
        QCOMPARE(savedList().size(), 1);
        QCOMPARE(savedList().first()->getStage3_jobName(), QStringLiteral("Cafe\u0301"));

        // Saved again, the old task's name is written composed, in place of the decomposed one.
        const auto left = savedList().first();
        std::unique_ptr<ScheduleJobs> again(
            ScheduleJobs::create(nullptr, QString(), left, true, left->getExportDO(), left->exportType));
        again->show();
        QVERIFY(again->performFinish());
        QTRY_VERIFY(!interaction->told().isEmpty());
        singletons::UnattendedExportSingleton::resetForTesting();
        QCOMPARE(savedList().size(), 1);
        QCOMPARE(savedList().first()->getStage3_jobName(), QStringLiteral("Caf\u00e9"));
    }

    void mailDialogNeedsAServer()
    {
        MailDialog dialog(nullptr, QString(), QString(), QString(), QString(), QString(), QString(), QString(), true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("SMTP Configuration"));
        QCOMPARE(dialog.size(), QSize(500, 410));
        QCOMPARE(dialog.smtpPortNumber->text(), QStringLiteral("25"));
        QVERIFY(dialog.useTlsButton->isChecked());
        QCOMPARE(dialog.message(), QStringLiteral("SMPT Host Name must be specified"));
        QVERIFY(!dialog.okButton->isEnabled());
        dialog.smtpHostName->setEditText(QStringLiteral("mail.example.com"));
        QVERIFY(dialog.okButton->isEnabled());
        dialog.smtpHostName->setEditText(QString());
        QVERIFY(!dialog.okButton->isEnabled());
    }

    void savedTasksTable()
    {
        {
            SavedJobsDialog empty;
            QCOMPARE(empty.message(), QStringLiteral("No Saved Tasks Found"));
        }
        saveAll({savedTask("b", "CSVEXPORT", "389"), savedTask("a", "CSVEXPORT", "10389")});
        SavedJobsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Saved Tasks"));
        QCOMPARE(dialog.message(), QStringLiteral("Click 'Edit' to view and edit parameters"));
        QTableView *table = dialog.table();
        QCOMPARE(table->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Port"));
        QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("b"));
        // Ports sort as text: "10389" before "389".
        QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(table->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
        QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("10389"));
        // However narrow the window, the Port column shows its values whole.
        for (const int width : {400, 900}) {
            dialog.resize(width, dialog.height());
            QTRY_COMPARE(dialog.width(), width);
            const int needed = static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(2);
            QVERIFY2(table->columnWidth(2) >= needed,
                     qPrintable(QStringLiteral("%1 < %2").arg(table->columnWidth(2)).arg(needed)));
            QVERIFY(table->columnWidth(2) >= table->horizontalHeader()->sectionSizeHint(2));
        }

        // Delete asks; No keeps the task, Yes removes it from the list and the file.
        test::whenShown<QMessageBox>([](QMessageBox *box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Delete b?"));
            QCOMPARE(box->text(), QStringLiteral("Are you sure you want to delete this task?"));
            box->button(QMessageBox::No)->click();
        });
        dialog.deleteTask(savedList().first());
        QCOMPARE(savedList().size(), 2);
        test::whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        dialog.deleteTask(savedList().first());
        QCOMPARE(savedList().size(), 1);
        singletons::UnattendedExportSingleton::resetForTesting();
        QCOMPARE(savedList().size(), 1);
        QCOMPARE(savedList().first()->getStage3_jobName(), QStringLiteral("a"));
    }
};

// The program of a shown command line that a test runs (shownLineRunsOnlyTheProgram): writes
// its arguments to OMBREL_ARGUMENTS_FILE, each on a line of its own in Base64, so that every
// byte of them is seen as it came, and ends.
static int writeArguments(int argc, char **argv)
{
    QFile file(qEnvironmentVariable("OMBREL_ARGUMENTS_FILE"));
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QByteArray(argv[1]) + '\n');
    for (int i = 2; i < argc; ++i)
        file.write(QByteArray(argv[i]).toBase64() + '\n');
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "EXPORT") == 0 && qEnvironmentVariableIsSet("OMBREL_ARGUMENTS_FILE"))
        return writeArguments(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_ScheduleWizard test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ScheduleWizard.moc"
