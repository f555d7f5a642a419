// test-labels: gui
// The two page setup windows on real widgets: their texts and sizes, the print settings
// edited in place and put back on every way of cancelling, the PDF record stored only when
// both font sizes are valid, "Restore Defaults" on each, and the main window's commands
// that open them.
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "preferences/PdfExportPreferences.h"
#include "preferences/Preferences.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "shell/ui/PageSetupDialog.h"
#include "shell/ui/PdfPageSetupDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/CommonUtil.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

using namespace ombrel;
using preferences::PdfExportPreferences;
using preferences::Preferences;
using shell::ui::PageSetupDialog;
using shell::ui::PdfPageSetupDialog;
using singletons::ReadWriteFileSingleton;

namespace {

// Finds a widget at any depth below the dialog by object name and type, so both must match. A null
// result is still returned after the warning, so the log names the missing widget before the
// caller uses it.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

// Reads the first tab widget below the dialog. Without one the loop condition ends at once and the
// list is empty, so the caller's comparison fails instead of a null pointer being used.
QStringList tabTexts(QWidget *dialog)
{
    auto *tabs = dialog->findChild<QTabWidget *>();
    QStringList out;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Collects the shown texts in order, not the item data. The two differ for the PDF paper "_11X17",
// which is shown as "11X17".
QStringList items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Looks a button up by its standard role, so neither its caption nor an object name matters. The
// dialog must own a button box; a role the box lacks gives null.
QPushButton *dialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>()->button(which);
}

// The print settings the window edits, as one comparable list.
QVariantList printSettings()
{
    // This refers to the live settings, but the returned list holds copies of the values at the
    // time of the call. A list taken before a window opens therefore stays as it was while the
    // window edits the settings.
    const Preferences &p = ReadWriteFileSingleton::preferences();
    return {p.print_portrait, p.print_landscape, p.print_scaling, p.pageSize,
            p.print_margin_top, p.print_margin_right, p.print_margin_bottom, p.print_margin_left,
            p.print_header_left, p.print_header_middle, p.print_header_right,
            p.print_footer_left, p.print_footer_middle, p.print_footer_right,
            p.headerOnAllPages, p.footerOnAllPages, p.print_header, p.print_footer};
}

// Copies a PDF record's fields into a list, so two records compare by content even when the store
// hands out a different object. The fields stand in another order than in printSettings(), so only
// lists from the same function can be compared.
QVariantList pdfRecord(const PdfExportPreferences &r)
{
    return {r.print_header_left, r.print_header_middle, r.print_header_right, r.print_footer_left,
            r.print_footer_middle, r.print_footer_right, r.print_margin_top, r.print_margin_left,
            r.print_margin_right, r.print_margin_bottom, r.text_size, r.heading_text_size, r.pageSize,
            r.print_portrait, r.print_landscape, r.showHeader, r.showFooter};
}

// The ways out of a window other than OK. They enter QDialog by different routes (a button's
// signal, a key event, a close event), so a window that undoes its edits must do so on each of
// them.
enum class Leave { CancelButton, Escape, CloseBox };

// Leaves the dialog through real events where there are any. A dialog with WA_DeleteOnClose may be
// destroyed after this, so callers that set it must not use their raw pointer again.
void leave(QDialog *dialog, Leave how)
{
    switch (how) {
    case Leave::CancelButton:
        QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        break;
    case Leave::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Leave::CloseBox:
        // close() sends the same close event as the button in the window's frame, which a test
        // cannot click because the window system draws it.
        dialog->close();
        break;
    }
}

// Typing over the selection sends key events as a user would, so the edit signals fire. An empty
// text sends no keys and leaves the old content selected but still there; typeSize() handles that
// case.
void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
}

void typeSize(QComboBox *combo, const QString &text)
{
    combo->lineEdit()->selectAll();
    // The selection is deleted explicitly because an empty text types nothing afterwards. Without
    // this the "empty" row would leave the default 9 in the field and be accepted.
    combo->lineEdit()->del();
    QTest::keyClicks(combo->lineEdit(), text);
}

} // namespace

