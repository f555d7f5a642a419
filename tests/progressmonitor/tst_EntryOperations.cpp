// test-labels: ldap
// The entry operations against real slapd servers (a second one for copies and moves between
// servers): what each sends, what the directories hold afterwards, the questions asked, the
// log lines written and what the entry tree is told.
#include "DirectoryTestBed.h"
#include "ScriptedInteraction.h"
#include "SlapdFixture.h"

#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "progressmonitor/CopySourceReader.h"
#include "progressmonitor/CreateEntryProgress.h"
#include "progressmonitor/EntryTreePort.h"
#include "progressmonitor/JobRunner.h"
#include "progressmonitor/LdapCopyPasteEntryProgress.h"
#include "progressmonitor/LdapDeleteEntryProgress.h"
#include "progressmonitor/LdapGroupModificationProgress.h"
#include "progressmonitor/LdapModificationProgress.h"
#include "progressmonitor/LdapMoveCPEntryProgress.h"
#include "progressmonitor/LdapRenameProgress.h"

#include <QtTest>

using namespace ombrel::progressmonitor;
using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPControl;
using ombrel::ldap::LDAPSearchConstraints;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPException;
using ombrel::ldap::LDAPModification;
using ombrel::test::SlapdFixture;

namespace {

// Most test containers hang directly below this suffix. It is also the second half of many
// Selected pairs, where it stands for the parent an entry is taken from and shows up again in the
// "from" part of the copy log lines.
const QString kBase = QStringLiteral("dc=example,dc=com");
// The access rules in initTestCase grant write access to exactly this DN, and several tests bind
// as it to meet refusals. The entry is not added by these tests, so it has to be in the fixture's
// starting data, with the password that SlapdFixture::userPassword() returns.
const QString kUser01 = QStringLiteral("uid=user01,ou=People,dc=example,dc=com");

// Loaded into server a alone. Server b does not know these classes, and the test of a refused add
// relies on that difference. The member side needs edirMember to hold groupMembership and
// securityEquals, and the group side needs edirGroup to hold equivalentToMe.
const QByteArray kEdirectorySchema =
    "attributetype ( 2.25.305419896.1.1 NAME 'groupMembership' EQUALITY distinguishedNameMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
    "attributetype ( 2.25.305419896.1.2 NAME 'securityEquals' EQUALITY distinguishedNameMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
    "attributetype ( 2.25.305419896.1.3 NAME 'equivalentToMe' EQUALITY distinguishedNameMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
    "objectclass ( 2.25.305419896.2.1 NAME 'edirMember' AUXILIARY MAY ( groupMembership $ securityEquals ) )\n"
    "objectclass ( 2.25.305419896.2.2 NAME 'edirGroup' AUXILIARY MAY equivalentToMe )\n";

// Scripted answers to the questions of the copy, move and subtree walks, recorded in order.
class Answers : public ombrel::test::ScriptedInteraction
{
public:
    // Scripted answers are used up from the front, one for each question. When the list is empty
    // the question is answered with Cancel, so an unexpected question does not approve an
    // overwrite.
    QList<OverwriteAnswer> overwrite;
    QList<QPair<NewNameAnswer, QString>> newName;  // answer and the value typed
    // An empty list answers Ok, which lets the operation go on after an error. A test that wants
    // the walk stopped has to put Abort here.
    QList<ErrorAnswer> errors;
    // Holds the overwrite, new-name and error questions in the order they were asked, with a title
    // in front. Tests compare the whole list, so one question too many fails them as well.
    // Questions with buttons are kept apart in buttonQuestions.
    QStringList questions;

    // Lets a test change a directory at the moment the operation waits for an answer. It is called
    // with the mutex held, so it must not call back into a method of this class that takes the
    // lock: QMutex is not recursive and the call would hang.
    std::function<void()> onOverwrite;  // run when the overwrite question is asked

    // Records the question, runs the hook and then hands out the next answer. The order matters:
    // what the hook changes is in place before the operation gets its answer and goes on. The
    // std::exchange empties the hook before calling it, so a second overwrite question does not
    // run it again.
    OverwriteAnswer askOverwrite(const QString &question) override
    {
        QMutexLocker lock(&mutex);
        questions.append(QStringLiteral("Confirm: ") + question);
        if (onOverwrite)
            std::exchange(onOverwrite, nullptr)();
        return overwrite.isEmpty() ? OverwriteAnswer::Cancel : overwrite.takeFirst();
    }
    // Records the label, the name offered and the text of the cancel-all button in one string, for
    // example "DN Conflict: Enter a new name for entry DN: 'ou=Twin,dc=example,dc=com' [Copy of
    // Twin] Cancel Copy". The offered name has to be recorded before textString is replaced by the
    // scripted one.
    NewNameAnswer askNewName(Question &q) override
    {
        QMutexLocker lock(&mutex);
        questions.append(QStringLiteral("DN Conflict: ") + q.labelText + QStringLiteral(" [") + q.textString
                         + QStringLiteral("] ") + q.cancelAllButtonString);
        // With no script left the Question is handed back unchanged, so neither the typed text nor
        // newDn is filled in for a cancel by default.
        if (newName.isEmpty())
            return NewNameAnswer::Cancel;
        const auto [answer, value] = newName.takeFirst();
        q.textString = value;
        // Builds the DN that the typed value stands for: a first part of ou, the value Copy of
        // Twin and the parent dc=example,dc=com give ou=Copy of Twin,dc=example,dc=com. The value
        // is escaped because a comma typed into it would otherwise begin a new RDN.
        q.newDn = q.firstPart + QLatin1Char('=') + ombrel::ldap::LDAPDN::escapeValue(value) + QLatin1Char(',') + q.parentDn;
        return answer;
    }
    // Index 0 is the first choice, which is Continue in the move question "[Continue|Cancel]".
    // With no entry left the answer is -1, which matches no button; the move test expects the run
    // to end Cancelled then.
    QList<int> buttons;  // answers to questions with buttons (index of the button)
    QStringList buttonQuestions;
    // Writes the title, the text and the choices joined with a bar, as in "Move Entry: ...
    // Continue? [Continue|Cancel]", so that a test can check the wording and the buttons together.
    int ask(const QString &title, const QString &text, const QStringList &choices) override
    {
        QMutexLocker lock(&mutex);
        buttonQuestions.append(title + QStringLiteral(": ") + text + QStringLiteral(" [") + choices.join('|')
                               + QLatin1Char(']'));
        return buttons.isEmpty() ? -1 : buttons.takeFirst();
    }
    // The title goes in front of the message, as in "Delete Error: " followed by the result text.
    // A question without a message is recorded with an empty one, and the status argument is not
    // recorded.
    ErrorAnswer askErrorOrAbort(const QString &title, const std::optional<QString> &message, const ombrel::messagebox::Status &) override
    {
        QMutexLocker lock(&mutex);
        questions.append(title + QStringLiteral(": ") + message.value_or(QString()));
        return errors.isEmpty() ? ErrorAnswer::Ok : errors.takeFirst();
    }

private:
    // Guards the scripts and the records while a question is being answered. The tests set and
    // read the lists without it, so they do so before a run starts, after it has ended or from the
    // hook.
    QMutex mutex;
};

// The tree of a connection tab as the operations see it.
class RecordingTree : public EntryTreePort
{
public:
    // DNs the tree claims to show opened. The copy and move tests that put the target here expect
    // the new entry to be appended, selected and shown, while the move test that leaves it out
    // expects a collapsed reload of the target.
    QSet<QString> expanded;
    // One string for each change asked of the tree, in call order. Tests compare the list as a
    // whole, so an extra reload or a selection made too early fails them. Calls of isExpanded are
    // questions and leave no trace here.
    QStringList calls;

