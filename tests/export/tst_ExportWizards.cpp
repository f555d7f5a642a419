// test-labels: ldap gui
// The seven export wizards for a real slapd tab, driven through their widgets: what a
// connection with nothing remembered shows, the completeness messages, the overwrite
// question, the values remembered and restored, the reactions of the page (limits,
// delimiter, file chooser, date switch, Excel separator, help), Restore Defaults, a page
// built for a saved task, the main window's and the entry tree's launchers, and one real
// export per format written through its job.
#include "DialogDriver.h"
#include "UrlRecorder.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "connection/ui/ConnectionCommands.h"
#include "export/ui/ExportProgressWindow.h"
#include "export/ui/ImportCommands.h"
#include "export/wizards/ExportParameters.h"
#include "export/wizards/ui/ExportCommands.h"
#include "export/wizards/ui/ExportWizard.h"
#include "export/wizards/ui/ExportWizardPage1.h"
#include "ldap/LDAPConnection.h"
#include "search/ui/BrowseAttributeList2.h"
#include "search/ui/BrowseSearchBase.h"
#include "search/ui/FilterDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/StaticVersion.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "schedulerjobs/scheduler/ScheduleJobsDO.h"
#include "schedulerjobs/scheduler/UnAttendedExportDO.h"
#include "schedulerjobs/ui/ScheduleJobs.h"
#include "schedulerjobs/ui/ScheduleJobsPage0.h"
#include "schedulerjobs/ui/ScheduleJobsPage1.h"
#include "schedulerjobs/ui/ScheduleJobsPage2.h"
#include "schedulerjobs/ui/ScheduleJobsPage3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QScopeGuard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include "shell/ui/HelpLinks.h"
#include "shell/ui/HelpViewer.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"

#include <QPlainTextEdit>
#include <QtTest>

#include <functional>

using namespace ombrel;
using export_::wizards::ExportKind;
using export_::wizards::ExportWizardMember;
using export_::wizards::ui::ExportWizard;
using export_::wizards::ui::ExportWizardPage1;
using ombrel::test::SlapdFixture;
using shell::ui::OmbrelMainAppWindow;
using Store = singletons::ReadWriteFileSingleton;

// Needed so that an ExportKind can be stored in a QVariant: the data tables declare it with
// addColumn<ExportKind> and the tests read it back with QFETCH. The macro specialises a template
// of Qt's own, so it stands at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ExportKind)

namespace {

// Both texts are entries of the returning-attributes box and are compared whole and
// case-sensitively. The first is the beginning of the second, so a prefix or "contains" comparison
// could not tell the two choices apart; keep the exact match when adding checks.
const QString allWithDn = QStringLiteral("All User Attributes with DN");
const QString allWithDnOperational = QStringLiteral("All User Attributes with DN and Operational Attributes");

// Keeps the addresses handed to the desktop.
using test::UrlRecorder;

// Gives the object name under which the main window looks up the menu action of an export. The
// strings are lookup keys, so the double l in "exportExcellAction" has to stay as it is: with
// another spelling openFromMenu() finds no action and returns null.
QString actionOf(ExportKind kind)
{
    // Without a default branch a compiler can warn when a new kind is added to the enum but not
    // here. Such a kind would fall through to the empty name at the end.
    switch (kind) {
    case ExportKind::Csv: return QStringLiteral("exportCsvAction");
    case ExportKind::Excel: return QStringLiteral("exportExcellAction");
    case ExportKind::Pdf: return QStringLiteral("exportPdfAction");
    case ExportKind::Ldif: return QStringLiteral("exportLdifAction");
    case ExportKind::SqlInsert: return QStringLiteral("insertStatementAction");
    case ExportKind::SqlUpdate: return QStringLiteral("updateStatementAction");
    case ExportKind::SqlDelete: return QStringLiteral("deleteStatementAction");
    }
    return {};
}

// Runs `open` and returns the text of the message box it raises. When no box came up while `open`
// ran, the text is still empty, so callers find out through their comparison and not through a
// hang or a separate result.
QString textOfMessageBox(std::function<void()> open)
{
    QString text;
    // The watcher is set up before open() because open() blocks inside the box's event loop. Set
    // up afterwards, it would have nobody left to close the box and the test would stand still.
    test::whenShown<QMessageBox>([&text](QMessageBox *box) {
        text = box->text();
        box->close();
    });
    // The message box is modal: the call returns once it was read and closed.
    open();
    return text;
}

// The window with the title that `open` shows: read as soon as it is visible (also when `open`
// waits for it to close), then closed. True when it appeared.
bool windowOpened(const QString &title, std::function<void()> open)
{
    // A 5 ms timer looks for the window instead of code after open(), because an `open` that runs
    // a modal loop does not return until the window is closed. The timer also fires inside that
    // nested loop, closes the window there and so lets open() come back.
    bool seen = false;
    auto *timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [&seen, timer, title, &clock] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == title) {
                seen = true;
                // There is no break after the match: each visible window with this title is
                // closed, so a second one of the same name is not left behind for the next test.
                w->close();
            }
        }
        if (seen || clock.elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    // The timer has to be running before open() is called; for a modal window this is the last
    // statement that runs before the nested loop starts.
    timer->start(5);
    open();
    // Covers an `open` that returns at once and shows its window a little later. If the timer has
    // already seen the window the wait ends immediately. The result of the wait is dropped because
    // `seen` alone tells whether the window appeared.
    static_cast<void>(QTest::qWaitFor([&] { return seen || clock.elapsed() > 5000; }, 6000));
    return seen;
}

} // namespace

// One server, one main window and one settings home serve the whole run. Tests are kept apart by
// connection names: remembered file names, bases and export settings are stored per connection, so
// each test or data row opens a tab under a name of its own. Wizards are closed after each test,
// while most tabs stay open. A new test that reuses a name inherits what the earlier one
// remembered, and its checks of default values would then fail.
class tst_ExportWizards : public QObject
{
    Q_OBJECT
    test::SettingsHome home;
    // Must stay above `slapd`: members are initialised in the order of their declaration, and the
    // initialiser of that reference calls into this object.
    test::DirectoryTestBed bed;
    SlapdFixture &slapd = bed.slapd();
    // Holds the files the tests write. It is also the working folder of the process from
    // initTestCase() on, so a relative export name resolved against the working folder by mistake
    // would end up in here, where relativeFileNamesAndTheDoneBox() looks for it.
    QTemporaryDir files;
    // Records the notes the program would show to the user. It is shared by the tests, so a test
    // that reads notes calls clear() right before the step it checks; otherwise a note from an
    // earlier test could satisfy it.
    std::shared_ptr<test::ScriptedInteraction> interaction;
    // A pointer, not a plain member, so that the window can be built after the server has started
    // and destroyed before the server is finished.
    std::unique_ptr<OmbrelMainAppWindow> window;
    UrlRecorder recorder;

