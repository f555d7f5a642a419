// test-labels: gui
// The Preferences window without a server: page choice and page switching, the shared
// buttons, each page's Apply, "Restore Defaults" and Cancel, the value-editor maps, the
// settings reaching the settings file, "Factory Reset" (a child process that exits), and the
// two stand-alone windows.
#include "DialogDriver.h"
#include "ReadBack.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "editors/attributes/ui/NewAttributeEditor.h"
#include "editors/attributes/ui/ValueEditorBindingTable.h"
#include "log/LogListener.h"
#include "preferences/Preferences.h"
#include "preferences/ui/AttributesMainPreferences.h"
#include "preferences/ui/AttributesPage.h"
#include "util/ui/ColorSelector.h"
#include "preferences/ui/ConfirmationsPage.h"
#include "preferences/ui/GeneralPage.h"
#include "preferences/ui/LoggingPage.h"
#include "preferences/ui/MainPreferences.h"
#include "preferences/ui/RenameEntryPage.h"
#include "preferences/ui/StartupPage.h"
#include "preferences/ui/TestConnectionsPage.h"
#include "preferences/ui/ValueEditorMainPreferences.h"
#include "preferences/ui/ValueEditorsPage.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SettingsFile.h"
#include "singletons/ValueEditorDefaults.h"
#include "util/GTTimestamp.h"
#include "util/JavaDateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace ombrel;
using preferences::Preferences;
using namespace preferences::ui;
using singletons::ReadWriteFileSingleton;
using singletons::SettingsFile;
using util::tableeditor::EditorDescription;

namespace {

// Returns the live settings object by reference: the tests write through it to prepare a state and
// read through it to see what a page stored in memory. What has reached the disk is read with
// stored().
Preferences &prefs()
{
    return ReadWriteFileSingleton::preferences();
}

// The settings as the file holds them now.
std::unique_ptr<Preferences> stored()
{
    // Saves may still be under way when a click returns; reading without this wait could give the
    // previous content of the file. The result is a separate object, so changing it does not touch
    // the live settings.
    ReadWriteFileSingleton::waitForPendingWrites();
    return ReadWriteFileSingleton::loadConnectionFromFile(ReadWriteFileSingleton::fileName());
}

// Returns the page now shown as the wanted type, or null with a warning when another page is open.
// Call it again after switching pages: values typed into a page do not outlive the switch, so a
// pointer kept from before is of no use.
template<typename Page>
Page *pageOf(MainPreferences *window)
{
    auto *page = qobject_cast<Page *>(window->page());
    if (!page)
        qWarning("the window shows another page");
    return page;
}

// The first column's texts of a page table, top to bottom.
QStringList firstColumn(QTableView *table)
{
    QStringList texts;
    // The same column number serves the attribute table and the syntax table. The rows are read
    // through the model the view shows, so the texts come in the sorted order the user sees.
    const int column = editors::attributes::ui::ValueEditorBindingTable::SyntaxColumn;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        texts << table->model()->index(r, column).data().toString();
    return texts;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open() creates the file but not its folders, so the path is made first. An existing
    // file is emptied by WriteOnly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Drives the Preferences windows without a server, with a new settings home and a reset settings
// singleton for each test and each data row. A test opens a page with openOn(), works its fields
// and buttons, and compares the live settings from prefs() with the saved ones from stored(). The
// QPointer shows whether OK or Cancel closed the window, and cleanup() deletes one left open.
class tst_PreferencesWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::SettingsHome> home;
    // Installed once for the whole class and shared by the tests; it collects the messages told to
    // the user, so a test that compares them clears it first.
    std::shared_ptr<test::ScriptedInteraction> interaction;
    QPointer<MainPreferences> window;

    MainPreferences *openOn(const QString &screen)
    {
        // window follows only the latest window opened. A test that opens a second one closes the
        // first with OK or Cancel beforehand, since cleanup() deletes just the one tracked here.
        window = new MainPreferences(nullptr, nullptr, screen);
        window->show();
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        interaction = test::ScriptedInteraction::install();
    }

    void init()
    {
        // The new home is in place before the singleton is reset, so the settings a test starts
        // from are not those the test before it left behind.
        home = std::make_unique<test::SettingsHome>();
        QVERIFY(home->isValid());
        ReadWriteFileSingleton::resetForTesting();
        ReadWriteFileSingleton::setValuesCreatedAfter2Release();
    }

    void cleanup()
    {
        // The pointer is null when the window has already destroyed itself after OK or Cancel, and
        // deleting null does nothing.
        delete window.data();
    }

    void opensOnTheNamedPage_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        // screens and labels are parallel lists: the identifier at index i belongs to the tree
        // label at the same index. A page added to one must be added to the other at the same
        // place.
        for (int i = 0; i < MainPreferences::screens.size(); ++i)
            QTest::newRow(qPrintable(MainPreferences::screens.at(i))) << MainPreferences::screens.at(i)
                                                                      << MainPreferences::labels.at(i);
        QTest::newRow("unknown") << "createSomethingElse" << "Value Editors";
        // Identifiers are compared exactly: one in lower case counts as unknown and falls back to
        // "Value Editors", just like the invented name above.
        QTest::newRow("letter case counts") << "createlogtab" << "Value Editors";
    }

