// test-labels: gui ldap
// "Add New Attributes" against a real slapd with auxiliary classes of our own: the filter of
// the name lists, which page follows the choice, the class table, and what Submit sends (read
// back from the server).
#include "DialogDriver.h"
#include "WidgetTexts.h"
#include "AttributeDialogsSchema.h"
#include "ReadBack.h"
#include "RecordingPane.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"

#include "editors/add/AddNewAttributeLists.h"
#include "editors/add/ui/AddNewAttributeDialog.h"
#include "editors/add/ui/AddNewAttributeVariants.h"
#include "editors/add/ui/AttributeValueTable.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/tableeditor/EditorDescription.h"
#include "shell/OmbrelMainApp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace ombrel;
using editors::add::AddNewAttributeLists;
using editors::add::ui::AddNewAttributeDialog;
using editors::add::ui::AttributeValueTable;
using test::SlapdFixture;
using namespace test::attrdlg;
using test::itemsOf;

namespace {

const QString kEntry = QStringLiteral("uid=adder,ou=People,dc=example,dc=com");

QStringList rowNames(const AddNewAttributeDialog &dialog)
{
    QStringList names;
    for (const auto &row : dialog.valueRows())
        names.append(row.attribute);
    return names;
}

// Selects the names in the Available list and presses " >> ".
void choose(AddNewAttributeDialog &dialog, const QStringList &names)
{
    for (const QString &name : names) {
        const auto found = dialog.availableList()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        found.first()->setSelected(true);
    }
    dialog.addButton()->click();
}

void typeValue(AddNewAttributeDialog &dialog, const QString &attribute, const QString &value)
{
    auto *model = AttributeValueTable::modelOf(dialog.valueTable());
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->row(r).attribute == attribute) {
            model->setData(model->index(r, 1), value);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no value row ") + attribute));
}

using test::RecordingPane;

} // namespace

class tst_AddAttributes : public QObject
{
    Q_OBJECT

    test::SettingsHome home;
    SlapdFixture slapd;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    std::shared_ptr<ldap::LDAPConnection> admin;

