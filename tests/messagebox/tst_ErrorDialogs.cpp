// test-labels: gui ldap
// The error dialog and the one way failures are reported: the status made from a failure,
// what the dialog shows, its details and copy text, its return codes, and reports from
// worker threads through the registered interaction; a real server's refusal as the user
// reads it.
#include "messagebox/Interaction.h"
#include "DialogDriver.h"
#include "SlapdFixture.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPModification.h"
#include "util/OmbrelException.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "log/ui/LogTextPane.h"
#include "messagebox/ErrorStatus.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/ErrorDialogExtend.h"
#include "messagebox/ui/ReconnectDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "SettingsHome.h"

#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace ombrel;
using messagebox::ErrorStatus;
using messagebox::Status;
using messagebox::ui::ErrorDialog;
using messagebox::ui::ErrorDialogExtend;
using test::whenShown;

namespace {

QString messageText(QWidget *dialog)
{
    auto *label = dialog->findChild<QLabel *>(QStringLiteral("message"));
    return label ? label->text() : QStringLiteral("<no message>");
}

QStringList listItems(QListWidget *list)
{
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

Status plain(int severity, const QString &message)
{
    return Status(severity, ErrorStatus::pluginId, 0, message);
}

} // namespace

class tst_ErrorDialogs : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;
    ombrel::test::SlapdFixture slapd;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        singletons::ReadWriteFileSingleton::resetForTesting();
        singletons::ReadWriteFileSingleton::preferences().logToFile = false;
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
    }
    void cleanup() { ombrel::messagebox::resetInteraction(); }

    void statusOfAnLdapFailure()
    {
        const ldap::LDAPException failure(49, QStringLiteral("bad password"), QStringLiteral("dc=example,dc=com"));
        const Status status = ErrorStatus::create(failure);
        QCOMPARE(status.getSeverity(), Status::ERROR);
        QCOMPARE(status.getPlugin(), QStringLiteral("Plug12"));
        QCOMPARE(status.getCode(), 0);
        // The reason is the server's own message; without one, the result code's text.
        QCOMPARE(status.getMessage(), std::optional<QString>(QStringLiteral("bad password")));
        QVERIFY(status.getException());
        QCOMPARE(status.getException()->text, failure.toString());
        QCOMPARE(ErrorStatus::create(failure, 49).getCode(), 49);
        QCOMPARE(ErrorStatus::create(ldap::LDAPException(49)).getMessage(),
                 std::optional<QString>(QStringLiteral("Invalid Credentials")));
    }

    // A real refusal: slapd refuses an anonymous write with result 8 and its own reason. The
    // result name heads the box, the Reason line carries the server's words, and the details
    // wrap at the box's width (nothing hides behind a horizontal scroll bar).
    void serverRefusalShowsTheServersReason()
    {
        messagebox::ui::DialogInteraction::install();
        ldap::LDAPConnection anonymous;
        anonymous.connect(slapd.host(), slapd.port());
        std::optional<ldap::LDAPException> refusal;
        try {
            anonymous.modify(slapd.userDn(), {ldap::LDAPModification(ldap::LDAPModification::REPLACE,
                                                                    ldap::LDAPAttribute("description", "x"))});
        } catch (const ldap::LDAPException &e) {
            refusal = e;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->getResultCode(), 8);
        QCOMPARE(refusal->getLDAPErrorMessage(), QStringLiteral("modifications require authentication"));

        QString title, message;
        QStringList details;
        int scrollRange = -1, rowHeight = 0, lineHeight = 0, listRight = 0, messageRight = 0, listLeft = 0,
            iconLeft = 0;
        whenShown<ErrorDialog>([&](ErrorDialog *d) {
            title = d->windowTitle();
            message = messageText(d);
            test::click(d, QStringLiteral("&Details >>"));
            d->resize(200, d->height());  // narrower than the longest detail line
            QListWidget *list = d->detailsList();
            QTest::qWait(50);
            QApplication::processEvents();
            details = listItems(list);
            scrollRange = list->horizontalScrollBar()->maximum();
            rowHeight = list->visualItemRect(list->item(0)).height();
            lineHeight = list->fontMetrics().height();
            listLeft = list->mapTo(d, QPoint(0, 0)).x();
            listRight = list->mapTo(d, QPoint(list->width(), 0)).x();
            auto *label = d->findChild<QLabel *>(QStringLiteral("message"));
            messageRight = label->mapTo(d, QPoint(label->width(), 0)).x();
            auto *icon = d->findChild<QLabel *>(QStringLiteral("icon"));
            iconLeft = icon->mapTo(d, QPoint(0, 0)).x();
            test::click(d, QStringLiteral("OK"));
        });
        ErrorStatus::report(QStringLiteral("Modify Error"), *refusal);
        QCOMPARE(title, QStringLiteral("Modify Error"));
        QCOMPARE(message,
                 QStringLiteral("Strong Authentication Required\n\nReason:\nmodifications require authentication"));
        QCOMPARE(details, QStringList{refusal->toString()});
        QCOMPARE(scrollRange, 0);
        // Two lines of text, each longer than the narrow box: more than three rows on screen.
        QVERIFY2(rowHeight > 3 * lineHeight, qPrintable(QStringLiteral("%1 %2").arg(rowHeight).arg(lineHeight)));
        // The list spans the box: from the icon's column to the message's right edge.
        QCOMPARE(listLeft, iconLeft);
        QCOMPARE(listRight, messageRight);
    }

    // Failures that are not the server's (a file, a parse) are worded as such: their own
    // message as the reason, no result code, whatever way they are handed over.
    void failuresOfTheProgramCarryNoResultCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file") << "file" << "/tmp/missing.ldif: No such file or directory";
        QTest::newRow("parse") << "parse" << "Line 3: a value must follow the attribute name";
    }
    void failuresOfTheProgramCarryNoResultCode()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        messagebox::ui::DialogInteraction::install();
        QString message;
        QStringList details;
        whenShown<ErrorDialog>([&](ErrorDialog *d) {
            message = messageText(d);
            test::click(d, QStringLiteral("&Details >>"));
            details = listItems(d->detailsList());
            test::click(d, QStringLiteral("OK"));
        });
        if (kind == QLatin1String("file")) {
            // The program's own failure: its message for the user, its full text for details.
            const util::OmbrelException failure(expected, QStringLiteral("File error: ") + expected);
            ErrorStatus::report(QStringLiteral("Import Error"), static_cast<const std::exception &>(failure));
            QCOMPARE(details, QStringList{QStringLiteral("File error: ") + expected});
        } else {
            ErrorStatus::report(QStringLiteral("Import Error"), std::runtime_error(expected.toStdString()));
            QCOMPARE(details, QStringList{expected});
        }
        // The reason is the message itself: it is said once.
        QCOMPARE(message, expected);
        QVERIFY(!message.contains(QStringLiteral("LDAPException")));
    }

    // What the user sees for a reported LDAP failure, the details list, the copy text and
    // the window height after showing and hiding the details.
    void conventionDialogWithDetails()
    {
        const ldap::LDAPException failure(32, QStringLiteral("no such entry"));
        const Status status = ErrorStatus::create(failure);
        QString title, message, copied, afterFirst, afterSecond;
        QStringList buttons, details;
        int heightBefore = -1, heightWithList = -1, heightAfter = -1;
        whenShown<ErrorDialog>([&](ErrorDialog *d) {
            title = d->windowTitle();
            message = messageText(d);
            buttons = test::pushButtonTexts(d);
            heightBefore = d->height();
            test::click(d, QStringLiteral("&Details >>"));
            afterFirst = d->getButton(ErrorDialog::DETAILS)->text();
            heightWithList = d->height();
            details = listItems(d->detailsList());
            d->detailsList()->actions().constFirst()->trigger();
            copied = QApplication::clipboard()->text();
            test::click(d, QStringLiteral("<< &Details"));
            afterSecond = d->getButton(ErrorDialog::DETAILS)->text();
            heightAfter = d->height();
            test::click(d, QStringLiteral("OK"));
        });
        const int code = ErrorDialog::openError(nullptr, QStringLiteral("Search Error"), failure.getMessage(), status);
        QCOMPARE(code, 0);
        QCOMPARE(title, QStringLiteral("Search Error"));
        QCOMPARE(message, QStringLiteral("No Such Object\n\nReason:\nno such entry"));
        QCOMPARE(buttons, QStringList({QStringLiteral("OK"), QStringLiteral("&Details >>")}));
        QCOMPARE(details, QStringList{failure.toString()});
        QCOMPARE(afterFirst, QStringLiteral("<< &Details"));
        QCOMPARE(copied, QStringLiteral("no such entry\n") + failure.toString() + QLatin1Char('\n'));
        QCOMPARE(afterSecond, QStringLiteral("&Details >>"));
        QVERIFY(heightWithList > heightBefore);
        QCOMPARE(heightAfter, heightBefore);
    }

    void defaultTitleAndMessage()
    {
        QString title, message;
        whenShown<ErrorDialog>([&](ErrorDialog *d) {
            title = d->windowTitle();
            message = messageText(d);
            d->reject();
        });
        ErrorDialog::openError(nullptr, std::nullopt, std::nullopt, plain(Status::WARNING, QStringLiteral("careful")));
        QCOMPARE(title, QStringLiteral("Problem Occurred"));
        QCOMPARE(message, QStringLiteral("careful"));
    }

    void abortDialogReturnCodes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");
        QTest::newRow("OK") << "OK" << 0;
        QTest::newRow("Abort") << "Abort" << 7;
        QTest::newRow("Escape") << "Escape" << 1;
        QTest::newRow("close box") << "close" << 1;
    }
    void abortDialogReturnCodes()
    {
        QFETCH(QString, action);
        QFETCH(int, code);
        QStringList buttons;
        whenShown<ErrorDialogExtend>([&](ErrorDialogExtend *d) {
            buttons = test::pushButtonTexts(d);
            if (action == QLatin1String("Escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (action == QLatin1String("close"))
                d->close();
            else
                test::click(d, action);
        });
        // Without exception and children there is no Details button.
        QCOMPARE(ErrorDialogExtend::openError(nullptr, QStringLiteral("Copy Error"), QStringLiteral("failed"),
                                              plain(Status::ERROR, QStringLiteral("failed"))),
                 code);
        QCOMPARE(buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Abort")}));
    }

    void shouldDisplay_data()
    {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QList<int>>("children");
        QTest::addColumn<bool>("shown");
        QTest::newRow("error") << Status::ERROR << QList<int>{} << true;
        QTest::newRow("info") << Status::INFO << QList<int>{} << true;
        QTest::newRow("ok never") << Status::OK << QList<int>{} << false;
        QTest::newRow("cancel not in mask") << Status::CANCEL << QList<int>{} << false;
        QTest::newRow("children all fail the mask") << Status::ERROR << QList<int>{Status::CANCEL, Status::OK} << false;
        QTest::newRow("one child matches") << Status::OK << QList<int>{Status::CANCEL, Status::WARNING} << true;
    }
    void shouldDisplay()
    {
        QFETCH(int, severity);
        QFETCH(QList<int>, children);
        QFETCH(bool, shown);
        Status status = plain(severity, QStringLiteral("top"));
        for (int child : children)
            status.add(plain(child, QStringLiteral("child")));
        QCOMPARE(ErrorDialog::shouldDisplay(status, ErrorDialog::defaultDisplayMask), shown);
        if (!shown) {
            // Nothing to show: no window, 0 at once.
            ErrorDialog dialog(nullptr, QStringLiteral("t"), std::nullopt, status);
            QCOMPARE(dialog.exec(), 0);
            QVERIFY(!dialog.isVisible());
        }
    }

    // A multi-status: the list leaves out the top message and children outside the mask;
    // the copy text starts with the top message and indents by nesting.
    void nestedDetailsAndCopyText()
    {
        Status top = plain(Status::ERROR, QStringLiteral("top"));
        Status::Exception e1{QStringLiteral("e1"), QStringLiteral("Exception: e1"), nullptr};
        top.add(Status(Status::ERROR, ErrorStatus::pluginId, 0, QStringLiteral("c1"), e1));
        top.add(plain(Status::CANCEL, QStringLiteral("c2")));
        Status inner = plain(Status::WARNING, QStringLiteral("inner"));
        Status::Exception core{std::nullopt, QStringLiteral("CoreException"), std::make_shared<Status>(inner)};
        top.add(Status(Status::ERROR, ErrorStatus::pluginId, 0, std::nullopt, core));
        QStringList details;
        QString copy;
        whenShown<ErrorDialog>([&](ErrorDialog *d) {
            test::click(d, QStringLiteral("&Details >>"));
            details = listItems(d->detailsList());
            copy = d->copyText();
            d->reject();
        });
        ErrorDialog::openError(nullptr, QStringLiteral("t"), QStringLiteral("m"), top);
        QCOMPARE(details, QStringList({QStringLiteral("c1"), QStringLiteral("e1"), QStringLiteral("null"),
                                       QStringLiteral("  inner")}));
        QCOMPARE(copy, QStringLiteral("top\n  c1\n  e1\n  null\n    inner\n"));
    }

    // A worker's report is posted: the worker does not wait for the dialog, which opens on the
    // UI thread. The operation's log gets the failure line.
    void workerReportIsPostedAndLogged()
    {
        messagebox::ui::DialogInteraction::install();
        log::LogListener log(QStringLiteral("lab"), QStringLiteral("cn=admin,dc=example,dc=com"));
        QPlainTextEdit messages;
        messages.setPlainText(QStringLiteral("earlier\n"));
        log.addToTheListenerList(new log::ui::LogTextPane(&messages));
        auto *closedPane = new QPlainTextEdit;
        log.addToTheListenerList(new log::ui::LogTextPane(closedPane));
        delete closedPane;  // its pane goes with it and is skipped
        QString title;
        bool onUiThread = false;
        whenShown<ErrorDialog>([&](ErrorDialog *d) {
            title = d->windowTitle();
            onUiThread = d->thread() == qApp->thread() && QThread::currentThread() == qApp->thread();
            d->reject();
        });
        QThread *worker = QThread::create([&log] {
            ErrorStatus::report(QStringLiteral("CSV Export Error"), ldap::LDAPException(50), &log);
        });
        worker->start();
        QVERIFY(worker->wait(5000));  // finished before anybody answered the dialog
        delete worker;
        QTRY_COMPARE(title, QStringLiteral("CSV Export Error"));
        QVERIFY(onUiThread);
        QTRY_VERIFY(messages.toPlainText().endsWith(QStringLiteral(" |  Error: Insufficient Access Rights\n")));
        const QString text = messages.toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("earlier\n|")));
        QVERIFY(text.contains(QStringLiteral("|  cn=admin,dc=example,dc=com |  Error: ")));
        QCOMPARE(messages.textCursor().position(), text.size());  // the end is shown
    }

    // A worker that offers to stop waits for the answer.
    void workerWaitsForAbortAnswer()
    {
        messagebox::ui::DialogInteraction::install();
        whenShown<ErrorDialogExtend>([](ErrorDialogExtend *d) { test::click(d, QStringLiteral("Abort")); });
        bool aborted = false;
        QThread *worker = QThread::create([&aborted] {
            aborted = ErrorStatus::reportAndAskAbort(QStringLiteral("Delete Error"), ldap::LDAPException(66));
        });
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QVERIFY(aborted);
    }

    // A lost connection opens the reconnect prompt, not the error dialog.
    void lostConnectionOpensReconnectPrompt()
    {
        auto interaction = messagebox::ui::DialogInteraction::install();
        int reconnects = 0;
        interaction->setReconnectAction([&reconnects] { ++reconnects; });
        QString title, message;
        whenShown<messagebox::ui::ReconnectDialog>([&](messagebox::ui::ReconnectDialog *d) {
            title = d->windowTitle();
            message = messageText(d);
            test::click(d, QStringLiteral("Reconnect"));
        });
        ErrorStatus::report(QStringLiteral("Export Error"), ldap::LDAPException(91, QStringLiteral("gone")));
        QCOMPARE(title, QStringLiteral("Connect Error"));
        QCOMPARE(message, QStringLiteral("Connect Error \nThe server closed the connection."));
        QCOMPARE(reconnects, 1);
    }
};

QTEST_MAIN(tst_ErrorDialogs)
#include "tst_ErrorDialogs.moc"