    // Each identifier shows its page with its tree item selected and is stored as the last
    // page, an unknown one too (which shows Value Editors).
    void opensOnTheNamedPage()
    {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        openOn(screen);
        QCOMPARE(window->windowTitle(), "Preferences");
        QCOMPARE(window->size(), QSize(1000, 700));
        QVERIFY(!window->isModal());
        QCOMPARE(window->tree()->currentItem()->text(0), item);
        // The expected page id is looked up through the label, not taken from the input. For
        // "createSomethingElse" the label is "Value Editors", which leads to that page's id, while
        // lastPreferenceScreen still holds the unknown text as given.
        QCOMPARE(window->page()->id(), MainPreferences::screens.at(MainPreferences::labels.indexOf(item)));
        QCOMPARE(prefs().lastPreferenceScreen, screen);
        // Only the last four buttons are compared, because the page shown can put buttons of its
        // own in front of the shared ones. The spaces in the captions are part of the text that
        // click() looks for.
        QCOMPARE(test::pushButtonTexts(window).mid(test::pushButtonTexts(window).size() - 4),
                 (QStringList{"Factory Reset", "Restore Defaults", "   OK   ", "   Cancel   "}));
    }

    // The tree: four top-level pages, the rest under the expanded "General".
    void treeShape()
    {
        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        QTreeWidget *tree = window->tree();
        QCOMPARE(tree->topLevelItemCount(), 4);
        // "General" is the fourth top-level item, hence index 3; the remaining pages hang below it
        // and are visible at once because it starts expanded.
        QTreeWidgetItem *general = tree->topLevelItem(3);
        QCOMPARE(general->text(0), "General");
        QVERIFY(general->isExpanded());
        QStringList children;
        for (int i = 0; i < general->childCount(); ++i)
            children << general->child(i)->text(0);
        QCOMPARE(children, (QStringList{"Confirmations", "Startup", "Test Connections", "Logging"}));
    }

    // The page shown last opens next time; typed values die with a page switch; Apply then
    // Cancel keeps what was applied, and Apply reaches the settings file at once.
    void pageSwitchingAndApply()
    {
        openOn(MainPreferences::CREATE_LOG_SCREEN);
        pageOf<LoggingPage>(window)->logToFile()->setChecked(false);
        window->tree()->setCurrentItem(window->treeItem(MainPreferences::CREATE_STARTUP_SCREEN));
        QCOMPARE(window->page()->id(), MainPreferences::CREATE_STARTUP_SCREEN);
        QCOMPARE(prefs().lastPreferenceScreen, MainPreferences::CREATE_STARTUP_SCREEN);
        window->tree()->setCurrentItem(window->treeItem(MainPreferences::CREATE_LOG_SCREEN));
        // The box was unchecked but never applied. After going to Startup and back the page is
        // filled from the settings again, so it shows the stored true.
        QVERIFY(pageOf<LoggingPage>(window)->logToFile()->isChecked());
        QVERIFY(prefs().logToFile);

        pageOf<LoggingPage>(window)->logToFile()->setChecked(false);
        test::click(window->page(), PreferencePage::paddedApply);
        QVERIFY(!prefs().logToFile);
        // The live value alone would not prove a save; this reads the file after pending writes
        // are done and before OK or Cancel is pressed.
        QVERIFY(!stored()->logToFile);
        test::click(window, MainPreferences::cancelCaption);
        QTRY_VERIFY(!window);
        // Cancel drops what has not been applied; the value stored by Apply stays false.
        QVERIFY(!prefs().logToFile);

        // The last page was recorded by the tree selection, so passing the stored name opens the
        // log page although Cancel closed the window before.
        openOn(prefs().lastPreferenceScreen);
        QCOMPARE(window->page()->id(), MainPreferences::CREATE_LOG_SCREEN);
    }

