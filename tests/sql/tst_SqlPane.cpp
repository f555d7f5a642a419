// test-labels: ldap gui
// The SQL pane of a connection tab against a real slapd, reached through the main window's
// commands: the pane and its tool bar, its controls, picking into the editor, statement
// files, the history dialog, a failing statement, result tabs closing back to the pane, and
// the statement copy commands of the entry tree.
#include "DialogDriver.h"
#include "LdapRelay.h"
#include "RecordingPane.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "StoppedProcess.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTable.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/wizards/ExportWizardMember.h"
#include "parser/PersistentDocument.h"
#include "parser/ui/FindReplaceDialog.h"
#include "search/ui/SearchCommands.h"
#include "search/ui/SearchResultTab.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/CommandRegistry.h"
#include "browser/ui/BrowserCommands.h"
#include "shell/ui/FrontView.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "messagebox/ui/ErrorDialog.h"
#include "util/dos/SQLQueryDO.h"
#include "messagebox/ui/ApplicationExitDialog.h"
#include "sql/HistoryDO.h"
#include "sql/JdbcLdapSelect.h"
#include "sql/SqlErrorReport.h"
#include "sql/SqlStatementRunner.h"
#include "sql/StatementCopy.h"
#include "browser/ui/EntryTreeModel.h"
#include "sql/ui/SqlChangeConfirm.h"
#include "sql/ui/SqlHistoryDialog.h"
#include "sql/ui/SqlUpdateReturnDialog.h"
#include "sql/ui/SQLExportPage.h"
#include "sql/ui/SQLExportWizard.h"
#include "sql/ui/SqlPane.h"
#include "sql/ui/StatementCopyMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using shell::ui::OmbrelMainAppWindow;
using singletons::ReadWriteFileSingleton;
using sql::ui::SqlPane;
using test::SlapdFixture;

