// test-labels: gui ldap
// The new-entry wizard against a real slapd: its window and buttons, the kind page, the
// object-class page, the distinguished-name page with its preview, row limit and existence
// check, several numbered entries, the attribute page and Finish (entries read back from the
// server), the main window's command table and the Set/Reset Password dialog's checks.
#include "../connection/AnsweringInteraction.h"
#include "DialogDriver.h"
#include "WidgetTexts.h"
#include "AttributeDialogsSchema.h"
#include "NewEntryWizards.h"
#include "SettingsHome.h"

#include "editors/add/ui/AttributeValueTable.h"
#include "editors/newentry/NewEntryRules.h"
#include "editors/newentry/ui/ADPasswordDialog.h"
#include "editors/newentry/ui/NewEntry.h"
#include "editors/newentry/ui/NewEntryCommands.h"
#include "editors/newentry/ui/NewEntrySampleWindow.h"
#include "ldap/LDAPException.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "shell/OmbrelMainApp.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using editors::newentry::NewEntryRules;
using editors::newentry::ui::ADPasswordDialog;
using editors::newentry::ui::NewEntry;
using editors::newentry::ui::NewEntryCommands;
using editors::newentry::ui::NewEntrySampleWindow;
using test::SlapdFixture;
using namespace test::attrdlg;
using test::itemsOf;

namespace {

const QString kPeople = QStringLiteral("ou=People,dc=example,dc=com");
const QString kTemplate = QStringLiteral("cn=Smith\\, John,ou=People,dc=example,dc=com");

bool exists(ldap::LDAPConnection &conn, const QString &dn)
{
    try {
        conn.read(dn, {QStringLiteral("1.1")});
        return true;
    } catch (const ldap::LDAPException &) {
        return false;
    }
}

// Sets the value of the first row of that attribute in the attribute page's table.
void setTableValue(NewEntry &w, const QString &attribute, const QString &value)
{
    auto *model = editors::add::ui::AttributeValueTable::modelOf(w.attributeTable());
    QVERIFY(model);
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->row(r).attribute.compare(attribute, Qt::CaseInsensitive) == 0) {
            QVERIFY(model->setData(model->index(r, editors::add::ui::AttributeValueModel::ValueColumn), value));
            return;
        }
    }
    QFAIL(qPrintable("no row " + attribute));
}

QString tableValue(NewEntry &w, const QString &attribute)
{
    auto *model = editors::add::ui::AttributeValueTable::modelOf(w.attributeTable());
    for (int r = 0; model && r < model->rowCount(); ++r) {
        if (model->row(r).attribute.compare(attribute, Qt::CaseInsensitive) == 0)
            return model->row(r).value.value_or(QString());
    }
    return QStringLiteral("<none>");
}

} // namespace

class tst_NewEntryWizard : public QObject
{
    Q_OBJECT

    test::SettingsHome home;
    SlapdFixture slapd;
    std::shared_ptr<test::AnsweringInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::shared_ptr<ldap::LDAPConnection> admin;

