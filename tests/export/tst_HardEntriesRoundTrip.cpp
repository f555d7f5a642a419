// test-labels: ldap gui
// Generated hard entries run back on every road, against slapd. A seeded set of entries whose
// DNs hold ' , + " \ # ; ( ), blanks and line breaks, non-ASCII text and the words of the
// statements, and whose values hold the dialect's words, clause words (HAVING, GROUP BY), IS
// NULL, operators, "?", ";", quotes, backslashes, line breaks, binary bytes and certificates,
// with attribute descriptions that carry options (description;lang-en, userCertificate;binary,
// which the statement also names), is exported on the SQL export page, in the tree's Export
// wizard and by a saved task run as "ombrel EXPORT", as LDIF and as INSERT, UPDATE and DELETE
// statements, and the file is run through the program's own LDIF or SQL import; the statements
// of the tree's copy menus (Insert, Update, Delete) of each entry run through the SQL import's
// runner. After each road the entries are read back with the program's search and with
// ldapsearch: exactly the values they held (a DELETE: none of them left).
//
// OMBREL_HARD_SEED picks the seed (97 unless set), OMBREL_HARD_CASES the number of entries (8
// unless set). A failure names the seed and the smallest generated entry that fails alone.
#include "DirectoryLines.h"
#include "RoundTrip.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"
#include "TestPki.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/JobSetup.h"
#include "export/SqlImportExecutor.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPDN.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPModification.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"
#include "sql/StatementCopy.h"
#include "sql/ui/StatementCopyMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace ombrel;
using test::RoundTrip;
using test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

namespace {

const QString HARD = QStringLiteral("ou=Hard,dc=example,dc=com");

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok ? n : fallback;
}

// The pieces an entry's name is made of: the signs RFC 4514 escapes, those the statement
// reader reads as part of a statement, line breaks and other blanks, non-ASCII text and the
// statements' words.
const QStringList &namePieces()
{
    static const QStringList pieces{"O'Brien",
                                    ", ",
                                    "+",
                                    "\"q\"",
                                    "\\",
                                    "#",
                                    ";",
                                    "(",
                                    ")",
                                    "p(3)",
                                    " ",
                                    "=",
                                    "<",
                                    ">",
                                    "Zoë",
                                    "Ångström",
                                    "line\nbreak",
                                    "cr\r\nlf",
                                    "tab\there",
                                    "\u00a0",
                                    "日本",
                                    "basescope",
                                    "SubTreeScope",
                                    "oneLevelScope",
                                    "where",
                                    "set",
                                    "from",
                                    "values",
                                    "into",
                                    "order by",
                                    "currentTimeStamp",
                                    "update",
                                    "delete",
                                    "select",
                                    "and",
                                    "or",
                                    "Random",
                                    "count",
                                    "add ldapcontrols"};
    return pieces;
}

// The pieces of values: every word of the dialect, operators, quotes, backslashes, line breaks.
const QStringList &valuePieces()
{
    static const QStringList pieces{"it's",
                                    "\"quoted\"",
                                    "back\\slash",
                                    "ends\\",
                                    "line\nbreak",
                                    "cr\r\nlf",
                                    "a; update b",
                                    "x != y",
                                    "a=b",
                                    "<= >=",
                                    "RandomNumbers5",
                                    "randomalphabets4",
                                    "currentTimeStamp",
                                    "CurrentEndOfDay -1 days",
                                    "Base64Encoded('QUJD')",
                                    "base64encoded(QUJD)",
                                    "null",
                                    "count(*)",
                                    "basescope",
                                    "x onelevelscope",
                                    "add ldapcontrols(1.2.3)",
                                    " leading",
                                    "trailing ",
                                    "Zoë",
                                    "∑ ≠",
                                    "(x)",
                                    ",",
                                    "''",
                                    "%",
                                    "_",
                                    "*",
                                    "tab\there",
                                    ";",
                                    "'",
                                    "\\",
                                    "subTreeScope;ou=x",
                                    "Account (*)"};
    return pieces;
}

// Clause words, IS NULL and parameter markers, which the statement reader finds among the
// tokens outside quotes only.
const QStringList &clauseWordPieces()
{
    static const QStringList pieces{"We are having lunch",
                                    "Group by department",
                                    "data IS NULL here",
                                    "orig4?",
                                    "where x=1",
                                    "order by cn",
                                    "?",
                                    "having",
                                    "group by",
                                    "is null"};
    return pieces;
}

