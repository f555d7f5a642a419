// test-labels: gui ldap
// The window's commands that write, each pressed as a user presses it (the tree's and the
// attribute table's context menus clicked with the mouse, keys into the editors, the
// confirmations answered with their buttons), against slapd bound as a user who may write
// everywhere but under ou=Locked: tree Rename, Delete, Copy and Paste, Cut and Paste, New Entry
// (an organizational unit); the table's Edit of a value, Delete This Value (one value, and
// every value of an attribute), Add Attribute (a typed value, and a value chosen in a Boolean
// cell ended with Enter or with Submit), Add/Remove objectClass; a member added (through the
// picker) and removed in View/Edit Members; a group membership added and removed in View/Edit
// Group Membership; an entry dragged onto another container in the tree (a move, and a copy
// with Ctrl). After each command the whole directory is read back with ldapsearch and
// compared with what it held before: exactly what was chosen changed, nothing else. No value
// reaches a view twice (Qt's warning for an editor the view let go of fails the row). Under ou=Locked the server refuses the same command: the box with the server's reason
// is still open 2 s after the operation's progress window closed, until the user closes it,
// and nothing changed.
#include "AttributeTableDriver.h"
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"
#include "MembershipRows.h"
#include "WriteWatch.h"
#include "NewEntryWizards.h"
#include "RecordingPane.h"
#include "WidgetTexts.h"

#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/LevelLoadOperation.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/properties/ui/PropertyDialogCommands.h"
#include "connection/ConnectionDO.h"
#include "editors/add/ui/AddNewAttributeDialog.h"
#include "editors/add/ui/AddRemoveObjectClassesDialog.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "editors/add/ui/AttributeValueTable.h"
#include "editors/newentry/ui/NewEntry.h"
#include "groups/ui/GroupMemberShipDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/MembershipTable.h"
#include "groups/ui/UserGroupMemberShip.h"
#include "groups/ui/UserGroupMemberShipTabItem.h"
#include "log/LogListener.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/ProgressOperation.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "search/ui/BrowseSearchBase.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/tableeditor/EditorDescription.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::ErrorDialog;
using progressmonitor::EntryOperationWindow;
using singletons::ReadWriteFileSingleton;
using test::Confirmer;
using test::RefusalWatch;
using test::SlapdFixture;
using test::difference;
using test::directoryLines;

namespace {

// The LDIF, the access rules and the rows below spell the suffix out as dc=example,dc=com, while
// full() appends this value. The DNs pressed in the window match the loaded entries as long as
// baseDn() returns that same suffix.
const QString base = SlapdFixture::baseDn();
// The writer's DN is used twice and must be the same in both places: accessRules() grants it write
// access, and initTestCase() binds the tab with it.
const QString writer = SlapdFixture::userDn();

// A backstop far above what a loaded machine needs for a command to end.
constexpr int backstopMs = 20000;

// Turns a DN relative to the suffix into a full one by putting a comma and the base behind it:
// "cn=ren,ou=Open" becomes "cn=ren,ou=Open,dc=example,dc=com". An empty argument would leave a
// leading comma, so callers pass at least one RDN.
QString full(const QString &relative)
{
    return relative + QLatin1Char(',') + base;
}

// The same entries under ou=Open (where the writer may write) and ou=Locked (where the server
// refuses every write): each row acts on its own entries there.
QByteArray data()
{
    // LDIF is loaded from top to bottom, so a parent has to come before its children: the two
    // organizational units are written first, then the entries of the loop below them.
    QByteArray ldif = SlapdFixture::smallTree() + SlapdFixture::organizationalUnits({"Open", "Locked"});
    for (const char *ou : {"Open", "Locked"}) {
        const QByteArray parent = QByteArray("ou=") + ou + ",dc=example,dc=com";
        // One device for each command that moves, copies, renames or deletes an entry, so that no
        // such row finds its subject already changed by another. deviceLines() relies on these
        // entries holding one cn and one objectClass value and nothing more.
        ldif += SlapdFixture::devices({"ren", "del", "cp", "mv", "dnd", "dndc"}, parent);
        // Several rows share this entry, each with its own attribute: description is edited, one
        // of the two l values is deleted, and both ou values go together. The second l value is
        // there so that a delete that took the whole attribute would show up as an extra line in
        // the difference.
        ldif += "dn: cn=val," + parent
                + "\nobjectClass: device\ncn: val\ndescription: before\nl: Here\nl: There\nou: One\nou: Two\n\n";
        ldif += "dn: ou=Dest," + parent + "\nobjectClass: organizationalUnit\nou: Dest\n\n";
        // The schema demands at least one member in a groupOfNames, so the group starts with two.
        // Under ou=Open the rows add user05, remove user03, add user06 and remove user04, which
        // takes the group from two members to three, two, three and back to two, never to none.
        ldif += "dn: cn=grp," + parent + "\nobjectClass: groupOfNames\ncn: grp\n"
                "member: uid=user03,ou=People,dc=example,dc=com\nmember: uid=user04,ou=People,dc=example,dc=com\n\n";
    }
    // Exists under ou=Open alone, for refusalIsLoggedWhole(): the writer has the right to change
    // it, so a seeAlso value that is no DN is refused for its syntax and not for missing rights.
    ldif += "dn: cn=syn,ou=Open,dc=example,dc=com\nobjectClass: device\ncn: syn\n"
            "seeAlso: cn=val,ou=Open,dc=example,dc=com\n\n";
    return ldif;
}

QByteArray accessRules()
{
    // slapd applies the first "access to" clause that matches an entry, so the ou=Locked clause
    // has to stand before the general one. With the two swapped, "access to *" would match entries
    // under ou=Locked as well and the writer could change them. Everyone keeps read access, so the
    // tree can still show the locked entries.
    return "access to dn.subtree=\"ou=Locked,dc=example,dc=com\" by * read\n"
           "access to * by dn.exact=\""
           + writer.toUtf8() + "\" write by * read\n";
}

// Every value of a device entry, as difference() names them.
QStringList deviceLines(const QString &sign, const QString &relativeDn, const QString &cn)
{
    // For "-", "cn=del,ou=Open" and "del" this gives "-cn=del,ou=Open|cn: del" and
    // "-cn=del,ou=Open|objectClass: device". An entry with further attributes would need further
    // lines, since the tests compare the full difference.
    return {sign + relativeDn + QStringLiteral("|cn: ") + cn, sign + relativeDn + QStringLiteral("|objectClass: device")};
}

} // namespace

