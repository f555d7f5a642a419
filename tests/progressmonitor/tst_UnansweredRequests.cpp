// test-labels: gui ldap
// What a subtree delete, copy and move tell when the server's answer to one of their requests
// never comes: a relay between the tab and slapd passes each request to the server (which
// carries it out) and holds the answer to the second delete, add or rename, or closes the
// connection there. With the answer held either the user presses Cancel in the progress window,
// on a session with the program's own two-minute silence bound, and the summary comes within
// seconds of the Cancel, not at the bound; or nobody cancels and a short bound ends the wait.
// With the connection closed the job ends by itself. Either way a summary comes, counts only
// what the server confirmed, names each request left unanswered and the lost connection, and
// the directory read back holds exactly the counted and the named ones.
#include "AttributeTableDriver.h"
#include "DialogDriver.h"
#include "DirectoryTestBed.h"
#include "EntryTreeDriver.h"
#include "LdapRelay.h"
#include "MembershipRows.h"
#include "ReadBack.h"

#include "browser/ui/AttributeTable.h"
#include "browser/ui/BrowserCommands.h"
#include "browser/ui/EntryTreeMenu.h"
#include "browser/ui/EntryTreeModel.h"
#include "browser/ui/OmbrelBrowserView.h"
#include "groups/ui/GroupMemberShipDialog.h"
#include "groups/ui/GroupMemberShipTabItem.h"
#include "groups/ui/MembershipTable.h"
#include "ldap/LDAPConnection.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "shell/ui/OmbrelMainAppWindow.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace ombrel;
using browser::ui::OmbrelBrowserView;
using messagebox::ui::CopyCutDeleteConfirmDialog;
using progressmonitor::EntryOperationWindow;
using singletons::ReadWriteFileSingleton;
using test::SlapdFixture;

namespace {

const QString base = SlapdFixture::baseDn();
constexpr int kRows = 9;
// The session's bound on a server that sends nothing (what a definition's time-out sets), for
// the rows where nobody cancels.
constexpr int kSilenceMs = 1500;
// The bound the program gives a session whose definition has no time-out; a Cancel must not
// wait for it.
constexpr int kDefaultSilenceMs = 120 * 1000;
// How long after Cancel the summary may come at the most: a backstop far above the second the
// program takes, far below the bound.
constexpr qint64 kCancelBackstopMs = 20000;

QString source(int row)
{
    return QStringLiteral("ou=S%1,").arg(row) + base;
}

QString target(int row)
{
    return QStringLiteral("ou=T%1,").arg(row) + base;
}

constexpr int kSingleRows = 6;

// The group whose members the membership row changes; each single row's entry is a member.
QString crew()
{
    return QStringLiteral("cn=crew,ou=U,") + base;
}

QString single(int row)
{
    return QStringLiteral("cn=w%1,ou=U,").arg(row) + base;
}

QByteArray data()
{
    QByteArray ldif = SlapdFixture::baseEntry();
    for (int row = 0; row < kRows; ++row) {
        ldif += SlapdFixture::organizationalUnits({QByteArray("S") + QByteArray::number(row),
                                                   QByteArray("T") + QByteArray::number(row)});
        ldif += SlapdFixture::devices({"e1", "e2", "e3"}, source(row).toUtf8());
    }
    // The entries of the single writes: one per row, each with a value to edit.
    ldif += SlapdFixture::organizationalUnits({"U"});
    for (int row = 0; row < kSingleRows; ++row)
        ldif += "dn: " + single(row).toUtf8() + "\nobjectClass: device\ncn: w" + QByteArray::number(row)
                + "\ndescription: before\n\n";
    ldif += "dn: " + crew().toUtf8() + "\nobjectClass: groupOfNames\ncn: crew\n";
    for (int row = 0; row < kSingleRows; ++row)
        ldif += "member: " + single(row).toUtf8() + "\n";
    ldif += "\n";
    return ldif;
}

enum class Command { Delete, Copy, Move };
enum class Fault { HeldThenCancel, HeldNoCancel, Reset, TabClosed };
enum class SingleWrite { Rename, ValueEdit, MemberRemove };

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(SingleWrite)

class tst_UnansweredRequests : public QObject, public test::EntryTreeDriver
{
    Q_OBJECT

    test::DirectoryTestBed bed;
    std::unique_ptr<test::LdapRelay> relay;
    OmbrelBrowserView *view = nullptr;
    QTimer answering;

