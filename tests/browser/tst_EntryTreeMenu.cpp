// test-labels: gui
// The entry tree's context menu over the server kinds and entry kinds: its items in order
// with their captions and images, the "New Entry" sub-menu, the variant put into the main
// window's Edit menu, and which items the show handler enables for each selected item.
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "util/WorkerPool.h"
#include "util/misc/LdapItem.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::EntryTreeMenu;
using browser::ui::EntryTreeModel;
using browser::ui::OmbrelBrowserView;
using Kind = EntryTreeMenu::ServerKind;

namespace {

// Test-side stand for the four server cases. Data rows carry it as an int and each test casts it
// back with Server(server).
enum class Server { AD, ADAM, EDir, Other };

// Sets at most one of the three server flags; Server::Other leaves them all false, which is how
// the menu is told of a generic server. movesAvailable is independent of the server and stays
// false unless a test passes true.
Kind kindOf(Server server, bool movesAvailable = false)
{
    Kind kind;
    kind.activeDirectory = server == Server::AD;
    kind.adam = server == Server::ADAM;
    kind.eDirectory = server == Server::EDir;
    kind.movesAvailable = movesAvailable;
    return kind;
}

// The top-level captions, "-" for a separator.
QStringList captions(const QMenu *menu)
{
    QStringList list;
    // text() is compared raw, so the expected lists have to keep mnemonic ampersands and trailing
    // blanks, as in "Searc&h" and "Show in Spreadsheet Layout  ".
    for (const QAction *a : menu->actions())
        list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
}

// Looks at the top level alone: an item with a sub-menu counts by its own state, not by that of
// its sub-items. Separators are left out because QAction creates them enabled, so they would
// otherwise show up as empty captions.
QStringList enabledCaptions(const QMenu *menu)
{
    QStringList list;
    for (const QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled())
            list << a->text();
    }
    return list;
}

// Gives null both when no item has the caption and when the item found carries no sub-menu.
QMenu *subMenu(const QMenu *menu, const QString &caption)
{
    const QAction *a = EntryTreeMenu::item(menu, caption);
    return a ? a->menu() : nullptr;
}

// The middle part of the menu that depends on the server kind.
QStringList kindPart(Server server)
{
    // Each list ends with "-", so ownMenu() can join the part to "Export" without adding a
    // separator. The captions differ as well as the length: AD says "Member Of" where the others
    // say "Group Membership", and eDirectory has no nested items at all.
    switch (server) {
    case Server::AD:
        return {"View/Edit Member Of", "View/Edit Members", "-", "View Nested Member Of", "View Nested Members", "-",
                "Reset Password..", "-"};
    case Server::ADAM:
        return {"View/Edit Group Membership", "View/Edit Members", "-", "View Nested Members", "-", "Reset Password..",
                "Edit LDAP userPassword..", "-"};
    case Server::EDir:
        return {"View/Edit Group Membership", "View/Edit Members", "-", "Edit Password..", "-"};
    case Server::Other:
        return {"View/Edit Group Membership", "View/Edit Members", "-", "View Nested Members", "-", "Edit Password..", "-"};
    }
    // Reached only by a value outside the enum; every named case returns above.
    return {};
}

// The expected context menu: a fixed head of 19 entries, the server part, then a fixed tail.
// items() cuts the Edit-menu variant out of this list by position, so a change to the first four
// entries or to the three starting at "Export" must be matched there.
QStringList ownMenu(Server server)
{
    return QStringList{"New Entry", "-", "Searc&h", "-", "Cut", "&Copy", "Paste", "-", "Copy DN", "Copy Entry as Ldif",
                       "-", "Up", "Expand", "-", "Rename", "Delete", "-", "Refresh", "-"}
           + kindPart(server)
           + QStringList{"Export", "Import", "-", "Show in Spreadsheet Layout  ", "-", "Advanced", "-",
                         "Rebind using this Entry", "Connection Settings...", "Configure Operational Attributes", "-",
                         "Prop&erties"};
}

} // namespace

// Each test builds its own view and menu and passes the server kind in by hand, so no directory
// server is needed. The menu never pops up: the enabling tests select an item and emit aboutToShow
// themselves, then read the action states.
class tst_EntryTreeMenu : public QObject
{
    Q_OBJECT

