// test-labels: gui
// The cell editors themselves: the Boolean drop-down and its keys, the editors by name, the
// dialog cell's handling of what a dialog returns, the text-and-button cell, the image combo
// and the dialog widget factory.
#include "DialogDriver.h"

#include "browser/OmbrelAttribute.h"
#include "valueeditor/common/ui/BaseWidgetUtils.h"
#include "valueeditor/dialog/certificate/ui/BaseWidgetUtils.h"
#include "valueeditor/ui/CComboBoxCellEditor.h"
#include "valueeditor/ui/CellEditorFactory.h"
#include "valueeditor/ui/DialogCellEditor.h"
#include "valueeditor/ui/DialogCellEditorExtend.h"
#include "valueeditor/widget/ui/ImageCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace ombrel::valueeditor;
using ui::CComboBoxCellEditor;
using ui::CellEditor;
using ui::CellEditorFactory;
using Common = common::ui::BaseWidgetUtils;
using Certificate = dialog::certificate::ui::BaseWidgetUtils;

namespace {

// A dialog cell whose "dialog" returns a scripted answer.
class ScriptedCell : public ui::DialogCellEditor
{
public:
    // An empty optional stands for a dialog that yields no value. The answer is not used up: every
    // opening returns it again until the test assigns another.
    std::optional<QVariant> answer;
    using DialogCellEditor::DialogCellEditor;

protected:
    // Returns at once without showing a window, so a test can check the cell on the line right
    // after openDialog() or a button click.
    std::optional<QVariant> openDialogBox(QWidget *) override { return answer; }
};

// Repeats the scripted answer for the text-and-button cell, since the override and the inherited
// constructors have to be declared for each base class.
class ScriptedExtend : public ui::DialogCellEditorExtend
{
public:
    std::optional<QVariant> answer;
    using DialogCellEditorExtend::DialogCellEditorExtend;

protected:
    std::optional<QVariant> openDialogBox(QWidget *) override { return answer; }
};

} // namespace