    bool isExpanded(const QString &dn) override { return expanded.contains(dn); }
    void appendChild(const QString &parentDn, const ombrel::util::misc::LdapItem &item) override
    {
        // The last part tells whether the item is said to have children: "true", "false", or "?"
        // when the item carries no such value. Passing the three strings to one arg call matters,
        // because a percent sign inside a DN is then not taken for a placeholder.
        calls.append(QStringLiteral("append %1 under %2 (%3)").arg(item.getDn(), parentDn, item.getHasChild().value_or("?")));
    }
    void markForReload(const QString &dn, bool collapse) override
    {
        // The word "collapsed" is added only for a collapsing reload, so "reload X" and "reload X
        // collapsed" can be told apart. The delete test uses this to check that the open levels of
        // the tree are kept.
        calls.append(QStringLiteral("reload %1%2").arg(dn, collapse ? QStringLiteral(" collapsed") : QString()));
    }
    void removeItem(const QString &dn) override { calls.append(QStringLiteral("remove ") + dn); }
    void selectItems(const QStringList &dns) override { calls.append(QStringLiteral("select ") + dns.join(';')); }
    void showEntry(const QString &dn) override { calls.append(QStringLiteral("show ") + dn); }
};

// What a tab's log receives: each publication as it came, and all lines without the prefix.
struct Log
{
    // Taken by the publish function that targetOf builds. The method lines() reads without it, so
    // it is meant to be called after the run has ended.
    QMutex mutex;
    // Kept as received, because the number of elements shows how the operation groups its lines:
    // 60 created entries arrive as three publications and not as sixty.
    QStringList publications;
    // Cuts the publications at line breaks, drops empty pieces and removes a leading "P|". One
    // publication "P|Deleted Entry: x\nP|Deleted Entry: y\n" gives two lines, "Deleted Entry: x"
    // and "Deleted Entry: y". A line without the prefix is returned as it is, so this list does
    // not show whether the prefix was there.
    QStringList lines() const
    {
        QStringList out;
        for (const QString &p : publications) {
            for (const QString &line : p.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                out.append(line.startsWith(QLatin1String("P|")) ? line.mid(2) : line);
        }
        return out;
    }
};

// Without further arguments this binds as the directory's root DN, the identity most tests act and
// check with. Tests about missing rights pass kUser01 and its password. Each call opens a
// connection of its own, so settings changed on one session do not reach another.
std::shared_ptr<LDAPConnection> openSession(const SlapdFixture &slapd, const QString &dn = SlapdFixture::rootDn(),
                                        const QString &password = SlapdFixture::rootPassword())
{
    auto conn = std::make_shared<LDAPConnection>();
    conn->connect(SlapdFixture::host(), slapd.port());
    conn->bind(3, dn, password.toUtf8());
    return conn;
}

// Wraps a session, a log and a pretended schema into what the operations take for one side of
// their work. The log is captured by reference and must outlive the job that publishes to it. The
// schema list is empty by default, so schemaDefines then says no to every attribute name.
EntryOperationTarget targetOf(std::shared_ptr<LDAPConnection> session, Log &log, QStringList schema = {})
{
    EntryOperationTarget t;
    // Host and port are read while the session pointer is still held here. It is moved into the
    // target two lines below and is null from then on.
    t.hostName = session->getHost();
    t.port = session->getPort();
    t.session = std::move(session);
    // A fixed prefix in place of a changing one keeps the expected lines constant; Log::lines()
    // strips it again.
    t.prefix = [] { return QStringLiteral("P|"); };
    t.publish = [&log](const QString &text) {
        QMutexLocker lock(&log.mutex);
        log.publications.append(text);
    };
    // Answers from the list given by the test and not from the server's real schema, so a test can
    // play a directory without membership attributes while the real one has them. Case is ignored,
    // as LDAP attribute names do not depend on it.
    t.schemaDefines = [schema](const QString &a) { return schema.contains(a, Qt::CaseInsensitive); };
    return t;
}

// Whether the entry exists, read through the session.
constexpr auto exists = &ombrel::test::entryExists;

// The values of the entry's attribute, sorted.
constexpr auto values = &ombrel::test::sortedValues;

// Makes an LDIF record for an organizational unit and ends it with a blank line, so that records
// can be joined with plus and loaded in one go. Parents must come before their children in such a
// chain, since a server refuses an entry whose parent is missing.
QByteArray ou(const QString &dn)
{
    // The value comes from the first RDN: ou=Src (1),dc=example,dc=com is cut at the first comma
    // to ou=Src (1) and after the equals sign to Src (1). This fits plain RDNs with one value; a
    // test that needs an escaped or multi-valued RDN writes its record by hand.
    return "dn: " + dn.toUtf8() + "\nobjectClass: organizationalUnit\nou: " + dn.section(',', 0, 0).section('=', 1).toUtf8()
           + "\n\n";
}

// Uses the RDN value for cn and also for sn, which the person class requires. Tests rely on this
// when they check that an entry is unchanged: cn=victim has the sn "victim", and cn=mod has the sn
// "mod".
QByteArray person(const QString &dn)
{
    const QByteArray cn = dn.section(',', 0, 0).section('=', 1).toUtf8();
    return "dn: " + dn.toUtf8() + "\nobjectClass: person\ncn: " + cn + "\nsn: " + cn + "\n\n";
}

// An alias and a referral object below dn, pointing out of the subtree at target.
QByteArray aliasAndReferral(const QString &dn, const QString &target)
{
    // The alias class permits no cn, so extensibleObject is added to let the entry hold the
    // attribute that names it.
    return "dn: cn=link," + dn.toUtf8() + "\nobjectClass: alias\nobjectClass: extensibleObject\ncn: link\n"
           "aliasedObjectName: " + target.toUtf8() + "\n\n";
}

// An entry that sends clients on to the given URL. As with the alias, extensibleObject is there to
// permit cn, which the referral class does not. The caller adds it with the manageDsaIT control,
// by which the server treats such an object as an ordinary entry.
LDAPEntry referralObject(const QString &dn, const QString &url)
{
    return LDAPEntry(dn, {LDAPAttribute("objectClass", QList<QByteArray>{"referral", "extensibleObject"}),
                          LDAPAttribute("cn", dn.section(',', 0, 0).section('=', 1)), LDAPAttribute("ref", url)});
}

// A session that dereferences aliases as the connection's setting says.
std::shared_ptr<LDAPConnection> dereferencing(std::shared_ptr<LDAPConnection> conn, int dereference)
{
    // The constraints are changed in a local variable, so they take effect through the
    // setConstraints call below. The session passed in is altered, not a copy of it, which is why
    // callers hand over a freshly opened one and not connA.
    auto c = conn->getSearchConstraints();
    c.dereference = dereference;
    conn->setConstraints(c);
    return conn;
}

// Runs the job to its end and returns just the outcome. The caller keeps its own pointer when it
// wants to ask the job afterwards, for instance for copiedCount() or failedEntry().
JobRun::Outcome runJob(const std::shared_ptr<Job> &job)
{
    return JobRunner::runHere(job)->outcome();
}

} // namespace

// The servers, root sessions and scripted answers are set up once and shared by the tests, so
// entries made by one test are still there for the next. Each test therefore works in containers
// or under names of its own, and data rows either build the row into the name or delete what they
// made. A new test must pick an unused name, or its ldapadd fails on an existing entry.
class tst_EntryOperations : public QObject
{
    Q_OBJECT

    QTemporaryDir otherDb;
    // Started with the extra schema, the access rules and the second database o=Other, so tests
    // about refusals and group membership have to run against this one.
    SlapdFixture a;  // the tab's server
    // Started without options. That makes it a plain target for copies and moves, and a server
    // that does not know the classes of kEdirectorySchema.
    SlapdFixture b;  // another server
    // Installed for the whole run, so a job reaches this object without being given it. init()
    // resets it before each test and each data row.
    std::shared_ptr<Answers> answers;
    // Bound as root and used for checking results even where the job under test runs as kUser01. A
    // check through the restricted session could not tell a missing entry from one that the rules
    // hide.
    std::shared_ptr<LDAPConnection> connA;
    std::shared_ptr<LDAPConnection> connB;

    // Loads LDIF with the ldapadd tool and not through the LDAPConnection under test. On failure
    // the tool's own error output becomes the test message.
    void add(const SlapdFixture &slapd, const QByteArray &ldif)
    {
        const auto r = slapd.ldapadd(ldif);
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // In the rules below the order counts: slapd takes the first "access to" clause that
        // matches an entry. The clauses for cn=locked, cn=b and cn=hidden must stand before the
        // clause for the subtree around them, or user01 would get the write access of the subtree
        // and nothing would be refused or hidden.
        SlapdFixture::Options options;
        options.extraSchema = kEdirectorySchema;
        // user01 may change ou=Refuse (except its entry cn=b) and ou=Keep (where it cannot see
        // cn=hidden).
        options.accessRules =
            "access to dn.exact=\"cn=locked,ou=From,ou=MoveAcl,dc=example,dc=com\" by * read\n"
            "access to dn.subtree=\"ou=MoveAcl,dc=example,dc=com\" by dn.exact=\"" + kUser01.toUtf8() + "\" write by * read\n"
            "access to dn.exact=\"cn=b,ou=Refuse,dc=example,dc=com\" by * read\n"
            "access to dn.exact=\"cn=hidden,ou=Box,ou=Keep,dc=example,dc=com\" by * none\n"
            "access to dn.subtree=\"ou=Refuse,dc=example,dc=com\" by dn.exact=\"" + kUser01.toUtf8() + "\" write by * read\n"
            "access to dn.subtree=\"ou=Keep,dc=example,dc=com\" by dn.exact=\"" + kUser01.toUtf8() + "\" write by * read\n";
        // A second database on server a: a rename into it crosses databases, which slapd
        // refuses (the move then copies and deletes).
        options.extraGlobalConfig = "database mdb\nmaxsize 104857600\ndbnosync\nsuffix \"o=Other\"\ndirectory "
                                    + otherDb.path().toUtf8()
                                    + "\naccess to * by dn.exact=\"" + SlapdFixture::rootDn().toUtf8()
                                    + "\" manage by * read\n";
        QString error;
        // When one of the servers does not start, the skip inside initTestCase makes Qt Test skip
        // the tests of the class as well, with the fixture's error as the reason. Server b is not
        // tried when a has failed.
        if (!a.start(options, &error) || !b.start(&error))
            QSKIP(qPrintable(error));
        connA = openSession(a);
        connB = openSession(b);
        answers = std::make_shared<Answers>();
        // Has to come before the first job runs, because questions and messages reach the scripted
        // object through this installation.
        ombrel::messagebox::installInteraction(answers);
    }
    void cleanupTestCase() { ombrel::test::ScriptedInteraction::uninstall(); }
    // Qt Test calls this before each test function and each data row. Many tests compare told(),
    // questions and buttonQuestions as whole lists or by size, so records left over from the test
    // before would fail them.
    void init()
    {
        answers->clear();
        answers->questions.clear();
        answers->buttons.clear();
        answers->buttonQuestions.clear();
    }

    // Covers three lists of changes in turn: an accepted one, a refused one and an empty one. They
    // share the flag applied, and its value is meant to flip from one run to the next.
    void appliesOneModifyAndLogsEachChange()
    {
        const QString dn = QStringLiteral("cn=mod,ou=People,dc=example,dc=com");
        add(a, person(dn) + "");
        // person() gives the entry no description. The value "old" is put there first so that the
        // job has something to delete.
        connA->modify(dn, {LDAPModification(LDAPModification::ADD, LDAPAttribute("description", "old"))});
        Log log;
        bool applied = false;
        auto job = std::make_shared<LdapModificationProgress>(
            targetOf(connA, log), LdapModificationProgress::modifyTexts(),
            QList<LDAPModification>{LDAPModification(LDAPModification::DELETE, LDAPAttribute("description", "old")),
                                    LDAPModification(LDAPModification::ADD, LDAPAttribute("description", "new"))},
            dn, [&](bool ok) { applied = ok; });
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QVERIFY(applied);
        QCOMPARE(log.publications.size(), 1);  // one batch
        QCOMPARE(log.lines(), QStringList({
            "Deleted : Attribute 'description', value 'old' from Entry " + dn,
            "Added : Attribute 'description', value 'new' to Entry " + dn}));
        // Both changes went out in list order within one modify, so exactly the new value is left.
        QCOMPARE(values(*connA, dn, "description"), QStringList{"new"});

        // A refused list changes nothing (all or none) and logs one error line only.
        Log failed;
        // The first change would be accepted by itself. The second adds a description "new" that
        // the run above has already stored, and a server refuses to add a value that exists. The
        // surname must then stay "mod" too, since LDAP applies a modify request as a whole or not
        // at all.
        auto refused = std::make_shared<LdapModificationProgress>(
            targetOf(connA, failed), LdapModificationProgress::modifyTexts(),
            QList<LDAPModification>{LDAPModification(LDAPModification::REPLACE, LDAPAttribute("sn", "Changed")),
                                    LDAPModification(LDAPModification::ADD, LDAPAttribute("description", "new"))},
            dn, [&](bool ok) { applied = ok; });
        // The refusal is told in its box and the run ends Failed, never Succeeded.
        QCOMPARE(runJob(refused), JobRun::Outcome::Failed);
        // The first run left the flag true, so a false here also shows that the callback was
        // called for the refused run.
        QVERIFY(!applied);
        QCOMPARE(failed.lines().size(), 1);
        QVERIFY2(failed.lines().first().startsWith("Error: "), qPrintable(failed.lines().first()));
        QCOMPARE(values(*connA, dn, "sn"), QStringList{"mod"});
        QCOMPARE(answers->told().size(), 1);
        QVERIFY(answers->told().first().startsWith("Error occured while modifying attribute(s): "));

        // An empty list sends nothing and ends like a success.
        Log none;
        auto empty = std::make_shared<LdapModificationProgress>(targetOf(connA, none),
                                                                LdapModificationProgress::modifyTexts(),
                                                                QList<LDAPModification>{}, dn, [&](bool ok) { applied = ok; });
        QCOMPARE(runJob(empty), JobRun::Outcome::Succeeded);
        // The refused run left the flag false, so this shows that the callback reports success
        // even though nothing was sent.
        QVERIFY(applied);
        QVERIFY(none.publications.isEmpty());
    }

