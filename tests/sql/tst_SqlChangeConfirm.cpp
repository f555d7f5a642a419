// test-labels: ldap gui
// The confirmation of an UPDATE and a DELETE run from the SQL pane, against a slapd that
// refuses changes to one entry: nothing changes before Yes or after No, a confirmed run stops
// at the refused entry, "Skip All Errors" goes on past it, and the outcome lines (coloured) and
// counts.
#include "DialogDriver.h"
#include "SettingsHome.h"
#include "RecordingPane.h"
#include "SlapdFixture.h"
#include "StoppedProcess.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "log/LogListener.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "sql/JdbcLdapUpdate.h"
#include "sql/JndiLdapConnection.h"
#include "sql/ui/SqlChangeConfirm.h"
#include "sql/ui/SqlUpdateReturnDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QHeaderView>
#include <QTableView>
#include "util/WorkerPool.h"

#include <QMutex>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace ombrel;
using sql::ui::SqlUpdateReturnDialog;
using test::SlapdFixture;

namespace {
// This DN does two jobs: the access rules in initTestCase grant it write access below ou=Chg, and
// the session binds as it. The log tests also expect it in front of each outcome line.
const QString chgUser = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");

// The format the colouring gave the character at `offset` of the line.
QTextCharFormat formatAt(const QTextDocument &document, int line, int offset)
{
    // The line counts from 0 and must exist in the document, because an invalid block has no
    // layout to read from.
    const QTextBlock block = document.findBlockByNumber(line);
    // These formats are laid over the text by its layout and are not part of the document's own
    // character formats, so a cursor's charFormat would not show them. A range is half open: start
    // 0 with length 12 covers offsets 0 to 11.
    for (const QTextLayout::FormatRange &range : block.layout()->formats())
        if (offset >= range.start && offset < range.start + range.length)
            return range.format;
    // An uncoloured character gives a default format, which matches neither the green nor the red
    // the tests ask for.
    return {};
}
} // namespace