    // A settings file that a newer version of the program wrote after this one loaded its
    // own is never written over by Apply: the save is refused, the user told why, and neither
    // the file nor the backup changes at the next Apply either. A file damaged meanwhile is
    // kept aside before Apply writes, and the backup stays the last good generation.
    void applyNeverWritesOverWhatIsOnDisk_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("newer version")
            << QByteArray("{\"recordType\": \"Preferences\", \"formatVersion\": 2, \"connectionsVector\": []}")
            << "Settings could not be saved"
            << "connections.dat cannot be written: connections.dat was written by a newer version of the program "
               "(format version 2). Writing it would lose what that version saved; it was left as it is.\nThe file "
               "on disk was left as it was. The changes are kept while the program runs and saved again at the next "
               "opportunity.";
        // The text breaks off inside a string after 55 bytes, so the message names byte 56, the
        // place just past the end. Changing this text changes that number too. %1 to %3 are filled
        // in by the test, as the paths are not known here.
        QTest::newRow("damaged") << QByteArray("{\"recordType\": \"Preferences\", \"formatVersion\": 1, \"conn")
                                 << "A damaged file was kept aside"
                                 << "The file \"%1\" could not be read before it was saved again: connections.dat is "
                                    "damaged or incomplete (unterminated string at byte 56).\nIt was kept as \"%2\".\n"
                                    "The last good copy from before the damage is kept as \"%3\" until you remove it.";
    }
    void applyNeverWritesOverWhatIsOnDisk()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const QString file = ReadWriteFileSingleton::fileName();
        const QString backup = ReadWriteFileSingleton::fileNameBak();
        openOn(MainPreferences::CREATE_LOG_SCREEN);
        // Waits for the write after each Apply, so the files compared afterwards are in their
        // final state and two saves cannot overlap.
        const auto apply = [this](bool logToFile) {
            pageOf<LoggingPage>(window)->logToFile()->setChecked(logToFile);
            QTest::mouseClick(test::buttonWithText(window->page(), PreferencePage::paddedApply), Qt::LeftButton);
            ReadWriteFileSingleton::waitForPendingWrites();
        };
        // Two saves are needed: the first writes the settings file, the second moves that
        // generation into the backup. The backup read next is therefore a complete, readable copy
        // to compare with later.
        apply(false);
        apply(true);
        const QByteArray lastGood = test::fileBytes(backup);
        QVERIFY(lastGood.contains("\"recordType\": \"Preferences\""));
        {
            // The block closes the file at its end, so the planted bytes are on disk before the
            // next Apply looks at them.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(onDisk);
        }
        // Drops messages from the two preparing saves; the comparison below expects exactly one
        // message.
        interaction->clear();
        apply(false);
        const QDir folder = QFileInfo(file).dir();
        // Tells the two rows apart by what happened on disk: a damaged file has been set aside
        // under a name starting with "connections.dat.damaged-", while a file from a newer version
        // has not been moved.
        const QStringList aside = folder.entryList({QStringLiteral("connections.dat.damaged-*")}, QDir::Files);
        if (!aside.isEmpty())
            text = text.arg(file, folder.filePath(aside.first()), SettingsFile::lastGoodCopies(file).value(0));
        QTRY_COMPARE(interaction->told(), QStringList{title + QStringLiteral(": ") + text});
        // A second Apply must not do what the first one refused, nor push the planted bytes into
        // the backup.
        apply(true);
        QCOMPARE(test::fileBytes(backup) == onDisk, false);
        // Newer version: the file and its backup are both byte for byte as they were, even after
        // two attempts to save.
        if (aside.isEmpty()) {
            QCOMPARE(test::fileBytes(file), onDisk);
            QCOMPARE(test::fileBytes(backup), lastGood);
            return;
        }
        // Damaged file: its bytes survive under the new name, so nothing is lost although a fresh
        // settings file now stands in its place.
        QCOMPARE(test::fileBytes(folder.filePath(aside.first())), onDisk);
        // The backup met at the damage, the last good generation, is kept under its own name.
        QCOMPARE(test::fileBytes(SettingsFile::lastGoodCopies(file).value(0)), lastGood);
        // The file can be read again and holds the value of the last Apply, true, which shows that
        // saving went on normally after the damage.
        QVERIFY(stored()->logToFile);
    }

    // Logging off and applied: the next line of an open operation log is not written.
    void loggingOffStopsTheFile()
    {
        // The log is opened before the setting changes. The test is about a listener already at
        // work, so the same object writes both lines.
        log::LogListener logger(QStringLiteral("logged"), QStringLiteral("cn=admin"));
        logger.createLogFileSameThread();
        logger.publishMessage(QStringLiteral("before the change"));
        openOn(MainPreferences::CREATE_LOG_SCREEN);
        pageOf<LoggingPage>(window)->logToFile()->setChecked(false);
        test::click(window, MainPreferences::okCaption);
        // The setting must be looked at for each line: a listener that read it only when its file
        // was created would still write this one.
        logger.publishMessage(QStringLiteral("after the change"));
        QFile file(logger.getFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("before the change"));
        QVERIFY(!text.contains("after the change"));
    }

    // The tables of the value editors: column titles, the editors' images, three clicks on
    // a header restore the input order.
    void valueEditorTables()
    {
        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        auto *page = pageOf<ValueEditorsPage>(window);
        const auto titles = [](QTableView *t) {
            QStringList out;
            // Goes by visual position and converts it with logicalIndex(), so the titles come in
            // the order seen on screen even where the columns are stored in another order.
            for (int v = 0; v < 3; ++v)
                out << t->model()->headerData(t->horizontalHeader()->logicalIndex(v), Qt::Horizontal).toString();
            return out;
        };
        QCOMPARE(titles(page->attributeTable()), (QStringList{"attribute", "Description", "Value Editor"}));
        QCOMPARE(titles(page->syntaxTable()), (QStringList{"Syntax ID", "Description", "Value Editor"}));

        QAbstractItemModel *model = page->syntaxTable()->model();
        const int editor = editors::attributes::ui::ValueEditorBindingTable::EditorColumn;
        // Both flags must end up true. If no row had an image, or each row had one, the comparison
        // in the loop would pass without testing both cases.
        bool sawIcon = false;
        bool sawPlain = false;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString name = model->index(r, editor).data().toString();
            const bool icon = !model->index(r, editor).data(Qt::DecorationRole).isNull();
            QCOMPARE(icon, !ValueEditorsPage::editorIcon(name).isNull());
            sawIcon |= icon;
            sawPlain |= !icon;
        }
        QVERIFY(sawIcon && sawPlain);

        QTableView *table = page->attributeTable();
        const QStringList input = firstColumn(table);
        QHeaderView *header = table->horizontalHeader();
        const int column = editors::attributes::ui::ValueEditorBindingTable::SyntaxColumn;
        // Emits the header's signal directly, which spares finding the pixel position of a column.
        // The clicks go ascending, descending, then back to the input order.
        Q_EMIT header->sectionClicked(column);
        QStringList ascending = input;
        std::sort(ascending.begin(), ascending.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        // Only the first row is compared, in lower case, since names that differ just in letter
        // case may be sorted either way round. The third click is compared row by row, because it
        // must restore the input exactly.
        QCOMPARE(firstColumn(table).first().toLower(), ascending.first().toLower());
        Q_EMIT header->sectionClicked(column);
        QCOMPARE(firstColumn(table).first().toLower(), ascending.last().toLower());
        Q_EMIT header->sectionClicked(column);
        QCOMPARE(firstColumn(table), input);
    }

    void valueEditorEdits_data()
    {
        QTest::addColumn<bool>("applyFirst");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("kept");
        QTest::newRow("add, cancel") << false << true << false;
        QTest::newRow("add, apply, cancel") << true << true << true;
        // The expected result follows one rule: the binding is kept if Apply was pressed or the
        // window is closed with OK. Only the first row has neither.
        QTest::newRow("add, OK") << false << false << true;
    }

    // Add changes the live map at once; Cancel takes it back unless Apply came first.
    void valueEditorEdits()
    {
        QFETCH(bool, applyFirst);
        QFETCH(bool, cancel);
        QFETCH(bool, kept);
        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        auto *page = pageOf<ValueEditorsPage>(window);
        // Apply is pressed before the binding is added, so this row shows that Cancel no longer
        // takes back additions made after an Apply in the same window.
        if (applyFirst)
            test::click(page, QStringLiteral("Apply"));
        // True chooses the attribute table; the new row is looked for there further down.
        page->addBinding(true);
        editors::attributes::ui::NewAttributeEditor *add = nullptr;
        // addBinding() does not return the dialog it opens, so the visible one is searched among
        // the top-level windows. A null result stops the test before the dialog is used.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<editors::attributes::ui::NewAttributeEditor *>(w); d && d->isVisible())
                add = d;
        QVERIFY(add);
        add->setNameText(QStringLiteral("myBadge"));
        add->editorField()->setCurrentText(QStringLiteral("Image Editor"));
        add->okPressed();
        // The live map already has the editor before the Preferences window is closed. It is found
        // under the lower-case name "mybadge", while the table keeps the spelling typed,
        // "myBadge", and shows the new row first.
        QCOMPARE(ReadWriteFileSingleton::getValueEditor(QString(), QStringLiteral("mybadge")), "Image Editor");
        QCOMPARE(firstColumn(page->attributeTable()).first(), "myBadge");
        test::click(window, cancel ? MainPreferences::cancelCaption : MainPreferences::okCaption);
        // An empty editor name means that no binding is found, so the check expects empty exactly
        // when the row says the binding is not kept.
        QCOMPARE(ReadWriteFileSingleton::getValueEditor(QString(), QStringLiteral("mybadge")).isEmpty(), !kept);
    }

    // Remove takes only the user's rows; "Restore Defaults" then OK leaves the built-in rows
    // only, then Cancel instead puts the user's rows back.
    void removeAndRestoreDefaults()
    {
        // The last argument marks a row as the user's own. "myPhoto" has it set and can be
        // removed; "cn" is changed below without it, so it counts as built-in and Remove leaves it
        // alone.
        const EditorDescription mine(QStringLiteral("mine"), QStringLiteral("myPhoto"), QStringLiteral("Image Editor"), true);
        ReadWriteFileSingleton::putAttributeEditor(QStringLiteral("myphoto"), mine);
        ReadWriteFileSingleton::putAttributeEditor(QStringLiteral("cn"),
                                                   EditorDescription(QStringLiteral("cn"), QStringLiteral("cn"),
                                                                     QStringLiteral("DN Editor"), false));
        // Counted after both rows are in the map, so removing "myPhoto" must give one less and
        // Cancel must bring back exactly this number.
        const int before = int(ReadWriteFileSingleton::createEditorArray().size());
        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        auto *page = pageOf<ValueEditorsPage>(window);
        QTableView *table = page->attributeTable();
        const auto select = [table](const QString &name) {
            // indexOf() gives -1 for a name that is not listed, which the lambda reports as false
            // so that the test stops before Remove acts on another selection.
            const int row = int(firstColumn(table).indexOf(name));
            table->selectRow(row);
            return row >= 0;
        };
        QVERIFY(select(QStringLiteral("cn")));
        page->removeBinding(true);
        QCOMPARE(ReadWriteFileSingleton::createEditorArray().size(), before);
        QVERIFY(select(QStringLiteral("myPhoto")));
        page->removeBinding(true);
        QCOMPARE(ReadWriteFileSingleton::createEditorArray().size(), before - 1);
        QVERIFY(!firstColumn(table).contains("myPhoto"));
        test::click(window, MainPreferences::cancelCaption);
        QCOMPARE(ReadWriteFileSingleton::createEditorArray().size(), before);

        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        test::click(window, QStringLiteral("Restore Defaults"));
        // The row count alone would not do, since a user's row could stand in for a missing
        // built-in one; so no row may be marked custom either. The syntax map is compared by its
        // size.
        const auto builtIn = [] {
            const auto rows = ReadWriteFileSingleton::createEditorArray();
            return rows.size() == singletons::ValueEditorDefaults::attributeRows().size()
                   && std::none_of(rows.cbegin(), rows.cend(), [](const EditorDescription &r) { return r.isCustom(); })
                   && ReadWriteFileSingleton::createSyntaxArray().size()
                          == singletons::ValueEditorDefaults::syntaxRows().size();
        };
        // The built-in rows are in the live map straight after the button, before OK or Cancel.
        QVERIFY(builtIn());
        QCOMPARE(pageOf<ValueEditorsPage>(window)->attributeRows()->rowCount(),
                 int(singletons::ValueEditorDefaults::attributeRows().size()));
        // Cancel must restore both kinds of change: the added "myPhoto" row and the built-in "cn"
        // row whose editor had been replaced.
        test::click(window, MainPreferences::cancelCaption);
        QCOMPARE(ReadWriteFileSingleton::getValueEditor(QString(), QStringLiteral("myphoto")), "Image Editor");
        QCOMPARE(ReadWriteFileSingleton::getValueEditor(QString(), QStringLiteral("cn")), "DN Editor");

        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        test::click(window, QStringLiteral("Restore Defaults"));
        test::click(window, MainPreferences::okCaption);
        QVERIFY(builtIn());
        QVERIFY(stored()->attributeEditors.size() == singletons::ValueEditorDefaults::attributeRows().size());
    }

    // An empty stored colour shows black; "Restore Defaults" then Apply turns "Show Required
    // Column" off and leaves the "New attribute value:" boxes as they were.
    void attributesPage()
    {
        QList<QColor> colours = ReadWriteFileSingleton::getAttributeColorArray();
        // An invalid QColor stands for a colour that was never chosen; index 4 gets an unusual
        // valid colour so that the return to the default can be seen.
        colours[2] = QColor();
        colours[4] = QColor(10, 20, 30);
        ReadWriteFileSingleton::instance().setAttributeColorArray(colours);
        // The two boxes get opposite values, so a reset that set both to the same value would be
        // noticed in at least one of them.
        prefs().newAttributeBold = false;
        prefs().newAttributeItalic = true;
        openOn(MainPreferences::CREATE_ATTRIBUTE_SCREEN);
        auto *page = pageOf<AttributesPage>(window);
        // value_or() turns a missing colour into an invalid one, which is not equal to black, so
        // the check fails if the selector has no colour at all.
        QCOMPARE(page->colorSelector(2)->getColorValue().value_or(QColor()), QColor(0, 0, 0));
        QCOMPARE(page->colorSelector(4)->getColorValue().value_or(QColor()), QColor(10, 20, 30));
        QVERIFY(page->showRequiredColumn()->isChecked());
        test::click(window, QStringLiteral("Restore Defaults"));
        test::click(page, QStringLiteral("Apply"));
        QVERIFY(!prefs().showRequiredColumn);
        QVERIFY(!prefs().newAttributeBold);
        QVERIFY(prefs().newAttributeItalic);
        QVERIFY(prefs().operationalAttributeItalic);
        const QList<QColor> after = ReadWriteFileSingleton::getAttributeColorArray();
        // Apply writes the defaults into the list by index: 2 becomes black, 3 grey (128, 128,
        // 128) and 4 blue, replacing (10, 20, 30).
        QCOMPARE(after.at(2), QColor(0, 0, 0));
        QCOMPARE(after.at(3), QColor(128, 128, 128));
        QCOMPARE(after.at(4), QColor(0, 0, 255));
    }

    // The date combo follows the two format boxes, the page size the paged-results box.
    void generalPageEnabling()
    {
        openOn(MainPreferences::CREATE_GENERAL_SCREEN);
        auto *page = pageOf<GeneralPage>(window);
        // Both boxes are switched off first; then each is switched on alone, which proves that
        // either one is enough to enable the combo.
        page->formatDates()->setChecked(false);
        page->formatDatesWhileExporting()->setChecked(false);
        QVERIFY(!page->dateFormatCombo()->isEnabled());
        page->formatDatesWhileExporting()->setChecked(true);
        QVERIFY(page->dateFormatCombo()->isEnabled());
        page->formatDatesWhileExporting()->setChecked(false);
        page->formatDates()->setChecked(true);
        QVERIFY(page->dateFormatCombo()->isEnabled());
        page->pagedResults()->setChecked(false);
        QVERIFY(!page->maxPageSize()->isEnabled());
        QCOMPARE(page->dateFormatCombo()->itemText(6), "dd-MM-yy");
        // A spin box pulls a value into its range: 5 becomes 500 for the page size and 30 for the
        // time limit, and 5000 becomes 1000 for both.
        for (QSpinBox *s : {page->maxPageSize(), page->groupSearchTimeLimit()}) {
            s->setValue(5);
            QCOMPARE(s->value(), s->minimum());
            s->setValue(5000);
            QCOMPARE(s->value(), 1000);
        }
        QCOMPARE(page->maxPageSize()->minimum(), 500);
        QCOMPARE(page->groupSearchTimeLimit()->minimum(), 30);
        test::click(page, PreferencePage::paddedApply);
        // The numbers are stored as text, so the comparison is with "1000" and not with 1000.
        QCOMPARE(prefs().string_variable_4, "1000");
        QCOMPARE(prefs().string_variable_5, "1000");
        QVERIFY(!prefs().variable_5);
    }

    // "Restore Defaults" then Cancel changes only "Don't Start in Full Screen Mode".
    void generalRestoreDefaultsThenCancel()
    {
        prefs().string_variable_8 = QStringLiteral("true");
        prefs().showSSLTip = false;
        prefs().variable_5 = false;
        prefs().string_variable_2 = QStringLiteral("dd/MM/yy");
        // Opening the window records its page as the last one shown. Setting the same name
        // beforehand keeps that entry out of the list of changes.
        prefs().lastPreferenceScreen = MainPreferences::CREATE_GENERAL_SCREEN;
        // A snapshot of the whole record finds a change in a setting this test does not name,
        // which a handful of single comparisons would miss.
        const QJsonObject before = prefs().toJson();
        const QString serverPassword = prefs().serverKeyStorePassword;
        const QString clientPassword = prefs().clientKeyStorePassword;
        openOn(MainPreferences::CREATE_GENERAL_SCREEN);
        test::click(window, QStringLiteral("Restore Defaults"));
        test::click(window, MainPreferences::cancelCaption);
        const QJsonObject after = prefs().toJson();
        // The key-store passwords are protected afresh (a new nonce) each time the record is
        // written out: compared in memory instead.
        QStringList changed;
        for (auto it = after.begin(); it != after.end(); ++it)
            if (before.value(it.key()) != it.value() && !it.key().endsWith(QLatin1String("KeyStorePassword")))
                changed << it.key();
        QCOMPARE(prefs().serverKeyStorePassword, serverPassword);
        QCOMPARE(prefs().clientKeyStorePassword, clientPassword);
        QVERIFY2(changed == QStringList{"string_variable_8"}, qPrintable(changed.join(", ")));
        // This one setting is changed by "Restore Defaults" itself and not by OK, so Cancel leaves
        // it at "false" although it was "true" before.
        QCOMPARE(after.value("string_variable_8").toString(), "false");
    }

    // A pattern the date formatter refuses is not stored: the page says so and the stored
    // pattern and the display format in use stay.
    void refusedDatePattern()
    {
        const QString bad = QStringLiteral("dd-bb-yy");
        // checkPattern() returns an empty text for a pattern it accepts. This makes sure that the
        // chosen pattern really is refused before the page is tested with it.
        QVERIFY(!util::JavaDateFormat::checkPattern(bad).isEmpty());
        util::GTTimestamp::setFastOutDateFormat(util::JavaDateFormat(QStringLiteral("MM/dd/yy")));
        prefs().string_variable_2 = QStringLiteral("MM/dd/yy");
        prefs().showSSLTip = true;
        openOn(MainPreferences::CREATE_GENERAL_SCREEN);
        auto *page = pageOf<GeneralPage>(window);
        page->dateFormatCombo()->setEditText(bad);
        // A second, valid change goes along with the bad pattern. It must not be stored either:
        // the page saves its fields together or not at all.
        page->sslTip()->setChecked(false);
        test::click(window, MainPreferences::okCaption);
        // A refused OK leaves the window open, so the user can correct the pattern in the same
        // field.
        QVERIFY(window && window->isVisible());
        QVERIFY(page->messageLine()->isVisible());
        QVERIFY(page->messageLine()->text().contains(bad));
        QCOMPARE(prefs().string_variable_2, "MM/dd/yy");
        QVERIFY(prefs().showSSLTip);
        QCOMPARE(util::GTTimestamp::outDateFormat().pattern(), "MM/dd/yy");

        // With a valid pattern the same window accepts OK, and the pattern reaches three places:
        // the live settings, the display format in use and the settings file.
        page->dateFormatCombo()->setEditText(QStringLiteral("dd-MM-yy"));
        test::click(window, MainPreferences::okCaption);
        QTRY_VERIFY(!window);
        QCOMPARE(prefs().string_variable_2, "dd-MM-yy");
        QCOMPARE(util::GTTimestamp::outDateFormat().pattern(), "dd-MM-yy");
        QCOMPARE(stored()->string_variable_2, "dd-MM-yy");
    }

    // Rename Entry's defaults keep the old value; Startup stores exactly one choice;
    // Confirmations shows what a confirmation box switched off.
    void smallPages()
    {
        openOn(MainPreferences::CREATE_RENAMEENTRY_SCREEN);
        QVERIFY(pageOf<RenameEntryPage>(window)->deleteOldRdn()->isChecked());
        test::click(window, QStringLiteral("Restore Defaults"));
        test::click(window, MainPreferences::okCaption);
        // False is the stored form of an unchecked "delete old RDN" box, although the name of the
        // setting suggests the opposite.
        QVERIFY(!prefs().renameEntryKeepOldValue);

        openOn(MainPreferences::CREATE_STARTUP_SCREEN);
        pageOf<StartupPage>(window)->newConnectionWizard()->setChecked(true);
        test::click(window, MainPreferences::okCaption);
        const Preferences &p = prefs();
        // Compares the four flags together, so the test fails if the earlier choice stays set
        // beside the new one.
        QCOMPARE(QList<bool>({p.showWelcomeScreen, p.showConnectionDialog, p.showNewConnectionWizard, p.showNothing}),
                 QList<bool>({false, false, true, false}));

        // Set before the page is opened, because the page is expected to show what is stored at
        // that moment; the copy box stays checked and shows that the two are separate.
        ReadWriteFileSingleton::setConfirmElementDelete(false);
        openOn(MainPreferences::CREATE_CONFIRMATION_SCREEN);
        auto *confirmations = pageOf<ConfirmationsPage>(window);
        QVERIFY(!confirmations->confirmDelete()->isChecked());
        QVERIFY(confirmations->confirmCopy()->isChecked());
    }

    void testConnections_data()
    {
        QTest::addColumn<QString>("host1");
        QTest::addColumn<QString>("host2");
        QTest::addColumn<QString>("message");
        // An empty message marks the row in which saving succeeds. With both hosts missing only
        // the first is reported, so the checks run in order.
        QTest::newRow("both empty") << "" << "" << "Please provide host name for test server1";
        QTest::newRow("second empty") << "ldap.example.org" << "" << "Please provide host name for test server2";
        QTest::newRow("both given") << "ldap.example.org" << "ldaps.example.org" << "";
    }

    // Empty host names are reported in red and nothing is stored; ports are stored as typed.
    void testConnections()
    {
        QFETCH(QString, host1);
        QFETCH(QString, host2);
        QFETCH(QString, message);
        const QString oldHost = prefs().testServer1HostName;
        openOn(MainPreferences::CREATE_TEST_CONNECTIONSCREEN);
        auto *page = pageOf<TestConnectionsPage>(window);
        QCOMPARE(page->descriptionLine()->text(), TestConnectionsPage::description);
        page->host1()->setText(host1);
        page->host2()->setText(host2);
        // Deliberately not a number: the port is kept as text and passed through unchanged, as
        // "10389x" shows in the accepted case.
        page->port1()->setEditText(QStringLiteral("10389x"));
        test::click(window, MainPreferences::okCaption);
        if (message.isEmpty()) {
            QTRY_VERIFY(!window);
            QCOMPARE(prefs().testServer1HostName, host1);
            QCOMPARE(prefs().testServer2HostName, host2);
            QCOMPARE(prefs().testServer1Port, "10389x");
            return;
        }
        QVERIFY(window && window->isVisible());
        // The error takes the place of the page's description in the same label, in red.
        QCOMPARE(page->descriptionLine()->text(), message);
        QCOMPARE(page->descriptionLine()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(prefs().testServer1HostName, oldHost);
        // The typed port was acceptable, yet "389" stays: one empty host name keeps the whole page
        // from being stored.
        QCOMPARE(prefs().testServer1Port, "389");
    }

    // "Factory Reset" answered No changes nothing and tells nothing more.
    void factoryResetNo()
    {
        openOn(MainPreferences::CREATE_VALUE_EDITORS_SCREEN);
        QStringList titles;
        // The answer is set up before the reset is asked for, since factoryResetPressed() does not
        // return until the question box has been closed.
        test::whenShown<QMessageBox>([&titles](QMessageBox *box) {
            titles << box->windowTitle();
            box->button(QMessageBox::No)->click();
        });
        window->factoryResetPressed();
        QCOMPARE(titles, QStringList{"Confirm Factory Reset"});
        QVERIFY(window && window->isVisible());
    }

    // Yes: the program keeps its settings while it runs; once the process has ended (after
    // its last save) the settings, their backup, the history and the scheduler log with its
    // rolled-over copies are gone. Other files stay.
    void factoryResetYesRemovesFilesAtExit()
    {
        // The first save writes the settings file and the second turns it into the backup, so both
        // exist and their removal can be checked.
        ReadWriteFileSingleton::serializePreferences();
        ReadWriteFileSingleton::serializePreferences();
        // The child works in a different folder from the home, so files looked for relative to the
        // working folder would be missed and the test would fail.
        QTemporaryDir work;
        // The scheduler log lies under the home folder, whatever the working folder.
        const QString logs = home->path() + QStringLiteral("/ombrelreportslogs/");
        writeFile(logs + QStringLiteral("scheduler.txt"), "log");
        writeFile(logs + QStringLiteral("20240102030405scheduler.txt"), "old log");
        // The connection log lies in the same folder and must survive; clearing the folder as a
        // whole would remove it too.
        writeFile(logs + QStringLiteral("keep-log-010124.txt"), "connection log");
        writeFile(home->file(QStringLiteral("history.dat")), "{}");
        const QString dat = ReadWriteFileSingleton::fileName();
        QVERIFY(QFileInfo::exists(dat) && QFileInfo::exists(ReadWriteFileSingleton::fileNameBak()));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child is this same program. HOME points it at the files prepared here, and the
        // second variable makes main() run factoryResetChild() and not the tests.
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("OMBREL_PREFERENCES_RESET_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(work.path());
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        // Exit code 2 means that the boxes did not appear as expected, 3 that the settings file
        // vanished while the child was still running; its error output is added to the failure.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());

        QVERIFY(!QFileInfo::exists(dat));
        QVERIFY(!QFileInfo::exists(ReadWriteFileSingleton::fileNameBak()));
        QVERIFY(!QFileInfo::exists(home->file(QStringLiteral("history.dat"))));
        QVERIFY(!QFileInfo::exists(logs + QStringLiteral("scheduler.txt")));
        QVERIFY(!QFileInfo::exists(logs + QStringLiteral("20240102030405scheduler.txt")));
        QVERIFY(QFileInfo::exists(logs + QStringLiteral("keep-log-010124.txt")));
    }

    // The stand-alone General window: defaults with page size 500, the default-connection box
    // never stored, the report columns reset without a question.
    void standAloneGeneralWindow()
    {
        prefs().variable_6 = false;
        prefs().variable_1_list.clear();
        // This window is not the one tracked by the class, so cleanup() does not delete it; the
        // test closes it with Cancel at the end.
        auto *general = new AttributesMainPreferences(nullptr, nullptr);
        general->show();
        QCOMPARE(general->size(), QSize(710, 530));
        // A null pointer here means that the page was built without the full-screen box, which the
        // page inside the main Preferences window can have.
        QVERIFY(!general->generalPage()->noFullScreen());
        QCOMPARE(test::pushButtonTexts(general).mid(test::pushButtonTexts(general).size() - 4),
                 (QStringList{"Restore Defaults", "Restore Reporting Attributes to Defaults", "   OK   ", "   Cancel   "}));
        test::click(general, QStringLiteral("Restore Defaults"));
        QVERIFY(general->generalPage()->defaultConnectionDialog()->isChecked() == false);
        // The box is checked and applied on purpose: variable_6 must still be false afterwards,
        // since this window does not store that choice.
        general->generalPage()->defaultConnectionDialog()->setChecked(true);
        test::click(general->generalPage(), PreferencePage::paddedApply);
        QCOMPARE(prefs().string_variable_4, "500");
        QVERIFY(!prefs().variable_6);
        test::click(general, QStringLiteral("Restore Reporting Attributes to Defaults"));
        // The reset list is not empty: it holds one element, itself an empty text. Code that reads
        // the list must expect that form.
        QCOMPARE(prefs().variable_1_list.size(), 1);
        QVERIFY(prefs().variable_1_list.first().isEmpty());
        test::click(general, QStringLiteral("   Cancel   "));
    }

    // The stand-alone Value Editors window: "Attribute" first, editors without images; the
    // sample entry returns once the window is closed.
    void standAloneValueEditorsWindow()
    {
        // Queued before the sample is started, because runValueEditorMainPreferencesSample() does
        // not return until its window is closed. The function runs once the sample's event loop is
        // turning, does the checks and closes the window.
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *editors = qobject_cast<ValueEditorMainPreferences *>(w);
                if (!editors)
                    continue;
                QTableView *table = editors->valueEditorsPage()->attributeTable();
                QCOMPARE(table->model()->headerData(editors::attributes::ui::ValueEditorBindingTable::SyntaxColumn,
                                                    Qt::Horizontal).toString(),
                         "Attribute");
                // No row may carry an image here, unlike the page in the main Preferences window,
                // where some rows have one.
                for (int r = 0; r < table->model()->rowCount(); ++r)
                    QVERIFY(table->model()->index(r, editors::attributes::ui::ValueEditorBindingTable::EditorColumn)
                                .data(Qt::DecorationRole)
                                .isNull());
                test::click(editors, QStringLiteral("Cancel"));
            }
        });
        QCOMPARE(runValueEditorMainPreferencesSample({}), 0);
    }
};