    std::unique_ptr<AddNewAttributeDialog> dialog()
    {
        auto d = std::make_unique<AddNewAttributeDialog>(nullptr, browser, rowsOf(browser, kEntry), kEntry);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->show();
        return d;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(startWithSchema(home, slapd, &error), qPrintable(error));
        interaction = test::ScriptedInteraction::install();
        browser = openBrowser(slapd, QStringLiteral("Adding"));
        QVERIFY(browser->getSchemaSingleton());
        admin = adminSession(slapd);
    }
    void init()
    {
        interaction->clear();
        try {
            admin->deleteEntry(kEntry);
        } catch (const ldap::LDAPException &) {
        }
        admin->add(ldap::LDAPEntry(kEntry, {ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("inetOrgPerson")),
                                            ldap::LDAPAttribute(QStringLiteral("uid"), QStringLiteral("adder")),
                                            ldap::LDAPAttribute(QStringLiteral("cn"), QStringLiteral("Adder")),
                                            ldap::LDAPAttribute(QStringLiteral("sn"), QStringLiteral("Adder"))}));
    }
    void cleanupTestCase()
    {
        browser.reset();
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
    }

    // The filter takes items whose lower-case or upper-case form begins with the typed text as
    // typed; absent items leave the list alone.
    void filterRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"cn", "sAMAccountName", "samba", "Sam"};
        QTest::newRow("lower") << "sam" << QStringList{"sAMAccountName", "samba", "Sam"};
        QTest::newRow("upper") << "SAM" << QStringList{"sAMAccountName", "samba", "Sam"};
        QTest::newRow("mixed") << "sAM" << QStringList{};
        QTest::newRow("empty") << "" << all;
    }
    void filterRule()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, kept);
        QCOMPARE(AddNewAttributeLists::filterList(QStringList{"cn", "sAMAccountName", "samba", "Sam"}, typed), kept);
        QVERIFY(!AddNewAttributeLists::filterList(std::nullopt, typed));
    }

    // Page 1 offers every schema attribute; typing filters without changing the count labels;
    // clearing shows everything again; " >> " twice lists a name twice.
    void choosingNames()
    {
        auto d = dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Add New Attributes"));
        QCOMPARE(d->size(), QSize(600, 580));
        const int all = d->availableList()->count();
        QVERIFY(itemsOf(d->availableList()).contains(QStringLiteral("ombrelNick")));
        QVERIFY(itemsOf(d->availableList()).contains(QStringLiteral("sn")));  // the entry has it already
        QCOMPARE(d->availableAttributesLabel()->text(), QStringLiteral("Available Attributes (%1) :").arg(all));
        QCOMPARE(d->selectedAttributesLabel()->text(), QStringLiteral("New Attributes (0) :"));
        QVERIFY(!d->nextButton()->isEnabled());

        QTest::keyClicks(d->availableFilter(), QStringLiteral("OMBRELN"));
        QCOMPARE(itemsOf(d->availableList()), QStringList{"ombrelNick"});
        QCOMPARE(d->availableAttributesLabel()->text(), QStringLiteral("Available Attributes (%1) :").arg(all));
        d->availableFilter()->clear();
        QTest::keyClicks(d->availableFilter(), QStringLiteral("ombrelN"));
        QVERIFY(itemsOf(d->availableList()).isEmpty());
        d->availableFilter()->clear();
        QCOMPARE(d->availableList()->count(), all);

        choose(*d, {"description"});
        choose(*d, {"description"});
        QCOMPARE(itemsOf(d->newList()), (QStringList{"description", "description"}));
        QCOMPARE(d->selectedAttributesLabel()->text(), QStringLiteral("New Attributes (2) :"));
        QVERIFY(d->nextButton()->isEnabled());

        // Reset forgets the choice; Next then shows an empty values page and Back restores nothing.
        d->resetButton()->click();
        QVERIFY(!d->selectedList());
        d->nextButton()->click();
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::Values);
        QVERIFY(d->valueRows().isEmpty());
        d->backButton()->click();
        QVERIFY(itemsOf(d->newList()).isEmpty());
        QVERIFY(!d->nextButton()->isEnabled());
    }

    // Names the entry's classes allow lead to the values page (a name chosen twice gives one
    // row); one that needs a class leads to the class page, with a red drop-down where two
    // classes can bring it and no class row for a name no class declares.
    void pageRouting()
    {
        auto d = dialog();
        choose(*d, {"description", "title"});
        choose(*d, {"title"});
        d->nextButton()->click();
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::Values);
        QCOMPARE(d->instructionLabel()->text(), QStringLiteral("Please provide values for the following attributes:"));
        QCOMPARE(rowNames(*d), (QStringList{"description", "title"}));
        QCOMPARE(AttributeValueTable::modelOf(d->valueTable())->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Attribute Type"));

        d->backButton()->click();
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::Choose);
        QCOMPARE(itemsOf(d->newList()), (QStringList{"description", "title", "title"}));
        choose(*d, {"ombrelShared"});
        choose(*d, {"ombrelBox"});
        choose(*d, {"ombrelLoose"});
        d->nextButton()->click();
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::ClassesAndValues);
        QTableWidget *classes = d->classTable();
        QCOMPARE(classes->rowCount(), 2);
        QCOMPARE(classes->item(0, 0)->text(), QStringLiteral("ombrelShared"));
        auto *choice = qobject_cast<QComboBox *>(classes->cellWidget(0, 1));
        QVERIFY(choice);
        QCOMPARE(choice->count(), 2);
        QCOMPARE(QSet<QString>({choice->itemText(0), choice->itemText(1)}), (QSet<QString>{"ombrelSharedA", "ombrelSharedB"}));
        QCOMPARE(choice->currentText(), choice->itemText(0));
        QCOMPARE(classes->item(0, 1)->text(), choice->itemText(0));
        QVERIFY(choice->styleSheet().contains(QStringLiteral("255, 0, 0")));
        QCOMPARE(classes->item(1, 0)->text(), QStringLiteral("ombrelBox"));
        QCOMPARE(classes->item(1, 1)->text(), QStringLiteral("ombrelMailbox"));
        QVERIFY(!qobject_cast<QComboBox *>(classes->cellWidget(1, 1)));
        QCOMPARE(rowNames(*d), (QStringList{"description", "title", "ombrelShared", "ombrelBox", "ombrelLoose"}));

        // Choosing the other class takes the red away and becomes the confirmed class.
        choice->setCurrentIndex(1);
        Q_EMIT choice->activated(1);
        QCOMPARE(d->confirmedClasses(), (QStringList{choice->itemText(1), "ombrelMailbox"}));
        QVERIFY(choice->styleSheet().isEmpty());

        // Remove drops the attribute from the choice and rebuilds the page.
        auto *link = qobject_cast<QLabel *>(classes->cellWidget(0, 2));
        QVERIFY(link);
        QCOMPARE(link->text(), QStringLiteral("<a href=\"#action\">Remove</a>"));
        QVERIFY(test::clickLink(link));
        QCOMPARE(d->classTable()->rowCount(), 1);
        QVERIFY(!d->selectedList()->contains(QStringLiteral("ombrelShared")));
    }

    // Submit on the class page sends the class additions first, then the values, in one
    // modify; the dialog waits for it off the UI thread, then refreshes and closes.
    void submitAddsClassesThenValues()
    {
        auto d = dialog();
        QStringList refreshed;
        d->setRefresh([&refreshed](const QString &dn) { refreshed.append(dn); });
        choose(*d, {"ombrelBox", "description"});
        d->nextButton()->click();
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::ClassesAndValues);
        typeValue(*d, QStringLiteral("ombrelBox"), QStringLiteral("Boxy"));
        typeValue(*d, QStringLiteral("description"), QStringLiteral("Added here"));
        QCOMPARE(describe(AddNewAttributeLists::createModList(*browser, d->confirmedClasses(), d->valueRows())),
                 (QStringList{"ADD objectclass=ombrelMailbox", "ADD description=Added here", "ADD ombrelBox=Boxy"}));

        QSignalSpy finished(d.get(), &AddNewAttributeDialog::submitFinished);
        d->submitButton()->click();
        QVERIFY(d->isWaiting());
        d->close();  // the dialog waits for the answer
        QVERIFY(d->isVisible());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!d->isVisible());
        QCOMPARE(refreshed, QStringList{kEntry});
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("objectClass")), (QStringList{"inetOrgPerson", "ombrelMailbox"}));
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("ombrelBox")), QStringList{"Boxy"});
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("description")), QStringList{"Added here"});
    }

    // What Submit adds reaches the tab's operation log as the table's own edits do; the value
    // of an attribute bound to a password editor is masked there.
    void submitIsLoggedWithPasswordsMasked()
    {
        auto &editors = singletons::ReadWriteFileSingleton::preferences().attributeEditors;
        editors.insert(QStringLiteral("ombrelBox"),
                       util::tableeditor::EditorDescription(QStringLiteral("ombrelBox"), QStringLiteral("ombrelBox"),
                                                            QStringLiteral("Password Editor"), true));
        log::LogListener log(QStringLiteral("Adding"), QString());
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        browser->setLogListener(&log);
        const auto restore = qScopeGuard([&] {
            browser->setLogListener(nullptr);
            editors.remove(QStringLiteral("ombrelBox"));
        });

        auto d = dialog();
        choose(*d, {"ombrelBox", "description"});
        d->nextButton()->click();
        typeValue(*d, QStringLiteral("ombrelBox"), QStringLiteral("pin-4711"));
        typeValue(*d, QStringLiteral("description"), QStringLiteral("Logged"));
        QSignalSpy finished(d.get(), &AddNewAttributeDialog::submitFinished);
        d->submitButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("ombrelBox")), QStringList{"pin-4711"});
        QTRY_VERIFY2(pane.text.contains(QStringLiteral("Added : Attribute 'description', value 'Logged' to Entry ")
                                        + kEntry),
                     qPrintable(pane.text));
        QVERIFY2(pane.text.contains(QStringLiteral("Added : Attribute 'ombrelBox', value '********' to Entry ")
                                    + kEntry),
                 qPrintable(pane.text));
        QVERIFY(!pane.text.contains(QStringLiteral("pin-4711")));
    }

    // An attribute the entry already has gets one more value; two confirmed rows with the same
    // class give one class addition.
    void addsAnotherValueAndOneClass()
    {
        auto d = dialog();
        choose(*d, {"sn"});
        d->nextButton()->click();
        typeValue(*d, QStringLiteral("sn"), QStringLiteral("Second"));
        QSignalSpy finished(d.get(), &AddNewAttributeDialog::submitFinished);
        d->submitButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("sn")), (QStringList{"Adder", "Second"}));

        const QList<browser::OmbrelAttribute> rows{AddNewAttributeLists::newRow(*browser, QStringLiteral("ombrelNick"))};
        QList<browser::OmbrelAttribute> filled = rows;
        filled[0].value = QStringLiteral("x");
        QCOMPARE(describe(AddNewAttributeLists::createModList(*browser, {"ombrelNickAux", "OMBRELNICKAUX"}, filled)),
                 (QStringList{"ADD objectclass=ombrelNickAux", "ADD ombrelNick=x"}));
    }

    // A class whose required attributes the entry already holds (cn and uid of this person):
    // the value table asks only for what the entry lacks, and Submit adds the class with the
    // typed values; the entry's own values stay as they were.
    void addsClassWithoutHeldRequiredValues_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("objectClass");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("values");  // one per row, in order
        QTest::newRow("ipHostNumber brings ipHost") << "ipHostNumber" << "ipHost" << QStringList{"ipHostNumber"}
                                                    << QStringList{"10.0.0.7"};
        QTest::newRow("uidNumber brings posixAccount")
            << "uidNumber" << "posixAccount" << QStringList{"gidNumber", "homeDirectory", "uidNumber"}
            << QStringList{"500", "/home/adder", "1500"};
    }
    void addsClassWithoutHeldRequiredValues()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, objectClass);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, values);
        auto d = dialog();
        choose(*d, {chosen});
        d->nextButton()->click();
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::ClassesAndValues);
        QCOMPARE(d->confirmedClasses(), QStringList{objectClass});
        QStringList shown = rowNames(*d);
        std::sort(shown.begin(), shown.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(shown, rows);
        for (int i = 0; i < rows.size(); ++i)
            typeValue(*d, rows.at(i), values.at(i));
        QSignalSpy finished(d.get(), &AddNewAttributeDialog::submitFinished);
        QTest::mouseClick(d->submitButton(), Qt::LeftButton);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        const QByteArray stored =
            slapd.ldapsearch({"-b", kEntry, "-s", "base", "objectClass", "cn", "uid", chosen}).out;
        QCOMPARE(test::ldifValues(stored, "objectClass"), (QList<QByteArray>{"inetOrgPerson", objectClass.toUtf8()}));
        QCOMPARE(test::ldifValues(stored, "cn"), QList<QByteArray>{"Adder"});
        QCOMPARE(test::ldifValues(stored, "uid"), QList<QByteArray>{"adder"});
        QCOMPARE(test::ldifValues(stored, chosen.toUtf8()), QList<QByteArray>{values.at(rows.indexOf(chosen)).toUtf8()});
    }

    // Rows without a value stop Submit with one piece of text per row (result code 19) and
    // nothing is sent; the dialog stays on its page.
    void emptyValuesSendNothing()
    {
        QList<browser::OmbrelAttribute> rows{AddNewAttributeLists::newRow(*browser, QStringLiteral("a")),
                                             AddNewAttributeLists::newRow(*browser, QStringLiteral("b"))};
        rows[1].value = QString();
        try {
            AddNewAttributeLists::createModList(*browser, {"ombrelNickAux"}, rows);
            QFAIL("no failure");
        } catch (const ldap::LDAPException &e) {
            QCOMPARE(e.getResultCode(), 19);
            QCOMPARE(e.getMessage(), QStringLiteral("\n Please provide value for attribute:a\n Please provide value for attribute:b"));
            QCOMPARE(e.getLDAPErrorMessage(), QString());
        }

        auto d = dialog();
        choose(*d, {"description", "title"});
        d->nextButton()->click();
        d->submitButton()->click();
        QVERIFY(!d->isWaiting());
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::Values);
        QVERIFY(d->isVisible());
        const auto notes = interaction->notes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().title, AddNewAttributeDialog::errorTitle);
        QVERIFY(notes.first().text.startsWith(
            QStringLiteral("\n Please provide value for attribute:description\n Please provide value for attribute:title")));
        QVERIFY(valuesOf(*admin, kEntry, QStringLiteral("description")).isEmpty());
    }

    // A refused modify is shown with the result code's text; the dialog stays open and the entry
    // is unchanged.
    void refusedModifyKeepsDialog()
    {
        auto d = dialog();
        choose(*d, {"ombrelCode"});
        d->nextButton()->click();
        typeValue(*d, QStringLiteral("ombrelCode"), QStringLiteral("c1"));
        // The entry is gone before Submit: the server answers "no such object" (32).
        admin->deleteEntry(kEntry);
        QSignalSpy finished(d.get(), &AddNewAttributeDialog::submitFinished);
        d->submitButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(d->isVisible());
        QCOMPARE(d->page(), AddNewAttributeDialog::Page::ClassesAndValues);
        const auto notes = interaction->notes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().title, AddNewAttributeDialog::errorTitle);
        QVERIFY(notes.first().text.startsWith(ldap::LDAPException::resultCodeToString(32)));
    }

    // The windows that nothing opens: the first opens empty, the second is an empty
    // "SWT Application", the third is built hidden; the first's lists keep operational names.
    void variants()
    {
        editors::add::ui::AddNewAttribute1 first(nullptr, browser, rowsOf(browser, kEntry), kEntry);
        QCOMPARE(first.windowTitle(), QStringLiteral("Add New Attributes"));
        QCOMPARE(first.size(), QSize(620, 580));
        QVERIFY(first.isVisible());
        QVERIFY(first.findChildren<QWidget *>().isEmpty());
        first.selectedList = QStringList{"createTimestamp", "ombrelBox"};
        first.createObjectList();
        QStringList names;
        for (const auto &row : first.createFinalList({"ombrelMailbox"}))
            names.append(row.attribute);
        QCOMPARE(names, (QStringList{"createTimestamp", "ombrelBox"}));

        editors::add::ui::AddNewAttribute2 second(nullptr);
        QCOMPARE(second.windowTitle(), QStringLiteral("SWT Application"));
        QCOMPARE(second.size(), QSize(572, 574));
        QVERIFY(second.isVisible());

        editors::add::ui::AddNewAttribute3 third(nullptr, nullptr, browser::OmbrelAttribute());
        QCOMPARE(third.size(), QSize(479, 466));
        QVERIFY(!third.isVisible());
    }
};

QTEST_MAIN(tst_AddAttributes)
#include "tst_AddAttributes.moc"