    std::shared_ptr<test::ScriptedInteraction> interaction;

    // A tab without a session whose tree holds a root and one entry of each kind.
    std::unique_ptr<OmbrelBrowserView> makeView(const QString &root)
    {
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Menu"));
        auto view = std::make_unique<OmbrelBrowserView>(browser::OmbrelBrowser::create(definition, nullptr, false, false));
        EntryTreeModel *model = view->entryModel();
        QModelIndex top;
        // Two names are special: "Search Results" makes a search root and "RootDSE" an entry root
        // with an empty base. Any other string is used as the base DN itself.
        if (root == QLatin1String("Search Results"))
            top = model->setSearchRoot({});
        else
            top = model->setRootBase(root == QLatin1String("RootDSE") ? QString() : root);
        // Whatever children the root has at this point go first, so that the tree holds exactly
        // the four entries added below.
        model->removeChildren(top);
        model->setItemData(top, QStringLiteral("AlreadyExpanded"), true);
        const QString base = QStringLiteral("dc=example,dc=com");
        // The third value is "TRUE" for ou=c alone, the one entry whose data rows expect "Expand"
        // to be enabled. It also has no type, while the other three carry the type strings that
        // decide the password and member items.
        model->addChildren(top,
                           {util::misc::LdapItem(base, "cn=u," + base, QStringLiteral("FALSE"), QStringLiteral("user")),
                            util::misc::LdapItem(base, "cn=d," + base, QStringLiteral("FALSE"), QStringLiteral("userDisabled")),
                            util::misc::LdapItem(base, "cn=g," + base, QStringLiteral("FALSE"), QStringLiteral("group")),
                            util::misc::LdapItem(base, "ou=c," + base, QStringLiteral("TRUE"), std::nullopt)},
                           false, std::nullopt);
        return view;
    }

    // Searches the root and its direct children, which is as deep as makeView() builds. Children
    // are found by their name relative to the base, such as "cn=u", not by the full DN. Returns an
    // invalid index if nothing matches.
    static QModelIndex itemNamed(OmbrelBrowserView &view, const QString &text)
    {
        EntryTreeModel *model = view.entryModel();
        const QModelIndex top = model->index(0, 0);
        if (model->text(top) == text)
            return top;
        for (int i = 0; i < model->rowCount(top); ++i) {
            if (model->text(model->index(i, 0, top)) == text)
                return model->index(i, 0, top);
        }
        return {};
    }