// One window, one tab and one slapd serve every row. The rows name a command, a subject and an
// argument as text; press() turns them into user input, and the test functions then judge the
// result by reading the directory back. The directory is not reset between rows, so a row under
// ou=Open has to use an entry, attribute or value that no earlier row has consumed. QObject stays
// the first base class because moc requires it.
class tst_WindowWrites : public QObject, public test::AttributeTableDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    // Points at the window that bed hands out by reference, so it is not deleted here. It is null
    // until initTestCase() has run; quiet() compares the visible top-level windows with it.
    shell::ui::OmbrelMainAppWindow *window = nullptr;
    OmbrelBrowserView *view = nullptr;

    // Gives the driver base class the tab to work on. The result is null until initTestCase() has
    // opened the tab, so the driver's clicks belong after that.
    OmbrelBrowserView *drivenView() const override { return view; }

    // Presses the command on the subject (a DN under ou=Open or ou=Locked).
    bool press(const QString &command, const QString &subject, const QString &argument)
    {
        // Commands are recognised by their text, so a name here and the one in a row's first
        // column have to be changed together; an unknown name ends at the last return false. Each
        // && chain stops at the first step that fails. A result of true means that the input was
        // given, not that the write has ended or succeeded: the callers wait for that.
        if (command == QLatin1String("rename, tree menu")) {
            // The tree's editor takes the whole RDN, so the argument is "cn=renamed" and not just
            // "renamed".
            return clickEntry(subject) && pressInTreeMenu({QStringLiteral("Rename")})
                   && typeIntoEditor(tree()->viewport(), argument);
        }
        if (command == QLatin1String("delete, tree menu"))
            return clickEntry(subject) && pressInTreeMenu({QStringLiteral("Delete")});
        // Both entries are given as full DNs. The click on the target between Copy and Paste makes
        // it the selected entry, and so the place where Paste works.
        if (command == QLatin1String("copy and paste, tree menu")) {
            return clickEntry(subject) && pressInTreeMenu({QStringLiteral("Copy")}) && clickEntry(argument)
                   && pressInTreeMenu({QStringLiteral("Paste")});
        }
        if (command == QLatin1String("cut and paste, tree menu")) {
            return clickEntry(subject) && pressInTreeMenu({QStringLiteral("Cut")}) && clickEntry(argument)
                   && pressInTreeMenu({QStringLiteral("Paste")});
        }
        // The prefix covers both drag rows; the word Ctrl in the name decides below between copy
        // and move. The target has to be loaded in the tree already, which the expand() calls in
        // initTestCase() see to for ou=Dest in both places.
        if (command.startsWith(QLatin1String("drag and drop"))) {
            // On the offscreen platform a mouse press, move and release from the entry to the
            // target drop nothing (no drag is carried there): the tree's own drag data for the
            // entry is dropped on the target's item through the tree's drop handling, with the
            // action a plain drag (a move) or one with Ctrl (a copy) ends with.
            if (!clickEntry(subject) || !model()->findDn(argument).isValid())
                return false;
            const bool copy = command.contains(QLatin1String("Ctrl"));
            // mimeData() hands its caller a new object, hence the unique_ptr. It has to outlive
            // the drop, which is given the bare pointer.
            std::unique_ptr<QMimeData> dragged(model()->mimeData({model()->findDn(subject)}));
            // The tree starts its own move or copy and tells the view to remove no rows, so the
            // drop is not accepted: the directory read back decides.
            const test::DropAnswer answer =
                test::dropOnItem(tree(), model()->findDn(argument), dragged.get(), Qt::CopyAction | Qt::MoveAction,
                                 copy ? Qt::ControlModifier : Qt::NoModifier);
            if (!answer.taken) {
                qWarning("drag and drop: the tree refuses the drop on %s", qPrintable(argument));
                return false;
            }
            return true;
        }
        // The table row is found by attribute and present value. Under ou=Open the value is
        // "after" once the row has run, so this command works once per directory; under ou=Locked
        // it stays "before".
        if (command == QLatin1String("value change, table Edit")) {
            return clickEntry(subject)
                   && pressInTableMenu(QStringLiteral("description"), QStringLiteral("before"), QStringLiteral("Edit"))
                   && typeIntoEditor(table()->viewport(), argument);
        }
        // The cell is looked up by the seeAlso value that data() gives cn=syn, written out in
        // full. A change to that value there has to be made here too.
        if (command == QLatin1String("seeAlso change, table Edit")) {
            return clickEntry(subject)
                   && pressInTableMenu(QStringLiteral("seeAlso"), full(QStringLiteral("cn=val,ou=Open")),
                                       QStringLiteral("Edit"))
                   && typeIntoEditor(table()->viewport(), argument);
        }
        if (command == QLatin1String("value delete, table menu")) {
            return clickEntry(subject)
                   && pressInTableMenu(QStringLiteral("l"), argument, QStringLiteral("Delete This Value"));
        }
        if (command == QLatin1String("attribute delete, table menu")) {
            // Every value of the attribute selected: the attribute goes.
            const QStringList values = argument.split(QLatin1Char(','));
            // For "One,Two" the menu is opened on the value "One", and mid(1) passes the rest,
            // here "Two", as further rows to select. With a single value the extra list is empty.
            return clickEntry(subject)
                   && pressInTableMenu(QStringLiteral("ou"), values.first(), QStringLiteral("Delete This Value"),
                                       values.mid(1));
        }
        if (command == QLatin1String("member add, View/Edit Members")) {
            if (!clickEntry(subject) || !pressInTreeMenu({QStringLiteral("View/Edit Members")}))
                return false;
            groups::ui::GroupMemberShipTabItem *members = nullptr;
            // The window can be on the screen before its tab and its button are ready, so the wait
            // goes on until the button reads "Add". The last poll leaves members set for the click
            // further down.
            if (!QTest::qWaitFor(
                    [&] {
                        auto *dialog = test::shownWindow<groups::ui::GroupMemberShipDialog>();
                        members = dialog ? dialog->tabItem() : nullptr;
                        return members && members->button()->text() == QLatin1String("Add");
                    },
                    backstopMs))
                return false;
            // The picker blocks in its own loop: it is driven from there, its entry under
            // ou=People clicked and OK pressed.
            bool picked = false;
            // For "uid=user05,ou=People,dc=example,dc=com" the second part, "ou=People", is the
            // level to open in the picker, and the first, "uid=user05", is the entry to choose in
            // it. This fits members that lie directly under a child of the picker's first root
            // item.
            const QString level = argument.section(QLatin1Char(','), 1, 1);
            const QString name = argument.section(QLatin1Char(','), 0, 0);
            // The callback has to be set up before the Add button is clicked, because that click
            // does not return until the picker has closed. It can hold local variables by
            // reference since this function is still waiting in the click while it runs.
            test::whenShown<search::ui::BrowseSearchBase>([&](search::ui::BrowseSearchBase *picker) {
                // Each early return below would leave the picker open and the click on Add blocked
                // forever. The guard rejects a picker that is still visible on the way out; after
                // a successful OK it is hidden already and is left alone.
                const auto cancel = qScopeGuard([picker] {
                    if (picker->isVisible())
                        picker->reject();
                });
                QTreeWidget *tree = picker->tree();
                const auto click = [tree](QTreeWidgetItem *item) {
                    // visualItemRect() is in viewport coordinates, so an item outside the visible
                    // part has to be scrolled in first or the click would miss it.
                    tree->scrollToItem(item);
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                };
                if (!QTest::qWaitFor([&] { return !picker->isLoading() && tree->topLevelItemCount() > 0; }, backstopMs))
                    return;
                QTreeWidgetItem *parent = test::childNamed(tree->topLevelItem(0), level);
                if (!parent)
                    return;
                click(parent);
                // The Right key expands the current item, which the click before it has just set.
                // The children may be loaded only then, so the search for the name waits until the
                // loading has ended and the item is expanded.
                QTest::keyClick(tree, Qt::Key_Right);
                if (!QTest::qWaitFor([&] { return !picker->isLoading() && parent->isExpanded(); }, backstopMs))
                    return;
                QTreeWidgetItem *item = test::childNamed(parent, name);
                if (!item)
                    return;
                click(item);
                // Set before OK is pressed: it records that the entry was found and clicked.
                // Whether the member was written is judged by the caller from the directory.
                picked = true;
                QTest::mouseClick(picker->okButton(), Qt::LeftButton);
            });
            QTest::mouseClick(members->button(), Qt::LeftButton);
            if (!picked)
                qWarning("member add: %s not picked", qPrintable(argument));
            return picked;
        }
        if (command == QLatin1String("member remove, View/Edit Members")) {
            if (!clickEntry(subject) || !pressInTreeMenu({QStringLiteral("View/Edit Members")}))
                return false;
            // The table is fetched through a function and not passed as a pointer, because the
            // members window may not be up yet when the menu entry has just been pressed. Null
            // stands for "not there yet".
            return test::clickActionOfRow(
                [] {
                    auto *dialog = test::shownWindow<groups::ui::GroupMemberShipDialog>();
                    return dialog ? dialog->tabItem()->table() : nullptr;
                },
                argument);
        }
        if (command.startsWith(QLatin1String("member-of "))) {
            // The entry is the member (argument); the group the row acts on is the subject.
            const bool add = command.startsWith(QLatin1String("member-of add"));
            // initTestCase() opens the base, ou=Open and ou=Locked but not the level of the users.
            // section(',', 1) drops the first RDN, so for user06 this expands
            // "ou=People,dc=example,dc=com" before the user's entry is clicked.
            if (!expand(argument.section(QLatin1Char(','), 1)) || !clickEntry(argument)
                || !pressInTreeMenu({QStringLiteral("View/Edit Group Membership")}))
                return false;
            // The group is looked for in the bottom table when a membership is added and in the
            // top one when it is removed. The lambda needs its written return type: nullptr and a
            // table pointer in two return statements would not deduce to one type.
            return test::clickActionOfRow(
                [add]() -> groups::ui::MembershipTable * {
                    auto *window = test::shownWindow<groups::ui::UserGroupMemberShip>();
                    if (!window || !window->tabItem())
                        return nullptr;
                    return add ? window->tabItem()->bottomTableViewer.data() : window->tabItem()->topTableViewer.data();
                },
                subject);
        }
        if (command.startsWith(QLatin1String("Add Attribute, table menu"))) {
            // The argument is split at its first equals sign: "serialNumber=SN-1" gives the
            // attribute "serialNumber" and the value "SN-1". The value part runs to the end, so it
            // may itself contain an equals sign.
            const QString attribute = argument.section(QLatin1Char('='), 0, 0);
            const QString value = argument.section(QLatin1Char('='), 1);
            // The menu is opened on the entry's naming value, which is certain to be in the table.
            // For "cn=val,ou=Open,..." the first RDN is "cn=val", and mid(3) cuts off "cn=" to
            // leave "val"; a subject named by a longer attribute type would need another offset.
            if (!clickEntry(subject)
                || !pressInTableMenu(QStringLiteral("cn"), subject.section(QLatin1Char(','), 0, 0).mid(3),
                                     QStringLiteral("Add Attribute"))) {
                qWarning("Add Attribute: not in the table's menu");
                return false;
            }
            editors::add::ui::AddNewAttributeDialog *dialog = nullptr;
            QListWidgetItem *item = nullptr;
            // Window and list item are looked up afresh at each poll, because the window may show
            // before its list is filled. The wait ends when the exact attribute name is in the
            // list, so dialog and item are both set after it.
            if (!QTest::qWaitFor(
                    [&] {
                        dialog = test::shownWindow<editors::add::ui::AddNewAttributeDialog>();
                        const auto found = dialog ? dialog->availableList()->findItems(attribute, Qt::MatchExactly)
                                                  : QList<QListWidgetItem *>();
                        item = found.isEmpty() ? nullptr : found.first();
                        return item != nullptr;
                    },
                    backstopMs)) {
                // The number tells two failures apart: 0 means that the window never came, 1 that
                // it came but its list did not hold the attribute.
                qWarning("Add Attribute: no window with %s (%d windows)", qPrintable(attribute), int(dialog != nullptr));
                return false;
            }
            QListWidget *available = dialog->availableList();
            available->scrollToItem(item);
            QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(item).center());
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
            QTableView *values = dialog->valueTable();
            auto *rows = editors::add::ui::AttributeValueTable::modelOf(values);
            int row = -1;
            // The values page is searched for the chosen attribute, since its row number depends
            // on what else the table lists. A null model skips the loop and leaves row at -1,
            // which is reported below as a missing row.
            for (int r = 0; rows && r < rows->rowCount(); ++r) {
                if (rows->row(r).attribute == attribute)
                    row = r;
            }
            if (row < 0) {
                qWarning("Add Attribute: no value row");
                return false;
            }
            const QModelIndex valueCell = values->model()->index(row, 1);
            // visualRect() is empty while the cell is not laid out or not shown. Clicking the
            // centre of such a rectangle would not reach the cell, so the page has to be visible
            // first.
            if (!QTest::qWaitFor([&] { return values->isVisible() && !values->visualRect(valueCell).isEmpty(); },
                                 backstopMs)) {
                qWarning("Add Attribute: the values page did not show");
                return false;
            }
            const QRect cell = values->visualRect(valueCell);
            // The cell is clicked, then F2 opens its editor.
            QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::keyClick(values, Qt::Key_F2);
            if (command.contains(QLatin1String("Boolean cell"))) {
                // The list's entry is chosen by its first letter; Enter ends the edit.
                QComboBox *choice = nullptr;
                // The list is created when the edit starts, so it is looked for until it is
                // visible and has the focus. Keys sent earlier could be lost.
                if (!QTest::qWaitFor(
                        [&] {
                            choice = values->viewport()->findChild<QComboBox *>();
                            return choice && choice->isVisible() && choice->hasFocus();
                        },
                        backstopMs)) {
                    qWarning("Add Attribute: no list in the cell");
                    return false;
                }
                // One letter is enough, as the two values differ in the first: "T" for TRUE and
                // "F" for FALSE.
                QTest::keyClicks(choice, value.left(1));
                // Without Enter the cell is still being edited when Submit is clicked below, so
                // the value has to reach the table through the end of the edit that Submit brings
                // about. That is the second of the two Boolean rows.
                if (command.endsWith(QLatin1String("Enter")))
                    QTest::keyClick(choice, Qt::Key_Return);
            } else if (!typeIntoEditor(values->viewport(), value, false)) {
                qWarning("Add Attribute: no editor");
                return false;
            }
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
            return true;
        }
        if (command == QLatin1String("new entry, New Organizational Unit")) {
            using editors::newentry::ui::NewEntry;
            if (!clickEntry(subject)
                || !pressInTreeMenu({QStringLiteral("New Entry"), QStringLiteral("New Organizational Unit")}))
                return false;
            NewEntry *wizard = nullptr;
            // The wizard has to be idle and on its name page before anything is typed. Waiting for
            // the window alone would let the keys arrive while it is still busy.
            if (!QTest::qWaitFor(
                    [&] {
                        wizard = test::shownWindow<NewEntry>();
                        return wizard && !wizard->busy() && wizard->page() == NewEntry::Page::DistinguishedName;
                    },
                    backstopMs)) {
                qWarning("New Entry: no name page");
                return false;
            }
            // The field takes the bare value, so the argument is "Fresh" and the new entry is
            // named "ou=Fresh". The subject is the parent, ou=Dest, and not the entry that is
            // made.
            QLineEdit *name = wizard->rdnValueText(0);
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClicks(name, argument);
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
            // Next may start work that runs on after the click. Finish is pressed only when the
            // wizard is idle again and has reached the attribute page.
            if (!QTest::qWaitFor([&] { return !wizard->busy() && wizard->page() == NewEntry::Page::Attributes; },
                                 backstopMs)) {
                qWarning("New Entry: no attribute page");
                return false;
            }
            QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
            return true;
        }
        if (command == QLatin1String("object class add, table menu")) {
            using editors::add::ui::AddRemoveObjectClassesDialog;
            // As with Add Attribute, the menu is opened on the naming value: "cn=val,..." gives
            // "val".
            if (!clickEntry(subject)
                || !pressInTableMenu(QStringLiteral("cn"), subject.section(QLatin1Char(','), 0, 0).mid(3),
                                     QStringLiteral("Add/Remove objectClass")))
                return false;
            AddRemoveObjectClassesDialog *dialog = nullptr;
            QListWidgetItem *item = nullptr;
            if (!QTest::qWaitFor(
                    [&] {
                        dialog = test::shownWindow<AddRemoveObjectClassesDialog>();
                        const auto found = dialog ? dialog->availableList()->findItems(argument, Qt::MatchExactly)
                                                  : QList<QListWidgetItem *>();
                        item = found.isEmpty() ? nullptr : found.first();
                        return item != nullptr;
                    },
                    backstopMs))
                return false;
            QListWidget *available = dialog->availableList();
            available->scrollToItem(item);
            QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, available->visualItemRect(item).center());
            // The class first has to be moved to the list on the right; OK then applies the new
            // set of classes.
            QTest::mouseClick(dialog->moveRightButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            return true;
        }
        return false;
    }

    // Closes the windows a command opened and leaves open (the members window).
    static void closeCommandWindows()
    {
        // Also called from cleanup(), as a row that fails returns from its test function before
        // its own call. Kinds of window that are not open give an empty list, so calling it twice
        // does no harm.
        for (auto *dialog : test::shownWindows<groups::ui::GroupMemberShipDialog>())
            dialog->close();
        for (auto *dialog : test::shownWindows<groups::ui::UserGroupMemberShip>())
            dialog->close();
        for (auto *dialog : test::shownWindows<editors::add::ui::AddNewAttributeDialog>())
            dialog->close();
        for (auto *dialog : test::shownWindows<editors::add::ui::AddRemoveObjectClassesDialog>())
            dialog->close();
        test::closeNewEntryWizards();
    }

    // No operation of the tab runs and no window but the main window shows.
    bool quiet() const
    {
        // Menus are left out of the count, so one that is still visible does not hold up a row.
        // Any other visible top-level window does, which is why the command windows are closed
        // before the wait for this.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != window && w->isVisible() && !qobject_cast<QMenu *>(w))
                return false;
        }
        // A level load or an entry read still running could change the tree or the table under the
        // next row's clicks.
        return !view->runningLevelLoad() && !view->runningEntryRead();
    }