// Lets the test data columns carry Leave values through QVariant. The macro has to stand outside
// any namespace, after the enum is known.
Q_DECLARE_METATYPE(Leave)

class tst_PageSetup : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SettingsHome> home;
    // Gathers what the windows tell the user; tests read it through told(). It is installed anew
    // by init(), so a message from an earlier row is not counted.
    std::shared_ptr<test::ScriptedInteraction> interaction;

private Q_SLOTS:
    // Runs before each test function and, for data-driven ones, before each row, so values stored
    // by one row do not reach the next.
    void init()
    {
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());  // the stores dropped too
        interaction = test::ScriptedInteraction::install();
    }

    // Runs after a failed check too. A failed QVERIFY returns early and can leave a heap dialog
    // behind, which would otherwise still be open in the next test.
    void cleanup()
    {
        // The remaining dialogs are deleted before the interaction is uninstalled, so it is still
        // in place while they are torn down.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w))
                delete w;
        test::ScriptedInteraction::uninstall();
    }

    // ---- print page setup ----

    void testPrintWindow()
    {
        PageSetupDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), "Page Setup");
        QCOMPARE(dialog.size(), QSize(600, 567));
        QVERIFY(!dialog.isModal());
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(tabTexts(&dialog), (QStringList{"Page", "Margins", "Header/Footer"}));
        // The order matters as well as the names: other tests select or expect a paper by index,
        // such as 1 for A4, 2 for A3 and 4 for Tabloid.
        QCOMPARE(items(child<QComboBox>(&dialog, "paperSizeCombo")),
                 (QStringList{"A5", "A4", "A3", "Legal", "Tabloid"}));
        auto *scaling = child<QSpinBox>(&dialog, "scalingSpinner");
        // These limits are what a stored scaling is held to when the window opens and OK is
        // chosen: 10 becomes 20 and 150 becomes 100.
        QCOMPARE(scaling->minimum(), 20);
        QCOMPARE(scaling->maximum(), 100);
        QCOMPARE(scaling->singleStep(), 5);
        for (const char *name : {"topMargin", "rightMargin", "bottomMargin", "leftMargin"}) {
            auto *margin = child<QDoubleSpinBox>(&dialog, name);
            // The control works in centimetres while the settings hold hundredths, so the maximum
            // of 10.0 is stored as 1000 and one step of 0.25 as 25.
            QCOMPARE(margin->maximum(), 10.0);
            QCOMPARE(margin->singleStep(), 0.25);
        }
        // New settings: 125 hundredths show as 1.25 cm.
        QCOMPARE(child<QDoubleSpinBox>(&dialog, "topMargin")->text(), "1.25");
        // The text is compared instead of the value to pin the two decimals: as numbers, 1.0 and
        // 1.00 are the same.
        QCOMPARE(child<QDoubleSpinBox>(&dialog, "leftMargin")->text(), "1.00");
        QCOMPARE(child<QPushButton>(&dialog, "printButton")->text(), "Print....");
        QCOMPARE(child<QPushButton>(&dialog, "printPreviewButton_1")->text(), "Print Preview");
        // The object name suggests a preview button, but its caption is "Restore Defaults"; the
        // tests below click it under this name.
        QCOMPARE(child<QPushButton>(&dialog, "printPreviewButton_2_1")->text(), "Restore Defaults");
        QCOMPARE(child<QCheckBox>(&dialog, "headerOnAllPages")->text(), "Header on all pages");
        QCOMPARE(child<QCheckBox>(&dialog, "footerOnAllPages")->text(), "Footer on all pages");
        QVERIFY(dialogButton(&dialog, QDialogButtonBox::Ok)->isDefault());
    }

    // OK stores what the controls show: stored values outside a control's range come back
    // held to it; a paper outside the list shows no selection and is kept.
    void testOkStoresShownValues_data()
    {
        // The first three columns are put into the settings before the window opens; the "stored"
        // columns are what the settings must hold after OK, and paperIndex is the selection shown
        // in between.
        QTest::addColumn<int>("scaling");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("storedScaling");
        QTest::addColumn<int>("storedMargin");
        QTest::addColumn<int>("paperIndex");
        QTest::newRow("below the ranges") << 10 << -50 << "A4" << 20 << 0 << 1;
        // A margin of 1500 hundredths is 15 cm; the control holds it to 10 cm, so OK writes 1000.
        // Tabloid is the last of the five papers, index 4.
        QTest::newRow("above the ranges") << 150 << 1500 << "Tabloid" << 100 << 1000 << 4;
        QTest::newRow("inside") << 75 << 250 << "Legal" << 75 << 250 << 3;
        QTest::newRow("unknown paper") << 70 << 125 << "Letter" << 70 << 125 << -1;
    }

    void testOkStoresShownValues()
    {
        QFETCH(int, scaling);
        QFETCH(int, margin);
        QFETCH(QString, paper);
        QFETCH(int, storedScaling);
        QFETCH(int, storedMargin);
        QFETCH(int, paperIndex);
        // This is a reference to the live settings, so the checks after OK read what the window
        // wrote without fetching them again.
        Preferences &p = ReadWriteFileSingleton::preferences();
        p.print_scaling = scaling;
        p.print_margin_top = margin;
        p.print_margin_bottom = margin;
        p.pageSize = paper;
        p.headerOnAllPages = true;
        p.footerOnAllPages = false;

        // The window is built only after the settings are filled in, because its controls take
        // their values from them.
        PageSetupDialog dialog;
        dialog.show();
        QCOMPARE(child<QComboBox>(&dialog, "paperSizeCombo")->currentIndex(), paperIndex);
        QVERIFY(child<QCheckBox>(&dialog, "headerOnAllPages")->isChecked());
        QVERIFY(!child<QCheckBox>(&dialog, "footerOnAllPages")->isChecked());
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(p.print_scaling, storedScaling);
        QCOMPARE(p.print_margin_top, storedMargin);
        // Both margins started from the same number, so equality here shows that the bottom one is
        // held to the same range as the top one.
        QCOMPARE(p.print_margin_bottom, p.print_margin_top);
        // For "Letter" the combo box has no current item, so writing its current text would blank
        // the name. The stored name has to survive OK.
        QCOMPARE(p.pageSize, paper);
        QVERIFY(p.headerOnAllPages);
        QVERIFY(!p.footerOnAllPages);
    }

    // Every control writes its setting at once (so the print buttons print what is shown);
    // every way out but OK puts all of it back, "Restore Defaults" included.
    void testCancelRestoresEverything_data()
    {
        QTest::addColumn<Leave>("how");
        QTest::addColumn<bool>("restoreDefaults");
        QTest::newRow("Cancel") << Leave::CancelButton << false;
        QTest::newRow("Escape") << Leave::Escape << false;
        QTest::newRow("close box") << Leave::CloseBox << false;
        // Restoring defaults also writes to the settings at once, so cancelling has to go back to
        // the values from before the window opened, not to the defaults.
        QTest::newRow("Restore Defaults, Cancel") << Leave::CancelButton << true;
        QTest::newRow("Restore Defaults, close box") << Leave::CloseBox << true;
    }

    void testCancelRestoresEverything()
    {
        QFETCH(Leave, how);
        QFETCH(bool, restoreDefaults);
        Preferences &p = ReadWriteFileSingleton::preferences();
        p.print_header_left = "Team";
        p.print_footer_right = "page";
        p.print_header = 33;
        // Taken after the three values above are set. Because "Team" and "page" differ from the
        // default texts, a cancel that merely loaded defaults would fail the final comparison.
        const QVariantList before = printSettings();

        // The dialog lives on the heap because WA_DeleteOnClose makes Qt delete it; an object on
        // the stack would be destroyed twice.
        auto *dialog = new PageSetupDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Turns null when Qt deletes the dialog, which gives a way to check for its end without
        // touching freed memory.
        QPointer<PageSetupDialog> guard(dialog);
        QSignalSpy prints(dialog, &PageSetupDialog::printRequested);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        child<QSpinBox>(dialog, "scalingSpinner")->setValue(45);
        // 2.5 cm has to appear in the settings as 250 hundredths, which is checked after the
        // preview click.
        child<QDoubleSpinBox>(dialog, "rightMargin")->setValue(2.5);
        child<QComboBox>(dialog, "paperSizeCombo")->setCurrentIndex(2);
        QTest::mouseClick(child<QRadioButton>(dialog, "landscapeButton"), Qt::LeftButton);
        typeInto(child<QLineEdit>(dialog, "middleHeader"), "Audit");
        // A click toggles the box. It starts unchecked with new settings, so the setting is
        // expected to be true afterwards.
        QTest::mouseClick(child<QCheckBox>(dialog, "footerOnAllPages"), Qt::LeftButton);
        if (restoreDefaults) {
            QTest::mouseClick(child<QPushButton>(dialog, "printPreviewButton_2_1"), Qt::LeftButton);
            // The default texts are already in the settings here, with no OK chosen.
            QCOMPARE(p.print_header_left, "[ConnectionName]");
            QCOMPARE(p.print_footer_right, "[PageNum]");
        }
        QTest::mouseClick(child<QPushButton>(dialog, "printPreviewButton_1"), Qt::LeftButton);
        QCOMPARE(prints.count(), 1);
        // The signal's argument is false when the preview button sends it.
        QCOMPARE(prints.at(0).at(0).toBool(), false);
        // What a preview now prints.
        QCOMPARE(p.print_scaling, 45);
        QCOMPARE(p.print_margin_right, 250);
        QCOMPARE(p.pageSize, "A3");
        QVERIFY(p.print_landscape && !p.print_portrait);
        QCOMPARE(p.print_header_middle, "Audit");
        QVERIFY(p.footerOnAllPages);

        leave(dialog, how);
        // Deletion on close is deferred to the event loop, so the check is retried while events
        // are processed instead of being made once.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(printSettings(), before);
    }

    // "Restore Defaults" sets the four outer texts only; OK keeps them.
    void testRestoreDefaults()
    {
        // The six texts all differ from their defaults, so the comparison after OK tells a
        // replaced text from one left alone: "a" must become "[ConnectionName]" while "mine"
        // stays.
        Preferences &p = ReadWriteFileSingleton::preferences();
        p.print_header_left = "a";
        p.print_header_middle = "mine";
        p.print_header_right = "b";
        p.print_footer_left = "c";
        p.print_footer_middle = "ours";
        p.print_footer_right = "d";
        p.headerOnAllPages = true;
        PageSetupDialog dialog;
        dialog.show();
        QTest::mouseClick(child<QPushButton>(&dialog, "printPreviewButton_2_1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "printButton_2"), Qt::LeftButton);
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE((QStringList{p.print_header_left, p.print_header_middle, p.print_header_right, p.print_footer_left,
                              p.print_footer_middle, p.print_footer_right}),
                 (QStringList{"[ConnectionName]", "mine", "[TabName]", "[Date]", "ours", "[PageNum]"}));
        QVERIFY(p.headerOnAllPages);
        // The flag was switched on beforehand, so finding it on in both the settings and the
        // control shows that restoring the texts does not reset it.
        QCOMPARE(child<QCheckBox>(&dialog, "headerOnAllPages")->isChecked(), true);
    }

    void testPaperSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // The sizes are in centimetres: Legal is 8.5 by 14 inches, and 8.5 x 2.54 = 21.59 and 14 x
        // 2.54 = 35.56.
        QTest::newRow("Legal") << "Legal" << 21.59 << 35.56;
        QTest::newRow("Tabloid") << "Tabloid" << 27.94 << 43.18;
        QTest::newRow("A4") << "A4" << 21.0 << 29.7;
        // Names are exact; an unknown one prints on A4.
        QTest::newRow("a4") << "a4" << 21.0 << 29.7;
    }

    void testPaperSizes()
    {
        QFETCH(QString, name);
        QFETCH(double, width);
        QFETCH(double, height);
        // Both lookups are static, so no window is needed. QCOMPARE allows for rounding when it
        // compares doubles.
        QCOMPARE(PageSetupDialog::getPaperWidthInCm(name), width);
        QCOMPARE(PageSetupDialog::getPaperHeightInCm(name), height);
    }

    // ---- PDF page setup ----

    void testPdfWindow()
    {
        PdfPageSetupDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), "PDF Page Setup");
        QCOMPARE(dialog.size(), QSize(600, 567));
        QVERIFY(!dialog.isModal());
        QCOMPARE(tabTexts(&dialog), (QStringList{"Page", "Margins", "Header/Footer"}));
        auto *paper = child<QComboBox>(&dialog, "paperSizeCombo");
        QCOMPARE(paper->count(), 25);
        // The stored name "_11X17" is shown as a user reads it, and stays the stored name.
        QStringList shown = util::CommonUtil::pdfPageSizeNames();
        // Pins the stored name at the head of the list, since the next line replaces exactly that
        // entry with its shown form before the combo box is compared.
        QCOMPARE(shown.first(), "_11X17");
        shown.first() = QStringLiteral("11X17");
        QCOMPARE(items(paper), shown);
        QCOMPARE(paper->currentText(), "11X17");
        // The stored name travels as item data. Code that saves the paper must use this data, as
        // the shown text "11X17" is not a stored name.
        QCOMPARE(paper->currentData().toString(), "_11X17");
        const QStringList sizes{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17"};
        // The lists offer 5 to 17, but the boxes can be typed into, and sizes outside the list
        // such as 1 or 72 are accepted on OK.
        QCOMPARE(items(child<QComboBox>(&dialog, "textSizeCombo")), sizes);
        QCOMPARE(items(child<QComboBox>(&dialog, "headingSizeCombo")), sizes);
        QCOMPARE(child<QComboBox>(&dialog, "textSizeCombo")->currentText(), "9");
        QCOMPARE(child<QComboBox>(&dialog, "headingSizeCombo")->currentText(), "10");
        QVERIFY(child<QRadioButton>(&dialog, "landscapeButton")->isChecked());
        // PDF margins are whole points in an integer control, unlike the print window's
        // centimetres with decimals.
        QCOMPARE(child<QSpinBox>(&dialog, "topMargin")->value(), 35);
        QCOMPARE(child<QSpinBox>(&dialog, "bottomMargin")->maximum(), 100);
        QCOMPARE(child<QCheckBox>(&dialog, "showHeaderButton")->text(), "Show Header");
        QCOMPARE(child<QCheckBox>(&dialog, "showFooterButton")->text(), "Show Footer");
        QCOMPARE(child<QLabel>(&dialog, "note")->text(),
                 "Please Enter any Text in the above boxes, you want to display in the header and footer of the "
                 "pdf files\n");
        // The export prints its own content in these two places.
        for (const char *name : {"middleHeader", "leftFooter"}) {
            auto *field = child<QLineEdit>(&dialog, name);
            const QString was = field->text();
            // Typing must leave the text as it was; a disabled field takes no key events.
            QTest::keyClicks(field, "x");
            QCOMPARE(field->text(), was);
            QVERIFY(!field->isEnabled());
        }
    }

    // OK with the sizes as typed: any whole number from 1 to 72 is stored; anything else
    // keeps the window open, names the field and stores nothing at all.
    void testPdfSizes_data()
    {
        QTest::addColumn<QString>("textSize");
        QTest::addColumn<QString>("headingSize");
        // Holds the label the message must contain. An empty entry means that the sizes are
        // accepted.
        QTest::addColumn<QString>("refused");
        QTest::newRow("beyond the list") << "20" << "10" << "";
        QTest::newRow("smallest and largest") << "1" << "72" << "";
        QTest::newRow("fraction") << "9.5" << "10" << "Text Size";
        QTest::newRow("empty") << "" << "10" << "Text Size";
        QTest::newRow("letters") << "nine" << "10" << "Text Size";
        // QString::toInt would read both "+9" and " 9" as 9. These two rows therefore require a
        // check of the characters as typed, not just of the converted number.
        QTest::newRow("plus sign") << "+9" << "10" << "Text Size";
        QTest::newRow("blank") << " 9" << "10" << "Text Size";
        QTest::newRow("zero") << "0" << "10" << "Text Size";
        QTest::newRow("negative") << "-4" << "10" << "Text Size";
        // 73 is the first whole number past the upper limit; 72 is accepted above.
        QTest::newRow("too large") << "9" << "73" << "Heading Size";
        QTest::newRow("heading fraction") << "9" << "10.5" << "Heading Size";
    }

    void testPdfSizes()
    {
        QFETCH(QString, textSize);
        QFETCH(QString, headingSize);
        QFETCH(QString, refused);
        const auto before = ReadWriteFileSingleton::getPdfPreferences();
        // The values are copied out now. Comparing the shared record with itself later would hide
        // a change made to it in place.
        const QVariantList beforeValues = pdfRecord(*before);

        PdfPageSetupDialog dialog;
        dialog.show();
        // The margin and the footer text are valid changes in every row. They must be stored
        // together with accepted sizes and must not be stored when a size is refused.
        child<QSpinBox>(&dialog, "leftMargin")->setValue(40);
        typeInto(child<QLineEdit>(&dialog, "middleFooter"), "Internal");
        typeSize(child<QComboBox>(&dialog, "textSizeCombo"), textSize);
        typeSize(child<QComboBox>(&dialog, "headingSizeCombo"), headingSize);
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);

        const auto after = ReadWriteFileSingleton::getPdfPreferences();
        if (refused.isEmpty()) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(after->text_size, textSize.toInt());
            QCOMPARE(after->heading_text_size, headingSize.toInt());
            QCOMPARE(after->print_margin_left, 40);
            QCOMPARE(after->print_footer_middle, "Internal");
            QVERIFY(interaction->told().isEmpty());
            return;
        }
        QVERIFY(dialog.isVisible());
        // Exactly one message is expected, since each refused row has only one bad size.
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY2(interaction->told().first().contains(refused), qPrintable(interaction->told().first()));
        QCOMPARE(pdfRecord(*after), beforeValues);

        // Corrected, OK closes and stores.
        typeSize(child<QComboBox>(&dialog, refused == "Text Size" ? "textSizeCombo" : "headingSizeCombo"), "9");
        // Only the refused size was retyped. The margin of 40 entered before the refusal must
        // still be in the window and now reach the store.
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ReadWriteFileSingleton::getPdfPreferences()->print_margin_left, 40);
    }

    // Margins that leave less than an inch of text area either way are refused, naming the
    // fields and what they may add up to; the stored record stays as it was.
    void testPdfMarginsLeaveATextArea_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("refused");
        // At least 72 points must remain in each direction: 74 - 72 = 2 across and 105 - 72 = 33
        // down. Margins of 100 + 100 exceed both, so the message names both pairs.
        QTest::newRow("A10 portrait, 100 points each")
            << "A10" << true << 100
            << "The margins leave less than 72 points for text on a A10 page (74 x 105 points, Portrait): Left + "
               "Right may be at most 2 points (now 100 + 100); Top + Bottom may be at most 33 points (now 100 + 100).";
        // Landscape swaps the sides. Across, 210 - 72 = 138 leaves room for 40 + 40, but down, 148
        // - 72 = 76 is less than 80, so only Top + Bottom is named.
        QTest::newRow("A8 landscape, the height only")
            << "A8" << false << 40
            << "The margins leave less than 72 points for text on a A8 page (210 x 148 points, Landscape): Top + "
               "Bottom may be at most 76 points (now 40 + 40).";
        QTest::newRow("A4 portrait, 100 points each") << "A4" << true << 100 << "";
        // The narrowest accepted case: with no margins the page keeps its 74 points of width, just
        // above the 72 required.
        QTest::newRow("A10 portrait, no margins") << "A10" << true << 0 << "";
    }

    void testPdfMarginsLeaveATextArea()
    {
        QFETCH(QString, paper);
        QFETCH(bool, portrait);
        QFETCH(int, margin);
        QFETCH(QString, refused);
        interaction->clear();
        const QVariantList before = pdfRecord(*ReadWriteFileSingleton::getPdfPreferences());
        PdfPageSetupDialog dialog;
        dialog.show();
        auto *papers = child<QComboBox>(&dialog, "paperSizeCombo");
        // The lookup goes by shown text, which equals the stored name for the papers used here;
        // "_11X17" would not be found this way.
        papers->setCurrentIndex(papers->findText(paper));
        // A new record starts in landscape, so the portrait rows really change the orientation,
        // while the landscape row clicks a button that is already chosen.
        QTest::mouseClick(child<QRadioButton>(&dialog, portrait ? "portraitButton" : "landscapeButton"), Qt::LeftButton);
        for (const char *name : {"topMargin", "rightMargin", "bottomMargin", "leftMargin"})
            child<QSpinBox>(&dialog, name)->setValue(margin);
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        if (refused.isEmpty()) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(ReadWriteFileSingleton::getPdfPreferences()->pageSize, paper);
            QCOMPARE(ReadWriteFileSingleton::getPdfPreferences()->print_margin_left, margin);
            return;
        }
        QVERIFY(dialog.isVisible());
        // The whole list is compared, so one message with this exact wording is required, led by
        // the window's title.
        QCOMPARE(interaction->told(), QStringList{"PDF Page Setup: " + refused});
        QCOMPARE(pdfRecord(*ReadWriteFileSingleton::getPdfPreferences()), before);
    }

    void testPdfCancelStoresNothing_data()
    {
        QTest::addColumn<Leave>("how");
        QTest::newRow("Cancel") << Leave::CancelButton;
        QTest::newRow("Escape") << Leave::Escape;
        QTest::newRow("close box") << Leave::CloseBox;
    }

    void testPdfCancelStoresNothing()
    {
        QFETCH(Leave, how);
        const QVariantList before = pdfRecord(*ReadWriteFileSingleton::getPdfPreferences());
        // This dialog sits on the stack and does not delete itself, so it can still be asked
        // whether it is visible after leave().
        PdfPageSetupDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        child<QSpinBox>(&dialog, "topMargin")->setValue(70);
        QTest::mouseClick(child<QRadioButton>(&dialog, "portraitButton"), Qt::LeftButton);
        typeInto(child<QLineEdit>(&dialog, "rightFooter"), "p.");
        // Restoring defaults comes last before leaving, so cancelling must discard both the single
        // edits and the restored values.
        QTest::mouseClick(child<QPushButton>(&dialog, "restoreDefaultsButton"), Qt::LeftButton);
        leave(&dialog, how);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(pdfRecord(*ReadWriteFileSingleton::getPdfPreferences()), before);
    }

    // "Restore Defaults" puts back texts, sizes, orientation and page size; the middle
    // header, the margins and the show flags keep what they show.
    void testPdfRestoreDefaults()
    {
        // Nearly every field gets a value other than its default, so the checks after OK can tell
        // restored fields from kept ones.
        auto stored = std::make_shared<PdfExportPreferences>();
        stored->print_header_left = "h1";
        stored->print_header_middle = "heading";
        stored->print_header_right = "h3";
        stored->print_footer_left = "logo";
        stored->print_footer_middle = "f2";
        stored->print_footer_right = "f3";
        stored->text_size = 12;
        stored->heading_text_size = 14;
        stored->pageSize = "A4";
        stored->print_portrait = true;
        stored->print_landscape = false;
        stored->print_margin_bottom = 60;
        stored->showHeader = false;
        stored->showFooter = true;
        // The test keeps its own pointer to this record, which lets the last check see whether the
        // window changed the object itself instead of storing a new one.
        ReadWriteFileSingleton::setPdfPreferences(stored);

        PdfPageSetupDialog dialog;
        dialog.show();
        QVERIFY(!child<QCheckBox>(&dialog, "showHeaderButton")->isChecked());
        QTest::mouseClick(child<QPushButton>(&dialog, "restoreDefaultsButton"), Qt::LeftButton);
        // The flag was stored as false, and this click after the restore turns it on. OK must save
        // what the box shows then.
        QTest::mouseClick(child<QCheckBox>(&dialog, "showHeaderButton"), Qt::LeftButton);
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);

        const auto r = ReadWriteFileSingleton::getPdfPreferences();
        QCOMPARE((QStringList{r->print_header_left, r->print_header_middle, r->print_header_right,
                              r->print_footer_left, r->print_footer_middle, r->print_footer_right}),
                 (QStringList{"[ConnectionName]", "heading", "[Date]", "[VelmironImage]", "Confidential",
                              "[PageNum]"}));
        QCOMPARE(r->text_size, 9);
        QCOMPARE(r->heading_text_size, 10);
        QCOMPARE(r->pageSize, "_11X17");
        // The orientation is held in two flags that must stay opposite, so restoring landscape
        // also has to clear portrait.
        QVERIFY(r->print_landscape && !r->print_portrait);
        QCOMPARE(r->print_margin_bottom, 60);
        QVERIFY(r->showHeader);
        QVERIFY(r->showFooter);
        // The record the exports read before OK was never touched.
        QCOMPARE(stored->print_header_left, "h1");
    }

    void testPdfUnknownPageSizeKept()
    {
        auto stored = std::make_shared<PdfExportPreferences>();
        stored->pageSize = "letter";
        ReadWriteFileSingleton::setPdfPreferences(stored);
        PdfPageSetupDialog dialog;
        dialog.show();
        // "letter" matches no entry, so nothing is selected. Storing the data of the missing
        // selection on OK would lose the name.
        QCOMPARE(child<QComboBox>(&dialog, "paperSizeCombo")->currentIndex(), -1);
        QTest::mouseClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(ReadWriteFileSingleton::getPdfPreferences()->pageSize, "letter");
    }

    // ---- the main window's commands ----

    void testMainWindowCommands_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("title");
        QTest::newRow("Page Setup") << "pagesetAction" << "Page Setup";
        QTest::newRow("PDF Page Setup") << "pdfPagesetAction" << "PDF Page Setup";
    }

    void testMainWindowCommands()
    {
        QFETCH(QString, actionName);
        QFETCH(QString, title);
        shell::ui::OmbrelMainAppWindow window(shell::ui::OmbrelMainAppWindow::shellHeading);
        QAction *action = window.action(actionName);
        QVERIFY(action);
        // Enabled while a connection tab is open; the command itself needs no connection.
        action->setEnabled(true);
        action->trigger();
        // The second trigger must not add another window while the first is open; the count of one
        // below depends on it.
        action->trigger();
        QList<QDialog *> open;
        // The search covers direct children only, so the command has to give its window the main
        // window as parent. Title and visibility filter out other dialogs the main window may
        // hold.
        for (QDialog *d : window.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
            if (d->isVisible() && d->windowTitle() == title)
                open << d;
        QCOMPARE(open.size(), 1);
        QVERIFY(!open.first()->isModal());
        QVERIFY(interaction->told().isEmpty());
        // The page setup window is closed while the main window that owns it still exists.
        open.first()->reject();
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PageSetup)
#include "tst_PageSetup.moc"