    OmbrelBrowserView *drivenView() const override { return view; }

    bool operationsRunning() const { return !test::shownWindows<EntryOperationWindow>().isEmpty(); }

    QSet<QString> onServer(const QString &dn)
    {
        const QStringList dns = test::entryDns(bed.slapd(), dn, QStringLiteral("sub"));
        return QSet<QString>(dns.cbegin(), dns.cend());
    }

    // The tree's context menu on what is selected, and its item with the caption clicked.
    void menuItem(const QString &caption)
    {
        QTest::keyClick(view->entryTree(), Qt::Key_Menu);
        QMenu *menu = view->entryTreeMenu();
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
        QAction *chosen = browser::ui::EntryTreeMenu::item(menu, caption);
        QVERIFY2(chosen && chosen->isEnabled(), qPrintable(caption));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    }

    void controlClick(const QString &dn)
    {
        QTreeView *tree = view->entryTree();
        const QModelIndex at = item(dn);
        QVERIFY2(at.isValid(), qPrintable(dn));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(at).center());
    }

    // A tab of its own on a session through the relay (the relay's reset closes it). For a
    // Cancel, the definition has no time-out and the session the program's default bound.
    void openRelayedTab(const QString &name, Fault fault)
    {
        const bool cancelled = fault == Fault::HeldThenCancel;
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(relay->host(), relay->port());
        session->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
        session->setReplySilenceLimit(cancelled ? kDefaultSilenceMs : kSilenceMs);
        auto definition = bed.administratorDefinition(name);
        if (cancelled)
            definition->setTimeout(QStringLiteral("0"));
        view = bed.openTab(definition, session);
    }

