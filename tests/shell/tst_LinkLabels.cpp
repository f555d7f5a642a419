// test-labels: gui ldap
// Every link of the windows that show links answers a press of the mouse: a window opens, or
// the page or file is handed to the desktop. Each link is found and pressed as a user would
// (a link written with an empty address is drawn as plain text and does nothing). Besides the
// table of named links, a sweep opens every window the main window's commands open and
// presses every link of every label in it (on each of its tabs).
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "UrlRecorder.h"
#include "WindowSweeper.h"

#include "browser/properties/ui/PropertyDialogCommands.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ui/ConnectionCommands.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "export/ui/ImportCommands.h"
#include "export/wizards/ui/ExportWizardHooks.h"
#include "search/ui/SearchCommands.h"
#include "export/ui/LdifToLdapDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/NestedMembershipWindow.h"
#include "groups/ui/UserGroupMemberShip.h"
#include "groups/ui/UserGroupMemberShipCompositeAD.h"
#include "groups/ui/UserGroupMemberShipTabItem.h"
#include "log/LogListener.h"
#include "preferences/ui/AttributesMainPreferences.h"
#include "preferences/ui/MainPreferences.h"
#include "preferences/ui/ValueEditorMainPreferences.h"
#include "search/ui/QuickSearchDialog.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/ui/SQLExportWizard.h"
#include "ScriptedInteraction.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTextDocumentFragment>
#include <QtTest>

#include <functional>
#include <memory>

using namespace ombrel;

namespace {

// Opens the window that shows the link; the window is shown, and closed by the test.
using Opener = std::function<QWidget *()>;

// The visible label of the window whose link reads `text`.
QLabel *linkLabel(QWidget *window, const QString &text)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text().contains(QLatin1Char('>') + text + QStringLiteral("</a>")))
            return label;
    }
    return nullptr;
}

// What a window shows: the visible widgets and their texts. A link whose press changes it
// (a row added or taken away, a field filled) has done its work in the window itself.
QStringList looks(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            text = line->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        out << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + text;
    }
    return out;
}

// The menu items of a menu and its sub-menus (each told that it is about to show, as the
// dynamic ones fill themselves then).
QList<QAction *> itemsOf(QMenu *menu)
{
    QList<QAction *> items;
    QList<QMenu *> menus{menu};
    for (int i = 0; i < menus.size(); ++i) {
        Q_EMIT menus.at(i)->aboutToShow();
        for (QAction *a : menus.at(i)->actions()) {
            if (a->menu())
                menus << a->menu();
            else if (!a->isSeparator() && !a->isCheckable())
                items << a;
        }
    }
    return items;
}

// Commands that end the session or the program, leave it, or change the directory.
const QSet<QString> notSwept{
    QStringLiteral("exitAction"), QStringLiteral("closeCurrentConnectionAction"),
    QStringLiteral("closeAllConnectionAction"), QStringLiteral("reconnectAction"), QStringLiteral("helpAction_2"),
    QStringLiteral("checkForUpdatesAction"), QStringLiteral("closeCurrentTab"), QStringLiteral("closeAllSearchTabs"),
    QStringLiteral("Delete"), QStringLiteral("Delete This Value"), QStringLiteral("Cut"), QStringLiteral("Paste"),
    QStringLiteral("Restore Default Editor")};

// Presses every link of every window that opens while it lives, on each tab of the window,
// then closes the window. A press counts when a window opens, a page or file goes to the
// desktop, the clipboard or the scripted interaction is told something, or the window itself
// changes; a link that is not under the mouse or does nothing is kept in `dead`.
class LinkSweep : public QObject
{
public:
    QStringList pressed;
    QStringList dead;

    LinkSweep(QWidget *keep, test::UrlRecorder &recorder, test::ScriptedInteraction &interaction)
        : m_recorder(recorder), m_interaction(interaction)
    {
        m_before.insert(keep);
        for (QWidget *w : QApplication::topLevelWidgets())
            m_before.insert(w);
        connect(&m_timer, &QTimer::timeout, this, &LinkSweep::visit);
        m_timer.start(10);
    }

    void visit()
    {
        // A window is handled each time it is shown (some windows are kept and shown again).
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (m_before.contains(w) || m_active.contains(w) || !w->isVisible() || qobject_cast<QMenu *>(w))
                continue;
            m_active.insert(w);
            QPointer<QWidget> window(w);
            pressLinksIn(window);
            m_active.remove(w);
            if (!window)
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                dialog->reject();
            if (window)
                window->close();
        }
    }

