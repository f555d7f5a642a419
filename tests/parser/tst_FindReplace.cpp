// test-labels: gui
// The Find/Replace window over a text viewer and the save dialog that asks before it
// replaces a file, driven through their widgets.
#include "DialogDriver.h"
#include "parser/PersistentDocument.h"
#include "parser/ui/FindReplaceDialog.h"
#include "parser/ui/SafeSaveDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::parser::PersistentDocument;
using ombrel::parser::ui::FindReplaceDialog;
using ombrel::parser::ui::SafeSaveDialog;
using ombrel::test::whenShown;

namespace {

// A viewer showing a document, with the Find/Replace window open over it (not run in its
// own loop: the test drives it directly).
struct Pane
{
    // Members are destroyed in reverse order, so the dialog goes before the viewer and the
    // document whose pointers it was given. Keep this order when adding members.
    PersistentDocument doc;
    QPlainTextEdit viewer;
    std::unique_ptr<FindReplaceDialog> dialog;

    explicit Pane(const QString &text)
    {
        // QPlainTextEdit accepts only a document laid out by QPlainTextDocumentLayout, so this
        // must come before setDocument(). The document is the layout's parent and deletes it.
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        doc.setPlainText(text);
        viewer.setDocument(&doc);
        viewer.show();
        dialog = std::make_unique<FindReplaceDialog>(&viewer, &doc, &viewer);
        dialog->show();
    }
    // Moves the anchor along with the caret, so any earlier selection is dropped. The position
    // must lie between 0 and the text length.
    void caretAt(int position)
    {
        QTextCursor c(&doc);
        c.setPosition(position);
        viewer.setTextCursor(c);
    }
    template <typename T>
    T *child(const QString &text) const
    {
        // The text is compared as set on the widget, mnemonic ampersand included: "D&own" matches,
        // "Down" does not. Callers use the result without a null check, so a changed label has to
        // be changed in the tests too.
        for (T *w : dialog->findChildren<T *>()) {
            if (w->text() == text)
                return w;
        }
        return nullptr;
    }
    QLineEdit *findField() const { return dialog->findChild<QLineEdit *>(QStringLiteral("findText")); }
    QPushButton *button(const QString &text) const { return child<QPushButton>(text); }
    // "start,end" of the viewer's selection.
    QString selection() const
    {
        // The smaller position comes first whichever way the selection was made. With no selection
        // both numbers are the caret position, as in "0,0".
        const QTextCursor c = viewer.textCursor();
        return QStringLiteral("%1,%2").arg(c.selectionStart()).arg(c.selectionEnd());
    }
};

} // namespace

