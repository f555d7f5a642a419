// test-labels: gui ldap
// The writes of statements and imports, each pressed as a user presses it, against slapd bound
// as a user who may write everywhere but under ou=Locked: an UPDATE, INSERT and DELETE typed
// into the SQL pane and run with its Run button (the change window's Yes clicked), and the
// "Ldif Import" and "SQL Import" windows opened from the Import menu with a file, Start
// pressed. After each the whole directory is read back with ldapsearch and compared with what
// it held before: under ou=Open exactly what the statement or file names changed, nothing else;
// under ou=Locked the server refuses, the window shows the server's reason and keeps it on the
// screen until the user closes it (2 s after the last progress window closed), and nothing
// changed.
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "StatementRuns.h"

#include "browser/ui/OmbrelBrowserView.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/LdifToLdapDialog.h"
#include "export/ui/SQLToLdapDialog.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using export_::ui::ImportDialogBase;
using export_::ui::LdifToLdapDialog;
using export_::ui::SQLToLdapDialog;
using messagebox::ui::ErrorDialog;
using sql::ui::SqlUpdateReturnDialog;
using test::SlapdFixture;
using test::RunWatch;
using test::difference;
using test::directoryLines;

namespace {

const QString base = SlapdFixture::baseDn();
const QString writer = SlapdFixture::userDn();

// A backstop far above what a loaded machine needs for a command to end.
constexpr int backstopMs = 20000;
// How long a refusal must stay on the screen after the last progress window closed.
constexpr int staysMs = 2000;

const QString refusal = QStringLiteral("Insufficient Access Rights");

// The same entries under ou=Open (where the writer may write) and ou=Locked (where the server
// refuses every write): each row acts on its own entries there.
QByteArray data()
{
    QByteArray ldif = SlapdFixture::smallTree() + SlapdFixture::organizationalUnits({"Open", "Locked"});
    for (const char *ou : {"Open", "Locked"}) {
        const QByteArray parent = QByteArray("ou=") + ou + ",dc=example,dc=com";
        ldif += SlapdFixture::devices({"del", "keep"}, parent);
        for (const char *cn : {"upd", "enter", "imp", "sqlimp"})
            ldif += "dn: cn=" + QByteArray(cn) + "," + parent + "\nobjectClass: device\ncn: " + cn
                    + "\ndescription: before\n\n";
    }
    return ldif;
}

QByteArray accessRules()
{
    return "access to dn.subtree=\"ou=Locked,dc=example,dc=com\" by * read\n"
           "access to * by dn.exact=\""
           + writer.toUtf8() + "\" write by * read\n";
}

} // namespace