private:
    void pressLinksIn(const QPointer<QWidget> &window)
    {
        // Pressing a link can rebuild the window's rows: every widget is held by a guard.
        QList<std::pair<QPointer<QTabWidget>, int>> pages{{nullptr, -1}};
        for (QTabWidget *folder : window->findChildren<QTabWidget *>())
            for (int i = 0; i < folder->count(); ++i)
                pages.append({folder, i});
        QSet<QString> seen;
        for (const auto &[folder, index] : pages) {
            if (!window)
                return;
            if (index >= 0) {
                if (!folder)
                    continue;
                folder->setCurrentIndex(index);
                QTest::qWait(20);
                if (!window)
                    return;
            }
            QList<QPointer<QLabel>> labels;
            for (QLabel *label : window->findChildren<QLabel *>())
                labels << label;
            for (const QPointer<QLabel> &label : std::as_const(labels)) {
                if (!window)
                    return;
                // A disabled link (no logged-on user to fill in) is not there to be pressed.
                if (!label || !label->isVisible() || !label->isEnabled() || !label->text().contains(QLatin1String("<a")))
                    continue;
                const QString name = window->windowTitle() + QStringLiteral(": ")
                                     + QTextDocumentFragment::fromHtml(label->text()).toPlainText();
                if (seen.contains(name))
                    continue;
                seen.insert(name);
                press(window, label, name);
            }
        }
    }

    void press(const QPointer<QWidget> &window, QLabel *label, const QString &name)
    {
        const QString untouched = QStringLiteral("clipboard untouched");
        QGuiApplication::clipboard()->setText(untouched);
        m_recorder.urls.clear();
        const qsizetype told = m_interaction.told().size() + m_interaction.asked().size();
        const QStringList before = looks(window);
        test::WindowSweeper sweeper(window);
        if (!test::clickLink(label)) {
            dead << name + QStringLiteral(" (no link under the mouse)");
            return;
        }
        const auto answered = [&] {
            return !window || !window->isVisible() || !sweeper.titles.isEmpty() || !m_recorder.urls.isEmpty()
                   || QGuiApplication::clipboard()->text() != untouched
                   || m_interaction.told().size() + m_interaction.asked().size() != told || looks(window) != before;
        };
        if (QTest::qWaitFor(answered, 10000))
            pressed << name;
        else
            dead << name + QStringLiteral(" (nothing happened)");
        sweeper.sweep();
    }

    test::UrlRecorder &m_recorder;
    test::ScriptedInteraction &m_interaction;
    QSet<QWidget *> m_before;
    QSet<QWidget *> m_active;
    QTimer m_timer;
};

} // namespace

Q_DECLARE_METATYPE(Opener)

