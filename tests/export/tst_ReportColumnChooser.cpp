// test-labels: gui
// "Add/Remove Attributes to Display" on the offscreen platform: the mode and lists it opens
// with, the available-side filter, moves, Reset, and what OK stores (and whether the report
// must run again) in the connection's report settings.
#include "WidgetTexts.h"
#include "SettingsHome.h"

#include "export/reports/ui/AddRemoveColumnsDialog.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/connectionpreferences/QueryDO.h"
#include "util/dos/SQLQueryDO.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ombrel;
using export_::reports::ui::AddRemoveColumnsDialog;
using singletons::ReadWriteFileSingleton;
using singletons::connectionpreferences::QueryDO;
using test::itemsOf;

namespace {

// Drives the column chooser dialog through its widgets and compares what it shows and stores with
// the settings held by ReadWriteFileSingleton. Before each case init() makes a fresh settings home
// and resets the singleton, so a case sees no choice but one it stored itself. open() builds the
// dialog for the one connection and report named here, and the same two names are the key under
// which the cases read the store back. A case that needs an earlier choice must store it before it
// calls open().
const QString kConnection = QStringLiteral("chooser");
const QString kReport = QStringLiteral("All Users");

// Selects exactly the rows whose text is in names. A name that the list lacks is passed over
// silently, so the cases compare the lists after the move that follows. Picking two names at once
// needs a list that allows more than one selected row.
void selectItems(QListWidget *list, const QStringList &names)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

// Sets only the tab name, the part of the query that the cases use as the report's key in the
// settings.
util::dos::SQLQueryDO report()
{
    util::dos::SQLQueryDO query;
    query.setTabName(kReport);
    return query;
}

} // namespace