// Each slot builds its own widgets and shares nothing with the others, so they can be run singly
// by name. A slot ending in _data runs before the slot of the same name and supplies its rows.
class tst_CellEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorsByName()
    {
        // The whole list is compared, order included: adding, renaming or moving an editor in the
        // factory means changing this list as well.
        const QStringList names{"Boolean Editor",
                                "Generalized Time Editor",
                                "AD Time Editor",
                                "Unix Time Editor",
                                "Nano 100 Editor",
                                "AD UserAccountControl Editor",
                                "AD SAMAccountType Editor",
                                "Group Type Editor",
                                "Primary Group Id Editor",
                                "Password Properties Editor",
                                "Samba Account Flags",
                                "Integer Editor",
                                "DN Editor",
                                "Password Editor",
                                "Password Text Editor",
                                "File/Hex Dialog",
                                "AD SID Editor",
                                "AD GUID Editor",
                                "Image Editor",
                                "Certificate Editor"};
        QCOMPARE(CellEditorFactory::editorNames(), names);
        QWidget parent;
        for (const QString &name : names) {
            // The editor has two owners here, the unique_ptr and the parent widget. That works
            // because the pointer dies at the end of each round, before the parent, and a deleted
            // child takes itself off its parent's list.
            std::unique_ptr<CellEditor> editor(CellEditorFactory::createCellEditor(name, &parent, true));
            QVERIFY2(editor, qPrintable(name));
            QCOMPARE(editor->parentWidget(), &parent);
        }
        // Names of other editors (the table's text editor serves them until they exist).
        QVERIFY(!CellEditorFactory::createCellEditor(QStringLiteral("Text Editor"), &parent));
        // Names are matched with their case: "Boolean Editor" is in the list above and yields an
        // editor, "boolean editor" yields null.
        QVERIFY(!CellEditorFactory::createCellEditor(QStringLiteral("boolean editor"), &parent));
    }

    // The edit can end while an editor's dialog is open (a re-read of the table, the window
    // closed), from a loop inside the dialog: the editor is deleted then. Its dialog's answer
    // belongs to nobody: nothing is applied and nothing of the editor is touched any more (an
    // address-sanitized run fails on the first read of the gone editor).
    void editorDeletedWhileItsDialogIsOpen_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("button");
        // Rows come from the factory's own list, so a newly added editor is tested here without
        // further work. It has to be a dialog cell, and its closing button has to fit the rules
        // below.
        for (const QString &name : CellEditorFactory::editorNames()) {
            // This editor is a drop-down without a dialog, so the cast to DialogCellEditor in the
            // test would fail for it.
            if (name == QLatin1String("Boolean Editor"))
                continue;
            // The flag dialogs confirm with Submit; the password dialog opened on a stored
            // password has OK disabled until a new one is typed.
            const bool submit = name.contains(QLatin1String("Account")) || name.contains(QLatin1String("Group"))
                                || name == QLatin1String("Password Properties Editor");
            // "Password Properties Editor" does not start with "Password Editor", so it is not
            // counted here and keeps its Submit button.
            const bool password = name.startsWith(QLatin1String("Password Editor"))
                                  || name == QLatin1String("Password Text Editor");
            // Submit is decided first, then Cancel, and OK is the rest. "Samba Account Flags"
            // contains "Account" and gets Submit, "Password Text Editor" gets Cancel, "Integer
            // Editor" gets OK.
            QTest::newRow(qPrintable(name)) << name << (submit ? "Submit" : password ? "Cancel" : "OK");
        }
    }
    void editorDeletedWhileItsDialogIsOpen()
    {
        QFETCH(QString, editor);
        QFETCH(QString, button);
        QWidget window;
        window.resize(400, 100);
        // The QPointer turns null when the editor is deleted, which is how the end of the test can
        // tell. Until then the window owns the editor, so a test that stops early leaves nothing
        // behind.
        QPointer<CellEditor> cell(CellEditorFactory::createCellEditor(editor, &window, false));
        QVERIFY(cell);
        // This is a plain pointer that does not notice the deletion. It may be used only up to the
        // click that opens the dialog.
        auto *dialogCell = qobject_cast<ui::DialogCellEditor *>(cell.data());
        QVERIFY(dialogCell);
        // The row carries both a text and bytes, so the same row can be given to every editor that
        // takes a whole attribute row rather than a plain text.
        ombrel::browser::OmbrelAttribute row(QStringLiteral("ombrelValue"), QStringLiteral("1"));
        row.binaryValue = QByteArray("old");
        // The prefixes pick the editors that take a row. "AD S" covers both "AD SAMAccountType
        // Editor" and "AD SID Editor", "AD G" covers "AD GUID Editor", and "Password Ed" covers
        // "Password Editor" but not "Password Properties Editor". The others get the text "1".
        cell->setValue(editor == QLatin1String("File/Hex Dialog") || editor.startsWith(QLatin1String("AD S"))
                               || editor.startsWith(QLatin1String("AD G")) || editor.startsWith(QLatin1String("Password Ed"))
                               || editor == QLatin1String("Password Text Editor") || editor == QLatin1String("Image Editor")
                               || editor == QLatin1String("Certificate Editor")
                           ? QVariant::fromValue(row)
                           : QVariant(QStringLiteral("1")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy keeps its own list of recorded signals, so its size can still be read after the
        // editor it listened to is gone.
        QSignalSpy applied(cell.data(), &CellEditor::applyEditorValue);
        QString seen;
        // This has to be set up before the click below: that click returns only once the dialog
        // has closed, so nothing written after it could act on the open dialog.
        ombrel::test::whenShown<QDialog>([&](QDialog *dialog) {
            seen = dialog->windowTitle();
            // The editor goes while its own call that opened the dialog is still running. The
            // dialog is used on the next lines, so it must not be a child of the editor, or it
            // would be deleted along with it.
            delete cell.data();
            QPushButton *press = ombrel::test::pushButtonWithText(dialog, button);
            // Some button has to close the dialog, or the click that opened it would never return.
            // Cancel therefore stands in when the expected button is absent or disabled.
            if (!press || !press->isEnabled())
                press = ombrel::test::pushButtonWithText(dialog, QStringLiteral("Cancel"));
            QVERIFY(press);
            QTest::mouseClick(press, Qt::LeftButton);
        });
        // button() is evaluated before the dialog opens. When this line returns the editor is
        // deleted, so only the QPointer may be asked about it from here on.
        QTest::mouseClick(dialogCell->button(), Qt::LeftButton);
        // The title doubles as the sign that the handler ran, so each of these dialogs needs a
        // title that is not empty.
        QVERIFY2(!seen.isEmpty(), "no dialog opened");
        QVERIFY(cell.isNull());
        QCOMPARE(applied.size(), 0);
        QVERIFY(ombrel::test::shownWindows<QDialog>().isEmpty());
    }

    void booleanValues_data()
    {
        QTest::addColumn<QString>("stored");
        // The index is the position in the drop-down: 0 is the empty entry, 1 is TRUE and 2 is
        // FALSE.
        QTest::addColumn<int>("index");
        QTest::newRow("TRUE") << "TRUE" << 1;
        QTest::newRow("true") << "true" << 1;
        QTest::newRow("False") << "False" << 2;
        // A text that is neither true nor false in any case of letters falls back to the empty
        // entry, just like an empty value.
        QTest::newRow("yes") << "yes" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void booleanValues()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        QCOMPARE(CellEditorFactory::booleanIndexOf(stored), index);
        // The way back does not restore the stored text. "true" becomes 1 and returns as "TRUE",
        // "False" becomes 2 and returns as "FALSE", and "yes" becomes 0, which has no text.
        QCOMPARE(CellEditorFactory::booleanTextOf(index),
                 index == 0 ? std::nullopt : std::optional<QString>(index == 1 ? "TRUE" : "FALSE"));
    }

    void booleanComboKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("applied");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("Tab applies") << int(Qt::Key_Tab) << 1 << 0;
        QTest::newRow("Enter applies") << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 0 << 1;
    }
    void booleanComboKeys()
    {
        QFETCH(int, key);
        QFETCH(int, applied);
        QFETCH(int, cancelled);
        QWidget table;
        std::unique_ptr<CellEditor> editor(
            CellEditorFactory::createCellEditor(QStringLiteral("Boolean Editor"), &table));
        auto *combo = qobject_cast<CComboBoxCellEditor *>(editor.get());
        // The order of the entries must agree with booleanIndexOf and booleanTextOf, because the
        // cell's value is nothing but this position.
        QCOMPARE(combo->getItems(), (QStringList{"", "TRUE", "FALSE"}));
        QVERIFY(!combo->comboBox()->isEditable());
        table.show();
        // The edit starts from TRUE, index 1, and moves to FALSE below. The two differ so that the
        // final value shows whether the key applied or cancelled.
        combo->setValue(CellEditorFactory::booleanIndexOf(QStringLiteral("true")));
        combo->activate();
        // The spies start after activation, so they count only what the selection change and the
        // key cause.
        QSignalSpy apply(combo, &CellEditor::applyEditorValue);
        QSignalSpy cancel(combo, &CellEditor::cancelEditor);
        combo->comboBox()->setCurrentIndex(2);
        QTest::keyClick(combo->comboBox(), Qt::Key(key));
        QCOMPARE(apply.count(), applied);
        QCOMPARE(cancel.count(), cancelled);
        // An applied edit takes the shown entry; a cancelled one leaves the old index.
        QCOMPARE(combo->getValue(), QVariant(applied ? 2 : 1));
        // Applying also ends the activation. Escape only announces the cancel and leaves the
        // editor active, so ending it is up to the listener.
        QCOMPARE(combo->isActivated(), cancelled == 1);
    }

    void booleanComboEdges()
    {
        // Built without a parent and without its control, to cover the time before the combo box
        // exists.
        CComboBoxCellEditor late;
        late.setItems({QStringLiteral("a"), QStringLiteral("b")});
        // With no combo box to measure, a fixed 60 is returned. Once the control exists the width
        // is larger than that.
        QCOMPARE(late.minimumCellWidth(), 60);
        // The entries set earlier are kept until now and put into the new combo box, so setItems
        // may come before createControl.
        late.createControl();
        QCOMPARE(late.comboBox()->count(), 2);
        QCOMPARE(late.getValue(), QVariant(0));
        QVERIFY(late.minimumCellWidth() > 60);

        QSignalSpy apply(&late, &CellEditor::applyEditorValue);
        late.keyReleaseOccured(13); // Return does nothing here
        QCOMPARE(apply.count(), 0);
        // The text would convert to the number 1, but the cell goes by the type of the value and
        // not by what it could be turned into. The old index 0 stays.
        late.setValue(QStringLiteral("1")); // not an index: ignored
        QCOMPARE(late.getValue(), QVariant(0));
        // No selection is a legal state: -1 is applied and read back as it is, not replaced by 0.
        late.comboBox()->setCurrentIndex(-1);
        late.activate();
        late.keyReleaseOccured(9);
        QCOMPARE(late.getValue(), QVariant(-1));
        // Of the two key codes passed in, only 9 has applied, so the count stands at 1.
        QCOMPARE(apply.count(), 1);

        // Losing the focus applies while the edit is active, and only then.
        late.activate();
        late.comboBox()->setCurrentIndex(1);
        // The combo box was never shown and cannot lose a real focus, so the event is sent by
        // hand. The first one applies and deactivates; the second, sent below, finds the editor
        // inactive and leaves the count at 2.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(late.comboBox(), &focusOut);
        QCOMPARE(apply.count(), 2);
        QCOMPARE(late.getValue(), QVariant(1));
        QVERIFY(!late.isActivated());
        QApplication::sendEvent(late.comboBox(), &focusOut);
        QCOMPARE(apply.count(), 2);

        // A validator's refusal is applied with its message.
        late.setValidator([](const QVariant &v) -> std::optional<QString> {
            // The {0} in a refusal is replaced by the refused value: index 1 gives "no 1".
            return v.toInt() == 1 ? std::optional<QString>(QStringLiteral("no {0}")) : std::nullopt;
        });
        late.activate();
        late.comboBox()->setCurrentIndex(1);
        // A refused value still raises the apply signal, taking the count from 2 to 3. A listener
        // therefore has to ask isValueValid() before it uses the value.
        late.applyEditorValueAndDeactivate();
        QVERIFY(!late.isValueValid());
        QCOMPARE(late.getErrorMessage(), QStringLiteral("no 1"));
        QCOMPARE(apply.count(), 3);
    }

    void dialogCellResults()
    {
        QWidget table;
        // Declared after its parent, so it is destroyed first. In the opposite order the table
        // would try to delete an object that lives on the stack.
        ScriptedCell cell(&table);
        cell.setValue(QStringLiteral("old"));
        QCOMPARE(cell.label()->text(), QStringLiteral("old"));
        QCOMPARE(cell.button()->text(), QStringLiteral("..."));
        QSignalSpy apply(&cell, &CellEditor::applyEditorValue);

        cell.openDialog(); // no value: nothing happens
        QCOMPARE(apply.count(), 0);

        cell.answer = QVariant(QStringLiteral("new"));
        // click() runs the whole path before it returns: the button opens the dialog, its answer
        // becomes the value and the label, and the signal is sent.
        cell.button()->click();
        QCOMPARE(apply.count(), 1);
        QCOMPARE(cell.getValue(), QVariant(QStringLiteral("new")));
        QCOMPARE(cell.label()->text(), QStringLiteral("new"));
        QVERIFY(cell.isDirty());

        // This validator refuses everything, so any later answer must fail however it looks.
        cell.setValidator([](const QVariant &) { return std::optional<QString>(QStringLiteral("bad value {0}")); });
        cell.answer = QVariant(QStringLiteral("worse"));
        cell.openDialog();
        QCOMPARE(apply.count(), 2);
        // Unlike the signal, the value does not follow a refused answer: "new" from the accepted
        // one stays, while the message quotes the refused "worse".
        QCOMPARE(cell.getValue(), QVariant(QStringLiteral("new")));
        QCOMPARE(cell.getErrorMessage(), QStringLiteral("bad value worse"));
    }

    void textAndButtonCell()
    {
        QWidget table;
        ScriptedExtend cell(&table);
        table.show();
        cell.setValue(QStringLiteral("kept"));
        QCOMPARE(cell.getDefaultLabel()->text(), QStringLiteral("kept"));
        QCOMPARE(cell.button()->text(), QStringLiteral("..."));
        // Keys sent to the text field must not reach the cell's value, which still reads "kept"
        // afterwards.
        QTest::keyClicks(cell.getDefaultLabel(), QStringLiteral("typed"));
        QCOMPARE(cell.getValue(), QVariant(QStringLiteral("kept")));
        // A null value shows as an empty text and so clears what the last value left in the field.
        cell.setValue(QVariant());
        QCOMPARE(cell.getDefaultLabel()->text(), QString());

        QSignalSpy enablement(&cell, &CellEditor::enablementChanged);
        cell.getDefaultLabel()->setText(QStringLiteral("abc"));
        // The selection is what checkSelection() compares with its last state, so there must be
        // selected text before the first call.
        cell.getDefaultLabel()->selectAll();
        cell.checkSelection();
        cell.checkSelection(); // no change: nothing fired
        // Both signals come from the first call, "copy" before "cut". The second call finds the
        // same selection and adds none.
        QCOMPARE(enablement.count(), 2);
        QCOMPARE(enablement.at(0).at(0).toString(), QStringLiteral("copy"));
        QCOMPARE(enablement.at(1).at(0).toString(), QStringLiteral("cut"));

        auto *layout = static_cast<ui::DialogCellEditorExtend::DialogCellLayout *>(cell.layout());
        // Sizes given by the caller come back untouched; -1 asks the layout to work one out. The
        // width it finds is the button's alone, with nothing added for the text field.
        QCOMPARE(layout->computeSize(3, 4), QSize(3, 4));
        QCOMPARE(layout->computeSize(-1, -1).width(), cell.button()->sizeHint().width());

        QSignalSpy apply(&cell, &CellEditor::applyEditorValue);
        cell.answer = QVariant(QStringLiteral("from dialog"));
        cell.button()->click();
        QCOMPARE(apply.count(), 1);
        QCOMPARE(cell.getValue(), QVariant(QStringLiteral("from dialog")));
        QSignalSpy cancel(&cell, &CellEditor::cancelEditor);
        QTest::keyClick(cell.getDefaultLabel(), Qt::Key_Escape);
        QCOMPARE(cancel.count(), 1);
    }

    void imageCombo()
    {
        widget::ui::ImageCombo combo(nullptr, false);
        QCOMPARE(combo.getVisibleItemCount(), 5);
        // A negative count is ignored and the default of 5 stays.
        combo.setVisibleItemCount(-2);
        QCOMPARE(combo.getVisibleItemCount(), 5);
        combo.add(QStringLiteral("one"));
        combo.add(QStringLiteral("two"), QIcon());
        // The last argument is the insert position. The first two calls append, this one goes to
        // the front, which gives zero, one, two.
        combo.add(QStringLiteral("zero"), QIcon(), 0);
        QCOMPARE(combo.getStringsFromTable(), (QStringList{"zero", "one", "two"}));
        combo.select(1);
        QCOMPARE(combo.getText(), QStringLiteral("one"));
        // There are three entries, so 7 is past the end. The call changes nothing, neither the
        // index nor the text.
        combo.select(7);
        QCOMPARE(combo.getSelectionIndex(), 1);
        QCOMPARE(combo.getText(), QStringLiteral("one"));
        // A text that matches no entry is kept, but the selection is dropped. A matching one, as
        // with "two" below, selects its entry.
        combo.setText(QStringLiteral("three"));
        QCOMPARE(combo.getSelectionIndex(), -1);
        QCOMPARE(combo.getText(), QStringLiteral("three"));
        combo.setText(QStringLiteral("two"));
        QCOMPARE(combo.getSelectionIndex(), 2);
        // Unlike an index past the end, -1 is obeyed: it drops the selection and empties the text.
        combo.select(-1);
        QCOMPARE(combo.getText(), QString());
        // Removing by text needs an entry with that text; an unknown one throws instead of being
        // passed over.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, combo.remove(QStringLiteral("absent")));
        combo.remove(QStringLiteral("one"));
        // The entries behind a removed one move up, so "two" goes from 2 to 1.
        QCOMPARE(combo.indexOf(QStringLiteral("two")), 1);

        widget::ui::ImageCombo readOnly(nullptr, true);
        readOnly.setItems({QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(readOnly.getText(), QString());
        // Read-only does not limit the program: a text outside the entries can still be set, with
        // no selection.
        readOnly.setText(QStringLiteral("c"));
        QCOMPARE(readOnly.getSelectionIndex(), -1);
        QCOMPARE(readOnly.getText(), QStringLiteral("c"));
    }

    void widgetFactory()
    {
        QWidget dialog;
        // The grid has to be in place first, since the factory calls below put their widgets into
        // the parent's layout.
        Common::setGridColumns(&dialog, 2);
        QLineEdit *limited = Common::createText(&dialog, QStringLiteral("x"), 20, 1);
        QCOMPARE(limited->property("widthHint").toInt(), 180);
        QCOMPARE(limited->minimumWidth(), 180);
        // One character more than the limit of 20, so that the cut to 20 is visible.
        limited->setText(QString(21, QLatin1Char('a')));
        QCOMPARE(limited->text().size(), 20);

        QPushButton *button = Common::createButton(&dialog, QStringLiteral("A caption much longer than the hint"));
        QCOMPARE(button->property("widthHint").toInt(), Common::buttonWidthHint(&dialog));
        QCOMPARE(button->maximumWidth(), Common::buttonWidthHint(&dialog));

        // With two entries, -1 and 2 both lie outside the range and leave the combo without a
        // selection. Index 1 is the last valid one and shows "b".
        QComboBox *none = Common::createCombo(&dialog, {QStringLiteral("a"), QStringLiteral("b")}, -1, 1);
        QComboBox *past = Common::createReadonlyCombo(&dialog, {QStringLiteral("a"), QStringLiteral("b")}, 2, 1);
        QComboBox *second = Common::createReadonlyCombo(&dialog, {QStringLiteral("a"), QStringLiteral("b")}, 1, 1);
        QCOMPARE(none->currentIndex(), -1);
        QCOMPARE(past->currentIndex(), -1);
        QCOMPARE(second->currentText(), QStringLiteral("b"));
        QCOMPARE(none->maxVisibleItems(), 20);
        QVERIFY(none->isEditable() && !past->isEditable());

        // Display texts take the parent's colour; the white forms are white whatever the parent.
        QPalette grey = dialog.palette();
        // A colour unlike the usual backgrounds, set before the display texts are made, so a match
        // can only come from this parent.
        grey.setColor(QPalette::Window, QColor(200, 200, 200));
        dialog.setPalette(grey);
        QLineEdit *display = Common::createLabeledText(&dialog, QStringLiteral("shown"), 1);
        QVERIFY(display->isReadOnly());
        QCOMPARE(display->palette().color(QPalette::Base), QColor(200, 200, 200));
        QLineEdit *white = Certificate::createLabeledTextWhiteBackground(&dialog, QStringLiteral("shown"), 1);
        QCOMPARE(white->palette().color(QPalette::Base), QColor(Qt::white));
        QWidget *container = Certificate::createColumnContainerWhiteBackground(&dialog, 2, 2);
        // Made by the common factory, not the white one: it turns white because its direct parent,
        // the container, is white.
        QLineEdit *inWhite = Common::createLabeledText(container, QStringLiteral("in white"), 1);
        QCOMPARE(inWhite->palette().color(QPalette::Base), QColor(Qt::white));
        QGroupBox *group = Common::createGroup(&dialog, QStringLiteral("Group"), 2);
        QCOMPARE(group->title(), QStringLiteral("Group"));
        QCOMPARE(group->layout()->contentsMargins(), QMargins(5, 5, 5, 5));

        // Cells flow left to right and wrap after the column count.
        auto *grid = static_cast<QGridLayout *>(dialog.layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // The widgets fill the two columns in order of creation: the text field at column 0, the
        // button at column 1, then the first combo wraps to row 1. The points compared are written
        // as column, row.
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QPoint(column, row), QPoint(1, 0));
        grid->getItemPosition(grid->indexOf(none), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QPoint(column, row), QPoint(0, 1));
        grid->getItemPosition(grid->indexOf(group), &row, &column, &rowSpan, &columnSpan);
        // The group covers both columns, so nothing can stand beside it.
        QCOMPARE(columnSpan, 2);
    }
};

// The generated main creates the QApplication that the widgets in these slots need before the
// first slot runs.
QTEST_MAIN(tst_CellEditors)
#include "tst_CellEditors.moc"
