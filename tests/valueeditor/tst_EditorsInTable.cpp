// test-labels: ldap gui
// Every value editor opened from the Value cell of a real entry (slapd) in a connection tab's
// attribute table, as the user does it ("Edit" of the table's menu, then the editor's own
// dialog), and the value it gives written back: the table turns the edit into a modification
// of the entry and reads the entry again, and the server holds the new value.
#include "DialogDriver.h"
#include "EditorDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/AttributeTableMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "messagebox/ui/DialogBase.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "valueeditor/DateTimeValues.h"
#include "valueeditor/ui/CComboBoxCellEditor.h"
#include "valueeditor/ui/CDateTimeDialog.h"
#include "valueeditor/ui/DNDialog.h"
#include "valueeditor/ui/DialogCellEditor.h"
#include "valueeditor/ui/HexDialog.h"
#include "valueeditor/ui/IntegerDialog.h"
#include "valueeditor/ui/Nano100NumberDialog.h"
#include "valueeditor/ui/PasswordDialog.h"

#include <QApplication>
#include <QPointer>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace ombrel;
using browser::OmbrelBrowser;
using browser::ui::AttributeTableMenu;
using browser::ui::AttributeTableView;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::DialogBase;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

// Every test edits this one entry and none puts it back, so changes pile up in the order the slots
// run. ombrelCount, for instance, starts at 42, becomes 7 in dialogEditorsWriteBack and 9 in
// returnInAValueFieldPressesOk. A new test should use an attribute of its own or read the value
// beforehand. The uid here has to match the uid line in data().
const QString kEntry = QStringLiteral("uid=edit,ou=People,dc=example,dc=com");

// Attributes for each kind of editor: by syntax (Boolean, generalized time, integer) or by
// the names the built-in editor map binds (account flags, Samba, intervals).
const QByteArray kSchema =
    "attributetype ( 2.25.99.1 NAME 'ombrelFlag' EQUALITY booleanMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 "
    "SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.2 NAME 'ombrelWhen' EQUALITY generalizedTimeMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.3 NAME 'ombrelCount' EQUALITY integerMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 "
    "SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.4 NAME 'sambaAcctFlags' EQUALITY caseIgnoreIA5Match "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.26{16} SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.5 NAME 'sambaPwdLastSet' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.6 NAME 'userAccountControl' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.7 NAME 'groupType' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.8 NAME 'maxPwdAge' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.9 NAME 'accountExpires' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.10 NAME 'ombrelBig' EQUALITY integerMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 "
    "SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.11 NAME 'ombrelBlob' EQUALITY octetStringMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
    "attributetype ( 2.25.99.12 NAME 'objectSid' EQUALITY octetStringMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 "
    "SINGLE-VALUE )\n"
    "attributetype ( 2.25.99.13 NAME 'objectGUID' EQUALITY octetStringMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 "
    "SINGLE-VALUE )\n"
    "objectclass ( 2.25.99.20 NAME 'ombrelEditable' SUP top AUXILIARY MAY ( ombrelFlag $ ombrelWhen $ "
    "ombrelCount $ sambaAcctFlags $ sambaPwdLastSet $ userAccountControl $ groupType $ maxPwdAge $ "
    "accountExpires $ ombrelBig $ ombrelBlob $ objectSid $ objectGUID ) )\n";

// Values that are no UTF-8 text: an octet string without an editor of its own, and audio.
const QByteArray kBlobA = QByteArray::fromHex("0001ffff");
// The second value of ombrelBlob. binaryValueEditedAsBytes edits only its sibling and expects this
// one to survive. It sorts before the 0003... bytes loaded there, so the expected list can be
// written in sorted order by hand.
const QByteArray kBlobB = QByteArray::fromHex("0002fefe");
// clearThenOkRemovesTheValue removes this value and expects kAudioB to stay, so the two must
// differ.
const QByteArray kAudioA = QByteArray::fromHex("0001ff");
const QByteArray kAudioB = QByteArray::fromHex("0002fe");
const QByteArray kSid = QByteArray::fromHex("01020000000000052000000020020000");
const QByteArray kGuid = QByteArray::fromHex("00112233445566778899aabbccddeeff");

// A small JPEG of one colour.
QByteArray photo(Qt::GlobalColor colour)
{
    // RGB32 has no alpha channel, as JPEG has none. The same colour has to encode to the same
    // bytes on each call: valueWithoutEqualityRuleReplaced calls photo(Qt::red) again to find the
    // row that data() loaded.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray out;
    QBuffer buffer(&out);
    // QBuffer writes into out only once it is open. The image then goes through the JPEG encoder
    // in memory, without a temporary file.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return out;
}