// Qt Test runs initTestCase() first, then each private slot, once per row where a slot of the same
// name ending in _data supplies rows. The tests share only the temporary directory, which is
// removed with this object.
class tst_FindReplace : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private Q_SLOTS:
    // A failure here makes Qt Test skip the remaining tests, so the save tests can rely on the
    // directory.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void windowAtStart()
    {
        Pane pane(QStringLiteral("text"));
        FindReplaceDialog &d = *pane.dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("Find/Replace"));
        QVERIFY(!d.isModal());
        QCOMPARE(ombrel::test::pushButtonTexts(&d),
                 QStringList({"Find", "Replace", "Replace/Find", "Close"}));
        QVERIFY(pane.button(QStringLiteral("Find"))->isDefault());
        // Both replace buttons need a match found by Find, and nothing has been searched yet.
        QVERIFY(!pane.button(QStringLiteral("Replace"))->isEnabled());
        QVERIFY(!pane.button(QStringLiteral("Replace/Find"))->isEnabled());
        QVERIFY(pane.child<QRadioButton>(QStringLiteral("D&own"))->isChecked());
        for (const char *box : {"&Match Case", "&Whole Word", "Regular Expression"})
            QVERIFY(!pane.child<QCheckBox>(QLatin1String(box))->isChecked());
    }

    // Upward from the end walks back through every match, then finds nothing.
    void upwardWalksBackThroughMatches()
    {
        Pane pane(QStringLiteral("ab ab ab"));
        pane.caretAt(8);
        pane.findField()->setText(QStringLiteral("ab"));
        pane.child<QRadioButton>(QStringLiteral("&Up"))->setChecked(true);
        QStringList seen;
        // Three matches but four presses: the last one finds nothing, keeps the selection at 0,2
        // and turns Replace off, which gives "0,2-".
        for (int i = 0; i < 4; ++i) {
            pane.button(QStringLiteral("Find"))->click();
            seen << pane.selection() + (pane.button(QStringLiteral("Replace"))->isEnabled() ? "+" : "-");
        }
        QCOMPARE(seen, QStringList({"6,8+", "3,5+", "0,2+", "0,2-"}));
    }

    void forwardFromTheVeryEndStartsAtTheLastCharacter()
    {
        Pane pane(QStringLiteral("aba"));
        // Position 3 is behind the last character. The expected 2,3 shows that the search steps
        // back to position 2; a wrap to the start would give 0,1.
        pane.caretAt(3);
        QTest::keyClicks(pane.findField(), QStringLiteral("a"));
        QTest::keyClick(pane.findField(), Qt::Key_Return);  // Enter presses Find
        QCOMPARE(pane.selection(), QStringLiteral("2,3"));
    }

    void replaceAndReplaceFind()
    {
        Pane pane(QStringLiteral("cn=a, cn=b, cn=c"));
        pane.caretAt(0);
        pane.findField()->setText(QStringLiteral("cn"));
        pane.dialog->findChild<QLineEdit *>(QStringLiteral("replaceText"))->setText(QStringLiteral("uid"));
        pane.button(QStringLiteral("Find"))->click();
        pane.button(QStringLiteral("Replace"))->click();
        QCOMPARE(pane.doc.text(), QStringLiteral("uid=a, cn=b, cn=c"));
        // Replace does not search for the next match, so both buttons stay off until Find is
        // pressed again.
        QVERIFY(!pane.button(QStringLiteral("Replace"))->isEnabled());
        QVERIFY(!pane.button(QStringLiteral("Replace/Find"))->isEnabled());
        pane.button(QStringLiteral("Find"))->click();
        pane.button(QStringLiteral("Replace/Find"))->click();
        QCOMPARE(pane.doc.text(), QStringLiteral("uid=a, uid=b, cn=c"));
        // Each replacement makes the text one character longer, so the third "cn" has moved from
        // 12 to 14.
        QCOMPARE(pane.selection(), QStringLiteral("14,16"));  // the next match
        QVERIFY(pane.button(QStringLiteral("Replace"))->isEnabled());
        // The match is still selected, but it belongs to the old find text, so Replace must not
        // act on it.
        QTest::keyClicks(pane.findField(), QStringLiteral("x"));  // editing the find text
        QVERIFY(!pane.button(QStringLiteral("Replace"))->isEnabled());
    }

    void errors_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("message");
        QTest::newRow("whole word and regex") << "ab" << true
                                              << "You can't search on both Whole Words and Regular Expressions";
        // The expected text is taken from QRegularExpression itself, so the row does not depend on
        // the wording of the installed Qt.
        QTest::newRow("unbalanced bracket") << "(ab" << false << QRegularExpression(QStringLiteral("(ab")).errorString();
    }
    void errors()
    {
        QFETCH(QString, find);
        QFETCH(bool, wholeWord);
        QFETCH(QString, message);
        // Both rows' find texts occur here literally, "ab" at 0,2 and "(ab" at 3,6. A selection
        // left at 0,0 therefore proves that no search was made.
        Pane pane(QStringLiteral("ab (ab"));
        pane.caretAt(0);
        pane.findField()->setText(find);
        pane.child<QCheckBox>(QStringLiteral("&Whole Word"))->setChecked(wholeWord);
        pane.child<QCheckBox>(QStringLiteral("Regular Expression"))->setChecked(true);
        QString title, text;
        QStringList buttons;
        // Registered before the click, because the results are read as soon as click() returns. If
        // no box came up, the title would stay empty and the comparison would fail.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            buttons = ombrel::test::pushButtonTexts(box);
            box->accept();
        });
        pane.button(QStringLiteral("Find"))->click();
        QCOMPARE(title, QStringLiteral("Error"));
        QCOMPARE(text, message);
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(pane.selection(), QStringLiteral("0,0"));
        QCOMPARE(pane.doc.text(), QStringLiteral("ab (ab"));
    }

    // exec() returns when the window closes; the text stays as it was.
    void execReturnsOnClose()
    {
        PersistentDocument doc;
        doc.setDocumentLayout(new QPlainTextDocumentLayout(&doc));
        doc.setPlainText(QStringLiteral("kept"));
        QPlainTextEdit viewer;
        viewer.setDocument(&doc);
        FindReplaceDialog dialog(&viewer, &doc, &viewer);
        // Must be registered before exec(), which blocks until the window closes.
        whenShown<FindReplaceDialog>([](FindReplaceDialog *d) { ombrel::test::click(d, QStringLiteral("Close")); });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(doc.text(), QStringLiteral("kept"));
    }

    // ---- safe save ----

    void safeSaveOfANewFile()
    {
        const QString target = dir.path() + QStringLiteral("/new.sql");
        whenShown<QFileDialog>([target](QFileDialog *d) {
            d->selectFile(target);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
        SafeSaveDialog dialog(nullptr);
        QCOMPARE(dialog.open(), std::optional<QString>(target));
        QCOMPARE(dialog.getFileName(), QStringLiteral("new.sql"));
    }

    // An existing file: "No" shows the file dialog again, where Cancel gives nothing; "Yes"
    // gives the name.
    void safeSaveAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No, then Cancel") << false;
        QTest::newRow("Yes") << true;
    }
    void safeSaveAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        const QString target = dir.path() + QStringLiteral("/exists.sql");
        // Opening for writing creates the empty file, or truncates the one left by the previous
        // row, so the target exists in both rows.
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        bool askedAgain = false;
        // The handlers are nested in the order the dialogs appear. They capture by reference,
        // which holds because the locals outlive open().
        whenShown<QFileDialog>([&](QFileDialog *d) {
            d->selectFile(target);
            QMetaObject::invokeMethod(d, "accept");
            // Registered only after accept() has returned, so the question is expected once the
            // file dialog is done, not from within it.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = ombrel::test::pushButtonTexts(box);
                // Only "No" leads to a second file dialog. Its handler has to wait before the
                // button is clicked.
                if (!replace) {
                    whenShown<QFileDialog>([&](QFileDialog *again) {
                        askedAgain = true;
                        again->reject();
                    });
                }
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        });
        SafeSaveDialog dialog(nullptr);
        const auto chosen = dialog.open();
        // This would also hold if no box had appeared; the text compared next rules that out.
        QCOMPARE(title, QString());
        QCOMPARE(text, target + QStringLiteral(" already exists. Do you want to replace it?"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons.size(), 2);
        if (replace) {
            QCOMPARE(chosen, std::optional<QString>(target));
        } else {
            // An empty result alone could also mean that open() gave up right after "No"; the flag
            // proves that the file dialog came back.
            QVERIFY(askedAgain);
            QVERIFY(!chosen);
        }
    }
};

// Supplies main() with the application object that must exist before any widget is created.
QTEST_MAIN(tst_FindReplace)
#include "tst_FindReplace.moc"