    // The two rows differ in whether the server drops the old naming value. A rename of ren1 to
    // ren2 leaves cn with ren2 alone in the first row, and with ren1 and ren2 in the second. The
    // expected lists are in sorted order because the values are read back sorted.
    void renamesAndConfirms_data()
    {
        QTest::addColumn<bool>("deleteOldRdn");
        QTest::addColumn<QStringList>("cnAfter");
        QTest::newRow("old value removed") << true << QStringList{"ren2"};
        QTest::newRow("old value kept") << false << QStringList{"ren1", "ren2"};
    }
    void renamesAndConfirms()
    {
        QFETCH(bool, deleteOldRdn);
        QFETCH(QStringList, cnAfter);
        const QString oldDn = QStringLiteral("cn=ren1,ou=People,dc=example,dc=com");
        const QString newDn = QStringLiteral("cn=ren2,ou=People,dc=example,dc=com");
        add(a, person(oldDn));
        Log log;
        QStringList tree;
        auto job = std::make_shared<LdapRenameProgress>(targetOf(connA, log), LdapRenameProgress::defaultTexts(), oldDn,
                                                        "cn=ren2", newDn, "cn=ren1", deleteOldRdn,
                                                        [&](const QString &text, const QString &dn) { tree << text + " " + dn; });
        runJob(job);
        QVERIFY(job->confirmed());
        QCOMPARE(log.lines(), QStringList{"Renamed Entry:" + oldDn + " to " + newDn});
        // After a confirmed rename the callback gets the new RDN as text and the new DN, one time.
        // The test of a taken name expects the old pair from the same callback.
        QCOMPARE(tree, QStringList{"cn=ren2 " + newDn});
        QCOMPARE(values(*connA, newDn, "cn"), cnAfter);
        // The second data row creates cn=ren1 and renames it to cn=ren2 again, so the result has
        // to go first.
        connA->deleteEntry(newDn);
    }

    // Both entries exist below the same parent, so the server refuses the rename. The tree item
    // may already show the typed name at that point; the callback must hand back the old text and
    // the old DN so that it can be put right.
    void renameOntoTakenNameRestoresTheItem()
    {
        const QString oldDn = QStringLiteral("cn=taken1,ou=People,dc=example,dc=com");
        add(a, person(oldDn) + person(QStringLiteral("cn=taken2,ou=People,dc=example,dc=com")));
        Log log;
        QStringList tree;
        auto job = std::make_shared<LdapRenameProgress>(targetOf(connA, log), LdapRenameProgress::defaultTexts(), oldDn,
                                                        "cn=taken2", "cn=taken2,ou=People,dc=example,dc=com", "cn=taken1",
                                                        true, [&](const QString &text, const QString &dn) { tree << text + " " + dn; });
        runJob(job);
        QVERIFY(!job->confirmed());
        QCOMPARE(tree, QStringList{"cn=taken1 " + oldDn});
        // The log line names the entry the refused rename was for.
        QCOMPARE(log.lines(), QStringList{"Error: " + LDAPException::resultCodeToString(68) + " - Entry: " + oldDn});
        // Taking the first line leaves out the details that follow it. value(0) gives an empty
        // string when nothing was told, so the comparison fails with a readable message and does
        // not read past the end of the list.
        QCOMPARE(answers->told().value(0).section('\n', 0, 0),
                 "Error occured while renaming entry: " + LDAPException::resultCodeToString(68));
        QVERIFY(exists(*connA, oldDn));
    }

    // Runs 60 creations and checks how they are grouped. The log comes in publications of 25, 25
    // and 10 lines, while the tree is told about each entry by itself.
    void createsInBatchesOfTwentyFive()
    {
        add(a, ou(QStringLiteral("ou=Created,dc=example,dc=com")));
        QList<LDAPEntry> entries;
        for (int i = 1; i <= 60; ++i) {
            // The number is padded to two digits, so the names run from new01 to new60 and have
            // the same length.
            const QString cn = QStringLiteral("new%1").arg(i, 2, 10, QLatin1Char('0'));
            entries.append(LDAPEntry(QStringLiteral("cn=%1,ou=Created,dc=example,dc=com").arg(cn),
                                     {LDAPAttribute("objectClass", "person"), LDAPAttribute("cn", cn), LDAPAttribute("sn", cn)}));
        }
        Log log;
        auto tree = std::make_shared<RecordingTree>();
        QString last;
        bool ok = false;
        auto job = std::make_shared<CreateEntryProgress>(targetOf(connA, log), entries, "container",
                                                         "ou=Created,dc=example,dc=com", tree,
                                                         DirectoryServices::overLdap(connA),
                                                         [&](const QString &dn, bool succeeded) { last = dn; ok = succeeded; });
        // The monitor is created here and passed to the runner, in place of runJob, because the
        // test listens to the progress while the job runs.
        auto monitor = std::make_shared<JobMonitor>();
        QStringList statuses;
        QString lastStatus;
        monitor->setProgressListener([&](const JobMonitor::Progress &p) {
            // Progress may be reported repeatedly with the same text, so a status is noted only
            // when it differs from the one before. The noted string carries the counters, as in
            // "... @26/61". An empty text is not noted but is remembered, so the same status after
            // an empty one would count as new.
            if (!p.taskName.isEmpty() && p.taskName != lastStatus)
                statuses.append(p.taskName + QStringLiteral(" @%1/%2").arg(p.worked).arg(p.totalWork));
            lastStatus = p.taskName;
        });
        QCOMPARE(JobRunner::runHere(job, monitor)->outcome(), JobRun::Outcome::Succeeded);
        QVERIFY(ok);
        QCOMPARE(last, entries.last().getDN());
        QCOMPARE(log.publications.size(), 3);
        // Counting line breaks gives the number of lines, because each line in a publication ends
        // with one. The last batch is the rest: 60 - 25 - 25 = 10.
        QCOMPARE(log.publications.at(0).count('\n'), 25);
        QCOMPARE(log.publications.at(1).count('\n'), 25);
        QCOMPARE(log.publications.at(2).count('\n'), 10);
        QCOMPARE(log.lines().first(), "Created Entry: " + entries.first().getDN());
        // The first status is set after the first full batch. It shows the number 26, names the
        // 25th entry (index 24, cn=new25) and stands at 26 of 61 units, the total being one more
        // than the 60 entries. The second one follows the same pattern with 51 and index 49.
        QCOMPARE(statuses.first(), "Creating Entry #: 26 DN:" + entries.at(24).getDN() + " @26/61");
        QCOMPARE(statuses.at(1), "Creating Entry #: 51 DN:" + entries.at(49).getDN() + " @51/61");
        // The parent is not in tree->expanded, yet an append is expected for each of the 60
        // entries; creation differs in this from copy and move.
        QCOMPARE(tree->calls.size(), 60);
        QVERIFY(tree->calls.first().startsWith("append " + entries.first().getDN() + " under ou=Created,dc=example,dc=com"));
    }

    // The second of three entries exists beforehand. The first is created and stays, the second
    // fails, and the third must not be sent. No tree is given here, so the job also has to work
    // without one.
    void creationStopsAtTheFirstFailure()
    {
        add(a, ou(QStringLiteral("ou=Create3,dc=example,dc=com"))
                   + person(QStringLiteral("cn=second,ou=Create3,dc=example,dc=com")));
        QList<LDAPEntry> entries;
        for (const char *cn : {"first", "second", "third"})
            entries.append(LDAPEntry(QStringLiteral("cn=%1,ou=Create3,dc=example,dc=com").arg(QLatin1String(cn)),
                                     {LDAPAttribute("objectClass", "person"), LDAPAttribute("cn", QLatin1String(cn)),
                                      LDAPAttribute("sn", QLatin1String(cn))}));
        Log log;
        // Starts as true so that the false checked below can come from nowhere but the callback.
        bool ok = true;
        auto job = std::make_shared<CreateEntryProgress>(targetOf(connA, log), entries, "container",
                                                         "ou=Create3,dc=example,dc=com", nullptr,
                                                         DirectoryServices::overLdap(connA),
                                                         [&](const QString &, bool succeeded) { ok = succeeded; });
        QCOMPARE(runJob(job), JobRun::Outcome::Failed);
        QVERIFY(!ok);
        // Two lines are expected in this order, the success before the failure and nothing for the
        // third entry. The error line names the entry it is about.
        QCOMPARE(log.lines(), QStringList({"Created Entry: " + entries.at(0).getDN(),
                                           "Error:" + CreateEntryProgress::alreadyExistsMessage() + " - Entry: "
                                               + entries.at(1).getDN()}));
        QCOMPARE(answers->told().value(0).section('\n', 0, 0),
                 "Error occured while creating entry: " + CreateEntryProgress::alreadyExistsMessage());
        QVERIFY(!exists(*connA, entries.at(2).getDN()));
    }