class tst_LinkLabels : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    test::UrlRecorder recorder;
    std::unique_ptr<log::LogListener> log;
    // The tab object behind a Member of body shown on its own.
    std::unique_ptr<groups::ui::UserGroupMemberShipTabItem> memberOfTab;

    std::shared_ptr<browser::OmbrelBrowser> browser() const { return bed.browser(); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(bed.start(&error), qPrintable(error));
        singletons::ReadWriteFileSingleton::setValuesCreatedAfter2Release();
        QVERIFY(bed.openTab(bed.definition(QStringLiteral("Links"))));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "openUrl");
        log = std::make_unique<log::LogListener>(QStringLiteral("Links"), QString());
        log->createLogFileSameThread();
        QVERIFY(!log->getFileName().isEmpty());
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        log.reset();
        bed.finish();
    }

    void linkAnswersTheMouse_data()
    {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QString>("link");
        // "window <title>" for a window that opens (a help page's window is titled with the
        // page's title), "page <file name>" for a page or file handed to the desktop,
        // "clipboard" for a copy.
        QTest::addColumn<QString>("expected");

        const Opener preferences = [] { return preferences::ui::MainPreferences::open(nullptr, nullptr, QString()); };
        QTest::newRow("Preferences: Help") << preferences << "Help" << "window Preferences — Ombrel Admin & Reports Help";
        QTest::newRow("Value Editors preferences: Help") << Opener([this]() -> QWidget * {
            auto *window = new preferences::ui::ValueEditorMainPreferences(nullptr, browser());
            window->show();
            return window;
        }) << "Help" << "window Preferences — Ombrel Admin & Reports Help";
        QTest::newRow("Attributes preferences: Help") << Opener([this]() -> QWidget * {
            auto *window = new preferences::ui::AttributesMainPreferences(nullptr, browser());
            window->show();
            return window;
        }) << "Help" << "window Preferences — Ombrel Admin & Reports Help";
        QTest::newRow("Quick Search: Help") << Opener([this]() -> QWidget * {
            auto *window = new search::ui::QuickSearchDialog(browser(), test::SlapdFixture::baseDn(), std::nullopt);
            window->show();
            return window;
        }) << "Help" << "window Searching the directory — Ombrel Admin & Reports Help";

        const Opener sqlPane = [this]() -> QWidget * {
            shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
            window.show();
            window.action(QStringLiteral("sqlAction"))->trigger();
            return &window;
        };
        QTest::newRow("SQL pane: Show SQL Examples") << sqlPane << "Show SQL Examples" << "window SQL pane: SELECT statement examples — Ombrel Admin & Reports Help";
        QTest::newRow("SQL pane: Add To SQL From Attribute List") << sqlPane << "Add To SQL From Attribute List"
                                                                  << "window Select Attributes";

        const Opener sqlExport = [this]() -> QWidget * {
            return sql::ui::openSqlExportWizard(browser(), QString(),
                                                QStringLiteral("select cn,sn from ou=People,") + test::SlapdFixture::baseDn(),
                                                QString(), 0, nullptr);
        };
        QTest::newRow("SQL Export: DateTime Format") << sqlExport << "DateTime Format" << "window Preferences";
        QTest::newRow("SQL Export: Schedule this Export") << sqlExport << "Schedule this Export" << "window Export Scheduler";
        QTest::newRow("SQL Export: View Saved for Scheduling") << sqlExport << "View Saved for Scheduling"
                                                               << "window Saved Tasks";

        QTest::newRow("Ldif Import: Open Log File") << Opener([this]() -> QWidget * {
            auto *window = new export_::ui::LdifToLdapDialog(nullptr, browser(), log.get());
            window->show();
            return window;
        }) << "Open Log File" << "page " + QFileInfo(log->getFileName()).fileName();

        QTest::newRow("Member Of: Specify Group Containers") << Opener([this]() -> QWidget * {
            auto *window = new groups::ui::UserGroupMemberShip(nullptr, browser(), test::SlapdFixture::userDn(),
                                                               std::nullopt, {});
            window->show();
            return window;
        }) << "Specify Group Containers" << "window Specify Group Containers";

        // The membership windows' links, written once without an address.
        const QString user = test::SlapdFixture::userDn();
        const QString group = QStringLiteral("cn=staff,ou=Groups,") + test::SlapdFixture::baseDn();
        const QString nestedMemberOf =
            QStringLiteral("window Member Of (Nested) - List Of All Groups The Entry Is Directly Or Indirectly Member Of ");
        QTest::newRow("Member of (directory with primary groups): View Nested Member Of") << Opener([this, user]() -> QWidget * {
            memberOfTab = std::make_unique<groups::ui::UserGroupMemberShipTabItem>(browser(), user, QStringLiteral("513"));
            auto *window = new groups::ui::UserGroupMemberShipCompositeAD(memberOfTab.get(), nullptr, {});
            window->show();
            return window;
        }) << "View Nested Member Of" << nestedMemberOf;
        QTest::newRow("Members: View Nested Members") << Opener([this, group]() -> QWidget * {
            auto *window = new groups::ui::GroupMemberShipTabItem(browser(), group, nullptr);
            window->show();
            return window;
        }) << "View Nested Members" << "window Members (Nested) - List of All Direct Or Indirect Members";
        const auto nested = [this](groups::ui::NestedMembershipWindow::Kind kind, const QString &dn) {
            return Opener([this, kind, dn]() -> QWidget * {
                auto *window = new groups::ui::NestedMembershipWindow(kind, browser(), dn, std::nullopt, nullptr);
                window->show();
                return window;
            });
        };
        using Kind = groups::ui::NestedMembershipWindow::Kind;
        QTest::newRow("Nested Member Of: Edit Member Of")
            << nested(Kind::MemberOf, user) << "Edit Member Of" << "window Member Of - All Groups the entry is direct member of";
        QTest::newRow("Nested Members: View/Edit Members")
            << nested(Kind::Members, group) << "View/Edit Members" << "window View/Edit Members";
        QTest::newRow("Nested Members: Click to copy as csv")
            << nested(Kind::Members, group) << "Click to copy as csv" << "clipboard";
    }

    void linkAnswersTheMouse()
    {
        QFETCH(Opener, open);
        QFETCH(QString, link);
        QFETCH(QString, expected);

        // As on a machine without a web browser or a desktop opener: help needs neither.
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        QTemporaryDir emptyBin;
        qputenv("PATH", emptyBin.path().toLocal8Bit());

        QPointer<QWidget> window = open();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QLabel *label = nullptr;
        QTRY_VERIFY((label = linkLabel(window, link)));

        recorder.urls.clear();
        const QString untouched = QStringLiteral("clipboard untouched");
        QGuiApplication::clipboard()->setText(untouched);
        const auto copied = [&untouched] { return QGuiApplication::clipboard()->text() != untouched; };
        QStringList seen;
        {
            test::WindowSweeper sweeper(window);
            QVERIFY2(test::clickLink(label), qPrintable(link + QStringLiteral(": no link under the mouse")));
            QTRY_VERIFY_WITH_TIMEOUT(!sweeper.titles.isEmpty() || !recorder.urls.isEmpty() || copied(), 10000);
            sweeper.sweep();
            for (const QString &title : std::as_const(sweeper.titles))
                seen << QStringLiteral("window ") + title;
        }
        for (const QUrl &url : std::as_const(recorder.urls))
            seen << QStringLiteral("page ") + url.fileName();
        if (copied())
            seen << QStringLiteral("clipboard");
        QCOMPARE(seen, QStringList{expected});

        if (window != &bed.mainWindow()) {
            window->close();
            delete window.data();
        }
        memberOfTab.reset();
    }

    // Every window the main window's menus and the entry tree's menu open, every link in it.
    void everyLinkOfTheCommandsWindowsAnswers()
    {
        // The registrations of the program that a window without a display server can take.
        search::ui::registerSearchCommands();
        export_::ui::registerImportCommands();
        sql::ui::registerSqlExportCommand();
        export_::wizards::ui::registerScheduleExportPages();
        connection::ui::registerConnectionCommands();
        browser::ui::registerBrowserCommands();
        browser::properties::ui::registerPropertyDialogs();
        editors::add::ui::registerAttributeDialogs();
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "openUrl");
        const auto unset = qScopeGuard([] {
            for (const char *scheme : {"http", "https"})
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        });

        shell::ui::OmbrelMainAppWindow &window = bed.mainWindow();
        window.resize(1024, 768);
        window.show();
        browser::ui::OmbrelBrowserView *view = bed.openTab(bed.definition(QStringLiteral("Sweep")));
        QVERIFY(view);
        const QModelIndex first = view->entryModel()->index(0, 0, view->entryModel()->index(0, 0));
        QVERIFY(first.isValid());
        const auto select = [&] {
            view->tabFolder()->setCurrentIndex(0);
            view->entryTree()->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
        };

        QList<QAction *> items;
        for (QAction *top : window.menuBar()->actions()) {
            // The catalogue's queries run searches and reports, which show no links.
            if (top->menu() && top->text() != QLatin1String("Predefined Searches") && top->text() != QLatin1String("Reports"))
                items << itemsOf(top->menu());
        }
        select();
        items << itemsOf(view->entryTreeMenu());

        LinkSweep sweep(&window, recorder, bed.interaction());
        for (QAction *a : std::as_const(items)) {
            if (notSwept.contains(a->objectName()) || notSwept.contains(a->text()))
                continue;
            select();
            if (!a->isEnabled())
                continue;
            a->trigger();
            QTest::qWait(50);
            sweep.visit();
        }
        QTest::qWait(300);
        sweep.visit();
        QVERIFY2(sweep.dead.isEmpty(), qPrintable(sweep.dead.join(QLatin1Char('\n'))));
        QVERIFY2(!sweep.pressed.isEmpty(), "no window of the commands showed a link");
        qInfo("links pressed: %s", qPrintable(sweep.pressed.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(tst_LinkLabels)
#include "tst_LinkLabels.moc"
