// test-labels: ldap gui
// The SQL export wizard against a real slapd: the page a never-used connection opens with,
// the format switches and their option rows, the controls clause disabling formats, the
// Finish test's messages, a refused statement, exports that write their file, the format
// remembered for the next opening, and the record of a scheduled task.
#include "SavedSqlTask.h"
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/SqlStatementFormat.h"
#include "export/ui/ExportProgressWindow.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlPane.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ombrel;
using singletons::ReadWriteFileSingleton;
using sql::ui::SQLExportPage;
using sql::ui::SQLExportWizard;
using test::SlapdFixture;

namespace {
// The values are the indexes given to formatRadio(), from Excel as 0 to Delete as 6, so their
// order must match the page's radio buttons. The data tables store them as int.
enum { Excel, Csv, Ldif, Pdf, Update, Insert, Delete };
}

// One slapd, one browser, one settings home and one temporary folder serve all cases, and Qt Test
// runs the cases in the order they are declared. Since a finished export changes what the next
// wizard opens with, that order is part of the test: the case for a never-used connection comes
// first, and the one for the remembered format follows the exports it relies on. The cases open a
// wizard directly, through the SQL pane or as a schedule page, then compare its widgets, the
// written file or the output of a separate export process.
class tst_SqlExportWizard : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Holds the settings for the whole run. Its path is also given as HOME to the export
    // processes, which is how they find the tasks saved here.
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // Shared by all cases and deleted with the test object. File names must differ between cases,
    // or a wait for a file to exist would be met by an earlier case's file.
    QTemporaryDir dir;

    // A whole statement without a where part or a scope word. Some cases have a local variable of
    // the same name that hides this method and holds only the DN.
    QString people() const { return QStringLiteral("select cn,sn from ou=People,") + slapd.baseDn(); }

    // An empty format leaves the choice to the wizard, which then takes the remembered one. The
    // caller gets a plain pointer to a window that deletes itself on close: hold it in a QPointer
    // to watch it go, or switch WA_DeleteOnClose off first and own it with a unique_ptr.
    SQLExportWizard *open(const QString &format, const QString &statement)
    {
        return sql::ui::openSqlExportWizard(browser, format, statement, QString(), 0, nullptr);
    }