    // A server deletes only entries without children, so the job has to work from the bottom up.
    // Siblings are handled in the order of the server's listing, and the children of a container
    // come directly before it: a, then b1, b2 and B, then c, and the selected entry last.
    void deletesLeavesFirst()
    {
        const QString r = QStringLiteral("ou=R,dc=example,dc=com");
        // slapd lists one level in the order of the RDNs: a, B, c.
        add(a, ou(r) + person("cn=a," + r) + person("cn=B," + r) + person("cn=b1,cn=B," + r) + person("cn=b2,cn=B," + r)
                   + person("cn=c," + r));
        Log log;
        auto tree = std::make_shared<RecordingTree>();
        auto job = std::make_shared<LdapDeleteEntryProgress>(targetOf(connA, log), LdapDeleteEntryProgress::defaultTexts(),
                                                             QStringList{r}, tree);
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QStringList expected;
        for (const QString &dn : {"cn=a," + r, "cn=b1,cn=B," + r, "cn=b2,cn=B," + r, "cn=B," + r, "cn=c," + r, r})
            expected.append("Deleted Entry: " + dn);
        QCOMPARE(log.lines(), expected);
        // Six entries are deleted but the tree hears of one, the selected entry; its item takes
        // the ones below along.
        QCOMPARE(tree->calls, QStringList{"remove " + r});
        QVERIFY(!exists(*connA, r));
        QVERIFY(answers->told().isEmpty());
    }

    // Runs as user01, who may write to ou=Refuse but has no more than read access to cn=b.
    // Deleting an entry in slapd needs write access to the entry itself, so cn=a goes, cn=b is
    // refused, and the scripted Abort must keep the walk from reaching cn=c.
    void abortInTheDeleteErrorStopsTheWalk()
    {
        const QString r = QStringLiteral("ou=Refuse,dc=example,dc=com");
        add(a, ou(r) + person("cn=a," + r) + person("cn=b," + r) + person("cn=c," + r));
        Log log;
        answers->errors = {Answers::ErrorAnswer::Abort};
        auto tree = std::make_shared<RecordingTree>();
        auto job = std::make_shared<LdapDeleteEntryProgress>(targetOf(openSession(a, kUser01, SlapdFixture::userPassword()), log),
                                                             LdapDeleteEntryProgress::defaultTexts(), QStringList{r}, tree);
        // "Abort" stops the walk; the refused delete makes the run Failed, not merely cancelled.
        QCOMPARE(runJob(job), JobRun::Outcome::Failed);
        QCOMPARE(answers->questions,
                 QStringList{"Delete Error: " + LDAPException::resultCodeToString(LDAPException::INSUFFICIENT_ACCESS_RIGHTS)});
        // cn=a was deleted before the refusal and stays deleted. An abort ends the work but does
        // not undo it.
        QCOMPARE(log.lines().first(), "Deleted Entry: cn=a," + r);
        QVERIFY(exists(*connA, "cn=c," + r));  // nothing was sent after "Abort"
        QVERIFY(exists(*connA, r));
        // The entry stays with part of its subtree: its own level reads again, and the tree
        // keeps its open levels (its parent is neither collapsed nor read again).
        QCOMPARE(tree->calls, QStringList{"reload " + r});
        QCOMPARE(answers->told().size(), 1);  // what was done, told once
        // The two numbers count different things. None of the 1 selected entries is gone, as
        // ou=Refuse itself remains, while 1 entry in all was deleted, namely cn=a.
        QVERIFY2(answers->told().first().contains("0 of 1 selected entries deleted (1 entries in all)"),
                 qPrintable(answers->told().first()));
    }

    // Three runs over the same source and target: a first copy, a clash answered with No To All
    // and a clash answered with Yes. Each run builds on what the one before left on server b. The
    // names are chosen to be awkward: parentheses, which have a meaning in search filters, and an
    // RDN with two values and a comma.
    void copiesASubtreeToAnotherServer()
    {
        const QString src = QStringLiteral("ou=Src (1),dc=example,dc=com");
        const QString target = QStringLiteral("ou=Target,dc=example,dc=com");
        // As the server spells it back.
        const QString smith = QStringLiteral("cn=Smith\\2C Ann+uid=ann,") + src;
        add(a, ou(src) + "dn: " + smith.toUtf8()
                   + "\nobjectClass: inetOrgPerson\ncn: Smith, Ann\nuid: ann\nsn: Smith\njpegPhoto:: AAEC/w==\n\n"
                   + ou("ou=Sub," + src) + person("cn=leaf,ou=Sub," + src));
        add(b, ou(target));
        // A Selected pair is the entry and the parent it is copied from. The parent is used in the
        // log line, "Copied Entry ... from dc=example,dc=com to ...".
        const QList<LdapCopyPasteEntryProgress::Selected> selected{{src, kBase}};

        Log log;
        auto tree = std::make_shared<RecordingTree>();
        tree->expanded.insert(target);
        // The first target is the side that receives the entries and the second the side they are
        // read from. Swapping the two would still compile, since both have the same type. The same
        // holds for the move job.
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connB, log), targetOf(connA, log),
                                                                LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                                target, tree);
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        const QStringList sources{src, smith, "ou=Sub," + src, "cn=leaf,ou=Sub," + src};
        QStringList expected;
        for (const QString &dn : sources)
            expected.append("Copied Entry " + dn + " from " + kBase + " to " + target);
        QStringList lines = log.lines();
        // The selected entry has to come first, as the others cannot be created before it. The
        // order further down is not checked, so both lists are sorted before they are compared.
        QCOMPARE(lines.value(0), expected.first());  // the selected entry first, then below it
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
        const QString copied = "ou=Src (1)," + target;
        for (const QString &dn : {copied, "cn=Smith\\2C Ann+uid=ann," + copied, "ou=Sub," + copied, "cn=leaf,ou=Sub," + copied})
            QVERIFY2(exists(*connB, dn), qPrintable(dn));
        // Binary values byte for byte.
        const LDAPEntry photo = connB->read("cn=Smith\\, Ann+uid=ann," + copied, {"jpegPhoto"});
        // The explicit length of 4 is needed because the value begins with a zero byte, and a byte
        // array built from the plain literal would end there.
        QCOMPARE(photo.getAttribute("jpegPhoto")->getByteValueArray().value(0), QByteArray("\x00\x01\x02\xff", 4));
        // "(true)" tells the tree that the new item has something below it, so that it can be
        // opened. Append has to come before select and show, which refer to the item it adds.
        QCOMPARE(tree->calls, QStringList({"append " + copied + " under " + target + " (true)", "select " + copied,
                                           "show " + copied}));