    // A new tab on the server under a connection name of its own (nothing remembered).
    std::shared_ptr<browser::OmbrelBrowser> newTab(const QString &name, bool activeDirectory = false)
    {
        // The session is already bound to the server. The definition beside it repeats host, port
        // and bind data, since the program reads those from the definition: as the name for
        // remembered values, for instance, and for a reconnect.
        auto session = bed.administratorSession();
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(name);
        definition->setHostName(slapd.host());
        definition->setPort(QString::number(slapd.port()));
        definition->setBaseDn(SlapdFixture::baseDn());
        definition->setBindDN(SlapdFixture::rootDn());
        definition->setPassword(SlapdFixture::rootPassword());
        definition->setSimpleAuthentication(true);
        // "0" here does not reach the export page: a fresh page still shows a count limit of
        // "1000", as defaultsOfEveryMember() checks. Only a tab that counts as Active Directory
        // starts its page at "0".
        definition->setEntryCountLimit(QStringLiteral("0"));
        definition->setTimeout(QStringLiteral("0"));
        // The server's schema has the Active Directory marker; only a tab that does not ignore
        // it counts as Active Directory.
        auto browser = browser::OmbrelBrowser::create(definition, session, false, !activeDirectory);
        // Opening a tab also brings it to the front. openFromMenu() depends on this, because the
        // menu action works on the front tab and gets no browser passed to it.
        window->openBrowserTab(browser);
        return browser;
    }
    // The export wizard that the command opened (the newest visible one).
    static ExportWizard *openedWizard()
    {
        // Visibility is part of the test because a closed wizard can still be listed as a
        // top-level widget until its deletion has been carried out. With several visible wizards
        // the last one in the list wins; with none the result is null.
        ExportWizard *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *wizard = qobject_cast<ExportWizard *>(w); wizard && wizard->isVisible())
                found = wizard;
        return found;
    }
    // Takes the user's way through the main window's action, so the wizard belongs to whichever
    // tab is in front. Null means that the action is missing, that it is disabled, or that
    // triggering it opened no wizard. Looking for the wizard after trigger() works because the
    // wizard is not modal and trigger() returns while it is open.
    ExportWizard *openFromMenu(ExportKind kind)
    {
        QAction *action = window->action(actionOf(kind));
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        return openedWizard();
    }
    // Opens the wizard for a given tab without the menu, whichever tab is in front. `currentDn`
    // plays the part of the entry the user stands on: when given, it becomes the search base of
    // the page and the key under which remembered settings are looked up.
    ExportWizard *openFor(const std::shared_ptr<browser::OmbrelBrowser> &browser, ExportKind kind,
                          const QString &currentDn = QString())
    {
        ExportWizardPage1::Setup setup;
        setup.kind = kind;
        setup.parentShell = window.get();
        setup.browser = browser;
        setup.currentDn = currentDn;
        return export_::wizards::ui::openExportWizard(setup, QStringLiteral("test"), window.get());
    }
    // Closes the export wizards and then carries out pending deletions at once. A pointer to a
    // wizard taken before this call must not be used after it. The list of top-level widgets is a
    // copy, so closing windows while walking through it does not disturb the loop.
    static void closeAll()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ExportWizard *>(w))
                w->close();
        // Deletions requested with deleteLater() normally wait until control is back in the event
        // loop. Delivering them here keeps a closed wizard from living on into the next test,
        // where searches through the top-level widgets would meet it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits for the export the Finish posted and closes its window.
    static bool waitForExport(QString *pathShown = nullptr)
    {
        // Works in two stages with separate time limits: up to 10 seconds until a progress window
        // is visible, then up to 20 seconds until its button reads "Close". The export runs on the
        // event loop's time, so both stages keep processing events instead of sleeping. False
        // stands for no window, a window that vanished, a timeout or a failed export.
        export_::ui::ExportProgressWindow *progress = nullptr;
        QElapsedTimer clock;
        clock.start();
        while (!progress && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<export_::ui::ExportProgressWindow *>(w); p && p->isVisible())
                    progress = p;
        }
        if (!progress)
            return false;
        // The export may have ended before the window was found: wait for its outcome (Cancel
        // becomes "Close" when it is done).
        QPointer<export_::ui::ExportProgressWindow> watched(progress);
        // Restarted so that the outcome gets its full 20 seconds, however long the search for the
        // window took.
        clock.restart();
        // `watched` is tested first on each round: processing events can destroy the window, and
        // the guarded pointer then turns null, where the raw `progress` would dangle.
        while (watched && watched->cancelButton()->text() != QLatin1String("Close") && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The window went away before its outcome could be read. Everything after this point uses
        // the raw pointer, which is valid only because this check passed and no events are
        // processed in between.
        if (!watched)
            return false;
        // The button text only says that the export ended; whether it ended well is told by the
        // message. After a timeout the message is a different one as well, so that case also comes
        // out as false.
        const bool created = progress->messageLabel()->text() == QLatin1String("File Created");
        // Copied before the window is closed, and as the label shows it, including the leading
        // "File: ". It is filled for a failed export too, so the return value has to be checked
        // first.
        if (pathShown)
            *pathShown = progress->filePathLabel()->text();
        if (!created)
            qWarning().noquote() << "The export ended with:" << progress->messageLabel()->text()
                                 << progress->progressText()->text();
        progress->close();
        return created;
    }
    // A file that cannot be opened gives the same empty text as an empty file. The callers look
    // for a certain content, so both cases fail there, with the missing content as the visible
    // symptom.
    static QString fileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Runs a helper program and returns what it wrote to standard output, waiting 20 seconds at
    // most. Its error output is not included and its exit code is not looked at: a tool that is
    // not installed simply yields an empty text, and the caller's content check then fails.
    static QString toolText(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Started in a folder without help: the pages the wizards open are the program's own.
        QVERIFY(QDir::setCurrent(files.path()));
        // Goes through the members' whole table, including the SQL ones whose wizards show no Help
        // button, so each member's help topic has to lead to an existing local file.
        for (const ExportWizardMember &m : ExportWizardMember::all())
            QVERIFY(QFileInfo::exists(shell::ui::HelpLinks::helpUrl(m.helpTopic).toLocalFile()));
        // From here on openUrl() calls for local files go to the recorder instead of starting a
        // desktop program. Qt keeps a plain pointer to the handler, which is why cleanupTestCase()
        // takes it out again while the recorder still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
        QString error;
        SlapdFixture::Options options;
        // Adds the attribute that marks a schema as Active Directory. The whole run shares this
        // one server, so a plain tab has to be told to ignore the marker, and newTab(name, true)
        // gives a tab that heeds it.
        options.extraSchema = "attributetype ( 1.2.840.113556.1.4.221 NAME 'sAMAccountName' "
                              "SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n";
        // Host and port of the server are needed by newTab(), so nothing that opens a tab may come
        // before this line. A failed start ends the run here with the server's own error text.
        QVERIFY2(bed.start(&error, options), qPrintable(error));
        interaction = bed.sharedInteraction();
        window = std::make_unique<OmbrelMainAppWindow>(OmbrelMainAppWindow::shellHeading);
    }
    // Takes things down in the reverse order of the set-up: wizards first, since they hang on the
    // main window and its tabs, then the handler, then the window with its tabs, and the server
    // bed last.
    void cleanupTestCase()
    {
        closeAll();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        window.reset();
        bed.finish();
    }
    // Qt Test calls this after each test function and after each row of a data table, also when a
    // check failed. That is why the tests may return early from a failed QVERIFY with a wizard
    // still open.
    void cleanup() { closeAll(); }

    // A connection with nothing remembered, each member opened from the main window's Export
    // menu.
    void defaultsOfEveryMember_data()
    {
        // Column names and types have to match the QFETCH lines of the test exactly, or the row
        // cannot be read. A plain string literal may be streamed into a QString column, since Qt
        // Test converts it. The table covers two choices that differ between the members: CSV,
        // Excel and PDF start with operational attributes, LDIF and SQL without; and the three SQL
        // members have no Help button.
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<QString>("returning");
        QTest::addColumn<QString>("fileMessage");
        QTest::addColumn<bool>("help");
        QTest::newRow("csv") << ExportKind::Csv << "Export Data in Csv format" << allWithDnOperational
                             << "Csv File Name must be specified" << true;
        QTest::newRow("excel") << ExportKind::Excel << "Export Data in Excel format" << allWithDnOperational
                               << "Excel File Name must be specified" << true;
        QTest::newRow("pdf") << ExportKind::Pdf << "Export Data in Pdf format" << allWithDnOperational
                             << "Pdf File Name must be specified" << true;
        QTest::newRow("ldif") << ExportKind::Ldif << "Ldif Export" << allWithDn << "Ldif File Name must be specified"
                              << true;
        QTest::newRow("update") << ExportKind::SqlUpdate << "SQL Export as Update Statements" << allWithDn
                                << "File name must be specified" << false;
        QTest::newRow("insert") << ExportKind::SqlInsert << "SQL Export as Insert Statements" << allWithDn
                                << "File name must be specified" << false;
        QTest::newRow("delete") << ExportKind::SqlDelete << "SQL Export as Delete Statements" << allWithDn
                                << "File name must be specified" << false;
    }
    void defaultsOfEveryMember()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QString, windowTitle);
        QFETCH(QString, returning);
        QFETCH(QString, fileMessage);
        QFETCH(bool, help);
        // The row's tag becomes part of the connection name, "defaults-csv" for example. Rows
        // therefore cannot see each other's remembered values, which the checks for a connection
        // with nothing remembered depend on.
        newTab(QStringLiteral("defaults-") + QString::fromLatin1(QTest::currentDataTag()));
        ExportWizard *wizard = openFromMenu(kind);
        QVERIFY(wizard);
        ExportWizardPage1 *page = wizard->page1();
        QCOMPARE(wizard->windowTitle(), windowTitle);
        // The wizard must not be modal. The user can go on working in the main window, and
        // openFromMenu() can only return the wizard because trigger() does not wait for it.
        QVERIFY(!wizard->isModal());
        QCOMPARE(page->title(), ExportWizardMember::of(kind).title);
        QCOMPARE(page->filterText()->currentText(), "(objectclass=*)");
        QCOMPARE(page->returningAttributes()->currentText(), returning);
        QCOMPARE(page->countLimitText()->text(), "1000");
        QVERIFY(page->countLimitText()->isEnabled());
        QCOMPARE(page->timeLimit()->text(), "0");
        QVERIFY(page->subtreeButton()->isChecked());
        QVERIFY(page->enableReferralsButton()->isChecked());
        QVERIFY(!page->replaceFileButton()->isChecked());
        // No entry was passed along, so the page starts at the root. Opened with an entry, as
        // openFor() can do, it shows that entry's DN instead.
        QCOMPARE(page->searchBase()->currentText(), "RootDSE");
        // The other fields already have usable starting values, so the file name is the one thing
        // missing. The same incomplete state must switch off Finish and Schedule, which the next
        // two lines check.
        QCOMPARE(page->message(), fileMessage);
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        QVERIFY(!page->scheduleButton()->isEnabled());
        QCOMPARE(wizard->button(QWizard::HelpButton)->isVisible(), help);
        if (kind == ExportKind::Csv) {
            QCOMPARE(page->delimiterText()->text(), ",");
            QVERIFY(page->delimitStringContainingButton()->isChecked());
            QVERIFY(page->delimiterText()->isVisible());
        }
        // The pointer is tested first because a page need not have a delimiter field at all. Where
        // a page other than the CSV one does have it, it must be hidden.
        if (page->delimiterText() && kind != ExportKind::Csv)
            QVERIFY(!page->delimiterText()->isVisible());
        // The delete wizard has the attribute list as well, and its text was compared above, but
        // it is kept out of sight.
        QCOMPARE(page->returningAttributes()->isVisible(), kind != ExportKind::SqlDelete);
        // The LDIF page has no date switch: the accessor returns null there, so code that handles
        // pages of any kind has to test it before use.
        QCOMPARE(page->formatDateWhileButton() != nullptr, kind != ExportKind::Ldif);
    }

    // The messages come in a fixed order; each keeps Finish and Schedule off.
    void completenessMessagesInOrder()
    {
        newTab(QStringLiteral("complete"));
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        QVERIFY(wizard);
        ExportWizardPage1 *page = wizard->page1();
        // With the file name in place the page is complete, which gives the delimiter checks a
        // clean start: any message that follows comes from the delimiter alone.
        page->fileNameCombo()->setEditText(files.filePath(QStringLiteral("c.csv")));
        QCOMPARE(page->message(), "");
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        QVERIFY(page->scheduleButton()->isEnabled());
        // A delimiter holding a double quote could not be read back: refused on the page.
        QLineEdit *delimiter = page->delimiterText();
        delimiter->selectAll();
        // Typed as key events and not set by program, so the text takes the same way as a user's
        // input. The quote does get into the field; it is the page's message that refuses it, not
        // the line edit.
        QTest::keyClicks(delimiter, QStringLiteral("\""));
        QCOMPARE(delimiter->text(), "\"");
        const QString quoteRefused = QStringLiteral("The delimiter cannot hold a double quote: values are quoted with "
                                                    "double quotes, so the file would not read back. Choose another "
                                                    "delimiter.");
        QCOMPARE(page->message(), quoteRefused);
        QCOMPARE(page->messageLabel()->text(), quoteRefused);
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        QVERIFY(!page->scheduleButton()->isEnabled());
        // A pasted delimiter keeps its line end, which would end a row: refused alike.
        QGuiApplication::clipboard()->setText(QStringLiteral("\n"));
        // Ctrl+A selects the quote typed before, so the paste replaces it. What is left is a lone
        // line break, which has a message of its own, different from the one about the quote.
        QTest::keyClick(delimiter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(delimiter, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(delimiter->text(), "\n");
        QCOMPARE(page->message(), QStringLiteral("The delimiter cannot hold a line break: a line break ends a row, so "
                                                 "the file would not read back. Choose another delimiter."));
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        QVERIFY(!page->scheduleButton()->isEnabled());
        // An allowed delimiter has to clear the message and bring both buttons back, which shows
        // that a refusal lasts no longer than its cause.
        delimiter->selectAll();
        QTest::keyClicks(delimiter, QStringLiteral(";"));
        QCOMPARE(delimiter->text(), ";");
        QCOMPARE(page->message(), "");
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        // From here the fields are spoiled from the least urgent to the most urgent, and none is
        // repaired. Each new message therefore has to win over those before it. When "Filter must
        // be specified" is expected, for example, the count limit, the time limit and the
        // attributes are still missing too. Emptying the fields in the opposite order would prove
        // nothing, since the file name's message would hide the rest.
        page->returningAttributes()->setEditText(QStringLiteral("Select from the List ........"));
        QCOMPARE(page->message(), "Please select the returning attributes");
        page->timeLimit()->clear();
        QCOMPARE(page->message(), "Time limit must be specified");
        page->countLimitText()->clear();
        QCOMPARE(page->message(), "Count limit must be specified");
        page->filterText()->setEditText(QString());
        QCOMPARE(page->message(), "Filter must be specified");
        page->searchBase()->setEditText(QString());
        QCOMPARE(page->message(), "Search Base must be specified");
        // Now every field of the sequence is missing at once, and the file name has to come out on
        // top. The label is compared as well, to show that the user sees the same text that
        // message() returns.
        page->fileNameCombo()->setEditText(QString());
        QCOMPARE(page->message(), "Csv File Name must be specified");
        QCOMPARE(page->messageLabel()->text(), "Csv File Name must be specified");
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        QVERIFY(!page->scheduleButton()->isEnabled());
    }

    // Declining the overwrite keeps the wizard open with everything already remembered.
    void declinedOverwriteKeepsWizardAndMemory()
    {
        // The wizard's "replace file" box is off for a connection with nothing remembered, so
        // Finish has to ask before it touches the file prepared below.
        const auto tab = newTab(QStringLiteral("overwrite"));
        const QString file = files.filePath(QStringLiteral("exists.csv"));
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        QVERIFY(wizard);
        ExportWizardPage1 *page = wizard->page1();
        page->fileNameCombo()->setEditText(file);
        page->searchBase()->setEditText(QStringLiteral("ou=People,dc=example,dc=com"));
        page->filterText()->setEditText(QStringLiteral("(uid=user0*)"));
        page->returningAttributes()->setEditText(QStringLiteral("cn,mail"));
        QString title, text;
        // Set before the click on Finish: that click stays inside the question's event loop until
        // No is pressed. The texts are copied out here and compared after the click, when the box
        // is gone.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::No)->click();
        });
        wizard->button(QWizard::FinishButton)->click();
        QCOMPARE(title, "overwrite?");
        QCOMPARE(text, "File exists, do you want to overwrite?");
        QVERIFY(wizard->isVisible());
        // The old content shows that No was respected and that the file was not emptied before the
        // question either.
        QCOMPARE(fileText(file), "old");
        // Index 0 is the newest remembered value. value(0) gives an empty string for an empty
        // list, so a missing entry shows up as a failed comparison and not as an access outside
        // the list.
        QCOMPARE(Store::getSearchBase(QStringLiteral("overwrite")).value(0), "ou=People,dc=example,dc=com");
        QCOMPARE(Store::getCsvFileName(QStringLiteral("overwrite")).value(0), file);
        QCOMPARE(Store::getReturningAttributes(QStringLiteral("overwrite")).value(0), "cn,mail");
        QCOMPARE(Store::getFileFilter(QStringLiteral("overwrite")).value(0), "(uid=user0*)");
        // The full record is stored under the connection name together with the search base. It is
        // there although no export ran, so it has to be saved before the overwrite question is
        // asked.
        QVERIFY(Store::getExportConnectionDO(QStringLiteral("overwrite"), QStringLiteral("ou=People,dc=example,dc=com")));
        QVERIFY(tab);
    }

    // A count limit that no job can use is shown, and the wizard stays.
    void jobThatCannotBeMadeIsShown()
    {
        newTab(QStringLiteral("too-large"));
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        QVERIFY(wizard);
        ExportWizardPage1 *page = wizard->page1();
        page->fileNameCombo()->setEditText(files.filePath(QStringLiteral("never.csv")));
        // Made of digits, so the limit field has nothing against it, but larger than 2147483647,
        // the highest value of a 32-bit int. The problem therefore appears when Finish builds the
        // job and not on the page.
        page->countLimitText()->setText(QStringLiteral("99999999999"));
        interaction->clear();
        wizard->button(QWizard::FinishButton)->click();
        QVERIFY(wizard->isVisible());
        // Checked before last() is used, because last() must not be called on an empty list. A
        // failed QVERIFY leaves the function, so the lines below run with at least one note
        // present.
        QVERIFY(interaction->notes().size() >= 1);
        QCOMPARE(interaction->notes().last().title, "Error Occured");
        QVERIFY(interaction->notes().last().text.contains("99999999999"));
        QVERIFY(!QFile::exists(files.filePath(QStringLiteral("never.csv"))));
    }

    // The last-used settings of a search base come back (never the file name); the export of
    // the first Finish runs on the tab the wizard was opened for, though another is in front.
    void rememberedSettingsComeBackForTheirBase()
    {
        // This DN has two jobs: it is the search base of the export and, together with the
        // connection name, the key under which the settings are remembered and found again.
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        const auto tab = newTab(QStringLiteral("remember"));
        ExportWizard *wizard = openFor(tab, ExportKind::Csv, people);
        QVERIFY(wizard);
        ExportWizardPage1 *page = wizard->page1();
        QCOMPARE(page->searchBase()->currentText(), people);
        const QString file = files.filePath(QStringLiteral("remember.csv"));
        page->fileNameCombo()->setEditText(file);
        // The settings made from here on differ from what a fresh page shows: 1000 becomes 20, 0
        // becomes 5, subtree becomes one level, referrals go off, replace goes on, quoting goes
        // off and the comma becomes a semicolon. A second page that fell back to its defaults
        // would fail on them.
        page->filterText()->setEditText(QStringLiteral("(uid=user0*)"));
        page->countLimitText()->setText(QStringLiteral("20"));
        page->timeLimit()->setText(QStringLiteral("5"));
        page->oneLevelButton()->click();
        // click() toggles the box and sends the signals of a user's click. The result depends on
        // the state before: referrals are on at the start, so one click switches them off.
        page->enableReferralsButton()->click();
        page->returningAttributes()->setEditText(QStringLiteral("uid,cn"));
        page->replaceFileButton()->click();
        page->delimitStringContainingButton()->click();
        page->delimiterText()->setText(QStringLiteral(";"));
        // Another tab comes to the front before Finish is pressed. Had the wizard looked up the
        // front tab at that moment, the export would be remembered under the wrong connection,
        // which the two getExportConnectionDO() checks below would show.
        newTab(QStringLiteral("another-in-front"));
        wizard->button(QWizard::FinishButton)->click();
        QVERIFY(waitForExport());
        const QString csv = fileText(file);
        // The first line joins the chosen attributes with the chosen delimiter, "uid" and "cn"
        // giving "uid;cn". With quoting switched off there are no quotes around the names.
        QVERIFY2(csv.startsWith(QStringLiteral("uid;cn")), qPrintable(csv));
        QVERIFY(csv.contains(QStringLiteral("user01;")));
        QVERIFY(Store::getExportConnectionDO(QStringLiteral("remember"), people));
        QVERIFY(!Store::getExportConnectionDO(QStringLiteral("another-in-front"), people));

        // The same tab and the same DN, so the record saved by the first Finish is found. With
        // another base the page would have no record to take its values from.
        ExportWizard *again = openFor(tab, ExportKind::Csv, people);
        ExportWizardPage1 *p = again->page1();
        QCOMPARE(p->filterText()->currentText(), "(uid=user0*)");
        QCOMPARE(p->countLimitText()->text(), "20");
        QCOMPARE(p->timeLimit()->text(), "5");
        QVERIFY(p->oneLevelButton()->isChecked() && !p->subtreeButton()->isChecked());
        QVERIFY(!p->enableReferralsButton()->isChecked());
        QCOMPARE(p->returningAttributes()->currentText(), "uid,cn");
        QVERIFY(p->replaceFileButton()->isChecked());
        QVERIFY(!p->delimitStringContainingButton()->isChecked());
        QCOMPARE(p->delimiterText()->text(), ";");
        // The file name is the remembered newest one, not taken from the record.
        QCOMPARE(p->fileNameCombo()->currentText(), file);
    }

    // One real export per format through the wizard's Finish, each into a folder that does
    // not exist yet (made by the export); a relative name lies under the home folder.
    void finishWritesEachFormat_data()
    {
        // `expected` has to appear in the written file and `absent` must not. Rows with an empty
        // `returning` leave the attribute list as the page starts, and rows with an empty `absent`
        // skip the second check.
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("returning");  // empty: as the page starts
        QTest::addColumn<QString>("absent");
        QTest::newRow("csv") << ExportKind::Csv << "new-csv/all.csv" << "uid=user01,ou=People,dc=example,dc=com"
                             << false << QString() << QString();
        QTest::newRow("ldif") << ExportKind::Ldif << "new-ldif/all.ldif" << "dn: uid=user01,ou=People,dc=example,dc=com"
                              << false << allWithDn << "createTimestamp";
        // Operational attributes, even where chosen, stay out of an LDIF file: it is written to
        // be imported again, and the server writes those itself.
        QTest::newRow("ldif, operational") << ExportKind::Ldif << "new-ldif-op/all.ldif"
                                           << "dn: uid=user01,ou=People,dc=example,dc=com" << false
                                           << allWithDnOperational << "createTimestamp";
        // A separate row because each row can name one unwanted attribute. It repeats the LDIF
        // export into a folder of its own, since the test insists that the target folder is still
        // missing.
        QTest::newRow("ldif, operational: modifier") << ExportKind::Ldif << "new-ldif-op2/all.ldif"
                                                     << "dn: uid=user01,ou=People,dc=example,dc=com" << false
                                                     << allWithDnOperational << "modifiersName";
        QTest::newRow("insert") << ExportKind::SqlInsert << "new-insert/insert.sql" << "uid=user01" << false << QString()
                                << QString();
        QTest::newRow("update") << ExportKind::SqlUpdate << "new-update/update.sql" << "uid=user01" << false << QString()
                                << QString();
        QTest::newRow("delete") << ExportKind::SqlDelete << "new-delete/delete.sql" << "uid=user01" << false << QString()
                                << QString();
        // Two folder levels are missing here, "new-excel" and "a" below it, so making just the
        // last folder of the path would not be enough.
        QTest::newRow("excel") << ExportKind::Excel << "new-excel/a/all.xls" << "uid=user01,ou=People,dc=example,dc=com"
                               << false << QString() << QString();
        // Looks for the short user name and not for the whole DN: text taken out of a PDF can be
        // broken over several lines, so a long value need not stay in one piece.
        QTest::newRow("pdf") << ExportKind::Pdf << "new-pdf/all.pdf" << "user01" << false << QString() << QString();
        QTest::newRow("excel, relative") << ExportKind::Excel << "out/people.xls"
                                         << "uid=user01,ou=People,dc=example,dc=com" << true << QString() << QString();
    }
    void finishWritesEachFormat()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QFETCH(bool, relative);
        QFETCH(QString, returning);
        QFETCH(QString, absent);
        const auto tab = newTab(QStringLiteral("write-") + QString::fromLatin1(QTest::currentDataTag()));
        ExportWizard *wizard = openFor(tab, kind);
        QVERIFY(wizard);
        ExportWizardPage1 *page = wizard->page1();
        // `path` is the full place where the file has to end up. For the relative row,
        // "out/people.xls" is typed into the field and the file is expected at that path below the
        // home folder.
        const QString path = relative ? QDir(home.path()).absoluteFilePath(file) : files.filePath(file);
        // Makes sure that the folder really is missing beforehand. Without this check a folder
        // left by another row would hide an export that cannot create one.
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
        page->fileNameCombo()->setEditText(relative ? file : path);
        if (!returning.isEmpty())
            page->returningAttributes()->setEditText(returning);
        page->searchBase()->setEditText(QStringLiteral("ou=People,dc=example,dc=com"));
        page->filterText()->setEditText(QStringLiteral("(uid=user01)"));
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        wizard->button(QWizard::FinishButton)->click();
        // The wizard may need a few rounds of the event loop before it closes, so this line
        // retries instead of checking once. Only then is the progress window looked for.
        QTRY_VERIFY(!wizard->isVisible());
        QVERIFY(waitForExport());
        QString text;
        // An .xls file and a PDF cannot be searched as plain text, so outside tools turn them into
        // text first: Python with the xlrd module prints the rows of every sheet, and pdftotext
        // writes to standard output because of the "-". Without these tools on the machine the
        // rows fail with an empty text.
        if (kind == ExportKind::Excel)
            text = toolText(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import sys,xlrd\nb=xlrd.open_workbook(sys.argv[1])\n"
                                            "for s in b.sheets():\n for r in range(s.nrows):\n  print(s.row_values(r))"),
                             path});
        else if (kind == ExportKind::Pdf)
            text = toolText(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        else
            text = fileText(path);
        // Attribute names as the server spells them.
        QVERIFY2(text.contains(expected, Qt::CaseInsensitive), qPrintable(text.left(400)));
        // Rows that name no unwanted text have to skip this: an empty string counts as contained
        // in any text, so the check would fail for them.
        if (!absent.isEmpty())
            QVERIFY2(!text.contains(absent, Qt::CaseInsensitive), qPrintable(text.left(400)));
        // The footer names the program as its main window's title does.
        if (kind == ExportKind::Pdf) {
            // Checked from both sides: the name with "&" must be present, and the spelled-out form
            // with "And" must not appear anywhere in the extracted text.
            QVERIFY2(text.contains(QStringLiteral("Velmiron Ombrel Admin & Reports")), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Admin And Reports")), qPrintable(text));
        }
    }

    // Return and keypad Enter in each text field of each export wizard (the file box, the
    // base and filter boxes, the attribute list, the limits, the delimiter) start no export:
    // the wizard stays open and no file is written. Finish pressed with the mouse then
    // exports into the file.
    void returnInAFieldStartsNoExport_data()
    {
        // The expected content is a QByteArray because two of the formats are binary and the file
        // is searched as raw bytes. The values need the explicit QByteArray: a bare literal would
        // be taken as a QString and not match the column.
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("csv") << ExportKind::Csv << QByteArray("uid=user01,ou=People,dc=example,dc=com");
        QTest::newRow("excel") << ExportKind::Excel << QByteArray("\xD0\xCF\x11\xE0");
        QTest::newRow("pdf") << ExportKind::Pdf << QByteArray("%PDF");
        QTest::newRow("ldif") << ExportKind::Ldif << QByteArray("dn: uid=user01,ou=People,dc=example,dc=com");
        QTest::newRow("insert") << ExportKind::SqlInsert << QByteArray("uid=user01");
        QTest::newRow("update") << ExportKind::SqlUpdate << QByteArray("uid=user01");
        QTest::newRow("delete") << ExportKind::SqlDelete << QByteArray("uid=user01");
    }
    void returnInAFieldStartsNoExport()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QByteArray, expected);
        const auto tab = newTab(QStringLiteral("return-") + QString::fromLatin1(QTest::currentDataTag()));
        ExportWizard *wizard = openFor(tab, kind);
        QVERIFY(wizard);
        const auto close = qScopeGuard([] { closeAll(); });
        ExportWizardPage1 *page = wizard->page1();
        // Each row gets a file of its own, "return-csv.out" for instance. The loop below checks
        // that the file does not exist yet, and a shared name would fail as soon as one row had
        // exported.
        const QString path = files.filePath(QStringLiteral("return-%1.out").arg(QString::fromLatin1(QTest::currentDataTag())));
        page->fileNameCombo()->setEditText(path);
        page->searchBase()->setEditText(QStringLiteral("ou=People,dc=example,dc=com"));
        page->filterText()->setEditText(QStringLiteral("(uid=user01)"));
        // A precondition for the whole loop: Return in a dialog normally presses its default
        // button, and with Finish disabled a key press could start nothing anyway, so the loop
        // would pass without proving anything.
        QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
        QStringList fields;
        // findChildren() searches all levels, so it also returns the line edits that sit inside
        // the editable combo boxes. Fields that are hidden or disabled for this kind are skipped,
        // as a user could not type into them.
        for (QLineEdit *field : page->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || !field->isEnabled())
                continue;
            // The inner line edit of a combo box is hard to recognise by its own name, so the name
            // of the box is used. It serves the failure messages, which then tell in which field
            // the key press went wrong.
            const QString name = field->parentWidget() && qobject_cast<QComboBox *>(field->parentWidget())
                                     ? field->parentWidget()->objectName()
                                     : field->objectName();
            fields << name;
            // Qt reports the main key and the keypad key as two different codes, and a guard
            // written for one of them would let the other through to the dialog.
            for (const auto &[key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                                 std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
                field->setFocus();
                QTest::keyClick(field, key, modifiers);
                // Three signs of an export that started: the wizard has closed, a progress window
                // is up, or the file exists. They are checked after each key press, so a failure
                // points at the exact field.
                QVERIFY2(wizard->isVisible(), qPrintable(name));
                QVERIFY2(!test::shownWindow<export_::ui::ExportProgressWindow>(), qPrintable(name));
                QVERIFY2(!QFileInfo::exists(path), qPrintable(name));
            }
        }
        // The file box, base and filter boxes and the two limits at least.
        QVERIFY2(fields.size() >= 5, qPrintable(fields.join(',')));
        // The counter-check: the same wizard with the same values does export when Finish is
        // clicked, so the key presses failed to start an export because they were held back and
        // not because the page was unusable.
        QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        QTRY_VERIFY(!wizard->isVisible());
        QVERIFY(waitForExport());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY2(written.readAll().contains(expected), qPrintable(path));
    }

    // Limits take digits only (a pasted "1,000" is refused whole); the CSV delimiter keeps
    // one character.
    void limitAndDelimiterGuards()
    {
        newTab(QStringLiteral("guards"));
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        ExportWizardPage1 *page = wizard->page1();
        QLineEdit *count = page->countLimitText();
        QApplication::clipboard()->setText(QStringLiteral("1,000"));
        count->selectAll();
        count->paste();
        QCOMPARE(count->text(), "1000");
        // Moves the cursor to the end and drops the selection made before the paste. With the text
        // still selected, an accepted key would replace the whole value, and "5" could not give
        // "10005".
        count->end(false);
        // The letter, the space and the minus sign are sent one by one, and each of them has to be
        // refused while the number stays as it was.
        QTest::keyClicks(count, QStringLiteral("x -"));
        QCOMPARE(count->text(), "1000");
        QTest::keyClicks(count, QStringLiteral("5"));
        QCOMPARE(count->text(), "10005");
        QLineEdit *delimiter = page->delimiterText();
        delimiter->clear();
        // The last character typed wins: "a" is put in, then "b" replaces it. A mere length limit
        // of one would refuse the "b" and leave "a", so the field has to do more than set a
        // maximum length.
        QTest::keyClicks(delimiter, QStringLiteral("ab"));
        QCOMPARE(delimiter->text(), "b");
        QTest::keyClicks(delimiter, QStringLiteral(";"));
        QCOMPARE(delimiter->text(), ";");
    }

    // The save chooser: its filters and proposal, the history of five newest first.
    void fileChooserAndHistory()
    {
        const QString name = QStringLiteral("chooser");
        newTab(name);
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        ExportWizardPage1 *page = wizard->page1();
        QStringList filters;
        QString proposal, title;
        // Opens the chooser, notes what it offers and then picks `path`. The three results are
        // written by reference and are valid after the call, because the click returns once the
        // dialog has been accepted. `path` is captured by value, so the callback holds its own
        // copy.
        const auto choose = [&](const QString &path) {
            test::whenShown<QFileDialog>([&, path](QFileDialog *dialog) {
                filters = dialog->nameFilters();
                title = dialog->windowTitle();
                // Read before selectFile(), which replaces the selection. At this point it is
                // still the file the page itself proposed.
                proposal = dialog->selectedFiles().value(0);
                dialog->selectFile(path);
                // accept() is a protected slot of QFileDialog and cannot be called from here
                // directly; called by name through the meta-object it runs all the same.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            page->selectFileButton()->click();
        };
        choose(files.filePath(QStringLiteral("h1.csv")));
        QCOMPARE(title, "Save");
        QCOMPARE(filters, QStringList({"Csv File(*.csv)", "All Files (*.*)"}));
        QVERIFY2(proposal.endsWith(QStringLiteral("/export.csv")), qPrintable(proposal));
        QCOMPARE(page->fileNameCombo()->currentText(), files.filePath(QStringLiteral("h1.csv")));
        for (int i = 2; i <= 6; ++i)
            choose(files.filePath(QStringLiteral("h%1.csv").arg(i)));
        // The proposal noted while h6 was being chosen: the chooser starts with the name then in
        // the field, which was h5.
        QCOMPARE(proposal, files.filePath(QStringLiteral("h5.csv")));
        // After h1 to h6 the history is 6, 5, 4, 3, 2, as h1 dropped out when the sixth file came
        // in. Choosing h4 again moves it to the front without adding a second entry, which gives
        // 4, 6, 5, 3, 2.
        choose(files.filePath(QStringLiteral("h4.csv")));
        QStringList expected;
        for (int i : {4, 6, 5, 3, 2})
            expected << files.filePath(QStringLiteral("h%1.csv").arg(i));
        QCOMPARE(Store::getCsvFileName(name), expected);
    }

    // A relative file name lies in the home folder (or the folder last chosen in the wizard),
    // never in the working folder; the chooser opens there; the done box names the full path
    // of the file written.
    void relativeFileNamesAndTheDoneBox()
    {
        const auto tab = newTab(QStringLiteral("relative"));
        ExportWizard *wizard = openFor(tab, ExportKind::Csv);
        ExportWizardPage1 *page = wizard->page1();
        QString opened;
        // Notes the folder in which the chooser opens and cancels it, so the file field and the
        // remembered folder stay as they are. It is used twice: before any folder was chosen and
        // after.
        const auto openedIn = [&opened](QFileDialog *dialog) {
            opened = dialog->directory().absolutePath();
            dialog->reject();
        };
        test::whenShown<QFileDialog>(openedIn);
        page->selectFileButton()->click();
        QCOMPARE(opened, QDir(home.path()).absolutePath());

        page->fileNameCombo()->setEditText(QStringLiteral("people.csv"));
        page->searchBase()->setEditText(QStringLiteral("ou=People,dc=example,dc=com"));
        page->filterText()->setEditText(QStringLiteral("(uid=user01)"));
        wizard->button(QWizard::FinishButton)->click();
        QTRY_VERIFY(!wizard->isVisible());
        QString shown;
        QVERIFY(waitForExport(&shown));
        const QString written = QDir(home.path()).absoluteFilePath(QStringLiteral("people.csv"));
        QCOMPARE(shown, QStringLiteral("File: ") + written);
        QVERIFY(fileText(written).contains(QStringLiteral("uid=user01,ou=People,dc=example,dc=com")));
        // The working folder is the temporary folder set in initTestCase(). The file must not have
        // been written there.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("people.csv"))));

        // A file chosen in another folder: relative names and the chooser follow that folder.
        closeAll();
        // The folder is made first, so that the chooser can accept a file in it.
        QVERIFY(QDir(files.path()).mkpath(QStringLiteral("chosen")));
        wizard = openFor(tab, ExportKind::Csv);
        page = wizard->page1();
        const QString chosen = files.filePath(QStringLiteral("chosen/first.csv"));
        test::whenShown<QFileDialog>([chosen](QFileDialog *dialog) {
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        page->selectFileButton()->click();
        QCOMPARE(page->fileNameCombo()->currentText(), chosen);
        page->fileNameCombo()->setEditText(QStringLiteral("second.csv"));
        // The field goes on showing the short name as typed, while values() returns the resolved
        // path. The export uses these values, so this is where "second.csv" turns into a path
        // below "chosen".
        QCOMPARE(page->values().fileName, files.filePath(QStringLiteral("chosen/second.csv")));
        test::whenShown<QFileDialog>(openedIn);
        page->selectFileButton()->click();
        QCOMPARE(opened, files.filePath(QStringLiteral("chosen")));
    }

    // "Format DateTime" is the one global switch; the Excel separator is remembered per
    // connection; help opens the member's page through the help launcher.
    void dateSwitchSeparatorAndHelp()
    {
        const QString name = QStringLiteral("switches");
        newTab(name);
        ExportWizard *csv = openFromMenu(ExportKind::Csv);
        // The switch is shared by all connections, so its value at the start is unknown here. The
        // test compares with this value and its opposite instead of a fixed true or false.
        const bool before = Store::formatDates();
        QCOMPARE(csv->page1()->formatDateWhileButton()->isChecked(), before);
        csv->page1()->formatDateWhileButton()->click();
        // The click takes effect in the store at once, without Finish. That is why the Excel
        // wizard opened further down already shows the changed state.
        QCOMPARE(Store::formatDates(), !before);
        QCOMPARE(csv->page1()->dateTimeFormatLink()->text(), "<a href=\"#action\">DateTime Format</a>");
        // "DateTime Format" opens the Preferences window.
        QVERIFY(windowOpened(QStringLiteral("Preferences"),
                             [&] { QVERIFY(test::clickLink(csv->page1()->dateTimeFormatLink())); }));
        csv->close();

        ExportWizard *excel = openFromMenu(ExportKind::Excel);
        QCOMPARE(excel->page1()->formatDateWhileButton()->isChecked(), !before);
        QVERIFY(excel->page1()->newLineCharacterButton()->isChecked());
        // The choice is stored as two flags that have to change together: picking the pipe sets
        // the "tab" flag and clears the "new line" flag. The names of button and flag differ, so
        // keep this pairing in mind when touching either.
        excel->page1()->pipeButton()->click();
        QVERIFY(Store::getExcelSeprateByTab(name));
        QVERIFY(!Store::getExcelSeprateByNewLine(name));
        QTest::mouseClick(excel->button(QWizard::HelpButton), Qt::LeftButton);
        QVERIFY(shell::ui::HelpViewer::current());
        QCOMPARE(shell::ui::HelpViewer::current()->page().toString(),
                 shell::StaticVersion::helpPrefixDirect() + QStringLiteral("helpsources/exportinexcelformat.html"));
        QCOMPARE(shell::ui::HelpViewer::current()->windowTitle(), "Export in Excel format — Ombrel Admin & Reports Help");
        excel->close();
        // Carries out pending deletions before the page is opened again, so the next wizard takes
        // its separator from the store and openedWizard() has a single candidate.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ExportWizard *again = openFromMenu(ExportKind::Excel);
        QVERIFY(again->page1()->pipeButton()->isChecked());
        // Puts the date switch back to the value read at the start. A connection name of its own
        // does not shield later tests from this setting, because it is global.
        Store::preferences().variable_4 = before;
    }

    // Picking "Select from the List ........" opens "Select Attributes" (any other entry
    // opens nothing); its Cancel leaves the page incomplete. The search-base button opens
    // "Browse Directory Tree", the filter button the filter builder "Search".
    void pickersOfThePage()
    {
        newTab(QStringLiteral("pickers"));
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        ExportWizardPage1 *page = wizard->page1();
        page->fileNameCombo()->setEditText(files.filePath(QStringLiteral("p.csv")));
        QComboBox *returning = page->returningAttributes();
        const int list = returning->findText(QStringLiteral("Select from the List ........"));
        const int withDnRow = returning->findText(allWithDn);
        // findText() returns -1 for a missing entry. Going on with that would clear the selection
        // of the box and make the later checks fail in a misleading way.
        QVERIFY(list >= 0 && withDnRow >= 0);
        returning->setCurrentIndex(withDnRow);
        // setCurrentIndex() called by program does not send activated(), which Qt reserves for a
        // choice made by the user. The signal is sent by hand so that the page reacts as it would
        // to a real pick.
        Q_EMIT returning->activated(withDnRow);
        QVERIFY(!QApplication::activeModalWidget());
        QString title;
        test::whenShown<search::ui::BrowseAttributeList2>([&title](search::ui::BrowseAttributeList2 *picker) {
            title = picker->windowTitle();
            picker->cancelButton()->click();
        });
        returning->setCurrentIndex(list);
        Q_EMIT returning->activated(list);
        QCOMPARE(title, "Select Attributes");
        // Cancel leaves the prompt entry selected. It is not an attribute list, so the page
        // reports it as a missing choice and keeps Finish off.
        QCOMPARE(returning->currentText(), "Select from the List ........");
        QCOMPARE(page->message(), "Please select the returning attributes");
        QVERIFY(!wizard->button(QWizard::FinishButton)->isEnabled());
        test::whenShown<search::ui::BrowseSearchBase>([&title](search::ui::BrowseSearchBase *picker) {
            title = picker->windowTitle();
            picker->reject();
        });
        page->searchBaseButton()->click();
        QCOMPARE(title, "Browse Directory Tree");
        // Kept for comparison, to show that cancelling the filter builder leaves the filter as it
        // was.
        const QString filter = page->filterText()->currentText();
        test::whenShown<search::ui::FilterDialog>([&title](search::ui::FilterDialog *builder) {
            title = builder->windowTitle();
            builder->cancelButton()->click();
        });
        page->filterButton()->click();
        QCOMPARE(title, "Search");
        QCOMPARE(page->filterText()->currentText(), filter);
    }

    // Restore Defaults follows its per-page table.
    void restoreDefaults_data()
    {
        // The delete row stands out twice: it takes its list of choices from StaticVersion and not
        // from the store, and its reset leaves the remembered values of the connection alone.
        QTest::addColumn<ExportKind>("kind");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("recentReset");
        QTest::newRow("csv") << ExportKind::Csv << Store::attributeReturnArray << allWithDnOperational << true;
        QTest::newRow("excel") << ExportKind::Excel << Store::attributeReturnArray << allWithDnOperational << true;
        QTest::newRow("ldif") << ExportKind::Ldif << Store::attributeReturnArray << allWithDn << true;
        QTest::newRow("delete") << ExportKind::SqlDelete << shell::StaticVersion::attributeReturnArray << allWithDn
                                << false;
    }
    void restoreDefaults()
    {
        QFETCH(ExportKind, kind);
        QFETCH(QStringList, choices);
        QFETCH(QString, selected);
        QFETCH(bool, recentReset);
        const QString name = QStringLiteral("restore-") + QString::fromLatin1(QTest::currentDataTag());
        newTab(name);
        // Written straight into the store before the wizard opens, so that there is something
        // remembered which the reset can remove or, for the delete page, has to keep.
        Store::saveSearchBase(name, QStringLiteral("ou=People,dc=example,dc=com"));
        Store::saveReturningAttributes(name, QStringLiteral("cn,sn"));
        ExportWizard *wizard = openFromMenu(kind);
        ExportWizardPage1 *page = wizard->page1();
        // Null on pages without the Excel separator. Where it exists, the non-default choice is
        // made first, so that the reset has something to undo.
        if (page->pipeButton())
            page->pipeButton()->click();
        page->countLimitText()->setText(QStringLiteral("3"));
        page->baseButton()->click();
        page->resetButton()->click();
        // Restore Defaults does not lead back to the state of a fresh page. It switches "replace
        // file" on, where a fresh page has it off, and it empties the search base, where a fresh
        // page shows "RootDSE". Code that shares one set of defaults between the two would break
        // one of them.
        QVERIFY(page->replaceFileButton()->isChecked());
        QVERIFY(page->enableReferralsButton()->isChecked());
        QCOMPARE(page->countLimitText()->text(), "1000");
        QCOMPARE(page->timeLimit()->text(), "0");
        QVERIFY(page->subtreeButton()->isChecked());
        QCOMPARE(page->fileNameCombo()->count(), 0);
        QCOMPARE(page->fileNameCombo()->currentText(), "");
        QCOMPARE(page->searchBase()->currentText(), "");
        QCOMPARE(page->filterText()->currentText(), "(objectclass=*)");
        QStringList items;
        for (int i = 0; i < page->returningAttributes()->count(); ++i)
            items << page->returningAttributes()->itemText(i);
        QCOMPARE(items, choices);
        QCOMPARE(page->returningAttributes()->currentText(), selected);
        // With recentReset the base is gone from the remembered ones; for the delete row it must
        // still be there. Comparing with !recentReset covers both cases in one line.
        QCOMPARE(Store::getSearchBase(name).contains(QStringLiteral("ou=People,dc=example,dc=com")), !recentReset);
        // The reset leaves the prompt entry as the newest remembered choice and no longer "cn,sn",
        // although the page itself shows the default selection.
        if (recentReset)
            QCOMPARE(Store::getReturningAttributes(name).value(0), "Select from the List ........");
        if (page->pipeButton()) {
            QVERIFY(page->newLineCharacterButton()->isChecked());
            QVERIFY(Store::getExcelSeprateByNewLine(name));
            QVERIFY(!Store::getExcelSeprateByTab(name));
        }
        if (page->delimiterText())
            QCOMPARE(page->delimiterText()->text(), ",");
        QCOMPARE(page->message(), ExportWizardMember::of(kind).fileMissing);
    }

    // A page built for a saved task of another connection: file row and buttons hidden,
    // pickers off, every complete change written into the task; Schedule makes the task's
    // parameters; the scheduler windows are not in this build.
    void pageForASavedTask()
    {
        const auto tab = newTab(QStringLiteral("tasks"));
        // The task belongs to "elsewhere", while the tab in front is called "tasks". The different
        // names make it visible which connection a value was stored under.
        connection::ConnectionDO other({.connectionName = QStringLiteral("elsewhere"), .port = QStringLiteral("1389")});
        export_::wizards::ExportPageValues values;
        values.fileName = QStringLiteral("/tmp/task.xls");
        values.searchBase = QStringLiteral("dc=example,dc=com");
        values.filter = QStringLiteral("(cn=*)");
        values.returningAttributes = QStringLiteral("cn");
        values.countLimit = QStringLiteral("42");
        values.excelNewLine = false;
        const auto task = export_::wizards::ExportParameters::forSchedule(ExportWizardMember::of(ExportKind::Excel),
                                                                          values, other, QStringLiteral("elsewhere"));
        ExportWizardPage1::Setup setup;
        setup.kind = ExportKind::Excel;
        setup.browser = tab;
        // Handing over a task is what turns the page into an editor for it: fields are filled from
        // the task, and changes go back into this very object, which the test watches through its
        // own pointer.
        setup.savedDO = task;
        ExportWizardPage1 page(setup);
        // isVisible() is false for every child of a window that is not shown, so without this line
        // the checks for hidden rows would pass for the wrong reason.
        page.show();
        QVERIFY(!page.fileNameCombo()->isVisible());
        QVERIFY(!page.scheduleButton()->isVisible());
        QVERIFY(!page.resetButton()->isVisible());
        QVERIFY(!page.searchBaseButton()->isEnabled());
        QVERIFY(!page.browseButton()->isEnabled());
        QVERIFY(page.pipeButton()->isChecked());
        QCOMPARE(page.countLimitText()->text(), "42");
        // Complete although the file row is hidden: the file name comes with the task and cannot
        // be edited here.
        QVERIFY(page.isComplete());
        page.filterText()->setEditText(QStringLiteral("(sn=*)"));
        page.newLineCharacterButton()->click();
        // No Finish or Save came before this: the edits were written into the task as they were
        // made. The host name and the connection name have to survive them unchanged.
        QCOMPARE(task->getFilter(), "(sn=*)");
        QCOMPARE(task->getHostName(), "\n");
        QCOMPARE(task->getConnectionName(), "elsewhere");
        // The separator choice of a task's page is kept under the task's connection.
        QVERIFY(Store::getExcelSeprateByNewLine(QStringLiteral("elsewhere")));

        // Opened through the menu, so it belongs to the front tab "tasks", and the parameters made
        // for Schedule carry that name and not the task's "elsewhere".
        ExportWizard *wizard = openFromMenu(ExportKind::Pdf);
        wizard->page1()->fileNameCombo()->setEditText(QStringLiteral("/tmp/p.pdf"));
        const auto scheduled = wizard->page1()->createConnectionDOForSchedule();
        QCOMPARE(scheduled->getHostName(), "\n");
        QCOMPARE(scheduled->getExportFileName(), "/tmp/p.pdf");
        QCOMPARE(scheduled->getConnectionName(), "tasks");
        // Schedule opens the schedule wizard, View Saved the saved tasks.
        QVERIFY(windowOpened(QStringLiteral("Export Scheduler"), [&] { wizard->page1()->scheduleButton()->click(); }));
        QVERIFY(windowOpened(QStringLiteral("Saved Tasks"), [&] { wizard->page1()->viewSavedButton()->click(); }));
    }

    // Schedule with the Welcome tab's test connection in front is refused when it is pressed,
    // naming why and the way out: no schedule wizard to go through first.
    void scheduleOnTheTestConnectionIsRefusedAtOnce()
    {
        const QString name = QStringLiteral("public Server - 127.0.0.1:%1").arg(slapd.port());
        const auto tab = newTab(name);
        // The refusal concerns the connection in front, so the test first makes sure that it is
        // this tab.
        QCOMPARE(shell::OmbrelMainApp::currentOmbrelBrowser(), tab);
        ExportWizard *csv = openFor(tab, ExportKind::Csv);
        QVERIFY(csv);
        csv->page1()->fileNameCombo()->setEditText(files.filePath(QStringLiteral("test-server.csv")));
        // The button can be pressed: the refusal comes as a message with an explanation, not as a
        // greyed-out button that would leave the user guessing.
        QVERIFY(csv->page1()->scheduleButton()->isEnabled());
        interaction->clear();
        // The timer below watches for a schedule wizard that should not come. If one does appear,
        // it is noted and rejected at once; left open, its own event loop would keep the click
        // from returning and the test would hang instead of failing.
        bool wizardShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = dynamic_cast<schedulerjobs::ui::ScheduleJobs *>(w); found && found->isVisible()) {
                    wizardShown = true;
                    found->reject();
                }
        });
        watch.start(5);
        QTest::mouseClick(csv->page1()->scheduleButton(), Qt::LeftButton);
        watch.stop();
        QVERIFY(!wizardShown);
        QCOMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Cannot Schedule"));
        QCOMPARE(interaction->notes().first().text,
                 QStringLiteral("The connection \"%1\" is the Welcome tab's test connection, which is not kept. "
                                "Create a connection to the server (File > New Connection), open it and schedule the "
                                "task from its tab.")
                     .arg(name));
        // The refusal ends the scheduling but not the export: the wizard stays open and its values
        // can still be exported directly.
        QVERIFY(csv->isVisible());
        csv->close();
        // Closes the test connection's tab, so it does not remain among the open tabs for the
        // tests that follow.
        window->closeTab(window->tabFolder()->indexOf(window->frameOf(tab)));
    }

    // "Schedule this CSV Export" with the last saved task writing nightly.csv into another
    // folder: the schedule wizard, pressed through with its buttons, proposes the export's own
    // folder and file (also where both names end alike), and the task it saves holds them.
    void scheduleProposesTheExportsOwnFile()
    {
        // This reference is good only until resetForTesting() further down, which replaces the
        // instance. After that the store has to be fetched anew.
        auto &store = singletons::UnattendedExportSingleton::instance();
        auto last = std::make_shared<schedulerjobs::scheduler::UnAttendedExportDO>();
        last->setStage3_jobName(QStringLiteral("nightly"));
        last->stage1_writeToFile = true;
        last->stage1_directoryName = files.filePath(QStringLiteral("nightly"));
        last->stage1_fileName = QStringLiteral("nightly.csv");
        last->stage2_fileName = QStringLiteral("nightly.csv");
        // Replaces the whole list, so the number of saved tasks is known: one now and two after
        // the schedule wizard has finished.
        store.scheduleJobsDO()->unattendedExportDOList = {last};
        QVERIFY(store.serializeExportDO());
        // The store is read again below (resetForTesting), which replaces the instance: the
        // clean-up takes the one that is there then.
        const auto cleanUp = qScopeGuard([] {
            auto &now = singletons::UnattendedExportSingleton::instance();
            now.scheduleJobsDO()->unattendedExportDOList.clear();
            static_cast<void>(now.serializeExportDO());
        });

        const auto tab = newTab(QStringLiteral("scheduled"));
        ExportWizard *csv = openFor(tab, ExportKind::Csv);
        QVERIFY(csv);
        csv->page1()->fileNameCombo()->setEditText(files.filePath(QStringLiteral("afternoon.csv")));
        QVERIFY(csv->page1()->scheduleButton()->isEnabled());

        // The schedule wizard runs in its own event loop: it is pressed through from a timer.
        QString proposed;
        // Carries a failure out of the timer callback. A QVERIFY in there would leave just the
        // lambda, with the schedule wizard still open and its event loop still running.
        QString steps;
        // Captures itself by reference so that it can start itself again: while the wizard is not
        // up yet, it comes back every 20 ms. A std::function is needed for this, as a lambda held
        // in an `auto` variable cannot name itself in its own initialiser.
        std::function<void()> drive = [&] {
            schedulerjobs::ui::ScheduleJobs *wizard = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *found = dynamic_cast<schedulerjobs::ui::ScheduleJobs *>(w); found && found->isVisible())
                    wizard = found;
            if (!wizard) {
                QTimer::singleShot(20, drive);
                return;
            }
            // Clicks with the mouse and then processes events, so that the page change or check
            // caused by the click is done before the next step looks at the wizard.
            const auto click = [](QAbstractButton *button) {
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                QCoreApplication::processEvents();
            };
            // Next is disabled while the first page still needs an answer about the password. The
            // box is pressed only then, because a click on a box that is already ticked would
            // untick it.
            if (!wizard->button(QWizard::NextButton)->isEnabled())
                click(wizard->page0->savePasswordButton);
            click(wizard->button(QWizard::NextButton));
            // Still on the first page means that the steps below would act on pages that are not
            // shown. Rejecting ends the wizard's event loop, so the click on Schedule returns and
            // the reason can be reported.
            if (wizard->currentPage() != wizard->page1) {
                steps = QStringLiteral("Next did not leave the credentials page");
                wizard->reject();
                return;
            }
            // Read as soon as the page appears and before anything is typed, so it holds the
            // wizard's own proposal. Folder and file are joined with a bar to compare both at
            // once.
            proposed = wizard->page1->directoryName->currentText() + QLatin1Char('|')
                       + wizard->page1->fileName->currentText();
            click(wizard->button(QWizard::NextButton));
            wizard->page2->sendEmailButton->setChecked(false);
            click(wizard->button(QWizard::NextButton));
            // The name field may already hold a proposal; selecting it first makes the typed name
            // replace it instead of being added to it.
            wizard->page3->jobName->selectAll();
            QTest::keyClicks(wizard->page3->jobName, QStringLiteral("afternoon"));
            click(wizard->button(QWizard::FinishButton));
            // A wizard that is still visible did not accept the values. It is closed here for the
            // same reason as above: otherwise the test could not go on.
            if (wizard->isVisible()) {
                steps = QStringLiteral("Finish left the wizard open");
                wizard->reject();
            }
        };
        // Armed before the click, because the click on Schedule does not return until the schedule
        // wizard has closed.
        QTimer::singleShot(0, drive);
        QTest::mouseClick(csv->page1()->scheduleButton(), Qt::LeftButton);
        QVERIFY2(steps.isEmpty(), qPrintable(steps));
        QCOMPARE(proposed, files.path() + QStringLiteral("|afternoon.csv"));

        // Drops the list held in memory, so the next access reads the saved tasks back. The checks
        // below therefore look at what was really stored and not at objects left over from the
        // wizard.
        singletons::UnattendedExportSingleton::resetForTesting();
        const auto &saved = singletons::UnattendedExportSingleton::instance().scheduleJobsDO()->unattendedExportDOList;
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.last()->getStage3_jobName(), QStringLiteral("afternoon"));
        QCOMPARE(saved.last()->stage1_directoryName, files.path());
        QCOMPARE(saved.last()->stage1_fileName, QStringLiteral("afternoon.csv"));
        // Searches the complete record and not single fields, so a name or folder taken over from
        // the earlier task is found wherever it sits, the second stage's file name included.
        const QByteArray record = QJsonDocument(saved.last()->toJson()).toJson();
        QVERIFY2(!record.contains("nightly"), record.constData());
    }

    // Active Directory answers in full: the count limit starts at "0" and cannot be changed,
    // except on a page that edits a saved task.
    void activeDirectoryCountLimit()
    {
        // The second argument makes the tab heed the schema marker that initTestCase() added to
        // the server.
        const auto tab = newTab(QStringLiteral("ad-like"), true);
        QVERIFY(tab->checkIfActiveDirectory());
        ExportWizard *wizard = openFromMenu(ExportKind::Csv);
        QVERIFY(wizard);
        QCOMPARE(wizard->page1()->countLimitText()->text(), "0");
        QVERIFY(!wizard->page1()->countLimitText()->isEnabled());
        // The task's own limit, 300, has to win over the fixed "0" of Active Directory, and the
        // field has to be open for editing, although browser and export kind are the same as
        // above.
        connection::ConnectionDO task({.connectionName = QStringLiteral("ad-like"), .entryCountLimit = QStringLiteral("300")});
        ExportWizardPage1::Setup setup;
        setup.kind = ExportKind::Csv;
        setup.browser = tab;
        setup.savedDO = task.clone();
        ExportWizardPage1 page(setup);
        QCOMPARE(page.countLimitText()->text(), "300");
        QVERIFY(page.countLimitText()->isEnabled());
    }

    // The SQL pane in front takes the export commands over.
    void sqlPaneTakesTheCommandOver()
    {
        newTab(QStringLiteral("sql-front"));
        // Describes the pane that pretends to be in front. The provider set below refers to this
        // local object, so it must be removed before the function ends.
        shell::ui::FrontView view;
        view.kind = shell::ui::FrontView::Kind::Other;
        view.tabText = QStringLiteral("   SQL   ");
        shell::ui::setFrontViewProvider([&view](const auto &) { return view; });
        const QString text = textOfMessageBox([&] { window->action(QStringLiteral("exportCsvAction"))->trigger(); });
        // Removed before the first check on purpose of order: a failed QVERIFY returns at once,
        // and a provider still installed would then refer to a `view` that no longer exists.
        shell::ui::setFrontViewProvider({});
        QVERIFY(text.contains(QStringLiteral("SQL Export")));
        // The request kept by the window carries the format number of the member whose command was
        // pressed, so the SQL side knows which format was asked for.
        QCOMPARE(window->lastSqlExportRequest()->format, ExportWizardMember::of(ExportKind::Csv).sqlExportFormatNumber);
        QVERIFY(!openedWizard());
    }

    // The entry tree's launchers: an entry, a search result's container node with its
    // search, and a result made by an SQL statement.
    void treeLaunchers()
    {
        const auto tab = newTab(QStringLiteral("tree"));
        auto *view = window->frameOf(tab)->browserView();
        QVERIFY(view);
        // A model and a tree of the test's own, so that it decides exactly what the current node
        // holds. The tab's view is still passed along, because the wizard has to belong to a
        // connection.
        browser::ui::EntryTreeModel model;
        QTreeView tree;
        tree.setModel(&model);
        const QModelIndex entry = model.setRootBase(QStringLiteral("ou=People,dc=example,dc=com"));
        tree.setCurrentIndex(entry);
        ExportWizard *wizard = export_::wizards::ui::openTreeExport(*view, &tree, ExportKind::Pdf);
        QVERIFY(wizard);
        // The titles tell the two ways apart, by letter case alone: "PDF" for an export started on
        // an entry, "Pdf" for one started on a search result. Making the spelling uniform would
        // break this check or the one below.
        QCOMPARE(wizard->windowTitle(), "Export Data as PDF File");
        QCOMPARE(wizard->page1()->searchBase()->currentText(), "ou=People,dc=example,dc=com");
        wizard->close();

        // The container node carries its search with it. Scope 1 is LDAP's one-level search and
        // has to select that button; base, filter and the limit of 77 have to arrive in the
        // fields. sqlFlag is a text and not a bool.
        const QModelIndex container = model.setSearchRoot({{"baseDn", "ou=People,dc=example,dc=com"},
                                                            {"LdapScope", 1},
                                                            {"searchFilter", "(uid=user*)"},
                                                            {"searchAttributes", QStringList{"cn", "mail"}},
                                                            {"maxCount", 77},
                                                            {"sqlFlag", "False"}});
        tree.setCurrentIndex(container);
        wizard = export_::wizards::ui::openTreeExport(*view, &tree, ExportKind::Pdf);
        QCOMPARE(wizard->windowTitle(), "Export Data as Pdf File");
        ExportWizardPage1 *page = wizard->page1();
        QCOMPARE(page->searchBase()->currentText(), "ou=People,dc=example,dc=com");
        QVERIFY(page->oneLevelButton()->isChecked());
        QCOMPARE(page->filterText()->currentText(), "(uid=user*)");
        QCOMPARE(page->countLimitText()->text(), "77");
        wizard->close();

        // A result made by a statement opens the SQL export wizard on its statement.
        model.setItemData(container, QStringLiteral("sqlFlag"), QStringLiteral("TRUE"));
        model.setItemData(container, QStringLiteral("sql"), QStringLiteral("select cn from ou=People"));
        tree.setCurrentIndex(container);
        // Null is the expected answer: the launcher returns an LDAP export wizard, and in this
        // case it opens a window of another type, which has to be looked up separately.
        QVERIFY(!export_::wizards::ui::openTreeExport(*view, &tree, ExportKind::Csv));
        auto *sqlWizard = qobject_cast<sql::ui::SQLExportWizard *>(QApplication::activeModalWidget()
                                                                        ? QApplication::activeModalWidget()
                                                                        : nullptr);
        // Second attempt, for a wizard that is not modal: visible top-level windows are tried
        // until one is an SQL export wizard. After a hit the condition keeps further windows from
        // overwriting it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!sqlWizard && w->isVisible())
                sqlWizard = qobject_cast<sql::ui::SQLExportWizard *>(w);
        QVERIFY(sqlWizard);
        QCOMPARE(sqlWizard->windowTitle(), QStringLiteral("SQL Export"));
        QCOMPARE(sqlWizard->page1()->exportFormat(), QStringLiteral("SQL Export in CSV Format"));
        QCOMPARE(sqlWizard->page1()->statementField()->toPlainText(), QStringLiteral("select cn from ou=People"));
        sqlWizard->close();
    }

    // The tab's own tree menu: "Export" > "Pdf Export" on the selected entry.
    void entryTreeMenuOpensTheWizard()
    {
        const auto tab = newTab(QStringLiteral("tree-menu"));
        auto *view = window->frameOf(tab)->browserView();
        // Fills the tab's own tree from the base DN, so the first row is that entry, which the
        // export is expected to take as its search base.
        view->initializeTree(SlapdFixture::baseDn());
        QTreeView *tree = view->entryTree();
        const QModelIndex root = tree->model()->index(0, 0);
        tree->setCurrentIndex(root);
        // The current index and the selection are two separate things in a Qt view. Both are set
        // explicitly, so the menu finds the entry whichever of them it reads.
        tree->selectionModel()->select(root, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QAction *exportMenu = browser::ui::EntryTreeMenu::item(view->entryTreeMenu(), QStringLiteral("Export"));
        QVERIFY(exportMenu && exportMenu->menu());
        QAction *pdf = nullptr;
        // Found by its visible text, so renaming the menu entry makes the check for `pdf` below
        // fail.
        for (QAction *a : exportMenu->menu()->actions())
            if (a->text() == QLatin1String("Pdf Export"))
                pdf = a;
        QVERIFY(pdf);
        pdf->trigger();
        ExportWizard *wizard = openedWizard();
        QVERIFY(wizard);
        QCOMPARE(wizard->windowTitle(), "Export Data as PDF File");
        QCOMPARE(wizard->page1()->searchBase()->currentText(), SlapdFixture::baseDn());
        QVERIFY(wizard->currentOmbrelBrowser() == tab);
    }

    // "Copy Entry as Ldif" of a tab whose connection was lost reconnects first, also while
    // another tab is in front.
    void copyEntryAsLdifReconnectsItsOwnTab()
    {
        const auto tab = newTab(QStringLiteral("copy-lost"));
        newTab(QStringLiteral("copy-front"));
        // Plays a lost connection: the tab stays open but has no connection left, while the server
        // itself is still running and can be reached again.
        tab->setConn(nullptr);
        // Emptied first, so that an LDIF text found afterwards can only come from this copy.
        QApplication::clipboard()->clear();
        // The program's reconnect: the reconnect window, which connects as a job.
        connection::ui::registerConnectionCommands();
        // The reconnector is a global hook. The guard takes it out again when the function ends,
        // also after a failed check, so it does not reach into other tests.
        const auto programReconnect = qScopeGuard([] { shell::OmbrelMainApp::setReconnector({}); });
        export_::ui::copyEntryAsLdif(*window, tab, SlapdFixture::userDn());
        // The connection has to be back on the tab that lost it. The tab in front had one all
        // along, so looking at that one would prove nothing.
        QVERIFY(tab->getConn());
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("dn: uid=user01,ou=People,dc=example,dc=com")));
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests. The
// generated .moc file is included after it because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(tst_ExportWizards)
#include "tst_ExportWizards.moc"
