// test-labels: gui ldap
// What the "Ldif Import" and the "SQL Import" tell when the server's answer to one of their
// requests never comes: a relay between the tab and slapd passes each request to the server
// (which carries it out) and holds the answer to the second add, or closes the connection
// there. With the answer held the user presses Cancel; with the connection closed the run
// stops by itself. Either way the record is told as left unanswered (never as failed), the
// counts hold only what the server confirmed, and the directory read back holds the counted
// record and the unanswered one. The unanswered record is told to the connection's open views
// as an entry that may have changed, with the level it would have changed.
#include "DirectoryTestBed.h"
#include "LdapRelay.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/LdifToLdapDialog.h"
#include "export/ui/SQLToLdapDialog.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using export_::ui::ImportDialogBase;
using export_::ui::LdifToLdapDialog;
using export_::ui::SQLToLdapDialog;
using test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

namespace {

// The session's bound on a server that sends nothing: the program's own for a definition
// without a time-out. The Cancel, not the bound, ends the held wait.
constexpr int kSilenceMs = 120 * 1000;
// How long after Cancel the run's last word may come at the most: a backstop far above the
// second the program takes, far below the bound.
constexpr qint64 kCancelBackstopMs = 20000;

enum class Import { Ldif, Sql };
enum class Fault { HeldThenCancel, Reset };

} // namespace

Q_DECLARE_METATYPE(Import)
Q_DECLARE_METATYPE(Fault)

