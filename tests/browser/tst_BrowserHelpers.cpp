// test-labels: unit
// The browser's helpers that need no server: DN text helpers, search settings, the password
// complexity rule, search property rows, entry types of entries as read, and the type word
// and editor of an attribute.
#include "browser/LevelReader.h"
#include "browser/OmbrelAttribute.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSchema.h"
#include "ldap/LDAPSearchResults.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QtTest>

using namespace ombrel;
using browser::OmbrelBrowser;
using ldap::LDAPAttribute;
using ldap::LDAPEntry;
using shell::OmbrelMainApp;
using singletons::ReadWriteFileSingleton;
using singletons::SchemaSingleton;

namespace {

// A schema cache from definitions alone (no server).
std::shared_ptr<SchemaSingleton> schemaOf(const QList<QByteArray> &attributeTypes, const QStringList &classes)
{
    // This entry plays the part of a server's subschema entry. Both attributes have to be on it
    // before fromEntry() runs, because that call builds the schema from the entry as it stands
    // then.
    LDAPEntry entry(QStringLiteral("cn=Subschema"));
    QList<QByteArray> defined;
    // Object classes are numbered from 1.8.1 upwards, so {"top"} becomes "( 1.8.1 NAME 'top' )".
    // The attribute definitions the cases pass in use 1.9.x, so no identifier is defined twice in
    // one schema.
    int oid = 1;
    for (const QString &c : classes)
        defined << QStringLiteral("( 1.8.%1 NAME '%2' )").arg(oid++).arg(c).toUtf8();
    entry.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), attributeTypes));
    entry.addAttribute(LDAPAttribute(QStringLiteral("objectClasses"), defined));
    auto cache = std::make_shared<SchemaSingleton>(ldap::LDAPSchema::fromEntry(entry));
    cache->createObjectClassList();
    return cache;
}

// Makes a browser from a definition with only a name and a host. It has no session until a case
// calls setConn(), and no schema of the case's choosing until setSchemaSingleton(). Creating it
// also enters it in the application's browser list, which cleanup() resets.
std::shared_ptr<OmbrelBrowser> browserNamed(const QString &name)
{
    auto definition = std::make_shared<connection::ConnectionDO>();
    definition->setConnectionName(name);
    definition->setHostName(QStringLiteral("host1.part1.part2"));
    return OmbrelBrowser::create(definition, nullptr, false, false);
}

// Builds an entry as a search would return it. The classes keep the order given, and each name and
// value pair becomes an attribute of its own. With no classes the objectClass attribute is left
// out altogether instead of being added without values; the "no object class" row depends on that.
LDAPEntry entryOf(const QStringList &classes, const QList<std::pair<QString, QString>> &values)
{
    LDAPEntry entry(QStringLiteral("cn=x,dc=example,dc=com"));
    if (!classes.isEmpty()) {
        LDAPAttribute objectClass(QStringLiteral("objectClass"));
        for (const QString &c : classes)
            objectClass.addValue(c);
        entry.addAttribute(objectClass);
    }
    for (const auto &[name, value] : values) {
        LDAPAttribute a(name);
        a.addValue(value);
        entry.addAttribute(a);
    }
    return entry;
}

const QString absent;  // a null text: "absent" to the DN helpers

} // namespace