// Builds the LDIF the server starts with: the fixture's small tree, then the entry under test as
// one more record. The starting values are the other half of the expected values in the test
// tables, so changing one here means recomputing the result there, e.g. userAccountControl 512,
// which becomes 514.
QByteArray data()
{
    // In LDIF a double colon marks a base64 value. Bytes such as 00 or ff cannot stand in a plain
    // "name: value" line, so binary values go through here.
    const auto binary = [](const char *name, const QByteArray &bytes) {
        return QByteArray(name) + ":: " + bytes.toBase64() + "\n";
    };
    // Repeated lines for one name give the attribute several values, as for ombrelBlob, audio and
    // jpegPhoto. In manager the C++ literal's double backslash leaves a single one, which escapes
    // the comma inside the name. The last newline adds the blank line that ends the record.
    return SlapdFixture::smallTree() + "dn: " + kEntry.toUtf8()
           + "\nobjectClass: inetOrgPerson\nobjectClass: ombrelEditable\nuid: edit\ncn: Edit Me\nsn: Me\n"
             "userPassword: old-secret\ndescription: before\nmanager: cn=Smith\\, John,ou=People,dc=example,dc=com\n"
             "ombrelFlag: TRUE\nombrelWhen: 20240115103000Z\nombrelCount: 42\n"
             "sambaAcctFlags: [UX         ]\nsambaPwdLastSet: 1700000000\nuserAccountControl: 512\n"
             "groupType: -2147483646\nmaxPwdAge: -36288000000000\naccountExpires: 133000000000000000\n"
             "ombrelBig: 99999999999\n"
           + binary("ombrelBlob", kBlobA) + binary("ombrelBlob", kBlobB) + binary("audio", kAudioA)
           + binary("audio", kAudioB) + binary("objectSid", kSid) + binary("objectGUID", kGuid)
           + binary("jpegPhoto", photo(Qt::red)) + binary("jpegPhoto", photo(Qt::blue)) + "\n";
}

} // namespace

// All tests share one server, one administrator session and one tab. A test usually calls load(),
// opens the cell editor through the menu, registers a callback for the coming dialog, clicks the
// cell's button and then polls the server. Qt Test runs the slots in the order they are declared,
// and the entry keeps what earlier ones wrote.
class tst_EditorsInTable : public QObject
{
    Q_OBJECT
    test::DirectoryTestBed bed;
    // Shared with the test bed and not emptied between tests. A check that notes() is empty
    // therefore also fails on a note left by an earlier test.
    std::shared_ptr<test::ScriptedInteraction> interaction;
    // The session the tab works on as well. valueOf() and bytesOf() read through it directly, so
    // they report what the server holds and not what the table shows.
    std::shared_ptr<ldap::LDAPConnection> conn;
    std::shared_ptr<OmbrelBrowser> browser;
    // Set once in initTestCase and used by all helpers through table(). Nothing here deletes it.
    OmbrelBrowserView *view = nullptr;
    QTemporaryDir files;
    // The path the file chooser installed in initTestCase hands to the hex dialog. A test has to
    // set it before it clicks "Load From File..".
    QString chosenFile;

    // Asks the server for one attribute and returns its string value, or a null string when the
    // entry does not have it. Each call is a fresh read, which is what lets the QTRY macros poll
    // it until a write has landed.
    QString valueOf(const QString &attribute)
    {
        const ldap::LDAPEntry entry = conn->read(kEntry, {attribute});
        const ldap::LDAPAttribute *a = entry.getAttribute(attribute);
        return a ? a->getStringValue() : QString();
    }

    AttributeTableView *table() const { return view->attributeTable(); }

    // The stored values of an attribute, sorted.
    QList<QByteArray> bytesOf(const QString &attribute)
    {
        const ldap::LDAPEntry entry = conn->read(kEntry, {attribute});
        const ldap::LDAPAttribute *a = entry.getAttribute(attribute);
        // A missing attribute gives an empty list, so a test that removes the last value can
        // compare with an empty list instead of treating absence as an error.
        QList<QByteArray> values = a ? a->getByteValueArray() : QList<QByteArray>();
        // LDAP does not promise an order for the values of an attribute. Sorting makes the
        // comparison depend on the set of values alone, and expected lists have to be in the same
        // order.
        std::sort(values.begin(), values.end());
        return values;
    }

    // The view row of the attribute's value with these bytes (any value when none given).
    int rowWithBytes(const QString &attribute, const std::optional<QByteArray> &bytes = std::nullopt)
    {
        for (int r = 0; r < table()->model()->rowCount(); ++r) {
            const browser::OmbrelAttribute &row = table()->rowAt(r);
            // Attribute names are case-insensitive in LDAP, hence the comparison. The bytes tell
            // apart the rows of an attribute with several values: ombrelBlob has one row for
            // kBlobA and another for kBlobB.
            if (row.getAttribute().compare(attribute, Qt::CaseInsensitive) == 0
                && (!bytes || row.getBinaryValue() == bytes))
                return r;
        }
        // Callers pass the result straight to editRow(), which turns -1 into nullptr, so a missing
        // row ends in the test's own check of the cell.
        return -1;
    }

