// test-labels: gui ldap
// The window of the entry operations and the tree commands of a connection tab, driven on the
// offscreen platform against a real slapd: the window's shape and texts, Cancel, the
// delete confirmation, what copy, cut and paste remember, and the password reset's refusals.
#include "DialogDriver.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "DirectoryTestBed.h"

#include "ldap/LDAPConnection.h"
#include "messagebox/ui/CopyCutDeleteConfirmDialog.h"
#include "preferences/Preferences.h"
#include "progressmonitor/EntryTreePort.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "progressmonitor/ui/TreeOperations.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPException;
using ombrel::test::SlapdFixture;

namespace {

const QString kBase = QStringLiteral("dc=example,dc=com");

// Stands in for the tree view and keeps only what the tests check: which DNs were to be read again
// and which were taken out. It reports every entry as collapsed and drops the other calls.
class NullTree : public EntryTreePort
{
public:
    bool isExpanded(const QString &) override { return false; }
    void appendChild(const QString &, const ombrel::util::misc::LdapItem &) override {}
    void markForReload(const QString &dn, bool) override { reloaded.append(dn); }
    void removeItem(const QString &dn) override { removed.append(dn); }
    void selectItems(const QStringList &) override {}
    void showEntry(const QString &) override {}
    QStringList reloaded;
    QStringList removed;
};

// Whether the entry exists, read through the session.
constexpr auto exists = &ombrel::test::entryExists;

// Builds the LDIF record of one organizational unit. For "ou=Shape,dc=example,dc=com" the part
// before the first comma is "ou=Shape" and the text after its "=" is "Shape", which becomes the ou
// value. The blank line at the end closes the record, so several results can be joined into one
// ldapadd input. The first part of the DN must not contain an escaped comma.
QByteArray ou(const QString &dn)
{
    return "dn: " + dn.toUtf8() + "\nobjectClass: organizationalUnit\nou: " + dn.section(',', 0, 0).section('=', 1).toUtf8()
           + "\n\n";
}

// Waits until the window has gone (closed and deleted).
bool gone(const QPointer<EntryOperationWindow> &window)
{
    // The QPointer becomes null when the window is destroyed. The wait has to run the event loop,
    // since closing and deferred deletion happen there; after 20 s it gives up and returns false.
    return QTest::qWaitFor([&] { return window.isNull(); }, 20000);
}

} // namespace