class tst_ImportUnanswered : public QObject
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    QTemporaryDir files;

    bool exists(const QString &dn)
    {
        return bed.slapd()
                   .ldapsearch({QStringLiteral("-LLL"), QStringLiteral("-b"), dn, QStringLiteral("-s"),
                                QStringLiteral("base"), QStringLiteral("1.1")})
                   .exitCode
               == 0;
    }
    QString logText(const std::shared_ptr<browser::OmbrelBrowser> &browser)
    {
        log::LogListener *log = bed.mainWindow().frameOf(browser)->logListener();
        log->waitForBackgroundWork();
        QFile f(log->getFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.startInKeyStoreHome(&error), qPrintable(error));
        Store::preferences().showLdifTip = false;
        Store::preferences().logToFile = true;
        export_::ui::registerImportCommands();
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
    }
    void cleanup() { relay->reset(); }
    void cleanupTestCase() { bed.finish(); }

    void importTellsWhatTheServerLeftUnanswered_data()
    {
        QTest::addColumn<Import>("import");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("LDIF, answer held, Cancel") << Import::Ldif << Fault::HeldThenCancel;
        QTest::newRow("LDIF, connection reset") << Import::Ldif << Fault::Reset;
        QTest::newRow("SQL, answer held, Cancel") << Import::Sql << Fault::HeldThenCancel;
        QTest::newRow("SQL, connection reset") << Import::Sql << Fault::Reset;
    }
    void importTellsWhatTheServerLeftUnanswered()
    {
        QFETCH(Import, import);
        QFETCH(Fault, fault);
        static int run = 0;
        ++run;
        // The unanswered record goes to a level of its own, which no confirmed record changes.
        const QString level = QStringLiteral("ou=Groups,") + SlapdFixture::baseDn();
        const auto dnOf = [&level](int record) {
            return QStringLiteral("cn=u%1i%2,").arg(run).arg(record)
                   + (record == 2 ? level : QStringLiteral("ou=People,") + SlapdFixture::baseDn());
        };
        QByteArray text;
        for (int record = 1; record <= 3; ++record) {
            const QByteArray cn = "u" + QByteArray::number(run) + "i" + QByteArray::number(record);
            text += import == Import::Ldif
                        ? "dn: " + dnOf(record).toUtf8() + "\nobjectClass: person\ncn: " + cn + "\nsn: s\n\n"
                        : "insert into " + dnOf(record).toUtf8() + " (objectClass, cn, sn) values ('person', '" + cn
                              + "', 's');\n";
        }
        const QString file = files.filePath(QStringLiteral("run%1.%2").arg(run).arg(import == Import::Ldif ? "ldif" : "sql"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        const QString connectionName = QStringLiteral("Import%1").arg(run);
        if (import == Import::Sql)
            Store::saveSqlStatementFileName(connectionName, file);

        // A tab of its own on a session through the relay (the relay's reset closes it).
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay->host(), relay->port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        session->setReplySilenceLimit(kSilenceMs);
        auto definition = bed.administratorDefinition(connectionName);
        definition->setTimeout(QStringLiteral("0"));
        QVERIFY(bed.openTab(definition, session));
        const auto browser = bed.browser();
        // What the run tells the open views.
        QStringList toldLevels, toldModified;
        const auto told = connect(browser.get(), &browser::OmbrelBrowser::entriesWritten, this,
                                  [&](const browser::OmbrelBrowser::WrittenEntries &written) {
                                      toldLevels << written.changedLevels;
                                      toldModified << written.modified;
                                  });
        const auto unhook = qScopeGuard([&] { disconnect(told); });

        QAction *action = bed.mainWindow().action(import == Import::Ldif ? QStringLiteral("ldifImportAction")
                                                                         : QStringLiteral("sqlImportAction"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QPointer<ImportDialogBase> dialog;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<ImportDialogBase *>(w); d && d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        if (import == Import::Ldif) {
            dialog->fileCombo()->setEditText(file);
        } else {
            // The saved statement file is loaded into the table.
            auto *sql = qobject_cast<SQLToLdapDialog *>(dialog.data());
            QVERIFY(sql);
            QTRY_COMPARE_WITH_TIMEOUT(sql->table()->rowCount(), 3, 20000);
        }

        // The first add's answer passes; the second is held, or the connection is closed
        // where it would come.
        relay->stopInsideReplyAfter(0x69, 1, fault == Fault::Reset);
        QSignalSpy ended(dialog.data(), &ImportDialogBase::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        const QString unanswered = QStringLiteral(" No answer came for the add of ") + dnOf(2)
                                   + QStringLiteral(": the server may or may not have carried it out.");
        if (fault == Fault::HeldThenCancel) {
            QTRY_VERIFY_WITH_TIMEOUT(relay->holding(), 30000);
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);  // "Cancel" while the answer is held
            QElapsedTimer sinceCancel;
            sinceCancel.start();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, 30000);
            // The run ends with the Cancel: its last line is in the log long before the bound.
            QTRY_VERIFY_WITH_TIMEOUT(logText(browser).contains(unanswered), kCancelBackstopMs);
            QVERIFY2(sinceCancel.elapsed() < kCancelBackstopMs,
                     qPrintable(QStringLiteral("logged %1 ms after Cancel").arg(sinceCancel.elapsed())));
        } else {
            QVERIFY(ended.wait(30000));
            // The run stops at the record; its window tells the counts and the record.
            const QString lost = QStringLiteral(" The connection to %1:%2 was lost.").arg(relay->host()).arg(relay->port());
            const QString pane = dialog->pane()->toPlainText();
            if (import == Import::Ldif) {
                QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("1 successfull - 0 error(s) - 1 without an answer"));
                QCOMPARE(pane, QStringLiteral(" Successfully Processed: ") + dnOf(1) + QLatin1Char('\n') + unanswered
                                   + lost + QLatin1Char('\n'));
            } else {
                // Each line after the log's prefix; the first names its statement.
                const QStringList lines = pane.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                QCOMPARE(lines.size(), 2);
                QVERIFY2(lines.at(0).contains(QStringLiteral(" Successfully Processed: insert into ") + dnOf(1)),
                         qPrintable(pane));
                QVERIFY2(lines.at(1).endsWith(unanswered + lost), qPrintable(pane));
            }
            QCOMPARE(dialog->successfullCount(), 1);
            QCOMPARE(dialog->errorCount(), 0);
            QCOMPARE(dialog->unansweredCount(), 1);
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, 30000);
        }
        relay->reset();

        // The log holds the confirmed record and the unanswered one, and no failure.
        const QString logged = logText(browser);
        QVERIFY2(logged.contains(import == Import::Ldif ? QStringLiteral(" Successfully Processed: ") + dnOf(1) + QLatin1Char('\n')
                                                        : QStringLiteral(" Successfully Processed: insert into ") + dnOf(1)),
                 qPrintable(logged));
        QVERIFY2(logged.contains(unanswered + (fault == Fault::Reset ? QStringLiteral(" The connection") : QStringLiteral("\n"))),
                 qPrintable(logged));
        QVERIFY2(!logged.contains(QStringLiteral("Unable to process")), qPrintable(logged));
        QVERIFY2(!logged.contains(QStringLiteral("Error Occured")), qPrintable(logged));
        QVERIFY2(!logged.contains(dnOf(3)), qPrintable(logged));

        // What the server did, read back past the relay: it carried out the unanswered add.
        QVERIFY(exists(dnOf(1)));
        QVERIFY(exists(dnOf(2)));
        QVERIFY(!exists(dnOf(3)));
        // The views were told of the unanswered add as of a possible change: its level reads
        // its children again and the entry is read again. Nothing was told as deleted.
        QTRY_VERIFY2_WITH_TIMEOUT(toldLevels.contains(level), qPrintable(toldLevels.join(QLatin1Char('|'))), 30000);
        QVERIFY2(toldModified.contains(dnOf(2)), qPrintable(toldModified.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(tst_ImportUnanswered)
#include "tst_ImportUnanswered.moc"