struct HardCase
{
    QString name; // the cn the DN names
    QList<ldap::LDAPAttribute> attributes;
    ldap::LDAPEntry entry() const
    {
        ldap::LDAPEntry e(QStringLiteral("cn=") + ldap::LDAPDN::escapeValue(name) + QLatin1Char(',') + HARD);
        e.addAttribute(
            ldap::LDAPAttribute(QStringLiteral("objectClass"),
                                QList<QByteArray>{"top", "person", "organizationalPerson", "inetOrgPerson"}));
        for (const ldap::LDAPAttribute &a : attributes)
            e.addAttribute(a);
        return e;
    }
    // The case as a reader of a failure sees it: control characters spelt out.
    QString describe() const
    {
        const auto shown = [](QString text) {
            return text.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                .replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        };
        QString text = QStringLiteral("cn=[%1]").arg(shown(name));
        for (const ldap::LDAPAttribute &a : attributes) {
            QStringList values;
            const bool binary =
                a.getName() == QLatin1String("jpegPhoto") || a.getName().startsWith(QLatin1String("userCertificate"));
            for (const QByteArray &bytes : a.getByteValueArray())
                values << (binary ? QStringLiteral("<%1 bytes>").arg(bytes.size())
                                  : QLatin1Char('[') + shown(QString::fromUtf8(bytes)) + QLatin1Char(']'));
            text += QStringLiteral("; %1: %2").arg(a.getName(), values.join(QLatin1Char(' ')));
        }
        return text;
    }
    int size() const { return int(describe().size()); }
};

// Distinct values as the server's matching rules see them (letter case and runs of blanks
// ignored), none empty once its blanks are gone.
QList<QByteArray> distinct(const QStringList &texts)
{
    QStringList seen;
    QList<QByteArray> values;
    for (const QString &text : texts) {
        const QString key = text.simplified().toLower();
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen << key;
        values << text.toUtf8();
    }
    return values;
}

QList<HardCase> generate(quint32 seed, int count, const QByteArray &certificate)
{
    QRandomGenerator random(seed);
    const auto pick = [&random](const QStringList &from) { return from.at(random.bounded(int(from.size()))); };
    const QStringList values = valuePieces() + clauseWordPieces();
    const auto valueText = [&] {
        QString text;
        const int pieces = 1 + random.bounded(3);
        for (int i = 0; i < pieces; ++i)
            text += (i > 0 && random.bounded(2) == 0 ? QStringLiteral(" ") : QString()) + pick(values);
        return text;
    };
    QList<HardCase> cases;
    for (int i = 0; i < count; ++i) {
        HardCase c;
        const QStringList names = namePieces() + clauseWordPieces();
        // The pieces joined as they come or with a blank, so that words stand on their own.
        const int pieces = 1 + random.bounded(4);
        for (int p = 0; p < pieces; ++p)
            c.name += (p > 0 && random.bounded(2) == 0 ? QStringLiteral(" ") : QString()) + pick(names);
        // A number of its own keeps the names apart and off a trailing blank.
        c.name = c.name.trimmed() + QStringLiteral(" h%1").arg(i);
        QStringList cn{c.name};
        if (random.bounded(3) == 0)
            cn << valueText();
        c.attributes << ldap::LDAPAttribute(QStringLiteral("cn"), distinct(cn));
        c.attributes << ldap::LDAPAttribute(QStringLiteral("sn"), distinct({valueText()}));
        QStringList descriptions;
        for (int d = 1 + random.bounded(3); d > 0; --d)
            descriptions << valueText();
        c.attributes << ldap::LDAPAttribute(QStringLiteral("description"), distinct(descriptions));
        if (random.bounded(2) == 0)
            c.attributes << ldap::LDAPAttribute(QStringLiteral("title"), distinct({valueText()}));
        if (random.bounded(2) == 0)
            c.attributes << ldap::LDAPAttribute(QStringLiteral("displayName"), distinct({valueText()}));
        if (random.bounded(3) == 0) {
            QByteArray bytes(8 + random.bounded(40), Qt::Uninitialized);
            for (char &b : bytes)
                b = char(random.bounded(256));
            c.attributes << ldap::LDAPAttribute(QStringLiteral("jpegPhoto"), QList<QByteArray>{bytes});
        }
        if (random.bounded(2) == 0)
            c.attributes << ldap::LDAPAttribute(QStringLiteral("description;lang-en"), distinct({valueText()}));
        if (random.bounded(4) == 0)
            c.attributes << ldap::LDAPAttribute(QStringLiteral("userCertificate;binary"),
                                                QList<QByteArray>{certificate});
        cases << c;
    }
    return cases;
}

} // namespace

