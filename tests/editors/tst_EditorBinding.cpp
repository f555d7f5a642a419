// test-labels: gui unit
// The value-editor binding dialogs driven as a user would: "Add" for an attribute or a syntax
// OID (the empty-name error line, the lower-cased map key, the new first row) and "Edit Value
// Editor" (only the editor changes; where each kind is stored). Also the editor variants that
// nothing opens yet: the text editor's OK, the address editor's stored form and the
// delegating editor before it has a value.
#include "DialogDriver.h"
#include "SettingsHome.h"

#include "browser/OmbrelAttribute.h"
#include "editors/add/NewCopyEntryDO.h"
#include "editors/add/util/ui/DelegatingEditor.h"
#include "editors/address/ui/AddressEditor.h"
#include "editors/attributes/ui/AttributeEditor.h"
#include "editors/attributes/ui/NewAttributeEditor.h"
#include "editors/attributes/ui/ValueEditorBindingTable.h"
#include "editors/text/ui/TextEditor.h"
#include "preferences/Preferences.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

using namespace ombrel;
using editors::attributes::ui::AttributeEditor;
using editors::attributes::ui::NewAttributeEditor;
using editors::attributes::ui::ValueEditorBindingTable;
using singletons::ReadWriteFileSingleton;
using util::tableeditor::EditorDescription;

