// test-labels: gui
// The attribute table's context menu on the offscreen platform, without a server: its items
// in both variants, the copy shortcut and copy items, "Add Another Value", and the value
// editor choice ("Edit Value With .....": bindings stored in the settings' attribute-editor
// map, check marks that follow them, "Restore Default Editor" over every built-in binding).
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/AttributeTableMenu.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/SpreadsheetRowMenu.h"
#include "export/reports/ReportsDO.h"
#include "connection/ConnectionDO.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/tableeditor/EditorDescription.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using browser::OmbrelAttribute;
using browser::OmbrelBrowser;
using browser::ui::AttributeTableMenu;
using browser::ui::AttributeTableView;
using browser::ui::OmbrelBrowserView;
using browser::ui::SpreadsheetRowMenu;
using export_::reports::ReportsDO;
using singletons::ReadWriteFileSingleton;

namespace {

// The captions of a menu top to bottom, "Sep" for a separator.
QStringList captionsOf(QMenu *menu)
{
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << (a->isSeparator() ? QStringLiteral("Sep") : a->text());
    return captions;
}

OmbrelAttribute row(const QString &name, const std::optional<QString> &value, int size = 0)
{
    OmbrelAttribute r(name, value);
    r.setSize(size);
    r.setAttributeType(QStringLiteral("Text"));
    return r;
}

} // namespace