    NewEntry *open(const QString &screen, const QString &currentDn = QString())
    {
        return new NewEntry(nullptr, browser, std::nullopt, currentDn, QString(), screen);
    }
    // Presses Next and waits for the page that the reads behind it lead to.
    static bool next(NewEntry &w, NewEntry::Page expected)
    {
        w.nextButton()->click();
        return QTest::qWaitFor([&] { return !w.busy() && w.page() == expected; }, 10000);
    }
    void removeEntry(const QString &dn)
    {
        try {
            admin->deleteEntry(dn);
        } catch (const ldap::LDAPException &) {
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        home.enter();
        QString error;
        QVERIFY2(slapd.start(&error), qPrintable(error));
        interaction = test::AnsweringInteraction::install();
        browser = openBrowser(slapd, QStringLiteral("Wizard"));
        QVERIFY(browser->getSchemaSingleton());
        admin = adminSession(slapd);
    }
    void init() { interaction->clearAll(); }
    void cleanup() { test::closeNewEntryWizards(); }
    void cleanupTestCase()
    {
        browser.reset();
        test::endNewEntryTests();
    }

    // The window, its buttons and the kind page opened without a selected entry.
    void windowAndKindPage()
    {
        NewEntry *w = open(NewEntryRules::selection_screen);
        QCOMPARE(w->windowTitle(), QStringLiteral("New Entry Wizard"));
        QCOMPARE(w->size(), QSize(790, 850));
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QCOMPARE(w->backButton()->text(), QStringLiteral("   < Back   "));
        QCOMPARE(w->nextButton()->text(), QStringLiteral("   Next >   "));
        QCOMPARE(w->finishButton()->text(), QStringLiteral("   Finish   "));
        QCOMPARE(w->cancelButton()->text(), QStringLiteral("   Cancel   "));
        QCOMPARE(w->page(), NewEntry::Page::Kind);
        QCOMPARE(w->topLabel()->text(), QStringLiteral("New Entry"));
        QVERIFY(!w->backButton()->isEnabled());
        QVERIFY(!w->finishButton()->isEnabled());
        QCOMPARE(w->searchBaseCombo()->currentText(), QString());
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please provide an exisiting entry"));
        QVERIFY(!w->nextButton()->isEnabled());
        QVERIFY(!w->kindButton("createADynamicGroupButton")->isVisible());
        QCOMPARE(w->kindButtonNames().size(), 16);

        w->searchBaseCombo()->setCurrentText(kTemplate);
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please Click Next to continue"));
        QVERIFY(w->nextButton()->isEnabled());

        w->kindButton("createAPersonButton")->click();
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please click Next to continue"));
        QVERIFY(!w->searchBaseCombo()->isEnabled());

        // A second wizard has its own state.
        NewEntry *other = open(NewEntryRules::selection_screen);
        QVERIFY(other->kindButton("useExistingEntryButton")->isChecked());
        QVERIFY(w->kindButton("createAPersonButton")->isChecked());

        // Back from the DN page shows the earlier choice.
        QVERIFY(next(*w, NewEntry::Page::DistinguishedName));
        w->backButton()->click();
        QCOMPARE(w->page(), NewEntry::Page::Kind);
        QVERIFY(w->kindButton("createAPersonButton")->isChecked());

        w->cancelButton()->click();
        QTRY_VERIFY(!w->isVisible());
    }

    // ">>" puts "top" first; the filters match as typed; the counts follow the moves.
    void objectClassPage()
    {
        NewEntry *w = open(NewEntryRules::scratch_screen, kPeople);
        QCOMPARE(w->windowTitle(), QStringLiteral("Create new entry"));
        QCOMPARE(w->page(), NewEntry::Page::ObjectClasses);
        QVERIFY(!w->nextButton()->isEnabled());
        QVERIFY(!w->backButton()->isEnabled());
        const int all = w->availableClassesList()->count();
        QCOMPARE(w->availableClassesLabel()->text(), QStringLiteral("Available Classes (%1) :").arg(all));

        for (const QString &typed : {QStringLiteral("per"), QStringLiteral("PER")}) {
            w->availableClassesFilter()->setText(typed);
            QVERIFY2(itemsOf(w->availableClassesList()).contains(QStringLiteral("person")), qPrintable(typed));
        }
        w->availableClassesFilter()->setText(QStringLiteral("Per"));
        QVERIFY(!itemsOf(w->availableClassesList()).contains(QStringLiteral("person")));
        w->availableClassesFilter()->clear();

        w->availableClassesList()->findItems(QStringLiteral("person"), Qt::MatchExactly).first()->setSelected(true);
        QVERIFY(itemsOf(w->selectionAttributeList()).contains(QStringLiteral("sn")));
        w->moveRightButton()->click();
        QCOMPARE(itemsOf(w->selectedClassesList()), QStringList({"top", "person"}));
        QCOMPARE(w->selectedClassesLabel()->text(), QStringLiteral("Selected Classes (2) :"));
        QCOMPARE(w->availableClassesLabel()->text(), QStringLiteral("Available Classes (%1) :").arg(all - 2));
        QVERIFY(w->nextButton()->isEnabled());

        // Moving everything back disables Next.
        w->selectedClassesList()->selectAll();
        w->moveLeftButton()->click();
        QVERIFY(!w->nextButton()->isEnabled());
        QCOMPARE(itemsOf(w->availableClassesList()).mid(all - 2), QStringList({"top", "person"}));
    }

    // The DN page of a template: parent, "copy of" value (escape kept in the DN, plain in
    // the field), the checks, the row limit and Back/Next keeping the texts.
    void distinguishedNamePage()
    {
        NewEntry *w = open(NewEntryRules::existing_screen, kTemplate);
        QVERIFY(QTest::qWaitFor([&] { return w->page() == NewEntry::Page::DistinguishedName; }, 10000));
        QCOMPARE(w->windowTitle(), QStringLiteral("New Entry like this"));
        QCOMPARE(w->topLabel()->text(), QStringLiteral("Distinguished Name"));
        QVERIFY(!w->backButton()->isEnabled());
        QCOMPARE(w->parentCombo()->currentText(), kPeople);
        QCOMPARE(w->rdnTypeCombo(0)->currentText(), QStringLiteral("cn"));
        QCOMPARE(w->rdnValueText(0)->text(), QStringLiteral("copy of Smith, John"));
        QCOMPARE(w->previewText()->text(), QStringLiteral("cn=copy of Smith\\, John,") + kPeople);

        w->rdnValueText(0)->clear();
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please provide value for RDN"));
        QVERIFY(!w->nextButton()->isEnabled());
        w->parentCombo()->setCurrentText(QString());
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please provide value for parent"));
        QVERIFY(w->previewText()->text().endsWith(QLatin1Char(',')));
        w->parentCombo()->setCurrentText(kPeople);

        // Ten rows at most: the eleventh Add is refused with the box. The first with the mouse
        // on the row's "Add".
        QVERIFY(test::clickLink(w->addLink(0)));
        QCOMPARE(w->rdnRowCount(), 2);
        for (int i = 2; i < NewEntryRules::maxRdnRows; ++i)
            QVERIFY(w->addRdnRow());
        QVERIFY(!w->addRdnRow());
        QCOMPARE(w->rdnRowCount(), 10);
        QCOMPARE(interaction->told().last(),
                 QStringLiteral("Exceeded maximum RDN allowed depth: Maximum RDN allowed depth is: 10"));
        for (int i = 0; i < 9; ++i)
            QVERIFY(test::clickLink(w->removeLink(w->rdnRowCount() - 1)));
        QCOMPARE(w->rdnRowCount(), 1);

        // An existing DN is refused and the page stays.
        w->rdnValueText(0)->setText(QStringLiteral("Smith, John"));
        w->nextButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !w->busy(); }, 10000));
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        QCOMPARE(interaction->told().last(), QStringLiteral("Entry already exists: Entry: ") + kTemplate
                                                 + QStringLiteral("\nalready exists, please modify the RDN and try again"));

        // Any answer but "no such object" is shown and the page stays: a DN the server
        // cannot parse is no free DN.
        w->rdnTypeCombo(0)->setCurrentText(QStringLiteral("not an attribute!"));
        w->nextButton()->click();
        QVERIFY(QTest::qWaitFor([&] { return !w->busy(); }, 10000));
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        QVERIFY(interaction->told().last().startsWith(QStringLiteral("Ldap Error")));
        w->rdnTypeCombo(0)->setCurrentText(QStringLiteral("cn"));

        // A new DN leads on; Back brings every text back.
        w->rdnValueText(0)->setText(QStringLiteral("Jones, Ann"));
        QVERIFY(next(*w, NewEntry::Page::Attributes));
        QCOMPARE(w->dnLabel()->text(), QStringLiteral("DN:cn=Jones\\, Ann,") + kPeople);
        // The attribute row keeps the plain value.
        QCOMPARE(tableValue(*w, "cn"), QStringLiteral("Jones, Ann"));
        w->backButton()->click();
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        QCOMPARE(w->rdnValueText(0)->text(), QStringLiteral("Jones, Ann"));
        QCOMPARE(w->parentCombo()->currentText(), kPeople);
    }

    // The RDN types a template offers: its attributes a client may write, none that the server
    // keeps itself (times, CSN, UUID, creator).
    void templateRdnTypesLeaveOutServerAttributes()
    {
        NewEntry *w = open(NewEntryRules::existing_screen, kTemplate);
        QVERIFY(QTest::qWaitFor([&] { return w->page() == NewEntry::Page::DistinguishedName; }, 10000));
        QStringList types;
        for (int i = 0; i < w->rdnTypeCombo(0)->count(); ++i)
            types << w->rdnTypeCombo(0)->itemText(i).toLower();
        QVERIFY2(types.contains("sn") && types.contains("cn"), qPrintable(types.join(',')));
        for (const char *kept : {"createtimestamp", "modifytimestamp", "entrycsn", "entryuuid", "creatorsname",
                                 "modifiersname", "structuralobjectclass", "entrydn", "subschemasubentry"})
            QVERIFY2(!types.contains(QLatin1String(kept)), kept);
    }

    // A template whose entry cannot be read: "Ldap Error" and the wizard closes.
    void unreadableTemplateCloses()
    {
        QPointer<NewEntry> w = open(NewEntryRules::existing_screen, QStringLiteral("cn=nobody,") + kPeople);
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull() || !w->isVisible(), 10000);
        QVERIFY(interaction->told().join('\n').contains(QStringLiteral("Ldap Error")));
    }

    // Count 3, prefix "u": the entry as entered and two numbered copies, each cn as its DN.
    // A count that is no number creates one; 0 is refused and nothing is created.
    void severalEntries_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("created");
        QTest::newRow("three") << "3" << QStringList{"desk", "u1desk", "u2desk"};
        QTest::newRow("not a number") << "abc" << QStringList{"desk"};
        QTest::newRow("zero") << "0" << QStringList{};
    }
    void severalEntries()
    {
        QFETCH(QString, count);
        QFETCH(QStringList, created);
        for (const char *cn : {"desk", "u1desk", "u2desk"})
            removeEntry(QStringLiteral("cn=%1,").arg(QLatin1String(cn)) + kPeople);
        NewEntry *w = open(NewEntryRules::person_screen, kPeople);
        QCOMPARE(w->windowTitle(), QStringLiteral("Create Person Object"));
        QCOMPARE(w->parentCombo()->currentText(), kPeople);
        w->rdnValueText(0)->setText(QStringLiteral("desk"));
        QVERIFY(test::clickLink(w->multipleLink()));
        QVERIFY(w->entriesCombo());
        QVERIFY(!w->multipleLink()->isEnabled());
        w->entriesCombo()->setCurrentText(count);
        w->prefixText()->setText(QStringLiteral("u"));
        QVERIFY(next(*w, NewEntry::Page::Attributes));
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please provide value for the attributes. Enter at least "
                                                           "the required attributes (In Red)."));
        setTableValue(*w, "sn", QStringLiteral("Desk"));
        QPointer<NewEntry> guard(w);
        w->finishButton()->click();
        if (created.isEmpty()) {
            QVERIFY(interaction->told().last().startsWith(QStringLiteral("#Entries")));
            QVERIFY(w->isVisible());
            QVERIFY(!exists(*admin, QStringLiteral("cn=desk,") + kPeople));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || !guard->isVisible(), 10000);
        for (const QString &cn : created) {
            const QString dn = QStringLiteral("cn=") + cn + QLatin1Char(',') + kPeople;
            QVERIFY2(exists(*admin, dn), qPrintable(dn));
            QCOMPARE(valuesOf(*admin, dn, QStringLiteral("cn")), QStringList{cn});
        }
        QCOMPARE(exists(*admin, QStringLiteral("cn=u3desk,") + kPeople), false);
        if (created.size() == 1)
            QVERIFY(!exists(*admin, QStringLiteral("cn=u1desk,") + kPeople));
    }

    // Edits survive Back and Next with the same DN and kind; a refused creation leaves the
    // wizard open on its page with the values.
    void attributePageKeepsEditsAndSurvivesAFailure()
    {
        removeEntry(QStringLiteral("cn=lamp,") + kPeople);
        NewEntry *w = open(NewEntryRules::person_screen, kPeople);
        w->rdnValueText(0)->setText(QStringLiteral("lamp"));
        QVERIFY(next(*w, NewEntry::Page::Attributes));
        QCOMPARE(w->topLabel()->text(), QStringLiteral("Attributes"));
        QVERIFY(!w->nextButton()->isEnabled());
        QVERIFY(w->finishButton()->isEnabled());
        setTableValue(*w, "description", QStringLiteral("a lamp"));
        w->backButton()->click();
        QVERIFY(next(*w, NewEntry::Page::Attributes));
        QCOMPARE(tableValue(*w, "description"), QStringLiteral("a lamp"));

        // No sn: the server refuses the person; the wizard stays with its values.
        QPointer<NewEntry> guard(w);
        w->finishButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(interaction->told().join('\n').contains(QStringLiteral("Error occured while creating entry")),
                                 10000);
        QVERIFY(!guard.isNull() && guard->isVisible());
        QCOMPARE(w->page(), NewEntry::Page::Attributes);
        QCOMPARE(tableValue(*w, "description"), QStringLiteral("a lamp"));
        QVERIFY(!exists(*admin, QStringLiteral("cn=lamp,") + kPeople));

        // Finish again after the missing value is given (Finish is back once the run ended).
        setTableValue(*w, "sn", QStringLiteral("Lamp"));
        QTRY_VERIFY_WITH_TIMEOUT(w->finishButton()->isEnabled(), 10000);
        w->finishButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || !guard->isVisible(), 10000);
        QCOMPARE(valuesOf(*admin, QStringLiteral("cn=lamp,") + kPeople, QStringLiteral("description")),
                 QStringList{"a lamp"});
    }

    // The direct starts: "New User" opens the DN page titled "Create User" below the entry
    // chosen, its RDN value left to the user (the new entry is no copy of the container).
    void directStartOfAUser()
    {
        NewEntry *w = open(NewEntryRules::user_screen, kPeople);
        QCOMPARE(w->windowTitle(), QStringLiteral("Create User"));
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        QCOMPARE(w->parentCombo()->currentText(), kPeople);
        QCOMPARE(w->rdnValueText(0)->text(), QString());
        QCOMPARE(w->messageLabel()->text(), QStringLiteral("Please provide value for RDN"));
        QVERIFY(!w->backButton()->isEnabled());
        // Opened without a selected entry: no parent, no rows.
        NewEntry *empty = open(NewEntryRules::user_screen);
        QCOMPARE(empty->parentCombo()->currentText(), QString());
        QCOMPARE(empty->messageLabel()->text(), QStringLiteral("Please provide value for parent"));
    }

    // Return in the RDN box, typed at the first go, goes on as Next does: one Return reaches
    // the attribute page.
    void returnInTheRdnBoxGoesOn()
    {
        NewEntry *w = open(NewEntryRules::user_screen, kPeople);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        QLineEdit *rdn = w->rdnValueText(0);
        rdn->setFocus();
        QTest::keyClicks(rdn, QStringLiteral("returned"));
        QVERIFY(w->nextButton()->isEnabled());
        QTest::keyClick(rdn, Qt::Key_Return);
        QVERIFY2(QTest::qWaitFor([&] { return !w->busy() && w->page() == NewEntry::Page::Attributes; }, 10000),
                 qPrintable(w->messageLabel()->text()));
    }

    // An address-book entry below ou=People in a connection tab: "uid" and no value proposed;
    // after Finish the new leaf shows in the open level without an expander and the status
    // bar counts the level with it.
    void addressBookEntryJoinsTheOpenLevel()
    {
        const QString dn = QStringLiteral("uid=book1,") + kPeople;
        removeEntry(dn);
        // A tab of its own: the window closes its connection at the end.
        const auto tab = openBrowser(slapd, QStringLiteral("Book"));
        shell::ui::OmbrelMainAppWindow window(shell::ui::OmbrelMainAppWindow::shellHeading);
        window.openBrowserTab(tab);
        QVERIFY(window.currentFrame() && window.currentFrame()->browserView());
        browser::ui::OmbrelBrowserView *view = window.currentFrame()->browserView();
        browser::ui::EntryTreeModel *model = view->entryModel();
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(kPeople).isValid(), 10000);
        const QPersistentModelIndex people = model->findDn(kPeople);
        view->entryTree()->expand(people);
        QTRY_VERIFY_WITH_TIMEOUT(model->itemData(people, QStringLiteral("AlreadyExpanded")).toBool(), 10000);
        const int before = model->rowCount(people);
        QTRY_COMPARE(window.rightLabel()->text(), QStringLiteral("%1 Items").arg(before));

        auto *w = new NewEntry(nullptr, tab, std::nullopt, kPeople, QString(), NewEntryRules::addressbookentry_screen);
        QCOMPARE(w->rdnTypeCombo(0)->currentText(), QStringLiteral("uid"));
        QCOMPARE(w->rdnValueText(0)->text(), QString());
        w->rdnValueText(0)->setText(QStringLiteral("book1"));
        QCOMPARE(w->previewText()->text(), dn);
        QVERIFY(next(*w, NewEntry::Page::Attributes));
        setTableValue(*w, "cn", QStringLiteral("Book One"));
        setTableValue(*w, "sn", QStringLiteral("One"));
        QPointer<NewEntry> guard(w);
        w->finishButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || !guard->isVisible(), 10000);
        QVERIFY(exists(*admin, dn));
        QTRY_VERIFY_WITH_TIMEOUT(model->findDn(dn, people).isValid(), 10000);
        QVERIFY(!model->hasChildren(model->findDn(dn, people)));
        QCOMPARE(model->rowCount(people), before + 1);
        QCOMPARE(window.rightLabel()->text(), QStringLiteral("%1 Items").arg(before + 1));
        window.closeAllConnections();
        removeEntry(dn);
    }

    // The earlier form: modal, 514 x 558, on its attribute page; Finish without a DN is
    // refused; Cancel closes.
    void earlierForm()
    {
        QPointer<NewEntry> w = NewEntry::createEarlierForm(nullptr, browser, rowsOf(browser, kTemplate), kTemplate, QString());
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        QCOMPARE(w->size(), QSize(514, 558));
        QCOMPARE(w->page(), NewEntry::Page::Attributes);
        QCOMPARE(w->topLabel()->text(), QStringLiteral("Attributes"));
        QCOMPARE(w->dnLabel()->text(), QStringLiteral("DN:"));
        QVERIFY(w->attributeTable());
        w->finishButton()->click();
        QCOMPARE(interaction->told().last(), QStringLiteral("New Entry: Please provide the DN of the new entry"));
        w->backButton()->click();
        QCOMPARE(w->page(), NewEntry::Page::DistinguishedName);
        QCOMPARE(w->parentCombo()->currentText(), kPeople);
        QCOMPARE(w->rdnValueText(0)->text(), QString());
        w->cancelButton()->click();
        QTRY_VERIFY(w.isNull() || !w->isVisible());
    }

    // The sample windows: "New Entry", 502 x 522, modal; UserName's rows and links.
    void sampleWindows()
    {
        using Sample = NewEntrySampleWindow::Sample;
        const QList<QPair<Sample, QString>> headings{{Sample::UserName, "Create an Entry"},
                                                     {Sample::CustomUser0, "Select a Wizard"},
                                                     {Sample::CustomUser1, "Select a Wizard"},
                                                     {Sample::CustomUser2, "Attributes"},
                                                     {Sample::CustomUser3, "Attributes"}};
        for (const auto &[sample, heading] : headings) {
            QPointer<NewEntrySampleWindow> w = new NewEntrySampleWindow(nullptr, sample, browser, {}, QString());
            QCOMPARE(w->windowTitle(), QStringLiteral("New Entry"));
            QCOMPARE(w->size(), QSize(502, 522));
            QCOMPARE(w->windowModality(), Qt::ApplicationModal);
            QCOMPARE(w->headingLabel()->text(), heading);
            if (sample == Sample::UserName) {
                QCOMPARE(w->rowCount(), 1);
                QVERIFY(w->addLink(0)->isVisibleTo(w) && !w->removeLink(0)->isVisibleTo(w));
                QVERIFY(test::clickLink(w->multipleLink()));
                for (int i = 1; i < 11; ++i)
                    w->createRDNRows();
                QCOMPARE(w->rowCount(), 10);
                QCOMPARE(interaction->told().last(),
                         QStringLiteral("Exceeded maximum RDN allowed depth: Maximum RDN allowed depth is: 10"));
                QVERIFY(w->multipleShown() && !w->multipleLink()->isEnabled());
                w->removeRDNRows();
                QCOMPARE(w->rowCount(), 9);
                QVERIFY(w->addLink(8)->isVisibleTo(w) && w->removeLink(8)->isVisibleTo(w));
            }
            w->close();
            QTRY_VERIFY(w.isNull());
        }
    }

    void commandTable()
    {
        const auto &commands = NewEntryCommands::mainWindowCommands();
        QCOMPARE(commands.size(), 12);
        QCOMPARE(commands.first(), qMakePair(QStringLiteral("newUserAction"), QStringLiteral("USERSCREEN")));
        QCOMPARE(NewEntryCommands::screenOfCaption("New Entry Wizard"), QStringLiteral("SELECTIONSCREEN"));
        QCOMPARE(NewEntryCommands::screenOfCaption("New Group Of URLs"), QStringLiteral("GROUPOFURLSCREEN"));
        QCOMPARE(NewEntryCommands::screenOfCaption("New Contact"), QStringLiteral("CONTACTSCREEN"));
    }

    // The dialog's default rules (8 characters, complexity) outside Active Directory.
    void passwordDialog()
    {
        ADPasswordDialog d(nullptr, kTemplate, browser);
        QCOMPARE(d.windowTitle(), QStringLiteral("Set/Reset Password"));
        QCOMPARE(d.size(), QSize(510, 279));
        QCOMPARE(d.userDNText()->text(), kTemplate);
        QCOMPARE(d.informationMessage(), QStringLiteral("Password must be atleast 8 characters long\nPasswords must have "
                                                        "a mix of character types from uppercase, lowercase or digit "));
        QVERIFY(!d.okButton()->isEnabled());
        d.confirmPasswordText()->setText(QStringLiteral("Abcdefg1"));
        QCOMPARE(d.errorMessage(), QStringLiteral("Please enter password"));
        d.passwordText()->setText(QStringLiteral("Abcdefg"));
        QVERIFY(d.errorMessage().startsWith(QStringLiteral("Password must be atleast8 character long\n")));
        d.passwordText()->setText(QStringLiteral("Abcdefg1"));
        QCOMPARE(d.errorMessage(), QString());
        QCOMPARE(d.informationMessage(), QStringLiteral("Please click OK to reset Password"));
        QVERIFY(d.okButton()->isEnabled());
        d.confirmPasswordText()->setText(QStringLiteral("abcdefg1"));
        QCOMPARE(d.errorMessage(), QStringLiteral("New Password and retypePassword must match"));
        QVERIFY(!d.okButton()->isEnabled());
        // Cancel gives nothing.
        d.cancelButton()->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.takePassword(), std::optional<QString>());
    }
};

QTEST_MAIN(tst_NewEntryWizard)
#include "tst_NewEntryWizard.moc"