    // Replaces any earlier selection, so one item at most is selected afterwards. It leaves the
    // tree's current index alone, which expandAndUp() relies on when it checks where "Up" went.
    static void select(OmbrelBrowserView &view, const QModelIndex &item)
    {
        view.entryTree()->selectionModel()->select(item, QItemSelectionModel::ClearAndSelect);
    }

private Q_SLOTS:
    void initTestCase() { interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording); }
    // Reads a test started in the background (selecting an entry reads it) end before the next
    // test, and before the test logger closes: a worker logging after that would crash it.
    // A selection's table read runs as a job (the worker pool), other window tasks on their own
    // pool: none of them may outlive the test's objects.
    void cleanup()
    {
        util::windowTaskPool().waitForDone();
        util::workerPool().waitForDone();
    }
    void cleanupTestCase()
    {
        // Both pools are drained before the interaction is uninstalled, so no job is still running
        // when it goes away.
        util::windowTaskPool().waitForDone();
        util::workerPool().waitForDone();
        test::ScriptedInteraction::uninstall();
    }

    void items_data()
    {
        QTest::addColumn<int>("server");
        QTest::newRow("Active Directory") << int(Server::AD);
        QTest::newRow("ADAM") << int(Server::ADAM);
        QTest::newRow("eDirectory") << int(Server::EDir);
        QTest::newRow("other") << int(Server::Other);
    }
    // The own menu's items in order, and the Edit-menu variant without "New Entry",
    // "Searc&h", "Export", "Import" and their separators.
    void items()
    {
        QFETCH(int, server);
        const auto view = makeView(QStringLiteral("dc=example,dc=com"));
        // With a null menu argument the context menu is built and returned. The second call below
        // passes a menu instead, and that menu is the one examined.
        QMenu *menu = EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, nullptr, kindOf(Server(server)));
        QCOMPARE(captions(menu), ownMenu(Server(server)));

        QMenu edit;
        EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, &edit, kindOf(Server(server)));
        QStringList expected = ownMenu(Server(server));
        // Drops "New Entry", "-", "Searc&h", "-", so the list now starts at "Cut".
        expected.erase(expected.begin(), expected.begin() + 4);
        // Looked up rather than fixed, because the server part varies in length. On AD it has 8
        // entries, which puts "Export" at 19 + 8 - 4 = 23; on eDirectory it has 5, giving 20.
        const qsizetype exportAt = expected.indexOf(QStringLiteral("Export"));
        // Three entries go: "Export", "Import" and the separator after them.
        expected.erase(expected.begin() + exportAt, expected.begin() + exportAt + 3);
        QCOMPARE(captions(&edit), expected);
        QVERIFY(!captions(&edit).contains(QStringLiteral("New Entry")));
    }

    // Uses AD because "View Nested Member Of" exists in that menu alone. Images are compared as
    // the path held in the action's "image" property, so no picture has to load.
    void images()
    {
        const auto view = makeView(QStringLiteral("dc=example,dc=com"));
        QMenu *menu = EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, nullptr, kindOf(Server::AD));
        // The order here is free, since each item is looked up by caption. An empty path pins an
        // item as having no image; a property that was never set also reads as an empty string.
        const QList<QPair<QString, QString>> expected{
            {"New Entry", "images/New_Entry_16x16.gif"}, {"Searc&h", "images/Search_16x16.gif"},
            {"Cut", "images/Cut_16x16.gif"}, {"&Copy", "images/Copy_16x16.gif"}, {"Paste", "images/Paste_16x16.gif"},
            {"Copy DN", ""}, {"Up", "images/Upl_16x16.gif"}, {"Delete", "images/Delete_16x16.gif"},
            {"Refresh", "images/Referesh_16x16.gif"}, {"View/Edit Member Of", "images/allgroupsentrymemberof.gif"},
            {"View/Edit Members", "images/Groupmanagement_24x32.gif"}, {"View Nested Member Of", "images/groupnested.gif"},
            {"View Nested Members", "images/AllMembers_Nested.gif"}, {"Rebind using this Entry", "images/Bind_16x16.gif"},
            {"Configure Operational Attributes", "images/operational_16x16.gif"}, {"Prop&erties", ""}};
        for (const auto &[caption, path] : expected) {
            const QAction *a = EntryTreeMenu::item(menu, caption);
            // Stops before the pointer is used below, and names the caption that was not found.
            QVERIFY2(a, qPrintable(caption));
            QCOMPARE(a->property("image").toString(), path);
        }
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into separate macro arguments.
        QCOMPARE(captions(subMenu(menu, "Export")),
                 (QStringList{"LDIF Export", "CSV Export", "Excel Export", "Pdf Export", "-", "Update Statements",
                              "Insert Statements", "Delete Statements"}));
        QCOMPARE(captions(subMenu(menu, "Import")), (QStringList{"LDIF Import", "SQL Import"}));
        QCOMPARE(EntryTreeMenu::item(subMenu(menu, "Import"), "SQL Import")->property("image").toString(),
                 QStringLiteral("images/SqlImport_16x16.gif"));
        // Walks the top level only; shortcuts inside the sub-menus are not checked.
        for (const QAction *a : menu->actions())
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
    }

    void newEntryMenu_data()
    {
        QTest::addColumn<int>("server");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Active Directory")
            << int(Server::AD)
            << QStringList{"New User", "New Group", "-", "New Entry like this entry", "New Entry from scratch", "-",
                           "New Container", "New Computer", "New Shared Folder", "New InetOrgPerson", "New Contact"};
        QTest::newRow("ADAM") << int(Server::ADAM)
                              << QStringList{"New User", "New Group", "-", "New Entry like this entry",
                                             "New Entry from scratch", "-", "New LDAP Person",
                                             "New Organizational Person", "New Container", "New InetOrgPerson"};
        // Shared by the two kinds that offer the wizard. They differ only at the end, where
        // eDirectory has "New Nested Group" before "New Group Of URLs".
        const QStringList generic{"New Entry Wizard", "-", "New User", "New Group", "-", "New Entry like this entry",
                                  "New Entry from scratch", "-", "New LDAP Person", "New Organizational Person",
                                  "New Address Book Entry", "-", "New Organization", "New Organizational Unit", "-",
                                  "New Unique Group"};
        // The + binds tighter than <<, so the lists are joined first and the row receives one
        // value for its second column.
        QTest::newRow("eDirectory") << int(Server::EDir) << generic + QStringList{"New Nested Group", "New Group Of URLs"};
        QTest::newRow("other") << int(Server::Other) << generic + QStringList{"New Group Of URLs"};
    }
    void newEntryMenu()
    {
        QFETCH(int, server);
        QFETCH(QStringList, expected);
        const auto view = makeView(QStringLiteral("dc=example,dc=com"));
        QMenu *menu = EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, nullptr, kindOf(Server(server)));
        // Compared without emitting aboutToShow, so the sub-menu has to be filled by
        // setMenuItems() itself.
        QCOMPARE(captions(subMenu(menu, "New Entry")), expected);
    }

    void enabling_data()
    {
        QTest::addColumn<int>("server");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("enabled");

        // The items expected to be enabled even on the RootDSE item and the search-result root,
        // where the entry items are off.
        const QStringList always{"Searc&h", "Export", "Import", "Connection Settings...",
                                 "Configure Operational Attributes"};
        // Builds the expected items for an ordinary entry: 18 common ones plus those for the
        // server and type. An AD group adds "Member Of", "Nested Member Of", "Members" and "Nested
        // Members", making 22; an AD user adds the first two and "Reset Password..", making 21.
        // Items are appended out of menu order, which is fine because enabling() sorts both sides.
        const auto entry = [](Server server, const QString &type, bool cut) {
            QStringList list{"New Entry", "Searc&h", "&Copy", "Paste", "Copy DN", "Copy Entry as Ldif", "Up", "Rename",
                             "Delete", "Refresh", "Export", "Import", "Show in Spreadsheet Layout  ", "Advanced",
                             "Rebind using this Entry", "Connection Settings...", "Configure Operational Attributes",
                             "Prop&erties"};
            if (cut)
                list << "Cut";
            list << (server == Server::AD ? "View/Edit Member Of" : "View/Edit Group Membership");
            if (server == Server::AD)
                list << "View Nested Member Of";
            if (type == QLatin1String("group")) {
                list << "View/Edit Members";
                // eDirectory's menu has no such item, so expecting it there could never match; see
                // kindPart().
                if (server != Server::EDir)
                    list << "View Nested Members";
            }
            // The prefix test also takes in "userDisabled", so a disabled user is expected to get
            // the same items as an enabled one.
            if (type.startsWith(QLatin1String("user"))) {
                list << (server == Server::AD || server == Server::ADAM ? "Reset Password.." : "Edit Password..");
                if (server == Server::ADAM)
                    list << "Edit LDAP userPassword..";
            }
            // "container" is a label of this table only; makeView() gives that entry no type.
            if (type == QLatin1String("container"))
                list << "Expand";
            return list;
        };
        const QList<QPair<const char *, Server>> servers{
            {"Active Directory", Server::AD}, {"ADAM", Server::ADAM}, {"eDirectory", Server::EDir}, {"other", Server::Other}};
        // Six rows for each of the four servers, 24 in all.
        for (const auto &[name, server] : servers) {
            // enabling() leaves movesAvailable false, so "Cut" is expected to stay off on AD and
            // ADAM. enablingSequence() covers AD with it set to true.
            const bool cut = server == Server::EDir || server == Server::Other;
            const QString n = QLatin1String(name);
            // Refresh keeps its state (enabled from creation) on the RootDSE item, and so
            // does ADAM's "Edit LDAP userPassword..", which the node rules leave alone.
            const QStringList kept = server == Server::ADAM ? always + QStringList{"Edit LDAP userPassword.."} : always;
            QTest::newRow(qPrintable(n + " RootDSE")) << int(server) << "RootDSE" << "RootDSE" << kept + QStringList{"Refresh"};
            // Unlike on the RootDSE item, "Refresh" is expected to be off here.
            QTest::newRow(qPrintable(n + " search-result root"))
                << int(server) << "Search Results" << "Search Results" << kept;
            QTest::newRow(qPrintable(n + " user")) << int(server) << "dc=example,dc=com" << "cn=u" << entry(server, "user", cut);
            QTest::newRow(qPrintable(n + " disabled user"))
                << int(server) << "dc=example,dc=com" << "cn=d" << entry(server, "userDisabled", cut);
            QTest::newRow(qPrintable(n + " group")) << int(server) << "dc=example,dc=com" << "cn=g" << entry(server, "group", cut);
            QTest::newRow(qPrintable(n + " container"))
                << int(server) << "dc=example,dc=com" << "ou=c" << entry(server, "container", cut);
        }
    }
    void enabling()
    {
        QFETCH(int, server);
        QFETCH(QString, root);
        QFETCH(QString, selected);
        QFETCH(QStringList, enabled);
        const auto view = makeView(root);
        QMenu *menu = EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, nullptr, kindOf(Server(server)));
        select(*view, itemNamed(*view, selected));
        // Runs the show handler without opening the menu. The selection has to be made first,
        // because the states follow the item selected at this moment.
        Q_EMIT menu->aboutToShow();
        QStringList got = enabledCaptions(menu);
        got.sort();
        enabled.sort();
        QCOMPARE(got, enabled);
    }

    // After RootDSE an ordinary entry enables the entry items again; nothing selected
    // disables everything; Cut follows the directory-integration layer on AD.
    void enablingSequence()
    {
        const auto view = makeView(QStringLiteral("RootDSE"));
        // One menu serves all three steps, so states set for one item are still there when the
        // next is shown. The true argument is what lets "Cut" be enabled on AD.
        QMenu *menu = EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, nullptr, kindOf(Server::AD, true));
        select(*view, itemNamed(*view, "RootDSE"));
        Q_EMIT menu->aboutToShow();
        QVERIFY(!EntryTreeMenu::item(menu, "View Nested Member Of")->isEnabled());
        select(*view, itemNamed(*view, "cn=u"));
        Q_EMIT menu->aboutToShow();
        QVERIFY(EntryTreeMenu::item(menu, "View Nested Member Of")->isEnabled());
        QVERIFY(EntryTreeMenu::item(menu, "Cut")->isEnabled());

        // An empty selection is stricter than RootDSE: even "Connection Settings..." and the other
        // items that stay on there are expected to be off.
        view->entryTree()->selectionModel()->clearSelection();
        Q_EMIT menu->aboutToShow();
        QCOMPARE(enabledCaptions(menu), QStringList());
    }

    // An item whose level was read has "Expand" off; "Up" selects the parent.
    void expandAndUp()
    {
        const auto view = makeView(QStringLiteral("dc=example,dc=com"));
        QMenu *menu = EntryTreeMenu::setMenuItems(*view, view->entryTree(), {}, nullptr, kindOf(Server::Other));
        const QModelIndex container = itemNamed(*view, "ou=c");
        // The only change from the container rows of enabling(), where "Expand" is on; this flag
        // alone must turn it off.
        view->entryModel()->setItemData(container, QStringLiteral("HasEmptyChilds"), false);
        select(*view, container);
        Q_EMIT menu->aboutToShow();
        QVERIFY(!EntryTreeMenu::item(menu, "Expand")->isEnabled());
        EntryTreeMenu::item(menu, "Up")->trigger();
        // Index (0, 0) is the root, the container's parent. The helper select() never sets the
        // current index, so it is "Up" that has to move it here.
        QCOMPARE(view->entryTree()->currentIndex(), view->entryModel()->index(0, 0));
    }
};

// Supplies main() with the application object that the menus and the tree view need. The moc
// include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_EntryTreeMenu)
#include "tst_EntryTreeMenu.moc"