// The tests share one server, one bound session and one browser, and Qt Test runs the slots in the
// order they are declared. That order matters: noChangesNothing needs cn=a still without a
// description, the runs over cn=* count on exactly cn=a, cn=b and cn=c directly below ou=Chg, and
// deleteConfirmed comes last because it removes cn=c. Most tests go through run(), which opens the
// real confirmation, and then ask the server itself what changed.
class tst_SqlChangeConfirm : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // Created in initTestCase, before the settings singleton is reset and before the browser is
    // made.
    std::unique_ptr<test::SettingsHome> home;
    // Released in cleanupTestCase, while the server is still running; slapd is a member of this
    // object and is destroyed later.
    std::shared_ptr<browser::OmbrelBrowser> browser;

    // Reads the values from the server with a separate base search, so the result does not depend
    // on what the dialog claims. An empty list means no plain value was printed, which is also the
    // result when the search finds no entry.
    QStringList descriptions(const QString &dn)
    {
        const auto result = slapd.ldapsearch({QStringLiteral("-b"), dn, QStringLiteral("-s"), QStringLiteral("base"),
                                              QStringLiteral("description")});
        QStringList out;
        // "description: " is 13 characters long, so mid(13) leaves the bare value. A value printed
        // in base64 has two colons after the name and is not picked up.
        for (const QString &line : QString::fromUtf8(result.out).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("description: ")))
                out << line.mid(13);
        return out;
    }

    // The rows' statuses or DNs as the table shows them, top to bottom.
    static QStringList statuses(SqlUpdateReturnDialog *d) { return column(d, 0, Qt::UserRole); }
    static QStringList dns(SqlUpdateReturnDialog *d) { return column(d, 1, Qt::DisplayRole); }
    // Reads through the model the view is showing, so the current sorting and filter are reflected
    // in the list. The status has to be asked for under Qt::UserRole, because that column's
    // display text is empty.
    static QStringList column(SqlUpdateReturnDialog *d, int column, int role)
    {
        QStringList out;
        const QAbstractItemModel *rows = d->table()->model();
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->index(i, column).data(role).toString();
        return out;
    }

    // A click with the mouse on the column's header.
    static void clickHeader(SqlUpdateReturnDialog *d, int column)
    {
        QHeaderView *header = d->table()->horizontalHeader();
        // The middle of the section is used because a press near its edge would start a resize
        // instead of a sort. The position is in viewport coordinates, which is why the click goes
        // to the header's viewport.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Opens the confirmation for a statement and hands the dialog to act. The tests pass kind 2
    // with an UPDATE and -1 with a DELETE; the default scope of 1 stays on the entries directly
    // below the base.
    void run(const QString &statement, int kind, std::function<void(SqlUpdateReturnDialog *)> act, int scope = 1)
    {
        bool seen = false;
        // Registered before confirmSqlChange is called, since the dialog has to be answered while
        // that call is still in progress. The callback captures locals by reference, so it must
        // have run by the time this method returns.
        test::whenShown<SqlUpdateReturnDialog>([&](SqlUpdateReturnDialog *d) {
            seen = true;
            act(d);
            // A failed check inside act returns from act alone, so the dialog can still be open
            // here; closing it lets confirmSqlChange come back instead of hanging the test.
            if (d->isVisible())
                d->close();
        });
        sql::SqlStatementRunner::ChangeRequest change;
        change.statement = statement;
        change.scope = scope;
        change.kind = kind;
        sql::ui::confirmSqlChange(nullptr, browser, change);
        // Without this, a dialog that never appeared would skip the checks in act and the test
        // would pass unnoticed.
        QVERIFY(seen);
    }

private Q_SLOTS:
    void initTestCase()
    {
        home = std::make_unique<test::SettingsHome>();
        singletons::ReadWriteFileSingleton::resetForTesting();
        SlapdFixture::Options options;
        // slapd uses the first rule whose target matches, so the rule for cn=b must stand before
        // the one for the subtree. In the other order chgUser could write to cn=b too, and no run
        // would meet a refusal.
        options.accessRules = "access to dn.exact=\"cn=b,ou=Chg,dc=example,dc=com\" by * read\n"
                              "access to dn.subtree=\"ou=Chg,dc=example,dc=com\" by dn.exact=\""
                              + chgUser.toUtf8() + "\" write by * read\n";
        QString error;
        // A skip here skips the whole test class, so a machine without a usable slapd reports no
        // failures.
        if (!slapd.start(options, &error))
            QSKIP(qPrintable(error));
        QByteArray ldif = "dn: ou=Chg,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Chg\n\n";
        // The refused entry cn=b lies between two writable ones, so a run has one success before
        // the refusal and one entry left to go on to.
        for (const char *cn : {"a", "b", "c"})
            ldif += QByteArray("dn: cn=") + cn + ",ou=Chg,dc=example,dc=com\nobjectClass: person\ncn: " + cn
                    + "\nsn: s\n\n";
        QCOMPARE(slapd.ldapadd(ldif).exitCode, 0);
        // A separate tree for the sorting test, outside ou=Chg. cn=y sits one level deeper than
        // the others, and the capital in cn=Z tells a sort that ignores case (b, y, Z) from one by
        // character code (Z, b, y).
        QByteArray order = "dn: ou=Order,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Order\n\n"
                           "dn: ou=Deep,ou=Order,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Deep\n\n"
                           "dn: cn=y,ou=Deep,ou=Order,dc=example,dc=com\nobjectClass: person\ncn: y\nsn: s\n\n";
        for (const char *cn : {"Z", "b"})
            order += QByteArray("dn: cn=") + cn + ",ou=Order,dc=example,dc=com\nobjectClass: person\ncn: " + cn
                     + "\nsn: s\n\n";
        QCOMPARE(slapd.ldapadd(order).exitCode, 0);
        auto session = std::make_shared<ldap::LDAPConnection>();
        session->connect(SlapdFixture::host(), slapd.port());
        // The bind must be as chgUser: the write rule names this DN, and the refusal of cn=b
        // depends on the session being held to the access rules.
        session->bind(3, chgUser, SlapdFixture::userPassword().toUtf8());
        auto definition = std::make_shared<connection::ConnectionDO>(connection::ConnectionDO::Fields{
            .connectionName = QStringLiteral("Chg"),
            .hostName = slapd.host(),
            .baseDn = slapd.baseDn(),
            .port = QString::number(slapd.port()),
            .protocol = QStringLiteral("LDAP v3"),
            .entryCountLimit = QStringLiteral("500"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)")});
        browser = browser::OmbrelBrowser::create(definition, session, false, false);
        browser->loadSchema();
    }

    void cleanupTestCase() { browser.reset(); }

    void noChangesNothing()
    {
        // The organizational unit has no cn, so cn=* matches the three person entries and the
        // message below counts 3.
        run(QStringLiteral("update ou=Chg,dc=example,dc=com set description='no' where cn=*"), 2,
            [&](SqlUpdateReturnDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("SQL Update"));
                QCOMPARE(d->size(), QSize(612, 509));
                QCOMPARE(d->heading()->text(), QStringLiteral("Are you sure, you want to update?"));
                QCOMPARE(d->message()->text(), QStringLiteral("3 item(s) found matching your query, Are you sure "
                                                              "you want to update these records?"));
                QCOMPARE(d->table()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Status"));
                QCOMPARE(d->table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DN"));
                QCOMPARE(d->filter()->itemText(2), QStringLiteral("Show Updated Records Only"));
                d->button(QStringLiteral("No"))->click();
            });
        QVERIFY(descriptions(QStringLiteral("cn=a,ou=Chg,dc=example,dc=com")).isEmpty());
    }

    void refusedEntryThenSkipAll()
    {
        run(QStringLiteral("update ou=Chg,dc=example,dc=com set description='yes' where cn=*"), 2,
            [&](SqlUpdateReturnDialog *d) {
                d->button(QStringLiteral("Yes"))->click();
                QPushButton *skipAll = d->button(QStringLiteral("Skip All Errors"));
                // The outcome comes from a worker, so the test has to keep the event loop turning
                // until the run has stopped at cn=b and offers the button.
                QTRY_VERIFY(skipAll->isVisible() && skipAll->isEnabled());
                // cn=a succeeded and keeps the status "Working", cn=b was refused, and the empty
                // status shows that cn=c has not been tried yet.
                QCOMPARE(statuses(d), QStringList({"Working", "Error", ""}));
                skipAll->click();
                // The dialog has a button with this text once the run has ended, so its appearance
                // serves as the end signal.
                QTRY_VERIFY(d->button(QStringLiteral("Close")));
                QCOMPARE(statuses(d), QStringList({"Working", "Error", "Working"}));
                // The Status column shows an image only; the DN column takes the rest of the
                // width, so a DN is never cut to a letter or two.
                QVERIFY(d->table()->model()->index(0, 0).data().toString().isEmpty());
                QVERIFY(!d->table()->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
                QCOMPARE(d->table()->columnWidth(0), 50);
                QVERIFY(d->table()->columnWidth(1) >= d->table()->viewport()->width() - 50);
                // The refused entry is counted as an error and not as an update: 3 matched, 2
                // changed, 1 refused.
                QCOMPARE(d->message()->text(), QStringLiteral("2 item(s) are updated - 1 error(s)"));
                QCOMPARE(d->heading()->text(), QStringLiteral("Item(s) Updated"));
                const QStringList lines = d->textPane()->toPlainText().split(QLatin1Char('\n'));
                QCOMPARE(lines.value(0), QStringLiteral("Successfully updated cn=a,ou=Chg,dc=example,dc=com"));
                QVERIFY2(lines.value(1).startsWith(QLatin1String("Error: "))
                             && lines.value(1).endsWith(
                                 QLatin1String(" - Unable to update cn=b,ou=Chg,dc=example,dc=com")),
                         qPrintable(lines.value(1)));
                // Coloured as the other message panes: the success word green, the error red.
                const QTextDocument *log = d->textPane()->document();
                QCOMPARE(formatAt(*log, 0, 0).foreground().color(), QColor(63, 127, 95));
                QCOMPARE(formatAt(*log, 0, 0).fontWeight(), int(QFont::Bold));
                QCOMPARE(formatAt(*log, 1, 0).foreground().color(), QColor(255, 0, 0));
                QCOMPARE(formatAt(*log, 1, 0).fontWeight(), int(QFont::Bold));
                // The Status header sorts by the status, then back to the run's order.
                clickHeader(d, 0);
                // The refused row shows which order is in force: it is first when ascending
                // ("Error" before "Working"), last when descending, and in the middle in the run's
                // own order.
                QCOMPARE(statuses(d), QStringList({"Error", "Working", "Working"}));
                clickHeader(d, 0);
                QCOMPARE(statuses(d), QStringList({"Working", "Working", "Error"}));
                clickHeader(d, 0);
                QCOMPARE(statuses(d), QStringList({"Working", "Error", "Working"}));
                // Index 1 leaves the failed row alone in the table, and index 0 brings the three
                // rows back.
                d->filter()->setCurrentIndex(1);
                QCOMPARE(dns(d), QStringList{"cn=b,ou=Chg,dc=example,dc=com"});
                d->filter()->setCurrentIndex(0);
                QCOMPARE(dns(d).size(), 3);
                d->button(QStringLiteral("Close"))->click();
            });
        // The server is asked after the dialog has closed: the entries on both sides of the
        // refusal were changed and cn=b was not.
        QCOMPARE(descriptions(QStringLiteral("cn=a,ou=Chg,dc=example,dc=com")), QStringList{"yes"});
        QVERIFY(descriptions(QStringLiteral("cn=b,ou=Chg,dc=example,dc=com")).isEmpty());
        QCOMPARE(descriptions(QStringLiteral("cn=c,ou=Chg,dc=example,dc=com")), QStringList{"yes"});
    }

    // Clicks on the DN header sort ascending, descending, then show the run's own order
    // again (a delete's: the deepest entries first), letter case ignored; a fourth click
    // starts again.
    void headerClicksCycle()
    {
        // Scope 2 is needed to reach cn=y below ou=Deep; the default of 1 would find just cn=b and
        // cn=Z. The two organizational units have no cn and do not match.
        run(QStringLiteral("delete from ou=Order,dc=example,dc=com where cn=*"), -1,
            [&](SqlUpdateReturnDialog *d) {
                const QStringList own = dns(d);
                const QStringList ascending{"cn=b,ou=Order,dc=example,dc=com",
                                            "cn=y,ou=Deep,ou=Order,dc=example,dc=com",
                                            "cn=Z,ou=Order,dc=example,dc=com"};
                // Built by reversing the ascending list: Z, y, b.
                const QStringList descending(ascending.crbegin(), ascending.crend());
                QCOMPARE(own.value(0), ascending.value(1));  // the deepest first: no sort gives that
                QCOMPARE(own.size(), 3);
                // One click for each expected list. The third restores the run's order, which
                // starts with cn=y, and the fourth must give the ascending list again.
                for (const QStringList &expected : {ascending, descending, own, ascending}) {
                    clickHeader(d, 1);
                    QCOMPARE(dns(d), expected);
                }
                d->button(QStringLiteral("No"))->click();
            }, 2);
        // "1.1" asks for no attributes, so this checks just that the entry exists: exit code 0
        // means that answering No deleted nothing.
        QCOMPARE(slapd.ldapsearch({QStringLiteral("-b"), QStringLiteral("cn=y,ou=Deep,ou=Order,dc=example,dc=com"),
                                   QStringLiteral("-s"), QStringLiteral("base"), QStringLiteral("1.1")})
                     .exitCode,
                 0);
    }

    // A random value is worked out for each entry on its own.
    void randomValuesPerEntry()
    {
        run(QStringLiteral("update ou=Chg,dc=example,dc=com set description=RandomNumbers12 where cn=*"), 2,
            [&](SqlUpdateReturnDialog *d) {
                d->button(QStringLiteral("Yes"))->click();
                QPushButton *skipAll = d->button(QStringLiteral("Skip All Errors"));
                // cn=b is refused in this run as well, so the errors must be skipped before cn=c
                // gets its value.
                QTRY_VERIFY(skipAll->isVisible() && skipAll->isEnabled());
                skipAll->click();
                QTRY_VERIFY(d->button(QStringLiteral("Close")));
                d->button(QStringLiteral("Close"))->click();
            });
        const QStringList a = descriptions(QStringLiteral("cn=a,ou=Chg,dc=example,dc=com"));
        const QStringList c = descriptions(QStringLiteral("cn=c,ou=Chg,dc=example,dc=com"));
        // cn=a held "yes" from an earlier test, so a single value shows that the update replaces
        // the old one instead of adding to it.
        QCOMPARE(a.size(), 1);
        QCOMPARE(c.size(), 1);
        // The literal text "RandomNumbers12" has 15 characters, so a length of 12 already means
        // that it was replaced by a generated value.
        QCOMPARE(a.first().size(), 12);
        QVERIFY(a.first() != c.first());
        QVERIFY(a.first() != QLatin1String("RandomNumbers12"));
    }

    // An UPDATE or DELETE that matches nothing says so; nothing changes.
    void nothingMatchedIsSaid_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        QTest::newRow("update") << "update ou=Chg,dc=example,dc=com set description='x' where cn=nobody" << 2;
        QTest::newRow("delete") << "delete from ou=Chg,dc=example,dc=com where cn=nobody" << -1;
    }
    void nothingMatchedIsSaid()
    {
        QFETCH(QString, statement);
        QFETCH(int, kind);
        QString title;
        QString text;
        // Waits for a message box and not for the confirmation dialog, so run() cannot be used
        // here: it would fail for want of the dialog.
        test::whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            // Closes the box so that confirmSqlChange can return; the title and text were copied
            // first and are compared afterwards.
            box->accept();
        });
        sql::SqlStatementRunner::ChangeRequest change;
        change.statement = statement;
        change.scope = 1;
        change.kind = kind;
        sql::ui::confirmSqlChange(nullptr, browser, change);
        QCOMPARE(title, QStringLiteral("No Record Found"));
        QCOMPARE(text, QStringLiteral("No Record(s) Found, please check your sql statement"));
    }

    // Escape during a confirmed run stops it like the close box: every outcome line shown so
    // far reaches the operation log, not only those of the last batch.
    void escapeKeepsTheLogLines()
    {
        // The new unit lies below ou=Chg, where chgUser may write. Its 40 entries are two levels
        // below ou=Chg, out of reach of the other tests' one-level runs there.
        QByteArray ldif = "dn: ou=Esc,ou=Chg,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Esc\n\n";
        for (int i = 0; i < 40; ++i)
            ldif += "dn: cn=e" + QByteArray::number(i) + ",ou=Esc,ou=Chg,dc=example,dc=com\nobjectClass: person\ncn: e"
                    + QByteArray::number(i) + "\nsn: s\n\n";
        QCOMPARE(slapd.ldapadd(ldif).exitCode, 0);
        // The update is prepared by hand instead of through confirmSqlChange, because the test
        // needs to give the dialog its own publishing callback. The engine and the statement are
        // declared before the dialog and so outlive it.
        sql::JndiLdapConnection engine(browser->getConn());
        engine.setScope(QStringLiteral("oneLevelScope"));
        engine.setBaseDN(slapd.baseDn());
        engine.setConnectionName(browser->connectionName());
        sql::JdbcLdapUpdate statement;
        statement.init(&engine, QStringLiteral("update ou=Esc,ou=Chg,dc=example,dc=com set description='esc' where cn=*"));
        statement.executeUpdate(1, statement.getSqlStore().getSQL(), 0, 2, false, browser->connectionName());
        // The run publishes from its worker, also after the dialog is gone.
        QMutex publishedMutex;
        // Written from the worker and read by the test, so each access is made under
        // publishedMutex. Both are declared before the dialog, and the test waits for the worker
        // pool to empty before it reads the result.
        QString published;
        SqlUpdateReturnDialog dialog(statement.getUpdate().getPending(), [&](const QString &lines) {
            QMutexLocker lock(&publishedMutex);
            published += lines;
        });
        dialog.show();
        QStringList shownAtEscape;
        bool sent = false;
        connect(dialog.textPane(), &QPlainTextEdit::blockCountChanged, &dialog, [&](int) {
            // Waits for several lines so that more than one batch may have been shown, and the
            // flag makes sure Escape is sent once.
            if (sent || dialog.textPane()->toPlainText().split(QLatin1Char('\n')).size() < 4)
                return;
            sent = true;
            // After the line in hand is handled, before the next one arrives.
            QMetaObject::invokeMethod(&dialog, [&] {
                // The copy is taken just before the key press, so it holds exactly the lines the
                // user had seen when the run was stopped.
                shownAtEscape = dialog.textPane()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }, Qt::QueuedConnection);
        });
        dialog.button(QStringLiteral("Yes"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
        // The entry in hand when Escape came is finished by the run before it ends.
        QTRY_VERIFY_WITH_TIMEOUT(util::workerPool().activeThreadCount() == 0, 20000);
        // Keeps the loop below from passing with nothing to compare.
        QVERIFY(shownAtEscape.size() >= 4);
        QMutexLocker lock(&publishedMutex);
        const QStringList logged = published.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The log may hold more than was shown, since the entry in hand is still finished after
        // Escape; what must not happen is a shown line missing from it.
        for (const QString &line : std::as_const(shownAtEscape))
            QVERIFY2(logged.contains(line), qPrintable(line));
    }

    // Escape while a change is in flight (the server frozen in the middle of a run): the
    // dialog is gone when the entry in hand is done, and that change still reaches the
    // connection's operation log. Every change made is logged.
    void escapeWithAChangeInFlightLogsIt()
    {
        const QByteArray ou = "ou=Slow,ou=Chg,dc=example,dc=com";
        QByteArray ldif = "dn: " + ou + "\nobjectClass: organizationalUnit\nou: Slow\n\n";
        // With 300 entries the run is still far from its end when Escape arrives, which the check
        // for fewer than 300 changes relies on.
        for (int i = 0; i < 300; ++i)
            ldif += "dn: cn=s" + QByteArray::number(i) + "," + ou + "\nobjectClass: person\ncn: s" + QByteArray::number(i)
                    + "\nsn: s\n\n";
        QCOMPARE(slapd.ldapadd(ldif).exitCode, 0);
        log::LogListener log(QStringLiteral("Chg"), chgUser);
        test::RecordingPane pane;
        log.addToTheListenerList(&pane);
        log.waitForBackgroundWork();
        browser->setLogListener(&log);
        // Declared after the log and the pane, so it runs before they are destroyed and the
        // browser is not left with a pointer to a dead listener, even when a check returns early.
        const auto detach = qScopeGuard([&] {
            browser->setLogListener(nullptr);
            log.removeFromTheListnerList(&pane);
        });

        // Kept outside the callback so that the test, and not the closing dialog, decides when the
        // server is released.
        std::unique_ptr<test::StoppedProcess> frozen;
        run(QStringLiteral("update ") + QString::fromLatin1(ou) + QStringLiteral(" set description='slow' where cn=*"), 2,
            [&](SqlUpdateReturnDialog *d) {
                bool sent = false;
                connect(d->textPane(), &QPlainTextEdit::blockCountChanged, d, [&, d](int) {
                    if (sent)
                        return;
                    // Set before the server is frozen, so a later outcome line cannot freeze it a
                    // second time.
                    sent = true;
                    // While an entry's outcome is shown the worker waits: the server stops
                    // answering before it sends the next change, which is then in flight
                    // when Escape is pressed.
                    frozen = std::make_unique<test::StoppedProcess>(
                        test::StoppedProcess::fromPidFile(slapd.dir() + QStringLiteral("/slapd.pid")));
                    // The 300 ms give the worker time to leave the shown outcome and send the next
                    // change to the frozen server. Pressing Escape at once could stop the run with
                    // nothing in flight.
                    QTimer::singleShot(300, d, [d] { QTest::keyClick(d, Qt::Key_Escape); });
                });
                d->button(QStringLiteral("Yes"))->click();
                QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), 20000);
            });
        // The comparison below says something about a change in flight only if the server really
        // was stopped.
        QVERIFY(frozen && frozen->stopped());
        frozen.reset();  // the server answers again: the change in flight is made

        // Counts the entries that carry the new value on the server. The unit itself gets no
        // description, so it does not add to the number.
        const auto changed = [&] {
            const auto found = slapd.ldapsearch({QStringLiteral("-b"), QString::fromLatin1(ou), QStringLiteral("(description=slow)"),
                                                 QStringLiteral("1.1")});
            return int(found.out.count("dn: "));
        };
        const auto logged = [&] { return int(pane.text.count(QStringLiteral("Successfully updated "))); };
        // Gives the released server time to carry out the waiting change before the entries are
        // counted.
        QTest::qWait(500);
        // Some but not all entries changed, so the run was really cut short; a run that finished
        // would make the counts agree without testing Escape.
        QVERIFY(changed() > 0 && changed() < 300);
        // Log lines may arrive after the dialog has gone, so the two counts are compared
        // repeatedly for up to 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(logged(), changed(), 5000);
        QCOMPARE(logged(), changed());
    }

    // Each outcome line reaches the operation log with the time and the bind DN in front, as
    // every other line of the log.
    void outcomeLinesCarryTheLogPrefix_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("update") << "update ou=Chg,dc=example,dc=com set description='logged' where cn=a" << 2
                                << "Successfully updated cn=a,ou=Chg,dc=example,dc=com";
        QTest::newRow("refused update") << "update ou=Chg,dc=example,dc=com set description='logged' where cn=b" << 2
                                        << "Error: Insufficient Access Rights - Unable to update cn=b,ou=Chg,dc=example,dc=com";
    }
    void outcomeLinesCarryTheLogPrefix()
    {
        QFETCH(QString, statement);
        QFETCH(int, kind);
        QFETCH(QString, line);
        log::LogListener log(QStringLiteral("Chg"), chgUser);
        test::RecordingPane logPane;
        log.addToTheListenerList(&logPane);
        browser->setLogListener(&log);
        // Declared after the log and the pane, so the browser lets go of them before they are
        // destroyed.
        const auto unregister = qScopeGuard([&] {
            browser->setLogListener(nullptr);
            log.removeFromTheListnerList(&logPane);
        });
        // Anything the new listener writes on its own is waited for, delivered and then cleared,
        // so the pane holds just what the run below adds.
        log.waitForBackgroundWork();
        QCoreApplication::processEvents();
        logPane.text.clear();
        run(statement, kind, [&](SqlUpdateReturnDialog *d) {
            d->button(QStringLiteral("Yes"))->click();
            // The refused update stops with the error shown and no Close button is waited for;
            // run() closes the dialog in both cases.
            QTRY_VERIFY(d->textPane()->toPlainText().contains(line));
        });
        // Matches a whole line such as "|<time>|  <bind DN> |  Successfully updated cn=a,...". The
        // DN and the outcome are escaped because their dots would otherwise match any character,
        // and the time may be any text without a bar.
        const QRegularExpression prefixed(QStringLiteral("^\\|[^|]+\\|  ") + QRegularExpression::escape(chgUser)
                                          + QStringLiteral(" \\|  ") + QRegularExpression::escape(line) + QLatin1Char('$'));
        // The log can lag behind the dialog, so the pane is split and searched again on each try;
        // on failure its full text is printed.
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                for (const QString &l : logPane.text.split(QLatin1Char('\n')))
                    if (prefixed.match(l).hasMatch())
                        return true;
                return false;
            }(),
            qPrintable(logPane.text), 5000);
    }

    // Runs last because it removes cn=c, which the earlier runs over cn=* need.
    void deleteConfirmed()
    {
        run(QStringLiteral("delete from ou=Chg,dc=example,dc=com where cn=c"), -1, [&](SqlUpdateReturnDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("SQL Delete"));
            QCOMPARE(d->heading()->text(), QStringLiteral("Are you sure, you want to delete? "));
            d->button(QStringLiteral("Yes"))->click();
            QTRY_VERIFY(d->button(QStringLiteral("Close")));
            QCOMPARE(d->heading()->text(), QStringLiteral("Item(s) Deleted"));
            QCOMPARE(d->textPane()->toPlainText().trimmed(),
                     QStringLiteral("Successfully deleted cn=c,ou=Chg,dc=example,dc=com"));
            d->button(QStringLiteral("Close"))->click();
        });
        // The deleted entry is the search base, so ldapsearch fails with "no such object"; an
        // entry still present would give exit code 0.
        const auto gone = slapd.ldapsearch({QStringLiteral("-b"), QStringLiteral("cn=c,ou=Chg,dc=example,dc=com")});
        QVERIFY(gone.exitCode != 0);
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included
// below, after the class is complete.
QTEST_MAIN(tst_SqlChangeConfirm)
#include "tst_SqlChangeConfirm.moc"