class tst_SqlPane : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;
    // A tab of its own whose connection the test drops (lostConnectionPromptsOnce).
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *lostView = nullptr;
    // An administrator's tab over ou=Copies (copiedStatementsRun).
    OmbrelBrowserView *copiesView = nullptr;
    // An administrator's tab whose pane writes (paneWritesLeaveTheirLine).
    OmbrelBrowserView *writerView = nullptr;

    // Clicks the caption path through a menu that is open, opening each submenu on the way.
    static bool clickThrough(QMenu *menu, const QStringList &path)
    {
        const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed(); };
        for (const QString &caption : path) {
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 20000))
                return false;
            QAction *found = nullptr;
            for (QAction *a : menu->actions())
                if (plain(a->text()) == caption)
                    found = a;
            if (!found || !found->isEnabled())
                return false;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
            if (found->menu())
                menu = found->menu();
        }
        return true;
    }

    // The copy tests' targets under ou=Copies: for every command, scope and shape a target of
    // its own, and the entries whose DNs a statement carries only escaped; made before the tab
    // over ou=Copies opens, so that its tree shows them.
    static QString copiesTarget(const QString &verb, int scopeOf, const QString &kind)
    {
        return (kind == QLatin1String("leaf") ? QStringLiteral("cn=") : QStringLiteral("ou="))
               + QStringLiteral("%1-%2-%3,ou=Copies,dc=example,dc=com").arg(verb).arg(scopeOf).arg(kind);
    }
    static QStringList hardCopyValues() { return {QStringLiteral("Pat O'Brien"), QStringLiteral("p(3)")}; }
    bool openCopiesView()
    {
        if (copiesView)
            return true;
        const QString copies = QStringLiteral("ou=Copies,dc=example,dc=com");
        const QStringList shapes{"leaf", "box", "nest"};
        const auto target = &copiesTarget;
        QByteArray ldif = "dn: " + copies.toUtf8() + "\nobjectClass: organizationalUnit\nou: Copies\n\n";
        const auto add = [&ldif](const QString &entry, bool container) {
            const QString value = entry.section(QLatin1Char(','), 0, 0).section(QLatin1Char('='), 1);
            ldif += "dn: " + entry.toUtf8()
                    + (container ? "\nobjectClass: organizationalUnit\nou: " : "\nobjectClass: device\ncn: ")
                    + value.toUtf8() + "\n\n";
        };
        for (const QString verb : {"Select", "Delete", "Update"}) {
            for (int scopeOf = 0; scopeOf < 3; ++scopeOf) {
                for (const QString &kind : shapes) {
                    const QString top = target(verb, scopeOf, kind);
                    add(top, kind != QLatin1String("leaf"));
                    if (kind == QLatin1String("box")) {
                        add("cn=c1," + top, false);
                        add("cn=c2," + top, false);
                    } else if (kind == QLatin1String("nest")) {
                        add("cn=n1," + top, false);
                        add("ou=inner," + top, true);
                        add("cn=i1,ou=inner," + top, false);
                    }
                }
            }
        }
        // One entry per value and command (cn=<value> <n>), holding a quoted description.
        for (const QString &value : hardCopyValues())
            for (int n = 1; n <= 3; ++n)
                ldif += "dn: cn=" + value.toUtf8() + " " + QByteArray::number(n) + "," + copies.toUtf8()
                        + "\nobjectClass: device\ncn: " + value.toUtf8() + " " + QByteArray::number(n)
                        + "\ndescription: first\ndescription: Pat's desk (2)\n\n";
        const auto added = bed.slapd().ldapadd(ldif);
        if (added.exitCode != 0) {
            qWarning("%s", added.err.constData());
            return false;
        }
        copiesView = bed.openDetachedTab(bed.administratorDefinition(QStringLiteral("Copies"), QStringLiteral("100"), copies),
                                         bed.administratorSession(), QSize(1000, 700));
        return copiesView != nullptr;
    }

    SqlPane *showPane()
    {
        window->action(QStringLiteral("sqlAction"))->trigger();
        return view->sqlPane();
    }

    int tabsCaptioned(const QString &caption) const
    {
        int n = 0;
        for (int i = 0; i < view->tabFolder()->count(); ++i)
            n += view->tabFolder()->tabText(i) == caption;
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        if (!bed.startInOwnHome(&error))
            QSKIP(qPrintable(error));
        interaction = bed.sharedInteraction();
        view = bed.openSearchTab(QStringLiteral("Sql"));
        QVERIFY(view);
        window = &bed.mainWindow();
    }

    void cleanupTestCase() { bed.finish(); }

    void init()
    {
        if (interaction)
            interaction->clear();
    }

    // " SQL " builds the pane once and shows the SQL tool bars; Run SQL waits for text.
    void sqlCommandBuildsOnePane()
    {
        SqlPane *pane = showPane();
        QVERIFY(pane);
        QCOMPARE(view->tabFolder()->currentWidget(), pane);
        QCOMPARE(tabsCaptioned(OmbrelBrowserView::sqlCaption), 1);
        QVERIFY(window->coolBarIds().contains(QStringLiteral("8")));
        // The SQL bar takes the place of the search and Max Results bars.
        QVERIFY(!window->coolBarIds().contains(QStringLiteral("7")));
        QVERIFY(!window->coolBarIds().contains(QStringLiteral("10")));
        QVERIFY(view->toolBar8()->actions().contains(pane->undoToolItem()));
        QVERIFY(view->toolBar_1()->actions().contains(pane->runToolItem()));
        QVERIFY(window->action(QStringLiteral("runSqlAction"))->isEnabled());

        // Another inner tab in front: the SQL commands and the SQL bar go off.
        view->tabFolder()->setCurrentIndex(0);
        QVERIFY(!window->action(QStringLiteral("runSqlAction"))->isEnabled());
        QVERIFY(!window->coolBarIds().contains(QStringLiteral("8")));
        QVERIFY(window->coolBarIds().contains(QStringLiteral("7")));
        QVERIFY(window->coolBarIds().contains(QStringLiteral("10")));
        QCOMPARE(showPane(), pane);
        QVERIFY(!window->coolBarIds().contains(QStringLiteral("7")));
        QVERIFY(window->action(QStringLiteral("runSqlAction"))->isEnabled());
        QCOMPARE(tabsCaptioned(OmbrelBrowserView::sqlCaption), 1);
        QCOMPARE(view->tabFolder()->currentWidget(), pane);

        pane->editor()->clear();
        QVERIFY(!pane->runToolItem()->isEnabled());
        QTest::keyClicks(pane->editor(), QStringLiteral("s"));
        QVERIFY(pane->runToolItem()->isEnabled());
        QVERIFY(pane->undoToolItem()->isEnabled());
        window->action(QStringLiteral("undoTypingAction"))->trigger();
        QCOMPARE(pane->editor()->toPlainText(), QString());
        QVERIFY(!pane->runToolItem()->isEnabled());

        // Ctrl+A selects the whole text; "a" alone types the letter.
        pane->editor()->setPlainText(QStringLiteral("select cn"));
        QTest::keyClick(pane->editor(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(pane->editor()->textCursor().selectedText(), QStringLiteral("select cn"));
        QTest::keyClick(pane->editor(), Qt::Key_End);
        QTest::keyClick(pane->editor(), Qt::Key_A);
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("select cna"));
        pane->editor()->clear();
    }

    // Bringing a connection tab to the front (a click on the main tab bar) sets the top tool
    // bars for the inner tab in front of it; the Welcome tab has no SQL bar and no Run.
    void connectionTabsSetTheBarsOfTheirInnerTab()
    {
        SqlPane *pane = showPane();
        QVERIFY(pane);
        pane->editor()->setPlainText(QStringLiteral("select cn from dc=example,dc=com"));
        QWidget *sqlTab = window->tabFolder()->currentWidget();
        OmbrelBrowserView *other = bed.openSearchTab(QStringLiteral("Other"));
        QVERIFY(other);
        QWidget *otherTab = window->tabFolder()->currentWidget();
        QVERIFY(otherTab != sqlTab);
        window->showWelcomeTab();
        QWidget *welcome = window->tabFolder()->currentWidget();
        const auto cleanUp = qScopeGuard([&] {
            window->closeTab(window->tabFolder()->indexOf(welcome));
            window->closeTab(window->tabFolder()->indexOf(otherTab));
        });
        QTabBar *tabBar = window->tabFolder()->tabBar();
        const auto click = [&](QWidget *tab) {
            QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(window->tabFolder()->indexOf(tab)).center());
            QCOMPARE(window->tabFolder()->currentWidget(), tab);
        };
        const auto bars = [this] {
            const QStringList ids = window->coolBarIds();
            return QStringLiteral("%1 search:%2 max:%3 run:%4")
                .arg(ids.contains(QStringLiteral("8")) ? QStringLiteral("SQL") : QStringLiteral("-"))
                .arg(ids.contains(QStringLiteral("7")))
                .arg(ids.contains(QStringLiteral("10")))
                .arg(window->action(QStringLiteral("runSqlAction"))->isEnabled());
        };
        const QString tableBars = QStringLiteral("- search:1 max:1 run:0");
        const QString sqlBars = QStringLiteral("SQL search:0 max:0 run:1");
        click(sqlTab);
        QCOMPARE(bars(), sqlBars);
        click(otherTab);
        QCOMPARE(bars(), tableBars);
        click(sqlTab);
        QCOMPARE(bars(), sqlBars);
        click(welcome);
        QVERIFY(!window->coolBarIds().contains(QStringLiteral("8")));
        QVERIFY(!window->action(QStringLiteral("runSqlAction"))->isEnabled());
        click(otherTab);
        QCOMPARE(bars(), tableBars);
        click(sqlTab);
        QCOMPARE(bars(), sqlBars);
        pane->editor()->clear();
    }

    void panelDefaults()
    {
        SqlPane *pane = showPane();
        QVERIFY(pane->subTreeButton()->isChecked());
        QCOMPARE(pane->returnIntScope(), 2);
        pane->oneLevelButton()->setChecked(true);
        QCOMPARE(pane->returnIntScope(), 1);
        pane->subTreeButton()->setChecked(true);
        QCOMPARE(pane->maxLimitText()->text(), QStringLiteral("500"));
        QVERIFY(pane->maxLimitText()->isEnabled());
        // No stored choice: the tree-table layout.
        QVERIFY(pane->traditionalButton()->isChecked());
        QCOMPARE(pane->wordList()->count(), 15);
        QCOMPARE(pane->operatorList()->item(23)->text(), QStringLiteral("CurrentStartofDay - 7 days"));
        pane->spreadsheetButton()->setChecked(true);
        QVERIFY(ReadWriteFileSingleton::getReportLayOutForSQL(QStringLiteral("Sql")));
        pane->traditionalButton()->setChecked(true);
        QVERIFY(!ReadWriteFileSingleton::getReportLayOutForSQL(QStringLiteral("Sql")));
    }

    // A DN longer than the tree is wide is not cut off: the column takes the whole DN and the
    // tree scrolls sideways to it.
    void entryTreeShowsWholeDns()
    {
        SqlPane *pane = showPane();
        QTreeWidget *tree = pane->entryTree();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QVERIFY(root);
        tree->setMaximumWidth(tree->fontMetrics().horizontalAdvance(root->text(0)) / 2);
        const int needed = tree->fontMetrics().horizontalAdvance(root->text(0));
        QTRY_VERIFY(tree->viewport()->width() < needed);
        QTRY_VERIFY2(tree->header()->sectionSize(0) >= needed, qPrintable(QString::number(tree->header()->sectionSize(0))));
        QVERIFY(tree->horizontalScrollBar()->maximum() > 0);
        tree->setMaximumWidth(QWIDGETSIZE_MAX);
    }

    // One limit is in force: what is typed in the tool bar's Max Results shows in the pane's
    // own field, and what is typed in the pane's field shows in the tool bar's; either is the
    // limit the pane's statements run with and the definition's entry-count limit.
    void oneMaxResultsLimit()
    {
        SqlPane *pane = showPane();
        QLineEdit *own = pane->maxLimitText();
        QLineEdit *bar = window->maxResultsField();
        QVERIFY(bar);
        const auto definition = view->browser()->getConnectionDO();
        const QString before = own->text();
        const auto restore = qScopeGuard([&] {
            own->setText(before);
            QCOMPARE(bar->text(), before);
        });
        // The tool bar's field shows while the Table View is in front.
        view->tabFolder()->setCurrentIndex(0);
        QVERIFY(window->coolBarIds().contains(QStringLiteral("10")));
        bar->setFocus();
        bar->selectAll();
        QTest::keyClicks(bar, QStringLiteral("5"));
        QCOMPARE(own->text(), QStringLiteral("5"));
        QCOMPARE(shell::OmbrelMainApp::maxResultsText(), QStringLiteral("5"));
        QCOMPARE(definition->getEntryCountLimit(), QStringLiteral("5"));

        QCOMPARE(showPane(), pane);
        own->setFocus();
        own->selectAll();
        QTest::keyClicks(own, QStringLiteral("30"));
        QCOMPARE(bar->text(), QStringLiteral("30"));
        QCOMPARE(shell::OmbrelMainApp::maxResultsText(), QStringLiteral("30"));
        QCOMPARE(definition->getEntryCountLimit(), QStringLiteral("30"));
        // An emptied field shows the default, which is the limit then.
        QTest::keyClick(own, Qt::Key_Backspace);
        QTest::keyClick(own, Qt::Key_Backspace);
        QCOMPARE(own->text(), QStringLiteral("0"));
        QCOMPARE(bar->text(), QStringLiteral("0"));
        QCOMPARE(definition->getEntryCountLimit(), QStringLiteral("0"));
    }

    // Choosing an entry lists its names; choosing a name lists its values; a double click
    // on a value puts it, trimmed and quoted, after a blank.
    void pickingIntoTheEditor()
    {
        SqlPane *pane = showPane();
        pane->editor()->setPlainText(QStringLiteral("select"));
        QTextCursor end = pane->editor()->textCursor();
        end.movePosition(QTextCursor::End);
        pane->editor()->setTextCursor(end);
        QTreeWidgetItem *root = pane->entryTree()->topLevelItem(0);
        QVERIFY(root);
        QSignalSpy read(pane, &SqlPane::entryRead);
        root->setSelected(true);
        QVERIFY(read.wait(10000));
        const auto names = pane->attributeList()->findItems(QStringLiteral("objectClass"), Qt::MatchExactly);
        QCOMPARE(names.size(), 1);
        names.first()->setSelected(true);
        QCOMPARE(pane->valueList()->count(), 2);  // dcObject, organization
        Q_EMIT pane->valueList()->itemDoubleClicked(pane->valueList()->item(0));
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("select '%1'").arg(pane->valueList()->item(0)->text()));

        pane->editor()->clear();
        Q_EMIT pane->wordList()->itemDoubleClicked(pane->wordList()->item(0));
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("SELECT"));

        // Dragging an operator or the tree's entry onto the editor inserts its text, the
        // default operation counting as a copy.
        const QModelIndex like = pane->operatorList()->model()->index(3, 0);
        std::unique_ptr<QMimeData> dragged(pane->operatorList()->model()->mimeData({like}));
        QVERIFY(dragged);
        QCOMPARE(dragged->text(), QStringLiteral("LIKE"));
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
        QVERIFY(OmbrelBrowserView::dropOnStyledText(pane->editor(), &drop));
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("SELECT LIKE"));
        const QModelIndex rootIndex = pane->entryTree()->model()->index(0, 0);
        std::unique_ptr<QMimeData> entry(pane->entryTree()->model()->mimeData({rootIndex}));
        QVERIFY(entry);
        QCOMPARE(entry->text(), SlapdFixture::baseDn());
        pane->editor()->clear();
    }

    // The export takes the whole text with the scope of the radio buttons added.
    void exportStatement()
    {
        SqlPane *pane = showPane();
        pane->editor()->setPlainText(QStringLiteral("select cn from ou=People,dc=example,dc=com"));
        pane->baseLevelButton()->setChecked(true);
        QCOMPARE(pane->exportStatement(), QStringLiteral("select cn from ou=People,dc=example,dc=com\nbasescope"));
        QVERIFY(pane->editor()->textCursor().hasSelection());
        pane->subTreeButton()->setChecked(true);
        pane->editor()->clear();
    }

    // Save As onto an existing file asks; No shows the file dialog again; the file is UTF-8.
    void statementFiles()
    {
        SqlPane *pane = showPane();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.sql"));
        pane->editor()->setPlainText(QStringLiteral("select cn from dc=example,dc=com -- \u00e9"));
        pane->saveFileAs(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("select cn from dc=example,dc=com -- \u00e9"));
        QVERIFY(!pane->document()->isDirty());

        int dialogs = 0;
        QString asked;
        test::whenShown<QFileDialog>([&](QFileDialog *d) {
            ++dialogs;
            test::whenShown<QMessageBox>([&](QMessageBox *box) {
                asked = box->text();
                test::whenShown<QFileDialog>([&](QFileDialog *again) {
                    ++dialogs;
                    again->reject();
                });
                box->button(QMessageBox::No)->click();
            });
            d->selectFile(path);
            static_cast<QDialog *>(d)->accept();
        });
        QCOMPARE(SqlPane::askSavePath(window), QString());
        QCOMPARE(dialogs, 2);
        QCOMPARE(asked, path + QStringLiteral(" already exists. Do you want to replace it?"));

        // Unsaved changes: Cancel keeps the text and its file name.
        pane->editor()->appendPlainText(QStringLiteral("x"));
        QVERIFY(pane->document()->isDirty());
        QString title;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            box->button(QMessageBox::Cancel)->click();
        });
        pane->openFile(dir.filePath(QStringLiteral("other.sql")));
        QCOMPARE(title, QStringLiteral("Are you sure?"));
        QCOMPARE(pane->document()->getFileName().value_or(QString()), path);
        QVERIFY(pane->editor()->toPlainText().endsWith(QStringLiteral("x")));
        pane->document()->clear();
    }

    // "Open SQL" loads the chosen file as UTF-8 under its name; the editor menu follows the
    // text, the selection and the undo history each time it opens; Find/Replace opens over
    // the editor even when it is empty.
    void openMenuAndFind()
    {
        SqlPane *pane = showPane();
        pane->document()->clear();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.sql"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("select sn from dc=example,dc=com -- \u00fc").toUtf8());
        }
        test::whenShown<QFileDialog>([&](QFileDialog *d) {
            d->selectFile(path);
            static_cast<QDialog *>(d)->accept();
        });
        window->action(QStringLiteral("openSqlAction"))->trigger();
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("select sn from dc=example,dc=com -- \u00fc"));
        QCOMPARE(pane->document()->getFileName().value_or(QString()), path);
        QVERIFY(!pane->document()->isDirty());

        const auto enabled = [pane](const QString &label) {
            Q_EMIT pane->editorMenu()->aboutToShow();
            for (QAction *a : pane->editorMenu()->actions()) {
                if (a->text() == label)
                    return a->isEnabled();
            }
            return false;
        };
        QVERIFY(!enabled(QStringLiteral("Copy")));
        QVERIFY(enabled(QStringLiteral("Select All")) && enabled(QStringLiteral("Run SQL")));
        pane->editor()->selectAll();
        QVERIFY(enabled(QStringLiteral("Copy")) && enabled(QStringLiteral("Cut")));
        QVERIFY(!enabled(QStringLiteral("Undo")));
        QTest::keyClicks(pane->editor(), QStringLiteral("x"));
        QVERIFY(enabled(QStringLiteral("Undo")));
        pane->document()->clear();
        QVERIFY(!enabled(QStringLiteral("Select All")));
        QVERIFY(enabled(QStringLiteral("Find/Replace")));

        // The editor menu's own item opens the window over the empty editor.
        bool fromMenu = false;
        test::whenShown<parser::ui::FindReplaceDialog>([&](parser::ui::FindReplaceDialog *d) {
            fromMenu = d->windowTitle() == QLatin1String("Find/Replace");
            d->close();
        });
        pane->editorMenu()->popup(pane->editor()->mapToGlobal(QPoint(5, 5)));
        QVERIFY(clickThrough(pane->editorMenu(), {QStringLiteral("Find/Replace")}));
        QTRY_VERIFY(fromMenu);

        bool opened = false;
        test::whenShown<parser::ui::FindReplaceDialog>([&](parser::ui::FindReplaceDialog *d) {
            opened = d->windowTitle() == QLatin1String("Find/Replace");
            d->close();
        });
        window->action(QStringLiteral("findreplaceAction"))->trigger();
        QVERIFY(opened);
    }

    void historyDialog()
    {
        SqlPane *pane = showPane();
        ReadWriteFileSingleton::addToSqlHistory(
            sql::HistoryDO(QStringLiteral("10:00"), QStringLiteral("B-conn"), QStringLiteral("select cn from o=one"),
                           QStringLiteral("1 item(s) displayed"), QStringLiteral("Working")));
        ReadWriteFileSingleton::addToSqlHistory(
            sql::HistoryDO(QStringLiteral("10:05"), QStringLiteral("a-conn"), QStringLiteral("select sn from o=two"),
                           QStringLiteral("2 item(s) displayed"), QStringLiteral("Working")));
        const int count = ReadWriteFileSingleton::getSqlHistoryList().size();
        pane->editor()->setPlainText(QStringLiteral("first"));
        bool checked = false;
        test::whenShown<sql::ui::SqlHistoryDialog>([&](sql::ui::SqlHistoryDialog *d) {
            const auto done = qScopeGuard([d] { d->close(); });
            QCOMPARE(d->windowTitle(), QStringLiteral("SQL History"));
            QCOMPARE(d->size(), QSize(910, 641));
            QCOMPARE(d->messageLabel()->text(), QStringLiteral("Displaying %1 statements").arg(count));
            QTableView *table = d->table();
            QCOMPARE(table->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("SQL Text"));
            // Column widths 5, 12, rest, 15 per cent of the table.
            const QList<int> widths = sql::ui::SqlHistoryDialog::columnWidths(1000);
            QCOMPARE(widths, (QList<int>{50, 120, 680, 150}));
            // Sorting by connection name ignores letter case.
            Q_EMIT table->horizontalHeader()->sectionClicked(1);
            QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("a-conn"));
            QCOMPARE(table->model()->index(1, 1).data().toString(), QStringLiteral("B-conn"));
            table->selectRow(1);
            QCOMPARE(d->viewer()->toPlainText(), QStringLiteral("select cn from o=one"));
            d->viewer()->setPlainText(QStringLiteral("select cn from o=edited"));
            d->copyButton()->click();
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("select cn from o=edited"));
            Q_EMIT table->doubleClicked(table->model()->index(1, 0));
            QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("first\nselect cn from o=one"));
            checked = true;
        });
        window->action(QStringLiteral("sqlHistoryAction"))->trigger();
        QTRY_VERIFY(checked);
        pane->editor()->clear();
    }

    // The Time, Connection Name and Results columns show their texts whole (a time stamp, a
    // connection named after its server), however small their share of the width.
    void historyColumnsShowTheirTexts()
    {
        showPane();
        ReadWriteFileSingleton::addToSqlHistory(
            sql::HistoryDO(QStringLiteral("12/28/2026 02:15:33 AM"), QStringLiteral("public Server - 127.0.0.1:389"),
                           QStringLiteral("select cn from ou=People,dc=example,dc=com where uid=user0*"),
                           QStringLiteral("12 item(s) displayed"), QStringLiteral("Working")));
        bool checked = false;
        test::whenShown<sql::ui::SqlHistoryDialog>([&](sql::ui::SqlHistoryDialog *d) {
            const auto done = qScopeGuard([d] { d->close(); });
            QTableView *table = d->table();
            QTRY_VERIFY(table->isVisible());
            for (int column : {0, 1, 3}) {
                const int needed = std::max(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column),
                                            table->horizontalHeader()->sectionSizeHint(column));
                QVERIFY2(table->columnWidth(column) >= needed,
                         qPrintable(QStringLiteral("column %1: %2 of %3").arg(column).arg(table->columnWidth(column)).arg(needed)));
            }
            QVERIFY(table->columnWidth(2) >= table->viewport()->width() / 5);
            QCOMPARE(sql::ui::SqlHistoryDialog::columnWidths(1000, {140, 90, 0, 200}), (QList<int>{140, 120, 540, 200}));
            checked = true;
        });
        window->action(QStringLiteral("sqlHistoryAction"))->trigger();
        QTRY_VERIFY(checked);
    }

    // "SQL History" is no modal window: the command returns with it open, nothing holds the
    // main window or the SQL editor meanwhile, and a double click on a row hands its statement
    // to the editor.
    void historyLeavesTheEditorUsable()
    {
        SqlPane *pane = showPane();
        const QString statement = QStringLiteral("select uid from o=three");
        ReadWriteFileSingleton::addToSqlHistory(sql::HistoryDO(QStringLiteral("11:00"), QStringLiteral("c-conn"),
                                                               statement, QStringLiteral("1 item(s) displayed"),
                                                               QStringLiteral("Working")));
        pane->editor()->clear();
        // A modal window would keep the command waiting in it: it is closed after a while so
        // that the test fails instead of waiting for ever.
        auto returned = std::make_shared<bool>(false);
        QTimer::singleShot(10000, this, [returned] {
            if (!*returned) {
                for (auto *d : test::shownWindows<sql::ui::SqlHistoryDialog>())
                    d->reject();
            }
        });
        window->action(QStringLiteral("sqlHistoryAction"))->trigger();
        *returned = true;
        QPointer<sql::ui::SqlHistoryDialog> dialog = test::shownWindow<sql::ui::SqlHistoryDialog>();
        QVERIFY2(dialog, "the command returned only once the window had closed");
        const auto close = qScopeGuard([dialog] {
            if (dialog)
                dialog->close();
        });
        QCOMPARE(dialog->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());

        pane->editor()->setFocus();
        QTest::keyClicks(pane->editor(), QStringLiteral("typed"));
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("typed"));
        QTableView *table = dialog->table();
        int row = -1;
        for (int r = 0; r < table->model()->rowCount() && row < 0; ++r)
            row = table->model()->index(r, 2).data().toString() == statement ? r : -1;
        QVERIFY(row >= 0);
        table->scrollTo(table->model()->index(row, 2));
        // A double click as the window system delivers it: press, release, double click, release.
        const QPoint cell = table->visualRect(table->model()->index(row, 2)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(pane->editor()->toPlainText(), QStringLiteral("typed\n") + statement);
        QVERIFY(dialog->isVisible());
        // The command again shows the history as it is now, in one window.
        window->action(QStringLiteral("sqlHistoryAction"))->trigger();
        QTRY_VERIFY(!dialog);
        QCOMPARE(test::shownWindows<sql::ui::SqlHistoryDialog>().size(), 1);
        test::shownWindow<sql::ui::SqlHistoryDialog>()->close();
        pane->editor()->clear();
    }

    // No records: the count 0, and "Copy SQL" with an empty preview keeps the clipboard.
    void emptyHistory()
    {
        sql::ui::SqlHistoryDialog dialog(window, {}, nullptr);
        QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("Displaying 0 statements"));
        QCOMPARE(dialog.table()->model()->rowCount(), 0);
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        dialog.copyButton()->click();
        dialog.copySelectedSql();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // Expanding the pane's tree reads the level below; Run with an empty editor opens nothing.
    void treeLevelsAndEmptyRun()
    {
        SqlPane *pane = showPane();
        QTreeWidgetItem *root = pane->entryTree()->topLevelItem(0);
        root->setExpanded(true);
        QTRY_VERIFY_WITH_TIMEOUT(root->childCount() >= 3, 10000);
        QStringList children;
        for (int i = 0; i < root->childCount(); ++i)
            children << root->child(i)->text(0);
        QVERIFY2(children.contains(QStringLiteral("ou=People")), qPrintable(children.join(QLatin1Char('|'))));

        pane->editor()->clear();
        const int tabs = view->tabFolder()->count();
        interaction->clear();
        window->action(QStringLiteral("runSqlAction"))->trigger();
        QCOMPARE(view->tabFolder()->count(), tabs);
        QVERIFY(interaction->told().isEmpty());
    }

    // A refused statement says why, in the engine's own words, on every road that runs it:
    // the SQL pane and a report (the error dialog "SQL Error", "Error Occured" and the
    // reason), the SQL export wizard (its box), and each time one line in the tab's log.
    void refusedStatementSaysWhy_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("select");
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        QTest::newRow("unbalanced") << "select cn from " + people + " where (cn=user1"
                                    << "Unbalanced parentheses in WHERE clause: (cn=user1" << true;
        QTest::newRow("time word on text") << "select cn from " + people + " where description >= currenttimestamp -1 days"
                                           << "Not a correct syntax attribute must be a time attribute description >= "
                                              "currenttimestamp -1 days"
                                           << true;
        QTest::newRow("quoted base") << "select cn from '" + people + "' where cn=*"
                                     << "Invalid DN Syntax: invalid DN \"'" + people
                                            + "'\" in the FROM clause: a search base is written without quotes"
                                     << true;
        QTest::newRow("no DN") << "select cn from notadn where cn=*"
                               << "Invalid DN Syntax: invalid DN \"notadn\" in the FROM clause" << true;
        QTest::newRow("nothing after FROM") << QStringLiteral("select cn from") << sql::JdbcLdapSelect::missingSearchBase
                                            << true;
        QTest::newRow("replace without its attribute")
            << "updatereplace " + people + " set description='new' where cn=user01"
            << "Syntax Error: Where must have description \n Syntax Example: UpdateReplace ou=test SET "
               "description='new value' WHERE description='replace this'"
            << false;
    }
    void refusedStatementSaysWhy()
    {
        QFETCH(QString, statement);
        QFETCH(QString, reason);
        QFETCH(bool, select);
        log::LogListener *log = view->browser()->logListener();
        QVERIFY(log);
        test::RecordingPane logPane;
        log->addToTheListenerList(&logPane);
        const auto unregister = qScopeGuard([&] { log->removeFromTheListnerList(&logPane); });
        log->waitForBackgroundWork();
        QCoreApplication::processEvents();
        const QString logLine = QStringLiteral(" |  Error: ") + reason + QLatin1Char('\n');
        const auto loggedOnce = [&] {
            QTRY_VERIFY2_WITH_TIMEOUT(logPane.text.endsWith(logLine), qPrintable(logPane.text), 5000);
            logPane.text.clear();
        };
        // The details name no class of the program.
        const QString shown = QStringLiteral("SQL Error: Error Occured\n") + reason;

        SqlPane *pane = showPane();
        pane->editor()->setPlainText(statement);
        interaction->clear();
        pane->runSql();
        QCOMPARE(interaction->told(), QStringList{shown});
        loggedOnce();
        pane->editor()->clear();
        if (!select)
            return;

        interaction->clear();
        view->runReport(util::dos::SQLQueryDO(), statement, QStringLiteral("Report"));
        QCOMPARE(interaction->told(), QStringList{shown});
        loggedOnce();

        QTemporaryDir dir;
        std::unique_ptr<sql::ui::SQLExportWizard> wizard(sql::ui::openSqlExportWizard(
            view->browser(), QStringLiteral("SQL Export in CSV Format"), statement, QString(), 0, nullptr));
        wizard->setAttribute(Qt::WA_DeleteOnClose, false);
        wizard->page1()->fileNameCombo()->setEditText(dir.filePath(QStringLiteral("refused.csv")));
        QString title, text;
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        wizard->accept();
        QCOMPARE(title, QStringLiteral("Error occured while creating entry"));
        QCOMPARE(text, reason);
        QVERIFY(wizard->isVisible());
        loggedOnce();
    }

    // A lost connection opens only the reconnect prompt; any other directory error is shown
    // with the result code's text, never dropped.
    void directoryFailures()
    {
        interaction->clear();
        sql::reportStatementFailure(*view->browser(), ldap::LDAPException(91, QStringLiteral("gone")));
        QCOMPARE(interaction->reconnectPrompts(), 1);
        for (const QString &line : interaction->told())
            QVERIFY2(!line.startsWith(QStringLiteral("SQL Error")), qPrintable(line));
        interaction->clear();
        sql::reportStatementFailure(*view->browser(), ldap::LDAPException(32));
        const QStringList told = interaction->told();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("SQL Error: Error Occured")), qPrintable(told.first()));
        QVERIFY2(told.first().contains(QStringLiteral("No Such Object"), Qt::CaseInsensitive), qPrintable(told.first()));

        // A read past the statement's end keeps the fixed syntax texts.
        interaction->clear();
        sql::reportStatementFailure(*view->browser(), std::out_of_range("position 12 past the end"));
        QCOMPARE(interaction->told(), QStringList{QStringLiteral("SQL Error: SQL Syntax Error \nInvalid SQL Statement")});
    }

    // A SELECT in the tree-table layout opens an "SQL Search" result tab; closing it brings
    // the pane back to the front.
    void resultTabClosesToThePane()
    {
        SqlPane *pane = showPane();
        ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), false);
        pane->editor()->setPlainText(QStringLiteral("select cn from ou=People,dc=example,dc=com where uid=user01"));
        const int before = view->tabFolder()->count();
        window->action(QStringLiteral("runSqlAction"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->count(), before + 1, 10000);
        const int result = view->tabFolder()->count() - 1;
        QVERIFY2(view->tabFolder()->tabText(result).contains(QStringLiteral("SQL Search")),
                 qPrintable(view->tabFolder()->tabText(result)));
        view->tabFolder()->setCurrentIndex(result);
        view->closeCurrentTab();
        QCOMPARE(view->tabFolder()->currentWidget(), pane);
        pane->editor()->clear();
    }

    // A statement that fails after one that listed entries: the pane it ran from stays in
    // front (not the earlier result tab beside it), its reason is in the Messages pane, and
    // the status bar holds no count of the earlier statement; in both result layouts.
    void failureLeavesThePaneInFront_data()
    {
        QTest::addColumn<bool>("reportLayout");
        QTest::newRow("tree-table layout") << false;
        QTest::newRow("report layout") << true;
    }
    void failureLeavesThePaneInFront()
    {
        QFETCH(bool, reportLayout);
        SqlPane *pane = showPane();
        ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), reportLayout);
        const auto restore = qScopeGuard([] { ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), false); });
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        pane->editor()->setPlainText(QStringLiteral("select cn from ou=People,dc=example,dc=com where uid=user0*"));
        const int before = view->tabFolder()->count();
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->count(), before + 1, 10000);
        QWidget *listed = view->tabFolder()->widget(before);
        // The tab's own count, once its read has ended, is what the status bar shows.
        QTRY_VERIFY_WITH_TIMEOUT(listed->property("itemsStatus").toString().endsWith(QStringLiteral(" Items")), 10000);
        const QString count = listed->property("itemsStatus").toString();
        QVERIFY2(count != QStringLiteral("0 Items"), qPrintable(count));
        QCOMPARE(window->rightLabel()->text(), count);

        log::LogListener *log = view->browser()->logListener();
        QVERIFY(log);
        test::RecordingPane logPane;
        log->addToTheListenerList(&logPane);
        const auto unregister = qScopeGuard([&] { log->removeFromTheListnerList(&logPane); });
        showPane();
        interaction->clear();
        pane->editor()->setPlainText(QStringLiteral("SELECT cn FROM dc=example,dc=com WHER uid=user01 subtreescope"));
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(interaction->told().size(), 1, 20000);
        const QString reason =
            QStringLiteral("No Such Object: the base \"dc=example,dc=com WHER uid=user01\" in the FROM clause does not exist");
        QVERIFY2(interaction->told().first().contains(reason), qPrintable(interaction->told().first()));
        QTRY_VERIFY2_WITH_TIMEOUT(logPane.text.contains(reason), qPrintable(logPane.text), 5000);
        QCOMPARE(view->tabFolder()->currentWidget(), pane);
        QCOMPARE(view->tabFolder()->count(), before + 1);
        QCOMPARE(view->tabFolder()->widget(before), listed);
        QVERIFY2(!window->rightLabel()->text().contains(QStringLiteral("Item")), qPrintable(window->rightLabel()->text()));
        view->tabFolder()->setCurrentWidget(listed);
        view->closeCurrentTab();
        pane->editor()->clear();
    }

    // A SELECT broken off by Cancel on a frozen server, and one cut by the size limit, say so
    // in both result layouts: in the tab's caption, in the count of the status bar and in its
    // history record. A cancelled run that shows no rows never reads as an empty result, nor
    // as a statement that worked.
    void cutRunsSayWhy_data()
    {
        QTest::addColumn<bool>("reportLayout");
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("historyStatus");
        QTest::newRow("tree layout, cancelled") << false << true << "(0, cancelled)  " << "0 Items - Cancelled"
                                                << "0 item(s) displayed (cancelled)" << "Cancelled";
        QTest::newRow("report layout, cancelled") << true << true << "(0, cancelled)  " << "0 Items - Cancelled"
                                                  << "0 item(s) displayed (cancelled)" << "Cancelled";
        QTest::newRow("tree layout, size limit") << false << false << "(3)  " << "3 Items - Size Limit Exceeded"
                                                 << "3 item(s) displayed" << "Working";
        QTest::newRow("report layout, size limit") << true << false << "(3)  " << "3 Items - Size Limit Exceeded"
                                                   << "3 item(s) displayed" << "Working";
    }
    void cutRunsSayWhy()
    {
        QFETCH(bool, reportLayout);
        QFETCH(bool, frozen);
        QFETCH(QString, caption);
        QFETCH(QString, status);
        QFETCH(QString, results);
        QFETCH(QString, historyStatus);
        // A record in front that the run's own record must come before.
        ReadWriteFileSingleton::addToSqlHistory(sql::HistoryDO({}, {}, QStringLiteral("marker"), {}, {}));
        SqlPane *pane = showPane();
        ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), reportLayout);
        const auto restore = qScopeGuard([] { ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), false); });
        QLineEdit *limit = pane->maxLimitText();
        const QString limitBefore = limit->text();
        const auto restoreLimit = qScopeGuard([&] { limit->setText(limitBefore); });
        limit->setFocus();
        limit->selectAll();
        QTest::keyClicks(limit, frozen ? QStringLiteral("0") : QStringLiteral("3"));
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        pane->editor()->setPlainText(QStringLiteral("select cn from ou=People,dc=example,dc=com"));
        const int before = view->tabFolder()->count();

        std::optional<test::StoppedProcess> stopped;
        if (frozen) {
            stopped.emplace(test::StoppedProcess::fromPidFile(bed.slapd().dir() + QStringLiteral("/slapd.pid")),
                            std::chrono::seconds(60));
            QVERIFY(stopped->stopped());
        }
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->count(), before + 1, 20000);
        QWidget *tab = view->tabFolder()->widget(before);
        const auto closeTab = qScopeGuard([&] {
            if (view->tabFolder()->indexOf(tab) >= 0) {
                view->tabFolder()->setCurrentWidget(tab);
                view->closeCurrentTab();
            }
        });
        if (frozen) {
            // The tree's Cancel is in its tab; the report's in its progress window.
            QPushButton *cancel = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    QList<QWidget *> places{tab};
                    for (QWidget *w : QApplication::topLevelWidgets()) {
                        if (w != window && w->isVisible() && !qobject_cast<QMenu *>(w))
                            places.append(w);
                    }
                    for (QWidget *place : places) {
                        for (QPushButton *button : place->findChildren<QPushButton *>()) {
                            if (button->isVisible() && button->text().trimmed() == QLatin1String("Cancel")) {
                                cancel = button;
                                return true;
                            }
                        }
                    }
                    return false;
                }(),
                20000);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!tab->property("itemsStatus").toString().isEmpty(), 20000);
        stopped.reset();
        const QString shown = view->tabFolder()->tabText(view->tabFolder()->indexOf(tab));
        QVERIFY2(shown.endsWith(caption), qPrintable(shown));
        QCOMPARE(tab->property("itemsStatus").toString(), status);
        QCOMPARE(window->rightLabel()->text(), status);
        QTRY_COMPARE_WITH_TIMEOUT(ReadWriteFileSingleton::getSqlHistoryList().first().getSqlText(),
                                  pane->editor()->toPlainText(), 20000);
        QCOMPARE(ReadWriteFileSingleton::getSqlHistoryList().first().getResults(), results);
        QCOMPARE(ReadWriteFileSingleton::getSqlHistoryList().first().getStatus(), historyStatus);
        pane->editor()->clear();
    }

    // A SELECT whose base does not exist is told with the base of its FROM clause and the
    // part of it that the server found: a typo that made the rest of the statement part of
    // the base shows as such.
    void missingBaseIsNamed_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("reportLayout");
        QTest::addColumn<QString>("told");
        const QString typo = QStringLiteral("SELECT cn FROM ou=People,dc=example,dc=com WERE uid='user01'");
        const QString typoTold =
            "No Such Object: the base \"ou=People,dc=example,dc=com WERE uid='user01'\" in the FROM clause does not exist";
        const QString missing = QStringLiteral("select cn from ou=Nowhere,dc=example,dc=com where uid=user01");
        const QString missingTold = "No Such Object: the base \"ou=Nowhere,dc=example,dc=com\" in the FROM clause does not exist "
                                    "(matched: \"dc=example,dc=com\")";
        QTest::newRow("typo in WHERE") << typo << false << typoTold;
        QTest::newRow("missing unit") << missing << false << missingTold;
        QTest::newRow("typo in WHERE, report layout") << typo << true << typoTold;
        QTest::newRow("missing unit, report layout") << missing << true << missingTold;
    }
    void missingBaseIsNamed()
    {
        QFETCH(QString, statement);
        QFETCH(bool, reportLayout);
        QFETCH(QString, told);
        SqlPane *pane = showPane();
        ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), reportLayout);
        const auto restore = qScopeGuard([] { ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), false); });
        interaction->clear();
        pane->editor()->setPlainText(statement);
        window->action(QStringLiteral("runSqlAction"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(interaction->told().size(), 1, 20000);
        QVERIFY2(interaction->told().first().startsWith(QStringLiteral("Error Occured: ") + told),
                 qPrintable(interaction->told().first()));
        // The sentence is the box's message; its reason and details are the server's, never
        // the sentence again.
        QVERIFY2(interaction->told().first().count(QStringLiteral("in the FROM clause does not exist")) == 1,
                 qPrintable(interaction->told().first()));
        pane->editor()->clear();
    }

    // Every statement run from the pane leaves its history record with what it found, a
    // very long one too.
    void everyPaneRunIsRecorded_data()
    {
        QTest::addColumn<QString>("statement");
        const QString one = QStringLiteral("select cn from ou=People,dc=example,dc=com where uid=user01");
        QString longer = one;
        for (int i = 0; longer.size() < 10000; ++i)
            longer += QStringLiteral(" or uid=nobody%1").arg(i, 5, 10, QLatin1Char('0'));
        QTest::newRow("select") << one;
        QTest::newRow("10,000 characters") << longer;
    }
    void everyPaneRunIsRecorded()
    {
        QFETCH(QString, statement);
        SqlPane *pane = showPane();
        ReadWriteFileSingleton::setReportLayOutForSQL(QStringLiteral("Sql"), false);
        pane->editor()->setPlainText(statement);
        const int before = view->tabFolder()->count();
        window->action(QStringLiteral("runSqlAction"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!ReadWriteFileSingleton::getSqlHistoryList().isEmpty()
                                     && ReadWriteFileSingleton::getSqlHistoryList().first().getSqlText() == statement,
                                 20000);
        const sql::HistoryDO record = ReadWriteFileSingleton::getSqlHistoryList().first();
        QCOMPARE(record.getResults(), QStringLiteral("1 item(s) displayed"));
        QCOMPARE(record.getConnectionName(), QStringLiteral("Sql"));
        QTRY_COMPARE_WITH_TIMEOUT(view->tabFolder()->count(), before + 1, 10000);
        view->tabFolder()->setCurrentIndex(before);
        view->closeCurrentTab();
        pane->editor()->clear();
    }

    // Export ▸ Excel, PDF, LDIF or SQL Delete with the pane in front: the SQL export wizard
    // opens in that format, with the pane's statement.
    void exportCommandsKeepTheirFormat_data()
    {
        QTest::addColumn<int>("format");
        for (int i : {0, 2, 3, 6})
            QTest::newRow(qPrintable(export_::wizards::ExportWizardMember::sqlExportFormats().at(i))) << i;
    }
    void exportCommandsKeepTheirFormat()
    {
        QFETCH(int, format);
        sql::ui::registerSqlExportCommand();
        SqlPane *pane = showPane();
        pane->editor()->setPlainText(QStringLiteral("select cn from ou=People,dc=example,dc=com"));
        QVERIFY(window->openSQLExportDialogFromMainMenu(format));
        sql::ui::SQLExportWizard *wizard = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<sql::ui::SQLExportWizard *>(w); found && found->isVisible())
                wizard = found;
        QVERIFY(wizard);
        const auto close = qScopeGuard([wizard] { wizard->close(); });
        QCOMPARE(wizard->page1()->exportFormat(), export_::wizards::ExportWizardMember::sqlExportFormats().at(format));
        QVERIFY(wizard->page1()->statementField()->toPlainText().startsWith(pane->editor()->toPlainText()));
        pane->editor()->clear();
    }

    // After SQL > SQL the main window still fits a 1024 x 768 screen: the pane's controls
    // scroll instead of raising the window's minimum size (which held 1076 x 1081 before).
    void paneFitsASmallScreen()
    {
        view->tabFolder()->setCurrentIndex(0);
        QApplication::processEvents();
        const QSize before = window->minimumSizeHint().expandedTo(window->layout()->minimumSize());
        SqlPane *pane = showPane();
        QApplication::processEvents();
        const QSize after = window->minimumSizeHint().expandedTo(window->layout()->minimumSize());
        QVERIFY2(after.width() <= std::max(before.width(), 1024) && after.height() <= std::max(before.height(), 700),
                 qPrintable(QStringLiteral("%1 x %2").arg(after.width()).arg(after.height())));
        QVERIFY(pane->minimumSizeHint().width() <= 500 && pane->minimumSizeHint().height() <= 300);
        window->resize(1024, 768);
        QTRY_COMPARE(window->size(), QSize(1024, 768));
        QVERIFY(pane->isVisible());
    }

    // A search base the server's schema cannot read is named with its clause; a base of
    // known attribute types passes.
    void searchBaseAttributeTypesAreChecked()
    {
        const auto schema = view->browser()->getSchemaSingleton();
        QVERIFY(schema);
        QCOMPARE(sql::SqlStatementRunner::searchBaseProblem(QStringLiteral("ou=People,dc=example,dc=com"), schema.get()),
                 QString());
        QCOMPARE(sql::SqlStatementRunner::searchBaseProblem(QStringLiteral("people=x,dc=example,dc=com"), schema.get()),
                 QStringLiteral("Invalid DN Syntax: invalid DN \"people=x,dc=example,dc=com\" in the FROM clause: "
                                "the attribute type \"people\" is unknown"));
    }

    // A report line shown in the tree-table layout: a result tab named after the DN's RDN.
    void reportLineInLdapLayout()
    {
        const QString dn = QStringLiteral("cn=Smith\\, John,ou=People,dc=example,dc=com");
        browser::ui::ReportTable::Input input;
        input.rows << export_::reports::ReportsDO(
            dn, {browser::OmbrelAttribute(QStringLiteral("dn"), dn, false, QStringLiteral("AAACdn"))},
            QStringLiteral("user"), 1);
        browser::ui::ReportTable table(view, input);
        const int before = view->tabFolder()->count();
        QVERIFY(table.showEntryInLdapLayout(0));
        QCOMPARE(view->tabFolder()->count(), before + 1);
        QCOMPARE(view->tabFolder()->tabText(before).trimmed(), QStringLiteral("cn=Smith, John"));
        view->tabFolder()->setCurrentIndex(before);
        view->closeCurrentTab();
        QVERIFY(!table.showEntryInLdapLayout(5));
    }

    // Each entry's own values, one statement after the other; a DN that holds a quote is
    // copied escaped.
    void copyStatementsOfTwoEntries()
    {
        const QStringList dns{QStringLiteral("uid=user01,ou=People,dc=example,dc=com"),
                              QStringLiteral("uid=user02,ou=People,dc=example,dc=com")};
        QApplication::clipboard()->setText(QStringLiteral("before"));
        bool done = false;
        sql::ui::copyStatements(view, view->browser(), dns, sql::StatementCopy::Kind::Update, 0, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        const QString text = QApplication::clipboard()->text();
        const int second = text.indexOf(QStringLiteral("UPDATE uid=user02"));
        QVERIFY2(text.startsWith(QStringLiteral("UPDATE uid=user01,ou=People,dc=example,dc=com SET ")), qPrintable(text));
        QVERIFY(second > 0);
        QVERIFY(text.left(second).contains(QStringLiteral("\nsn='Lovelace'")));
        QVERIFY(text.mid(second).contains(QStringLiteral("\nsn='Kernel'")));
        QVERIFY(text.endsWith(QStringLiteral("\nbasescope\n\n")));

        done = false;
        sql::ui::copyStatements(view, view->browser(), {QStringLiteral("cn=Smith\\, John,ou=People,dc=example,dc=com")},
                                sql::StatementCopy::Kind::Select, 0, [&] { done = true; });
        QVERIFY(done);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("SELECT * FROM cn=Smith\\, John,ou=People,dc=example,dc=com\nbasescope\n\n"));

        // A DN with an apostrophe is copied with it escaped, and nothing is told.
        interaction->clear();
        sql::ui::copyStatements(view, view->browser(), {QStringLiteral("cn=O'Neil,dc=example,dc=com")},
                                sql::StatementCopy::Kind::Delete, 2);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("DELETE FROM cn=O\\27Neil,dc=example,dc=com\nsubtreescope\n\n"));
        QCOMPARE(interaction->told(), QStringList());
    }

    // Each item of the tree's Advanced copy menus, clicked in the menu as a user does, pasted
    // into the SQL pane and run there, does what it says: the Select items show the entry,
    // its children or its subtree; the Delete items delete the entry, only its children (a
    // child that holds entries is refused by the server and kept with them), or the entry
    // with its subtree, deepest first. Read back with ldapsearch.
    void copiedStatementsRun_data()
    {
        QTest::addColumn<QString>("command");  // "Select", "Delete" or "Update"
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("shape");    // leaf, box (two leaves), nest (a leaf and a box)
        QTest::addColumn<QStringList>("gone");  // relative to the target ("." the target itself)
        QTest::addColumn<QStringList>("shown"); // Select: the entries of the result tab
        QTest::newRow("select base") << "Select" << 0 << "box" << QStringList{} << QStringList{"."};
        QTest::newRow("select one level") << "Select" << 1 << "box" << QStringList{} << QStringList{"cn=c1", "cn=c2"};
        QTest::newRow("select subtree") << "Select" << 2 << "box" << QStringList{}
                                        << QStringList{".", "cn=c1", "cn=c2"};
        QTest::newRow("delete base, leaf") << "Delete" << 0 << "leaf" << QStringList{"."} << QStringList{};
        QTest::newRow("delete one level, leaf") << "Delete" << 1 << "leaf" << QStringList{} << QStringList{};
        QTest::newRow("delete subtree, leaf") << "Delete" << 2 << "leaf" << QStringList{"."} << QStringList{};
        QTest::newRow("delete base, container") << "Delete" << 0 << "box" << QStringList{} << QStringList{};
        QTest::newRow("delete one level, container") << "Delete" << 1 << "box" << QStringList{"cn=c1", "cn=c2"}
                                                     << QStringList{};
        QTest::newRow("delete subtree, container") << "Delete" << 2 << "box" << QStringList{".", "cn=c1", "cn=c2"}
                                                   << QStringList{};
        QTest::newRow("delete one level, container in container")
            << "Delete" << 1 << "nest" << QStringList{"cn=n1"} << QStringList{};
        QTest::newRow("delete subtree, container in container")
            << "Delete" << 2 << "nest" << QStringList{".", "cn=n1", "ou=inner", "cn=i1,ou=inner"} << QStringList{};
        // The entry's own values written back to it.
        QTest::newRow("update base, leaf") << "Update" << 0 << "leaf" << QStringList{} << QStringList{};
        QTest::newRow("update base, container") << "Update" << 0 << "box" << QStringList{} << QStringList{};
    }
    void copiedStatementsRun()
    {
        QFETCH(QString, command);
        QFETCH(int, scope);
        QFETCH(QString, shape);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, shown);
        // Every command and scope has targets of its own (openCopiesView).
        QVERIFY(openCopiesView());
        const QString dn = copiesTarget(command, scope, shape);
        const auto relative = [&dn](const QString &r) { return r == QLatin1String(".") ? dn : r + QLatin1Char(',') + dn; };
        const auto exists = [this](const QString &entry) {
            return bed.slapd().ldapsearch({"-b", entry, "-s", "base", "1.1"}).exitCode == 0;
        };
        QStringList subtree{"."};
        if (shape == QLatin1String("box"))
            subtree << "cn=c1" << "cn=c2";
        else if (shape == QLatin1String("nest"))
            subtree << "cn=n1" << "ou=inner" << "cn=i1,ou=inner";

        // The tree's menu on the target, opened with Shift+F10, and the item clicked in it.
        browser::ui::EntryTreeModel *model = copiesView->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(dn).isValid(), 20000);
        QTreeView *tree = copiesView->entryTree();
        tree->setCurrentIndex(model->findDn(dn));
        tree->selectionModel()->select(model->findDn(dn), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        const QString words[] = {QStringLiteral(" this record only - basescope"),
                                 QStringLiteral(" immediate children only - onelevelscope"),
                                 QStringLiteral(" this record and all children - subtreescope")};
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(clickThrough(copiesView->entryTreeMenu(),
                             {"Advanced", "Copy " + command + " Statement", command + words[scope]}));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text() != QLatin1String("before"), 10000);

        // Pasted into the pane and run with its Run button; the confirmation answered Yes.
        SqlPane *pane = copiesView->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setFocus();
        QTest::keyClick(pane->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane->editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->editor()->toPlainText(), QApplication::clipboard()->text());
        QStringList said;
        bool confirmed = false;
        QString outcome;  // the dialog's message pane when last answered
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said << box->text();
                box->done(QMessageBox::Ok);
            }
            auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const char *caption : {"Yes", "Skip All Errors", "Close"}) {
                QPushButton *b = dialog->button(QLatin1String(caption));
                if (b && b->isVisible() && b->isEnabled()) {
                    confirmed = true;
                    outcome = dialog->textPane()->toPlainText();
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        });
        answer.start();
        interaction->clear();
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);

        if (command == QLatin1String("Select")) {
            search::ui::SearchResultTab *tab = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((tab = test::DirectoryTestBed::currentResultTab(QStringLiteral("Copies")))
                                         && tab->isFinished(),
                                     20000);
            QStringList found;
            for (const auto &item : tab->outcome().entries)
                found << item.getDn();
            QStringList expected;
            for (const QString &r : shown)
                expected << relative(r);
            found.sort(Qt::CaseInsensitive);
            expected.sort(Qt::CaseInsensitive);
            QCOMPARE(found, expected);
            QCOMPARE(tab->outcome().error, QString());
            search::ui::SearchResults::closeAll();
            return;
        }
        if (gone.isEmpty() && scope == 1) {
            // A leaf has no children: nothing is found, and that is said.
            QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty() || !interaction->told().isEmpty(), 20000);
            QVERIFY2((said + interaction->told()).join(QLatin1Char('\n')).contains(sql::ui::noRecordText),
                     qPrintable((said + interaction->told()).join(QLatin1Char('\n'))));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(confirmed && !QApplication::activeModalWidget(), 20000);
        }
        for (const QString &r : subtree)
            QVERIFY2(exists(relative(r)) == !gone.contains(r), qPrintable(relative(r)));
        if (command == QLatin1String("Update"))
            QCOMPARE(outcome.trimmed(), QStringLiteral("Successfully updated ") + dn);
    }

    // The copy menus write a DN holding an apostrophe or parentheses escaped ("\27", "\28"):
    // each statement copied from the tree's menu, pasted into the pane and run with its Run
    // button, changes the entry it names, read back with ldapsearch: the Update writes the
    // entry's own values back, the Insert makes the entry (deleted after the copy) again with
    // its values, the Delete takes it.
    void copiedStatementsOfHardDnsRun_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("command");
        const QStringList commands{"Update", "Insert", "Delete"};
        for (const QString &value : hardCopyValues())
            for (int n = 1; n <= 3; ++n)
                QTest::addRow("%s, %s", qPrintable(value), qPrintable(commands.at(n - 1)))
                    << QStringLiteral("cn=%1 %2,ou=Copies,dc=example,dc=com").arg(value).arg(n) << commands.at(n - 1);
    }
    void copiedStatementsOfHardDnsRun()
    {
        QFETCH(QString, dn);
        QFETCH(QString, command);
        QVERIFY(openCopiesView());
        // The entry as ldapsearch reads it: its value lines, sorted (a new entry may list them
        // in another order).
        const auto entryLines = [this, &dn] {
            const auto read = bed.slapd().ldapsearch({"-o", "ldif-wrap=no", "-b", dn, "-s", "base"});
            QStringList lines;
            for (const QString &line : QString::fromUtf8(read.out).split(QLatin1Char('\n')))
                if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                    lines << line;
            lines.sort();
            return read.exitCode == 0 ? lines : QStringList{QStringLiteral("exit %1").arg(read.exitCode)};
        };
        const QStringList before = entryLines();
        QVERIFY2(before.contains(QStringLiteral("description: first")), qPrintable(before.join(QLatin1Char('\n'))));

        browser::ui::EntryTreeModel *model = copiesView->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(dn).isValid(), 20000);
        QTreeView *tree = copiesView->entryTree();
        tree->setCurrentIndex(model->findDn(dn));
        tree->selectionModel()->select(model->findDn(dn), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
        QStringList path{"Advanced", "Copy " + command + " Statement"};
        if (command != QLatin1String("Insert"))
            path << command + QStringLiteral(" this record only - basescope");
        QVERIFY(clickThrough(copiesView->entryTreeMenu(), path));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::clipboard()->text() != QLatin1String("before"), 10000);
        const QString copied = QApplication::clipboard()->text();
        // The DN stands escaped on the statement's first line.
        const QString escaped = dn.contains(QLatin1Char('\'')) ? QStringLiteral("cn=Pat O\\27Brien ") : QStringLiteral("cn=p\\283\\29 ");
        QVERIFY2(copied.section(QLatin1Char('\n'), 0, 0).contains(escaped), qPrintable(copied));
        // What the statement must undo: the entry gone (Insert), its values changed (Update).
        if (command == QLatin1String("Insert")) {
            const auto removed = bed.slapd().ldapmodify("dn: " + dn.toUtf8() + "\nchangetype: delete\n");
            QVERIFY2(removed.exitCode == 0, removed.err.constData());
        } else if (command == QLatin1String("Update")) {
            const auto changed = bed.slapd().ldapmodify("dn: " + dn.toUtf8()
                                                        + "\nchangetype: modify\nreplace: description\ndescription: changed\n");
            QVERIFY2(changed.exitCode == 0, changed.err.constData());
        }

        // Pasted into the pane and run with its Run button; the windows of the run answered.
        SqlPane *pane = copiesView->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setFocus();
        QTest::keyClick(pane->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane->editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->editor()->toPlainText(), copied);
        QStringList said;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said << box->text();
                box->done(QMessageBox::Ok);
            }
            auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const char *caption : {"Yes", "Close"}) {
                QPushButton *b = dialog->button(QLatin1String(caption));
                if (b && b->isVisible() && b->isEnabled()) {
                    said << dialog->textPane()->toPlainText();
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
        });
        answer.start();
        interaction->clear();
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        const QStringList expected = command == QLatin1String("Delete") ? QStringList{QStringLiteral("exit 32")} : before;
        QTRY_VERIFY_WITH_TIMEOUT(entryLines() == expected && !QApplication::activeModalWidget(), 20000);
        const QString told = (said + interaction->told()).join(QLatin1Char('\n'));
        QVERIFY2(!told.contains(QStringLiteral("More values than columns")), qPrintable(told));
        QCOMPARE(entryLines(), expected);
    }

    // After a lost connection every statement of the pane, and a copied Update or Insert
    // statement of the tree, takes the road of every command of the tab: the reconnect prompt,
    // once, and no other word (no warning, no error box, nothing on the clipboard).
    void lostConnectionPromptsOnce_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("copied");  // -1: the statement runs in the pane; else the copy kind
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        QTest::newRow("SELECT") << "select cn from " + people + " where uid=user0*" << -1;
        QTest::newRow("count(*)") << "select count(*) from " + people + " where objectClass=*" << -1;
        QTest::newRow("UPDATE") << "update " + people + " set description='lost' where uid=user02" << -1;
        QTest::newRow("DELETE") << "delete from " + people + " where uid=user03" << -1;
        QTest::newRow("INSERT") << "insert into uid=lost01," + people
                                       + " (objectClass, uid, cn, sn) values (inetOrgPerson, lost01, Lost, One)"
                                << -1;
        QTest::newRow("Copy Update Statement") << "uid=user01," + people << int(sql::StatementCopy::Kind::Update);
        QTest::newRow("Copy Insert Statement") << "uid=user01," + people << int(sql::StatementCopy::Kind::Insert);
    }
    void lostConnectionPromptsOnce()
    {
        QFETCH(QString, statement);
        QFETCH(int, copied);
        if (!lostView) {
            QString error;
            relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
            QVERIFY2(relay->start(&error), qPrintable(error));
            auto session = std::make_shared<ldap::LDAPConnection>();
            session->connect(relay->host(), relay->port());
            session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
            lostView = bed.openDetachedTab(bed.administratorDefinition(QStringLiteral("Lost")), session, QSize(1000, 700));
            QVERIFY(lostView);
            // What a firewall's idle time-out does to the tab's connection.
            relay->reset();
        }
        QStringList boxes;
        QTimer boxWatch;
        boxWatch.setInterval(20);
        connect(&boxWatch, &QTimer::timeout, this, [&boxes] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                    box->done(QMessageBox::Ok);
                }
            }
        });
        boxWatch.start();
        interaction->clear();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        if (copied < 0) {
            SqlPane *pane = lostView->showSQLTab();
            QVERIFY(pane);
            pane->editor()->setPlainText(statement);
            QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
            QVERIFY(run);
            QTest::mouseClick(run, Qt::LeftButton);
        } else {
            bool done = false;
            sql::ui::copyStatements(lostView, lostView->browser(), {statement}, sql::StatementCopy::Kind(copied), 0,
                                    [&done] { done = true; });
            QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(interaction->reconnectPrompts() > 0 || !boxes.isEmpty() || !interaction->told().isEmpty(),
                                 10000);
        QTest::qWait(200);
        QCOMPARE(boxes, QStringList());
        // The prompt's own words, and nothing beside them.
        QCOMPARE(interaction->told(),
                 QStringList{QStringLiteral("Connect Error: The server closed the connection.")});
        QCOMPARE(interaction->reconnectPrompts(), 1);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        search::ui::SearchResults::closeAll();
    }

    // A write run from the pane leaves its line in the Messages pane (and so in the log): an
    // INSERT as an UPDATE does, a refused one with the server's own words. The INSERT's box
    // is wide enough for its title "Insert Record" in a window manager's title bar.
    void paneWritesLeaveTheirLine_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("box");     // the box's title and text; "" for the update's dialog
        QTest::addColumn<QString>("logged");  // the line after the prefix
        QTest::addColumn<QString>("readBack"); // ldapsearch of the entry: the attribute's lines
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        QTest::newRow("insert")
            << "insert into uid=logged01," + people + " (objectClass, uid, cn, sn) values (inetOrgPerson, logged01, Logged, One)"
            << "Insert Record: 1 Record is Added!!" << "Successfully added uid=logged01," + people
            << QStringLiteral("uid: logged01");
        QTest::newRow("insert refused by the schema")
            << "insert into uid=logged02," + people
                   + " (objectClass, uid, cn, sn, seeAlso) values (inetOrgPerson, logged02, Logged, Two, notadn)"
            << QString()
            << "Error: Invalid Attribute Syntax: seeAlso: value #0 invalid per syntax - Entry: uid=logged02," + people
            << QString();
        QTest::newRow("update of an undefined attribute")
            << "update " + people + " set nosuchattr='x' where uid=user07" << QString()
            << "Error: Undefined Attribute Type: nosuchattr: attribute type undefined - Unable to update uid=user07,"
                   + people
            << QStringLiteral("uid: user07");
    }
    void paneWritesLeaveTheirLine()
    {
        QFETCH(QString, statement);
        QFETCH(QString, box);
        QFETCH(QString, logged);
        QFETCH(QString, readBack);
        if (!writerView) {
            writerView = bed.openDetachedTab(bed.administratorDefinition(QStringLiteral("Writer")),
                                             bed.administratorSession(), QSize(1000, 700));
            QVERIFY(writerView);
        }
        // A tab outside the main window has no log of its frame: it gets one here.
        log::LogListener writerLog(QStringLiteral("Writer"), SlapdFixture::rootDn());
        writerView->browser()->setLogListener(&writerLog);
        const auto detach = qScopeGuard([&] { writerView->browser()->setLogListener(nullptr); });
        log::LogListener *log = &writerLog;
        test::RecordingPane logPane;
        log->addToTheListenerList(&logPane);
        const auto unregister = qScopeGuard([&] { log->removeFromTheListnerList(&logPane); });
        log->waitForBackgroundWork();
        QCoreApplication::processEvents();
        logPane.text.clear();

        QStringList boxes;
        int boxWidth = 0, titleWidth = 0;
        QTimer answer;
        answer.setInterval(20);
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << shown->windowTitle() + QStringLiteral(": ") + shown->text();
                boxWidth = shown->width();
                QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
                titleFont.setBold(true);
                titleWidth = QFontMetrics(titleFont).horizontalAdvance(shown->windowTitle());
                QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
            }
            if (auto *dialog = qobject_cast<sql::ui::SqlUpdateReturnDialog *>(QApplication::activeModalWidget())) {
                for (const char *caption : {"Yes", "Skip All Errors", "Close"}) {
                    QPushButton *b = dialog->button(QLatin1String(caption));
                    if (b && b->isVisible() && b->isEnabled()) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                }
            }
        });
        answer.start();
        interaction->clear();
        SqlPane *pane = writerView->showSQLTab();
        QVERIFY(pane);
        pane->editor()->setPlainText(statement);
        QPushButton *run = pane->findChild<QPushButton *>(QStringLiteral("Run"));
        QVERIFY(run);
        QTest::mouseClick(run, Qt::LeftButton);
        const QString line = QStringLiteral(" |  ") + logged + QLatin1Char('\n');
        QTRY_VERIFY2_WITH_TIMEOUT(logPane.text.endsWith(line), qPrintable(logPane.text), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        answer.stop();
        if (!box.isEmpty()) {
            QCOMPARE(boxes, QStringList{box});
            QVERIFY2(boxWidth >= titleWidth + messagebox::ui::ErrorDialog::titleBarRoom,
                     qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(titleWidth)));
        }
        // The directory holds what the statement wrote, and nothing of a refused one.
        const QString dn = statement.startsWith(QLatin1String("insert"))
                               ? statement.section(QLatin1Char(' '), 2, 2)
                               : QStringLiteral("uid=user07,ou=People,dc=example,dc=com");
        const auto found = bed.slapd().ldapsearch({"-b", dn, "-s", "base", "uid"});
        if (readBack.isEmpty())
            QCOMPARE(found.exitCode, 32);
        else
            QVERIFY2(found.out.contains(readBack.toUtf8()), found.out.constData());
        pane->editor()->clear();
    }

    // Close Selected Tab on the SQL tab with typed, unsaved text asks "Are you sure?": Cancel
    // keeps the tab and its text, and so does closing the connection tab or the main window;
    // OK closes the SQL tab.
    void closingDropsTypedSqlOnlyWhenTheUserSaysSo()
    {
        browser::ui::registerBrowserCommands();
        const auto unregister = qScopeGuard([] {
            shell::ui::unregisterCommand(QStringLiteral("closeCurrentTab"));
            shell::ui::unregisterCommand(QStringLiteral("closeAllSearchTabs"));
        });
        SqlPane *pane = showPane();
        QVERIFY(pane);
        pane->document()->clear();
        const QString typed = QStringLiteral("select cn from dc=example,dc=com");
        QTest::keyClicks(pane->editor(), typed);
        QVERIFY(pane->document()->isDirty());
        const auto answer = [](QMessageBox::StandardButton button, QString *asked) {
            test::whenShown<QMessageBox>([button, asked](QMessageBox *box) {
                *asked = box->windowTitle() + QLatin1Char('|') + box->text();
                QTest::mouseClick(box->button(button), Qt::LeftButton);
            });
        };
        const QString question = QStringLiteral("Are you sure?|You have unsaved changes, if you wish to leave and discard the "
                                                "unsaved changes, click OK");
        QPointer<SqlPane> kept(pane);
        QString asked;
        answer(QMessageBox::Cancel, &asked);
        window->action(QStringLiteral("closeCurrentTab"))->trigger();
        QCOMPARE(asked, question);
        QCOMPARE(view->tabFolder()->currentWidget(), pane);
        QCOMPARE(pane->editor()->toPlainText(), typed);

        // The connection tab asks the same before it goes; the main window names the tab.
        asked.clear();
        window->tabFolder()->setCurrentWidget(window->frameOf(view->browser()));
        answer(QMessageBox::Cancel, &asked);
        window->closeSelectedConnectionTab();
        QCOMPARE(asked, question);
        QVERIFY(window->frameOf(view->browser()));
        asked.clear();
        answer(QMessageBox::Cancel, &asked);
        QVERIFY(!window->close());
        QCOMPARE(asked, QStringLiteral("Are you sure?|You have unsaved changes in the SQL of \"Sql\", if you wish to "
                                       "leave and discard the unsaved changes, click OK"));
        QCOMPARE(pane->editor()->toPlainText(), typed);

        asked.clear();
        view->tabFolder()->setCurrentWidget(pane);
        answer(QMessageBox::Ok, &asked);
        window->action(QStringLiteral("closeCurrentTab"))->trigger();
        QCOMPARE(asked, question);
        QCOMPARE(tabsCaptioned(OmbrelBrowserView::sqlCaption), 0);
        QTRY_VERIFY(!kept);
    }

    // Exit (and Close All Connections) with typed SQL in two tabs: one question naming both,
    // and no "Confirm Exit" after its OK. Cancel keeps the window, every tab and every text.
    // (Last: the window goes.)
    void exitAsksOnceNamingTheTabs()
    {
        SqlPane *first = showPane();
        QVERIFY(first);
        QTest::keyClicks(first->editor(), QStringLiteral("select cn from dc=example,dc=com"));
        OmbrelBrowserView *other = bed.openSearchTab(QStringLiteral("Sql Two"));
        QVERIFY(other);
        window->action(QStringLiteral("sqlAction"))->trigger();
        QVERIFY(other->sqlPane());
        QTest::keyClicks(other->sqlPane()->editor(), QStringLiteral("select sn from dc=example,dc=com"));

        QStringList asked;
        int exitAsked = 0;
        QMessageBox::StandardButton button = QMessageBox::Cancel;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()
                    && !box->property("answered").toBool()) {
                    box->setProperty("answered", true);
                    asked.append(box->windowTitle() + QLatin1Char('|') + box->text());
                    QTest::mouseClick(box->button(button), Qt::LeftButton);
                } else if (auto *d = qobject_cast<messagebox::ui::ApplicationExitDialog *>(w); d && d->isVisible()) {
                    ++exitAsked;
                    d->reject();
                }
            }
        });
        poll.start(5);
        const QString question = QStringLiteral("Are you sure?|You have unsaved changes in the SQL of \"Sql\", \"Sql "
                                                "Two\", if you wish to leave and discard the unsaved changes, click OK");
        // Close All Connections asks the same one question; Cancel keeps every tab.
        window->closeAllConnections();
        QCOMPARE(asked, QStringList{question});
        QVERIFY(window->frameOf(view->browser()) && window->frameOf(other->browser()));
        asked.clear();

        QVERIFY(!window->close());
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(exitAsked, 0);
        QVERIFY(window->frameOf(view->browser()));
        QCOMPARE(first->editor()->toPlainText(), QStringLiteral("select cn from dc=example,dc=com"));

        asked.clear();
        button = QMessageBox::Ok;
        QVERIFY(window->close());
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(exitAsked, 0);
    }
};

QTEST_MAIN(tst_SqlPane)
#include "tst_SqlPane.moc"
