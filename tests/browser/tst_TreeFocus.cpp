// test-labels: gui ldap
// Where the keys go, and what stays open, after a command of the entry tree, with the program's
// own boxes: after the box that refuses a rename typed over F2 the next F2 opens the editor
// again; the tree's context menu stays open while the entry right-clicked is read from a server
// that answers late (in the connection's tree and in an SQL result tree); the main window reads
// the entry an SQL Import changed again without coming up over the import window.
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"
#include "LdapRelay.h"
#include "ReadBack.h"
#include "StatementRuns.h"

#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "export/ui/ImportCommands.h"
#include "export/ui/SQLToLdapDialog.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/DialogInteraction.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "progressmonitor/ui/ReadWithProgress.h"
#include "sql/SqlStatementRunner.h"
#include "search/ui/SearchResultTab.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using test::SlapdFixture;

namespace {

const QString base = SlapdFixture::baseDn();

QByteArray data()
{
    return SlapdFixture::baseEntry() + SlapdFixture::organizationalUnits({"Focus"})
           + SlapdFixture::devices({"f1", "f2", "f3", "f4"}, "ou=Focus,dc=example,dc=com");
}

// The visible in-place editor of the tree (nullptr when none is open).
QLineEdit *treeEditor(QTreeView *tree)
{
    for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
        if (e->isVisibleTo(tree))
            return e;
    }
    return nullptr;
}

// The "Reading Entry.." window of a read under way, shown or not yet (nullptr when none).
progressmonitor::ProgressOperation *readingWindow(bool shown)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *read = qobject_cast<progressmonitor::ProgressOperation *>(w);
        if (read && read->windowTitle() == QLatin1String("Reading Entry..") && (!shown || read->isVisible()))
            return read;
    }
    return nullptr;
}

// The windows other than `own` (and the windows it owns) that become active while it lives.
class ActivationRecorder : public QObject
{
public:
    explicit ActivationRecorder(QWidget *own) : m_own(own) { qApp->installEventFilter(this); }
    ~ActivationRecorder() override { qApp->removeEventFilter(this); }
    QStringList activated;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowActivate && w && w->isWindow() && m_own && w != m_own
            && !m_own->isAncestorOf(w))
            activated << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->windowTitle();
        return false;
    }

private:
    QPointer<QWidget> m_own;
};

} // namespace