    // Presses Cancel in the progress window while the relay holds the answer.
    void cancelWhileHeld(QElapsedTimer &sinceCancel)
    {
        QTRY_VERIFY_WITH_TIMEOUT(relay->holding(), 30000);
        EntryOperationWindow *window = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((window = test::shownWindow<EntryOperationWindow>()) != nullptr, 30000);
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        sinceCancel.start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        options.data = data();
        options.onlineData.clear();
        QVERIFY2(bed.startInKeyStoreHome(&error, options), qPrintable(error));
        browser::ui::registerBrowserCommands();
        relay = std::make_unique<test::LdapRelay>(bed.slapd().host(), bed.slapd().port());
        QVERIFY2(relay->start(&error), qPrintable(error));
        connect(&answering, &QTimer::timeout, this, [] {
            if (auto *dialog = test::shownWindow<CopyCutDeleteConfirmDialog>())
                test::click(dialog, QStringLiteral("Yes"));
        });
        answering.start(5);
        ReadWriteFileSingleton::preferences().confirmDelete = true;
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 60000);
        relay->reset();
    }
    void cleanupTestCase()
    {
        answering.stop();
        progressmonitor::TreeOperations::clear();
        bed.finish();
    }

    void theSummaryNamesWhatTheServerLeftUnanswered_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("delete, answer held, Cancel") << Command::Delete << Fault::HeldThenCancel;
        QTest::newRow("delete, answer held, no Cancel") << Command::Delete << Fault::HeldNoCancel;
        QTest::newRow("delete, connection reset") << Command::Delete << Fault::Reset;
        QTest::newRow("copy, answer held, Cancel") << Command::Copy << Fault::HeldThenCancel;
        QTest::newRow("copy, answer held, no Cancel") << Command::Copy << Fault::HeldNoCancel;
        QTest::newRow("copy, connection reset") << Command::Copy << Fault::Reset;
        QTest::newRow("move, answer held, Cancel") << Command::Move << Fault::HeldThenCancel;
        QTest::newRow("move, answer held, no Cancel") << Command::Move << Fault::HeldNoCancel;
        QTest::newRow("move, connection reset") << Command::Move << Fault::Reset;
    }
    void theSummaryNamesWhatTheServerLeftUnanswered()
    {
        QFETCH(Command, command);
        QFETCH(Fault, fault);
        static int row = 0;
        QVERIFY(row < kRows);
        const QString src = source(row);
        const QString dst = target(row);
        ++row;

        openRelayedTab(QStringLiteral("Row%1").arg(row), fault);
        QVERIFY(view);
        expand(src);
        bed.interaction().clear();

        // The first answer of the command's kind passes; the second is held, or the connection
        // is closed where it would come.
        const int answerTag = command == Command::Delete ? 0x6b : command == Command::Copy ? 0x69 : 0x6d;
        relay->stopInsideReplyAfter(answerTag, 1, fault == Fault::Reset);
        QString heading;
        switch (command) {
        case Command::Delete:
            heading = QStringLiteral("Delete Entry");
            click(src);
            QTest::keyClick(view->entryTree(), Qt::Key_Delete);
            break;
        case Command::Copy:
            heading = QStringLiteral("Copy Entry");
            click(src);
            menuItem(QStringLiteral("&Copy"));
            click(dst);
            menuItem(QStringLiteral("Paste"));
            break;
        case Command::Move:
            heading = QStringLiteral("Move Entry");
            click("cn=e1," + src);
            controlClick("cn=e2," + src);
            QCOMPARE(selectedDns().size(), 2);
            menuItem(QStringLiteral("Cut"));
            click(dst);
            menuItem(QStringLiteral("Paste"));
            break;
        }
        QElapsedTimer sinceCancel;
        if (fault == Fault::HeldThenCancel) {
            // The Cancel comes while the answer is held: it always meets a request in flight.
            cancelWhileHeld(sinceCancel);
        } else if (fault == Fault::HeldNoCancel) {
            // Nobody cancels: the silence bound alone ends each wait.
            QTRY_VERIFY_WITH_TIMEOUT(relay->holding(), 30000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(relay->cut(), 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 60000);
        // The operation's last word: its summary, or the report of the failure that ended it.
        const QString errorHeading = command == Command::Delete ? heading
                                     : command == Command::Copy ? QStringLiteral("Error occured while copying entry(es)")
                                                                : QStringLiteral("Error occured while moving entry(es)");
        const auto summary = [&]() -> QString {
            for (const QString &note : bed.interaction().told()) {
                if (note.startsWith(heading + ": ") || note.startsWith(errorHeading + ": "))
                    return note;
            }
            return {};
        };
        QTRY_VERIFY_WITH_TIMEOUT(!summary().isEmpty(), 30000);
        const QString told = summary();
        if (sinceCancel.isValid())
            QVERIFY2(sinceCancel.elapsed() < kCancelBackstopMs,
                     qPrintable(QStringLiteral("the summary came %1 ms after Cancel").arg(sinceCancel.elapsed())));
        relay->reset();

        // What the server did, read back past the relay.
        QSet<QString> done;
        if (command == Command::Delete) {
            for (const QString &dn : {src, "cn=e1," + src, "cn=e2," + src, "cn=e3," + src})
                done.insert(dn);
            done -= onServer(src);
        } else {
            done = onServer(dst);
            done.remove(dst);
        }

        // The requests named as unanswered, in the words of the summary.
        static const QRegularExpression named(
            QStringLiteral("\nNo answer came for the (?:delete|add|move) of ([^\n]*?)(?: to ([^\n]*))?: the server "
                           "may or may not have carried it out\\."));
        QStringList unanswered;
        QString lines;
        for (auto it = named.globalMatch(told); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            unanswered.append(m.captured(2).isEmpty() ? m.captured(1) : m.captured(2));
            lines += m.captured(0);
        }
        QVERIFY2(!unanswered.isEmpty(), qPrintable(told));
        const QString lost = QStringLiteral("\nThe connection to %1:%2 was lost.").arg(relay->host()).arg(relay->port());
        if (fault == Fault::Reset)
            lines += lost;
        // A failure report shows the failure's full text after its message.
        const bool failureReport = command != Command::Delete && fault != Fault::HeldThenCancel;
        QVERIFY2(failureReport || told.endsWith(lines), qPrintable(told));
        QCOMPARE(told.contains(lost), fault == Fault::Reset);

        // While it holds an answer the relay still passes every request: the server carried out
        // each one left unanswered. A closed connection may have lost a request on its way.
        if (fault != Fault::Reset) {
            for (const QString &dn : std::as_const(unanswered))
                QVERIFY2(done.contains(dn), qPrintable(dn + " | " + told));
        }
        // Whatever the server did is counted or named; the count is of the others.
        const int confirmed = int((done - QSet<QString>(unanswered.cbegin(), unanswered.cend())).size());
        QVERIFY2(confirmed >= 1, qPrintable(told));
        QString expected;
        switch (command) {
        case Command::Delete:
            expected = QStringLiteral("Delete Entry: 0 of 1 selected entries deleted (%1 entries in all)%2")
                           .arg(confirmed)
                           .arg(fault == Fault::HeldThenCancel ? QStringLiteral("; the operation was cancelled.")
                                                               : QStringLiteral("."));
            break;
        case Command::Copy:
            expected = failureReport ? QStringLiteral("\n%1 of 4 entries copied").arg(confirmed)
                                             : QStringLiteral("Copy Entry: %1 of 4 entries copied; the copy was cancelled.")
                                                   .arg(confirmed);
            break;
        case Command::Move:
            expected = failureReport ? QStringLiteral("\n%1 of 2 entries moved").arg(confirmed)
                                             : QStringLiteral("Move Entry: %1 of 2 entries moved; the move was cancelled.")
                                                   .arg(confirmed);
            break;
        }
        expected += lines;
        if (failureReport) {
            // The failure that ended the run is reported with the counts and the names.
            QVERIFY2(told.startsWith(errorHeading + ": Error Occured while "), qPrintable(told));
            QVERIFY2(told.contains(expected + "\n"), qPrintable(told));
        } else {
            QCOMPARE(told, expected);
        }
    }

    // A rename (F2 in the tree) and a value edited in the attribute table are single requests:
    // when the server carried one out and its answer never comes (held, then Cancel on the
    // progress window; or the connection closed where it would come, by the server's side or by
    // the user closing the tab), the user is told that no answer came, what the server may have
    // done and what became of the connection, not a failure and not nothing.
    void aSingleWriteLeftUnansweredIsToldAsSuch_data()
    {
        QTest::addColumn<SingleWrite>("write");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("F2 rename, answer held, Cancel") << SingleWrite::Rename << Fault::HeldThenCancel;
        QTest::newRow("F2 rename, connection reset") << SingleWrite::Rename << Fault::Reset;
        QTest::newRow("table value edit, answer held, Cancel") << SingleWrite::ValueEdit << Fault::HeldThenCancel;
        QTest::newRow("table value edit, connection reset") << SingleWrite::ValueEdit << Fault::Reset;
        QTest::newRow("F2 rename, answer held, tab closed") << SingleWrite::Rename << Fault::TabClosed;
        QTest::newRow("member remove, View/Edit Members, answer held, Cancel")
            << SingleWrite::MemberRemove << Fault::HeldThenCancel;
    }
    void aSingleWriteLeftUnansweredIsToldAsSuch()
    {
        QFETCH(SingleWrite, write);
        QFETCH(Fault, fault);
        static int row = 0;
        QVERIFY(row < kSingleRows);
        const QString dn = single(row);
        const QString renamed = QStringLiteral("cn=renamed%1,ou=U,").arg(row) + base;
        ++row;
        openRelayedTab(QStringLiteral("Single%1").arg(row), fault);
        QVERIFY(view);
        expand(QStringLiteral("ou=U,") + base);
        click(write == SingleWrite::MemberRemove ? crew() : dn);
        bed.interaction().clear();

        QString heading;
        QString request;
        if (write == SingleWrite::MemberRemove) {
            // The member's Delete link in View/Edit Members of the group.
            heading = QStringLiteral("Group Administration");
            request = QStringLiteral("the membership change of ") + dn + QStringLiteral(" in ") + crew();
            relay->stopInsideReplyAfter(0x67, 0, fault == Fault::Reset);
            menuItem(QStringLiteral("View/Edit Members"));
            QVERIFY(test::clickActionOfRow(
                [] {
                    auto *dialog = test::shownWindow<groups::ui::GroupMemberShipDialog>();
                    return dialog ? dialog->tabItem()->table() : nullptr;
                },
                dn));
        } else if (write == SingleWrite::Rename) {
            heading = QStringLiteral("Rename Entry");
            request = QStringLiteral("the rename of ") + dn + QStringLiteral(" to ") + renamed;
            relay->stopInsideReplyAfter(0x6d, 0, fault == Fault::Reset);
            QTreeView *tree = view->entryTree();
            QTest::keyClick(tree, Qt::Key_F2);
            QLineEdit *editor = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>())
                        if (e->isVisibleTo(tree))
                            editor = e;
                    return editor != nullptr;
                },
                20000));
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, renamed.section(QLatin1Char(','), 0, 0));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            heading = QStringLiteral("Modifying Attribute");
            request = QStringLiteral("the modify of ") + dn;
            browser::ui::AttributeTableView *table = view->attributeTable();
            int at = -1;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    at = -1;
                    for (int r = 0; r < table->model()->rowCount(); ++r) {
                        if (table->rowAt(r).getAttribute() == QLatin1String("description"))
                            at = r;
                    }
                    return at >= 0;
                }(),
                20000);
            relay->stopInsideReplyAfter(0x67, 0, fault == Fault::Reset);
            const QModelIndex value = table->model()->index(at, 1);
            table->scrollTo(value);
            QTRY_VERIFY_WITH_TIMEOUT(table->isVisible() && !table->visualRect(value).isEmpty(), 20000);
            const QPoint cell = table->visualRect(value).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
            QTRY_VERIFY2_WITH_TIMEOUT(!table->viewport()->findChildren<QLineEdit *>().isEmpty(),
                                      qPrintable(QString::number(table->selectedViewRows().size())), 20000);
            QVERIFY(test::AttributeTableDriver::typeIntoEditor(table->viewport(), QStringLiteral("after")));
        }
        QElapsedTimer sinceCancel;
        if (fault == Fault::HeldThenCancel) {
            cancelWhileHeld(sinceCancel);
        } else if (fault == Fault::TabClosed) {
            // The user closes the connection's tab with its close button while the answer is
            // held: the program closes the session under the request.
            QTRY_VERIFY_WITH_TIMEOUT(relay->holding(), 30000);
            QTabWidget *tabs = bed.mainWindow().tabFolder();
            int index = -1;
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(view))
                    index = i;
            }
            QVERIFY(index >= 0);
            QWidget *const tab = tabs->widget(index);
            QWidget *close = tabs->tabBar()->tabButton(index, QTabBar::RightSide);
            QVERIFY(close && close->isVisible());
            QTest::mouseClick(close, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(tabs->indexOf(tab) < 0, 20000);
            view = nullptr;
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(relay->cut(), 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!operationsRunning(), 60000);
        const auto told = [&]() -> QString {
            for (const QString &note : bed.interaction().told()) {
                if (note.startsWith(heading + ": "))
                    return note;
            }
            return {};
        };
        QTRY_VERIFY2_WITH_TIMEOUT(!told().isEmpty(), qPrintable(bed.interaction().told().join(" | ")), 30000);
        if (sinceCancel.isValid())
            QVERIFY2(sinceCancel.elapsed() < kCancelBackstopMs,
                     qPrintable(QStringLiteral("told %1 ms after Cancel").arg(sinceCancel.elapsed())));
        QString expected = heading + QStringLiteral(": No answer came for ") + request
                           + QStringLiteral(": the server may or may not have carried it out.");
        if (fault == Fault::Reset)
            expected += QStringLiteral(" The connection to %1:%2 was lost.").arg(relay->host()).arg(relay->port());
        if (fault == Fault::TabClosed)
            expected += QStringLiteral(" The connection to %1:%2 was closed by the program.")
                            .arg(relay->host())
                            .arg(relay->port());
        QCOMPARE(told(), expected);
        // Nothing else was told as a failure of the write.
        for (const QString &note : bed.interaction().told())
            QVERIFY2(!note.startsWith(QLatin1String("Error occured")), qPrintable(note));
        relay->reset();

        // The relay passed the request: the server carried it out.
        if (write == SingleWrite::MemberRemove) {
            if (auto *dialog = test::shownWindow<groups::ui::GroupMemberShipDialog>())
                dialog->close();
            const QByteArray group = bed.slapd().ldapsearch({"-b", crew(), "-s", "base", "member"}).out;
            QVERIFY2(!group.contains("member: " + dn.toUtf8() + "\n"), group.constData());
            QVERIFY2(group.contains("member: " + single(0).toUtf8() + "\n"), group.constData());
        } else if (write == SingleWrite::Rename) {
            QCOMPARE(onServer(QStringLiteral("ou=U,") + base).contains(renamed), true);
            QCOMPARE(onServer(QStringLiteral("ou=U,") + base).contains(dn), false);
        } else {
            QVERIFY(bed.slapd().ldapsearch({"-b", dn, "-s", "base", "description"}).out.contains("description: after\n"));
        }
    }
};

QTEST_MAIN(tst_UnansweredRequests)
#include "tst_UnansweredRequests.moc"
