// test-labels: gui ldap
// The attribute table while a write's answer is on its way: the tab talks to slapd through a
// relay that hands every answer over late (0.35–0.6 s, longer where the test must act inside
// the wait), and the test presses the next command as a user does (the row right-clicked, the
// menu item's rectangle, the question's Yes) before that answer comes. The directory is read
// back with ldapsearch: the command acts on what the user chose when they chose it, the
// window's own re-read moves no selection the user made, a cancelled write shows what the
// server did, an edit asked for while the values are read opens once they are in, and the
// entry whose read the lost connection failed is shown once the prompt's Reconnect is done.
#include "AttributeTableDriver.h"
#include "DialogDriver.h"
#include "DirectoryLines.h"
#include "DirectoryTestBed.h"
#include "LdapRelay.h"
#include "RecordingPane.h"

#include "browser/OmbrelBrowser.h"
#include "browser/ui/AttributeTable.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "log/LogListener.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "messagebox/ui/DialogInteraction.h"
#include "messagebox/ui/ErrorDialog.h"
#include "messagebox/ui/ReconnectDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "shell/ui/BrowserTabFrame.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::CopyCutDeleteConfirmDialog;
using progressmonitor::EntryOperationWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;
using test::difference;
using test::directoryLines;

namespace {

// A backstop far above what a loaded machine needs; never the measure.
constexpr int backstopMs = 20000;

const QString base = SlapdFixture::baseDn();

QString entryOf(const QString &cn)
{
    return QStringLiteral("cn=%1,ou=Races,").arg(cn) + base;
}

// Entries alike, one per case, so that no case starts from what another one left.
QByteArray data()
{
    QByteArray ldif = SlapdFixture::smallTree() + SlapdFixture::organizationalUnits({"Races"});
    for (const char *cn : {"value", "attribute", "cancelled", "edit", "reconnect", "begun", "added", "addedlater", "again"}) {
        ldif += QByteArray("dn: cn=") + cn + ",ou=Races,dc=example,dc=com\nobjectClass: device\ncn: " + cn
                + "\ndescription: before\nl: Here\nl: There\nou: One\nou: Two\n\n";
    }
    return ldif;
}

} // namespace

class tst_AttributeTableRaces : public QObject, public test::AttributeTableDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *view = nullptr;

    OmbrelBrowserView *drivenView() const override { return view; }

public:
    // Every case presses its command while a re-read may land: the command acts on what the
    // menu opened on, never on a value chosen again after the re-read.
    tst_AttributeTableRaces() { chooseAnewWhenReplaced = false; }

private:
    // Edits description "before" to "after" with Enter: the write goes out and its answer is
    // on its way.
    bool editDescription()
    {
        return pressInTableMenu(QStringLiteral("description"), QStringLiteral("before"), QStringLiteral("Edit"))
               && typeIntoEditor(QStringLiteral("after"));
    }

    log::LogListener *tabLog() const
    {
        for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
            if (auto *frame = qobject_cast<shell::ui::BrowserTabFrame *>(w))
                return frame->logListener();
        }
        return nullptr;
    }

    bool quiet()
    {
        QWidget *main = &bed.mainWindow();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != main && w->isVisible() && !qobject_cast<QMenu *>(w))
                return false;
        }
        return !view->runningLevelLoad() && !view->runningEntryRead() && !table()->rowsModel()->awaitingRows();
    }