    // Runs the menu's "Edit" on a view row; the dialog cell editor that opened, or nullptr.
    valueeditor::ui::DialogCellEditor *editRow(int r)
    {
        // Stops before the selection is touched, so a failed rowWithBytes() lookup never reaches
        // the table.
        if (r < 0)
            return nullptr;
        // The row is selected first because the menu action is triggered without an argument: the
        // selection is what tells it which value to edit.
        table()->selectViewRows({r}, true);
        table()->findChild<AttributeTableMenu *>()->action(QStringLiteral("Edit"))->trigger();
        // Also nullptr when the value opened in an editor that is not a dialog cell, such as the
        // plain line edit used for text. A caller's check of the result thus covers both "it
        // opened" and "it opened in the right kind of editor".
        return table()->isEditing() ? table()->viewport()->findChild<valueeditor::ui::DialogCellEditor *>() : nullptr;
    }

    // Modification runs in progress: their window shows while they run.
    static int runningModifications()
    {
        // Counts by window, since the test holds no handle to a run. Hidden windows are left out
        // because a finished run's window may still exist for a while.
        int running = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<progressmonitor::EntryOperationWindow *>(w) && w->isVisible())
                ++running;
        }
        return running;
    }

    // Puts the entry into the table afresh and waits for it, so that a test does not work on rows
    // from before an earlier write. With five attempts of five seconds each it gives up after
    // about 25 seconds.
    bool load()
    {
        // A read the tab starts itself (its tree selecting an entry, the refresh after a
        // change) supersedes this one: read again until one of ours lands.
        for (int attempt = 0; attempt < 5; ++attempt) {
            bool done = false;
            view->setInputToCurrentTable(kEntry, [&done] { done = true; });
            // Runs the event loop while it waits; the callback could not arrive otherwise. A
            // superseded read never sets done, so it shows up here only as a timeout, and the loop
            // asks again.
            if (QTest::qWaitFor([&done] { return done; }, 5000))
                return true;
        }
        return false;
    }

    // Selects the first row of the attribute and runs the menu's "Edit" on it.
    bool editRowOf(const QString &attribute)
    {
        // Unlike editRow(), this reports success for any kind of editor, in-place ones included,
        // and leaves finding the widget to the caller. For an attribute with several values it
        // takes the topmost row; use rowWithBytes() where the value matters.
        for (int r = 0; r < table()->model()->rowCount(); ++r) {
            if (table()->rowAt(r).getAttribute().compare(attribute, Qt::CaseInsensitive) == 0) {
                table()->selectViewRows({r}, true);
                table()->findChild<AttributeTableMenu *>()->action(QStringLiteral("Edit"))->trigger();
                // Read right after the trigger, so "Edit" has to open the editor within the call.
                // A test whose editor opens later has to poll instead, as
                // boundEditorOpensAndWrites does.
                return table()->isEditing();
            }
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        SlapdFixture::Options options;
        // The schema goes in together with the data: the entry uses the ombrelEditable class,
        // which the server has to know before it can accept the entry.
        options.data = data();
        options.extraSchema = kSchema;
        QString error;
        // A skip in initTestCase skips all the tests, so a machine on which the server cannot
        // start reports a skip with the reason rather than failures.
        if (!bed.startInOwnHome(&error, options))
            QSKIP(qPrintable(error));
        interaction = bed.sharedInteraction();
        QVERIFY(files.isValid());
        // Replaces the hex dialog's file chooser for the whole run, as a native file dialog would
        // wait for a user. The lambda captures this and reads chosenFile at the time of the call,
        // so each test can name another file.
        valueeditor::ui::HexDialog::setFileChooser([this](QWidget *, const QString &, bool) { return chosenFile; });
        conn = bed.administratorSession();
        view = bed.openDetachedTab(bed.administratorDefinition(QStringLiteral("editing")), conn, QSize(1000, 700));
        QVERIFY(view);
        browser = bed.browser();
        // The schema has to be there before the first test, because the editor for several of the
        // attributes is chosen by their syntax.
        QVERIFY(browser->getSchemaSingleton());
    }
    void cleanupTestCase()
    {
        // Gives up this class's share of the browser before the test bed is taken down, so that it
        // does not outlive what the bed provides.
        browser.reset();
        bed.finish();
    }

    // Each row gives the attribute, the editor name the table should report, the dialog's window
    // title, clicks to make in the dialog, the button that closes it and the value expected on the
    // server. Rows without steps get their change from the type checks in the test body.
    void dialogEditorsWriteBack_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("written");
        QTest::newRow("integer") << "ombrelCount"
                                 << "Integer Editor"
                                 << "Integer Editor" << QStringList{} << "OK"
                                 << "7";
        QTest::newRow("DN") << "manager"
                            << "DN Editor"
                            << "DN Editor" << QStringList{} << "OK"
                            << "uid=user01,ou=People,dc=example,dc=com";
        // The expected text is computed with the editor's own reader and writer, so the row tests
        // the added day and not a particular spelling of the time.
        QTest::newRow("generalized time") << "ombrelWhen"
                                          << "Generalized Time Editor"
                                          << "Generalized Date Time Editor - Local Time Zone" << QStringList{} << "OK"
                                          << valueeditor::DateTimeValues::writeGeneralizedTime(
                                                 valueeditor::DateTimeValues::readGeneralizedTime(
                                                     QStringLiteral("20240115103000Z"))
                                                     ->addDays(1));
        // One day on from the starting value: 1700000000 + 86400 = 1700086400.
        QTest::newRow("Unix time") << "sambaPwdLastSet"
                                   << "Unix Time Editor"
                                   << "Unix Date Time Editor - Local Time Zone" << QStringList{} << "OK"
                                   << "1700086400";
        // The stored interval is negative and counts 100-nanosecond units: 36288000000000 /
        // 10000000 = 3628800 s, which is 42 days and 0 hours. Setting the hours to 1 adds 3600 s,
        // giving 3632400 s and so -36324000000000.
        QTest::newRow("100 nanoseconds") << "maxPwdAge"
                                         << "Nano 100 Editor"
                                         << "100-nanosecond Editor" << QStringList{} << "OK"
                                         << "-36324000000000";
        // Ticking the box adds the flag of value 2 to the stored 512, which gives 514; the bits
        // already set have to survive.
        QTest::newRow("account control") << "userAccountControl"
                                         << "AD UserAccountControl Editor"
                                         << "userAccountControl Editor"
                                         << QStringList{"tick:Account is disabled (ACCOUNTDISABLE)"} << "Submit"
                                         << "514";
        // -2147483646 is the top bit of a 32-bit number plus 2. "Universal" replaces the 2 with 8
        // and "Distribution" clears the top bit, which leaves a plain 8.
        QTest::newRow("group type") << "groupType"
                                    << "Group Type Editor"
                                    << "groupType Editor" << QStringList{"click:Universal", "click:Distribution"}
                                    << "Submit"
                                    << "8";
        // Nothing is changed in the dialog. The stored flags are padded with blanks inside the
        // brackets and the dialog gives them back without padding, so submitting alone already
        // makes a new value.
        QTest::newRow("Samba flags") << "sambaAcctFlags"
                                     << "Samba Account Flags"
                                     << "sambaAcctFlags" << QStringList{} << "Submit"
                                     << "[UX]";
    }
    // The editor the row's attribute is bound to opens from its Value cell; OK (or Submit)
    // writes the value the dialog gives, and the table shows the entry as read again.
    void dialogEditorsWriteBack()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        QFETCH(QString, title);
        QFETCH(QStringList, steps);
        QFETCH(QString, close);
        QFETCH(QString, written);
        QVERIFY(load());
        QVERIFY2(editRowOf(attribute), qPrintable(attribute));
        auto *cell = table()->viewport()->findChild<valueeditor::ui::DialogCellEditor *>();
        QVERIFY(cell);
        // editRowOf() has just selected the row, so the first selected row is the one being
        // edited.
        QCOMPARE(table()->rowsModel()->editorName(table()->selectedRows().first()), editor);
        QString shownTitle;
        QStringList failures;
        // Has to be registered before the button is clicked, because the checks after the click
        // already rely on the dialog having been handled. Its references to local variables are
        // valid for the same reason.
        test::whenShown<DialogBase>([&](DialogBase *dialog) {
            shownTitle = dialog->windowTitle();
            // Failures are collected and checked outside, since a QVERIFY inside a lambda returns
            // from the lambda only and would leave the dialog open.
            failures << test::failuresOf(dialog, steps);
            if (auto *integer = qobject_cast<valueeditor::ui::IntegerDialog *>(dialog))
                integer->spinner()->setValue(7);
            if (auto *dn = qobject_cast<valueeditor::ui::DNDialog *>(dialog))
                dn->searchBase()->setEditText(QStringLiteral("uid=user01,ou=People,dc=example,dc=com"));
            // Steps from the time shown, so the row does not depend on the local time zone.
            // addDays keeps the wall clock, which equals 86400 s only while the zone's offset
            // stays the same from one day to the next; keep that in mind when choosing start
            // dates.
            if (auto *time = qobject_cast<valueeditor::ui::CDateTimeDialog *>(dialog))
                time->picker()->setDateTime(time->picker()->dateTime().addDays(1));
            // Only the hours are set. The days stay as read from the stored value, and the
            // expected number counts on that.
            if (auto *interval = qobject_cast<valueeditor::ui::Nano100NumberDialog *>(dialog))
                interval->hoursSpinner()->setValue(1);
            // Comes last, because the changes above have to be in the fields when the dialog takes
            // its value.
            test::click(dialog, close);
        });
        cell->button()->click();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(shownTitle, title);
        // The write runs on after the dialog has closed, so the server is polled for up to 20
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(attribute), written, 20000);
        // The table reads the entry again and selects the written row.
        QTRY_VERIFY_WITH_TIMEOUT(!table()->selectedRows().isEmpty()
                                     && table()->selectedRows().first().getValue() == std::optional(written),
                                 20000);
    }

    // Return in a field of a value editor's dialog presses its OK, as Return in a text cell
    // ends the edit: the dialog closes and the value typed is written.
    void returnInAValueFieldPressesOk_data()
    {
        // An empty "typed" means nothing is typed: the date row changes its value with an arrow
        // key. Typed values have to differ from what dialogEditorsWriteBack left behind, or there
        // would be no change to write; hence 9 after its 7 and 2 hours after its 1.
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");  // empty: any value other than the one before
        QTest::newRow("integer, number box") << "ombrelCount" << "9" << "9";
        QTest::newRow("DN, search base box") << "manager" << "uid=user02,ou=People,dc=example,dc=com"
                                             << "uid=user02,ou=People,dc=example,dc=com";
        // The text stored depends on the hash method the dialog has preselected, so the row only
        // asks that the stored value changes.
        QTest::newRow("password, new password box") << "userPassword" << "fresh-secret" << QString();
        QTest::newRow("generalized time, date box") << "ombrelWhen" << QString() << QString();
        QTest::newRow("100 nanoseconds, hours box") << "maxPwdAge" << "2" << QString();
    }
    void returnInAValueFieldPressesOk()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QVERIFY(load());
        // Read before the edit, for the rows that can only be checked as "not the old value any
        // more".
        const QString before = valueOf(attribute);
        QVERIFY2(editRowOf(attribute), qPrintable(attribute));
        auto *cell = table()->viewport()->findChild<valueeditor::ui::DialogCellEditor *>();
        QVERIFY(cell);
        // The dialog may be deleted once it closes. QPointer then turns null, so the check after
        // the click does not touch a dead object.
        QPointer<DialogBase> shown;
        test::whenShown<DialogBase>([&](DialogBase *dialog) {
            shown = dialog;
            QWidget *field = nullptr;
            // The keys go to the line edit inside the spin box, the widget that holds the cursor
            // when a user types there.
            if (auto *integer = qobject_cast<valueeditor::ui::IntegerDialog *>(dialog))
                field = integer->spinner()->findChild<QLineEdit *>();
            if (auto *dn = qobject_cast<valueeditor::ui::DNDialog *>(dialog))
                field = dn->searchBase()->lineEdit();
            if (qobject_cast<valueeditor::ui::PasswordDialog *>(dialog)) {
                auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabFolder"));
                // Taking the last tab works whether the dialog has one tab or several, as long as
                // "New Password" comes last.
                tabs->setCurrentIndex(tabs->count() - 1);  // "New Password"
                field = dialog->findChild<QLineEdit *>(QStringLiteral("newPasswordText"));
            }
            if (auto *time = qobject_cast<valueeditor::ui::CDateTimeDialog *>(dialog)) {
                field = time->picker();
                // Focus first, then the section: a date box that receives focus can select a
                // section itself and would undo the choice.
                field->setFocus();
                // The day a day on: the arrow key steps the section the cursor stands in.
                time->picker()->setCurrentSection(QDateTimeEdit::DaySection);
                QTest::keyClick(field, Qt::Key_Up);
            }
            if (auto *interval = qobject_cast<valueeditor::ui::Nano100NumberDialog *>(dialog))
                field = interval->hoursSpinner()->findChild<QLineEdit *>();
            if (!field)
                return;
            // The date box is no QLineEdit and skips this step. For the others the old text is
            // selected first so that the keys replace it; without that, typing 9 into a box
            // showing 7 would give a two-digit number.
            if (auto *line = qobject_cast<QLineEdit *>(field); line && !typed.isEmpty()) {
                line->setFocus();
                line->selectAll();
                QTest::keyClicks(line, typed);
            }
            // Sent to the field and not to the dialog, since the test is about what the field does
            // with Return.
            QTest::keyClick(field, Qt::Key_Return);
            // A dialog Return left open is closed, so that the test ends on its checks.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->getButton(DialogBase::CANCEL), Qt::LeftButton);
        });
        cell->button()->click();
        QVERIFY(shown.isNull() || !shown->isVisible());
        if (written.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(valueOf(attribute) != before, 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(valueOf(attribute), written, 20000);
        // Waits until no modification window is showing, so that the next row does not load the
        // entry while this write is still running.
        QTRY_COMPARE_WITH_TIMEOUT(runningModifications(), 0, 20000);
    }

    // The text editor and the Boolean drop-down write as soon as the cell is left with Enter.
    void inPlaceEditorsWriteBack()
    {
        QVERIFY(load());
        QVERIFY(editRowOf(QStringLiteral("description")));
        // Text is edited in a plain line edit inside the table, so there is no dialog to wait for
        // and no button to click.
        auto *line = table()->viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("before"));
        line->setText(QStringLiteral("after"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(QStringLiteral("description")), QStringLiteral("after"), 20000);

        // Loads again so that the second edit starts from the entry as it is after the description
        // was written.
        QVERIFY(load());
        QVERIFY(editRowOf(QStringLiteral("ombrelFlag")));
        auto *combo = table()->viewport()->findChild<valueeditor::ui::CComboBoxCellEditor *>();
        QVERIFY(combo);
        auto *box = combo->findChild<QComboBox *>();
        QVERIFY(box);
        QCOMPARE(box->currentText(), QStringLiteral("TRUE"));
        // The third item is FALSE, as the final check shows. It has to differ from the TRUE shown
        // before, or leaving the cell would have nothing to write.
        box->setCurrentIndex(2);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(QStringLiteral("ombrelFlag")), QStringLiteral("FALSE"), 20000);
    }

    // An attribute bound through "Edit Value With ....." opens in the chosen editor at once.
    void boundEditorOpensAndWrites()
    {
        QVERIFY(load());
        // The comparison is exact here, so the name has to be spelt as in data(). If no row
        // matches, r ends at rowCount() and the check below fails before the row is selected.
        int r = 0;
        while (r < table()->model()->rowCount()
               && table()->rowAt(r).getAttribute() != QLatin1String("accountExpires"))
            ++r;
        QVERIFY(r < table()->model()->rowCount());
        table()->selectViewRows({r}, true);
        table()->findChild<AttributeTableMenu *>()->action(QStringLiteral("AD Time Editor"))->trigger();
        // Polled, in contrast to the plain "Edit": binding the attribute to an editor and opening
        // that editor need not be finished when trigger() returns.
        QTRY_VERIFY_WITH_TIMEOUT(table()->isEditing(), 20000);
        auto *cell = table()->viewport()->findChild<valueeditor::ui::DialogCellEditor *>();
        QVERIFY(cell);
        QString shownTitle;
        test::whenShown<DialogBase>([&](DialogBase *dialog) {
            shownTitle = dialog->windowTitle();
            auto *time = qobject_cast<valueeditor::ui::CDateTimeDialog *>(dialog);
            if (time)
                time->picker()->setDateTime(time->picker()->dateTime().addDays(1));
            test::click(dialog, QStringLiteral("OK"));
        });
        cell->button()->click();
        QCOMPARE(shownTitle, QStringLiteral("AD Time Editor - Local Time Zone"));
        // The value counts 100-nanosecond units, so a day is 86400 x 10000000 = 864000000000, and
        // 133000000000000000 plus that gives 133000864000000000.
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(QStringLiteral("accountExpires")), QStringLiteral("133000864000000000"),
                                  20000);
    }

    // The password cell describes the stored value; a new value chosen in its dialog is written
    // as bytes and the entry binds with the new password (crypt keyed from the UTF-8 bytes, as
    // the server's crypt(3) keys it).
    void passwordWrittenThenBinds_data()
    {
        // "head" is the scheme prefix expected on the server, compared case-sensitively and so in
        // lower case. "shown" is the description the table gives in place of the hash.
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SSHA") << "SSHA" << "n3w-secret" << "{ssha}" << "SSHA hashed password";
        // The password has 11 characters but 15 bytes in UTF-8, and the euro sign does not exist
        // in Latin-1. Hashing any other encoding would store a value that the bind below does not
        // match.
        QTest::newRow("CRYPT beyond ASCII") << "CRYPT" << "Päss-wört€9" << "{crypt}" << "CRYPT hashed password";
    }
    void passwordWrittenThenBinds()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, password);
        QFETCH(QString, head);
        QFETCH(QString, shown);
        QVERIFY(load());
        QVERIFY(editRowOf(QStringLiteral("userPassword")));
        auto *cell = table()->viewport()->findChild<valueeditor::ui::DialogCellEditor *>();
        QVERIFY(cell);
        test::whenShown<DialogBase>([&](DialogBase *dialog) {
            auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabFolder"));
            // Looks the tab up by its title, since its position depends on which tabs the dialog
            // has. Without a tab folder the loop does nothing.
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                if (tabs->tabText(i) == QLatin1String("New Password"))
                    tabs->setCurrentIndex(i);
            }
            dialog->findChild<QComboBox *>(QStringLiteral("newPasswordHashMethodComboViewer"))->setCurrentText(scheme);
            dialog->findChild<QLineEdit *>(QStringLiteral("newPasswordText"))->setText(password);
            dialog->getButton(valueeditor::ui::PasswordDialog::OK)->click();
        });
        cell->button()->click();
        // Only the prefix can be compared, because the salt makes the rest differ from run to run.
        // The bind below proves the hash itself.
        QTRY_VERIFY_WITH_TIMEOUT(valueOf(QStringLiteral("userPassword")).startsWith(head), 20000);
        // A connection of its own: binding as the entry on conn would take the administrator's
        // rights from the tab and from all later tests.
        ldap::LDAPConnection user;
        user.connect(SlapdFixture::host(), bed.slapd().port());
        try {
            // The password goes to the server as UTF-8, the same bytes the dialog is expected to
            // have hashed. A refused bind throws, and the handler turns that into a test failure
            // with the server's message.
            user.bind(3, kEntry, password.toUtf8());
        } catch (const ldap::LDAPException &e) {
            QFAIL(qPrintable(QStringLiteral("bind with the new password: ") + e.what()));
        }
        QVERIFY(user.isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(!table()->selectedRows().isEmpty()
                                     && table()->selectedRows().first().getValue() == std::optional(shown),
                                 20000);
    }

    // An INTEGER value beyond the spin box opens as its text in a field that keeps it, and OK
    // without a change writes nothing.
    void integerBeyondTheSpinBoxKept()
    {
        QVERIFY(load());
        auto *cell = editRow(rowWithBytes(QStringLiteral("ombrelBig")));
        QVERIFY(cell);
        QString shown;
        // Starts as true so that the check below fails if the dialog never appears, instead of
        // passing on an untouched variable.
        bool spinBox = true;
        test::whenShown<valueeditor::ui::IntegerDialog>([&](valueeditor::ui::IntegerDialog *dialog) {
            // QSpinBox holds an int, at most 2147483647, while the value is 99999999999. The
            // dialog is expected to have no spinner then and to offer the text field instead.
            spinBox = dialog->spinner() != nullptr;
            if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("numberText")))
                shown = field->text();
            test::click(dialog, QStringLiteral("OK"));
        });
        // Counted before the click so that a run that is already going on does not matter: OK
        // without a change must not add one.
        const int before = runningModifications();
        cell->button()->click();
        QCOMPARE(runningModifications(), before);
        QVERIFY(!spinBox);
        QCOMPARE(shown, QStringLiteral("99999999999"));
        QCOMPARE(valueOf(QStringLiteral("ombrelBig")), QStringLiteral("99999999999"));
    }

    // Bytes that are no UTF-8 text open in the hex dialog, also where the attribute's editor
    // is the text editor; a file loaded there replaces exactly the edited value, by its bytes.
    void binaryValueEditedAsBytes()
    {
        QVERIFY(load());
        const int r = rowWithBytes(QStringLiteral("ombrelBlob"), kBlobA);
        QVERIFY(r >= 0);
        // The table shows a fixed text for bytes it cannot display, so rows like this one can only
        // be told apart by getBinaryValue(), as rowWithBytes() does.
        QCOMPARE(table()->rowAt(r).getValue(), std::optional(QStringLiteral("{Binary Data}")));
        auto *cell = editRow(r);
        QVERIFY2(cell, "the value did not open in a dialog cell");
        const QByteArray fresh = QByteArray::fromHex("0003fffdfc");
        QFile file(files.filePath(QStringLiteral("blob.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fresh);
        // Closing flushes the bytes to disk; the dialog opens the file by its path and might
        // otherwise read it empty.
        file.close();
        chosenFile = file.fileName();
        QString title;
        QString dump;
        test::whenShown<valueeditor::ui::HexDialog>([&](valueeditor::ui::HexDialog *dialog) {
            title = dialog->windowTitle();
            // Taken before the file is loaded, so it shows the stored value and proves that the
            // right one of the two was opened.
            dump = dialog->dumpText();
            test::click(dialog, QStringLiteral("Load From File.."));
            // The load finishes after the click has returned. Pressing OK earlier could hand back
            // the old bytes.
            QTRY_VERIFY(!dialog->isLoading());
            test::click(dialog, QStringLiteral("OK"));
        });
        cell->button()->click();
        QCOMPARE(title, QStringLiteral("File/Hex Dialog"));
        // The formatter's text ends in two characters that the dialog's own dump does not have,
        // hence chopped(2).
        QCOMPARE(dump, valueeditor::ui::HexDialog::toFormattedHex(kBlobA).chopped(2));
        // kBlobB has to be untouched and kBlobA gone. A write that replaced the whole attribute
        // with the new bytes alone would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(QStringLiteral("ombrelBlob")), (QList<QByteArray>{kBlobB, fresh}), 20000);
    }

    // jpegPhoto has no equality rule: replacing one of its two values is one REPLACE with the
    // whole new list (a DELETE of the old value would be refused).
    void valueWithoutEqualityRuleReplaced()
    {
        QVERIFY(load());
        // Encodes the red picture again and finds its row by the bytes, since both pictures belong
        // to the same attribute.
        auto *cell = editRow(rowWithBytes(QStringLiteral("jpegPhoto"), photo(Qt::red)));
        QVERIFY(cell);
        const QByteArray fresh = photo(Qt::green);
        QFile file(files.filePath(QStringLiteral("green.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fresh);
        file.close();
        test::whenShown<DialogBase>([&](DialogBase *dialog) {
            // This dialog takes the path in a text field, so chosenFile plays no part here.
            dialog->findChild<QLineEdit *>(QStringLiteral("newImageFilenameText"))->setText(file.fileName());
            test::click(dialog, QStringLiteral("OK"));
        });
        cell->button()->click();
        QList<QByteArray> expected{photo(Qt::blue), fresh};
        // The order of compressed bytes cannot be told from the colours, so the expected list is
        // sorted the way bytesOf() sorts.
        std::sort(expected.begin(), expected.end());
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(QStringLiteral("jpegPhoto")), expected, 20000);
        // A refused modification would be reported to the user. An empty list shows that the write
        // was accepted at the first go and not after an error.
        QVERIFY2(interaction->notes().isEmpty(), qPrintable(interaction->told().join('\n')));
    }

    // "Clear" then OK in the hex, SID and GUID dialogs removes the value the way "Delete This
    // Value" does, after its question.
    void clearThenOkRemovesTheValue_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<QByteArray>>("kept");
        // The attribute has two values and only the cleared one may go. In the other two rows the
        // only value is removed, the attribute disappears from the entry and bytesOf() returns an
        // empty list.
        QTest::newRow("file, one of two") << "audio" << kAudioA << "File/Hex Dialog" << QList<QByteArray>{kAudioB};
        QTest::newRow("SID") << "objectSid" << kSid << "SID Dialog" << QList<QByteArray>{};
        QTest::newRow("GUID") << "objectGUID" << kGuid << "GUID Dialog" << QList<QByteArray>{};
    }
    void clearThenOkRemovesTheValue()
    {
        QFETCH(QString, attribute);
        QFETCH(QByteArray, value);
        QFETCH(QString, title);
        QFETCH(QList<QByteArray>, kept);
        QVERIFY(load());
        auto *cell = editRow(rowWithBytes(attribute, value));
        QVERIFY(cell);
        QString shownTitle;
        QString question;
        // The SID and GUID dialogs are caught as HexDialog too, so the window title is what shows
        // that the right one opened.
        test::whenShown<valueeditor::ui::HexDialog>([&](valueeditor::ui::HexDialog *dialog) {
            shownTitle = dialog->windowTitle();
            test::click(dialog, QStringLiteral("Clear"));
            // Registered after "Clear" and before OK, because the question comes up while OK is
            // being handled and nobody could answer it after that click.
            test::whenShown<messagebox::ui::CopyCutDeleteConfirmDialog>(
                [&](messagebox::ui::CopyCutDeleteConfirmDialog *confirm) {
                    question = confirm->findChild<QLabel *>(QStringLiteral("message"))->text();
                    test::click(confirm, QStringLiteral("Yes"));
                });
            test::click(dialog, QStringLiteral("OK"));
        });
        cell->button()->click();
        QCOMPARE(shownTitle, title);
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(attribute), kept, 20000);
        QCOMPARE(question, messagebox::ui::CopyCutDeleteConfirmDialog::deleteAttributeQuestion);
    }

    // Cancel in a dialog, and an unchanged value, send nothing.
    void unchangedSendsNothing()
    {
        QVERIFY(load());
        // Read here and not written as a constant, since earlier tests have changed the number
        // from its first value.
        const QString before = valueOf(QStringLiteral("ombrelCount"));
        QVERIFY(editRowOf(QStringLiteral("ombrelCount")));
        auto *cell = table()->viewport()->findChild<valueeditor::ui::DialogCellEditor *>();
        QVERIFY(cell);
        test::whenShown<DialogBase>([](DialogBase *dialog) { test::click(dialog, QStringLiteral("Cancel")); });
        cell->button()->click();
        // There is no event to wait for when nothing should happen. The pause gives a write
        // started by mistake time to reach the server before the value is compared.
        QTest::qWait(300);
        QCOMPARE(valueOf(QStringLiteral("ombrelCount")), before);
        QVERIFY(interaction->notes().isEmpty());
    }
};

// Creates the QApplication the widgets need and runs the slots. The .moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_EditorsInTable)
#include "tst_EditorsInTable.moc"