private Q_SLOTS:
    void initTestCase()
    {
        SlapdFixture::Options options;
        // The entries and the access rules are part of the options that slapd is started with, so
        // they have to be filled in before the bed starts.
        options.data = data();
        options.accessRules = accessRules();
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        // The program's own boxes answer, as in the running program.
        messagebox::ui::DialogInteraction::install();
        browser::ui::registerBrowserCommands();
        browser::properties::ui::registerPropertyDialogs();
        editors::add::ui::registerAttributeDialogs();
        // Both confirmations are switched on so that the delete commands ask first; the Confirmer
        // in each test gives the answer.
        ReadWriteFileSingleton::preferences().confirmDelete = true;
        ReadWriteFileSingleton::preferences().confirmDeleteAttribute = true;
        ReadWriteFileSingleton::preferences().enableDragNDrop = true;
        // The organization's name is edited with the Boolean list, for a cell whose editor
        // ends its edit itself.
        ReadWriteFileSingleton::preferences().attributeEditors.insert(
            QStringLiteral("o"), util::tableeditor::EditorDescription(QStringLiteral("o"), QString(),
                                                                      QStringLiteral("Boolean Editor"), true));
        window = &bed.mainWindow();
        // The fields start from the administrator's bind and are then given the writer's DN and
        // password. The access rules name exactly this DN, so both the writes under ou=Open and
        // the refusals under ou=Locked depend on the replacement.
        auto fields = bed.fields(QStringLiteral("Writes"), test::DirectoryTestBed::Bind::Administrator);
        fields.bindDN = writer;
        fields.password = SlapdFixture::userPassword();
        view = bed.openTab(bed.definition(fields));
        QVERIFY(view);
        // The base is expanded before its children because their items are not in the tree until
        // it has been. With ou=Open and ou=Locked open as well, the rows can click their subjects
        // at once.
        QVERIFY(expand(base));
        for (const char *ou : {"ou=Open", "ou=Locked"})
            QVERIFY2(expand(full(QLatin1String(ou))), ou);
    }
    void init()
    {
        // An editor's value is handed to the view once, while the view still holds the editor.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("called with an editor that does not belong")));
    }
    void cleanup()
    {
        // Runs after failed rows too, so windows left open by one row do not disturb the next. The
        // wait that follows also lets running loads end.
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
    }
    void cleanupTestCase()
    {
        // Cleared while the bed is still up; bed.finish() comes last because the window and the
        // server belong to it.
        progressmonitor::TreeOperations::clear();
        bed.finish();
    }

    void commandWritesWhatWasChosen_data()
    {
        // The order of the rows counts, as they work on one directory that keeps its changes.
        // refusalStaysOnTheScreen() uses the same rows, where the subjects stay as data() made
        // them. The command column is what press() compares, while the row's own name is for the
        // report.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("subject");   // under ou=<place>
        QTest::addColumn<QString>("argument");  // the new name, value or target (under ou=<place>)
        QTest::addColumn<QStringList>("changed");  // under ou=Open; nothing changes under ou=Locked

        // A rename changes the naming value along with the DN, so the old entry's two lines vanish
        // and two new ones appear with cn: renamed.
        QTest::newRow("rename, tree menu")
            << QStringLiteral("rename, tree menu") << QStringLiteral("cn=ren") << QStringLiteral("cn=renamed")
            << deviceLines(QStringLiteral("-"), QStringLiteral("cn=ren,ou=Open"), QStringLiteral("ren"))
                   + deviceLines(QStringLiteral("+"), QStringLiteral("cn=renamed,ou=Open"), QStringLiteral("renamed"));
        // The argument is empty because Delete needs no target; press() does not look at it for
        // this command.
        QTest::newRow("delete, tree menu")
            << QStringLiteral("delete, tree menu") << QStringLiteral("cn=del") << QString()
            << deviceLines(QStringLiteral("-"), QStringLiteral("cn=del,ou=Open"), QStringLiteral("del"));
        // There are lines with a plus sign only: the source has to be untouched after a copy, and
        // a missing source would add lines with a minus sign and fail the row.
        QTest::newRow("copy and paste, tree menu")
            << QStringLiteral("copy and paste, tree menu") << QStringLiteral("cn=cp") << QStringLiteral("ou=Dest")
            << deviceLines(QStringLiteral("+"), QStringLiteral("cn=cp,ou=Dest,ou=Open"), QStringLiteral("cp"));
        QTest::newRow("value change, table Edit")
            << QStringLiteral("value change, table Edit") << QStringLiteral("cn=val") << QStringLiteral("after")
            << QStringList{QStringLiteral("+cn=val,ou=Open|description: after"),
                           QStringLiteral("-cn=val,ou=Open|description: before")};
        QTest::newRow("value delete, table menu")
            << QStringLiteral("value delete, table menu") << QStringLiteral("cn=val") << QStringLiteral("There")
            << QStringList{QStringLiteral("-cn=val,ou=Open|l: There")};
        QTest::newRow("attribute delete, table menu")
            << QStringLiteral("attribute delete, table menu") << QStringLiteral("cn=val") << QStringLiteral("One,Two")
            << QStringList{QStringLiteral("-cn=val,ou=Open|ou: One"), QStringLiteral("-cn=val,ou=Open|ou: Two")};
        QTest::newRow("Add Attribute, table menu")
            << QStringLiteral("Add Attribute, table menu") << QStringLiteral("cn=val")
            << QStringLiteral("serialNumber=SN-1")
            << QStringList{QStringLiteral("+cn=val,ou=Open|serialNumber: SN-1")};
        // Each row adds its own value to the same entry.
        for (const auto &[end, value] : {std::pair{"Enter", "TRUE"}, std::pair{"Submit with the list open", "FALSE"}}) {
            // press() reads the name in parts: the beginning leads to Add Attribute, "Boolean
            // cell" to the list in the cell, and the ending "Enter" to the Return key. The second
            // row leaves TRUE in place and adds FALSE beside it, so its difference is a single
            // line.
            const QString command = QStringLiteral("Add Attribute, table menu, Boolean cell, ") + QLatin1String(end);
            QTest::newRow(qPrintable(command))
                << command << QStringLiteral("cn=val") << QStringLiteral("o=") + QLatin1String(value)
                << QStringList{QStringLiteral("+cn=val,ou=Open|o: ") + QLatin1String(value)};
        }
        QTest::newRow("object class add, table menu")
            << QStringLiteral("object class add, table menu") << QStringLiteral("cn=val")
            << QStringLiteral("extensibleObject")
            << QStringList{QStringLiteral("+cn=val,ou=Open|objectClass: extensibleObject")};
        // The expected lines list every value the wizard writes, including the class top, which
        // nobody types.
        QTest::newRow("new entry, New Organizational Unit")
            << QStringLiteral("new entry, New Organizational Unit") << QStringLiteral("ou=Dest")
            << QStringLiteral("Fresh")
            << QStringList{QStringLiteral("+ou=Fresh,ou=Dest,ou=Open|objectClass: organizationalUnit"),
                           QStringLiteral("+ou=Fresh,ou=Dest,ou=Open|objectClass: top"),
                           QStringLiteral("+ou=Fresh,ou=Dest,ou=Open|ou: Fresh")};
        QTest::newRow("member add, View/Edit Members")
            << QStringLiteral("member add, View/Edit Members") << QStringLiteral("cn=grp")
            << QStringLiteral("uid=user05,ou=People,dc=example,dc=com")
            << QStringList{QStringLiteral("+cn=grp,ou=Open|member: uid=user05,ou=People,dc=example,dc=com")};
        QTest::newRow("member remove, View/Edit Members")
            << QStringLiteral("member remove, View/Edit Members") << QStringLiteral("cn=grp")
            << QStringLiteral("uid=user03,ou=People,dc=example,dc=com")
            << QStringList{QStringLiteral("-cn=grp,ou=Open|member: uid=user03,ou=People,dc=example,dc=com")};
        QTest::newRow("drag and drop, tree")
            << QStringLiteral("drag and drop, tree") << QStringLiteral("cn=dnd") << QStringLiteral("ou=Dest")
            << deviceLines(QStringLiteral("-"), QStringLiteral("cn=dnd,ou=Open"), QStringLiteral("dnd"))
                   + deviceLines(QStringLiteral("+"), QStringLiteral("cn=dnd,ou=Dest,ou=Open"), QStringLiteral("dnd"));
        QTest::newRow("drag and drop with Ctrl, tree")
            << QStringLiteral("drag and drop with Ctrl, tree") << QStringLiteral("cn=dndc") << QStringLiteral("ou=Dest")
            << deviceLines(QStringLiteral("+"), QStringLiteral("cn=dndc,ou=Dest,ou=Open"), QStringLiteral("dndc"));
        QTest::newRow("member-of add, View/Edit Group Membership")
            << QStringLiteral("member-of add, View/Edit Group Membership") << QStringLiteral("cn=grp")
            << QStringLiteral("uid=user06,ou=People,dc=example,dc=com")
            << QStringList{QStringLiteral("+cn=grp,ou=Open|member: uid=user06,ou=People,dc=example,dc=com")};
        // user04 is one of the two members the group starts with. The earlier remove row takes
        // user03, so this one still finds its value.
        QTest::newRow("member-of remove, View/Edit Group Membership")
            << QStringLiteral("member-of remove, View/Edit Group Membership") << QStringLiteral("cn=grp")
            << QStringLiteral("uid=user04,ou=People,dc=example,dc=com")
            << QStringList{QStringLiteral("-cn=grp,ou=Open|member: uid=user04,ou=People,dc=example,dc=com")};
        QTest::newRow("cut and paste, tree menu")
            << QStringLiteral("cut and paste, tree menu") << QStringLiteral("cn=mv") << QStringLiteral("ou=Dest")
            << deviceLines(QStringLiteral("-"), QStringLiteral("cn=mv,ou=Open"), QStringLiteral("mv"))
                   + deviceLines(QStringLiteral("+"), QStringLiteral("cn=mv,ou=Dest,ou=Open"), QStringLiteral("mv"));
    }

    // Under ou=Open: the command changes exactly what the row names.
    void commandWritesWhatWasChosen()
    {
        QFETCH(QString, command);
        QFETCH(QString, subject);
        QFETCH(QString, argument);
        QFETCH(QStringList, changed);
        const QString place = QStringLiteral("ou=Open");
        // The lists are compared position by position, so the expected one is put into sorted
        // order. The plus sign sorts before the minus sign, so the rename row, written with its
        // minus lines first, ends up with the two plus lines in front.
        changed.sort();
        const QSet<QString> before = directoryLines(bed.slapd());
        // An argument that starts with "ou=" is a target container and gets the place and the
        // suffix: "ou=Dest" becomes "ou=Dest,ou=Open,dc=example,dc=com". New names, values and
        // user DNs pass unchanged; "o=TRUE" does too, as its second character is already the
        // equals sign.
        const QString target = argument.startsWith(QLatin1String("ou=")) ? full(argument + QLatin1Char(',') + place)
                                                                          : argument;
        // Created before the command is pressed and kept until the function ends, because a
        // confirmation may come up while press() runs or during the waits after it.
        Confirmer confirmer;
        QVERIFY2(press(command, full(subject + QLatin1Char(',') + place), target), "the command could not be pressed");
        // Each poll reads the directory again and compares the whole difference, so the wait ends
        // when the chosen lines have changed and nothing else has.
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines(bed.slapd())), changed, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<EntryOperationWindow>(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(test::shownWindow<ErrorDialog>(), nullptr);
        // Read once more after the windows are closed and the loads have ended. The first
        // comparison stops at the first match and would not see a second, late write.
        QCOMPARE(difference(before, directoryLines(bed.slapd())), changed);
    }

    void refusalStaysOnTheScreen_data() { commandWritesWhatWasChosen_data(); }

    // Under ou=Locked: the server refuses; its reason stays on the screen until the user closes
    // the box, and nothing changed.
    void refusalStaysOnTheScreen()
    {
        QFETCH(QString, command);
        QFETCH(QString, subject);
        QFETCH(QString, argument);
        const QString place = QStringLiteral("ou=Locked");
        const QSet<QString> before = directoryLines(bed.slapd());
        // The same rule as under ou=Open, with the locked place: "ou=Dest" becomes
        // "ou=Dest,ou=Locked,dc=example,dc=com". Source and target of a paste or a drop therefore
        // both lie where the server refuses.
        const QString target = argument.startsWith(QLatin1String("ou=")) ? full(argument + QLatin1Char(',') + place)
                                                                          : argument;
        Confirmer confirmer;
        // Has to exist before the command is pressed, as the error box may come up while press()
        // is still running.
        RefusalWatch watch;
        QVERIFY2(press(command, full(subject + QLatin1Char(',') + place), target), "the command could not be pressed");
        // The watch is done only after it has observed the box for a while, so that time is added
        // to the limit for the command itself.
        QTRY_VERIFY_WITH_TIMEOUT(watch.done, backstopMs + RefusalWatch::staysMs);
        QVERIFY2(watch.sawBox, "no error box");
        QVERIFY2(watch.boxText.contains(QLatin1String("Insufficient Access Rights")), qPrintable(watch.boxText));
        QVERIFY2(watch.boxStayed, watch.sawProgress ? "the box went with the progress window"
                                                    : "the box went before the user closed it");
        QTRY_VERIFY_WITH_TIMEOUT(!test::shownWindow<EntryOperationWindow>() && !test::shownWindow<QMessageBox>(),
                                 backstopMs);
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        // An empty list means no line was added or removed. This is why the changed column of the
        // shared rows is not fetched here.
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }

    // A write the server refuses (a value the schema refuses, from the attribute table; a tree
    // Delete under ou=Locked): the Messages pane's line names the entry and carries the server's
    // own words, as the box does; nothing changed.
    void refusalIsLoggedWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("reason");
        const QString syntax = QStringLiteral("Invalid Attribute Syntax: seeAlso: value #0 invalid per syntax");
        // The report's name for this row differs from its command: press() needs the seeAlso
        // variant, which looks for another attribute and value than the description edit. Here the
        // subject column already contains the place.
        QTest::newRow("value change, table Edit")
            << QStringLiteral("seeAlso change, table Edit") << QStringLiteral("cn=syn,ou=Open") << QStringLiteral("notadn")
            << syntax;
        QTest::newRow("Add Attribute, table menu") << QStringLiteral("Add Attribute, table menu")
                                                   << QStringLiteral("cn=syn,ou=Open") << QStringLiteral("seeAlso=notadn")
                                                   << syntax;
        // cn=del under ou=Locked is still there after the refusal rows, as none of them may change
        // anything.
        QTest::newRow("delete, tree menu") << QStringLiteral("delete, tree menu") << QStringLiteral("cn=del,ou=Locked")
                                           << QString() << QStringLiteral("Insufficient Access Rights: no write access to parent");
    }
    void refusalIsLoggedWhole()
    {
        QFETCH(QString, command);
        QFETCH(QString, subject);
        QFETCH(QString, argument);
        QFETCH(QString, reason);
        const QString entry = full(subject);
        Confirmer confirmer;
        log::LogListener *log = view->browser()->logListener();
        QVERIFY(log);
        test::RecordingPane pane;
        log->addToTheListenerList(&pane);
        // The listener list holds a pointer to a local object. The guard is declared after the
        // pane and so runs before the pane is destroyed, also when a failed check returns early.
        const auto unregister = qScopeGuard([&] { log->removeFromTheListnerList(&pane); });
        // Messages of earlier rows may still be on their way. They are waited for and delivered
        // through the event loop, and then the text is cleared, so the pane holds what this
        // command logs. Clearing first would let an old line arrive afterwards.
        log->waitForBackgroundWork();
        QCoreApplication::processEvents();
        pane.text.clear();
        const QSet<QString> before = directoryLines(bed.slapd());
        RefusalWatch watch;
        QVERIFY2(press(command, entry, argument), "the command could not be pressed");
        QTRY_VERIFY_WITH_TIMEOUT(watch.done, backstopMs + RefusalWatch::staysMs);
        // The box is checked for the part before the first colon: "Invalid Attribute Syntax" or
        // "Insufficient Access Rights". The full reason is checked in the log line.
        QVERIFY2(watch.boxText.contains(reason.section(QLatin1Char(':'), 0, 0)), qPrintable(watch.boxText));
        // For the Delete row this is " |  Error: Insufficient Access Rights: no write access to
        // parent - Entry: cn=del,ou=Locked,dc=example,dc=com" and a line break. endsWith() leaves
        // open what stands before the bar, but the refusal has to be the last thing logged.
        const QString line = QStringLiteral(" |  Error: ") + reason + QStringLiteral(" - Entry: ") + entry + QLatin1Char('\n');
        QTRY_VERIFY2_WITH_TIMEOUT(pane.text.endsWith(line), qPrintable(pane.text), backstopMs);
        closeCommandWindows();
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(difference(before, directoryLines(bed.slapd())), QStringList());
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_WindowWrites)
#include "tst_WindowWrites.moc"