private Q_SLOTS:
    void initTestCase()
    {
        SlapdFixture::Options options;
        options.data = data();
        QString error;
        QVERIFY2(bed.startInOwnHome(&error, options), qPrintable(error));
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        messagebox::ui::DialogInteraction::install();
        ReadWriteFileSingleton::preferences().confirmDeleteAttribute = true;
        auto fields = bed.fields(QStringLiteral("Races"), test::DirectoryTestBed::Bind::Administrator);
        fields.hostName = relay->host();
        fields.port = QString::number(relay->port());
        view = bed.openTab(bed.definition(fields));
        QVERIFY(view);
        QVERIFY(expand(base));
        QVERIFY(expand(QStringLiteral("ou=Races,") + base));
    }
    void init()
    {
        // An editor's value is handed to the view once, while the view still holds the editor.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("called with an editor that does not belong")));
    }
    void cleanup()
    {
        relay->delayAnswers(0, 0);
        if (QLineEdit *editor = openEditor())
            QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
    }
    void cleanupTestCase()
    {
        relay.reset();
        bed.finish();
    }

    // Delete This Value pressed while the answer of an edit of another value of the entry is on
    // its way, its question answered once the table has been read again behind it: the chosen
    // values go, named in the question, the edited one stays, and the re-read left the user's
    // selection where the user put it.
    void deleteActsOnTheValuesChosen_data()
    {
        QTest::addColumn<QString>("cn");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("one value of several") << QStringLiteral("value") << QStringLiteral("l")
                                              << QStringList{QStringLiteral("There")};
        QTest::newRow("every value of an attribute") << QStringLiteral("attribute") << QStringLiteral("ou")
                                                     << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    }
    void deleteActsOnTheValuesChosen()
    {
        QFETCH(QString, cn);
        QFETCH(QString, attribute);
        QFETCH(QStringList, chosen);
        const QString dn = entryOf(cn);
        QVERIFY(clickEntry(dn));
        const QSet<QString> before = directoryLines(bed.slapd());

        relay->delayAnswers(350, 600);
        QSignalSpy reread(table()->model(), &QAbstractItemModel::modelReset);
        QVERIFY(editDescription());

        QString question;
        QString subject;
        bool askedBeforeTheAnswer = false;
        bool rereadWhileAsked = false;
        QStringList selectedWhenAnswered;
        test::whenShown<CopyCutDeleteConfirmDialog>(
            [&](CopyCutDeleteConfirmDialog *dialog) {
                askedBeforeTheAnswer = reread.isEmpty();
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("message")))
                    question = label->text();
                if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("entries")))
                    subject = label->text();
                // The edit's answer comes and the table is read again while the question waits.
                rereadWhileAsked = QTest::qWaitFor(
                    [&] { return !reread.isEmpty() && !table()->rowsModel()->awaitingRows(); }, backstopMs);
                for (const auto &row : table()->selectedRows())
                    selectedWhenAnswered << row.getAttribute() + QLatin1Char('=') + row.getValue().value_or(QString());
                test::click(dialog, QStringLiteral("Yes"));
            },
            backstopMs);
        QVERIFY(pressInTableMenu(attribute, chosen.first(), QStringLiteral("Delete This Value"), chosen.mid(1)));
        QVERIFY2(askedBeforeTheAnswer, "the question came after the edit's answer: no race was run");
        QVERIFY2(rereadWhileAsked, "the table was not read again while the question waited");


        QStringList changed{QStringLiteral("+cn=%1,ou=Races|description: after").arg(cn),
                            QStringLiteral("-cn=%1,ou=Races|description: before").arg(cn)};
        for (const QString &value : chosen)
            changed << QStringLiteral("-cn=%1,ou=Races|%2: %3").arg(cn, attribute, value);
        changed.sort();
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines(bed.slapd())), changed, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(difference(before, directoryLines(bed.slapd())), changed);
        QCOMPARE(test::shownWindow<messagebox::ui::ErrorDialog>(), nullptr);

        QStringList selectedChosen;
        for (const QString &value : chosen)
            selectedChosen << attribute + QLatin1Char('=') + value;
        QCOMPARE(selectedWhenAnswered, selectedChosen);
        QCOMPARE(question, CopyCutDeleteConfirmDialog::deleteAttributeQuestion);
        QStringList named;
        for (const QString &value : chosen)
            named << attribute + QStringLiteral(": ") + value;
        QCOMPARE(subject, named.join(QLatin1Char('\n')) + QStringLiteral("\nEntry: ") + dn);
    }

    // A value typed into a new row, Enter, and Cancel in "Modifying Attribute" once the server
    // holds the value but long before its answer comes: the Cancel does not wait for that answer
    // (it ends the wait within a second); the user is told that no answer came, the log says
    // so, and the table, read again, shows the value the server stored, so that typing it again
    // does not add it twice.
    void cancelledWriteShowsWhatTheServerDid()
    {
        const QString dn = entryOf(QStringLiteral("cancelled"));
        QVERIFY(clickEntry(dn));
        log::LogListener *log = tabLog();
        QVERIFY(log);
        test::RecordingPane pane;
        log->addToTheListenerList(&pane);
        const auto detach = qScopeGuard([&] { log->removeFromTheListnerList(&pane); });
        const QSet<QString> before = directoryLines(bed.slapd());
        const QStringList added{QStringLiteral("+cn=cancelled,ou=Races|l: New")};

        QVERIFY(pressInTableMenu(QStringLiteral("l"), QStringLiteral("Here"), QStringLiteral("Add Another Value")));
        QVERIFY(QTest::qWaitFor([&] { return tableRow(QStringLiteral("l"), QString()) >= 0; }, backstopMs));
        // The answers are held long enough for the test to see the value stored and press
        // Cancel well before the answer reaches the program.
        relay->delayAnswers(5000, 5500);
        // Add Another Value opened the new row's editor itself.
        QTRY_VERIFY_WITH_TIMEOUT(table()->isEditing(), backstopMs);
        QVERIFY(typeIntoEditor(QStringLiteral("New")));
        EntryOperationWindow *window = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (window = test::shownWindow<EntryOperationWindow>()) != nullptr; },
                                backstopMs));
        QCOMPARE(window->windowTitle(), QStringLiteral("Modifying Attribute"));
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines(bed.slapd())), added, backstopMs);
        QVERIFY2(test::shownWindow<EntryOperationWindow>() == window, "the answer came before Cancel was pressed");
        // The warning that no answer came is read and closed with its OK, as the user does.
        QString told;
        test::whenShown<QMessageBox>(
            [&told](QMessageBox *box) {
                told = box->windowTitle() + QStringLiteral(": ") + box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            },
            backstopMs);
        QElapsedTimer sinceCancel;
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        sinceCancel.start();
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), backstopMs);
        QVERIFY2(sinceCancel.elapsed() < 4000,
                 qPrintable(QStringLiteral("told %1 ms after Cancel, not before the answer").arg(sinceCancel.elapsed())));
        relay->delayAnswers(0, 0);
        const QString unanswered = QStringLiteral("No answer came for the modify of ") + dn
                                   + QStringLiteral(": the server may or may not have carried it out.");
        QCOMPARE(told, QStringLiteral("Modifying Attribute: ") + unanswered);
        QTRY_VERIFY2_WITH_TIMEOUT(pane.text.contains(QStringLiteral("Error: ") + unanswered), qPrintable(pane.text),
                                  backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(QStringLiteral("l"), QStringLiteral("New")) >= 0 && quiet(), backstopMs);
        QCOMPARE(tableRow(QStringLiteral("l"), QString()), -1);
        QCOMPARE(difference(before, directoryLines(bed.slapd())), added);
    }

    // Edit chosen in the table's menu while the entry is read again after a write: the editor
    // opens on the chosen value once the values are in, instead of the command doing nothing.
    void editAskedWhileValuesAreReadOpensWhenTheyArrive()
    {
        const QString dn = entryOf(QStringLiteral("edit"));
        QVERIFY(clickEntry(dn));
        relay->delayAnswers(350, 600);
        QVERIFY(editDescription());
        QVERIFY(QTest::qWaitFor([&] { return table()->rowsModel()->awaitingRows(); }, backstopMs));
        QVERIFY(pressInTableMenu(QStringLiteral("l"), QStringLiteral("There"), QStringLiteral("Edit")));
        QVERIFY2(table()->rowsModel()->awaitingRows(), "the values came before Edit was pressed: no race was run");

        QLineEdit *editor = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (editor = openEditor()) != nullptr; }, backstopMs));
        QCOMPARE(editor->text(), QStringLiteral("There"));
        QVERIFY(!table()->rowsModel()->awaitingRows());
        const QModelIndex current = table()->currentIndex();
        QCOMPARE(table()->rowAt(current.row()).getAttribute(), QStringLiteral("l"));
        QCOMPARE(table()->rowAt(current.row()).getValue(), std::optional<QString>(QStringLiteral("There")));
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // Edit a value, Enter, and while its answer is on its way the user begins work on another
    // value of the entry: opens its editor from the menu, or adds a row with "Add Another
    // Value", and types at a person's pace. The table's own re-read after the write lands
    // meanwhile: the editor is still open with what was typed, the added row is still there,
    // and Enter writes it.
    void workBegunWhileAWriteIsOnItsWayIsKept_data()
    {
        QTest::addColumn<QString>("cn");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        // Whether the row's editor is opened only once the re-read is in.
        QTest::addColumn<bool>("typedAfterReread");
        QTest::addColumn<QStringList>("written");
        const auto edited = [](const char *cn) {
            return QStringList{QStringLiteral("+cn=%1,ou=Races|description: after").arg(QLatin1String(cn)),
                               QStringLiteral("-cn=%1,ou=Races|description: before").arg(QLatin1String(cn))};
        };
        QTest::newRow("Edit of another value") << QStringLiteral("begun") << QStringLiteral("Edit")
                                               << QStringLiteral("l") << QStringLiteral("There") << false
                                               << edited("begun") + QStringList{QStringLiteral("+cn=begun,ou=Races|l: Typed by hand"),
                                                                                QStringLiteral("-cn=begun,ou=Races|l: There")};
        QTest::newRow("Add Another Value, typed into") << QStringLiteral("added") << QStringLiteral("Add Another Value")
                                                       << QStringLiteral("l") << QStringLiteral("Here") << false
                                                       << edited("added") + QStringList{QStringLiteral("+cn=added,ou=Races|l: Typed by hand")};
        QTest::newRow("Add Another Value, typed after the re-read")
            << QStringLiteral("addedlater") << QStringLiteral("Add Another Value") << QStringLiteral("l") << QStringLiteral("Here") << true
            << edited("addedlater") + QStringList{QStringLiteral("+cn=addedlater,ou=Races|l: Typed by hand")};
        // The value being written, opened again while its answer is on its way: the editor
        // stays on the value the write made of it, and its Enter replaces that one.
        QTest::newRow("Edit of the value being written")
            << QStringLiteral("again") << QStringLiteral("Edit") << QStringLiteral("description") << QStringLiteral("before") << false
            << QStringList{QStringLiteral("+cn=again,ou=Races|description: Typed by hand"),
                           QStringLiteral("-cn=again,ou=Races|description: before")};
    }
    void workBegunWhileAWriteIsOnItsWayIsKept()
    {
        QFETCH(QString, cn);
        QFETCH(QString, caption);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(bool, typedAfterReread);
        QFETCH(QStringList, written);
        const QString dn = entryOf(cn);
        QVERIFY(clickEntry(dn));
        const QSet<QString> before = directoryLines(bed.slapd());
        const QString typed = QStringLiteral("Typed by hand");

        relay->delayAnswers(350, 600);
        // The re-read's course: awaited once it starts, in once its rows are set.
        bool rereadStarted = false;
        bool rereadIn = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (table()->rowsModel()->awaitingRows())
                rereadStarted = true;
            else if (rereadStarted && !view->runningEntryRead())
                rereadIn = true;
        });
        watch.start(5);
        QVERIFY(editDescription());
        QVERIFY(pressInTableMenu(attribute, value, caption));
        QVERIFY2(!rereadIn, "the re-read was in before the command was chosen: no race was run");
        if (caption != QLatin1String("Edit")) {
            QVERIFY(QTest::qWaitFor([&] { return tableRow(QStringLiteral("l"), QString()) >= 0; }, backstopMs));
            if (typedAfterReread) {
                QVERIFY(QTest::qWaitFor([&] { return rereadIn; }, backstopMs));
                QVERIFY2(tableRow(QStringLiteral("l"), QString()) >= 0, "the added row went with the re-read");
            }
            QTest::keyClick(table(), Qt::Key_Return);
        }
        QPointer<QLineEdit> editor;
        QVERIFY(QTest::qWaitFor(
            [&] {
                editor = openEditor();
                return !editor.isNull();
            },
            backstopMs));
        editor->selectAll();
        // A person's pace: the re-read lands while the keys come.
        for (const QChar c : typed) {
            QVERIFY2(editor, "the editor was closed while the user typed");
            QTest::keyClick(editor, c.toLatin1());
            QTest::qWait(60);
        }
        QVERIFY(QTest::qWaitFor([&] { return rereadIn; }, backstopMs));
        QVERIFY2(editor && editor->isVisible(), "the re-read closed the editor");
        QCOMPARE(editor->text(), typed);
        QCOMPARE(openEditor(), editor.data());
        QTest::keyClick(editor, Qt::Key_Return);

        QStringList changed = written;
        changed.sort();
        QTRY_COMPARE_WITH_TIMEOUT(difference(before, directoryLines(bed.slapd())), changed, backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(quiet(), backstopMs);
        QCOMPARE(difference(before, directoryLines(bed.slapd())), changed);
        QCOMPARE(test::shownWindow<messagebox::ui::ErrorDialog>(), nullptr);
        // The table shows what the server holds, without the row added for the value.
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(attribute, typed) >= 0, backstopMs);
        QCOMPARE(tableRow(QStringLiteral("l"), QString()), -1);
    }

    // The connection is lost (the relay closes it, as a firewall drops an idle one), the user
    // clicks an entry, its read fails and the prompt's Reconnect makes a new session: the
    // table shows that entry's values without another click.
    void reconnectShowsTheSelectedEntry()
    {
        QVERIFY(clickEntry(entryOf(QStringLiteral("value"))));
        const QString dn = entryOf(QStringLiteral("reconnect"));
        const auto before = bed.browser()->getConn();
        relay->reset();
        int prompts = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&prompts] {
            for (auto *prompt : test::shownWindows<messagebox::ui::ReconnectDialog>()) {
                if (prompt->property("answered").toBool())
                    continue;
                prompt->setProperty("answered", true);
                ++prompts;
                QPushButton *button = test::pushButtonWithText(prompt, QStringLiteral("Reconnect"));
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            }
        });
        answer.start(10);
        const QModelIndex at = model()->findDn(dn);
        QVERIFY(at.isValid());
        tree()->scrollTo(at);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(at).center());
        QTRY_VERIFY_WITH_TIMEOUT(prompts == 1 && bed.browser()->getConn() && bed.browser()->getConn() != before,
                                 backstopMs);
        QTRY_VERIFY_WITH_TIMEOUT(tableRow(QStringLiteral("l"), QStringLiteral("There")) >= 0, backstopMs);
        QCOMPARE(table()->entryDn(), dn);
        QCOMPARE(view->tableEntryDn(), dn);
        QCOMPARE(prompts, 1);
    }
};

QTEST_MAIN(tst_AttributeTableRaces)
#include "tst_AttributeTableRaces.moc"