class tst_ReportColumnChooser : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;
    // The order matters: opensWithDefaults expects the left-hand list in this order.
    // sAMAccountName must stay the only name with "sam" in it, in whatever case, since
    // availableFilter counts one match.
    const QStringList schema{"cn", "createTimeStamp", "creatorsName", "mail", "modifiersName", "modifyTimeStamp",
                             "sAMAccountName", "sn"};
    // Read from the singleton in init(), so the cases follow the program's own default columns and
    // hold no copy of them.
    QStringList defaults;

    // The caller owns the dialog, which has no parent. It must outlive its closing, because the
    // cases read result() and isdirty() after the click on OK or Cancel.
    std::unique_ptr<AddRemoveColumnsDialog> open()
    {
        auto dialog = std::make_unique<AddRemoveColumnsDialog>(nullptr, report(),
                                                               AddRemoveColumnsDialog::Source{kConnection, schema});
        dialog->show();
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // The home is made before the singleton is reset, and cleanup() undoes the two in the
        // opposite order, so the singleton is never reset without a settings home in place.
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        ReadWriteFileSingleton::resetForTesting();
        defaults = ReadWriteFileSingleton::splitAttributes(ReadWriteFileSingleton::createStringReportList());
        // With no default columns the comparisons against defaults would hold for an empty list
        // and prove little.
        QVERIFY(!defaults.isEmpty());
    }
    void cleanup()
    {
        ReadWriteFileSingleton::resetForTesting();
        home.reset();
    }

    // Without a stored choice: the picked-list mode, the default columns on the right and
    // every other schema attribute on the left, the titles counting them.
    void opensWithDefaults()
    {
        const auto dialog = open();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Add/Remove Attributes to Display"));
        QCOMPARE(dialog->size(), QSize(594, 600));
        QVERIFY(dialog->selectFromTheButton()->isChecked());
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), defaults);
        // Built in schema order, so the comparison checks the order of the left-hand list as well
        // as its content. The defaults are expected whole on the right, whether or not the schema
        // has them.
        QStringList rest;
        for (const QString &name : schema) {
            if (!defaults.contains(name))
                rest << name;
        }
        QCOMPARE(itemsOf(dialog->availableAttributesList()), rest);
        QCOMPARE(dialog->availableAttributesLabel()->text(),
                 QStringLiteral("Available Attributes (%1)").arg(rest.size()));
        QCOMPARE(dialog->selectedAttributesLabel()->text(),
                 QStringLiteral("Selected Attributes (%1)").arg(defaults.size()));
        QVERIFY(dialog->availableAttributesList()->isEnabled());
    }

    void availableFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("sam") << "sam" << true;
        QTest::newRow("SAM") << "SAM" << true;
        // The mixed-case text finds nothing, although sAMAccountName begins with just these
        // letters; the all-lower and all-upper forms both find it.
        QTest::newRow("sAM") << "sAM" << false;
    }
    void availableFilter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, kept);
        const auto dialog = open();
        QLineEdit *box = dialog->typeHereToText();
        QCOMPARE(box->text(), AddRemoveColumnsDialog::availableHint);
        // The hint is the box's real text and not a placeholder, so the click that empties it has
        // to come before the typing.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QTest::keyClicks(box, typed);
        QCOMPARE(itemsOf(dialog->availableAttributesList()).contains(QStringLiteral("sAMAccountName")), kept);
        // The title counts the rows the filter leaves: "sam" gives "Available Attributes (1)" and
        // "sAM" gives "Available Attributes (0)".
        QCOMPARE(dialog->availableAttributesLabel()->text(),
                 QStringLiteral("Available Attributes (%1)").arg(kept ? 1 : 0));
    }

    // OK stores every picked column, also those the right-hand filter hides, and the report
    // runs again; the same columns in another order do not make it run again.
    void okStoresFullList()
    {
        auto dialog = open();
        selectItems(dialog->availableAttributesList(), {"mail", "sn"});
        QTest::mouseClick(dialog->moveRightButton(), Qt::LeftButton);
        // Moved columns go to the end of the right-hand list. Neither mail nor sn may be a default
        // column, or it would not be on the left to pick.
        const QStringList picked = defaults + QStringList{"mail", "sn"};
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), picked);
        // Typing "ma" leaves mail as the only visible row and hides sn and the defaults. OK is
        // then clicked with the filter still on, which shows whether the hidden columns are stored
        // too.
        QTest::mouseClick(dialog->typeHereToText_1(), Qt::LeftButton);
        QTest::keyClicks(dialog->typeHereToText_1(), QStringLiteral("ma"));
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), QStringList{"mail"});
        // Return in a filter box stores nothing: the dialog stays open.
        QTest::keyClick(dialog->typeHereToText_1(), Qt::Key_Return);
        QTest::keyClick(dialog->typeHereToText(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        // The read gives an optional, empty while nothing is stored (see cancelStoresNothing), so
        // picked is wrapped to compare like with like.
        QVERIFY(ReadWriteFileSingleton::getReportAttributeArrayForDialog(kConnection, kReport) != std::optional(picked));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(dialog->result(), AddRemoveColumnsDialog::OK);
        QVERIFY(dialog->isdirty());
        QCOMPARE(ReadWriteFileSingleton::getReportAttributeArrayForDialog(kConnection, kReport), picked);
        QVERIFY(ReadWriteFileSingleton::getSelectFromTheListForReporting(kConnection, kReport));
        QVERIFY(!ReadWriteFileSingleton::getAllAvailableAttributesForReporting(kConnection, kReport));

        // Reordered: move the first column to the end.
        dialog = open();
        // The second dialog starts from the list just stored. A move left and back right puts the
        // column last: a, b, mail, sn would become b, mail, sn, a.
        selectItems(dialog->selectedAttributesList(), {picked.first()});
        QTest::mouseClick(dialog->moveLeftButton(), Qt::LeftButton);
        selectItems(dialog->availableAttributesList(), {picked.first()});
        QTest::mouseClick(dialog->moveRightButton(), Qt::LeftButton);
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), picked.mid(1) + picked.mid(0, 1));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        // The set of columns is the same as the stored one, so the dialog is not dirty despite the
        // new order.
        QVERIFY(!dialog->isdirty());
    }

    // Reset drops unsaved moves and shows the stored list (not the default one).
    void resetShowsStoredList()
    {
        // The stored columns are one comma-separated string, which the dialog shows as the two
        // rows cn and mail.
        ReadWriteFileSingleton::addToHashMapForQuery(QString(), kConnection, kReport,
                                                     QueryDO(QStringLiteral("cn,mail"), false, false, true));
        const auto dialog = open();
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), (QStringList{"cn", "mail"}));
        dialog->showAllAvailableButton()->click();
        // The mode chosen just before disables the lists, yet a selection made from code and a
        // direct call of moveLeft() still work. By now both the mode and the list differ from what
        // is stored, so Reset has two things to put back.
        selectItems(dialog->selectedAttributesList(), {"mail"});
        dialog->moveLeft();
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), QStringList{"cn"});
        QTest::mouseClick(dialog->resetButton(), Qt::LeftButton);
        // Unlike OK and Cancel, Reset leaves the dialog open. It brings back the picked-list mode,
        // and with that the lists are enabled again.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->selectFromTheButton()->isChecked());
        QCOMPARE(itemsOf(dialog->selectedAttributesList()), (QStringList{"cn", "mail"}));
        QVERIFY(dialog->selectedAttributesList()->isEnabled());
    }

    // The two whole-schema modes disable the lists and their boxes; OK stores the mode
    // alone, keeping the stored list, and the report runs again.
    void modeChoices_data()
    {
        QTest::addColumn<bool>("showAll");
        QTest::newRow("all available") << true;
        QTest::newRow("with values") << false;
    }
    void modeChoices()
    {
        QFETCH(bool, showAll);
        ReadWriteFileSingleton::addToHashMapForQuery(QString(), kConnection, kReport,
                                                     QueryDO(QStringLiteral("cn,mail"), false, false, true));
        const auto dialog = open();
        QRadioButton *mode = showAll ? dialog->showAllAvailableButton() : dialog->showAttributesWithButton();
        mode->click();
        // The list type is spelled out because the pointers are of different widget classes, from
        // which a plain braced list could not deduce one element type.
        for (QWidget *w : std::initializer_list<QWidget *>{dialog->availableAttributesList(),
                                                           dialog->selectedAttributesList(), dialog->typeHereToText(),
                                                           dialog->typeHereToText_1()})
            QVERIFY(!w->isEnabled());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(dialog->isdirty());
        // Exactly one of the three mode flags may be set after OK: for showAll the first is true
        // and the second false, for the other row the reverse, and the picked-list flag is false
        // in both.
        QCOMPARE(ReadWriteFileSingleton::getAllAvailableAttributesForReporting(kConnection, kReport), showAll);
        QCOMPARE(ReadWriteFileSingleton::getShowAllWithValuesForReporting(kConnection, kReport), !showAll);
        QVERIFY(!ReadWriteFileSingleton::getSelectFromTheListForReporting(kConnection, kReport));
        QCOMPARE(ReadWriteFileSingleton::getReportAttributeArrayForDialog(kConnection, kReport),
                 (QStringList{"cn", "mail"}));

        // Opened again, the stored mode is chosen.
        const auto again = open();
        // A second dialog reads the mode from the store, so this covers the way back from the
        // settings to the radio buttons.
        QVERIFY((showAll ? again->showAllAvailableButton() : again->showAttributesWithButton())->isChecked());
    }

    void cancelStoresNothing()
    {
        const auto dialog = open();
        // The move gives the dialog an unsaved change; without one, the checks after Cancel would
        // hold trivially.
        selectItems(dialog->availableAttributesList(), {"mail"});
        dialog->moveRight();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog->result(), AddRemoveColumnsDialog::CANCEL);
        QVERIFY(!dialog->isdirty());
        // An empty optional means that no choice is stored, which is not the same as an empty
        // list. The default columns shown on opening are therefore not written to the store by
        // opening the dialog.
        QCOMPARE(ReadWriteFileSingleton::getReportAttributeArrayForDialog(kConnection, kReport), std::nullopt);
    }
};

// Widgets need the QApplication that this macro makes. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ReportColumnChooser)
#include "tst_ReportColumnChooser.moc"