// Drives TreeOperations and EntryOperationWindow the way a connection tab does, with tab()
// building the tab's data around one administrator session. Effects are checked on the server
// through that session, and in the texts collected by `logged` and the scripted interaction. What
// was copied or cut lives in TreeOperations itself and not in a tab, so init() clears it, along
// with the recorded texts. The directory is not reset between tests, which is why each one works
// on entries with names of its own.
class tst_EntryOperationWindow : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome home;
    SlapdFixture slapd;
    // The administrator session shared by every tab from tab() and by the checks of whether an
    // entry exists.
    std::shared_ptr<LDAPConnection> conn;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;
    QStringList logged;

    // Two calls give two separate tabs on the same session and connection name, so a paste between
    // them is a paste within one connection. A test that needs another connection changes the
    // target of its own copy.
    TreeOperations::TreeTab tab(QList<TreeOperations::Selected> selection, std::shared_ptr<EntryTreePort> tree = {})
    {
        TreeOperations::TreeTab t;
        t.target.session = conn;
        t.target.hostName = conn->getHost();
        t.target.port = conn->getPort();
        t.target.connectionName = QStringLiteral("Test Server");
        t.target.prefix = [] { return QStringLiteral(""); };
        // A published text can hold several lines. It is split, without the empty ones, so that
        // `logged` has one item per message.
        t.target.publish = [this](const QString &text) { logged.append(text.split('\n', Qt::SkipEmptyParts)); };
        t.tree = tree ? tree : std::make_shared<NullTree>();
        t.services = DirectoryServices::overLdap(conn);
        t.selection = std::move(selection);
        return t;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        SlapdFixture::Options options;
        // The 1500 entries under ou=Bulk keep a delete busy long enough for the cancel test to
        // stop it before it gets to the root.
        options.data = SlapdFixture::largeTree(1500, QStringLiteral("Bulk"));
        // If slapd cannot be started the whole class is skipped, not failed.
        if (!slapd.start(options, &error))
            QSKIP(qPrintable(error));
        conn = ombrel::test::administratorSession(slapd);
        interaction = ombrel::test::ScriptedInteraction::install();
    }
    void cleanupTestCase() { ombrel::test::ScriptedInteraction::uninstall(); }
    // The clipboard of TreeOperations and the preferences are shared by the whole process. Without
    // this reset a cut, or a confirmation that one test switched off, would carry over into the
    // next.
    void init()
    {
        interaction->clear();
        logged.clear();
        TreeOperations::clear();
        ombrel::singletons::ReadWriteFileSingleton::preferences().confirmDelete = true;
        ombrel::singletons::ReadWriteFileSingleton::preferences().confirmMove = true;
    }

    void windowShowsTheOperationAndClosesAtItsEnd()
    {
        QVERIFY(slapd.ldapadd(ou("ou=Shape," + kBase)).exitCode == 0);
        auto job = std::make_shared<LdapDeleteEntryProgress>(tab({}).target, LdapDeleteEntryProgress::defaultTexts(),
                                                             QStringList{"ou=Shape," + kBase}, nullptr);
        // Held in a QPointer because the window deletes itself at the end of the job, and gone()
        // needs to notice that.
        QPointer<EntryOperationWindow> window = EntryOperationWindow::start(nullptr, job);
        QCOMPARE(window->windowTitle(), QStringLiteral("Delete Entry"));
        QCOMPARE(window->size(), QSize(480, 173));
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(window->messageLabel()->text(), QStringLiteral("Delete Operation in progress, please wait..."));
        QCOMPARE(window->cancelButton()->text(), QStringLiteral("   Cancel   "));
        QCOMPARE(window->progressBar()->maximum(), 2);  // one entry: the bar stands at 1 of 2
        QVERIFY(gone(window));
        // Compared after the window has gone, when the job is over and its text has been
        // published.
        QCOMPARE(logged, QStringList{"Deleted Entry: ou=Shape," + kBase});
    }

    void cancelClosesAtOnceAndStopsTheWalk()
    {
        auto tree = std::make_shared<NullTree>();
        const QString bulk = QStringLiteral("ou=Bulk,") + kBase;
        auto job = std::make_shared<LdapDeleteEntryProgress>(tab({}, tree).target, LdapDeleteEntryProgress::defaultTexts(),
                                                             QStringList{bulk}, tree);
        QPointer<EntryOperationWindow> window = EntryOperationWindow::start(nullptr, job);
        // Fetched before the click: the window may be gone right after it, and the run is still
        // needed to wait for the worker.
        auto run = window->run();
        QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
        // Deleted already or only hidden, both are right. What matters is that the user no longer
        // sees the window while the worker is still stopping.
        QVERIFY(!window || !window->isVisible());  // gone at once, not when the worker stops
        QCOMPARE(run->wait(), JobRun::Outcome::Cancelled);
        // Children are deleted before their parent, so an entry that still exists here shows that
        // the walk did not finish. It is read only after wait(), when the worker can no longer
        // change anything.
        QVERIFY(exists(*conn, bulk));  // the walk stopped before the root
        // The entry stays: its own level is read again, its parent's is left as it is.
        QCOMPARE(tree->reloaded, QStringList{bulk});
        QVERIFY(tree->removed.isEmpty());
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
    }
    void deleteAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        // Gives ou=AskYes and ou=AskNo. The second one stays in the directory, so a shared name
        // would make the rows depend on their order.
        const QString dn = QStringLiteral("ou=Ask%1,").arg(answer) + kBase;
        QVERIFY(slapd.ldapadd(ou(dn)).exitCode == 0);
        QString question;
        // Set up before the command, because the command does not return until the confirmation is
        // answered. The text of all labels is joined, so the check does not depend on which label
        // holds the question.
        ombrel::test::whenShown<ombrel::messagebox::ui::CopyCutDeleteConfirmDialog>([&](auto *dialog) {
            const auto labels = dialog->template findChildren<QLabel *>();
            for (QLabel *l : labels)
                question += l->text();
            ombrel::test::click(dialog, answer);
        });
        QPointer<EntryOperationWindow> window = TreeOperations::deleteTreeOperation(tab({{dn, kBase}}));
        QVERIFY(question.contains(QStringLiteral("Are you sure you want to delete the selected entry(ies) and all its contents? ")));
        // With "No" the command returns null and no window opens.
        QCOMPARE(bool(window), deleted);
        if (window)
            QVERIFY(gone(window));
        QCOMPARE(exists(*conn, dn), !deleted);
        // The connection name is remembered for both answers, so also when nothing was deleted.
        QCOMPARE(TreeOperations::copyFromConnectionName(), QStringLiteral("Test Server"));
    }

    void deleteWithoutConfirmationStartsAtOnce()
    {
        ombrel::singletons::ReadWriteFileSingleton::preferences().confirmDelete = false;
        const QString dn = QStringLiteral("ou=NoAsk,") + kBase;
        QVERIFY(slapd.ldapadd(ou(dn)).exitCode == 0);
        // Nothing is set up to answer a dialog here; a confirmation that came up in spite of the
        // preference would leave the command waiting.
        QPointer<EntryOperationWindow> window = TreeOperations::deleteTreeOperation(tab({{dn, kBase}}));
        QVERIFY(window);
        QVERIFY(gone(window));
        QVERIFY(!exists(*conn, dn));
    }

    void cutPastePasteMovesOnce()
    {
        const QString from = QStringLiteral("ou=CutMe,") + kBase;
        QVERIFY(slapd.ldapadd(ou(from) + ou("ou=Dest1," + kBase) + ou("ou=Dest2," + kBase)).exitCode == 0);
        TreeOperations::cutFromTreeOperation(tab({{from, kBase}}));
        QCOMPARE(TreeOperations::latestOperation(), QStringLiteral("CUT"));
        // A paste after a cut runs as a move, as the window title shows. It asks nothing, although
        // init() has switched the move confirmation on.
        QPointer<EntryOperationWindow> first = TreeOperations::pasteFromTreeOperation(tab({{"ou=Dest1," + kBase, kBase}}));
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Move Entry"));
        QVERIFY(gone(first));
        // The first paste used the cut up: the second returns no window, and nothing arrives under
        // ou=Dest2.
        QVERIFY(!TreeOperations::pasteFromTreeOperation(tab({{"ou=Dest2," + kBase, kBase}})));
        QVERIFY(exists(*conn, "ou=CutMe,ou=Dest1," + kBase));
        QVERIFY(!exists(*conn, from));
        QVERIFY(!exists(*conn, "ou=CutMe,ou=Dest2," + kBase));
    }

    void copyPastePasteCopiesTwice()
    {
        const QString from = QStringLiteral("ou=CopyMe,") + kBase;
        QVERIFY(slapd.ldapadd(ou(from) + ou("ou=C1," + kBase) + ou("ou=C2," + kBase)).exitCode == 0);
        TreeOperations::copyFromTreeOperation(tab({{from, kBase}}));
        // A copy leaves the operation name empty; only a cut sets "CUT". The paste therefore
        // leaves the source in place and can be repeated.
        QCOMPARE(TreeOperations::latestOperation(), QString());
        for (const char *target : {"ou=C1,", "ou=C2,"}) {
            QPointer<EntryOperationWindow> w = TreeOperations::pasteFromTreeOperation(tab({{QLatin1String(target) + kBase, kBase}}));
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Copy Entry"));
            // Each copy is over before the next paste begins, so the two never run side by side.
            QVERIFY(gone(w));
        }
        QVERIFY(exists(*conn, "ou=CopyMe,ou=C1," + kBase));
        QVERIFY(exists(*conn, "ou=CopyMe,ou=C2," + kBase));
        QVERIFY(exists(*conn, from));
    }

    // A copy never goes into itself: pasted, or dropped from another tab of the same server,
    // onto the copied entry or anywhere below it (its DN written as the directory reads it
    // alike: other case, blanks, escapes), it is refused before any question and nothing is
    // added. The same DNs on another server are no copy into itself.
    void aCopyIsNeverPutIntoItself_data()
    {
        // Two roads with three targets each make six rows. In the last target "\53" is the LDAP
        // hex escape for "S", so "\53elf" names the same entry as "Self"; comparing the DNs as
        // plain text would miss it.
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("target");
        const QString self = QStringLiteral("ou=Self,") + kBase;
        for (const char *road : {"paste", "drop from another tab"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, onto itself").arg(QLatin1String(road))))
                << road << QStringLiteral("OU=self , DC=Example,dc=COM");
            QTest::newRow(qPrintable(QStringLiteral("%1, onto a child").arg(QLatin1String(road))))
                << road << "ou=Inner," + self;
            QTest::newRow(qPrintable(QStringLiteral("%1, onto a deeper entry").arg(QLatin1String(road))))
                << road << QStringLiteral("ou=Deep,ou=Inner,ou=\\53elf,dc=example,dc=com");
        }
    }
    void aCopyIsNeverPutIntoItself()
    {
        QFETCH(QString, road);
        QFETCH(QString, target);
        const QString self = QStringLiteral("ou=Self,") + kBase;
        // The rows share the three entries: the first row adds them and the others find them in
        // place.
        if (!exists(*conn, self))
            QVERIFY(slapd.ldapadd(ou(self) + ou("ou=Inner," + self) + ou("ou=Deep,ou=Inner," + self)).exitCode == 0);
        // With the confirmation on, a copy that was not refused would first ask. An empty `asked`
        // thus shows that the refusal comes before the question.
        ombrel::singletons::ReadWriteFileSingleton::preferences().confirmCopy = true;
        QStringList asked;
        QTimer answering;
        // Looks every 5 ms for a confirmation and answers it with "No". Should one appear, the
        // test fails on `asked` instead of hanging in the dialog.
        connect(&answering, &QTimer::timeout, this, [&asked] {
            if (auto *dialog = ombrel::test::shownWindow<ombrel::messagebox::ui::CopyCutDeleteConfirmDialog>()) {
                asked << dialog->windowTitle();
                ombrel::test::click(dialog, QStringLiteral("No"));
            }
        });
        answering.start(5);
        // The DNs of the subtree, read from the server.
        const auto subtree = [this, self] {
            // Read with the command-line client and not through the tab's session. "1.1" asks for
            // no attributes, so the lines that begin with "dn: " are all that is needed.
            const auto r = slapd.ldapsearch({QStringLiteral("-b"), self, QStringLiteral("-s"), QStringLiteral("sub"),
                                             QStringLiteral("1.1")});
            QStringList dns;
            for (const QString &line : QString::fromUtf8(r.out).split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("dn: ")))
                    dns << line.mid(4);
            return dns;
        };
        const QStringList before = subtree();
        QCOMPARE(before.size(), 3);

        auto source = tab({{self, kBase}});
        EntryOperationWindow *window = nullptr;
        if (road == QLatin1String("paste")) {
            TreeOperations::copyFromTreeOperation(source);
            window = TreeOperations::pasteFromTreeOperation(tab({{target, QString()}}));
        } else {
            // A different name and a session of its own make this another tab, while host and port
            // still lead to the same server. The refusal has to see through that.
            source.target.connectionName = QStringLiteral("Other Tab");
            source.target.session = ombrel::test::administratorSession(slapd);
            window = TreeOperations::dropOperation(source, tab({{target, QString()}}), false);
        }
        QVERIFY(!window);
        // Gives a dialog or a copy that starts late the time to show up before the counts are
        // compared.
        QTest::qWait(200);
        answering.stop();
        QCOMPARE(asked, QStringList{});
        QCOMPARE(interaction->told(),
                 QStringList{"Copy Entry: Cannot copy an entry into itself or one of its subentries\n DN: " + self});
        QCOMPARE(subtree(), before);

        // Another server holding the same DNs: the copy is no copy into itself.
        auto other = source.target;
        // With the port changed and no session, the host name and the DNs are all that still
        // match. That must not be enough for a refusal: copyRefusal() returns no text.
        other.session.reset();
        other.port = other.port + 1;
        QCOMPARE(TreeOperations::copyRefusal(other, {{self, kBase}}, tab({}).target, target), std::nullopt);
    }

    void dropWithTheMoveGestureAsksFirst()
    {
        const QString from = QStringLiteral("ou=Dragged,") + kBase;
        const QString to = QStringLiteral("ou=DropHere,") + kBase;
        QVERIFY(slapd.ldapadd(ou(from) + ou(to)).exitCode == 0);
        // "No": nothing moves.
        ombrel::test::whenShown<ombrel::messagebox::ui::CopyCutDeleteConfirmDialog>(
            [](auto *dialog) { ombrel::test::click(dialog, QStringLiteral("No")); });
        // The last argument is the move gesture; the drop in the test above passes false and is
        // treated as a copy. Each answer is set up again, as the handler belongs to the one dialog
        // it waits for.
        QVERIFY(!TreeOperations::dropOperation(tab({{from, kBase}}), tab({{to, kBase}}), true));
        QVERIFY(exists(*conn, from));
        // "Yes": the move runs.
        ombrel::test::whenShown<ombrel::messagebox::ui::CopyCutDeleteConfirmDialog>(
            [](auto *dialog) { ombrel::test::click(dialog, QStringLiteral("Yes")); });
        QPointer<EntryOperationWindow> window = TreeOperations::dropOperation(tab({{from, kBase}}), tab({{to, kBase}}), true);
        QVERIFY(window);
        QVERIFY(gone(window));
        QVERIFY(exists(*conn, "ou=Dragged," + to));
        QVERIFY(!exists(*conn, from));
    }

    void commandsNeedTheTableViewAndASelection()
    {
        auto t = tab({});
        TreeOperations::copyFromTreeOperation(t);
        QCOMPARE(interaction->told(), QStringList{"Select an Entry: Please select an entry"});
        // Now there is a selection but the table view is not in front. The commands then do
        // nothing at all, without the message that an empty selection gets.
        t.tableViewInFront = false;
        t.selection = {{kBase, QString()}};
        interaction->clear();
        TreeOperations::cutFromTreeOperation(t);
        QVERIFY(!TreeOperations::pasteFromTreeOperation(t));
        QVERIFY(TreeOperations::cutItems().isEmpty());
        QVERIFY(interaction->told().isEmpty());
    }

    void pasteAfterTheSourceTabClosedIsRefused()
    {
        auto other = std::make_shared<LDAPConnection>();
        other->connect(SlapdFixture::host(), slapd.port());
        auto source = tab({{"ou=People," + kBase, kBase}});
        source.target.session = other;
        source.target.connectionName = QStringLiteral("Closed Tab");
        TreeOperations::copyFromTreeOperation(source);
        // The tab and the local variable both hold the session, and both have to let go before it
        // is closed. What the copy remembers must not keep it alive, or the paste would find it
        // still open.
        source.target.session.reset();
        other.reset();  // the tab that copied is closed
        // Refused although the target tab is open on the same server, and the message uses the
        // connection name remembered at the time of the copy.
        QVERIFY(!TreeOperations::pasteFromTreeOperation(tab({{kBase, QString()}})));
        QCOMPARE(interaction->told(), QStringList{"Copy Entry: The connection \"Closed Tab\" that the entries were taken "
                                                  "from is no longer open."});
    }

    void passwordResetNeedsTls()
    {
        auto t = tab({});
        t.target.activeDirectory = true;
        t.currentDn = QStringLiteral("cn=u,") + kBase;
        bool asked = false;
        // Only notes that it was called. The missing TLS has to be found before the user is asked
        // for a new password.
        t.askPassword = [&](const QString &) { asked = true; return std::optional<QString>("Secret1!"); };
        QVERIFY(!TreeOperations::activeDirectoryResetPassword(t));
        QVERIFY(!asked);
        QCOMPARE(interaction->told(), QStringList{"SSL Required: To reset password you must connect using SSL,\n"
                                                  "Please connect to the host using SSL and try again."});

        // A platform layer that reports another domain.
        interaction->clear();
        // The connection domain is the host name without its first label: "dc1.other.test" gives
        // "other.test". The session is still without TLS, so getting this message and not the one
        // above shows that the domains are compared first.
        t.target.hostName = QStringLiteral("dc1.other.test");
        t.services.loggedOnDomain = [] { return std::optional<QString>("example.test"); };
        QVERIFY(!TreeOperations::activeDirectoryResetPassword(t));
        QVERIFY(interaction->told().value(0).startsWith(
            "Different Domains: To reset password your computer domain must be same \nas the connection domain\n"
            "Connection Domain: other.test \nComputer Domain:example.test\n\n"));
        // Not a directory with such passwords: nothing happens.
        t.target.activeDirectory = false;
        interaction->clear();
        QVERIFY(!TreeOperations::activeDirectoryResetPassword(t));
        QVERIFY(interaction->told().isEmpty());
    }
};

// A full application with widgets, unlike a guiless test main: the operation window and the
// confirmation dialogs need one.
QTEST_MAIN(tst_EntryOperationWindow)
#include "tst_EntryOperationWindow.moc"