private Q_SLOTS:
    // The settings home is made before the settings singleton is reset, and both come before the
    // first connection, so that no case starts from settings read elsewhere.
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        ReadWriteFileSingleton::resetForTesting();
        QString error;
        // Without a usable slapd the set-up is skipped, and Qt Test then runs none of the cases.
        if (!slapd.start(&error))
            QSKIP(qPrintable(error));
        // The connection name is the key under which later cases ask the settings for the
        // remembered file name and format, so it has to stay SqlExport in all of them.
        auto definition = std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
            .connectionName = QStringLiteral("SqlExport"),
            .hostName = slapd.host(),
            .baseDn = slapd.baseDn(),
            .port = QString::number(slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .entryCountLimit = QStringLiteral("500"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)")});
        auto conn = connection::OmbrelConnection().CreateLdapConnection(definition, {});
        QVERIFY(conn);
        browser = browser::OmbrelBrowser::create(definition, conn, false, false);
        browser->loadSchema();
    }

    // Lets go of the browser while the slapd member still exists. After a skipped set-up the
    // pointer is null and reset() does nothing.
    void cleanupTestCase() { browser.reset(); }

    // Has to run before any export, because it expects the choices of a connection without
    // remembered settings: CSV, a comma as delimiter, and quoting switched on. It then takes one
    // page through the formats, the controls clause and the conditions for Finish, each step
    // starting from the state the last one left.
    void freshConnectionAndFormatRows()
    {
        std::unique_ptr<SQLExportWizard> wizard(open(QString(), people()));
        // The unique_ptr owns the window. If closing also deleted it, the object would be freed
        // twice.
        wizard->setAttribute(Qt::WA_DeleteOnClose, false);
        SQLExportPage *page = wizard->page1();
        QCOMPARE(wizard->windowTitle(), QStringLiteral("SQL Export"));
        QCOMPARE(wizard->size(), QSize(760, 860));
        QVERIFY(!wizard->isModal());
        // Labels are compared letter by letter, including the leading blank here and the spelling
        // in the next line, so a change to the page's wording has to be made here as well.
        QCOMPARE(page->formatRadio(Csv)->text(), QStringLiteral(" CSV Format"));
        QCOMPARE(page->formatRadio(Pdf)->text(), QStringLiteral("PDF Fromat"));
        QVERIFY(page->formatRadio(Csv)->isChecked());
        QVERIFY(page->exportDnButton()->isChecked());
        QVERIFY(page->operationalButton()->isChecked());
        QCOMPARE(page->delimiterText()->text(), QStringLiteral(","));
        QVERIFY(page->quotingButton()->isChecked());
        // The option rows are pointers that are null while their format is not chosen. CSV and
        // Excel have one each, and LDIF has neither, so ask for a row again after every switch
        // instead of keeping the pointer.
        QVERIFY(page->csvRow() && !page->excelRow());

        page->formatRadio(Excel)->click();
        QVERIFY(!page->csvRow() && page->excelRow());
        QVERIFY(page->excelRow()->findChild<QLabel *>());
        QCOMPARE(page->excelRow()->findChild<QLabel *>()->text(),
                 QStringLiteral("Seperate Multiple Attribute Values With:    "));
        QCOMPARE(page->newLineButton()->text(), QStringLiteral("New Line Delimiter"));
        QCOMPARE(page->browseFilters().first(), QStringLiteral("Excel File(*.xls)"));
        QCOMPARE(page->title(), QStringLiteral("SQL Export in Excel Format"));

        page->formatRadio(Ldif)->click();
        QVERIFY(!page->csvRow() && !page->excelRow());
        QVERIFY(page->formatDatesButton()->isHidden());
        QVERIFY(!page->exportDnButton()->isEnabled());
        page->formatRadio(Delete)->click();
        QCOMPARE(page->proposedFileName(), QStringLiteral("export.sql"));

        // The controls clause disables the formats that cannot carry it, at once and back; the
        // chosen one of them is unchecked and Finish waits for another format.
        page->fileNameCombo()->setEditText(dir.filePath(QStringLiteral("x.sql")));
        // The open parenthesis is enough; the page does not wait for a complete clause. The text
        // is typed key by key because the formats have to react while the user writes.
        QTest::keyClicks(page->statementField(), QStringLiteral(" add ldapcontrols("));
        QVERIFY(!page->formatRadio(Delete)->isEnabled() && !page->formatRadio(Delete)->isChecked());
        QVERIFY(!page->isComplete());
        QCOMPARE(page->subTitle(), QStringLiteral("Please select an Export Format"));
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        page->statementField()->setPlainText(people());
        // Second round with a format that can carry the clause: CSV is chosen first, so the clause
        // now only disables the other four and takes no choice away.
        page->formatRadio(Csv)->click();
        QTest::keyClicks(page->statementField(), QStringLiteral(" add ldapcontrols("));
        for (int f : {Ldif, Update, Insert, Delete})
            QVERIFY(!page->formatRadio(f)->isEnabled());
        QVERIFY(page->formatRadio(Pdf)->isEnabled());
        page->statementField()->setPlainText(people());
        for (int f : {Ldif, Update, Insert, Delete})
            QVERIFY(page->formatRadio(f)->isEnabled());

        // The Finish test and its messages.
        page->fileNameCombo()->setEditText(QString());
        QVERIFY(!page->isComplete());
        QCOMPARE(page->subTitle(), QStringLiteral("Please enter a file name"));
        page->fileNameCombo()->setEditText(dir.filePath(QStringLiteral("x.csv")));
        page->statementField()->clear();
        QVERIFY(!page->isComplete());
        QCOMPARE(page->subTitle(), QStringLiteral("Please enter a SQL Statement"));

        // A delimiter holding a double quote could not be read back: refused, and Finish
        // waits for another one.
        page->statementField()->setPlainText(people());
        QVERIFY(page->isComplete());
        // The spy is created while the page is complete, so what it records comes from the typed
        // quote. QWizard looks at Finish again only on this signal; without it the button would
        // stay enabled although isComplete() says no.
        QSignalSpy changes(page, &QWizardPage::completeChanged);
        page->delimiterText()->selectAll();
        QTest::keyClicks(page->delimiterText(), QStringLiteral("\""));
        QVERIFY(!changes.isEmpty());
        QVERIFY(!page->isComplete());
        QCOMPARE(page->subTitle(), QStringLiteral("The delimiter cannot hold a double quote: values are quoted with "
                                                  "double quotes, so the file would not read back. Choose another "
                                                  "delimiter."));
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        // A pasted delimiter keeps its line end, which would end a row: refused alike.
        QGuiApplication::clipboard()->setText(QStringLiteral("\r"));
        // Ctrl+A makes the paste replace the old delimiter. The comparison after it makes sure the
        // carriage return really arrived in the field, otherwise the refusal below could have
        // another cause.
        QTest::keyClick(page->delimiterText(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page->delimiterText(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(page->delimiterText()->text(), QStringLiteral("\r"));
        QVERIFY(!page->isComplete());
        QCOMPARE(page->subTitle(), QStringLiteral("The delimiter cannot hold a line break: a line break ends a row, so "
                                                  "the file would not read back. Choose another delimiter."));
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        // Without a delimiter a row's values run together: refused alike.
        page->delimiterText()->selectAll();
        QTest::keyClick(page->delimiterText(), Qt::Key_Backspace);
        QCOMPARE(page->delimiterText()->text(), QString());
        QVERIFY(!page->isComplete());
        QCOMPARE(page->subTitle(), QStringLiteral("Please enter a delimiter character: without one the values of a row "
                                                  "run together and the file would not read back."));
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        // A good delimiter brings Finish back, which shows that the three refusals leave nothing
        // behind that blocks the page.
        page->delimiterText()->selectAll();
        QTest::keyClicks(page->delimiterText(), QStringLiteral(";"));
        QVERIFY(page->isComplete());
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
    }

    // An INSERT or UPDATE file from the window leaves out an entry none of whose chosen values
    // can be written back (ou=People: no uid, its createTimestamp kept by the server), names
    // it in the file, and the window counts the statements the file holds and says, in red,
    // what was left out.
    // Before the cases that change the wizard's remembered format and attribute choice for
    // the connection, which this case must not inherit.
    void statementFilesCountWhatTheyHold_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("keyword");
        // The leading line end counts a keyword only at the start of a line, so the same word
        // inside a value or a comment is not taken for a statement.
        QTest::newRow("insert") << int(Insert) << QByteArray("\nINSERT into ");
        QTest::newRow("update") << int(Update) << QByteArray("\nUPDATE ");
    }
    void statementFilesCountWhatTheyHold()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, keyword);
        const QString people = QStringLiteral("ou=People,") + slapd.baseDn();
        // Counted when the export is done: entries an earlier case added are in by then.
        const auto counted = [&](const char *filter) {
            return int(QString::fromUtf8(slapd.ldapsearch({"-b", people, filter, "1.1"}).out).count(QStringLiteral("dn:")));
        };
        const QString path = dir.filePath(QStringLiteral("leftout-%1.sql").arg(QTest::currentDataTag()));
        // The chosen attributes split the entries: one with a uid has a value that can be written,
        // one without has createTimestamp at most. The row's format is clicked afterwards, since
        // the wizard is opened for INSERT in both rows.
        QPointer<SQLExportWizard> wizard =
            open(QStringLiteral("SQL Export as Insert Statements"),
                 QStringLiteral("select uid, createTimestamp from %1 where objectClass=*").arg(people));
        wizard->page1()->formatRadio(format)->click();
        wizard->page1()->fileNameCombo()->setEditText(path);
        // The export's own window: those of earlier exports may still be on the screen.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<export_::ui::ExportProgressWindow *>(w))
                w->setProperty("earlierExport", true);
        wizard->accept();
        // The wizard deletes itself once it has accepted, which clears the QPointer. An export
        // that was refused would leave it open and end the wait with a failure.
        QTRY_VERIFY(!wizard);
        QPointer<export_::ui::ExportProgressWindow> window;
        // Asked again and again until the new window is visible. Windows marked above are passed
        // over, so a finished Done from an earlier export cannot be read as this one's.
        QTRY_VERIFY_WITH_TIMEOUT((window = [] {
                                     for (QWidget *w : QApplication::topLevelWidgets())
                                         if (auto *p = qobject_cast<export_::ui::ExportProgressWindow *>(w);
                                             p && p->isVisible() && !w->property("earlierExport").toBool())
                                             return p;
                                     return static_cast<export_::ui::ExportProgressWindow *>(nullptr);
                                 }()),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window->progressText()->text().startsWith(QLatin1String("Done")), 20000);
        // The two filters are opposites, so persons and leftOut together make up every entry from
        // ou=People down. The check that both groups have members keeps the comparisons below from
        // passing on zeros.
        const int persons = counted("(uid=*)");
        const int leftOut = counted("(!(uid=*))");
        QVERIFY(persons > 3 && leftOut > 0);
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : %1").arg(persons));
        // The message changes its wording with the number: 1 entry for a single one, otherwise for
        // example 2 entries. The expected text follows the count, so the case does not depend on
        // how many containers the directory holds.
        QCOMPARE(window->messageLabel()->text(),
                 QStringLiteral("File Created\n%1 left out: none of the chosen values can be written back (the "
                                "server keeps them); choose attributes that can be written. Each is named in the file.")
                     .arg(leftOut == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(leftOut)));
        QCOMPARE(window->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Statements and left-out lines are counted apart, and each must match its own ldapsearch
        // count. An entry that is missing from both, or is written twice, changes one of the
        // numbers.
        QCOMPARE(int(text.count(keyword)), persons);
        QVERIFY(text.contains("\n//Entry left out, none of its chosen values can be written back: " + people.toUtf8() + "\n"));
        QCOMPARE(int(text.count("\n//Entry left out, none of its chosen values can be written back: ")), leftOut);
        // Closes what is still visible, because later cases look for their wizard and export
        // window among the visible top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    }

    void refusedStatementKeepsTheWizardOpen()
    {
        std::unique_ptr<SQLExportWizard> wizard(open(QStringLiteral("SQL Export in CSV Format"),
                                                     QStringLiteral("delete from ou=People,") + slapd.baseDn()));
        wizard->setAttribute(Qt::WA_DeleteOnClose, false);
        const QString file = dir.filePath(QStringLiteral("refused.csv"));
        wizard->page1()->fileNameCombo()->setEditText(file);
        QString title, text;
        // Has to be set up before accept(), since the message box appears during that call and
        // waits for an answer. For the same reason title and text are already filled when accept()
        // returns.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        wizard->accept();
        QCOMPARE(title, QStringLiteral("Error occured while creating entry"));
        QCOMPARE(text, QStringLiteral("Statemet must be select statement"));
        QVERIFY(wizard->isVisible());
        // The file name is remembered although the statement was refused, so the user need not
        // type it again; the file itself must not exist.
        QCOMPARE(ReadWriteFileSingleton::getCsvFileName(QStringLiteral("SqlExport")).value(0), file);
        QVERIFY(!QFile::exists(file));
    }

    // This table also feeds returnInAFieldStartsNoExport(). Keep pdf as the last row:
    // nextOpeningStartsInTheLastFormat() expects the format of the last finished export. The text
    // formats are checked for the DN of a known entry, Excel and PDF only for a few bytes of the
    // format itself.
    void exportsWriteTheirFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("csv") << int(Csv) << "people.csv" << QByteArray("uid=user01,ou=People");
        QTest::newRow("ldif") << int(Ldif) << "people.ldif" << QByteArray("dn: uid=user01,ou=People");
        QTest::newRow("insert") << int(Insert) << "people.sql" << QByteArray("uid=user01,ou=People");
        QTest::newRow("excel") << int(Excel) << "people.xls" << QByteArray("\xD0\xCF\x11\xE0");
        QTest::newRow("pdf") << int(Pdf) << "people.pdf" << QByteArray("%PDF");
    }

    void exportsWriteTheirFile()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        const QString path = dir.filePath(file);
        // Every row opens as CSV and then clicks its own format, so the file also proves that the
        // switch reaches the export and not just the page.
        QPointer<SQLExportWizard> wizard = open(QStringLiteral("SQL Export in CSV Format"), people() + " subtreescope");
        wizard->page1()->formatRadio(format)->click();
        wizard->page1()->fileNameCombo()->setEditText(path);
        wizard->accept();
        QTRY_VERIFY(!wizard);
        // The wizard is gone before the export is done, so the file has to be waited for
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
        QFile f(path);
        // The job writes beside the target and renames when complete: wait for its window.
        QTRY_VERIFY_WITH_TIMEOUT(f.size() > 0, 10000);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().contains(expected), qPrintable(path));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
    }

    // The SQL pane's Export: Return and keypad Enter in each text field of its wizard (the
    // file box, the delimiter) start no export and write no file, in every format; Finish
    // pressed with the mouse then writes it.
    void returnInAFieldStartsNoExport_data() { exportsWriteTheirFile_data(); }
    void returnInAFieldStartsNoExport()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        // The prefix keeps these files apart from those of the previous case. Without it the check
        // that Return wrote no file would find people.csv already there.
        const QString path = dir.filePath(QStringLiteral("return-") + file);
        sql::ui::SqlPane pane(browser, [] { return nullptr; });
        pane.editor()->setPlainText(people());
        QTest::mouseClick(pane.findChild<QPushButton *>(QStringLiteral("Export")), Qt::LeftButton);
        QPointer<SQLExportWizard> wizard;
        // A click on Export hands back no pointer, so the wizard is searched for among the visible
        // windows. This works only if no earlier case has left one open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<SQLExportWizard *>(w); found && found->isVisible())
                wizard = found;
        QVERIFY(wizard);
        // A failed check returns from the case at once. The guard closes the windows on that way
        // out too, and it runs before the pane is destroyed because it was declared later.
        const auto close = qScopeGuard([] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        });
        QTest::mouseClick(wizard->page1()->formatRadio(format), Qt::LeftButton);
        wizard->page1()->fileNameCombo()->setEditText(path);
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        QStringList fields;
        // Which fields can be typed into depends on the format, so they are collected from the
        // page and not listed here. Hidden and disabled ones are passed over, as a user could not
        // press a key in them.
        for (QLineEdit *field : wizard->page1()->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || !field->isEnabled())
                continue;
            // The line edit inside a combo box is listed under the name of the box, so that a
            // failure message tells which field was reached.
            fields << (qobject_cast<QComboBox *>(field->parentWidget()) ? field->parentWidget()->objectName()
                                                                         : field->objectName());
            // Qt reports the main Return key and the keypad's Enter as two different keys, so a
            // page could hold back one and let the other through to Finish.
            for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                                 std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
                field->setFocus();
                QTest::keyClick(field, key, modifiers);
                // An export started by the key would delete the wizard, so the QPointer is tested
                // before it is used.
                QVERIFY2(wizard && wizard->isVisible(), qPrintable(fields.join(',')));
                QVERIFY2(!QFile::exists(path), qPrintable(fields.join(',')));
            }
        }
        // Guards against a loop that passed over every field and so tested nothing.
        QVERIFY(!fields.isEmpty());
        // The same page now has to export, which shows that the keys were held back without
        // blocking Finish.
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        QTRY_VERIFY(!wizard || !wizard->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 10000);
        QFile f(path);
        QTRY_VERIFY_WITH_TIMEOUT(f.size() > 0, 10000);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().contains(expected), qPrintable(path));
    }

    void nextOpeningStartsInTheLastFormat()
    {
        // The PDF row of the table above was the last Finish.
        std::unique_ptr<SQLExportWizard> wizard(open(QString(), people()));
        wizard->setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(wizard->page1()->formatRadio(Pdf)->isChecked());
        QVERIFY(!ReadWriteFileSingleton::getSQLExportInCSVFormat(QStringLiteral("SqlExport")));
    }

    // The pane's "Export" opens the wizard on its own tab with the statement and the scope
    // word of its radio buttons.
    void sqlPaneExportOpensTheWizard()
    {
        // The pane itself is never shown. Its Export button is found by object name and clicked
        // directly.
        sql::ui::SqlPane pane(browser, [] { return nullptr; });
        pane.editor()->setPlainText(people());
        pane.findChild<QPushButton *>(QStringLiteral("Export"))->click();
        SQLExportWizard *wizard = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<SQLExportWizard *>(w); found && found->isVisible())
                wizard = found;
        QVERIFY(wizard);
        const QString statement = wizard->page1()->statementField()->toPlainText();
        // people() names no scope, so the pane adds the word of its chosen radio button, which is
        // the subtree one in a new pane.
        QVERIFY2(statement.startsWith(people()) && statement.endsWith(QLatin1String("subtreescope")),
                 qPrintable(statement));
        wizard->close();
    }

    // A scope word written before the controls clause is the statement's scope on every road:
    // the pane's Export adds no word of its radio buttons that the export would read instead,
    // and the wizard's export and a saved task's run count the entries one level below the
    // base, as the pane's Run does (the base entry is not one of them).
    void scopeWordBeforeTheControlsClauseHoldsOnEveryRoad()
    {
        // From here on people is the DN of the base entry, not the statement that the method
        // returns.
        const QString people = QStringLiteral("ou=People,") + slapd.baseDn();
        const QString statement = QStringLiteral("select cn from %1 where objectClass=* onelevelscope "
                                                 "add ldapcontrols('2.16.840.1.113730.3.4.2')")
                                      .arg(people);
        // The expected number comes from ldapsearch and not from the program under test. The scope
        // one leaves out the base itself, so a search that wrongly took in the subtree or only the
        // base would give another count or the base's own row.
        const int oneLevel = int(QString::fromUtf8(slapd.ldapsearch({"-b", people, "-s", "one", "(objectClass=*)", "1.1"}).out)
                                     .count(QStringLiteral("dn:")));
        QVERIFY(oneLevel > 3);

        sql::ui::SqlPane pane(browser, [] { return nullptr; });
        pane.editor()->setPlainText(statement);
        QTest::mouseClick(pane.findChild<QPushButton *>(QStringLiteral("Export")), Qt::LeftButton);
        QPointer<SQLExportWizard> wizard;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<SQLExportWizard *>(w); found && found->isVisible())
                wizard = found;
        QVERIFY(wizard);
        // The statement has its scope word already, so the wizard must show it unchanged. A
        // subtreescope added at the end would name a second scope.
        QCOMPARE(wizard->page1()->statementField()->toPlainText(), statement);

        const QString path = dir.filePath(QStringLiteral("onelevel-before-controls.csv"));
        wizard->page1()->formatRadio(Csv)->click();
        wizard->page1()->fileNameCombo()->setEditText(path);
        // The export's own window: those of earlier exports may still be on the screen.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<export_::ui::ExportProgressWindow *>(w))
                w->setProperty("earlierExport", true);
        wizard->accept();
        QTRY_VERIFY(!wizard);
        QPointer<export_::ui::ExportProgressWindow> window;
        QTRY_VERIFY_WITH_TIMEOUT((window = [] {
                                     for (QWidget *w : QApplication::topLevelWidgets())
                                         if (auto *p = qobject_cast<export_::ui::ExportProgressWindow *>(w);
                                             p && p->isVisible() && !w->property("earlierExport").toBool())
                                             return p;
                                     return static_cast<export_::ui::ExportProgressWindow *>(nullptr);
                                 }()),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window->progressText()->text().startsWith(QLatin1String("Done")), 20000);
        QCOMPARE(window->progressText()->text(), QStringLiteral("Done... No of records exported : %1").arg(oneLevel));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        // Each row ends in a line end and the first row is the header, hence the subtraction: five
        // line ends mean four records.
        QCOMPARE(int(text.count("\r\n")) - 1, oneLevel);
        // The base entry's row would begin with its quoted DN straight after a line end. The DNs
        // below it end in the same text but start with their own name, so they do not match.
        QVERIFY2(!text.contains("\r\n\"" + people.toUtf8() + "\""), text.constData());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();

        const QString name = QStringLiteral("one level before controls");
        // The second half runs the same statement as a saved task in a process of its own, which
        // takes its input from the settings and not from this test's objects.
        saveTask(name, QStringLiteral("SQL Export in CSV Format"), statement, dir.filePath(QStringLiteral("task-onelevel.csv")));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME leads the process to the settings the task was saved in. The display variables are
        // removed so that the run has to manage without a screen, as a scheduled job does.
        env.insert(QStringLiteral("HOME"), home->path());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(dir.path());
        // The program is looked for relative to the folder of the test binary, so this depends on
        // the layout of the build folder.
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"), {QStringLiteral("EXPORT"), name});
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        // The line end belongs to the searched text: without it an expected 4 would also be found
        // in 40.
        QVERIFY2(out.contains(QStringLiteral("Number of Records Exported : %1\n").arg(oneLevel)),
                 qPrintable(out + QString::fromLocal8Bit(run.readAllStandardError())));
    }

    // The statement field's menu, as it opens: Cut and Copy with a selection only, Paste
    // with text on the clipboard only, Select All with text in the field only; each acts.
    void statementFieldMenu()
    {
        std::unique_ptr<SQLExportWizard> wizard(open(QStringLiteral("SQL Export in CSV Format"), QString()));
        wizard->setAttribute(Qt::WA_DeleteOnClose, false);
        SQLExportPage *page = wizard->page1();
        // Builds a new menu for each look, because the actions are enabled or disabled when the
        // menu is made. An enabled action gets a plus sign, so Cut+ can be chosen and Cut cannot.
        // The caller owns the menu and deletes it.
        const auto state = [page] {
            std::unique_ptr<QMenu> menu(page->statementMenu());
            QStringList out;
            for (QAction *a : menu->actions())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "+" : ""));
            return out;
        };
        const auto trigger = [page](const QString &text) {
            std::unique_ptr<QMenu> menu(page->statementMenu());
            for (QAction *a : menu->actions())
                if (a->text() == text)
                    a->trigger();
        };
        // The clipboard still holds what an earlier case put there, and Paste would then start out
        // enabled.
        QApplication::clipboard()->clear();
        page->statementField()->clear();
        QCOMPARE(state(), (QStringList{"Cut", "Copy", "Paste", "-", "Select All"}));
        page->statementField()->setPlainText(people());
        QCOMPARE(state(), (QStringList{"Cut", "Copy", "Paste", "-", "Select All+"}));
        // From here the steps build on each other: the selection enables Cut, Cut empties the
        // field and fills the clipboard, and that text enables Paste.
        trigger(QStringLiteral("Select All"));
        QCOMPARE(state(), (QStringList{"Cut+", "Copy+", "Paste", "-", "Select All+"}));
        trigger(QStringLiteral("Cut"));
        QVERIFY(page->statementField()->toPlainText().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), people());
        QCOMPARE(state(), (QStringList{"Cut", "Copy", "Paste+", "-", "Select All"}));
        trigger(QStringLiteral("Paste"));
        QCOMPARE(page->statementField()->toPlainText(), people());
    }

    // Editing a saved SQL export task: the schedule wizard starts with the SQL export page,
    // filled from the task; the wizard's task code follows the format, and the page's values
    // go back into the task record.
    void savedTaskPage_data()
    {
        QTest::addColumn<QString>("code");
        // The record has no field for a delimiter, so an SQL task keeps it in the host name: the
        // pipe chooses the Excel page's pipe button, the semicolon fills the CSV delimiter field.
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<int>("radio");
        QTest::newRow("delete") << "SQL Export as Delete Statements" << "," << int(Delete);
        QTest::newRow("excel pipe") << "SQL Export in Excel Format" << "|" << int(Excel);
        QTest::newRow("csv") << "SQL Export in CSV Format" << ";" << int(Csv);
    }
    void savedTaskPage()
    {
        QFETCH(QString, code);
        QFETCH(QString, hostName);
        QFETCH(int, radio);
        // The factory is shared by the whole process. The guard puts the old one back even when a
        // check fails, so that no later case gets this page by accident.
        const auto previous = schedulerjobs::ui::ScheduleJobs::exportPageFactory();
        SQLExportPage::registerSchedulePage();
        const auto restore = qScopeGuard([previous] { schedulerjobs::ui::ScheduleJobs::setExportPageFactory(previous); });
        // Several fields of the record mean something else for an export task: the filter holds
        // the statement, savePassword the choice to replace the file, ssl the quoting, and
        // enableReferals the operational attributes.
        auto record = std::make_shared<connection::ConnectionDO>();
        record->setConnectionName(QStringLiteral("SqlExport"));
        record->setFilter(people());
        record->setExportFileName(QStringLiteral("/tmp/saved.out"));
        record->setSavePassword(true);
        record->setHostName(hostName);
        record->setSsl(false);
        record->setExportDN(false);
        record->setEnableReferals(true);
        record->setEntryCountLimit(QStringLiteral("25"));
        auto task = std::make_shared<schedulerjobs::scheduler::UnAttendedExportDO>();
        // The task gets a copy of the definition, so nothing the schedule wizard does to it can
        // change the browser shared by all cases.
        task->setConnectionDO(browser->getConnectionDO()->clone());
        schedulerjobs::ui::ScheduleJobs wizard(QString(), task, true, record, code);
        // With an export record to edit, the schedule wizard has the export page in front, so the
        // first page id is the one wanted. The cast gives null for any other page.
        auto *page = qobject_cast<SQLExportPage *>(wizard.page(wizard.pageIds().value(0)));
        QVERIFY(page);
        QVERIFY(page->formatRadio(radio)->isChecked());
        QCOMPARE(page->statementField()->toPlainText(), people());
        QCOMPARE(page->fileNameCombo()->currentText(), QStringLiteral("/tmp/saved.out"));
        QVERIFY(page->replaceFileButton()->isChecked());
        QVERIFY(page->scheduleLink()->isHidden() && page->viewSavedLink()->isHidden());
        QCOMPARE(wizard.getExportType(), code);
        if (radio == Delete)
            QVERIFY(!page->exportDnButton()->isEnabled() && !page->operationalButton()->isEnabled());
        if (radio == Excel)
            QVERIFY(page->pipeButton()->isChecked());
        // Delimiter and quoting are checked for CSV only, since that option row does not exist in
        // the other formats; those are checked for the two attribute boxes.
        if (radio == Csv) {
            QCOMPARE(page->delimiterText()->text(), QStringLiteral(";"));
            QVERIFY(!page->quotingButton()->isChecked());
        } else {
            QVERIFY(!page->exportDnButton()->isChecked() && page->operationalButton()->isChecked());
        }

        // Every row ends in PDF, so the task code must follow the click and must not stay at the
        // value the wizard was created with.
        page->formatRadio(Pdf)->click();
        QCOMPARE(wizard.getExportType(), QStringLiteral("SQL Export in PDF Format"));
        page->statementField()->setPlainText(people() + QStringLiteral(" where sn=edited"));
        page->fileNameCombo()->setEditText(QStringLiteral("/tmp/edited.pdf"));
        QVERIFY(page->isComplete());
        const auto edited = wizard.getExportDO();
        QCOMPARE(edited->getFilter(), people() + QStringLiteral(" where sn=edited"));
        QCOMPARE(edited->getExportFileName(), QStringLiteral("/tmp/edited.pdf"));
        // PDF has no delimiter of its own, so the comma goes back into the record even for the
        // rows that came with a pipe or a semicolon.
        QCOMPARE(edited->getHostName(), QStringLiteral(","));
        // The page has no part in this limit: the value from the saved record has to survive the
        // edit.
        QCOMPARE(edited->getEntryCountLimit(), QStringLiteral("25"));
    }

    void taskRecord_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("hostName");
        // The rows cover each source of the delimiter: a format without one gives the comma,
        // Excel's two buttons give a pipe or a line feed, and CSV gives what was typed.
        QTest::newRow("pdf") << int(Pdf) << false << ",";
        QTest::newRow("excel pipe") << int(Excel) << true << "|";
        QTest::newRow("excel new line") << int(Excel) << false << "\n";
        QTest::newRow("csv typed delimiter") << int(Csv) << false << ";";
    }

    void taskRecord()
    {
        QFETCH(int, format);
        QFETCH(bool, pipe);
        std::unique_ptr<SQLExportWizard> wizard(open(QStringLiteral("SQL Export in CSV Format"), people()));
        wizard->setAttribute(Qt::WA_DeleteOnClose, false);
        SQLExportPage *page = wizard->page1();
        page->formatRadio(format)->click();
        // The format has to be clicked first, because the option buttons of Excel and the
        // delimiter field of CSV belong to rows that exist only while their format is chosen.
        if (format == Excel)
            (pipe ? page->pipeButton() : page->newLineButton())->click();
        if (format == Csv) {
            page->delimiterText()->clear();
            QTest::keyClicks(page->delimiterText(), QStringLiteral(";"));
        }
        page->statementField()->setPlainText(people() + QStringLiteral(" where sn=edited"));
        page->fileNameCombo()->setEditText(QStringLiteral("/tmp/task.out"));
        page->exportDnButton()->setChecked(false);
        page->operationalButton()->setChecked(true);
        // This record is kept for the checks further down, while the relative file name is tested
        // on a second one made after the change.
        const auto task = page->createConnectionDOForSchedule();
        QTEST(task->getHostName(), "hostName");
        QCOMPARE(task->getFilter(), people() + QStringLiteral(" where sn=edited"));
        QCOMPARE(task->getExportFileName(), QStringLiteral("/tmp/task.out"));
        // A relative name lies in the home folder, never in the program's working folder.
        page->fileNameCombo()->setEditText(QStringLiteral("reports/task.out"));
        QCOMPARE(page->createConnectionDOForSchedule()->getExportFileName(),
                 QDir(home->path()).filePath(QStringLiteral("reports/task.out")));
        QVERIFY(!task->isExportDN());
        QVERIFY(task->isEnableReferals());
        // A record made from the export wizard starts with 0 as its limit, unlike an edited task,
        // which keeps the number it had.
        QCOMPARE(task->getEntryCountLimit(), QStringLiteral("0"));
        QCOMPARE(task->getConnectionName(), QStringLiteral("SqlExport"));
        QVERIFY(task->getProtocol().isEmpty());
    }

    // A statement over the whole directory ("RootDSE") on a connection whose definition has a
    // base DN reads every naming context, as the SQL pane lists it, in the wizard and as a
    // saved task run by "ombrel EXPORT" in a process of its own: one record per entry that
    // ldapsearch finds, and for the task that count and exit 0. With a report marker (a
    // report's variant, which reads nothing there, as the report tab shows) the file is that
    // of an empty result.
    void wholeDirectoryOnAConnectionWithABase_data()
    {
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QByteArray>("file");  // empty: one record per entry found
        // The header row alone (the columns of the statement after the DN), the statements'
        // file with its comment lines alone, an LDIF file of no records.
        const QByteArray header = "dn,uid,cn,memberof\r\n";
        // Both roads get the same five rows, so a difference between the wizard and the unattended
        // run shows up as one failing row of a pair. The road is part of the row name, which also
        // ends up in the file and task names.
        for (const bool unattended : {false, true}) {
            const QString road = unattended ? QStringLiteral("task, ") : QStringLiteral("wizard, ");
            QTest::newRow(qPrintable(road + "CSV")) << unattended << int(Csv) << "" << QByteArray();
            QTest::newRow(qPrintable(road + "LDIF")) << unattended << int(Ldif) << "" << QByteArray();
            QTest::newRow(qPrintable(road + "insert statements")) << unattended << int(Insert) << "" << QByteArray();
            QTest::newRow(qPrintable(road + "CSV, nested member-of"))
                << unattended << int(Csv) << " add ldapcontrols(1.2.940.113569)" << header;
            QTest::newRow(qPrintable(road + "CSV, newest of all controllers"))
                << unattended << int(Csv) << " add ldapcontrols(1.2.940.113558)" << header;
        }
    }
    void wholeDirectoryOnAConnectionWithABase()
    {
        QFETCH(bool, unattended);
        QFETCH(int, format);
        QFETCH(QString, marker);
        QFETCH(QByteArray, file);
        // The case means something only if the definition has a base DN: RootDSE in the statement
        // has to win over it.
        QVERIFY(!browser->getConnectionDO()->getBaseDn().isEmpty());
        const QString statement = QStringLiteral("select uid, cn, memberOf from RootDSE where uid=*") + marker;
        QStringList dns;
        // Marker rows skip the search and keep the list empty, so found is 0 and the task has to
        // report 0 records. Line wrapping is switched off in ldapsearch, as a long DN would
        // otherwise be cut at the line end.
        if (marker.isEmpty())
            for (const QString &line :
                 QString::fromUtf8(slapd.ldapsearch({"-o", "ldif-wrap=no", "-b", slapd.baseDn(), "(uid=*)", "1.1"}).out)
                     .split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("dn: ")))
                    dns << line.mid(4);
        const int found = int(dns.size());
        QVERIFY(marker.isEmpty() ? found > 3 : !file.isEmpty());
        const QString path = dir.filePath(QStringLiteral("rootdse-%1-%2.out").arg(unattended).arg(QTest::currentDataTag()));
        if (!unattended) {
            QPointer<SQLExportWizard> wizard = open(QStringLiteral("SQL Export in CSV Format"), statement);
            wizard->page1()->formatRadio(format)->click();
            wizard->page1()->fileNameCombo()->setEditText(path);
            // Every box shown while the export runs is recorded and answered; the watch ends
            // with this row, so that none is left to act on the rows after it.
            QStringList boxes;
            // A message box runs its own event loop and would hold up the test for good, but
            // timers still fire in it. The list of texts is declared before the timer, so it
            // outlives every call of the lambda.
            QTimer watch;
            connect(&watch, &QTimer::timeout, this, [&boxes] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                        boxes << box->text();
                        box->accept();
                    }
                }
            });
            watch.start(5);
            wizard->accept();
            QTRY_VERIFY(!wizard);
            // Ends on a file or on a box, whichever comes first. The comparison after it then
            // prints the text of the box, which says more than a time-out.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path) || !boxes.isEmpty(), 10000);
            QCOMPARE(boxes, QStringList());
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        } else {
            const QString code = format == Csv    ? QStringLiteral("SQL Export in CSV Format")
                                 : format == Ldif ? QStringLiteral("SQL Export in LDIF Format")
                                                  : QStringLiteral("SQL Export as Insert Statements");
            const QString name = QStringLiteral("rootdse %1").arg(QTest::currentDataTag());
            saveTask(name, code, statement, path);
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home->path());
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            env.remove(QStringLiteral("OMBREL_UI_THREAD_GUARD"));
            run.setProcessEnvironment(env);
            run.setWorkingDirectory(dir.path());
            run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/ombrel"),
                      {QStringLiteral("EXPORT"), name});
            QVERIFY(run.waitForFinished(60000));
            const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
            const QString said = out + QString::fromLocal8Bit(run.readAllStandardError());
            // The exit code counts only after a normal end, so a crash is ruled out first. Both
            // output streams go into the failure message.
            QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(said));
            QVERIFY2(out.contains(QStringLiteral("Number of Records Exported : %1\n").arg(found)), qPrintable(said));
        }
        QFile written(path);
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray text = written.readAll();
        // Marker rows compare the whole file, so a single record too many fails. The other rows
        // know only the count and the DNs, not the order of the entries.
        if (!file.isEmpty()) {
            QCOMPARE(text, file);
        } else {
            // Every entry found, and no other record.
            const QByteArray record = format == Csv ? QByteArray("\r\n") : format == Ldif ? "dn: " : "\nINSERT into ";
            QCOMPARE(int(text.count(record)) - (format == Csv ? 1 : 0), found);
            for (const QString &dn : std::as_const(dns))
                QVERIFY2(text.contains(dn.toUtf8()), qPrintable(dn));
        }
    }

private:
    // Saves an SQL task of the browser's connection into the settings of the test's home.
    void saveTask(const QString &name, const QString &code, const QString &statement, const QString &path) const
    {
        // An empty string means the task was saved; anything else is the reason it was not, and
        // becomes the failure message.
        const QString error = test::saveSqlTask(*browser->getConnectionDO(), name, statement, path, code);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// The cases create widgets and use the clipboard, so a full QApplication is needed here.
QTEST_MAIN(tst_SqlExportWizard)
#include "tst_SqlExportWizard.moc"