class tst_TreeFocus : public QObject, public test::EntryTreeDriver, public test::StatementDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *view = nullptr;

    OmbrelBrowserView *drivenView() const override { return view; }
    shell::ui::OmbrelMainAppWindow *drivenWindow() const override
    {
        return &const_cast<test::DirectoryTestBed &>(bed).mainWindow();
    }

    // Right-clicks the row of the index as a user does and returns the menu that opened.
    static QMenu *rightClick(QTreeView *tree, const QModelIndex &index)
    {
        tree->scrollTo(index);
        QWidget *viewport = tree->viewport();
        const QPoint at = tree->visualRect(index).center();
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        QMenu *menu = nullptr;
        static_cast<void>(
            QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 10000));
        return menu;
    }

    // The menu stays open while the entry right-clicked is read, however long past the moment
    // its window would show the read takes; once the menu is closed while a read still goes
    // on, its window shows.
    static void menuStaysOpenWhileRead(QTreeView *tree, const QModelIndex &first, const QModelIndex &second)
    {
        QVERIFY(first.isValid() && second.isValid());
        QElapsedTimer clock;
        clock.start();
        QMenu *menu = rightClick(tree, first);
        QVERIFY(menu);
        QVERIFY(QTest::qWaitFor([] { return readingWindow(false) != nullptr; }, 10000));
        QVERIFY(QTest::qWaitFor([] { return readingWindow(false) == nullptr; }, 30000));
        QVERIFY2(clock.elapsed() > progressmonitor::ReadWithProgress::kShowAfterMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(QApplication::activePopupWidget(), menu);
        QVERIFY(menu->isVisible());
        menu->close();

        menu = rightClick(tree, second);
        QVERIFY(menu);
        QVERIFY(QTest::qWaitFor([] { return readingWindow(false) != nullptr; }, 10000));
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
        QVERIFY(QTest::qWaitFor([] { return readingWindow(true) != nullptr; }, 10000));
        QVERIFY(QTest::qWaitFor([] { return readingWindow(false) == nullptr; }, 30000));
    }

    // The first row of the tree whose text starts with the name, among the rows read already.
    static QModelIndex rowNamed(QTreeView *tree, const QString &name, const QModelIndex &parent = {})
    {
        const QAbstractItemModel *model = tree->model();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            if (row.data().toString().startsWith(name))
                return row;
            if (const QModelIndex below = rowNamed(tree, name, row); below.isValid())
                return below;
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        browser::ui::registerBrowserCommands();
        export_::ui::registerImportCommands();
        messagebox::ui::DialogInteraction::install();
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay->host(), relay->port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        view = bed.openTab(bed.administratorDefinition(QStringLiteral("Focus")), session);
        QVERIFY(view);
        QApplication::setActiveWindow(view->window());
        expand("ou=Focus," + base);
    }
    void cleanup() { relay->delayAnswers(0, 0); }
    void cleanupTestCase()
    {
        if (relay)
            relay->delayAnswers(0, 0);
        bed.finish();
    }

    // A name that is no RDN typed over F2: the box says why; once it is closed the keys go to
    // the tree again, and the next F2 opens the editor.
    void f2AfterTheRefusalBoxOpensTheEditor()
    {
        QTreeView *tree = view->entryTree();
        const QString dn = "cn=f1,ou=Focus," + base;
        click(dn);
        QTRY_VERIFY_WITH_TIMEOUT(!readingWindow(false), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(tree), 5000);
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = treeEditor(tree);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("cn=Smith, John"));
        QString told;
        test::whenShown<QMessageBox>([&told](QMessageBox *box) {
            told = box->text();
            QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
        });
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 10000);
        QVERIFY2(told.contains(QLatin1String("is not a valid RDN")), qPrintable(told));
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<QMessageBox>(), 10000);
        // The window under the box is active again, as a window manager makes it (the
        // offscreen platform has none); the keys go to the widget the window gives them.
        if (!QApplication::activeWindow())
            QApplication::setActiveWindow(tree->window());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(tree), 5000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        editor = treeEditor(tree);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("cn=f1"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!treeEditor(tree));
    }

    // A right-click on an entry whose attributes are not shown yet, on a server that answers
    // late: in the connection's tree and in the result tree of an SQL statement.
    void contextMenuStaysOpenWhileTheEntryIsRead_data()
    {
        QTest::addColumn<bool>("sqlResult");
        QTest::newRow("connection tree") << false;
        QTest::newRow("SQL result tree") << true;
    }
    void contextMenuStaysOpenWhileTheEntryIsRead()
    {
        QFETCH(bool, sqlResult);
        QTreeView *tree = view->entryTree();
        QModelIndex first = item("cn=f2,ou=Focus," + base);
        QModelIndex second = item("cn=f3,ou=Focus," + base);
        if (sqlResult) {
            view->sqlRunner().runSql(QStringLiteral("select cn from ou=Focus,%1 where objectclass='device' subtreescope")
                                         .arg(base),
                                     QStringLiteral("Focus Result"), false, false);
            search::ui::SearchResultTab *tab = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((tab = test::DirectoryTestBed::currentResultTab(QStringLiteral("Focus")))
                                         && tab->isFinished(),
                                     20000);
            tree = tab->tree();
            tree->window()->activateWindow();
            first = rowNamed(tree, QStringLiteral("cn=f2"));
            second = rowNamed(tree, QStringLiteral("cn=f3"));
        }
        relay->delayAnswers(700, 900);
        menuStaysOpenWhileRead(tree, first, second);
        if (sqlResult)
            search::ui::SearchResults::closeAll();
    }

    // An SQL Import that changes the entry the main window shows, on a server that answers late:
    // the main window reads the entry again (its table shows the new value) without any of its
    // windows coming up: the import window stays the active one, with its outcome.
    void sqlImportOutcomeStaysInFront()
    {
        const QString dn = "cn=f4,ou=Focus," + base;
        click(dn);
        browser::ui::AttributeTableView *table = view->attributeTable();
        QTRY_VERIFY_WITH_TIMEOUT(table->entryDn() == dn && !readingWindow(false), 30000);
        const QString file = writeFile(QStringLiteral("describe.sql"),
                                       QStringLiteral("UPDATE %1 SET description='imported' basescope;\n").arg(dn));
        QVERIFY(!file.isEmpty());
        QPointer<export_::ui::SQLToLdapDialog> dialog =
            openImport<export_::ui::SQLToLdapDialog>(QStringLiteral("sqlImportAction"), file);
        QVERIFY(dialog);
        const auto closeDialog = qScopeGuard([&dialog] {
            if (dialog)
                dialog->close();
        });
        // A new window is made active, as a window manager does.
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(dialog->fileCombo(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->startButton()->isVisible() && dialog->table()->rowCount() == 1, 20000);

        ActivationRecorder recorder(dialog);
        relay->delayAnswers(700, 900);
        QSignalSpy ended(dialog.data(), &export_::ui::ImportDialogBase::runEnded);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(ended.wait(60000));
        const auto describes = [table] {
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                if (table->rowAt(r).getAttribute() == QLatin1String("description"))
                    return table->rowAt(r).getValue().value_or(QString()) == QLatin1String("imported");
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(describes() && !readingWindow(false), 30000);
        QCOMPARE(test::ldifValues(bed.slapd().ldapsearch({"-b", dn, "-s", "base", "description"}).out, "description"),
                 QList<QByteArray>{"imported"});
        QVERIFY2(recorder.activated.isEmpty(), qPrintable(recorder.activated.join(',')));
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog.data()));
        QVERIFY(dialog->isVisible());
    }
};

QTEST_MAIN(tst_TreeFocus)
#include "tst_TreeFocus.moc"
