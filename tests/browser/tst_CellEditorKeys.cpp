// test-labels: gui ldap
// Every kind of cell editor ended by every key or click that ends an edit, in the tables that
// edit values: the editor is opened as the window system opens it (press, double-click,
// release), the key is pressed from the running event loop, and each row runs in a process of
// its own (this executable started again for the row), so that a crash fails that row with its
// signal. Another entry is clicked afterwards and the directory read back with ldapsearch: the
// keys that commit wrote what the editor held, Escape wrote nothing.
#include "AttributeTableDriver.h"
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "ImageBytes.h"
#include "LdapRelay.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "browser/ui/ReportTable.h"
#include "editors/add/ui/AddNewAttributeDialog.h"
#include "editors/add/ui/AttributeValueTable.h"
#include "editors/newentry/NewEntryRules.h"
#include "editors/newentry/ui/NewEntry.h"
#include "ldap/UiThreadGuard.h"
#include "export/reports/ui/EditEntryInTableViewDialog.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/DialogBase.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "valueeditor/DateTimeValues.h"
#include "valueeditor/ui/CDateTimeDialog.h"
#include "valueeditor/ui/CellEditor.h"
#include "valueeditor/ui/DNDialog.h"
#include "valueeditor/ui/DialogCellEditor.h"
#include "valueeditor/ui/IntegerDialog.h"
#include "valueeditor/ui/Nano100NumberDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::DialogBase;
using test::SlapdFixture;

