// test-labels: gui ldap
// "Add/Remove objectClass" against a real slapd with auxiliary classes of our own: the class
// lists, when the second page is needed, what each Submit sends (read back from the server),
// the attributes deleted with a removed class and the question naming them, and the removal
// without a window.
#include "../connection/AnsweringInteraction.h"
#include "WidgetTexts.h"
#include "AttributeDialogsSchema.h"
#include "RecordingPane.h"
#include "SettingsHome.h"

#include "editors/add/ObjectClassModifications.h"
#include "editors/add/ui/AddRemoveObjectClassesDialog.h"
#include "editors/add/ui/AddRemoveObjectClassesVariants.h"
#include "editors/add/ui/AddNewAttributeDialog.h"
#include "editors/add/ui/AttributeDialogs.h"
#include "browser/ui/BrowserCommandHooks.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "editors/add/ui/AttributeValueTable.h"
#include "ldap/LDAPException.h"
#include "log/LogListener.h"
#include "shell/OmbrelMainApp.h"
#include "util/tableeditor/EditorDescription.h"
#include "valueeditor/ui/CellEditor.h"

#include <QCheckBox>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ombrel;
using editors::add::ObjectClassModifications;
using editors::add::ui::AddRemoveObjectClassesDialog;
using editors::add::ui::AttributeValueTable;
using test::SlapdFixture;
using namespace test::attrdlg;
using test::itemsOf;

namespace {

// The one directory entry that the dialogs and requests below act on. init() recreates it before
// every test, so a change made by one test does not reach the next.
const QString kEntry = QStringLiteral("uid=classy,ou=People,dc=example,dc=com");

// Moves classes the way a user does: it selects them in the source list, then clicks the arrow
// button. A QVERIFY2 that fails in here returns from this helper alone, so an unknown class name
// is recorded as a failure and the button is not clicked, but the calling test runs on.
void move(AddRemoveObjectClassesDialog &dialog, const QStringList &classes, bool toSelected)
{
    QListWidget *from = toSelected ? dialog.availableList() : dialog.selectedList();
    // A class still selected from an earlier step would otherwise travel along with the requested
    // ones.
    from->clearSelection();
    for (const QString &c : classes) {
        // The match must be exact because the test classes share prefixes, such as ombrelNickAux
        // and ombrelNamed, or ombrelSharedA and ombrelSharedB.
        const auto found = from->findItems(c, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(c));
        found.first()->setSelected(true);
    }
    (toSelected ? dialog.moveRightButton() : dialog.moveLeftButton())->click();
}

// Takes the list by value and returns the sorted copy, for comparisons where the order of the
// items is not part of what the test demands.
QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

using test::RecordingPane;

} // namespace

// Qt Test calls initTestCase() once, then init(), one test and cleanup() in turn for each test
// slot, and cleanupTestCase() at the end. Most tests drive a dialog or its
// ObjectClassModifications state, look at the request it built, and then read the entry back
// through a second connection to see what the server really holds. Questions and notes go to a
// scripted interaction, so answers have to be queued before the step that asks.
class tst_ObjectClass : public QObject
{
    Q_OBJECT

    test::SettingsHome home;
    SlapdFixture slapd;
    // Stands in for the user: it gives the queued answers and records the questions and notes,
    // which the tests compare.
    std::shared_ptr<test::AnsweringInteraction> interaction;
    std::shared_ptr<browser::OmbrelBrowser> browser;
    // A session apart from the browser's own, used to prepare the entry and to read results, so
    // the checks do not rely on what the browser believes.
    std::shared_ptr<ldap::LDAPConnection> admin;
    // The DNs handed to the refresh callback. For a removal without a window this is the sign of
    // completion that the tests wait for.
    QStringList refreshed;

    AddRemoveObjectClassesDialog *dialog()
    {
        // The dialog gets no parent and the tests do not delete it; cleanup() finds it among the
        // top-level widgets. The rows are read from the server at this moment, so resetEntry()
        // must come before this call.
        auto *d = new AddRemoveObjectClassesDialog(nullptr, rowsOf(browser, kEntry), browser,
                                                   {kEntry, nullptr, [this](const QString &dn) { refreshed.append(dn); }});
        d->show();
        return d;
    }