class tst_AttributeTableMenu : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<OmbrelBrowser> browser;
    std::unique_ptr<OmbrelBrowserView> view;

    AttributeTableView *table() const { return view->attributeTable(); }
    AttributeTableMenu *menu() const { return table()->findChild<AttributeTableMenu *>(); }

    // Shows rows and selects the given view rows, the first being current.
    void show(const QList<OmbrelAttribute> &rows, const QList<int> &selected)
    {
        table()->setRows(rows);
        table()->selectViewRows(selected, false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        ReadWriteFileSingleton::resetForTesting();
        interaction = test::ScriptedInteraction::install();
        auto definition = std::make_shared<connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("offline"));
        browser = std::make_shared<OmbrelBrowser>(definition, nullptr, false, false);
        view = std::make_unique<OmbrelBrowserView>(browser);
        view->resize(900, 600);
        view->show();
        // No server here: the table's rows are what a test shows, never read again.
        view->attributeTable()->setReader({});
    }
    void cleanupTestCase()
    {
        view.reset();
        browser.reset();
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
        ReadWriteFileSingleton::resetForTesting();
    }

    void normalMenuItems()
    {
        QCOMPARE(captionsOf(menu()->menu()),
                 (QStringList{"Add Another Value", "Add Attribute", "Add/Remove objectClass", "Sep", "Edit",
                              "Delete This Value", "Edit Value With .....", "Sep", "Locate Attribute in Schema Tree",
                              "Sep", "Copy Attribute Name", "Copy Value", "Copy Text", "Sep", "Reload", "Sep",
                              "Properties", "Sep", "Select Operational Attributes to Display"}));
        QCOMPARE(captionsOf(menu()->editorMenu()),
                 (QStringList{"Text Editor", "Sep", "Boolean Editor", "DN Editor", "File/Hex Dialog", "Image Editor",
                              "Integer Editor", "Password Editor", "Generalized Time Editor", "AD Time Editor",
                              "Nano 100 Editor", "Unix Time Editor", "AD SID Editor", "AD GUID Editor",
                              "Certificate Editor", "Sep", "Restore Default Editor"}));
        for (QAction *a : menu()->editorMenu()->actions())
            QCOMPARE(a->isCheckable(), !a->isSeparator() && a->text() != QLatin1String("Restore Default Editor"));
        // No item has an accelerator.
        for (QAction *a : menu()->menu()->actions())
            QVERIFY(a->shortcut().isEmpty());
    }

    // The domain-controller item (and its separator) with three or more entries on an
    // Active Directory tab, the full 21 rows; a tab without the list or with two has none.
    void allDcItem_data()
    {
        QTest::addColumn<bool>("activeDirectory");
        QTest::addColumn<int>("controllers");  // -1: not read yet
        QTest::addColumn<bool>("shown");
        QTest::newRow("not read") << true << -1 << false;
        QTest::newRow("two") << true << 2 << false;
        QTest::newRow("three") << true << 3 << true;
        QTest::newRow("not AD") << false << 5 << false;
    }
    void allDcItem()
    {
        QFETCH(bool, activeDirectory);
        QFETCH(int, controllers);
        QFETCH(bool, shown);
        std::optional<QStringList> list;
        if (controllers >= 0) {
            list = QStringList{QStringLiteral("--Domain Controllers--")};
            for (int i = 1; i < controllers; ++i)
                list->append(QStringLiteral("dc%1.example.test").arg(i));
        }
        QCOMPARE(AttributeTableMenu::showsAllDcItem(activeDirectory, list), shown);
    }

    void reportMenuItems()
    {
        AttributeTableView reportTable(browser);
        AttributeTableMenu *reports = AttributeTableMenu::setTableMenuForReports(*view, &reportTable);
        QVERIFY(reportTable.fromReport());
        QCOMPARE(captionsOf(reports->menu()),
                 (QStringList{"Add Another Value", "Add Attribute", "Add/Remove objectClass", "Sep", "Edit", "Delete",
                              "Edit Value With .....", "Sep", "Locate Attribute in Schema Tree", "Sep",
                              "Copy Attribute Name", "Copy Value", "Copy Text", "Sep", "Reload", "Sep", "Properties"}));
        QCOMPARE(captionsOf(reports->editorMenu()),
                 (QStringList{"Text Editor", "Sep", "Boolean Editor", "DN Editor", "File/Hex Dialog", "Image Editor",
                              "Integer Editor", "Password Editor", "Generalized Time Editor", "AD Time Editor",
                              "Nano 100 Editor", "Unix Time Editor", "Sep", "Restore Default Editor"}));
        // A double click in the report table opens no editor.
        reportTable.resize(600, 300);
        reportTable.show();
        reportTable.setRows({row("cn", "abc", 3)});
        Q_EMIT reportTable.doubleClicked(reportTable.model()->index(0, 0));
        QTest::qWait(50);
        QVERIFY(!reportTable.isEditing());
    }

    // Ctrl+C and "Copy Text" give name TAB value ("null" for a missing value); Ctrl+Shift+C and
    // Alt+Ctrl+C copy nothing; the name and value items copy one part.
    void copyShortcutAndItems()
    {
        show({row("cn", "abc", 3), row("description", std::nullopt)}, {0});
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("before"));
        QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("cn\tabc"));
        menu()->action(QStringLiteral("Copy Attribute Name"))->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("cn"));
        menu()->action(QStringLiteral("Copy Value"))->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("abc"));
        table()->selectViewRows({1}, false);
        menu()->action(QStringLiteral("Copy Text"))->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("description\tnull"));
        QTest::keyClick(table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("description\tnull"));
        // Nothing selected: nothing copied; "Reload" changes nothing.
        table()->clearSelection();
        clipboard->setText(QStringLiteral("kept"));
        menu()->action(QStringLiteral("Copy Text"))->trigger();
        menu()->action(QStringLiteral("Reload"))->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("kept"));
        QCOMPARE(table()->model()->rowCount(), 2);
    }

    // A double click on any cell of a row opens that row's Value cell (the table's own
    // double-click handler), in the editor its attribute is bound to.
    void doubleClickEditsTheValue()
    {
        show({row("cn", "abc", 3), row("sn", "Stone", 5)}, {1});
        const QModelIndex name = table()->model()->index(1, 0);
        Q_EMIT table()->doubleClicked(name);
        QTRY_VERIFY(table()->isEditing());
        QCOMPARE(table()->currentIndex().row(), 1);
        QCOMPARE(table()->currentIndex().column(), 1);
        auto *line = table()->viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("Stone"));
    }

    // A value holding a blank (a DN wider than its cell) runs on in its one line to the cell's
    // edge: the row is one line high, and a value wrapped at its blank showed only "cn=Newbie …".
    void valueWithABlankShownInOneLine()
    {
        const QString dn = QStringLiteral("cn=Newbie User,ou=People,ou=Staff,ou=Departments,ou=Somewhere,ou=Else,"
                                          "ou=Further,dc=example,dc=com");
        show({row("seeAlso", dn, int(dn.size()))}, {});
        table()->clearSelection();
        table()->setCurrentIndex({});
        QApplication::processEvents();
        const QRect cell = table()->visualRect(table()->model()->index(0, 1));
        const QFontMetrics metrics = table()->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(dn) > cell.width(), "the value fits its cell: nothing to show");
        const QImage image = table()->viewport()->grab(cell).toImage();
        // Text beyond where "cn=Newbie …" ends: the value went on past its blank.
        const int cut = metrics.horizontalAdvance(QStringLiteral("cn=Newbie \u2026")) + 16;
        QVERIFY(cut < image.width() - 8);
        bool ink = false;
        for (int x = cut; x < image.width() - 8 && !ink; ++x) {
            for (int y = 2; y < image.height() - 3 && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 110;
        }
        QVERIFY2(ink, "the value stops at its blank");
    }

    // The main window's Edit menu is cleared and filled again each time it opens: one set of
    // commands at a time, working on the table's selection.
    void editMenuFilledAgain()
    {
        QMenu edit;
        AttributeTableMenu *filled = nullptr;
        for (int i = 0; i < 3; ++i) {
            edit.clear();
            filled = AttributeTableMenu::setTableMenu(*view, table(), &edit);
        }
        QCOMPARE(edit.findChildren<AttributeTableMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(edit.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(captionsOf(&edit), captionsOf(menu()->menu()));
        show({row("sn", "Stone", 5)}, {0});
        filled->action(QStringLiteral("Copy Text"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sn\tStone"));
    }

    // Rows 3 and 7 (1-based) selected with the focus on row 3: two empty rows at 4 and 5, the
    // first of row 3's attribute, the second of row 7's, selected, the first marked.
    void addAnotherValue()
    {
        QList<OmbrelAttribute> rows;
        for (int i = 1; i <= 8; ++i) {
            OmbrelAttribute r = row(QStringLiteral("attr%1").arg(i), QStringLiteral("v%1").arg(i), 2);
            r.setRequired(i == 3);
            r.setAttributeType(QStringLiteral("Type%1").arg(i));
            rows << r;
        }
        show(rows, {2, 6});
        menu()->action(QStringLiteral("Add Another Value"))->trigger();
        QCOMPARE(table()->model()->rowCount(), 10);
        const OmbrelAttribute &first = table()->rowAt(3);
        const OmbrelAttribute &second = table()->rowAt(4);
        QCOMPARE(first.getAttribute(), QStringLiteral("attr3"));
        QCOMPARE(second.getAttribute(), QStringLiteral("attr7"));
        for (const OmbrelAttribute &added : {first, second}) {
            QCOMPARE(added.getValue(), std::optional<QString>(QString()));
            QVERIFY(added.isMultiple());
            QVERIFY(added.isNewValue());
        }
        QVERIFY(first.isRequired());
        QCOMPARE(first.getAttributeType(), QStringLiteral("Type3"));
        QCOMPARE(second.getAttributeType(), QStringLiteral("Type7"));
        QCOMPARE(table()->rowAt(5).getAttribute(), QStringLiteral("attr4"));
        QCOMPARE(table()->selectedViewRows(), (QList<int>{3, 4}));
        QCOMPARE(table()->rowsModel()->markedRow(), 3);
        QVERIFY(table()->model()->index(3, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(!table()->model()->index(4, 1).data(Qt::BackgroundRole).isValid());

        // With nothing selected nothing is inserted and the mark goes.
        table()->clearSelection();
        menu()->action(QStringLiteral("Add Another Value"))->trigger();
        QCOMPARE(table()->model()->rowCount(), 10);
        QCOMPARE(table()->rowsModel()->markedRow(), -1);
    }

    // Choosing an editor binds the attribute under its lower-cased name; the check mark
    // follows the binding for every editor item, and only that item carries it.
    void editValueWith_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("description");
        const QStringList words{"Text", "Boolean", "DN", "Binary", "jpegPhoto", "Integer", "Password",
                                "Generalized Time", "Microsoft AD Time", "100NanoSecond", "Unix Time Editor",
                                "AD SID Editor", "AD GUID Editor", "Certificate Editor"};
        for (int i = 0; i < words.size(); ++i)
            QTest::newRow(qPrintable(AttributeTableMenu::editorCaptions().at(i)))
                << AttributeTableMenu::editorCaptions().at(i) << words.at(i);
    }
    void editValueWith()
    {
        QFETCH(QString, editor);
        QFETCH(QString, description);
        show({row("jpegPhoto", std::nullopt)}, {0});
        menu()->action(editor)->trigger();
        const auto binding = ReadWriteFileSingleton::preferences().attributeEditors.value(QStringLiteral("jpegphoto"));
        QCOMPARE(binding.getDescription(), description);
        QCOMPARE(binding.getSyntax(), QStringLiteral("jpegPhoto"));
        QCOMPARE(binding.getValueEditors(), editor);
        QVERIFY(binding.isCustom());
        QMetaObject::invokeMethod(menu()->editorMenu(), "aboutToShow");
        QStringList checked;
        for (QAction *a : menu()->editorMenu()->actions()) {
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(checked, QStringList{editor});
    }

    // A row named with capitals replaces the binding of the lower-case name; a row of an
    // attribute bound to an editor without an item leaves every item unchecked; without a
    // selection the marks stay as they are.
    void bindingKeysAndMarks()
    {
        show({row("Description", "x", 1)}, {0});
        menu()->action(QStringLiteral("Integer Editor"))->trigger();
        show({row("description", "x", 1)}, {0});
        menu()->action(QStringLiteral("DN Editor"))->trigger();
        const auto binding = ReadWriteFileSingleton::preferences().attributeEditors.value(QStringLiteral("description"));
        QCOMPARE(binding.getValueEditors(), QStringLiteral("DN Editor"));
        QCOMPARE(binding.getSyntax(), QStringLiteral("description"));

        show({row("groupType", "2", 1)}, {0});
        QMetaObject::invokeMethod(menu()->editorMenu(), "aboutToShow");
        for (QAction *a : menu()->editorMenu()->actions())
            QVERIFY2(!a->isChecked(), qPrintable(a->text()));
    }

    // "Restore Default Editor" on each built-in attribute after another binding: the built-in
    // row comes back exactly (not custom); on an attribute without one only the user's
    // binding goes.
    void restoreDefaultEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<QString>("editor");
        const auto same = [](const char *name, const char *editor) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(name) << QString::fromLatin1(name)
                                << QString::fromLatin1(editor);
        };
        QTest::newRow("userpassword") << "USERPASSWORD" << "userPassword" << "userpassword" << "Password Editor";
        QTest::newRow("objectclass") << "objectClass" << "ObjectClass" << "objectClass" << "Text Editor";
        QTest::newRow("jpegphoto") << "jpegPhoto" << "jpegPhoto" << "jpegPhoto" << "Image Editor";
        QTest::newRow("photo") << "photo" << "photo" << "photo" << "Image Editor";
        QTest::newRow("unknowntype") << "unknownType" << "Text" << "unknownType" << "Text Editor";
        same("userAccountControl", "AD UserAccountControl Editor");
        same("sambaAcctFlags", "Samba Account Flags");
        same("sAMAccountType", "AD SAMAccountType Editor");
        same("unicodePwd", "Text Editor");
        same("groupType", "Group Type Editor");
        same("maxPwdAge", "Nano 100 Editor");
        same("minPwdAge", "Nano 100 Editor");
        same("primaryGroupID", "Primary Group Id Editor");
        same("pwdProperties", "Password Properties Editor");
        same("lockOutObservationWindow", "Nano 100 Editor");
        same("lockoutDuration", "Nano 100 Editor");
        same("forceLogoff", "Nano 100 Editor");
        same("uSNChanged", "Text Editor");
        same("uSNCreated", "Text Editor");
        same("modifiedCount", "Integer Editor");
        same("sambaLogoffTime", "Unix Time Editor");
        same("sambaLogonTime", "Unix Time Editor");
        same("sambaKickoffTime", "Unix Time Editor");
        same("sambaPwdMustChange", "Unix Time Editor");
        same("sambaPwdLastSet", "Unix Time Editor");
        same("objectSid", "AD SID Editor");
        same("objectGUID", "AD GUID Editor");
        same("msExchMailboxGuid", "AD GUID Editor");
        same("replicationSignature", "AD GUID Editor");
        same("msExchMailboxSecurityDescriptor", "File/Hex Dialog");
        same("userPKCS12", "Certificate Editor");
        same("userSMIMECertificate", "Certificate Editor");
        same("userCertificate", "Certificate Editor");
        same("userCertificate;binary", "Certificate Editor");
    }
    void restoreDefaultEditor()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, syntax);
        QFETCH(QString, editor);
        show({row(name, std::nullopt)}, {0});
        menu()->action(QStringLiteral("File/Hex Dialog"))->trigger();
        if (editor == QLatin1String("File/Hex Dialog"))
            menu()->action(QStringLiteral("Text Editor"))->trigger();
        // Another attribute's binding is left alone.
        show({row(QStringLiteral("objectSid"), std::nullopt)}, {0});
        if (name != QLatin1String("objectSid"))
            menu()->action(QStringLiteral("Integer Editor"))->trigger();
        show({row(name, std::nullopt)}, {0});
        menu()->action(QStringLiteral("Restore Default Editor"))->trigger();
        const auto &map = ReadWriteFileSingleton::preferences().attributeEditors;
        const auto restored = map.value(name.toLower());
        QCOMPARE(restored.getDescription(), description);
        QCOMPARE(restored.getSyntax(), syntax);
        QCOMPARE(restored.getValueEditors(), editor);
        QVERIFY(!restored.isCustom());
        if (name != QLatin1String("objectSid"))
            QCOMPARE(map.value(QStringLiteral("objectsid")).getValueEditors(), QStringLiteral("Integer Editor"));
        ReadWriteFileSingleton::restoreDefaultValueEditors();
    }

    // The spreadsheet row menu: items fixed by the server kind when it is built.
    void spreadsheetItems_data()
    {
        QTest::addColumn<bool>("ad");
        QTest::addColumn<bool>("adam");
        QTest::addColumn<bool>("eDir");
        QTest::addColumn<QStringList>("captions");
        const QStringList head{"Edit this entry", "Sep", "Show Entry in Ldap Layout (TreeTable)", "Sep"};
        const QStringList middle{"Searc&h", "Sep", "Copy DN", "Copy Entry as Ldif", "Copy Text", "Sep",
                                 "Delete This Entry", "Sep", "Refresh", "Sep", "Export Selected Entry in", "Import",
                                 "Sep"};
        QTest::newRow("Active Directory")
            << true << false << false
            << head + QStringList{"Reset Password..", "Sep"} + middle
                   + QStringList{"View/Edit Member Of", "View/Edit Members", "Sep", "View Nested Member Of",
                                 "View Nested Members", "Sep", "Prop&erties"};
        QTest::newRow("ADAM") << false << true << false
                              << head + QStringList{"Reset Password.."} + middle
                                     + QStringList{"View/Edit Group Membership", "View/Edit Members", "Sep",
                                                   "View Nested Members", "Sep", "Prop&erties"};
        QTest::newRow("eDirectory") << false << false << true
                                    << head + middle
                                           + QStringList{"View/Edit Group Membership", "View/Edit Members", "Sep",
                                                         "Prop&erties"};
        QTest::newRow("other") << false << false << false
                               << head + middle
                                      + QStringList{"View/Edit Group Membership", "View/Edit Members", "Sep",
                                                    "View Nested Members", "Sep", "Prop&erties"};
    }
    void spreadsheetItems()
    {
        QFETCH(bool, ad);
        QFETCH(bool, adam);
        QFETCH(bool, eDir);
        QFETCH(QStringList, captions);
        QTableView sheet;
        SpreadsheetRowMenu *rowMenu = SpreadsheetRowMenu::setMenuItemsReports(
            *view, &sheet, {}, {}, nullptr, SpreadsheetRowMenu::ServerKind{ad, adam, eDir});
        QCOMPARE(captionsOf(rowMenu->menu()), captions);
        QCOMPARE(captionsOf(rowMenu->action(QStringLiteral("Export Selected Entry in"))->menu()),
                 (QStringList{"LDIF Format", "CSV Format", "Excel Format"}));
        QCOMPARE(captionsOf(rowMenu->action(QStringLiteral("Import"))->menu()), QStringList{"LDIF Import"});
    }

    // Each time it opens: no selection disables everything; a group row enables the member
    // items and disables the password reset, also after a user row; a locked-out user on
    // AD LDS enables the reset. Copy DN and Copy Text work on that row.
    void spreadsheetEnabling()
    {
        const QList<ReportsDO> rows{
            ReportsDO("cn=u,dc=x", {row("dn", "cn=u,dc=x"), row("mail", "u@x"), row("title", std::nullopt)},
                      "userLockedOut", 1),
            ReportsDO("cn=g,dc=x", {row("dn", "cn=g,dc=x"), row("mail", "g@x"), row("title", "T")}, "group", 2)};
        QStandardItemModel model(2, 3);
        QTableView sheet;
        sheet.setModel(&model);
        sheet.setSelectionBehavior(QAbstractItemView::SelectRows);
        SpreadsheetRowMenu::Rows access;
        access.rowAt = [&rows](int r) -> std::optional<ReportsDO> {
            if (r < 0 || r >= rows.size())
                return std::nullopt;
            return rows.at(r);
        };
        SpreadsheetRowMenu *rowMenu = SpreadsheetRowMenu::setMenuItemsReports(
            *view, &sheet, access, {}, nullptr, SpreadsheetRowMenu::ServerKind{false, true, false});
        QAction *reset = rowMenu->action(QStringLiteral("Reset Password.."));
        QAction *members = rowMenu->action(QStringLiteral("View/Edit Members"));
        QAction *nested = rowMenu->action(QStringLiteral("View Nested Members"));

        rowMenu->updateItems();
        for (QAction *a : rowMenu->menu()->actions())
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));

        sheet.selectRow(0);
        rowMenu->updateItems();
        QVERIFY(reset->isEnabled());
        QVERIFY(!members->isEnabled());
        QVERIFY(!nested->isEnabled());
        QVERIFY(rowMenu->action(QStringLiteral("Copy DN"))->isEnabled());
        rowMenu->action(QStringLiteral("Copy Text"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("cn=u,dc=x\tcn=u,dc=x\tu@x\tnull"));

        sheet.clearSelection();
        sheet.selectRow(1);
        rowMenu->updateItems();
        QVERIFY(!reset->isEnabled());
        QVERIFY(members->isEnabled());
        QVERIFY(nested->isEnabled());
        rowMenu->action(QStringLiteral("Copy DN"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("cn=g,dc=x"));
    }

    void restoreWithoutDefault()
    {
        show({row(QStringLiteral("mail"), std::nullopt)}, {0});
        menu()->action(QStringLiteral("Integer Editor"))->trigger();
        QVERIFY(ReadWriteFileSingleton::preferences().attributeEditors.contains(QStringLiteral("mail")));
        menu()->action(QStringLiteral("Restore Default Editor"))->trigger();
        QVERIFY(!ReadWriteFileSingleton::preferences().attributeEditors.contains(QStringLiteral("mail")));
    }
};

QTEST_MAIN(tst_AttributeTableMenu)
#include "tst_AttributeTableMenu.moc"