class tst_StatementWrites : public QObject, public test::StatementDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    browser::ui::OmbrelBrowserView *view = nullptr;

    shell::ui::OmbrelMainAppWindow *drivenWindow() const override { return window; }
    browser::ui::OmbrelBrowserView *drivenView() const override { return view; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(files.isValid());
        SlapdFixture::Options options;
        options.data = data();
        options.accessRules = accessRules();
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        // The program's own boxes answer, as in the running program.
        messagebox::ui::DialogInteraction::install();
        export_::ui::registerImportCommands();
        singletons::ReadWriteFileSingleton::preferences().showLdifTip = false;
        window = &bed.mainWindow();
        auto fields = bed.fields(QStringLiteral("Statements"), test::DirectoryTestBed::Bind::Administrator);
        fields.bindDN = writer;
        fields.password = SlapdFixture::userPassword();
        view = bed.openTab(bed.definition(fields));
        QVERIFY(view);
    }
    void cleanupTestCase() { bed.finish(); }

    void writeWhatWasChosen_data()
    {
        QTest::addColumn<QString>("command");  // "pane", "Ldif Import" or "SQL Import"
        QTest::addColumn<QString>("text");     // the statement or file; %1 is ou=Open or ou=Locked
        QTest::addColumn<QStringList>("changed");  // under ou=Open; nothing changes under ou=Locked
        QTest::addColumn<bool>("enter");  // the change window's Yes answered with Enter, not a click

        QTest::newRow("pane UPDATE")
            << "pane" << "update %1,dc=example,dc=com set description='after' where cn=upd"
            << QStringList{"+cn=upd,ou=Open|description: after", "-cn=upd,ou=Open|description: before"}
            << false;
        QTest::newRow("pane UPDATE, Yes by Enter")
            << "pane" << "update %1,dc=example,dc=com set description='after' where cn=enter"
            << QStringList{"+cn=enter,ou=Open|description: after", "-cn=enter,ou=Open|description: before"} << true;
        QTest::newRow("pane INSERT")
            << "pane" << "insert into cn=ins,%1,dc=example,dc=com (objectClass, cn) values (device, ins)"
            << QStringList{"+cn=ins,ou=Open|cn: ins", "+cn=ins,ou=Open|objectClass: device"}
            << false;
        QTest::newRow("pane DELETE")
            << "pane" << "delete from %1,dc=example,dc=com where cn=del"
            << QStringList{"-cn=del,ou=Open|cn: del", "-cn=del,ou=Open|objectClass: device"}
            << false;
        QTest::newRow("Ldif Import")
            << "Ldif Import"
            << "dn: cn=imp,%1,dc=example,dc=com\nchangetype: modify\nreplace: description\ndescription: ldif\n-\n\n"
               "dn: cn=new,%1,dc=example,dc=com\nchangetype: add\nobjectClass: device\ncn: new\n\n"
            << QStringList{"+cn=imp,ou=Open|description: ldif", "+cn=new,ou=Open|cn: new",
                           "+cn=new,ou=Open|objectClass: device", "-cn=imp,ou=Open|description: before"}
            << false;
        QTest::newRow("SQL Import")
            << "SQL Import"
            << "UPDATE cn=sqlimp,%1,dc=example,dc=com SET description='sql' basescope;\n"
               "delete from cn=keep,%1,dc=example,dc=com basescope;\n"
            << QStringList{"+cn=sqlimp,ou=Open|description: sql", "-cn=sqlimp,ou=Open|description: before",
                           "-cn=keep,ou=Open|cn: keep", "-cn=keep,ou=Open|objectClass: device"}
            << false;
    }

    // Under ou=Open: exactly what the row names changed, and the window says it was done.
    void writeWhatWasChosen()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QStringList, changed);
        QFETCH(bool, enter);
        changed.sort();
        text = text.arg(QStringLiteral("ou=Open"));
        const QSet<QString> before = directoryLines(bed.slapd());
        if (command == QLatin1String("pane")) {
            RunWatch watch(enter, staysMs);
            QVERIFY(runInPane(text));
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), backstopMs);
            QVERIFY2(!watch.stuck, "a window of the run did not close");
            QVERIFY2(!watch.refused, qPrintable(watch.outcome));
            if (text.startsWith(QLatin1String("insert"))) {
                QCOMPARE(watch.said, QStringList{QStringLiteral("1 Record is Added!!")});
            } else {
                QCOMPARE(watch.asked.size(), 1);
                QVERIFY2(watch.outcome.startsWith(QStringLiteral("Successfully ")), qPrintable(watch.outcome));
            }
        } else {
            const bool ldif = command == QLatin1String("Ldif Import");
            const QString file = writeFile(ldif ? QStringLiteral("open.ldif") : QStringLiteral("open.sql"), text);
            const QPointer<ImportDialogBase> dialog = runImport(command, file, 2);
            QVERIFY(dialog);
            QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("2 successfull - 0 error(s)"));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, backstopMs);
        }
        QCOMPARE(difference(before, directoryLines(bed.slapd())), changed);
    }

    void refusalStaysOnTheScreen_data() { writeWhatWasChosen_data(); }

    // Under ou=Locked: the server refuses; its reason stays in the window until the user closes
    // it, and nothing changed.
    void refusalStaysOnTheScreen()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(bool, enter);
        text = text.arg(QStringLiteral("ou=Locked"));
        const QSet<QString> before = directoryLines(bed.slapd());
        if (command == QLatin1String("pane")) {
            RunWatch watch(enter, staysMs);
            QVERIFY(runInPane(text));
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), backstopMs + staysMs);
            QVERIFY2(!watch.stuck, "a window of the run did not close");
            QVERIFY2(watch.refused, qPrintable(watch.said.join(QLatin1Char('\n'))));
            QVERIFY2(watch.outcome.contains(refusal), qPrintable(watch.outcome));
            QVERIFY2(watch.stayed, "the refusal went before the user closed it");
            if (!text.startsWith(QLatin1String("insert"))) {
                QCOMPARE(watch.asked.size(), 1);
                QVERIFY2(watch.outcome.startsWith(QStringLiteral("Error: ")), qPrintable(watch.outcome));
                QCOMPARE(watch.offered, (QStringList{"Skip", "Skip All Errors", "Cancel"}));
            }
            QCOMPARE(watch.said, QStringList());
        } else {
            const bool ldif = command == QLatin1String("Ldif Import");
            const QString file = writeFile(ldif ? QStringLiteral("locked.ldif") : QStringLiteral("locked.sql"), text);
            const QPointer<ImportDialogBase> dialog = runImport(command, file, 2);
            QVERIFY(dialog);
            // The first record is refused: the run stops there with its reason in the table and
            // the pane, Skip offered (the LDIF window counts it in its result line; the
            // statement window counts when the import ends).
            const QString pane = dialog->pane()->toPlainText();
            QVERIFY2(pane.contains(refusal), qPrintable(pane));
            QTableWidget *table = dialog->table();
            const int messages = table->columnCount() - 1;
            QVERIFY2(table->item(0, messages) && table->item(0, messages)->text().contains(refusal),
                     qPrintable(table->item(0, messages) ? table->item(0, messages)->text() : QString()));
            if (ldif)
                QCOMPARE(dialog->messageLabel()->text(), QStringLiteral("0 successfull - 1 error(s)"));
            QVERIFY(dialog->skipButton()->isVisible());
            QTest::qWait(staysMs);
            QVERIFY(dialog && dialog->isVisible());
            QVERIFY(dialog->pane()->toPlainText().contains(refusal));
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog, backstopMs);
        }
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }
};

QTEST_MAIN(tst_StatementWrites)
#include "tst_StatementWrites.moc"