namespace {

// A backstop far above what a loaded machine needs; never the measure.
constexpr int backstopMs = 20000;

const QString kEntry = QStringLiteral("uid=keys,ou=People,dc=example,dc=com");
const QString kOther = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");
const QString kManager = QStringLiteral("uid=user02,ou=People,dc=example,dc=com");

// Attributes for the editors that go by syntax (Boolean, generalized time, integer) or by the
// built-in editor map (an interval in 100 ns).
const QByteArray kSchema =
    "attributetype ( 2.25.98.1 NAME 'ombrelFlag' EQUALITY booleanMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 "
    "SINGLE-VALUE )\n"
    "attributetype ( 2.25.98.2 NAME 'ombrelWhen' EQUALITY generalizedTimeMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
    "attributetype ( 2.25.98.3 NAME 'ombrelCount' EQUALITY integerMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 "
    "SINGLE-VALUE )\n"
    "attributetype ( 2.25.98.4 NAME 'maxPwdAge' EQUALITY integerMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "objectclass ( 2.25.98.20 NAME 'ombrelKeys' SUP top AUXILIARY MAY ( ombrelFlag $ ombrelWhen $ "
    "ombrelCount $ maxPwdAge ) )\n";

QByteArray data()
{
    const auto binary = [](const char *name, const QByteArray &bytes) {
        return QByteArray(name) + ":: " + bytes.toBase64() + "\n";
    };
    return SlapdFixture::smallTree() + "dn: " + kEntry.toUtf8()
           + "\nobjectClass: inetOrgPerson\nobjectClass: ombrelKeys\nuid: keys\ncn: Keys\nsn: Keys\n"
             "userPassword: old-secret\ndescription: before\nmanager: cn=Smith\\, John,ou=People,dc=example,dc=com\n"
             "ombrelFlag: TRUE\nombrelWhen: 20240115103000Z\nombrelCount: 42\nmaxPwdAge: -36288000000000\n"
           + binary("audio", QByteArray::fromHex("0001ff")) + binary("jpegPhoto", test::imageBytes(8, 8, "JPEG"))
           + "\n";
}

// The lines ldapsearch reads of the entry (the dn without the base), as "<attribute>: <value>".
QString line(const QString &attributeAndValue)
{
    return QStringLiteral("uid=keys,ou=People|") + attributeAndValue;
}

// The environment variable that tells a started copy of this executable that it runs one row;
// it names the folder of the test PKI the copies share.
const char *const kChildVariable = "OMBREL_CELL_KEYS_ROW";

// What a "..." dialog is given before its OK: a value of its own kind.
void giveDialogAValue(DialogBase *dialog)
{
    if (auto *integer = qobject_cast<valueeditor::ui::IntegerDialog *>(dialog))
        integer->spinner()->setValue(7);
    if (auto *dn = qobject_cast<valueeditor::ui::DNDialog *>(dialog))
        dn->searchBase()->setEditText(kManager);
    if (auto *time = qobject_cast<valueeditor::ui::CDateTimeDialog *>(dialog))
        time->picker()->setDateTime(time->picker()->dateTime().addDays(1));
    if (auto *interval = qobject_cast<valueeditor::ui::Nano100NumberDialog *>(dialog))
        interval->hoursSpinner()->setValue(1);
}

QString dayLater(const QString &generalizedTime)
{
    return valueeditor::DateTimeValues::writeGeneralizedTime(
        valueeditor::DateTimeValues::readGeneralizedTime(generalizedTime)->addDays(1));
}

} // namespace

class tst_CellEditorKeys : public QObject, public test::AttributeTableDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *view = nullptr;
    QTemporaryDir pki;

    OmbrelBrowserView *drivenView() const override { return view; }

    static bool isChild() { return qEnvironmentVariableIsSet(kChildVariable); }

    // Runs the current row in a copy of this executable; fails with the copy's signal or output.
    void runRowInChild()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), pki.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        child.start(QCoreApplication::applicationFilePath(),
                    {tag.isEmpty() ? function : function + QLatin1Char(':') + tag});
        QVERIFY2(child.waitForStarted(), "the row's process did not start");
        const bool finished = child.waitForFinished(120000);
        const QByteArray out = child.readAll();
        QVERIFY2(finished, out.constData());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("the row's process died (signal): ") + QString::fromUtf8(out)));
        QVERIFY2(child.exitCode() == 0, out.constData());
    }

    // Presses, double-clicks and releases the cell, as the window system delivers a double
    // click (after the first click of it).
    static void doubleClickCell(QAbstractItemView *table, const QModelIndex &cell)
    {
        // The user's click brings the table's window to the front (a write's progress window may
        // be in front of it); the offscreen platform leaves that to the test.
        if (QApplication::activeWindow() != table->window()) {
            table->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(table->window()));
        }
        table->scrollTo(cell);
        const QPoint at = table->visualRect(cell).center();
        QWidget *viewport = table->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    // The editor the table shows (nullptr when none).
    static QWidget *openEditorOf(QAbstractItemView *table)
    {
        for (QWidget *w : table->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }

    // Opens the cell's editor with a double click, types into it what the row gives ("<Down>":
    // the Down key), and ends the edit the row's way, the key pressed from the running event
    // loop: "Return", "Enter" (keypad), "Escape", "Tab", "click" (the Name cell of the row
    // `elsewhere`), "dots OK" / "dots Cancel" (the "..." button, then its dialog's button).
    // Returns once that editor is gone.
    static void editCell(QAbstractItemView *table, const QModelIndex &cell, const QString &typed,
                         const QString &how, int elsewhere)
    {
        // A table still being filled (the wizard's rows on a slow machine) can let a double click
        // go by, as it does a user's, who then double-clicks again: so does the test, until the
        // editor opens or the backstop ends it.
        QPointer<QWidget> editor;
        QDeadlineTimer deadline(backstopMs);
        do {
            doubleClickCell(table, cell);
            if (QTest::currentTestFailed())
                return;
            (void)QTest::qWaitFor([&] { return (editor = openEditorOf(table)) != nullptr; }, 1500);
        } while (!editor && !deadline.hasExpired());
        QVERIFY2(editor, "no editor opened on the cell");
        // The window's own re-read after a write shows its progress window, modal over the
        // table, once the read takes a moment (on a busy machine, while the editor opens), and a
        // write's progress window comes to the front: the editor has the focus back when the
        // table's window is active again. A window manager activates it when a modal window
        // goes; the offscreen platform leaves no window active, so the test brings the table's
        // window to the front, as a user's click would.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (QApplication::activeWindow() != table->window() && !QApplication::activeModalWidget())
                    table->window()->activateWindow();
                const QWidget *focus = QApplication::focusWidget();
                return focus && (focus == editor || editor->isAncestorOf(focus));
            }(),
            backstopMs);
        if (typed == QLatin1String("<Down>")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        } else if (!typed.isEmpty()) {
            auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY2(field, "no text field to type into");
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        QString dialogSeen;
        if (how.startsWith(QLatin1String("dots"))) {
            auto *cellEditor = qobject_cast<valueeditor::ui::DialogCellEditor *>(editor.data());
            QVERIFY2(cellEditor, "no \"...\" button in this editor");
            const bool ok = how == QLatin1String("dots OK");
            test::whenShown<DialogBase>([&](DialogBase *dialog) {
                dialogSeen = dialog->windowTitle();
                if (ok)
                    giveDialogAValue(dialog);
                QTest::mouseClick(test::pushButtonWithText(dialog, ok ? QStringLiteral("OK") : QStringLiteral("Cancel")),
                                  Qt::LeftButton);
            });
            QPointer<QPushButton> dots = cellEditor->button();
            QTimer::singleShot(0, [dots] {
                if (dots)
                    QTest::mouseClick(dots, Qt::LeftButton);
            });
            QTRY_VERIFY_WITH_TIMEOUT(!dialogSeen.isEmpty(), backstopMs);
        } else if (how == QLatin1String("click")) {
            const QModelIndex other = table->model()->index(elsewhere, 0);
            const QPoint at = table->visualRect(other).center();
            QPointer<QWidget> viewport = table->viewport();
            QTimer::singleShot(0, [viewport, at] {
                if (viewport)
                    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            });
        } else {
            const Qt::Key key = how == QLatin1String("Return")  ? Qt::Key_Return
                                : how == QLatin1String("Enter") ? Qt::Key_Enter
                                : how == QLatin1String("Tab")   ? Qt::Key_Tab
                                                                : Qt::Key_Escape;
            const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            QTimer::singleShot(0, [key, modifiers] {
                if (QWidget *focus = QApplication::focusWidget())
                    QTest::keyClick(focus, key, modifiers);
            });
        }
        // The editor is let go of and deleted; whatever the end queued meets the view after it.
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), backstopMs);
        QCoreApplication::sendPostedEvents();
    }

    // No write window, read or question left: what the row did has reached the server.
    bool quiet()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && (qobject_cast<progressmonitor::EntryOperationWindow *>(w) || qobject_cast<QDialog *>(w)))
                return false;
        }
        return !view->runningEntryRead() && !table()->rowsModel()->awaitingRows();
    }

    // The row of the attribute in the attribute table (-1 when none).
    int rowOf(const QString &attribute) const
    {
        for (int r = 0; r < table()->model()->rowCount(); ++r) {
            if (table()->rowAt(r).getAttribute().compare(attribute, Qt::CaseInsensitive) == 0)
                return r;
        }
        return -1;
    }

    // The row of the attribute in a value table of the wizard or Add Attribute (-1 when none).
    static int valueRowOf(QTableView *valueTable, const QString &attribute)
    {
        for (int r = 0; r < valueTable->model()->rowCount(); ++r) {
            if (valueTable->model()->index(r, 0).data().toString().compare(attribute, Qt::CaseInsensitive) == 0)
                return r;
        }
        return -1;
    }

    static QString valueTableValue(QTableView *valueTable, const QString &attribute)
    {
        auto *model = editors::add::ui::AttributeValueTable::modelOf(valueTable);
        for (int r = 0; model && r < model->rowCount(); ++r) {
            if (model->row(r).attribute.compare(attribute, Qt::CaseInsensitive) == 0)
                return model->row(r).value.value_or(QString());
        }
        return QStringLiteral("<none>");
    }

    // Clicks another entry, waits until every write is done and returns what changed on the
    // server since `before`.
    QStringList changedSince(const QSet<QString> &before)
    {
        if (!clickEntry(kOther))
            return {QStringLiteral("another entry could not be clicked")};
        if (!QTest::qWaitFor([this] { return quiet(); }, backstopMs))
            return {QStringLiteral("the window did not come to rest")};
        return test::difference(before, test::directoryLines(bed.slapd()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!isChild()) {
            QVERIFY(pki.isValid());
            return;
        }
        SlapdFixture::Options options;
        options.data = data();
        options.extraSchema = kSchema;
        options.pkiDir = qEnvironmentVariable(kChildVariable);
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        auto fields = bed.fields(QStringLiteral("Keys"), test::DirectoryTestBed::Bind::Administrator);
        fields.hostName = relay->host();
        fields.port = QString::number(relay->port());
        view = bed.openTab(bed.definition(fields));
        QVERIFY(view);
        QVERIFY(expand(SlapdFixture::baseDn()));
        QVERIFY(expand(QStringLiteral("ou=People,") + SlapdFixture::baseDn()));
    }
    void init()
    {
        // An editor's value is handed to the view once, while the view still holds the editor.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("called with an editor that does not belong")));
    }
    void cleanupTestCase()
    {
        if (!isChild())
            return;
        relay.reset();
        bed.finish();
    }

    // The connection tab's attribute table: each kind of editor on a value of the entry.
    void attributeTable_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("changed");
        const QStringList description{"-" + line("description: before"), "+" + line("description: after")};
        const QStringList flag{"-" + line("ombrelFlag: TRUE"), "+" + line("ombrelFlag: FALSE")};
        const QStringList none;
        for (const char *how : {"Return", "Enter", "Tab", "click"}) {
            QTest::addRow("text, %s", how) << "description" << "after" << how << description;
            QTest::addRow("Boolean, %s", how) << "ombrelFlag" << "<Down>" << how << flag;
            QTest::addRow("password, %s", how) << "userPassword" << "" << how << none;
        }
        QTest::newRow("text, Escape") << "description" << "after" << "Escape" << none;
        QTest::newRow("Boolean, Escape") << "ombrelFlag" << "<Down>" << "Escape" << none;
        // The editors of a label and a "..." button: a key leaves the value as it is.
        for (const char *attribute : {"userPassword", "manager", "ombrelWhen", "ombrelCount", "maxPwdAge", "jpegPhoto",
                                      "audio"}) {
            for (const char *how : {"Return", "Escape"})
                QTest::addRow("%s, %s", attribute, how) << attribute << "" << how << none;
        }
        QTest::newRow("DN, Enter") << "manager" << "" << "Enter" << none;
        QTest::newRow("DN, Tab") << "manager" << "" << "Tab" << none;
        QTest::newRow("DN, click") << "manager" << "" << "click" << none;
        // A DN typed into its cell is kept as the text editor keeps its text; Escape drops it.
        const QStringList typedManager{"+" + line("manager: ") + kManager,
                                       "-" + line("manager: cn=Smith\\, John,ou=People,dc=example,dc=com")};
        for (const char *how : {"Return", "Tab", "click"})
            QTest::addRow("DN typed, %s", how) << "manager" << kManager << how << typedManager;
        QTest::newRow("DN typed, Escape") << "manager" << kManager << "Escape" << none;
        // The "..." dialog's OK writes what it gives; its Cancel nothing.
        QTest::newRow("DN, ... OK") << "manager" << "" << "dots OK"
                                    << QStringList{"+" + line("manager: ") + kManager,
                                                   "-" + line("manager: cn=Smith\\, John,ou=People,dc=example,dc=com")};
        QTest::newRow("integer, ... OK") << "ombrelCount" << "" << "dots OK"
                                         << QStringList{"+" + line("ombrelCount: 7"), "-" + line("ombrelCount: 42")};
        QTest::newRow("100 ns, ... OK") << "maxPwdAge" << "" << "dots OK"
                                        << QStringList{"+" + line("maxPwdAge: -36324000000000"),
                                                       "-" + line("maxPwdAge: -36288000000000")};
        QTest::newRow("time, ... OK") << "ombrelWhen" << "" << "dots OK"
                                      << QStringList{"+" + line("ombrelWhen: ") + dayLater("20240115103000Z"),
                                                     "-" + line("ombrelWhen: 20240115103000Z")};
        QTest::newRow("DN, ... Cancel") << "manager" << "" << "dots Cancel" << none;
        QTest::newRow("time, ... Cancel") << "ombrelWhen" << "" << "dots Cancel" << none;
        QTest::newRow("password, ... Cancel") << "userPassword" << "" << "dots Cancel" << none;
    }
    void attributeTable()
    {
        if (!isChild())
            return runRowInChild();
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QStringList, changed);
        QVERIFY(clickEntry(kEntry));
        const QSet<QString> before = test::directoryLines(bed.slapd());
        const int row = rowOf(attribute);
        QVERIFY(row >= 0);
        editCell(table(), table()->model()->index(row, browser::ui::AttributeTableModel::ValueColumn), typed, how,
                 rowOf(QStringLiteral("cn")));
        if (QTest::currentTestFailed())
            return;
        std::sort(changed.begin(), changed.end());
        QCOMPARE(changedSince(before), changed);
    }

    // A second editor ended while the write of the first edit of the entry is on its way (the
    // server's answers come late): both edits reach the server as their keys mean.
    void whileAWriteIsOnItsWay_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("changed");
        const QStringList description{"-" + line("description: before"), "+" + line("description: after")};
        QTest::newRow("password, Return") << "userPassword" << "" << "Return" << description;
        QTest::newRow("DN, Escape") << "manager" << "" << "Escape" << description;
        QTest::newRow("Boolean, Return") << "ombrelFlag" << "<Down>" << "Return"
                                         << description + QStringList{"-" + line("ombrelFlag: TRUE"),
                                                                      "+" + line("ombrelFlag: FALSE")};
        QTest::newRow("integer, ... OK") << "ombrelCount" << "" << "dots OK"
                                         << description + QStringList{"+" + line("ombrelCount: 7"),
                                                                      "-" + line("ombrelCount: 42")};
    }
    void whileAWriteIsOnItsWay()
    {
        if (!isChild())
            return runRowInChild();
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QStringList, changed);
        QVERIFY(clickEntry(kEntry));
        const QSet<QString> before = test::directoryLines(bed.slapd());
        relay->delayAnswers(350, 600);
        const int description = rowOf(QStringLiteral("description"));
        QVERIFY(description >= 0);
        editCell(table(), table()->model()->index(description, browser::ui::AttributeTableModel::ValueColumn),
                 QStringLiteral("after"), QStringLiteral("Return"), -1);
        if (QTest::currentTestFailed())
            return;
        // The write is out; its answer has not come.
        QVERIFY(!quiet());
        const int row = rowOf(attribute);
        QVERIFY(row >= 0);
        editCell(table(), table()->model()->index(row, browser::ui::AttributeTableModel::ValueColumn), typed, how,
                 rowOf(QStringLiteral("cn")));
        if (QTest::currentTestFailed())
            return;
        relay->delayAnswers(0, 0);
        std::sort(changed.begin(), changed.end());
        QCOMPARE(changedSince(before), changed);
    }

    // "Add Another Value" pressed with the mouse opens the new row's editor with the focus: the
    // letters typed go into it (the selection does not jump), and Enter writes them.
    void addAnotherValueOpensItsEditor()
    {
        if (!isChild())
            return runRowInChild();
        QVERIFY(clickEntry(kEntry));
        const QSet<QString> before = test::directoryLines(bed.slapd());
        QVERIFY(pressInTableMenu(QStringLiteral("description"), QStringLiteral("before"),
                                 QStringLiteral("Add Another Value")));
        // The window manager hands the activation back to the window when its menu closes; the
        // offscreen platform leaves that to the test.
        QTRY_VERIFY_WITH_TIMEOUT(table()->isEditing(), backstopMs);
        if (QApplication::activeWindow() != table()->window())
            QApplication::setActiveWindow(table()->window());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QLineEdit *>(QApplication::focusWidget())
                                     && table()->viewport()->isAncestorOf(QApplication::focusWidget()),
                                 backstopMs);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("second"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(changedSince(before), QStringList{"+" + line("description: second")});
    }

    // The progress window of a value's write keeps clear of the attribute table: a double click
    // on a row below the edited one, made while the write is on its way, reaches the table.
    void writeWindowKeepsClearOfTheTable()
    {
        if (!isChild())
            return runRowInChild();
        QVERIFY(clickEntry(kEntry));
        const QSet<QString> before = test::directoryLines(bed.slapd());
        relay->delayAnswers(1500, 2000);
        const int description = rowOf(QStringLiteral("description"));
        QVERIFY(description >= 0);
        editCell(table(), table()->model()->index(description, browser::ui::AttributeTableModel::ValueColumn),
                 QStringLiteral("after"), QStringLiteral("Return"), -1);
        if (QTest::currentTestFailed())
            return;
        QPointer<progressmonitor::EntryOperationWindow> progress;
        QTRY_VERIFY_WITH_TIMEOUT((progress = test::shownWindow<progressmonitor::EntryOperationWindow>()) != nullptr,
                                 backstopMs);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Modifying Attribute"));
        const QRect tableArea(table()->mapToGlobal(QPoint(0, 0)), table()->size());
        QVERIFY2(!progress->frameGeometry().intersects(tableArea),
                 qPrintable(QStringLiteral("the window %1,%2 %3x%4 covers the table %5,%6 %7x%8")
                                .arg(progress->frameGeometry().x()).arg(progress->frameGeometry().y())
                                .arg(progress->frameGeometry().width()).arg(progress->frameGeometry().height())
                                .arg(tableArea.x()).arg(tableArea.y()).arg(tableArea.width()).arg(tableArea.height())));
        for (int r = description + 1; r < table()->model()->rowCount(); ++r) {
            const QPoint at = table()->viewport()->mapToGlobal(
                table()->visualRect(table()->model()->index(r, browser::ui::AttributeTableModel::ValueColumn)).center());
            if (table()->viewport()->rect().contains(table()->viewport()->mapFromGlobal(at)))
                QCOMPARE(QApplication::widgetAt(at), table()->viewport());
        }
        relay->delayAnswers(0, 0);
        QCOMPARE(changedSince(before), (QStringList{"+" + line("description: after"), "-" + line("description: before")}));
    }

    // The new-entry wizard's attribute table: what the key means lands in the table, and
    // nothing is written (Return does not press Finish, Escape does not close the wizard).
    void newEntryWizard_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("value");  // what the table holds afterwards
        QTest::newRow("DN, Return") << "manager" << "" << "Return" << "";
        QTest::newRow("DN, Enter") << "manager" << "" << "Enter" << "";
        QTest::newRow("DN, Escape") << "manager" << "" << "Escape" << "";
        QTest::newRow("DN, Tab") << "manager" << "" << "Tab" << "";
        QTest::newRow("DN, ... OK") << "manager" << "" << "dots OK" << kManager;
        QTest::newRow("DN, ... Cancel") << "manager" << "" << "dots Cancel" << "";
        QTest::newRow("DN typed, Return") << "manager" << kManager << "Return" << kManager;
        QTest::newRow("DN typed, Tab") << "manager" << kManager << "Tab" << kManager;
        QTest::newRow("DN typed, ... Cancel") << "manager" << kManager << "dots Cancel" << kManager;
        QTest::newRow("text, Return") << "description" << "typed" << "Return" << "typed";
        QTest::newRow("text, Escape") << "description" << "typed" << "Escape" << "";
        QTest::newRow("text, Tab") << "description" << "typed" << "Tab" << "typed";
    }
    void newEntryWizard()
    {
        if (!isChild())
            return runRowInChild();
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, value);
        const QString people = QStringLiteral("ou=People,") + SlapdFixture::baseDn();
        QPointer<editors::newentry::ui::NewEntry> wizard = new editors::newentry::ui::NewEntry(
            nullptr, bed.browser(), std::nullopt, people, QString(), editors::newentry::NewEntryRules::inetOrgPerson_screen);
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        wizard->rdnValueText(0)->setText(QStringLiteral("keyed"));
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->busy() && wizard->page() == editors::newentry::ui::NewEntry::Page::Attributes,
                                 backstopMs);
        QTableView *values = wizard->attributeTable();
        const int row = valueRowOf(values, attribute);
        QVERIFY2(row >= 0, qPrintable(attribute));
        const QSet<QString> before = test::directoryLines(bed.slapd());
        editCell(values, values->model()->index(row, editors::add::ui::AttributeValueModel::ValueColumn), typed, how,
                 valueRowOf(values, QStringLiteral("cn")));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(valueTableValue(values, attribute), value);
        QVERIFY2(!wizard.isNull() && wizard->isVisible(), "the key ended the wizard");
        QCOMPARE(test::difference(before, test::directoryLines(bed.slapd())), QStringList());

    }

    // Add Attribute's value table: the key's meaning lands in the table, nothing is written
    // before Submit, and Submit writes what the table holds.
    void addAttribute_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("value");
        QTest::newRow("DN, Return") << "secretary" << "" << "Return" << "";
        QTest::newRow("DN, Escape") << "secretary" << "" << "Escape" << "";
        QTest::newRow("DN, ... OK") << "secretary" << "" << "dots OK" << kManager;
        QTest::newRow("DN typed, Return") << "secretary" << kManager << "Return" << kManager;
        QTest::newRow("text, Enter") << "title" << "Keeper" << "Enter" << "Keeper";
        QTest::newRow("text, Escape") << "title" << "Keeper" << "Escape" << "";
    }
    void addAttribute()
    {
        if (!isChild())
            return runRowInChild();
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, value);
        QVERIFY(clickEntry(kEntry));
        auto dialog = std::make_unique<editors::add::ui::AddNewAttributeDialog>(nullptr, bed.browser(),
                                                                                table()->rowsModel()->rows(), kEntry);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const auto found = dialog->availableList()->findItems(attribute, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(attribute));
        found.first()->setSelected(true);
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->nextButton(), Qt::LeftButton);
        QTableView *values = dialog->valueTable();
        QTRY_VERIFY_WITH_TIMEOUT(values->isVisible() && valueRowOf(values, attribute) >= 0, backstopMs);
        const QSet<QString> before = test::directoryLines(bed.slapd());
        editCell(values, values->model()->index(valueRowOf(values, attribute), editors::add::ui::AttributeValueModel::ValueColumn),
                 typed, how, -1);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(valueTableValue(values, attribute), value);
        QVERIFY2(dialog->isVisible(), "the key ended the dialog");
        QCOMPARE(test::difference(before, test::directoryLines(bed.slapd())), QStringList());
        if (value.isEmpty())
            return;
        QSignalSpy finished(dialog.get(), &editors::add::ui::AddNewAttributeDialog::submitFinished);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(finished.wait(backstopMs));
        QCOMPARE(test::difference(before, test::directoryLines(bed.slapd())),
                 QStringList{"+" + line(attribute + QStringLiteral(": ") + value)});
    }

    // The report row's edit window (a dialog: its "..." buttons are default buttons there).
    void reportRowEdit_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("changed");
        const QStringList none;
        QTest::newRow("password, Return") << "userPassword" << "" << "Return" << none;
        QTest::newRow("password, Enter") << "userPassword" << "" << "Enter" << none;
        QTest::newRow("password, Tab") << "userPassword" << "" << "Tab" << none;
        QTest::newRow("DN, Escape") << "manager" << "" << "Escape" << none;
        QTest::newRow("DN, ... OK") << "manager" << "" << "dots OK"
                                    << QStringList{"+" + line("manager: ") + kManager,
                                                   "-" + line("manager: cn=Smith\\, John,ou=People,dc=example,dc=com")};
        QTest::newRow("DN typed, Tab") << "manager" << kManager << "Tab"
                                       << QStringList{"+" + line("manager: ") + kManager,
                                                      "-" + line("manager: cn=Smith\\, John,ou=People,dc=example,dc=com")};
        QTest::newRow("Boolean, Return") << "ombrelFlag" << "<Down>" << "Return"
                                         << QStringList{"+" + line("ombrelFlag: FALSE"), "-" + line("ombrelFlag: TRUE")};
        QTest::newRow("text, Return") << "description" << "after" << "Return"
                                      << QStringList{"+" + line("description: after"), "-" + line("description: before")};
        QTest::newRow("text, Escape") << "description" << "after" << "Escape" << none;
    }
    void reportRowEdit()
    {
        if (!isChild())
            return runRowInChild();
        QFETCH(QString, attribute);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QStringList, changed);
        singletons::ReadWriteFileSingleton::setShowDisplayedAttributes(bed.browser()->connectionName(), false);
        browser::ui::ReportTable::Input input;
        input.attributes = {QStringLiteral("cn"), QStringLiteral("description")};
        input.searchFilter = QStringLiteral("(uid=keys)");
        input.session = bed.browser()->getConn();
        input.connection = bed.browser()->getConnectionDO();
        {
            const ldap::AllowDirectoryCallsOnThisThread setUp;
            const auto reportRow = browser::ui::ReportTable::readRow(input.session, bed.browser(),
                                                                     bed.browser()->connectionName(), kEntry,
                                                                     input.searchFilter, input.attributes, {}, 1);
            QVERIFY(reportRow);
            input.rows << *reportRow;
        }
        input.columnCount = 3;
        auto report = std::make_unique<browser::ui::ReportTable>(view, input);
        report->resize(800, 300);
        report->show();
        QVERIFY(QTest::qWaitForWindowExposed(report.get()));
        // The line double-clicked opens its edit window.
        QTableView *lines = report->tableView();
        doubleClickCell(lines, lines->model()->index(0, 1));
        QPointer<export_::reports::ui::EditEntryInTableViewDialog> window;
        QTRY_VERIFY_WITH_TIMEOUT(
            (window = test::shownWindow<export_::reports::ui::EditEntryInTableViewDialog>()) != nullptr, backstopMs);
        browser::ui::AttributeTableView *rows = window->table();
        const auto rowIn = [rows](const QString &name) {
            for (int r = 0; r < rows->model()->rowCount(); ++r) {
                if (rows->rowAt(r).getAttribute().compare(name, Qt::CaseInsensitive) == 0)
                    return r;
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowIn(attribute) >= 0 && !rows->rowsModel()->awaitingRows(), backstopMs);
        const QSet<QString> before = test::directoryLines(bed.slapd());
        editCell(rows, rows->model()->index(rowIn(attribute), browser::ui::AttributeTableModel::ValueColumn), typed,
                 how, rowIn(QStringLiteral("cn")));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!window.isNull() && window->isVisible(), "the key closed the edit window");
        QTRY_VERIFY_WITH_TIMEOUT(quiet() || (test::shownWindows<QDialog>().size() == 1), backstopMs);
        QTest::mouseClick(window->closeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull() || !window->isVisible(), backstopMs);
        std::sort(changed.begin(), changed.end());
        QCOMPARE(changedSince(before), changed);
    }
};

QTEST_MAIN(tst_CellEditorKeys)
#include "tst_CellEditorKeys.moc"