        // Again: the clash is asked; No To All skips it with everything below, nothing asked again.
        Log again;
        // One answer is enough for four entries: the selected entry clashes and is skipped, and
        // what lies below it is passed over with it. A second question would show up in the
        // comparison of questions.
        answers->overwrite = {Answers::OverwriteAnswer::NoToAll};
        auto second = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connB, again), targetOf(connA, again),
                                                                   LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                                   target, nullptr);
        runJob(second);
        QCOMPARE(answers->questions, QStringList{"Confirm: Ldap entry DN:" + copied + " already exists, Overwrite?"});
        QCOMPARE(again.lines(), QStringList{"Skipping Entry " + copied});
        QCOMPARE(second->copiedCount(), 0);
        // The total still counts the whole source subtree (ou=Src (1), the person, ou=Sub and
        // cn=leaf), so a skipped copy reads 0 of 4.
        QCOMPARE(answers->told(), QStringList{"Copy Entry: 0 of 4 entries copied."});

        // Yes: the target's subtree is replaced by the source's.
        connB->deleteEntry("cn=leaf,ou=Sub," + copied);
        // With cn=leaf removed above and cn=extra added here, the target now differs from the
        // source in both directions. A mere merge would bring the leaf back but leave the extra
        // entry, so the two checks at the end tell replacing from merging.
        add(b, person("cn=extra,ou=Sub," + copied));
        // The second run left its question and its closing message in the shared object; they are
        // dropped before the third run adds its own.
        answers->clear();
        answers->questions.clear();
        Log third;
        answers->overwrite = {Answers::OverwriteAnswer::Yes};
        auto overwrite = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connB, third), targetOf(connA, third),
                                                                      LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                                      target, nullptr);
        runJob(overwrite);
        QCOMPARE(overwrite->copiedCount(), 4);
        QVERIFY(exists(*connB, "cn=leaf,ou=Sub," + copied));
        QVERIFY(!exists(*connB, "cn=extra,ou=Sub," + copied));
        QVERIFY(third.lines().contains("Deleted Entry: cn=extra,ou=Sub," + copied));
    }

    // Both selected entries already exist at the target with a child of their own. The one answer
    // given must also cover the second clash, or the question count would be 2. The four copies
    // are the two containers and their new children, and the old children have to be gone.
    void yesToAllOverwritesLaterClashesWithoutAsking()
    {
        const QString target = QStringLiteral("ou=AllTarget,dc=example,dc=com");
        const QString one = QStringLiteral("ou=One,dc=example,dc=com");
        const QString two = QStringLiteral("ou=Two,dc=example,dc=com");
        add(a, ou(one) + person("cn=new1," + one) + ou(two) + person("cn=new2," + two));
        add(b, ou(target) + ou("ou=One," + target) + person("cn=old1,ou=One," + target) + ou("ou=Two," + target)
                   + person("cn=old2,ou=Two," + target));
        Log log;
        answers->overwrite = {Answers::OverwriteAnswer::YesToAll};
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(
            targetOf(connB, log), targetOf(connA, log), LdapCopyPasteEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{one, kBase}, {two, kBase}}, target, nullptr);
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QCOMPARE(answers->questions.size(), 1);
        QCOMPARE(job->copiedCount(), 4);
        for (const char *gone : {"cn=old1,ou=One,", "cn=old2,ou=Two,"})
            QVERIFY(!exists(*connB, QLatin1String(gone) + target));
        for (const char *made : {"cn=new1,ou=One,", "cn=new2,ou=Two,"})
            QVERIFY(exists(*connB, QLatin1String(made) + target));
    }

    void aRefusedAddEndsTheCopyAndSaysHowFarItGot()
    {
        // Server b does not know the auxiliary class of cn=e: its add is refused. Its siblings
        // were sent with it and are created (the server lists cn=e, cn=f, ou=Subtree in that
        // order); nothing below them is sent after the failure, and the report counts what was
        // created.
        const QString src = QStringLiteral("ou=Fail,dc=example,dc=com");
        const QString target = QStringLiteral("ou=FailTarget,dc=example,dc=com");
        add(a, ou(src) + "dn: cn=e," + src.toUtf8() + "\nobjectClass: person\nobjectClass: edirMember\ncn: e\nsn: e\n\n"
                   + person("cn=f," + src) + ou("ou=Subtree," + src) + person("cn=deep,ou=Subtree," + src));
        add(b, ou(target));
        Log log;
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connB, log), targetOf(connA, log),
                                                                LdapCopyPasteEntryProgress::defaultTexts(),
                                                                QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}},
                                                                target, nullptr);
        QCOMPARE(runJob(job), JobRun::Outcome::Failed);
        // The entry is named by its DN at the source, not by the one it would have had at the
        // target. The log line for the failure does the same.
        QCOMPARE(job->failedEntry(), "cn=e," + src);
        const QStringList lines = log.lines();
        QCOMPARE(job->copiedCount(), 3);
        QCOMPARE(lines.mid(0, 3), QStringList({"Copied Entry " + src + " from " + kBase + " to " + target,
                                               "Copied Entry cn=f," + src + " from " + kBase + " to " + target,
                                               "Copied Entry ou=Subtree," + src + " from " + kBase + " to " + target}));
        // The error line comes after the copies that succeeded, although cn=e was listed before
        // its siblings.
        QVERIFY2(lines.value(3) == "Error:Error Occured while copying entry DN:cn=e," + src,
                 qPrintable(lines.join('|')));
        QVERIFY(exists(*connB, "cn=f,ou=Fail," + target));
        QVERIFY(!exists(*connB, "cn=e,ou=Fail," + target));
        QVERIFY(!exists(*connB, "cn=deep,ou=Subtree,ou=Fail," + target));  // nothing sent after the failure
        QVERIFY2(answers->told().value(0).contains("\n3 of 5 entries copied"), qPrintable(answers->told().join('|')));
    }

    void aCopyReadsTheEntriesOfAContainerWithOneSearch()
    {
        // A server of its own whose monitor counts the searches it answered.
        const QString src = QStringLiteral("ou=Wide,dc=example,dc=com");
        const QString target = QStringLiteral("ou=WideTarget,dc=example,dc=com");
        // More than two pages of the streams' searches: every page is asked for and copied.
        constexpr int kPeople = 2 * CopySourceReader::kPageSize + 30;
        // Starting data given here takes the place of the default, so smallTree() is put in front
        // of it to supply the entries above the new containers. The people are loaded at start and
        // not through the client, before the searches are counted.
        SlapdFixture::Options options;
        options.extraGlobalConfig = "database monitor\naccess to * by * read\n";
        options.data = SlapdFixture::smallTree() + ou(src) + ou(target);
        for (int i = 0; i < kPeople; ++i)
            options.data += person(QStringLiteral("cn=p%1,").arg(i) + src);
        SlapdFixture c;
        QString error;
        QVERIFY2(c.start(options, &error), qPrintable(error));
        const auto conn = openSession(c);
        // Reads the server's own count of completed searches. This read is a search too, and it
        // completes after its answer is made up, so the first call shows up in the difference and
        // the second does not.
        const auto searches = [&] {
            return conn->read(QStringLiteral("cn=Search,cn=Operations,cn=Monitor"), {QStringLiteral("monitorOpCompleted")})
                .getAttribute(QStringLiteral("monitorOpCompleted"))
                ->getStringValue()
                .toInt();
        };
        const int before = searches();
        Log log;
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(conn, log), targetOf(conn, log),
                                                                LdapCopyPasteEntryProgress::defaultTexts(),
                                                                QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}},
                                                                target, nullptr);
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QCOMPARE(job->copiedCount(), kPeople + 1);
        // The walk's listing of the container, the read of the selected entry, one search for
        // each page of the entries below it and the monitor read before the copy; not one per
        // entry.
        const int sent = searches() - before;
        // The people fill two pages and begin a third. That makes one listing, one read of the
        // selected entry, three page searches and the first monitor read, 6 in total. A read for
        // each person would exceed this by far.
        QVERIFY2(sent <= 6, qPrintable(QString::number(sent)));
        // Checks a value of each copied person and not just the count, so that entries lost or
        // mixed up where one page ends and the next begins would be noticed.
        for (int i = 0; i < kPeople; ++i)
            QCOMPARE(values(*conn, QStringLiteral("cn=p%1,ou=Wide,").arg(i) + target, "sn"),
                     QStringList{QStringLiteral("p%1").arg(i)});
    }

    // The entry is still there when the walk lists it and gone when its content is asked for. The
    // copy has to name it, go on with cn=c3 and end Failed, because part of what was asked for is
    // missing.
    void anEntryGoneBeforeItsReadIsToldAndTheRestCopied()
    {
        // The entries below ou=Vanish are read once the overwrite question for ou=Vanish is
        // answered; cn=c2 is deleted while it is asked.
        const QString src = QStringLiteral("ou=Vanish,dc=example,dc=com");
        const QString target = QStringLiteral("ou=VanishTarget,dc=example,dc=com");
        const QString copied = "ou=Vanish," + target;
        add(a, ou(src) + person("cn=c1," + src) + person("cn=c2," + src) + person("cn=c3," + src));
        // The target already holds an ou=Vanish, which is what makes the overwrite question, and
        // with it the hook, come up.
        add(b, ou(target) + ou(copied));
        answers->overwrite = {Answers::OverwriteAnswer::Yes};
        answers->onOverwrite = [&] { connA->deleteEntry("cn=c2," + src); };
        Log log;
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connB, log), targetOf(connA, log),
                                                                LdapCopyPasteEntryProgress::defaultTexts(),
                                                                QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}},
                                                                target, nullptr);
        QCOMPARE(runJob(job), JobRun::Outcome::Failed);
        // The second question is the error about cn=c2. No answer is scripted for it, so Ok is
        // given and the copy goes on. Copied are ou=Vanish, cn=c1 and cn=c3, hence 3 of 4.
        QCOMPARE(answers->questions.size(), 2);
        QCOMPARE(answers->questions.value(0), "Confirm: Ldap entry DN:" + copied + " already exists, Overwrite?");
        QVERIFY2(answers->questions.value(1).startsWith("Copy Error: "), qPrintable(answers->questions.value(1)));
        QCOMPARE(job->copiedCount(), 3);
        QVERIFY(exists(*connB, "cn=c1," + copied));
        QVERIFY(!exists(*connB, "cn=c2," + copied));
        QVERIFY(exists(*connB, "cn=c3," + copied));
        QCOMPARE(answers->told(), QStringList{"Copy Entry: 3 of 4 entries copied."});
    }

    // This job takes one DN and a callback in place of a list and a tree. The callback has to run
    // once, although two entries are deleted.
    void reportRowDeleteRemovesItsRow()
    {
        const QString dn = QStringLiteral("ou=Row,dc=example,dc=com");
        add(a, ou(dn) + person("cn=x," + dn));
        Log log;
        int removed = 0;
        auto job = std::make_shared<ReportDeleteEntryProgress>(targetOf(connA, log), LdapDeleteEntryProgress::defaultTexts(),
                                                               dn, [&] { ++removed; });
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QCOMPARE(removed, 1);
        QCOMPARE(log.lines(), QStringList({"Deleted Entry: cn=x," + dn, "Deleted Entry: " + dn}));
        QCOMPARE(log.publications.size(), 1);  // all lines at the end
    }

    // Pasted where it already lies, an entry clashes with itself. Overwriting would mean deleting
    // the source, so a new name is asked for, with "Copy of Twin" offered. The first run cancels
    // and the second accepts the offer.
    void pasteIntoItsOwnParentAsksForANewName()
    {
        const QString src = QStringLiteral("ou=Twin,dc=example,dc=com");
        add(a, ou(src) + person("cn=kid," + src));
        const QList<LdapCopyPasteEntryProgress::Selected> selected{{src, kBase}};

        // "Cancel Copy" creates nothing.
        Log log;
        // The empty text is a mere filler for the pair. After "Cancel Copy" nothing may be
        // created, whatever name was typed.
        answers->newName = {{Answers::NewNameAnswer::CancelAll, QString()}};
        auto cancelled = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connA, log), targetOf(connA, log),
                                                                      LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                                      kBase, nullptr);
        QCOMPARE(runJob(cancelled), JobRun::Outcome::Cancelled);
        QCOMPARE(answers->questions,
                 QStringList{"DN Conflict: Enter a new name for entry DN: '" + src + "' [Copy of Twin] Cancel Copy"});
        QCOMPARE(cancelled->copiedCount(), 0);
        QVERIFY(!exists(*connA, "ou=Copy of Twin," + kBase));

        // OK with the offered name: the entry and everything below it go under the new name.
        answers->questions.clear();
        answers->newName = {{Answers::NewNameAnswer::Ok, QStringLiteral("Copy of Twin")}};
        auto copy = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connA, log), targetOf(connA, log),
                                                                 LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                                 kBase, nullptr);
        QCOMPARE(runJob(copy), JobRun::Outcome::Succeeded);
        QCOMPARE(answers->questions.size(), 1);  // asked for the selected entry only
        QVERIFY(exists(*connA, "cn=kid,ou=Copy of Twin," + kBase));
        // The copy holds just the new naming value. Had the attributes been taken over unchanged,
        // the old value "Twin" would stand beside it.
        QCOMPARE(values(*connA, "ou=Copy of Twin," + kBase, "ou"), QStringList({"Copy of Twin"}));
        QVERIFY(exists(*connA, "cn=kid," + src));  // the source is untouched
    }

    void aCancelledCopyShowsAndCountsWhatItMade()
    {
        // X goes under T; Y already lies in T, and its new-name question is answered with
        // "Cancel Copy": X stays made, is logged, shown in the tree and counted.
        const QString t = QStringLiteral("ou=T,dc=example,dc=com");
        // X has no children, so the tree is told "(false)" for it. Its place first in the
        // selection matters: it has to be finished before the question about Y cancels the rest.
        const QString x = QStringLiteral("ou=X,dc=example,dc=com");
        const QString y = "ou=Y," + t;
        add(a, ou(t) + ou(x) + ou(y));
        Log log;
        auto tree = std::make_shared<RecordingTree>();
        tree->expanded.insert(t);
        answers->newName = {{Answers::NewNameAnswer::CancelAll, QString()}};
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(
            targetOf(connA, log), targetOf(connA, log), LdapCopyPasteEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{x, kBase}, {y, t}}, t, tree);
        QCOMPARE(runJob(job), JobRun::Outcome::Cancelled);
        QVERIFY(exists(*connA, "ou=X," + t));
        QCOMPARE(log.lines(), QStringList{"Copied Entry " + x + " from " + kBase + " to " + t});
        QCOMPARE(tree->calls, QStringList({"append ou=X," + t + " under " + t + " (false)", "select ou=X," + t,
                                           "show ou=X," + t}));
        QCOMPARE(answers->told(), QStringList{"Copy Entry: 1 of 2 entries copied; the copy was cancelled."});
    }

    void overwriteNeverDeletesTheSourceItself()
    {
        // One server reached under two host names: the clash is the source itself.
        const QString src = QStringLiteral("ou=Self,dc=example,dc=com");
        add(a, ou(src) + person("cn=kid," + src));
        Log log;
        EntryOperationTarget other = targetOf(connA, log);
        other.hostName = QStringLiteral("localhost");  // looks like another server
        // This Yes should stay unused. It is scripted so that an overwrite question, if one came
        // up, would really be approved and the loss of the source would show in the last check.
        answers->overwrite = {Answers::OverwriteAnswer::Yes};
        answers->newName = {{Answers::NewNameAnswer::Cancel, QString()}};
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connA, log), other,
                                                                LdapCopyPasteEntryProgress::defaultTexts(),
                                                                QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}},
                                                                kBase, nullptr);
        runJob(job);
        // The one question must be the one about a new name, as for a paste into the entry's own
        // parent. Cancel is the answer, so the source has to be left with its child.
        QCOMPARE(answers->questions.size(), 1);
        QVERIFY2(answers->questions.first().startsWith("DN Conflict: "), qPrintable(answers->questions.first()));
        QVERIFY(exists(*connA, "cn=kid," + src));
    }

    void movesToAnotherServerAndDeletesWhatWasCreated()
    {
        const QString src = QStringLiteral("ou=MoveSrc,dc=example,dc=com");
        const QString target = QStringLiteral("ou=MoveTarget,dc=example,dc=com");
        add(a, ou(src) + person("cn=x," + src) + ou("ou=Inner," + src) + person("cn=y,ou=Inner," + src));
        add(b, ou(target));
        // Builds a new job on each call, because the move is run twice: declined first and then
        // confirmed. Source, target and connections are the same for both; the log and the trees
        // are passed in so that the two runs can be checked apart.
        const auto move = [&](Log &log, std::shared_ptr<RecordingTree> targetTree,
                              std::shared_ptr<RecordingTree> sourceTree) {
            return std::make_shared<LdapMoveCPEntryProgress>(
                targetOf(connB, log), targetOf(connA, log), LdapMoveCPEntryProgress::defaultTexts(),
                QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}}, target, targetTree, sourceTree,
                DirectoryServices::overLdap(connB));
        };
        // Between servers the move copies and deletes: first it says what is lost and asks.
        Log declined;
        // No button is scripted, so the question gets -1 and counts as declined. The checks that
        // follow make sure that it was asked before anything was copied, deleted or logged.
        QCOMPARE(runJob(move(declined, nullptr, nullptr)), JobRun::Outcome::Cancelled);
        QCOMPARE(answers->buttonQuestions.size(), 1);
        QVERIFY2(answers->buttonQuestions.first().startsWith(
                     "Move Entry: The entries are moved to another server. The entries will be copied to the target "
                     "and then deleted from the source.\nAttributes that the connection's user cannot read are not "
                     "carried over and are lost with the source entries;"),
                 qPrintable(answers->buttonQuestions.first()));
        QVERIFY(answers->buttonQuestions.first().endsWith("Continue? [Continue|Cancel]"));
        QVERIFY(declined.lines().isEmpty());
        QVERIFY(exists(*connA, "cn=y,ou=Inner," + src));
        QVERIFY(!exists(*connB, "ou=MoveSrc," + target));

        Log log;
        // Button 0 is Continue.
        answers->buttons = {0};
        auto sourceTree = std::make_shared<RecordingTree>();
        auto targetTree = std::make_shared<RecordingTree>();
        auto job = move(log, targetTree, sourceTree);
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        const QStringList deleted = log.lines().filter("Deleted Entry: ");
        // Children go before their parents, as the server demands. Here cn=y goes before ou=Inner,
        // and ou=MoveSrc comes last, after cn=x.
        QCOMPARE(deleted, QStringList({"Deleted Entry: cn=y,ou=Inner," + src, "Deleted Entry: ou=Inner," + src,
                                       "Deleted Entry: cn=x," + src, "Deleted Entry: " + src}));
        QVERIFY(!exists(*connA, src));
        QVERIFY(exists(*connB, "cn=y,ou=Inner,ou=MoveSrc," + target));
        QCOMPARE(sourceTree->calls, QStringList{"remove " + src});
        // The target is not among the expanded DNs, so no item is appended; its level is marked
        // for reading anew and closed. The tree of the source loses the selected item.
        QCOMPARE(targetTree->calls, QStringList{"reload " + target + " collapsed"});
    }

    // The source side runs as user01 and the target side as root. What the source session does not
    // list can be neither copied nor counted, so the server's refusal to delete a container that
    // still has children is what protects cn=hidden.
    void moveKeepsSourcesThatWereNotCreated()
    {
        // The source session cannot see cn=hidden: the container still holds it after its
        // visible entries moved, so it stays and is named.
        const QString keep = QStringLiteral("ou=Keep,dc=example,dc=com");
        const QString src = "ou=Box," + keep;
        const QString target = QStringLiteral("ou=KeepTarget,dc=example,dc=com");
        add(a, ou(keep) + ou(src) + person("cn=hidden," + src) + person("cn=z," + src));
        add(b, ou(target));
        Log log;
        answers->buttons = {0};
        auto job = std::make_shared<LdapMoveCPEntryProgress>(
            targetOf(connB, log), targetOf(openSession(a, kUser01, SlapdFixture::userPassword()), log),
            LdapMoveCPEntryProgress::defaultTexts(), QList<LdapCopyPasteEntryProgress::Selected>{{src, keep}}, target,
            nullptr, nullptr, DirectoryServices::overLdap(connB));
        runJob(job);
        QVERIFY(!exists(*connA, "cn=z," + src));  // moved
        QVERIFY(exists(*connB, "cn=z,ou=Box," + target));
        QVERIFY(exists(*connA, src));             // still holds cn=hidden: kept and told
        // ou=Box was copied to the target and also stays at the source. It is the copied entry
        // that could not be deleted, so it is reported by its source DN.
        QCOMPARE(job->keptSources(), QStringList{src});
        QVERIFY2(answers->told().value(0).contains("still hold entries that were not moved and were kept:\n" + src),
                 qPrintable(answers->told().join('|')));
    }

    // Two stages of refusal. The static refusal() looks at the selection and the target before a
    // job exists and returns a message or nothing. The job itself deals with a target that is one
    // of the cut entries.
    void moveRefusals()
    {
        const QString src = QStringLiteral("ou=Outer,dc=example,dc=com");
        add(a, ou(src) + ou("ou=Deep," + src) + ou("ou=Deeper,ou=Deep," + src));
        // The target lies two levels below the moved entry, so the check must cover the whole
        // subtree and not just direct children. Moving an entry to the parent it already has is
        // not refused at this stage.
        QCOMPARE(LdapMoveCPEntryProgress::refusal({{src, kBase}}, "ou=Deeper,ou=Deep," + src),
                 std::optional<QString>("Cannot move an entry to its subentry\n DN: " + src));
        QCOMPARE(LdapMoveCPEntryProgress::refusal({{src, kBase}}, kBase), std::nullopt);

        // The paste target itself among the cut entries is passed over and named.
        Log log;
        auto job = std::make_shared<LdapMoveCPEntryProgress>(
            targetOf(connA, log), targetOf(connA, log), LdapMoveCPEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}}, src, nullptr, nullptr,
            DirectoryServices::overLdap(connA));
        runJob(job);
        QCOMPARE(answers->told(), QStringList{"Error Moving Entry: Cannot move entry DN:" + src
                                              + "\n The destination is the same as the source"});
        QVERIFY(exists(*connA, "ou=Deeper,ou=Deep," + src));
    }

    // The dereference setting is the one a user may have chosen for the connection. Following
    // aliases during a subtree walk would lead to the victim outside, so the jobs have to ignore
    // the setting for their own searches.
    void subtreeWalksNeverLeaveTheSubtree_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("dereference");
        QTest::newRow("delete, dereferencing always") << "delete" << int(LDAPSearchConstraints::DEREF_ALWAYS);
        QTest::newRow("delete, dereferencing when searching") << "delete" << int(LDAPSearchConstraints::DEREF_SEARCHING);
        QTest::newRow("copy to another server") << "copy" << int(LDAPSearchConstraints::DEREF_ALWAYS);
        QTest::newRow("move to another server") << "move" << int(LDAPSearchConstraints::DEREF_ALWAYS);
        QTest::newRow("move on the same server") << "rename" << int(LDAPSearchConstraints::DEREF_ALWAYS);
    }
    void subtreeWalksNeverLeaveTheSubtree()
    {
        // ou=Doomed holds an alias and a referral object, both pointing at cn=victim outside it.
        QFETCH(QString, operation);
        QFETCH(int, dereference);
        // Makes names that differ from row to row, since the servers are shared. The text before
        // the comma loses its spaces and gets the setting's number: "copy to another server"
        // becomes copytoanotherserver and a number. The number is what keeps the two delete rows
        // apart.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0).remove(' ')
                            + QString::number(dereference);
        const QString victims = "ou=Victims" + tag + ",dc=example,dc=com";
        const QString victim = "cn=victim," + victims;
        const QString doomed = "ou=Doomed" + tag + ",dc=example,dc=com";
        const QString target = "ou=Safe" + tag + ",dc=example,dc=com";
        add(a, ou(victims) + person(victim) + ou(doomed) + person("cn=own," + doomed) + aliasAndReferral(doomed, victim)
                   + ou(target));
        add(b, ou(target));
        const QString ref = QStringLiteral("ldap://127.0.0.1:%1/").arg(a.port()) + victim;
        connA->add(referralObject("cn=ref," + doomed, ref), {LDAPControl::manageDsaIT()});

        // New sessions are opened because the setting changes the session it is applied to. connA
        // keeps its own constraints for the checks.
        auto session = dereferencing(openSession(a), dereference);
        // Using the same session for both sides makes source and target one server, which is what
        // lets the move be a rename. The other rows get a session on server b, though the delete
        // does not use it.
        auto targetSession = operation == "rename" ? session : dereferencing(openSession(b), dereference);
        Log log;
        // Answers the Continue question of the move between servers.
        answers->buttons = {0};
        const QList<LdapCopyPasteEntryProgress::Selected> selected{{doomed, kBase}};
        std::shared_ptr<Job> job;
        if (operation == "delete")
            job = std::make_shared<LdapDeleteEntryProgress>(targetOf(session, log), LdapDeleteEntryProgress::defaultTexts(),
                                                            QStringList{doomed}, nullptr);
        else if (operation == "copy")
            job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(targetSession, log), targetOf(session, log),
                                                               LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                               target, nullptr);
        else
            job = std::make_shared<LdapMoveCPEntryProgress>(targetOf(targetSession, log), targetOf(session, log),
                                                            LdapMoveCPEntryProgress::defaultTexts(), selected, target,
                                                            nullptr, nullptr, DirectoryServices::overLdap(targetSession));
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QVERIFY2(answers->questions.isEmpty(), qPrintable(answers->questions.join('|')));
        QVERIFY2(answers->told().isEmpty(), qPrintable(answers->told().join('|')));
        // The log must not name the victim. This catches a walk that followed the alias or the
        // referral even if the entry itself survived.
        QVERIFY2(!log.lines().join('\n').contains(victim), qPrintable(log.lines().join('\n')));
        QVERIFY(exists(*connA, victim));
        QCOMPARE(values(*connA, victim, "sn"), QStringList{"victim"});

        // The alias and the referral object went as entries of their own.
        const LDAPSearchConstraints asEntries = connA->getSearchConstraints().forSubtreeWalk();
        const bool sourceStays = operation == "copy";
        QCOMPARE(exists(*connA, doomed), sourceStays);
        // The connection to the server where the entries should be now: a after a rename on one
        // server, b after a copy or a move between servers. After a delete it is not used.
        LDAPConnection &moved = operation == "delete" ? *connA : operation == "rename" ? *connA : *connB;
        const QString copied = "ou=Doomed" + tag + "," + target;
        if (operation != "delete") {
            // The copied alias still points at the original victim. It was carried over with its
            // value and not replaced by the entry it points to.
            QCOMPARE(moved.read("cn=link," + copied, {"aliasedObjectName"}, &asEntries)
                         .getAttribute("aliasedObjectName")->getStringValue(),
                     victim);
            QCOMPARE(moved.read("cn=ref," + copied, {"ref"}, &asEntries).getAttribute("ref")->getStringValue(), ref);
            QVERIFY(exists(moved, "cn=own," + copied));
        }
        if (operation == "rename")
            QCOMPARE(log.lines(), QStringList{"Moved Entry: " + doomed + " to " + copied});
    }

    void overwriteNeverDeletesASourceBelowTheTarget_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }
    void overwriteNeverDeletesASourceBelowTheTarget()
    {
        // Pasting ou=X,ou=X,dc=... on dc=...: the clash is ou=X,dc=..., which holds the source.
        QFETCH(bool, cut);
        // The two rows run against the same server, so each gets a container name of its own.
        const QString name = cut ? QStringLiteral("TwinCut") : QStringLiteral("TwinCopy");
        const QString outer = "ou=" + name + "," + kBase;
        const QString src = "ou=" + name + "," + outer;
        add(a, ou(outer) + ou(src) + person("cn=keep," + src) + person("cn=keep2," + src));
        Log log;
        answers->overwrite = {Answers::OverwriteAnswer::Yes};
        const QList<LdapCopyPasteEntryProgress::Selected> selected{{src, outer}};
        std::shared_ptr<Job> job;
        if (cut)
            job = std::make_shared<LdapMoveCPEntryProgress>(targetOf(connA, log), targetOf(connA, log),
                                                            LdapMoveCPEntryProgress::defaultTexts(), selected, kBase,
                                                            nullptr, nullptr, DirectoryServices::overLdap(connA));
        else
            job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connA, log), targetOf(connA, log),
                                                               LdapCopyPasteEntryProgress::defaultTexts(), selected,
                                                               kBase, nullptr);
        // The overwrite the user asked for was refused: the run ends Failed, not Succeeded.
        QCOMPARE(runJob(job), JobRun::Outcome::Failed);
        // The refusal has to come before the move asks about copying and deleting. Otherwise the
        // user would confirm an operation that cannot go ahead.
        QVERIFY2(answers->buttonQuestions.isEmpty(), qPrintable(answers->buttonQuestions.join('|')));
        QCOMPARE(answers->questions, QStringList{"Confirm: Ldap entry DN:" + outer + " already exists, Overwrite?"});
        // The text names the entry that cannot be overwritten and the source inside it. The cut
        // and the copy differ in the title and in one word, "moved" or "copied".
        QCOMPARE(answers->told().value(0), QStringLiteral("%1: Cannot overwrite entry DN:%2\nIt holds the entry DN:%3 "
                                                          "that is to be %4; nothing was deleted.")
                                               .arg(cut ? "Move Entry" : "Copy Entry", outer, src,
                                                    cut ? "moved" : "copied"));
        for (const QString &dn : {"cn=keep," + src, "cn=keep2," + src})
            QVERIFY2(exists(*connA, dn), qPrintable(dn));
        QVERIFY(log.lines().filter("Deleted Entry").isEmpty());
    }

    // Each expected item is an attribute, an equals sign and its values joined with a bar.
    // "cn=Other|Second" stands for two values and "uid=" for none. The second row has two naming
    // values, Multi and multi1; both must go, while the value Second, which was not part of the
    // name, stays.
    void aCopyUnderANewNameDropsTheOldRdnValues_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("ldif");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("newDn");
        QTest::addColumn<QString>("oldFilter");
        QTest::addColumn<QStringList>("expected");  // attribute=values of the copy
        QTest::newRow("uid") << "uid=user12,ou=People,dc=example,dc=com" << QByteArray() << "user13"
                             << "uid=user13,ou=People,dc=example,dc=com" << "(uid=user12)"
                             << QStringList{"uid=user13", "cn=Luis Ortega"};
        QTest::newRow("multi-valued RDN")
            << "cn=Multi+uid=multi1,ou=People,dc=example,dc=com"
            << QByteArray("dn: cn=Multi+uid=multi1,ou=People,dc=example,dc=com\nobjectClass: inetOrgPerson\n"
                          "cn: Multi\ncn: Second\nuid: multi1\nsn: M\n\n")
            << "Other" << "cn=Other,ou=People,dc=example,dc=com" << "(uid=multi1)"
            << QStringList{"uid=", "cn=Other|Second"};
    }
    void aCopyUnderANewNameDropsTheOldRdnValues()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, ldif);
        QFETCH(QString, newName);
        QFETCH(QString, newDn);
        QFETCH(QString, oldFilter);
        QFETCH(QStringList, expected);
        // The first row copies an entry from the starting data and brings no record of its own.
        if (!ldif.isEmpty())
            add(a, ldif);
        const QString people = QStringLiteral("ou=People,dc=example,dc=com");
        Log log;
        answers->newName = {{Answers::NewNameAnswer::Ok, newName}};
        auto job = std::make_shared<LdapCopyPasteEntryProgress>(targetOf(connA, log), targetOf(connA, log),
                                                                LdapCopyPasteEntryProgress::defaultTexts(),
                                                                QList<LdapCopyPasteEntryProgress::Selected>{{source, people}},
                                                                people, nullptr);
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QCOMPARE(log.lines(), QStringList{"Copied Entry " + source + " from " + people + " to " + newDn});
        for (const QString &e : expected) {
            // "cn=Other|Second" gives the list Other, Second, and "uid=" gives an empty list
            // because empty parts are skipped. It is sorted since the values read back are sorted
            // too.
            QStringList want = e.section('=', 1).split('|', Qt::SkipEmptyParts);
            want.sort();
            QCOMPARE(values(*connA, newDn, e.section('=', 0, 0)), want);
        }
        // Only the source answers to its old name.
        const auto found = a.ldapsearch({"-b", people, "-LLL", oldFilter, "1.1"});
        // The search asks for no attributes (1.1), so the output is just the DN line of each
        // match. One line with the source's DN means that the copy no longer answers to the old
        // value.
        QCOMPARE(QString::fromUtf8(found.out).trimmed(), "dn: " + source);
        connA->deleteEntry(newDn);
    }

    // Compares what a copy could not keep: the server itself assigns entryUUID, createTimestamp
    // and creatorsName when an entry is added. If they are the same afterwards, deep inside the
    // subtree, the entries were moved and not made anew.
    void aMoveOnOneServerIsOneRename()
    {
        // The server moves the subtree: identity, creator and every attribute stay as they were.
        const QString src = QStringLiteral("ou=Mover,dc=example,dc=com");
        const QString target = QStringLiteral("ou=MoverTarget,dc=example,dc=com");
        add(a, ou(src) + ou("ou=In," + src) + person("cn=deep,ou=In," + src) + ou(target));
        // A password is a typical value that a copy may lose when the user cannot read it. A
        // rename does not need to read it.
        connA->modify("cn=deep,ou=In," + src, {LDAPModification(LDAPModification::ADD, LDAPAttribute("userPassword", "secret"))});
        const QStringList identity{"entryUUID", "createTimestamp", "creatorsName"};
        const LDAPEntry before = connA->read("cn=deep,ou=In," + src, identity);
        Log log;
        auto sourceTree = std::make_shared<RecordingTree>();
        auto targetTree = std::make_shared<RecordingTree>();
        targetTree->expanded.insert(target);
        auto job = std::make_shared<LdapMoveCPEntryProgress>(
            targetOf(connA, log), targetOf(connA, log), LdapMoveCPEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}}, target, targetTree, sourceTree,
            DirectoryServices::overLdap(connA));
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        const QString moved = "ou=Mover," + target;
        QCOMPARE(log.lines(), QStringList{"Moved Entry: " + src + " to " + moved});
        // There is no question on this way, as nothing can be lost; the warning belongs to the
        // move that copies and deletes.
        QVERIFY(answers->buttonQuestions.isEmpty());
        QVERIFY(answers->told().isEmpty());
        const LDAPEntry after = connA->read("cn=deep,ou=In," + moved, identity);
        for (const QString &attribute : identity)
            QCOMPARE(after.getAttribute(attribute)->getStringValue(), before.getAttribute(attribute)->getStringValue());
        QCOMPARE(values(*connA, "cn=deep,ou=In," + moved, "userPassword"), QStringList{"secret"});
        QVERIFY(!exists(*connA, src));
        QCOMPARE(sourceTree->calls, QStringList{"remove " + src});
        QCOMPARE(targetTree->calls, QStringList({"append " + moved + " under " + target + " (true)", "select " + moved,
                                                 "show " + moved}));
    }

    // The second database is configured without a root DN of its own. The access line in its
    // configuration is what lets the root session add o=Other and write below it. The rename is
    // tried first, and its refusal leads to the question and then to a copy and a delete on the
    // same server.
    void aMoveTheServerWillNotRenameIsCopiedAndDeletedAfterAsking()
    {
        // o=Other is another database of server a: slapd does not rename into it.
        add(a, "dn: o=Other\nobjectClass: organization\no: Other\n\n");
        const QString src = QStringLiteral("ou=Across,dc=example,dc=com");
        add(a, ou(src) + person("cn=inside," + src));
        Log log;
        answers->buttons = {0};
        auto job = std::make_shared<LdapMoveCPEntryProgress>(
            targetOf(connA, log), targetOf(connA, log), LdapMoveCPEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{src, kBase}}, QStringLiteral("o=Other"), nullptr, nullptr,
            DirectoryServices::overLdap(connA));
        QCOMPARE(runJob(job), JobRun::Outcome::Succeeded);
        QCOMPARE(answers->buttonQuestions.size(), 1);
        // The opening differs from the one for a move between servers. The parenthesis that
        // follows holds the reason, which is not checked here.
        QVERIFY2(answers->buttonQuestions.first().startsWith("Move Entry: The server does not move these entries in one step ("),
                 qPrintable(answers->buttonQuestions.first()));
        QVERIFY(exists(*connA, "cn=inside,ou=Across,o=Other"));
        QVERIFY(!exists(*connA, src));
        QVERIFY(log.lines().contains("Deleted Entry: " + src));
    }

    void aMoveRefusedByTheServerIsReported()
    {
        // user01 may move cn=free but not cn=locked: the first is moved, the refusal is shown.
        const QString from = QStringLiteral("ou=From,ou=MoveAcl,dc=example,dc=com");
        const QString to = QStringLiteral("ou=To,ou=MoveAcl,dc=example,dc=com");
        // The access rules name ou=MoveAcl, ou=From and cn=locked by their full DNs, so these
        // names must be changed there and here together.
        add(a, ou("ou=MoveAcl," + kBase) + ou(from) + ou(to) + person("cn=free," + from) + person("cn=locked," + from));
        Log log;
        auto job = std::make_shared<LdapMoveCPEntryProgress>(
            targetOf(openSession(a, kUser01, SlapdFixture::userPassword()), log),
            targetOf(openSession(a, kUser01, SlapdFixture::userPassword()), log), LdapMoveCPEntryProgress::defaultTexts(),
            QList<LdapCopyPasteEntryProgress::Selected>{{"cn=free," + from, from}, {"cn=locked," + from, from}}, to,
            nullptr, nullptr, DirectoryServices::overLdap(connA));
        runJob(job);
        QVERIFY(exists(*connA, "cn=free," + to));
        QVERIFY(exists(*connA, "cn=locked," + from));
        // The expected text has three lines: the entry, the result and the progress. cn=free was
        // moved before cn=locked was refused, hence 1 of 2. The successful move is not undone.
        const QString message = "Error Occured while moving entry DN:cn=locked," + from + "\n"
                                + LDAPException::resultCodeToString(LDAPException::INSUFFICIENT_ACCESS_RIGHTS)
                                + "\n1 of 2 entries moved";
        QCOMPARE(answers->told().size(), 1);  // with the server's full answer in the details
        QVERIFY2(answers->told().first().startsWith("Error occured while moving entry(es): " + message + "\n"),
                 qPrintable(answers->told().first()));
        // The server's own words follow as a line of their own.
        QCOMPARE(log.lines(), QStringList{"Moved Entry: cn=free," + from + " to cn=free," + to} + ("Error:" + message).split('\n')
                                  + QStringList{"no write access to old entry"});
    }

    // A posixGroup lists its members by uid and not by DN, so uid=user01,ou=People,... has to
    // arrive as the plain value "user01". The job is run once to add and once to delete, and the
    // group must be empty at the end.
    void posixGroupMembershipUsesMemberUid()
    {
        const QString group = QStringLiteral("cn=posix,ou=Groups,dc=example,dc=com");
        add(a, "dn: " + group.toUtf8() + "\nobjectClass: posixGroup\ncn: posix\ngidNumber: 5000\n\n");
        // All three attributes are said to be defined, so the schema alone does not settle which
        // one to use; member and uniqueMember would be wrong for this group.
        const QStringList schema{"member", "uniqueMember", "memberUid"};
        Log log;
        QCOMPARE(runJob(std::make_shared<LdapGroupModificationProgress>(targetOf(connA, log, schema),
                                                                        LdapGroupModificationProgress::defaultTexts(),
                                                                        LDAPModification::ADD, kUser01, group)),
                 JobRun::Outcome::Succeeded);
        QVERIFY2(answers->told().isEmpty(), qPrintable(answers->told().join('|')));
        QCOMPARE(values(*connA, group, "memberUid"), QStringList{"user01"});
        runJob(std::make_shared<LdapGroupModificationProgress>(targetOf(connA, log, schema),
                                                               LdapGroupModificationProgress::defaultTexts(),
                                                               LDAPModification::DELETE, kUser01, group));
        QCOMPARE(values(*connA, group, "memberUid"), QStringList{});
        QVERIFY(answers->told().isEmpty());
    }

    void changesGroupMembership()
    {
        const QString group = QStringLiteral("cn=admins,ou=Groups,dc=example,dc=com");
        Log log;
        // OpenLDAP form: one DELETE of the group's member attribute (groupOfNames: member).
        auto remove = std::make_shared<LdapGroupModificationProgress>(
            targetOf(connA, log, {"member", "uniqueMember"}), LdapGroupModificationProgress::defaultTexts(),
            LDAPModification::DELETE, kUser01, group);
        QCOMPARE(runJob(remove), JobRun::Outcome::Succeeded);
        // DNs compare without regard to case here, so a member that is still there in another
        // spelling would be found.
        QVERIFY(!values(*connA, group, "member").contains(kUser01, Qt::CaseInsensitive));
        QCOMPARE(log.lines(), QStringList{" Successfully Processed:  Removed Entry: " + kUser01 + " from the Group " + group});

        // No membership attribute at all: nothing is sent.
        Log none;
        auto nothing = std::make_shared<LdapGroupModificationProgress>(
            targetOf(connA, none, {}), LdapGroupModificationProgress::defaultTexts(), LDAPModification::ADD, kUser01, group);
        runJob(nothing);
        // Without an attribute in the schema the job reports an error by itself. The line still
        // names the group, so that the log shows what the failure was about.
        QCOMPARE(none.lines(), QStringList{"Error: Unable to change group membership: No uniquemember attribute available"
                                           " - Entry: " + group});
        QCOMPARE(answers->told().value(0).section('\n', 0, 0),
                 QStringLiteral("Unable to modify the group associations: Unable to change group membership"));
    }

    // In this form a membership is stored on both sides: groupMembership and securityEquals at the
    // member, uniqueMember and equivalentToMe at the group. These are separate changes to two
    // entries, so a refusal by the group leaves the member half changed unless the job takes its
    // part back.
    void eDirectoryMembershipCleansUpAFailedGroupSide()
    {
        const QString member = QStringLiteral("cn=edm,ou=People,dc=example,dc=com");
        const QString good = QStringLiteral("cn=edg,ou=Groups,dc=example,dc=com");
        const QString bad = QStringLiteral("cn=plain,ou=Groups,dc=example,dc=com");
        // The second group lacks the edirGroup class, so equivalentToMe is not allowed on it and
        // the server refuses the change. user01 is in both groups because groupOfUniqueNames must
        // have at least one member.
        add(a, "dn: " + member.toUtf8() + "\nobjectClass: person\nobjectClass: edirMember\ncn: edm\nsn: edm\n\n"
                   "dn: " + good.toUtf8() + "\nobjectClass: groupOfUniqueNames\nobjectClass: edirGroup\ncn: edg\n"
                   "uniqueMember: " + kUser01.toUtf8() + "\n\n"
                   "dn: " + bad.toUtf8() + "\nobjectClass: groupOfUniqueNames\ncn: plain\nuniqueMember: " + kUser01.toUtf8() + "\n\n");
        const QStringList schema{"groupMembership", "securityEquals", "uniqueMember", "equivalentToMe", "member"};
        Log log;
        runJob(std::make_shared<LdapGroupModificationProgress>(targetOf(connA, log, schema),
                                                               LdapGroupModificationProgress::defaultTexts(),
                                                               LDAPModification::ADD, member, good));
        QCOMPARE(values(*connA, member, "groupMembership"), QStringList{good});
        QCOMPARE(values(*connA, good, "equivalentToMe"), QStringList{member});

        // The group refuses equivalentToMe: the member's back links are taken away again.
        runJob(std::make_shared<LdapGroupModificationProgress>(targetOf(connA, log, schema),
                                                               LdapGroupModificationProgress::defaultTexts(),
                                                               LDAPModification::ADD, member, bad));
        // The first group's value must still be there. This shows that taking back removes the
        // value just added and not the whole attribute.
        QCOMPARE(values(*connA, member, "groupMembership"), QStringList{good});
        QCOMPARE(values(*connA, member, "securityEquals"), QStringList{good});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; the trees and the message boxes
// are replaced by recording objects. The moc file is included below because the class with
// Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_EntryOperations)
#include "tst_EntryOperations.moc"