class tst_HardEntriesRoundTrip : public QObject
{
    Q_OBJECT
    test::SettingsHome home;
    SlapdFixture slapd;
    QTemporaryDir out;
    RoundTrip::Server server;
    std::shared_ptr<test::ScriptedInteraction> interaction;
    quint32 seed = 97;
    QList<HardCase> cases;

    // The failure of a road, with the seed and the smallest generated entry that fails alone.
    QString failureOf(const QString &failed, const std::function<QString(const QList<ldap::LDAPEntry> &)> &road)
    {
        QList<HardCase> bySize = cases;
        std::stable_sort(bySize.begin(), bySize.end(),
                         [](const HardCase &a, const HardCase &b) { return a.size() < b.size(); });
        QString smallest = QStringLiteral("none fails alone");
        for (const HardCase &c : std::as_const(bySize)) {
            if (!road({c.entry()}).isEmpty()) {
                smallest = c.describe();
                break;
            }
        }
        return QStringLiteral("seed %1 (OMBREL_HARD_SEED=%1 OMBREL_HARD_CASES=%2), smallest failing entry: %3\n%4")
            .arg(seed)
            .arg(cases.size())
            .arg(smallest, failed);
    }

    // The copy menus' statements of each entry, run through the SQL import's runner: the
    // Insert after the entries were deleted, the Update after their values were changed, the
    // Delete while they are there. Empty when every entry came back (or went) exactly.
    QString copiedStatementsRunBack(const QList<ldap::LDAPEntry> &entries)
    {
        const auto &session = server.tab->getConn();
        for (const sql::StatementCopy::Kind kind :
             {sql::StatementCopy::Kind::Insert, sql::StatementCopy::Kind::Update, sql::StatementCopy::Kind::Delete}) {
            try {
                for (const QString &dn : RoundTrip::snapshot(server).keys())
                    session->deleteEntry(dn);
                for (const ldap::LDAPEntry &entry : entries)
                    session->add(entry);
            } catch (const ldap::LDAPException &e) {
                return QStringLiteral("seeding: ") + e.fullText();
            }
            const RoundTrip::Snapshot before = RoundTrip::snapshot(server);
            const QSet<QString> linesBefore = test::directoryLines(slapd);
            // The menu's copy of every entry at once, as the tree's selection gives the DNs.
            QApplication::clipboard()->setText(QStringLiteral("before"));
            bool done = false;
            QWidget owner;
            sql::ui::copyStatements(&owner, server.tab, before.keys(), kind, 0, [&done] { done = true; });
            if (!QTest::qWaitFor([&done] { return done; }, 30000))
                return QStringLiteral("the copy did not end");
            const QString copied = QApplication::clipboard()->text();
            // One statement per entry: each starts at a line of its own with its command word.
            QStringList statements;
            const QString word = kind == sql::StatementCopy::Kind::Insert   ? QStringLiteral("INSERT into ")
                                 : kind == sql::StatementCopy::Kind::Update ? QStringLiteral("UPDATE ")
                                                                            : QStringLiteral("DELETE FROM ");
            for (const QString &part : copied.split(QLatin1Char('\n') + word))
                statements << (statements.isEmpty() ? part : word + part);
            if (statements.size() != before.size())
                return QStringLiteral("%1 statements copied for %2 entries:\n%3")
                    .arg(statements.size())
                    .arg(before.size())
                    .arg(copied);
            try {
                if (kind == sql::StatementCopy::Kind::Insert) {
                    for (const QString &dn : before.keys())
                        session->deleteEntry(dn);
                } else if (kind == sql::StatementCopy::Kind::Update) {
                    for (const QString &dn : before.keys())
                        session->modify(
                            dn, {{ldap::LDAPModification::REPLACE,
                                  ldap::LDAPAttribute(QStringLiteral("description"), QStringLiteral("changed"))}});
                }
                for (const QString &statement : std::as_const(statements))
                    export_::SqlImportExecutor::runSqlFromFile(server.tab, statement);
            } catch (const ldap::LDAPException &e) {
                return QStringLiteral("running the copied statements: ") + e.fullText()
                       + QStringLiteral("\n--- copied\n") + copied;
            }
            const bool removed = kind == sql::StatementCopy::Kind::Delete;
            const RoundTrip::Snapshot after = RoundTrip::snapshot(server);
            if (after != (removed ? RoundTrip::Snapshot() : before))
                return QStringLiteral("values not back after the copied statements:\n") + copied;
            QSet<QString> expected = linesBefore;
            if (removed)
                for (auto it = expected.begin(); it != expected.end();)
                    it = it->section(QLatin1Char('|'), 0, 0).endsWith(QStringLiteral(",ou=Hard")) ? expected.erase(it)
                                                                                                  : std::next(it);
            if (const QStringList changed = test::difference(expected, test::directoryLines(slapd)); !changed.isEmpty())
                return QStringLiteral("ldapsearch reads otherwise:\n") + changed.join(QLatin1Char('\n'))
                       + QStringLiteral("\n--- copied\n") + copied;
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid() && out.isValid());
        seed = quint32(envNumber("OMBREL_HARD_SEED", 97));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QByteArray certificate =
            test::TestPki::selfSignedCertificate("CN=hard,O=Ombrel", now.addDays(-1), now.addDays(365));
        QVERIFY(!certificate.isEmpty());
        cases = generate(seed, envNumber("OMBREL_HARD_CASES", 8), certificate);
        qInfo("seed %u, %d entries", seed, int(cases.size()));
        SlapdFixture::Options options;
        options.data =
            SlapdFixture::smallTree() + "dn: " + HARD.toUtf8() + "\nobjectClass: organizationalUnit\nou: Hard\n\n";
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        singletons::UnattendedExportSingleton::resetForTesting();
        export_::JobSetup::install(export_::JobSetup::Road::Window);
        interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);
        Store::preferences().showLdifTip = false;

        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("Hard"));
        d->setHostName(SlapdFixture::host());
        d->setPort(QString::number(slapd.port()));
        d->setProtocol(QStringLiteral("LDAP v3"));
        d->setBaseDn(SlapdFixture::baseDn());
        d->setBindDN(SlapdFixture::rootDn());
        d->setSimpleAuthentication(true);
        d->setSavePassword(true);
        d->setPassword(SlapdFixture::rootPassword());
        d->setNever(true);
        d->setEntryCountLimit(QStringLiteral("0"));
        d->setTimeout(QStringLiteral("0"));
        Store::saveSqlOperational(QStringLiteral("Hard"), true);
        Store::serializePreferences();

        auto session = connection::OmbrelConnection().CreateLdapConnection(d, {});
        QVERIFY(session);
        server.tab = browser::OmbrelBrowser::create(d, session, false, false);
        server.tab->loadSchema();
        server.definition = d;
        server.home = home.path();
        server.base = HARD;
        server.objectClass = QStringLiteral("inetOrgPerson");
        server.attributes = {QStringLiteral("cn"),          QStringLiteral("sn"),
                             QStringLiteral("objectClass"), QStringLiteral("description"),
                             QStringLiteral("title"),       QStringLiteral("displayName"),
                             QStringLiteral("jpegPhoto"),   QStringLiteral("userCertificate;binary")};
        server.wizardAttributes = QStringLiteral("All User Attributes with DN");
        server.changed = {QStringLiteral("description"), QStringLiteral("title"), QStringLiteral("displayName")};
        for (const HardCase &c : std::as_const(cases))
            server.entries << c.entry();
        server.slapd = &slapd;
    }

    void cleanupTestCase()
    {
        server.tab.reset();
        test::ScriptedInteraction::uninstall();
    }

    void filesRunBack_data()
    {
        RoundTrip::addRows(
            {RoundTrip::Format::Ldif, RoundTrip::Format::Insert, RoundTrip::Format::Update, RoundTrip::Format::Delete});
    }
    void filesRunBack()
    {
        QFETCH(RoundTrip::Road, road);
        QFETCH(RoundTrip::Format, format);
        const auto run = [&](const QList<ldap::LDAPEntry> &entries) {
            RoundTrip::Server one = server;
            one.entries = entries;
            return RoundTrip::run(one, road, format, out.path());
        };
        if (const QString failed = run(server.entries); !failed.isEmpty())
            QFAIL(qPrintable(failureOf(failed, run) + QStringLiteral("\n--- told\n")
                             + interaction->told().join(QLatin1Char('\n'))));
    }

    void copiedStatementsRunBack()
    {
        const auto run = [this](const QList<ldap::LDAPEntry> &entries) { return copiedStatementsRunBack(entries); };
        if (const QString failed = run(server.entries); !failed.isEmpty())
            QFAIL(qPrintable(failureOf(failed, run)));
    }
};

QTEST_MAIN(tst_HardEntriesRoundTrip)
#include "tst_HardEntriesRoundTrip.moc"