namespace {

// Takes the key exactly as given, so a caller must pass the lower-cased name under which attribute
// bindings are stored. A missing key gives nullopt, which a default-made binding could not be told
// from.
std::optional<EditorDescription> attributeBinding(const QString &key)
{
    // The lock is held until the function returns, and the binding is copied into the result
    // before that. Callers can therefore keep the copy while the map changes.
    QMutexLocker lock(&ReadWriteFileSingleton::editorMapsMutex());
    const auto &map = ReadWriteFileSingleton::preferences().attributeEditors;
    return map.contains(key) ? std::optional(map.value(key)) : std::nullopt;
}

// The twin of attributeBinding for the syntax map. It does not touch the case of the key either,
// which lets a test ask for "1.2.AB" and "1.2.ab" separately.
std::optional<EditorDescription> syntaxBinding(const QString &key)
{
    QMutexLocker lock(&ReadWriteFileSingleton::editorMapsMutex());
    const auto &map = ReadWriteFileSingleton::preferences().syntaxEditors;
    return map.contains(key) ? std::optional(map.value(key)) : std::nullopt;
}

// The labels of the window whose text does not fit the label, each as "text: width of the
// text > room".
QStringList cutLabels(const QWidget *window)
{
    // One string is gathered for each cut label instead of stopping at the first, so a single
    // failed run reports them all. An empty list means that every text fits.
    QStringList cut;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        // A label without text cannot be cut, yet the height test below could still report it if
        // its room were lower than a line of its font.
        if (label->text().isEmpty())
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        const QRect room = label->contentsRect();
        // Either direction counts as cut. A text "Attribute:" 90 wide and 15 high in a room of 80
        // by 20 is reported as "Attribute:: 90x15 > 80x20", because 90 > 80 although the height
        // fits.
        if (metrics.horizontalAdvance(label->text()) > room.width() || metrics.height() > room.height())
            cut << QStringLiteral("%1: %2x%3 > %4x%5")
                       .arg(label->text())
                       .arg(metrics.horizontalAdvance(label->text()))
                       .arg(metrics.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

} // namespace

// The dialogs are created with new, show themselves and go away after they are closed; no test
// deletes one. Each test holds its dialog in a QPointer, which turns null on destruction, and
// waits for that before it looks at what was stored or lets the table go out of scope.
class tst_EditorBinding : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SettingsHome> home;

private Q_SLOTS:
    // QtTest calls this before each test function and each data row. The preferences are reached
    // through static functions and so outlive a test; the reset keeps the "mail.attr" binding of
    // one row from answering the look-up of another.
    void init()
    {
        home = std::make_unique<test::SettingsHome>();
        ReadWriteFileSingleton::resetForTesting();
    }

    void addKinds_data()
    {
        // The column holds the very string the dialog's constructor takes. It decides the first
        // label and whether the binding goes to the attribute map or to the syntax map.
        QTest::addColumn<QString>("kind");
        QTest::newRow("attribute") << "attribute";
        QTest::newRow("syntax") << "syntax";
    }
    // OK with an empty name shows the red line and keeps the window; a typed character hides
    // it; OK then stores the binding under the lower-cased name, first in the table.
    void addKinds()
    {
        QFETCH(QString, kind);
        // The dialog gets a plain pointer to this table, so the table is declared first and the
        // test waits for the dialog's end before the table leaves the scope.
        ValueEditorBindingTable table;
        // One row is there beforehand so that the position of the new one can be seen: after OK
        // there must be two rows with the added one in front of "Old".
        table.setBindings({EditorDescription(QStringLiteral("Old"), QStringLiteral("old"), QStringLiteral("Text Editor"), false)});
        QPointer<NewAttributeEditor> dialog = new NewAttributeEditor(nullptr, &table, kind, nullptr);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add"));
        // The width is a lower bound because the labels' column may widen with the font and take
        // the window along, as labelsAreNotCut checks. The height is compared exactly.
        QVERIFY(dialog->width() >= 299 && dialog->height() == 170);
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->isAttributeKind(), kind == QLatin1String("attribute"));
        QCOMPARE(dialog->findChildren<QLabel *>().first()->text(),
                 kind == QLatin1String("attribute") ? QStringLiteral("Attribute:") : QStringLiteral("Syntax OID:"));
        // Without a tab the attribute names are not offered.
        if (dialog->attributeField())
            QCOMPARE(dialog->attributeField()->count(), 0);
        // The description starts as one blank, not as an empty text. The test leaves it alone, and
        // the same blank is expected in the stored binding further down.
        QCOMPARE(dialog->descriptionField()->text(), QStringLiteral(" "));
        QCOMPARE(dialog->editorField()->currentText(), QStringLiteral("Boolean Editor"));
        // The cast gives both sides of QCOMPARE the same type, since count() is an int and the
        // container's size need not be.
        QCOMPARE(dialog->editorField()->count(), int(ReadWriteFileSingleton::valueEditors.size()));

        ombrel::test::pushButtonWithText(dialog, QStringLiteral("OK"))->click();
        QVERIFY(dialog);
        QVERIFY(dialog->errorLine()->isVisible());
        // The same message is expected for both kinds, so the attribute row also reads "Syntax
        // OID" here.
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Please enter the Syntax OID"));
        QCOMPARE(table.rowCount(), 1);

        dialog->setNameText(QStringLiteral("X"));
        QVERIFY(!dialog->errorLine()->isVisible());
        // Mixed case tells the two stored forms apart: the map key becomes "mail.attr", while the
        // binding itself keeps "Mail.Attr" as typed.
        dialog->setNameText(QStringLiteral("Mail.Attr"));
        dialog->editorField()->setCurrentText(QStringLiteral("Text Editor"));
        ombrel::test::pushButtonWithText(dialog, QStringLiteral("OK"))->click();
        // The window is destroyed through the event loop, not inside click(). QTRY_VERIFY runs the
        // loop until the pointer is null or its time is up.
        QTRY_VERIFY(!dialog);

        const auto stored = kind == QLatin1String("attribute") ? attributeBinding(QStringLiteral("mail.attr"))
                                                               : syntaxBinding(QStringLiteral("mail.attr"));
        // This check has to come before the lines below, which read through the optional.
        QVERIFY(stored);
        QCOMPARE(stored->getDescription(), QStringLiteral(" "));
        QCOMPARE(stored->getSyntax(), QStringLiteral("Mail.Attr"));
        QCOMPARE(stored->getValueEditors(), QStringLiteral("Text Editor"));
        // A binding added by hand is marked as custom, unlike the "Old" row that the table started
        // with.
        QVERIFY(stored->isCustom());
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.bindings().first().getSyntax(), QStringLiteral("Mail.Attr"));
    }

    // No label of the Add and Edit windows is cut, in the default font and in a larger one: the
    // labels' column widens and the window with it; the fields keep their width.
    void labelsAreNotCut_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("pointSize");
        // Two windows, two kinds and two sizes give eight rows, with names such as "Edit syntax,
        // 12 pt". Size 0 stands for leaving the application font alone.
        for (const bool edit : {false, true}) {
            for (const char *kind : {"attribute", "syntax"}) {
                for (const int size : {0, 12}) {
                    const QString row = (edit ? QStringLiteral("Edit ") : QStringLiteral("Add ")) + QString::fromLatin1(kind)
                                        + (size ? QStringLiteral(", %1 pt").arg(size) : QStringLiteral(", default font"));
                    QTest::newRow(qPrintable(row)) << QString::fromLatin1(kind) << edit << size;
                }
            }
        }
    }
    void labelsAreNotCut()
    {
        QFETCH(QString, kind);
        QFETCH(bool, edit);
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        // A failing QVERIFY returns from the function at once. The guard puts the application font
        // back on that way out too, so later tests do not measure with the larger font.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        if (pointSize) {
            QFont larger = before;
            larger.setPointSize(pointSize);
            QApplication::setFont(larger);
        }
        ValueEditorBindingTable table;
        const EditorDescription binding(QStringLiteral("Mine"), QStringLiteral("1.2.3"), QStringLiteral("Text Editor"), true);
        // The pointer is of the common base class, so that one variable can hold either window and
        // the checks below need no second version.
        QPointer<QDialog> dialog;
        if (edit)
            dialog = new AttributeEditor(nullptr, &table, binding, kind, nullptr);
        else
            dialog = new NewAttributeEditor(nullptr, &table, kind, nullptr);
        QVERIFY(dialog->isVisible());
        const QStringList cut = cutLabels(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The editor field must be 203 wide in all eight rows: room for longer labels comes from a
        // wider window and not from the field.
        QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("editorField"))->width(), 203);
        dialog->close();
        QTRY_VERIFY(!dialog);
    }

    // A name with blanks only is a name; Cancel stores nothing.
    void addBlanksAndCancel()
    {
        // The table may be null. The binding is then stored in the preferences without any row
        // being shown.
        QPointer<NewAttributeEditor> dialog = new NewAttributeEditor(nullptr, nullptr, QStringLiteral("syntax"), nullptr);
        dialog->setNameText(QStringLiteral(" "));
        ombrel::test::pushButtonWithText(dialog, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!dialog);
        // The key is the blank itself, which shows that the name is neither trimmed nor taken for
        // an empty one.
        QVERIFY(syntaxBinding(QStringLiteral(" ")));

        dialog = new NewAttributeEditor(nullptr, nullptr, QStringLiteral("attribute"), nullptr);
        dialog->setNameText(QStringLiteral("cancelled"));
        ombrel::test::pushButtonWithText(dialog, QStringLiteral("Cancel"))->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(!attributeBinding(QStringLiteral("cancelled")));
    }

    // Edit: the same editor changes nothing; another one changes only the editor (custom
    // stays as it was); a syntax binding is stored under its OID as written.
    void edit()
    {
        ValueEditorBindingTable table;
        // One binding is not custom and the other is, and their names carry capitals. That makes
        // it visible whether OK alters the flag or the case.
        const EditorDescription builtIn(QStringLiteral("Photo"), QStringLiteral("jpegPhoto"), QStringLiteral("Image Editor"), false);
        const EditorDescription oid(QStringLiteral("Mine"), QStringLiteral("1.2.AB"), QStringLiteral("Text Editor"), true);
        table.setBindings({builtIn, oid});
        ReadWriteFileSingleton::putAttributeEditor(QStringLiteral("jpegphoto"), builtIn);

        QPointer<AttributeEditor> dialog = new AttributeEditor(nullptr, &table, builtIn, QStringLiteral("attribute"), nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Value Editor"));
        QVERIFY(dialog->width() >= 305 && dialog->height() == 138);
        QVERIFY(!dialog->nameField()->isEnabled());
        QCOMPARE(dialog->nameText(), QStringLiteral("jpegPhoto"));
        QCOMPARE(dialog->editorField()->currentText(), QStringLiteral("Image Editor"));
        // The stored binding is taken away while the window is open. If OK wrote anything in spite
        // of the unchanged editor, the key would be back in the map afterwards.
        ReadWriteFileSingleton::removeAttributeEditor(QStringLiteral("jpegphoto"));
        ombrel::test::pushButtonWithText(dialog, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(!attributeBinding(QStringLiteral("jpegphoto")));  // nothing was put back

        // The map has no such key at this point, so the binding found below, with its description
        // "Photo", comes from the one handed to the dialog.
        dialog = new AttributeEditor(nullptr, &table, builtIn, QStringLiteral("attribute"), nullptr);
        dialog->editorField()->setCurrentText(QStringLiteral("Text Editor"));
        ombrel::test::pushButtonWithText(dialog, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!dialog);
        const auto changed = attributeBinding(QStringLiteral("jpegphoto"));
        QVERIFY(changed);
        QCOMPARE(changed->getValueEditors(), QStringLiteral("Text Editor"));
        QCOMPARE(changed->getDescription(), QStringLiteral("Photo"));
        QVERIFY(!changed->isCustom());
        // The row is changed in place: the attribute binding stays first and the OID binding,
        // checked at the end, stays at index 1.
        QCOMPARE(table.bindings().first().getValueEditors(), QStringLiteral("Text Editor"));

        dialog = new AttributeEditor(nullptr, &table, oid, QStringLiteral("syntax"), nullptr);
        QCOMPARE(dialog->nameText(), QStringLiteral("1.2.AB"));
        dialog->editorField()->setCurrentText(QStringLiteral("Boolean Editor"));
        ombrel::test::pushButtonWithText(dialog, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(syntaxBinding(QStringLiteral("1.2.AB"))->getValueEditors(), QStringLiteral("Boolean Editor"));
        // A look-up by the lower-cased OID must miss. Attribute names are stored in lower case and
        // OIDs are not, so the two kinds need different keys.
        QVERIFY(!syntaxBinding(QStringLiteral("1.2.ab")));
        QCOMPARE(table.bindings().at(1).getValueEditors(), QStringLiteral("Boolean Editor"));
    }

    void editorVariants()
    {
        // Text editor with a modification list: unchanged text adds nothing, a changed one an
        // ADD, an emptied field only clears the row.
        browser::OmbrelAttribute row(QStringLiteral("description"), QStringLiteral("old"));
        // All three editors below share this list and the row, so the expected size is a running
        // total: 0 after the unchanged text, 1 after "new", and still 1 after the emptied field.
        QList<ldap::LDAPModification> mods;
        QPointer<editors::text::ui::TextEditor> editor =
            new editors::text::ui::TextEditor(nullptr, nullptr, &row, nullptr, QStringLiteral("cn=x"), &mods);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Text Editor : description"));
        QCOMPARE(editor->textField()->text(), QStringLiteral("old"));
        ombrel::test::pushButtonWithText(editor, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!editor);
        QVERIFY(mods.isEmpty());

        editor = new editors::text::ui::TextEditor(nullptr, nullptr, &row, nullptr, QStringLiteral("cn=x"), &mods);
        editor->textField()->setText(QStringLiteral("new"));
        // Reset goes back to the value the editor was opened with, "old", and leaves the window
        // open, so the text has to be set again before OK.
        ombrel::test::pushButtonWithText(editor, QStringLiteral("Reset"))->click();
        QCOMPARE(editor->textField()->text(), QStringLiteral("old"));
        editor->textField()->setText(QStringLiteral("new"));
        ombrel::test::pushButtonWithText(editor, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!editor);
        QCOMPARE(mods.size(), 1);
        QCOMPARE(mods.first().op, ldap::LDAPModification::ADD);
        QCOMPARE(row.getValue(), std::optional<QString>("new"));

        // This editor starts from "new", since the OK before wrote that into the row. Clearing the
        // field leaves the row without a value, which is not the same as an empty text.
        editor = new editors::text::ui::TextEditor(nullptr, nullptr, &row, nullptr, QStringLiteral("cn=x"), &mods);
        editor->textField()->clear();
        ombrel::test::pushButtonWithText(editor, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!editor);
        QVERIFY(!row.getValue());
        QCOMPARE(mods.size(), 1);

        // Address lines are stored joined by one "$".
        using editors::address::ui::AddressEditor;
        // A carriage return with its line feed counts as one line end. Replacing each of the two
        // characters would give "$$" between the lines.
        QCOMPARE(AddressEditor::storedForm(QStringLiteral("1 Main St\r\nSpringfield")), QStringLiteral("1 Main St$Springfield"));
        QCOMPARE(AddressEditor::storedForm(QStringLiteral("a\nb\nc")), QStringLiteral("a$b$c"));

        QWidget parent;
        // The editor is declared after its parent, so it is destroyed first and detaches itself.
        // In the other order the parent would delete a child that lives on the stack.
        editors::add::util::ui::DelegatingEditor delegating(&parent, nullptr);
        QVERIFY(!delegating.getControl());
        QVERIFY(!delegating.getValue());
        QCOMPARE(delegating.delegatingDropDownEditor()->count(), 10);
        // Setting a value is what picks the control. Before it both getters are empty; afterwards
        // "5" is held by the text editor and not by the drop-down one.
        delegating.setValue(QStringLiteral("5"));
        QCOMPARE(delegating.getControl(), delegating.delegatingTextEditor());
        QCOMPARE(delegating.getValue(), std::optional<QString>("5"));

        // Both arguments are DNs of the same type, so the compiler cannot notice a swap: the new
        // entry comes first and the copied one second.
        const editors::add::NewCopyEntryDO copy(QStringLiteral("cn=new"), QStringLiteral("cn=old"));
        QCOMPARE(copy.copyEntryDn, QStringLiteral("cn=old"));
    }
};

// This main creates a QApplication, which the widgets need.
QTEST_MAIN(tst_EditorBinding)
#include "tst_EditorBinding.moc"