// The child of factoryResetYesRemovesFilesAtExit: answers Yes, then saves as the main
// window does when it closes, and exits.
static int factoryResetChild()
{
    QStringList titles;
    test::whenShown<QMessageBox>([&titles](QMessageBox *box) {
        titles << box->windowTitle();
        box->button(QMessageBox::Yes)->click();
        // The handler for the second box is set up as soon as Yes has been clicked, so it is ready
        // when "Please restart" appears. Without it the box would wait for an answer and the child
        // would run into the parent's 30-second limit.
        test::whenShown<QMessageBox>([&titles](QMessageBox *done) {
            titles << done->windowTitle();
            done->accept();
        });
    });
    auto *window = new MainPreferences(nullptr, nullptr, MainPreferences::CREATE_GENERAL_SCREEN);
    window->show();
    window->factoryResetPressed();
    // Deleted by hand, since the window was closed neither with OK nor with Cancel.
    delete window;
    if (titles != QStringList{"Confirm Factory Reset", "Please restart"})
        return 2;
    // The settings are still there while the program runs.
    if (!QFileInfo::exists(ReadWriteFileSingleton::fileName()))
        return 3;
    // Saves once more after the reset, when the files still exist. The parent then checks that
    // they are gone, which holds only if they are removed after this last save, as the process
    // ends.
    ReadWriteFileSingleton::serializePreferences();
    return 0;
}

// Written out in place of QTEST_MAIN because the program has two roles. The application object
// comes first, as both the child and the tests open windows; the child returns before a test
// object is made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("OMBREL_PREFERENCES_RESET_CHILD"))
        return factoryResetChild();
    tst_PreferencesWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PreferencesWindow.moc"