// The cases share no members: each builds the browser, schema and entries it needs. What they do
// share is process-wide, the preferences and the application's state, and init() and cleanup()
// reset it around every test function and every data row.
class tst_BrowserHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every data row as well as every function, so a case that needs the editor maps
    // must fill them itself, as attributeClassification() does.
    void init() { ReadWriteFileSingleton::resetForTesting(); }
    // Cases leave application-wide traces: new browsers stand in browserList(), and
    // settingsOfTheConnection() ends with a maximum text that is no number. QtTest calls this
    // after a failed case too, so the reset does not depend on a case reaching its end.
    void cleanup() { OmbrelMainApp::reset(); }

    // One table serves eight helpers. The first column is the key under which dnHelpers() looks
    // the function up, so a new helper needs an entry there as well as rows here.
    void dnHelpers_data()
    {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first RDN, escaped comma shown plain") << "dn" << R"(cn=Smith\, John,ou=People,o=Org)"
                                                             << "cn=Smith, John";
        // The pair 2C is the code of a comma, so this escaped comma belongs to the value. The cut
        // has to come at the later, plain comma, and the escape may be undone only after the cut.
        QTest::newRow("first RDN, hex comma shown plain") << "dn" << R"(cn=Smith\2C John,o=Org)" << "cn=Smith, John";
        QTest::newRow("first RDN") << "dn" << "ou=People,o=Org" << "ou=People";
        QTest::newRow("first RDN, one RDN") << "dn" << "o=Org" << "o=Org";
        QTest::newRow("first RDN, empty") << "dn" << "" << "";
        QTest::newRow("first RDN, only escaped commas") << "dn" << R"(cn=a\, b)" << "cn=a, b";
        // Two backslashes are one escaped backslash, so the comma after them does separate RDNs.
        // Looking only at the character before the comma would take it for escaped and return the
        // whole DN.
        QTest::newRow("first RDN, escaped backslash ends the value") << "dn" << R"(cn=a\\,o=Org)" << R"(cn=a\)";
        // Every escape is undone alike, hexadecimal pairs and a backslash before the character.
        QTest::newRow("first RDN, escapes of both spellings") << "dn" << R"(cn=Team\, West\2B1\#\20x,o=Org)"
                                                              << "cn=Team, West+1# x";
        // C3 and A9 are the two bytes of a single UTF-8 character, so neighbouring pairs must be
        // gathered as bytes before they are decoded. The line feed, 0A, stays written as an
        // escape, which keeps the shown name on one line.
        QTest::newRow("first RDN, UTF-8 pairs and a control character")
            << "dn" << R"(cn=Ren\C3\A9\0A,o=Org)" << QStringLiteral("cn=Ren\u00e9\\0A");
        // The parent is still a DN, so unlike the "dn" rows nothing is unescaped. Undoing the
        // escape here would turn the comma inside the value into a separator and name a different
        // entry.
        QTest::newRow("parent keeps its escapes") << "parent" << R"(cn=x,ou=A\, B,o=Org)" << R"(ou=A\, B,o=Org)";
        QTest::newRow("parent keeps hex escapes") << "parent" << R"(cn=x,ou=A\2C B,o=Org)" << R"(ou=A\2C B,o=Org)";
        QTest::newRow("parent of an escaped first RDN") << "parent" << R"(cn=Smith\, John,ou=People,o=Org)"
                                                        << "ou=People,o=Org";
        // A DN of one RDN comes back unchanged, not empty. Code that climbs from parent to parent
        // must therefore stop when the result equals its input, or it never ends.
        QTest::newRow("parent, one RDN") << "parent" << "o=Org" << "o=Org";
        QTest::newRow("parent, empty") << "parent" << "" << "";
        QTest::newRow("last container") << "last" << "cn=x,ou=People,o=Org" << "o=Org";
        // The split is at the first equals sign, so cn=a=b gives the identifier cn and, in the
        // next row, the value a=b.
        QTest::newRow("RDN identifier") << "identifier" << "cn=a=b" << "cn";
        QTest::newRow("RDN value") << "value" << "cn=a=b" << "a=b";
        QTest::newRow("RDN value, ends in =") << "value" << "cn=" << "";
        QTest::newRow("RDN without =") << "value" << "plain" << "plain";
        // The DC values are put in lower case, joined with dots and given a leading @. The "conf"
        // row further down drops its first component and begins with a dot instead.
        QTest::newRow("domain name") << "domain" << "DC=Part1,DC=Part2" << "@part1.part2";
        QTest::newRow("DNS zones") << "domain" << "DC=DomainDnsZones,DC=part1,DC=part2" << "";
        QTest::newRow("domain name, empty") << "domain" << "" << "";
        // Here a component without an equals sign gives an empty text, whereas getRDNValue() above
        // returns such a text whole. The two helpers are not interchangeable.
        QTest::newRow("component without =") << "component" << "dc" << "";
        QTest::newRow("component ending in =") << "component" << "dc=" << "";
        QTest::newRow("configuration suffix") << "conf" << "CN=Configuration,DC=Example,DC=Test" << ".example.test";
    }
    void dnHelpers()
    {
        QFETCH(QString, helper);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The functions are called without an object, so these rows need neither a browser nor a
        // connection.
        const QHash<QString, std::function<QString(const QString &)>> helpers{
            {"dn", &OmbrelBrowser::subStringDn},
            {"parent", &OmbrelBrowser::subStringParentDn},
            {"last", &OmbrelBrowser::subStringGetLastContainer},
            {"identifier", &OmbrelBrowser::getRDNIdentifier},
            {"value", &OmbrelBrowser::getRDNValue},
            {"domain", &OmbrelBrowser::domainNameSplit},
            {"component", &OmbrelBrowser::domainNameSubSplit},
            {"conf", &OmbrelBrowser::subStringGetDomainFromConf},
        };
        // value() returns an empty std::function for a key that is not in the hash, and calling
        // that throws std::bad_function_call. A mistyped helper name in the table therefore shows
        // up as an exception, not as a wrong text.
        QCOMPARE(helpers.value(helper)(input), expected);
    }

    // Date keywords: the first spelling found is normalised everywhere it is written exactly
    // so; other spellings stay, and nothing else changes.

    void absentStaysAbsent()
    {
        // isNull() is asked because Qt compares a null and an empty string as equal; QCOMPARE
        // could not tell absent from empty.
        QVERIFY(OmbrelBrowser::subStringDn(absent).isNull());
        QVERIFY(OmbrelBrowser::subStringParentDn(absent).isNull());
        QVERIFY(OmbrelBrowser::subStringGetLastContainer(absent).isNull());
        QCOMPARE(OmbrelBrowser::listToString(std::nullopt), QStringLiteral(""));
        QCOMPARE(OmbrelBrowser::listToString(QStringList{"a", "b", "c"}), QStringLiteral("a,b,c"));
        QCOMPARE(OmbrelBrowser::listToString(QStringList{"a"}), QStringLiteral("a"));
    }

    // The first label of the host name is dropped: host1.part1.part2 gives part1.part2. A name
    // without a dot has no domain part and comes back whole.
    void hostDomain()
    {
        const auto browser = browserNamed(QStringLiteral("Hosts"));
        QCOMPARE(browser->getDomainStringFromHostName(), QStringLiteral("part1.part2"));
        // The name is changed after the first question and the second answer follows it, so the
        // browser reads its definition anew and keeps no earlier result.
        browser->getConnectionDO()->setHostName(QStringLiteral("server"));
        QCOMPARE(browser->getDomainStringFromHostName(), QStringLiteral("server"));
    }

    void searchSettingsForOneSearch()
    {
        // The call is static, so no connection's definition enters into it: the batch size is 1
        // here, while buildConnectionConstraint() gives 10 in the next case.
        const auto plain = OmbrelBrowser::setConnectionConstraint(100, QStringList(), std::nullopt);
        QCOMPARE(plain.maxResults, 100);
        QVERIFY(plain.controls.isEmpty());
        QCOMPARE(plain.batchSize, 1);
        QCOMPARE(plain.hopLimit, 10);

        const ldap::LDAPControl paged{QStringLiteral("1.2.840.113556.1.4.319"), false, QByteArray("\x30\x05", 2)};
        const auto withControls =
            OmbrelBrowser::setConnectionConstraint(0, QStringList{QStringLiteral("1.2.840.113556.1.4.417")}, paged);
        QCOMPARE(withControls.maxResults, 0);
        // Each OID in the list becomes a critical control without a value. The ready-made control
        // follows them and keeps its own value, so one OID and one control make two, in that
        // order.
        QCOMPARE(withControls.controls.size(), 2);
        QCOMPARE(withControls.controls.at(0).oid, QStringLiteral("1.2.840.113556.1.4.417"));
        QVERIFY(withControls.controls.at(0).critical);
        QVERIFY(withControls.controls.at(0).value.isEmpty());
        QCOMPARE(withControls.controls.at(1).oid, paged.oid);
        QCOMPARE(withControls.controls.at(1).value, paged.value);
        // A null OID makes the whole call throw; the control is not silently left out of the
        // search.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 OmbrelBrowser::setConnectionConstraint(5, QStringList{QString()}, std::nullopt));
    }

    void settingsOfTheConnection()
    {
        const auto browser = browserNamed(QStringLiteral("Limits"));
        auto definition = browser->getConnectionDO();
        // A batch size of 0 in the definition is not passed on: the constraints below carry 10.
        definition->setBatchSize(0);
        // The text is in seconds and feeds two limits: 7 becomes 7000 in timeLimitMs and stays 7
        // in serverTimeLimit.
        definition->setTimeout(QStringLiteral("7"));
        // 50 is set only to be overruled: with 250 in the main window the result is 250. The two
        // numbers must differ for the check to show which one was used.
        definition->setEntryCountLimit(QStringLiteral("50"));
        OmbrelMainApp::updateMaximumText(QStringLiteral("250"));
        const auto c = browser->buildConnectionConstraint();
        QCOMPARE(c.batchSize, 10);
        QCOMPARE(c.timeLimitMs, 7000);
        QCOMPARE(c.serverTimeLimit, 7);
        QCOMPARE(c.maxResults, 250);  // the main window's value wins over the connection's
        QCOMPARE(c.hopLimit, 10);
        // A main window text that is no number raises an exception. The 50 of the definition is
        // not used as a fallback, so callers have to be ready for an LDAPException.
        OmbrelMainApp::updateMaximumText(QStringLiteral("many"));
        QVERIFY_THROWS_EXCEPTION(ldap::LDAPException, browser->buildConnectionConstraint());

        // Without a session there is nothing to copy; with one the copy is made once.
        QVERIFY(!browser->getMaxConstraintForConnection());
        auto session = std::make_shared<ldap::LDAPConnection>();
        // The session gets limits other than zero so that the zeros checked below show them lifted
        // in the copy. With default limits that check might pass without anything having been
        // lifted.
        ldap::LDAPSearchConstraints limited;
        limited.maxResults = 10;
        limited.timeLimitMs = 3000;
        session->setConstraints(limited);
        browser->setConn(session);
        const auto first = browser->getMaxConstraintForConnection();
        QVERIFY(first);
        QCOMPARE(first->maxResults, 0);
        QCOMPARE(first->timeLimitMs, 0);
        // The pointers are compared, not the contents: a second copy with equal limits would fail
        // here.
        QCOMPARE(browser->getMaxConstraintForConnection().get(), first.get());
    }

    void complexPasswords_data()
    {
        QTest::addColumn<int>("properties");
        QTest::addColumn<bool>("complex");
        // These numbers are all odd and those of the next list all even: the lowest bit alone
        // decides. So 17 (16 + 1) is complex while 48 (32 + 16) is not, whatever other bits are
        // set. The number also serves as the row's name.
        for (int v : {1, 3, 17, 33, 65})
            QTest::addRow("%d", v) << v << true;
        for (int v : {0, 2, 48, 64, 128})
            QTest::addRow("%d", v) << v << false;
    }
    void complexPasswords()
    {
        QFETCH(int, properties);
        QFETCH(bool, complex);
        QCOMPARE(OmbrelBrowser::checkAdComplexPassword(properties), complex);
    }

    void searchPropertyRows()
    {
        // All the fields are filled, so a row missing from a list below was left out by the helper
        // and not for want of a value.
        OmbrelBrowser::SearchProperties p;
        p.baseDn = QStringLiteral("dc=example,dc=com");
        p.scope = 2;
        p.searchFilter = QStringLiteral("(objectClass=*)");
        p.searchAttributes = QStringList{"cn", "mail"};
        p.maxCount = 500;
        p.originalsql = QStringLiteral("select cn from x");
        // name=value, marked when a row is not a plain text row of its value's size.
        const auto describe = [](const QList<browser::OmbrelAttribute> &rows) {
            QStringList out;
            for (const auto &r : rows) {
                // The size of a row must be its value's length in characters, 17 for
                // dc=example,dc=com. A row that differs in type, required mark or size gets a
                // suffix, so one list comparison checks all of it and names the odd row.
                const bool plain = r.getAttributeType() == QLatin1String("Text") && !r.isRequired() &&
                                   r.getSize() == int(r.getValue()->size());
                out << r.getAttribute() + QLatin1Char('=') + r.getValue().value_or(QString()) +
                           (plain ? QString() : QStringLiteral(" (odd row)"));
            }
            return out;
        };
        // The order of the rows is part of the comparison. The flag alone decides on the
        // originalsql row: p carries that text in both calls, and with false it is left out.
        QCOMPARE(describe(OmbrelBrowser::createSearchAttributes(false, p)),
                 (QStringList{"baseDn=dc=example,dc=com", "LdapScope=2", "maxCount=500", "searchAttributes=cn,mail",
                              "searchFilter=(objectClass=*)"}));
        QCOMPARE(describe(OmbrelBrowser::createSearchAttributes(true, p)),
                 (QStringList{"baseDn=dc=example,dc=com", "LdapScope=2", "maxCount=500",
                              "originalsql=select cn from x", "searchAttributes=cn,mail",
                              "searchFilter=(objectClass=*)"}));
        // The browser's variant shows neither maxCount nor searchFilter, although both are set.
        QCOMPARE(describe(OmbrelBrowser::createSearchAttributesBrowser(p)),
                 (QStringList{"baseDn=dc=example,dc=com", "LdapScope=2", "searchAttributes=cn,mail"}));
    }

    // The server column picks the schema that entryTypes() sets up, and with it the account
    // attributes that count. The expected word is the entry's class, with Disabled or LockedOut
    // added where the account's state calls for it.
    void entryTypes_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("values");  // name=value pairs
        QTest::addColumn<QString>("type");
        const QStringList user{"top", "person", "organizationalPerson", "user"};
        // 514 is 512 + 2, and the 2 is what disables: 512 alone in the next row gives a plain
        // user, and 2 alone further down gives groupDisabled. The flags must be tested by bit, not
        // compared as a whole.
        QTest::newRow("AD disabled") << "ad" << user << QStringList{"userAccountControl=514"} << "userDisabled";
        QTest::newRow("AD lockout 0") << "ad" << user << QStringList{"userAccountControl=512", "lockouttime=0"} << "user";
        QTest::newRow("AD locked out") << "ad" << user << QStringList{"userAccountControl=512", "lockouttime=13300"}
                                       << "userLockedOut";
        // Both states hold here and only one word can be shown: disabled wins over locked out.
        QTest::newRow("AD disabled and locked") << "ad" << user
                                                << QStringList{"userAccountControl=514", "lockouttime=1"}
                                                << "userDisabled";
        // Flags that cannot be read as a number count as not disabled; the entry keeps its type
        // and no error is raised.
        QTest::newRow("AD flags no number") << "ad" << user << QStringList{"userAccountControl=many"} << "user";
        QTest::newRow("computer after user") << "ad" << (QStringList(user) << "computer") << QStringList() << "computer";
        QTest::newRow("group") << "ad" << QStringList{"top", "group"} << QStringList() << "group";
        QTest::newRow("disabled group") << "ad" << QStringList{"top", "group"}
                                        << QStringList{"userAccountControl=2"} << "groupDisabled";
        QTest::newRow("ADAM disabled") << "adam" << user << QStringList{"msDS-UserAccountDisabled=TRUE"}
                                       << "userDisabled";
        // On this kind of server a lockout time is not enough by itself. The same value 5 gives
        // userLockedOut in the next row, where the auto lock attribute is true.
        QTest::newRow("ADAM lockout without auto lock")
            << "adam" << user << QStringList{"lockouttime=5", "ms-DS-UserAccountAutoLocked=FALSE"} << "user";
        QTest::newRow("ADAM locked out") << "adam" << user
                                         << QStringList{"lockouttime=5", "ms-DS-UserAccountAutoLocked=true"}
                                         << "userLockedOut";
        // The values would disable and lock the account on an "ad" server. Without either marker
        // in the schema they are ordinary attributes and leave the type alone.
        QTest::newRow("other server: never disabled") << "ldap" << user
                                                      << QStringList{"userAccountControl=514", "lockouttime=9"}
                                                      << "user";
        // Without a class the entry is a container, and the disabling flag adds nothing to that
        // word.
        QTest::newRow("no object class") << "ad" << QStringList() << QStringList{"userAccountControl=514"}
                                         << "container";
    }
    void entryTypes()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, values);
        QFETCH(QString, type);
        const auto browser = browserNamed(QStringLiteral("Types"));
        // The kind of server is recognised from the schema: one defined attribute type marks it.
        // For "ldap" the list stays empty and neither check answers yes.
        QList<QByteArray> marker;
        if (server == QLatin1String("ad"))
            marker << "( 1.9.1 NAME 'sAMAccountName' )";
        else if (server == QLatin1String("adam"))
            marker << "( 1.9.1 NAME 'msDS-UserAccountDisabled' )";
        // This has to come before the first getEntryType() and checkIfActiveDirectory(), since
        // both answers depend on the schema.
        browser->setSchemaSingleton(schemaOf(marker, {"top"}));
        // Each text is cut at its first equals sign; any later one stays in the value.
        QList<std::pair<QString, QString>> pairs;
        for (const QString &v : values)
            pairs << std::make_pair(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        // Also when it is the first entry typed in the browser's life.
        const LDAPEntry entry = entryOf(classes, pairs);
        QCOMPARE(browser->getEntryType(entry), type);

        // The level read's way: the attributes handed over one by one (names in capitals),
        // the account attributes of the browser's kind of server only, after another entry.
        const bool ad = browser->checkIfActiveDirectory();
        // The two flags are never both true, as the second is asked only when the first is false.
        // They settle which account attributes the collector takes in.
        browser::LevelReader::ItemFacts item(ad, !ad && browser->checkIfADAMDirectory());
        item.start();
        const QList<QByteArray> group{"group"};
        item.take(QStringLiteral("objectClass"), ldap::ValueList(group));
        // start() must forget the group class collected just before. If it did not, the facts of
        // one entry would leak into the next one read with the same collector, and the type below
        // could come out wrong.
        item.start();
        for (const LDAPAttribute &a : entry.getAttributeSet())
            item.take(a.getName().toUpper(), ldap::ValueList(a.getByteValueArray()));
        QCOMPARE(browser->getEntryType(entry.getDN(), item.facts), type);
    }

    void attributeClassification()
    {
        const auto browser = browserNamed(QStringLiteral("Classes"));
        // Each definition serves one branch: a text syntax, a syntax whose editor is binary, a
        // syntax that no editor row knows, and an operational attribute.
        browser->setSchemaSingleton(schemaOf(
            {"( 1.9.1 NAME 'description' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )",
             "( 1.9.2 NAME 'objectGUID' SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )",
             "( 1.9.3 NAME 'oddThing' SYNTAX 1.2.3.4.5.6.7 )",
             "( 1.9.4 NAME 'modifyTimeStamp' SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 )"},
            {"top"}));
        auto &p = ReadWriteFileSingleton::preferences();
        // Both maps have to be filled before the lookups below, since init() has just reset the
        // preferences. value() on a missing key would quietly give an empty row.
        ReadWriteFileSingleton::createSyntaxMap();
        ReadWriteFileSingleton::createAttributeMap();
        const auto unknown = p.attributeEditors.value(QStringLiteral("unknowntype"));
        // Guards the comparisons that follow: if this description were empty, two empty texts
        // would match and prove nothing.
        QVERIFY(!unknown.getDescription().isEmpty());
        // A plain text syntax shows what the unknown type says.
        QVERIFY(p.syntaxEditors.value(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.15"))
                    .getDescription()
                    .contains(QLatin1String("String")));
        QCOMPARE(browser->getAttributeType(QStringLiteral("description")), unknown.getDescription());
        // An operational attribute of the connection is "Operational", whatever its editor.
        QCOMPARE(browser->getAttributeType(QStringLiteral("MODIFYTIMESTAMP")), QStringLiteral("Operational"));
        // No row of its own and a syntax without a row: the unknown type's editor.
        QCOMPARE(browser->getValueEditors(QStringLiteral("oddThing")), unknown.getValueEditors());
        QCOMPARE(browser->getAttributeType(QStringLiteral("oddThing")), unknown.getDescription());

        // These two ask by the editor's name and need no browser. The two after them ask by
        // attribute name, which leads through the schema's syntax to the editor.
        QVERIFY(OmbrelBrowser::checkForBinaryEditors(QStringLiteral("AD GUID Editor")));
        QVERIFY(!OmbrelBrowser::checkForBinaryEditors(QStringLiteral("password editor")));
        QVERIFY(browser->checkForBinaryEditor(QStringLiteral("objectGUID")));
        QVERIFY(!browser->checkForBinaryEditor(QStringLiteral("description")));
    }

    void reportColumnsAndDisposal()
    {
        const auto browser = browserNamed(QStringLiteral("Life"));
        // The order is compared as well, and it is not alphabetical: the AAAB column stands before
        // the AAAA one.
        QCOMPARE(browser->reportingList(), (QStringList{"AAAB#", "AAAAentry", "AAACdn"}));
        // Creating a browser is enough to enter it at the end of the list and make it the current
        // one; the case registers nothing itself.
        QCOMPARE(OmbrelMainApp::browserList().last(), browser);
        QCOMPARE(OmbrelMainApp::currentOmbrelBrowser(), browser);
        // The object outlives its disposal for as long as someone holds the pointer, but its
        // definition and schema are gone. Code that may meet a disposed browser has to ask
        // isDisposed() or check these getters for null.
        browser->disposeAll();
        QVERIFY(browser->isDisposed());
        QVERIFY(!browser->getConnectionDO());
        QVERIFY(!browser->getSchemaSingleton());
    }
};

// Only a QCoreApplication is created, so the cases run without a display. A case that created a
// widget would abort the program.
QTEST_GUILESS_MAIN(tst_BrowserHelpers)
#include "tst_BrowserHelpers.moc"