    // Replaces the entry with one that has exactly these classes plus the attributes in "more".
    // Callers include inetOrgPerson, because the fixed uid, cn and sn need a class that allows
    // them.
    void resetEntry(const QStringList &classes, const QList<ldap::LDAPAttribute> &more = {})
    {
        // The entry may be absent, as on the first run or after refusedModify() has deleted it,
        // and that error is expected. If the delete failed for another reason and the entry is
        // still there, the add below fails instead.
        try {
            admin->deleteEntry(kEntry);
        } catch (const ldap::LDAPException &) {
        }
        // The uid has to match the RDN of kEntry, while cn and sn are the attributes that
        // inetOrgPerson inherits as mandatory.
        QList<ldap::LDAPAttribute> attributes{
            ldap::LDAPAttribute(QStringLiteral("uid"), QStringLiteral("classy")),
            ldap::LDAPAttribute(QStringLiteral("cn"), QStringLiteral("Classy")),
            ldap::LDAPAttribute(QStringLiteral("sn"), QStringLiteral("Classy")),
        };
        QList<QByteArray> values;
        for (const QString &c : classes)
            values.append(c.toUtf8());
        // All classes go into one multi-valued attribute and are sent in the same add as the
        // attributes they permit, since the server checks the schema on the finished entry.
        attributes.prepend(ldap::LDAPAttribute(QStringLiteral("objectClass"), values));
        admin->add(ldap::LDAPEntry(kEntry, attributes + more));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // A failure in initTestCase() makes Qt Test skip the test slots, so none of them runs
        // without a server and its schema.
        QVERIFY2(startWithSchema(home, slapd, &error), qPrintable(error));
        interaction = test::AnsweringInteraction::install();
        browser = openBrowser(slapd, QStringLiteral("Classes"));
        // The class lists and the required attributes are worked out from this schema, so it is
        // checked once up front.
        QVERIFY(browser->getSchemaSingleton());
        admin = adminSession(slapd);
    }
    void init()
    {
        // Several tests compare the complete list of questions or the number of notes, so
        // leftovers from the test before would break them.
        interaction->clearAll();
        refreshed.clear();
        resetEntry({"inetOrgPerson"});
    }
    void cleanup()
    {
        // Deleting a dialog deletes its own top-level children too: hold guards, not pointers.
        QList<QPointer<AddRemoveObjectClassesDialog>> dialogs;
        // A failed QVERIFY leaves its slot early, so the dialogs are collected here, where they
        // are found however the test ended. They are gathered first and deleted afterwards,
        // because deleting changes the set of top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<AddRemoveObjectClassesDialog *>(w))
                dialogs.append(d);
        }
        // A guard whose dialog went away with an earlier one gives null, and deleting null does
        // nothing.
        for (const auto &d : dialogs)
            delete d.data();
    }
    void cleanupTestCase()
    {
        browser.reset();
        shell::OmbrelMainApp::reset();
        test::ScriptedInteraction::uninstall();
    }

    // The first page: every other class of the schema on the left in schema order, the
    // entry's classes on the right, the counts and " Submit ".
    void firstPage()
    {
        auto *d = dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Add/Remove objectClass"));
        QCOMPARE(d->size(), QSize(556, 600));
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("ObjectClasses"));
        QCOMPARE(d->instructionLabel()->text(), QStringLiteral("In order to add, select and move the object classes to "
                                                               "right. \nTo Remove select and move them to left"));
        // The expected list is the schema's own list less the entry's class, so the comparison
        // also fixes the order of the left side.
        QStringList expected = browser->getSchemaSingleton()->getObjectClassList();
        expected.removeOne(QStringLiteral("inetOrgPerson"));
        QCOMPARE(itemsOf(d->availableList()), expected);
        QCOMPARE(itemsOf(d->selectedList()), QStringList{"inetOrgPerson"});
        QCOMPARE(d->availableClassesLabel()->text(), QStringLiteral("Available Classes (%1) :").arg(expected.size()));
        QCOMPARE(d->selectedClassesLabel()->text(), QStringLiteral("Selected Classes (1) :"));
        // The padding spaces belong to the label as long as nothing has been moved. After a move
        // it reads "Submit" or "Next >>" without them, as the tests below check.
        QCOMPARE(d->okButton()->text(), QStringLiteral("   Submit   "));

        // Selecting a class lists its own attributes, required first.
        d->availableList()->findItems(QStringLiteral("ombrelMailbox"), Qt::MatchExactly).first()->setSelected(true);
        QCOMPARE(itemsOf(d->availableAttributes()).size(), 3);
        QVERIFY(itemsOf(d->availableAttributes()).contains(QStringLiteral("ombrelNick")));

        // Submit without a change sends nothing and stays open.
        d->okButton()->click();
        QVERIFY(d->lastRequest().isEmpty());
        QVERIFY(d->isVisible());
    }

    // Class changes reach the operation log of the entry's tab (the dialog was given no log
    // of its own): the addition through the dialog, the removal without a window.
    void classChangesReachTheTabLog()
    {
        log::LogListener log(QStringLiteral("Classes"), QString());
        RecordingPane pane;
        log.addToTheListenerList(&pane);
        browser->setLogListener(&log);
        // Declared after the log and the pane, so it runs before they are destroyed, also when a
        // check fails and the slot returns early. The browser outlives this test and would
        // otherwise keep a pointer to a dead listener.
        const auto detach = qScopeGuard([this] { browser->setLogListener(nullptr); });

        auto *d = dialog();
        move(*d, {"ombrelNamed"}, true);
        // The spy has to exist before the click. The wait further down counts signals that arrive
        // while it runs, so these tests rely on applyFinished being emitted after click() has
        // returned.
        QSignalSpy finished(d, &AddRemoveObjectClassesDialog::applyFinished);
        d->okButton()->click();
        QVERIFY(finished.wait(10000));
        // Polled rather than checked once, so the log line may arrive later than the finished
        // signal.
        QTRY_VERIFY2(pane.text.contains(QStringLiteral("Added : Attribute 'objectclass', value 'ombrelNamed' to Entry ")
                                        + kEntry),
                     qPrintable(pane.text));

        // The addition above has already reported its refresh. Without this the wait below would
        // end at once, before the removal is done.
        refreshed.clear();
        // Answer 0 agrees and answer 1 is "No". It is queued beforehand, because the question
        // comes up inside the call that follows.
        interaction->answer(0);
        QVERIFY(AddRemoveObjectClassesDialog::removeWithoutWindow(nullptr, rowsOf(browser, kEntry), browser,
                                                                  {kEntry, nullptr, [this](const QString &dn) { refreshed.append(dn); }},
                                                                  {"ombrelNamed"}));
        // A true result above does not mean that the server has finished; the refresh callback
        // does.
        QVERIFY(QTest::qWaitFor([this] { return !refreshed.isEmpty(); }, 10000));
        QTRY_VERIFY2(pane.text.contains(QStringLiteral("Deleted : Attribute 'objectclass', value 'ombrelNamed' from Entry ")
                                        + kEntry),
                     qPrintable(pane.text));
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("objectClass")), QStringList{"inetOrgPerson"});
    }

    // A class whose required attributes the entry has: Submit sends one ADD.
    void addClassWithRequiredValues()
    {
        auto *d = dialog();
        move(*d, {"ombrelNamed"}, true);
        // No second page is needed here: the entry already has what ombrelNamed requires, so the
        // button submits directly.
        QCOMPARE(d->okButton()->text(), QStringLiteral("Submit"));
        QCOMPARE(d->selectedClassesLabel()->text(), QStringLiteral("Selected Classes (2) :"));
        QSignalSpy finished(d, &AddRemoveObjectClassesDialog::applyFinished);
        d->okButton()->click();
        // The request is already complete when click() returns, so it can be compared before the
        // server has answered.
        QCOMPARE(describe(d->lastRequest()), QStringList{"ADD objectclass=ombrelNamed"});
        QVERIFY(finished.wait(10000));
        // The argument of the signal tells success from failure; refusedModify() expects false in
        // the same place.
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(refreshed, QStringList{kEntry});
        // The comparison depends on order: the new value is expected after the one that was there.
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("objectClass")), (QStringList{"inetOrgPerson", "ombrelNamed"}));
    }

    // A class that requires a missing value: "Next >>", the second page asks for it (never for
    // nTSecurityDescriptor), an empty value is refused and nothing is sent; once typed,
    // Submit sends the class and the value.
    void missingRequiredValue()
    {
        auto *d = dialog();
        move(*d, {"ombrelSecured"}, true);
        QCOMPARE(d->okButton()->text(), QStringLiteral("Next >>"));
        d->okButton()->click();
        QVERIFY(d->isSecondPage());
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Required Attributes"));
        QCOMPARE(d->instructionLabel()->text(), QStringLiteral("Please provide value for the must attributes"));
        auto *model = AttributeValueTable::modelOf(d->valueTable());
        // ombrelSecured lacks two values, ombrelCode and nTSecurityDescriptor, but the page lists
        // one row. variants() shows the list with both.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->row(0).attribute, QStringLiteral("ombrelCode"));
        QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

        d->submitButton()->click();
        QVERIFY(d->lastRequest().isEmpty());
        // The refusal happens in the dialog: a note is recorded while the request stays empty.
        const auto notes = interaction->notes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first().title, QStringLiteral("Error Adding/Removing Object Classes"));
        QVERIFY(notes.first().text.startsWith(QStringLiteral("Attribute:ombrelCode cannot have null value")));

        // Back and forth keeps the moved class.
        d->backButton()->click();
        QVERIFY(!d->isSecondPage());
        QVERIFY(itemsOf(d->selectedList()).contains(QStringLiteral("ombrelSecured")));
        // The class is exchanged for ombrelCoded before the real submit. ombrelSecured also wants
        // nTSecurityDescriptor, which this page does not ask for, whereas ombrelCode is the one
        // value ombrelCoded lacks.
        d->selectedList()->findItems(QStringLiteral("ombrelSecured"), Qt::MatchExactly).first()->setSelected(true);
        d->moveLeftButton()->click();
        move(*d, {"ombrelCoded"}, true);
        d->okButton()->click();
        // Fetched again, so the test does not depend on the page keeping the model it had on the
        // first visit.
        model = AttributeValueTable::modelOf(d->valueTable());
        // Column 0 holds the attribute type and column 1 its value.
        model->setData(model->index(0, 1), QStringLiteral("c1"));
        QSignalSpy finished(d, &AddRemoveObjectClassesDialog::applyFinished);
        d->submitButton()->click();
        // Both changes must travel in one modify, which the server checks as a whole. Sent alone,
        // the class would lack its required value, and the value would have no class that allows
        // it.
        QCOMPARE(describe(d->lastRequest()), (QStringList{"ADD objectclass=ombrelCoded", "ADD ombrelCode=c1"}));
        QVERIFY(finished.wait(10000));
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("ombrelCode")), QStringList{"c1"});
    }

    // Removing classes deletes, once each, the attributes with a value that no remaining class
    // allows; the question names them first, and "No" sends nothing.
    void removingClasses()
    {
        // ombrelNick is allowed by two of the classes removed below, ombrelNickAux and
        // ombrelMailbox, and by none that stays, so it must go, but once. ombrelShared survives
        // because ombrelSharedB stays, and mail because inetOrgPerson allows it.
        resetEntry({"inetOrgPerson", "ombrelNickAux", "ombrelSharedA", "ombrelSharedB", "ombrelMailbox"},
                   {ldap::LDAPAttribute(QStringLiteral("ombrelNick"), QStringLiteral("nick")),
                    ldap::LDAPAttribute(QStringLiteral("ombrelShared"), QStringLiteral("shared")),
                    ldap::LDAPAttribute(QStringLiteral("mail"), QStringLiteral("c@example.com"))});
        auto *d = dialog();
        move(*d, {"ombrelNickAux", "ombrelSharedA", "ombrelMailbox"}, false);
        QCOMPARE(d->okButton()->text(), QStringLiteral("Submit"));

        interaction->answer(1);  // "No"
        d->okButton()->click();
        QVERIFY(d->lastRequest().isEmpty());
        // The whole list is compared: one question, which names ombrelNick once and mentions
        // neither ombrelShared nor mail.
        QCOMPARE(interaction->questions(),
                 QStringList{"Add/Remove objectClass: Removing the object class(es) also deletes these attributes of "
                             "the entry:\n\nombrelNick\n\nDo you want to continue?"});

        // A second Submit builds the same request again, the deletion included.
        interaction->answer(0);
        QSignalSpy finished(d, &AddRemoveObjectClassesDialog::applyFinished);
        d->okButton()->click();
        const QStringList request = describe(d->lastRequest());
        // Three class deletions and one attribute deletion. Anything left over from the declined
        // attempt would make the number larger.
        QCOMPARE(request.size(), 4);
        // The order among the class deletions is left open, but they must come before the
        // attribute deletion, which is checked as the last item.
        QCOMPARE(sorted(request.mid(0, 3)), (QStringList{"DELETE objectclass=ombrelMailbox", "DELETE objectclass=ombrelNickAux",
                                                         "DELETE objectclass=ombrelSharedA"}));
        QCOMPARE(request.last(), QStringLiteral("DELETE ombrelNick"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("objectClass")), (QStringList{"inetOrgPerson", "ombrelSharedB"}));
        QVERIFY(valuesOf(*admin, kEntry, QStringLiteral("ombrelNick")).isEmpty());
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("ombrelShared")), QStringList{"shared"});
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("mail")), QStringList{"c@example.com"});
    }

    // Reset returns to the entry's classes: removing one class then sends exactly its DELETE.
    void resetThenRemove()
    {
        resetEntry({"inetOrgPerson", "ombrelSharedA"});
        // Works on the state object without a dialog; the requests are built and compared, not
        // sent.
        ObjectClassModifications state(browser, rowsOf(browser, kEntry));
        state.fillFromEntry();
        state.moveToSelected({"ombrelNamed", "ombrelCoded"});
        state.moveToAvailable({"inetOrgPerson"});
        // This second fill is the reset. Without it the request would still carry the two added
        // classes and the removal of inetOrgPerson.
        state.fillFromEntry();
        state.moveToAvailable({"ombrelSharedA"});
        // The entry has no ombrelShared value, so no attribute deletion follows the class. The
        // second call must give the same single item, which shows that building a request does not
        // add to the one before.
        QCOMPARE(describe(state.firstPageRequest()), QStringList{"DELETE objectclass=ombrelSharedA"});
        QCOMPARE(describe(state.firstPageRequest()), QStringList{"DELETE objectclass=ombrelSharedA"});
    }

    // Removing a class while adding one that needs a value: the second page is used and the
    // removed class's attributes stay.
    void removeAndAddUsesSecondPage()
    {
        resetEntry({"inetOrgPerson", "ombrelNickAux"}, {ldap::LDAPAttribute(QStringLiteral("ombrelNick"), QStringLiteral("n"))});
        ObjectClassModifications state(browser, rowsOf(browser, kEntry));
        state.fillFromEntry();
        state.moveToAvailable({"ombrelNickAux"});
        // The result is true here, where the added class needs a value that the entry lacks.
        QVERIFY(state.moveToSelected({"ombrelCoded"}));
        auto rows = state.prepareNewAttributeList();
        QCOMPARE(rows.size(), 1);
        rows[0].value = QStringLiteral("v");
        // The order is class additions, class deletions, then the typed values. The entry does
        // have an ombrelNick value, and firstPageRequest() would add its deletion, but this path
        // does not.
        QCOMPARE(describe(state.secondPageRequest(rows)),
                 (QStringList{"ADD objectclass=ombrelCoded", "DELETE objectclass=ombrelNickAux", "ADD ombrelCode=v"}));
        // A resubmit replaces the additions instead of repeating them.
        QCOMPARE(state.secondPageRequest(rows).size(), 3);
    }

    // The table's Delete on objectClass values: no window; one request with the class
    // deletion, the attributes only that class allowed, then the caller's deletions.
    void removalWithoutWindow()
    {
        // inetOrgPerson also allows description, so removing ombrelNickAux gives no reason to
        // delete it. If it disappears, the pending deletion passed in below was carried out.
        resetEntry({"inetOrgPerson", "ombrelNickAux"},
                   {ldap::LDAPAttribute(QStringLiteral("ombrelNick"), QStringLiteral("n")),
                    ldap::LDAPAttribute(QStringLiteral("description"), QStringLiteral("gone"))});
        interaction->answer(0);
        const QList<ldap::LDAPModification> pending{
            ldap::LDAPModification(ldap::LDAPModification::DELETE,
                                   ldap::LDAPAttribute(QStringLiteral("description"), QStringLiteral("gone")))};
        QVERIFY(AddRemoveObjectClassesDialog::removeWithoutWindow(nullptr, rowsOf(browser, kEntry), browser,
                                                                  {kEntry, nullptr, [this](const QString &dn) { refreshed.append(dn); }},
                                                                  {"ombrelNickAux"}, pending));
        QVERIFY(QTest::qWaitFor([this] { return !refreshed.isEmpty(); }, 10000));
        // A dialog object may exist, but none may be visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<AddRemoveObjectClassesDialog *>(w) || !w->isVisible());
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("objectClass")), QStringList{"inetOrgPerson"});
        QVERIFY(valuesOf(*admin, kEntry, QStringLiteral("ombrelNick")).isEmpty());
        QVERIFY(valuesOf(*admin, kEntry, QStringLiteral("description")).isEmpty());
        // One question covers the whole request; the caller's pending deletion does not bring a
        // second one.
        QCOMPARE(interaction->questions().size(), 1);
    }

    // A refused modify is reported under the dialog's title and the dialog stays open.
    void refusedModify()
    {
        auto *d = dialog();
        move(*d, {"ombrelNamed"}, true);
        // The entry is removed behind the dialog's back after its rows were read, so the modify
        // reaches a server that no longer has the target and fails.
        admin->deleteEntry(kEntry);
        QSignalSpy finished(d, &AddRemoveObjectClassesDialog::applyFinished);
        d->okButton()->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(d->isVisible());
        // The note may come after applyFinished, so it is waited for separately.
        QVERIFY(QTest::qWaitFor([this] { return !interaction->notes().isEmpty(); }, 5000));
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Error Adding/Removing Object Classes"));
    }

    // The tab's hooks open the two dialogs for the entry and remove classes without a window.
    void tabHooks()
    {
        resetEntry({"inetOrgPerson", "ombrelNickAux"}, {ldap::LDAPAttribute(QStringLiteral("ombrelNick"), QStringLiteral("n"))});
        // Fills the command hooks through which the run functions below reach the dialogs. They
        // are shared by the whole process, so the end of the test empties them again.
        editors::add::ui::registerAttributeDialogs();
        browser::ui::OmbrelBrowserView view(browser);
        // Finds the first visible top-level widget of a given type, or null. The argument is a
        // null pointer that is never followed; it exists to pass the type, since decltype(type) is
        // the pointer type to cast to.
        const auto visible = [](auto *type) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<decltype(type)>(w) && w->isVisible())
                    return static_cast<decltype(type)>(w);
            }
            return static_cast<decltype(type)>(nullptr);
        };
        browser::ui::runAddRemoveObjectClass(view, kEntry);
        // The command may return before the window is up, so the test polls until it appears.
        QVERIFY(QTest::qWaitFor([&] { return visible(static_cast<AddRemoveObjectClassesDialog *>(nullptr)); }, 10000));
        auto *classes = visible(static_cast<AddRemoveObjectClassesDialog *>(nullptr));
        QVERIFY(itemsOf(classes->selectedList()).contains(QStringLiteral("ombrelNickAux")));
        classes->cancelButton()->click();
        QVERIFY(!classes->isVisible());

        browser::ui::runAddAttributes(view, kEntry);
        using editors::add::ui::AddNewAttributeDialog;
        QVERIFY(QTest::qWaitFor([&] { return visible(static_cast<AddNewAttributeDialog *>(nullptr)); }, 10000));
        visible(static_cast<AddNewAttributeDialog *>(nullptr))->cancelButton()->click();

        interaction->answer(0);
        browser::ui::runRemoveObjectClasses(view, kEntry, {"ombrelNickAux"});
        // No callback is available on this path, so the server itself is polled until one class is
        // left. The attribute deletion belongs to the same request and needs no wait of its own.
        QVERIFY(QTest::qWaitFor([&] { return valuesOf(*admin, kEntry, QStringLiteral("objectClass")).size() == 1; }, 10000));
        QVERIFY(valuesOf(*admin, kEntry, QStringLiteral("ombrelNick")).isEmpty());
        browser::ui::browserCommandHooks() = {};
    }

    // The value table hands a "Check Box Editor" row a box (no text) and stores "TRUE" or
    // "FALSE"; a "Boolean Editor" row opens on its choice and the empty choice stores "".
    void valueTableEditors()
    {
        using singletons::ReadWriteFileSingleton;
        using util::tableeditor::EditorDescription;
        // The editors are registered under lower-case names while the rows below use mixed case,
        // so the test also covers a lookup that has to ignore case.
        ReadWriteFileSingleton::putAttributeEditor(QStringLiteral("ombrelloose"),
                                                   EditorDescription("Loose", "ombrelLoose", "Check Box Editor", true));
        ReadWriteFileSingleton::putAttributeEditor(QStringLiteral("ombrelbox"),
                                                   EditorDescription("Box", "ombrelBox", "Boolean Editor", true));
        QTableView table;
        auto *model = AttributeValueTable::createMainTable(&table, browser);
        AttributeValueTable::setRows(&table, {browser::OmbrelAttribute(QStringLiteral("ombrelLoose"), QStringLiteral("true"), true),
                                              browser::OmbrelAttribute(QStringLiteral("ombrelBox"), QStringLiteral("false"), true)});
        // The delegate works on indexes of the model the view shows, while the stored values are
        // read back by row from the model that createMainTable() returned.
        QAbstractItemModel *shown = table.model();
        QAbstractItemDelegate *delegate = table.itemDelegateForColumn(1);
        const QModelIndex box = shown->index(0, 1);
        // The check box is drawn as a decoration, so the cell has no text that could appear beside
        // it.
        QCOMPARE(box.data().toString(), QString());
        QVERIFY(!box.data(Qt::DecorationRole).isNull());
        // The table is not shown, so the test makes the view's calls itself and in the view's
        // order: create the editor, load it from the model, write it back.
        std::unique_ptr<QWidget> editor(delegate->createEditor(&table, {}, box));
        auto *check = qobject_cast<QCheckBox *>(editor.get());
        QVERIFY(check);
        delegate->setEditorData(check, box);
        QVERIFY(check->isChecked());
        check->setChecked(false);
        delegate->setModelData(check, shown, box);
        // The row started as lower-case "true", which was read as checked; what is written back is
        // upper case.
        QCOMPARE(model->row(0).value, std::optional<QString>(QStringLiteral("FALSE")));

        const QModelIndex choice = shown->index(1, 1);
        QCOMPARE(choice.data().toString(), QStringLiteral("false"));
        // This destroys the check box editor, so "check" must not be used from here on.
        editor.reset(delegate->createEditor(&table, {}, choice));
        auto *cell = qobject_cast<valueeditor::ui::CellEditor *>(editor.get());
        QVERIFY(cell);
        delegate->setEditorData(cell, choice);
        // The editor's value is the position of the choice: "false" is at 2, and 0, set next, is
        // the empty choice.
        QCOMPARE(cell->getValue().toInt(), 2);
        cell->setValue(0);
        delegate->setModelData(cell, shown, choice);
        // The optional must hold an empty string, which is not the same as holding nothing.
        QCOMPARE(model->row(1).value, std::optional<QString>(QString()));
        // The registrations are static and would stay in force for later tests in this process.
        ReadWriteFileSingleton::removeAttributeEditor(QStringLiteral("ombrelloose"));
        ReadWriteFileSingleton::removeAttributeEditor(QStringLiteral("ombrelbox"));
    }

    // The partial copies that nothing opens: their Submit builds the list and sends nothing;
    // the required-attributes copy lists nTSecurityDescriptor and its Cancel closes nothing.
    void variants()
    {
        resetEntry({"inetOrgPerson", "ombrelNickAux"}, {ldap::LDAPAttribute(QStringLiteral("ombrelNick"), QStringLiteral("n"))});
        editors::add::ui::AddRemoveObjectClasses1 first(nullptr, rowsOf(browser, kEntry), browser, kEntry);
        QCOMPARE(first.windowTitle(), QStringLiteral("Add/Remove objectClass"));
        first.selectedList()->findItems(QStringLiteral("ombrelNickAux"), Qt::MatchExactly).first()->setSelected(true);
        first.moveLeftButton()->click();
        first.okButton()->click();
        // The list is built in full, with the class first and then the attribute it alone allowed,
        // while the next check shows that the server still has the value.
        QCOMPARE(describe(first.state().modList), (QStringList{"DELETE objectclass=ombrelNickAux", "DELETE ombrelNick"}));
        QCOMPARE(valuesOf(*admin, kEntry, QStringLiteral("ombrelNick")), QStringList{"n"});

        editors::add::ui::AddRemoveObjectClasses2 second(nullptr, rowsOf(browser, kEntry), browser, kEntry);
        second.state().moveToSelected({"ombrelSecured"});
        QStringList names;
        // Passing true keeps nTSecurityDescriptor in the list, so the same class gives two rows
        // here and one in missingRequiredValue().
        for (const auto &row : second.state().prepareNewAttributeList(true))
            names.append(row.attribute);
        QCOMPARE(sorted(names), (QStringList{"nTSecurityDescriptor", "ombrelCode"}));
        QCOMPARE(AttributeValueTable::modelOf(second.valueTable())->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Attribute Type"));
        // Shown on purpose: isVisible() after the Cancel click proves something only for a window
        // that was open before it.
        second.show();
        second.cancelButton()->click();
        QVERIFY(second.isVisible());
        second.hide();
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_ObjectClass)
#include "tst_ObjectClass.moc"
