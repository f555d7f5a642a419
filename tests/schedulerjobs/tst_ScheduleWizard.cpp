// test-labels: gui
// The schedule wizard, the saved-tasks dialog and the mail dialogs driven through their real
// widgets (offscreen): pages by kind of opening, the rules that hold Next and Finish, the name
// proposal and checks, the text for cron (run through a shell), saving, a failed save, Cancel
// while editing, and the saved-tasks table.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "connection/ConnectionDO.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/ScheduledTaskStore.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "schedulerjobs/ui/MailDialog.h"
#include "schedulerjobs/ui/SavedJobsDialog.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "schedulerjobs/ui/ScheduleJobsPage0.h"
#include "schedulerjobs/ui/ScheduleJobsPage1.h"
#include "schedulerjobs/ui/ScheduleJobsPage2.h"
#include "schedulerjobs/ui/ScheduleJobsPage3.h"
#include "singletons/UnattendedExportSingleton.h"
#include "util/OmbrelException.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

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

QString pageMessage(QWizardPage *page)
{
    return page->findChild<QLabel *>(QStringLiteral("pageMessage"))->text();
}

} // namespace

class tst_ScheduleWizard : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;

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

QTEST_MAIN(tst_ScheduleWizard)
#include "tst_ScheduleWizard.moc"
