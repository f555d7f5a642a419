// test-labels: unit ldap
// The entry-editing helpers of the LDAP helper library against a real slapd (with a small
// eDirectory-style schema of our own): attribute lists of new entries, object-class
// templates and report filter fragments by server kind, modification lists and new-entry
// lists sent to the server, group membership changes with their clean-up, entry types,
// DN pieces, the country table and the value-editor tests by attribute.
#include "DirectoryTestBed.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSchema.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/FrontBrowser.h"
#include "singletons/LoadSchemaForUnattended.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/ReportCatalogue.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "SettingsHome.h"

#include "util/DateConverter.h"
#include "util/GTTimestamp.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using ombrel::browser::OmbrelAttribute;
using ombrel::browser::OmbrelBrowser;
using ombrel::editors::add::util::CreateAttributeList;
using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPException;
using ombrel::ldap::LDAPModification;
using ombrel::shell::OmbrelMainApp;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::SchemaSingleton;
using ombrel::singletons::ValueEditorLookup;
using ombrel::test::SlapdFixture;
using Rows = QList<OmbrelAttribute>;

namespace {

// The membership attributes of eDirectory, as a schema of our own.
const QByteArray kEdirectorySchema =
    "attributetype ( 2.25.305419896.1.1 NAME 'groupMembership' EQUALITY distinguishedNameMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
    "attributetype ( 2.25.305419896.1.2 NAME 'securityEquals' EQUALITY distinguishedNameMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
    "attributetype ( 2.25.305419896.1.3 NAME 'equivalentToMe' EQUALITY distinguishedNameMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )\n"
    "attributetype ( 2.25.305419896.1.4 NAME 'testBlob' EQUALITY octetStringMatch "
    "SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
    "objectclass ( 2.25.305419896.2.1 NAME 'edirMember' AUXILIARY MAY ( groupMembership $ securityEquals $ testBlob ) )\n"
    "objectclass ( 2.25.305419896.2.2 NAME 'edirGroup' AUXILIARY MAY equivalentToMe )\n";

const QString kPeople = QStringLiteral("ou=People,dc=example,dc=com");
const QString kSales = QStringLiteral("cn=Sales,ou=Groups,dc=example,dc=com");
// No entry with this DN exists on the test server. The membership tests use it to make the group's
// half of a change fail after the user's half has gone through.
const QString kNobody = QStringLiteral("cn=Nobody,ou=Groups,dc=example,dc=com");

// Pads the number to two digits, as the entries of the test directory are named: user(5) gives
// "uid=user05,ou=People,dc=example,dc=com" and user(12) gives "uid=user12,...".
QString user(int n)
{
    return QStringLiteral("uid=user%1,%2").arg(n, 2, 10, QLatin1Char('0')).arg(kPeople);
}

// The flag says that the attribute has several values in the entry. It decides later whether a
// deletion names one value or removes the whole attribute.
OmbrelAttribute row(const QString &name, const std::optional<QString> &value, bool multiple = false)
{
    OmbrelAttribute r(name, value);
    r.multiple = multiple;
    return r;
}

// Builds the object-class rows in the order given, which the expected lists rely on. The name is
// spelled "objectclass" in lower case, unlike the schema's "objectClass".
Rows objectClasses(std::initializer_list<const char *> classes)
{
    Rows rows;
    for (const char *c : classes) {
        rows.append(row(QStringLiteral("objectclass"), QString::fromLatin1(c)));
        rows.last().attributeType = QStringLiteral("ObjectClass");
    }
    return rows;
}

// "name=value" of each row ("-" for none), with "*" for required rows.
QStringList describe(const Rows &rows)
{
    // The dash keeps a missing value apart from an empty one: a required sn without a value is
    // written "sn=-*", and one with an empty text "sn=*".
    QStringList out;
    for (const auto &r : rows)
        out << r.attribute + QLatin1Char('=') + r.value.value_or(QStringLiteral("-")) + (r.required ? QStringLiteral("*") : QString());
    return out;
}

// Writes each modification as operation, name and values, with several values joined by a bar. A
// deletion without values ends in a blank, as in "DELETE sn ", and means the whole attribute.
QStringList values(const QList<LDAPModification> &mods)
{
    QStringList out;
    for (const auto &m : mods) {
        QStringList v = m.getAttribute().getStringValueArray();
        // Only ADD is told apart here; any other operation is printed as DELETE.
        out << QStringLiteral("%1 %2 %3").arg(m.getOp() == LDAPModification::ADD ? "ADD" : "DELETE",
                                              m.getAttribute().getName(), v.join(QLatin1Char('|')));
    }
    return out;
}

// A schema cache made of definitions only, for server kinds slapd is not.
std::shared_ptr<SchemaSingleton> schemaOf(const QStringList &attributeTypes, const QStringList &objectClassNames)
{
    // The definitions are put into a made-up subschema entry, so they pass through
    // LDAPSchema::fromEntry and no schema object has to be assembled by hand.
    LDAPEntry entry(QStringLiteral("cn=Subschema"));
    QList<QByteArray> types;
    // One counter runs through both lists. With the type "sAMAccountName" and the class "user" the
    // definitions are "( 1.9.1 NAME 'sAMAccountName' )" and "( 1.8.2 NAME 'user' )", so no OID
    // occurs twice.
    int oid = 1;
    for (const QString &t : attributeTypes)
        types << QStringLiteral("( 1.9.%1 NAME '%2' )").arg(oid++).arg(t).toUtf8();
    QList<QByteArray> classes;
    for (const QString &c : objectClassNames)
        classes << QStringLiteral("( 1.8.%1 NAME '%2' )").arg(oid++).arg(c).toUtf8();
    entry.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), types));
    entry.addAttribute(LDAPAttribute(QStringLiteral("objectClasses"), classes));
    auto cache = std::make_shared<SchemaSingleton>(ombrel::ldap::LDAPSchema::fromEntry(entry));
    cache->createObjectClassList();
    return cache;
}

// Asks the server for one attribute, so a test sees what was really stored and not what the
// program holds. An attribute the entry lacks gives an empty list.
QStringList valuesOf(LDAPConnection &conn, const QString &dn, const char *attribute)
{
    const LDAPEntry e = conn.read(dn, {QString::fromLatin1(attribute)});
    // The pointer leads into the entry read above, so the entry has to stay alive until the values
    // have been copied out.
    const LDAPAttribute *a = e.getAttribute(QString::fromLatin1(attribute));
    return a ? a->getStringValueArray() : QStringList();
}

} // namespace

// One server and one administrator session serve all tests, and what a test writes stays in the
// directory. The membership tests therefore use different users, and init() puts the real browser
// back in front because many tests replace or remove it.
class tst_EntryHelpers : public QObject
{
    Q_OBJECT

    ombrel::test::SettingsHome home;
    // Members are destroyed in reverse order, so the schema, the browser and the session declared
    // below go before the server they talk to.
    SlapdFixture slapd;
    std::shared_ptr<LDAPConnection> conn;
    std::shared_ptr<OmbrelBrowser> browser;
    std::shared_ptr<SchemaSingleton> slapdSchema;

    // A browser in front with another schema (the server stays slapd).
    std::shared_ptr<OmbrelBrowser> browserWith(std::shared_ptr<SchemaSingleton> schema)
    {
        // Callers that drop the result count on the new browser being in front already, since the
        // functions they call next take no browser. It stays there until init() runs again.
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Other"));
        // The session is the shared one, so requests still reach slapd while decisions by server
        // kind follow the schema set on the next line.
        auto other = OmbrelBrowser::create(definition, conn, false, false);
        other->setSchemaSingleton(std::move(schema));
        return other;
    }

private Q_SLOTS:
    // Runs once before all tests. The order matters: the server needs the extra schema when it
    // starts, the users need the class from it before they can hold membership values, and the
    // browser must have loaded the schema before it is handed on.
    void initTestCase()
    {
        ReadWriteFileSingleton::resetForTesting();
        SlapdFixture::Options options;
        options.extraSchema = kEdirectorySchema;
        // The group starts with user05 as a member, because groupOfUniqueNames requires at least
        // one uniqueMember. Taking any other user out again therefore leaves a valid entry. The
        // class edirGroup lets the group hold equivalentToMe.
        options.onlineData += "dn: " + kSales.toUtf8() + "\nobjectClass: groupOfUniqueNames\nobjectClass: edirGroup\n"
                              "cn: Sales\nuniqueMember: " + user(5).toUtf8() + "\n\n";
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        QByteArray members;
        // Only users 6 to 9 get the auxiliary class that allows groupMembership and
        // securityEquals. Each record ends in an empty line, which LDIF uses to part records.
        for (int n : {6, 7, 8, 9})
            members += "dn: " + user(n).toUtf8() + "\nchangetype: modify\nadd: objectClass\nobjectClass: edirMember\n\n";
        const auto modified = slapd.ldapmodify(members);
        QVERIFY2(modified.exitCode == 0, modified.err.constData());

        conn = ombrel::test::administratorSession(slapd);
        auto definition = std::make_shared<ombrel::connection::ConnectionDO>();
        definition->setConnectionName(QStringLiteral("Directory"));
        browser = OmbrelBrowser::create(definition, conn, false, false);
        browser->loadSchema();
        slapdSchema = browser->getSchemaSingleton();
        // Stops the run early if the extra schema did not make it from the server into the
        // browser, instead of letting the membership tests fail for an unclear reason.
        QVERIFY(slapdSchema->hasObjectClass(QStringLiteral("edirMember")));
        // The value-editor look-ups get their schema through an installed function. This one takes
        // the schema of the browser in front; tests that install another put it back at their end.
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);
    }
    // Runs before each test function and data row, so a test may leave another browser, or none,
    // in front.
    void init() { OmbrelMainApp::setCurrentOmbrelBrowser(browser); }
    // The look-up function is emptied before the program state is reset, so nothing is left that
    // asks for a browser in front.
    void cleanupTestCase()
    {
        ValueEditorLookup::install({});
        OmbrelMainApp::reset();
        ReadWriteFileSingleton::resetForTesting();
    }

    // ---- attribute lists of a new entry ----

    void requiredAttributesStillToFill()
    {
        // The class person requires cn and sn. Neither is among the rows, so both are offered as
        // required and without a value.
        QCOMPARE(describe(CreateAttributeList::prepareNewAttributeList(browser, objectClasses({"top", "person"}))),
                 (QStringList{"cn=-*", "sn=-*"}));
        // Rows the entry has leave the list; a required row without a value stays.
        Rows rows = objectClasses({"top", "person"});
        // The capitals show that names are compared without regard to case: "CN" takes the
        // schema's cn off the list.
        rows << row(QStringLiteral("CN"), QStringLiteral("Ann"));
        OmbrelAttribute empty = row(QStringLiteral("sn"), QStringLiteral(""));
        empty.required = true;
        rows << empty;
        const auto left = CreateAttributeList::prepareNewAttributeList(browser, rows);
        // The sn row has an empty text and not a missing value, hence "sn=*" and not "sn=-*".
        QCOMPARE(describe(left), QStringList{"sn=*"});
        // A type that only inherits a text syntax gets the description of unknown types.
        QCOMPARE(CreateAttributeList::prepareNewAttributeList(browser, objectClasses({"person"})).first().attributeType,
                 QStringLiteral("Text"));
    }

    void everyAttributeOfTheClasses()
    {
        // The list is filled by the call, with an entry added when required attributes are found.
        // It is cleared before each later call so that entries do not pile up.
        QList<bool> markers;
        const auto rows = CreateAttributeList::prepareAttributeListForNew(
            browser, objectClasses({"top", "person", "organizationalPerson", "inetOrgPerson"}), markers, true);
        QCOMPARE(markers, QList<bool>{true});
        // The result has a fixed beginning: the given class rows in their order, then the required
        // attributes, then the rest.
        QCOMPARE(describe(rows.mid(0, 4)),
                 (QStringList{"objectclass=top", "objectclass=person", "objectclass=organizationalPerson",
                              "objectclass=inetOrgPerson"}));
        QCOMPARE(rows.first().attributeType, QStringLiteral("ObjectClass"));
        QCOMPARE(describe(rows.mid(4, 2)), (QStringList{"cn=-*", "sn=-*"}));
        // The comparison respects case on purpose: the class rows are named "objectclass", so only
        // a second row taken from the schema under its own spelling "objectClass" is caught.
        for (const auto &r : rows)
            QVERIFY2(r.attribute.compare(QLatin1String("objectClass"), Qt::CaseSensitive) != 0, "an objectClass row");
        const auto password = std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.attribute == "userPassword"; });
        // The end test stands first, so the iterator is not read when no row was found. No class
        // requires userPassword; the last argument, true, is what makes it required.
        QVERIFY(password != rows.end() && password->required);
        QCOMPARE(password->attributeType, QStringLiteral("userPassword"));
        // Without the password flag it stays optional; classes without requirements mark nothing.
        markers.clear();
        const auto plain = CreateAttributeList::prepareAttributeListForNew(browser, objectClasses({"top", "person"}), markers, false);
        // The row still has to be there, as person allows userPassword, but with the flag false it
        // is not marked.
        QVERIFY(!std::find_if(plain.begin(), plain.end(), [](const auto &r) { return r.attribute == "userPassword"; })->required);
        markers.clear();
        // The class edirMember has optional attributes only, so the list must stay empty and not
        // receive a false.
        CreateAttributeList::prepareAttributeListForNew(browser, objectClasses({"edirMember"}), markers, false);
        QVERIFY(markers.isEmpty());
    }

    void attributePageWithRdn()
    {
        QList<bool> markers;
        // There are two RDN names and one value. This works because the second name is empty and
        // needs no value; with "ou" in its place, as at the end of this test, the call throws.
        const auto page = CreateAttributeList::getAttributeListWithRdn({"cn", ""}, {"Smith"}, browser,
                                                                        objectClasses({"top", "person"}), markers, false, false);
        // The RDN value is filled into the required row, so there is one cn row and not an empty
        // one beside it.
        QCOMPARE(describe(page).filter(QRegularExpression("^cn=")), QStringList{"cn=Smith*"});
        // A copy keeps the copied values, without its RDN and its operational attributes.
        Rows copied = objectClasses({"top", "person"});
        // Each of these rows stands for one rule of copying: cn belongs to the RDN and is
        // replaced, sn is kept with its value, and createTimestamp is maintained by the server and
        // has to go.
        copied << row(QStringLiteral("cn"), QStringLiteral("Old")) << row(QStringLiteral("sn"), QStringLiteral("Doe"))
               << row(QStringLiteral("createTimestamp"), QStringLiteral("20230101000000Z"));
        // The last argument says that the rows come from an existing entry. Here "Old" gives way
        // to "New" and sn stays "Doe".
        const auto copy = CreateAttributeList::getAttributeListWithRdn({"cn"}, {"New"}, browser, copied, markers, false, true);
        QCOMPARE(describe(copy).filter(QRegularExpression("^(cn|sn|createTimestamp|objectclass)=")),
                 (QStringList{"objectclass=top", "objectclass=person", "cn=New*", "sn=Doe"}));
        // Two names that are both filled need two values. The list has one, so the second look-up
        // is out of range and is reported as an exception.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, CreateAttributeList::getAttributeListWithRdn(
                                                        {"cn", "ou"}, {"a"}, browser, copied, markers, false, false));
    }

    // ---- templates and report fragments by server kind ----

    void templatesAndFragments_data()
    {
        // The first column picks the schema to put in front and the others hold the text expected
        // for it. These fragments are pasted into report statements, so they are compared
        // character by character.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("allGroups");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("emptyGroups");
        // Uses the schema that the real server published, so all four user classes appear.
        QTest::newRow("slapd") << "slapd" << "objectClass=top and objectClass=person and objectClass=organizationalPerson and objectClass=inetOrgPerson"
                               << "objectClass=top and objectClass=groupOfNames"
                               << "(objectClass=group or objectClass=groupOfNames or objectClass=groupOfUniqueNames or objectClass=groupOfURLs)"
                               << "member" << "member is null";
        // The user template is cut down to what the schema knows: without organizationalPerson and
        // inetOrgPerson, top and person remain. The member attribute follows the group class and
        // becomes uniqueMember.
        QTest::newRow("unique names only") << "unique" << "objectClass=top and objectClass=person"
                                           << "objectClass=top and objectClass=groupOfUniqueNames"
                                           << "(objectClass=group or objectClass=groupOfNames or objectClass=groupOfUniqueNames or objectClass=groupOfURLs)"
                                           << "uniqueMember" << "uniqueMember is null";
        // The query for all groups shrinks to the single class group here, while the other kinds
        // ask for four classes.
        QTest::newRow("Active Directory") << "ad" << "objectClass=top and objectClass=person and objectClass=organizationalPerson and objectClass=user"
                                          << "objectClass=top and objectClass=group" << "(objectClass=group)"
                                          << "member" << "member is null";
        // Without any class the templates come out as a bare "objectClass=". There is no member
        // attribute either, so the fragment for empty groups is empty too.
        QTest::newRow("no group class") << "none" << "objectClass=" << "objectClass=" << "(objectClass=group or objectClass=groupOfNames or objectClass=groupOfUniqueNames or objectClass=groupOfURLs)"
                                        << "" << "";
    }
    void templatesAndFragments()
    {
        QFETCH(QString, kind);
        QFETCH(QString, users);
        QFETCH(QString, groups);
        QFETCH(QString, allGroups);
        QFETCH(QString, member);
        QFETCH(QString, emptyGroups);
        // The kind "slapd" matches none of the branches and keeps the browser that init() put in
        // front.
        if (kind == QLatin1String("unique"))
            browserWith(schemaOf({}, {"top", "person", "groupOfUniqueNames"}));
        else if (kind == QLatin1String("ad"))
            browserWith(schemaOf({"sAMAccountName"}, {"top", "person", "organizationalPerson", "user", "group"}));
        else if (kind == QLatin1String("none"))
            browserWith(schemaOf({}, {}));
        QCOMPARE(CreateAttributeList::queryForUser(), users);
        QCOMPARE(CreateAttributeList::queryForGroup(), groups);
        QCOMPARE(CreateAttributeList::queryForAllGroups(), allGroups);
        QCOMPARE(CreateAttributeList::getMemberAttribute(), member);
        // With true the fragment selects the groups that have no members, hence the "is null".
        QCOMPARE(CreateAttributeList::queryForGroupWithMembers(true), emptyGroups);
    }

    void templateRows()
    {
        // The third row is looked at field by field to stand for the rest. A template row must
        // resemble an ordinary object-class row, down to the name "objectclass" and the type
        // "ObjectClass".
        const auto users = CreateAttributeList::createSimpleUserAttributes(browser);
        QCOMPARE(users.size(), 4);
        QCOMPARE(users.at(2).value, std::optional(QStringLiteral("organizationalPerson")));
        QCOMPARE(users.at(2).size, 20);
        QVERIFY(users.at(2).required);
        QCOMPARE(users.at(2).attribute, QStringLiteral("objectclass"));
        QCOMPARE(users.at(2).attributeType, QStringLiteral("ObjectClass"));
        QCOMPARE(describe(CreateAttributeList::createSharedFolderObject(browser)),
                 (QStringList{"objectclass=top*", "objectclass=leaf*", "objectclass=connectionPoint*", "objectclass=volume*"}));
        // The type msDS-UserAccountDisabled marks the kind of server here. The made-up schema has
        // no inetOrgPerson, yet its row is expected, so this template is not cut down to the known
        // classes.
        const auto adam = browserWith(schemaOf({"msDS-UserAccountDisabled"}, {"top", "person", "securityPrincipal"}));
        QCOMPARE(describe(CreateAttributeList::createInetOrgPersonObject(adam)),
                 (QStringList{"objectclass=top*", "objectclass=person*", "objectclass=inetOrgPerson*",
                              "objectclass=securityPrincipal*"}));
    }

    void catalogueOfTheBrowserInFront()
    {
        // "Directory" is the connection name that initTestCase gave to the browser in front.
        const auto rows = ReadWriteFileSingleton::getSqlQueryListLDAP(true, QStringLiteral("Directory"));
        // The number pins the size of the whole catalogue, so a report added or removed has to be
        // entered here as well.
        QCOMPARE(rows.size(), 57);
        const auto count = std::find_if(rows.begin(), rows.end(), [](const auto &r) { return r.queryName == "Count of All Users"; });
        // The user classes between "where" and "subtreescope" are those of the slapd row of
        // templatesAndFragments, so the statement follows the server kind. The two blanks after
        // "from" are part of the expected text.
        QCOMPARE(ombrel::singletons::ReportCatalogue::createStatement(*count, count->querySecondPart, QStringLiteral("dc=example,dc=com")),
                 QStringLiteral("Select count(*) from  dc=example,dc=com where objectClass=top and objectClass=person and "
                                "objectClass=organizationalPerson and objectClass=inetOrgPerson subtreescope"));
        QCOMPARE(ReadWriteFileSingleton::getReportAttributeList(QStringLiteral("Directory"), QStringLiteral("Users Created Today")),
                 (QStringList{"cn", "creatorsName", "createTimestamp", "modifiersName", "modifyTimestamp"}));
        // The spelling comes from the schema of the browser in front: "GIVENNAME" is found without
        // regard to case and returned as "givenName".
        QCOMPARE(ReadWriteFileSingleton::getCorrectSyntax(QStringLiteral("GIVENNAME")), QStringLiteral("givenName"));
    }

    // What the lower layers learn of the browser in front, as the program state registers it.
    void portOfTheBrowserInFront()
    {
        using ombrel::singletons::FrontBrowser;
        const auto front = OmbrelMainApp::currentOmbrelBrowser();
        QVERIFY(front);
        // The port is fetched once and asked again after the browser has gone. It must look up the
        // state at each call and not keep the answers from the time it was made.
        const auto port = FrontBrowser::current();
        QCOMPARE(port->connectionName(), front->connectionName());
        QCOMPARE(port->schema(), front->getSchemaSingleton());
        QCOMPARE(port->serverKind(), FrontBrowser::ServerKind::Ldap);
        QCOMPARE(port->catalogueContext().connectionName, front->connectionName());
        // The context is expected to carry the same member attribute that the entry helpers work
        // out, so reports and editors agree on it.
        QCOMPARE(port->catalogueContext().memberAttribute, CreateAttributeList::getMemberAttribute());

        OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        // The guard holds its own shared pointer and puts the browser back even when one of the
        // comparisons below returns early.
        const auto restore = qScopeGuard([front] { OmbrelMainApp::setCurrentOmbrelBrowser(front); });
        // With no browser in front the port gives empty answers instead of failing, so its callers
        // need not ask first whether there is one.
        QCOMPARE(port->connectionName(), QString());
        QVERIFY(!port->schema());
        QCOMPARE(port->serverKind(), FrontBrowser::ServerKind::None);
        QCOMPARE(port->catalogueContext().connectionName, QString());
        // Without a schema there is nothing to correct by, and the name comes back as it was
        // written.
        QCOMPARE(ReadWriteFileSingleton::getCorrectSyntax(QStringLiteral("GIVENNAME")), QStringLiteral("GIVENNAME"));
    }

    // ---- modification lists ----

    void modificationLists_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QStringList>("modifications");
        // A null string marks an absent value in this table. It differs from "", which is a field
        // that was emptied.
        const QString absent;
        // With a single value the deletion names none and takes the whole attribute, hence the
        // blank at the end of "DELETE sn ". The new value is then added.
        QTest::newRow("changed, one value") << "Smith" << "Jones" << false << QStringList{"DELETE sn ", "ADD sn Jones"};
        // With several values the deletion has to name the old one, or the others would go with
        // it.
        QTest::newRow("changed, one of several") << "Smith" << "Jones" << true << QStringList{"DELETE sn Smith", "ADD sn Jones"};
        // An emptied field deletes and adds nothing. Compare the row with an absent new text
        // below, which leaves the attribute alone.
        QTest::newRow("cleared") << "Smith" << "" << false << QStringList{"DELETE sn "};
        QTest::newRow("filled") << "" << "Jones" << false << QStringList{"ADD sn Jones"};
        QTest::newRow("unchanged") << "Smith" << "Smith" << false << QStringList{};
        QTest::newRow("new text absent") << "Smith" << absent << false << QStringList{};
        QTest::newRow("both empty") << "" << "" << false << QStringList{};
        // With no old value there is nothing to delete, so an absent text gives the same single
        // addition as an empty one.
        QTest::newRow("old text absent") << absent << "Jones" << false << QStringList{"ADD sn Jones"};
        QTest::newRow("nothing at all") << absent << "" << false << QStringList{};
    }
    void modificationLists()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(bool, multiple);
        QFETCH(QStringList, modifications);
        // Turns the null string of the table into nullopt. isNull() is needed for this, as
        // isEmpty() would make "" absent as well and merge rows that expect different results.
        const auto opt = [](const QString &s) { return s.isNull() ? std::nullopt : std::optional(s); };
        QList<LDAPModification> mods;
        CreateAttributeList::createModifyArrayList(mods, opt(newText), opt(oldText), row(QStringLiteral("sn"), opt(oldText), multiple), browser);
        QCOMPARE(values(mods), modifications);
    }

    void modificationsSentToTheServer()
    {
        // The entry is made for this test alone, so the changes do not disturb the users that
        // other tests count on.
        const QString dn = QStringLiteral("cn=Mod,") + kPeople;
        LDAPEntry entry(dn);
        // The auxiliary class edirMember is what allows testBlob in this entry.
        entry.addAttribute(LDAPAttribute(QStringLiteral("objectClass"), QList<QByteArray>{"inetOrgPerson", "edirMember"}));
        entry.addAttribute(LDAPAttribute(QStringLiteral("cn"), QStringLiteral("Mod")));
        entry.addAttribute(LDAPAttribute(QStringLiteral("sn"), QStringLiteral("Smith")));
        // Two addresses are needed here, as a deletion that took the whole attribute would go
        // unnoticed with one.
        entry.addAttribute(LDAPAttribute(QStringLiteral("mail"), QList<QByteArray>{"a@x", "b@x"}));
        // The bytes are no valid text but contain no zero byte, so the length taken from the
        // literal is right.
        entry.addAttribute(LDAPAttribute(QStringLiteral("testBlob"), QList<QByteArray>{"\x01\x02", "\x03\x04"}));
        // Values of this attribute are bytes to the program.
        ReadWriteFileSingleton::preferences().attributeEditors.insert(
            QStringLiteral("testblob"), ombrel::util::tableeditor::EditorDescription(
                                            QStringLiteral("testBlob"), QStringLiteral("testBlob"), QStringLiteral("File/Hex Dialog"), true));
        conn->add(entry);

        QList<LDAPModification> mods;
        // Gives two modifications, a deletion without a value and an addition. sn is required, but
        // a server checks the schema after the whole request, so the moment without sn does no
        // harm.
        CreateAttributeList::createModifyArrayList(mods, QStringLiteral("Jones"), QStringLiteral("Smith"), row(QStringLiteral("sn"), QStringLiteral("Smith")), browser);
        // The row is marked as one of several, so the deletion names "a@x" and "b@x" must survive.
        CreateAttributeList::createModifyArrayList(mods, QStringLiteral("c@x"), QStringLiteral("a@x"), row(QStringLiteral("mail"), QStringLiteral("a@x"), true), browser);
        // A value of a byte editor is named by its bytes; the row's own tab says so, whatever
        // tab is in front (here none).
        OmbrelAttribute blob = row(QStringLiteral("testBlob"), QStringLiteral("{Binary Data}"), true);
        // The visible text is a placeholder. The bytes kept beside it are what the deletion has to
        // name, since the server holds no value "{Binary Data}".
        blob.binaryValue = QByteArray("\x01\x02");
        OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        // An empty new text against a filled old one asks for a deletion only, which adds the
        // fifth modification.
        CreateAttributeList::createModifyArrayList(mods, QStringLiteral(""), blob.value, blob, browser);
        OmbrelMainApp::setCurrentOmbrelBrowser(browser);
        // A row without a name adds nothing and says why.
        try {
            // The exception must come before anything is added to the list; the count below would
            // show a half-made modification.
            CreateAttributeList::createModifyArrayList(mods, QStringLiteral("x"), QStringLiteral("y"), row(QString(), QStringLiteral("y")), browser);
            QFAIL("a row without a name was accepted");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Attribute name cannot be null"));
        }
        // Two for sn, two for mail and one for testBlob make five, with none from the row without
        // a name.
        QCOMPARE(mods.size(), 5);
        // All five go out in one request, which an LDAP server carries out as a whole or not at
        // all, in the order of the list.
        conn->modify(dn, mods);
        QCOMPARE(valuesOf(*conn, dn, "sn"), QStringList{"Jones"});
        QCOMPARE(valuesOf(*conn, dn, "mail"), (QStringList{"b@x", "c@x"}));
        const LDAPEntry read = conn->read(dn, {QStringLiteral("testBlob")});
        // The value 01 02 is gone and 03 04 remains, which proves that the bytes were matched and
        // the attribute was not simply dropped.
        QCOMPARE(read.getAttribute(QStringLiteral("testBlob"))->getByteValueArray(), QList<QByteArray>{"\x03\x04"});

        // Options stay on the name.
        mods.clear();
        CreateAttributeList::createModifyArrayList(mods, QStringLiteral("x"), std::nullopt, row(QStringLiteral("userCertificate;binary"), std::nullopt), browser);
        QCOMPARE(mods.first().getAttribute().getName(), QStringLiteral("userCertificate;binary"));
    }

    void attributesOfRows()
    {
        // The row has the placeholder text but no bytes yet. No attribute is made from it, so the
        // placeholder cannot end up in the directory as a value.
        OmbrelAttribute photo = row(QStringLiteral("jpegPhoto"), QStringLiteral("{Binary Data}"), true);
        QCOMPARE(CreateAttributeList::createLdapAttribute(photo), std::nullopt);
        photo.binaryValue = QByteArray("\xff");
        QCOMPARE(CreateAttributeList::createLdapAttribute(photo)->getByteValueArray(), QList<QByteArray>{"\xff"});
        // For one of several values the deletion carries that value. With the flag off, two lines
        // below, it carries none and so means the whole attribute.
        QCOMPARE(CreateAttributeList::createDeleteAttribute(photo)->size(), 1);
        photo.multiple = false;
        QCOMPARE(CreateAttributeList::createDeleteAttribute(photo)->size(), 0);
        QCOMPARE(CreateAttributeList::createLdapAttribute(row(QStringLiteral("sn"), QStringLiteral("x")))->getStringValue(), QStringLiteral("x"));
        // A text row without a value is an error, unlike the byte row without bytes above, which
        // gives nullopt.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CreateAttributeList::createLdapAttribute(row(QStringLiteral("sn"), std::nullopt)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CreateAttributeList::createDeleteAttribute(row(QString(), QStringLiteral("x"))));
    }

    // ---- new-entry lists ----

    void newEntriesCreatedOnTheServer()
    {
        Rows rows = objectClasses({"top", "inetOrgPerson"});
        // "mail" and "MAIL" are one attribute to LDAP and have to be merged, and the empty
        // description must be left out.
        rows << row(QStringLiteral("cn"), QStringLiteral("Smith, J")) << row(QStringLiteral("sn"), QStringLiteral("S"))
             << row(QStringLiteral("mail"), QStringLiteral("a@x")) << row(QStringLiteral("MAIL"), QStringLiteral("b@x"))
             << row(QStringLiteral("description"), QStringLiteral(""));
        // Without a DN nothing is created, and the result is empty instead of an exception.
        QVERIFY(!CreateAttributeList::createEntryList(rows, QString(), 0, QString(), {}, {}, kPeople));
        // The doubled backslash is one character in the DN, which reads "cn=Smith\,
        // J,ou=People,...". Unescaped, the comma would end the RDN after "Smith".
        const QString first = QStringLiteral("cn=Smith\\, J,") + kPeople;
        // Asks for three entries with the prefix "T". The first keeps its name, and the others get
        // the prefix and a running number in front of the RDN value: T1 and T2.
        const auto created = CreateAttributeList::createEntryList(rows, first, 3, QStringLiteral("T"), {"cn"},
                                                                  {"Smith, J"}, kPeople);
        QVERIFY(created);
        QCOMPARE(created->entryType, QStringLiteral("user"));
        QStringList dns;
        for (const auto &e : created->entries)
            dns << e.getDN();
        // The RDN values are escaped: the comma stays inside the value.
        QCOMPARE(dns, (QStringList{first, "cn=T1Smith\\, J," + kPeople, "cn=T2Smith\\, J," + kPeople}));
        const LDAPEntry &firstEntry = created->entries.first();
        // Both spellings ended in one attribute, with the values in the order of the rows.
        QCOMPARE(firstEntry.getAttribute(QStringLiteral("mail"))->getStringValueArray(), (QStringList{"a@x", "b@x"}));
        QVERIFY(!firstEntry.getAttribute(QStringLiteral("description")));
        // The attribute value holds a plain comma, while the DN of the same entry has it escaped.
        // Escaping belongs to the DN and must not leak into cn.
        QCOMPARE(created->entries.at(2).getAttribute(QStringLiteral("cn"))->getStringValue(), QStringLiteral("T2Smith, J"));
        // The rows hold the values of the last entry.
        QCOMPARE(rows.at(2).value, std::optional(QStringLiteral("T2Smith, J")));
        // The server refuses an entry whose DN and RDN attribute disagree, so adding all three
        // checks the escaping a second time.
        for (const auto &e : created->entries)
            conn->add(e);
        QCOMPARE(valuesOf(*conn, "cn=T2Smith\\, J," + kPeople, "cn"), QStringList{"T2Smith, J"});
    }

    // ---- group membership ----

    void membershipOnAnEDirectoryStyleServer()
    {
        using Op = LDAPModification::Op;
        // One call writes four values: groupMembership and securityEquals on the user,
        // uniqueMember and equivalentToMe on the group. The four checks below cover one each.
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(6), kSales, LDAPModification::ADD);
        QCOMPARE(valuesOf(*conn, user(6), "groupMembership"), QStringList{kSales});
        QCOMPARE(valuesOf(*conn, user(6), "securityEquals"), QStringList{kSales});
        QCOMPARE(valuesOf(*conn, kSales, "uniqueMember"), (QStringList{user(5), user(6)}));
        QCOMPARE(valuesOf(*conn, kSales, "equivalentToMe"), QStringList{user(6)});

        // The removal has to undo the addition. user05, a member from the start, must remain,
        // which shows that the deletion on the group names the one user.
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(6), kSales, LDAPModification::DELETE);
        QVERIFY(valuesOf(*conn, user(6), "groupMembership").isEmpty());
        QCOMPARE(valuesOf(*conn, kSales, "uniqueMember"), QStringList{user(5)});

        // The group's half fails: the user's half of the addition is taken back.
        try {
            // The user's half goes first and succeeds, since user07 has the class for it. Then the
            // group is not found.
            CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(7), kNobody, Op::ADD);
            QFAIL("a change of a missing group succeeded");
        } catch (const LDAPException &e) {
            // 32 is the LDAP code for an entry that does not exist. The caller must see this error
            // of the group's half, not one from the clean-up.
            QCOMPARE(e.getResultCode(), 32);
        }
        QVERIFY(valuesOf(*conn, user(7), "groupMembership").isEmpty());
        QVERIFY(valuesOf(*conn, user(7), "securityEquals").isEmpty());

        // A removal whose group half fails gives the user's values back: nothing half-done.
        const QByteArray set = "dn: " + user(8).toUtf8() + "\nchangetype: modify\nadd: groupMembership\ngroupMembership: "
                               + kNobody.toUtf8() + "\n-\nadd: securityEquals\nsecurityEquals: " + kNobody.toUtf8() + "\n\n";
        // The starting values are written with the ldapmodify tool, so the test does not depend on
        // the function it examines.
        QCOMPARE(slapd.ldapmodify(set).exitCode, 0);
        // For a removal the clean-up runs the other way: the two values already deleted from the
        // user have to be added again.
        QVERIFY_THROWS_EXCEPTION(LDAPException, CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(8), kNobody, Op::DELETE));
        QCOMPARE(valuesOf(*conn, user(8), "groupMembership"), QStringList{kNobody});
        QCOMPARE(valuesOf(*conn, user(8), "securityEquals"), QStringList{kNobody});

        // A user who already names the group: the addition fails on the user, and the values
        // that were there before stay.
        const QByteArray before = "dn: " + user(9).toUtf8() + "\nchangetype: modify\nadd: groupMembership\ngroupMembership: "
                                  + kSales.toUtf8() + "\n-\nadd: securityEquals\nsecurityEquals: " + kSales.toUtf8() + "\n\n";
        QCOMPARE(slapd.ldapmodify(before).exitCode, 0);
        try {
            CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(9), kSales, Op::ADD);
            QFAIL("a repeated addition succeeded");
        } catch (const LDAPException &e) {
            // 20 is the LDAP code for a value that is already there. Here the user's half itself
            // fails, so there is nothing to take back; a clean-up regardless would delete the two
            // values set above.
            QCOMPARE(e.getResultCode(), 20);
        }
        QCOMPARE(valuesOf(*conn, user(9), "groupMembership"), QStringList{kSales});
        QCOMPARE(valuesOf(*conn, user(9), "securityEquals"), QStringList{kSales});
    }

    void membershipWithFewerAttributes()
    {
        // A server that knows only uniqueMember: one request, on the group.
        browserWith(schemaOf({"uniqueMember"}, {"groupOfUniqueNames"}));
        // user10 lacks the class edirMember, so slapd would refuse groupMembership on that entry.
        // That the call succeeds shows that the user was left alone.
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(10), kSales, LDAPModification::ADD);
        QVERIFY(valuesOf(*conn, kSales, "uniqueMember").contains(user(10)));
        // The real group could hold equivalentToMe, but the schema in front does not list it. What
        // is written follows the schema, not the entry.
        QVERIFY(!valuesOf(*conn, kSales, "equivalentToMe").contains(user(10)));

        // A server that knows only equivalentToMe on the group side: that one is changed.
        browserWith(schemaOf({"equivalentToMe"}, {"groupOfUniqueNames"}));
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(12), kSales, LDAPModification::ADD);
        // The exact list also shows that no earlier addition left a value behind in this
        // attribute.
        QCOMPARE(valuesOf(*conn, kSales, "equivalentToMe"), QStringList{user(12)});
        QVERIFY(!valuesOf(*conn, kSales, "uniqueMember").contains(user(12)));
        CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(12), kSales, LDAPModification::DELETE);
        QVERIFY(valuesOf(*conn, kSales, "equivalentToMe").isEmpty());

        // None of them: nothing is sent.
        browserWith(schemaOf({"cn"}, {"groupOfUniqueNames"}));
        try {
            CreateAttributeList::AddRemoveUserToFromGroup(*conn, user(11), kSales, LDAPModification::ADD);
            QFAIL("a change without membership attributes succeeded");
        } catch (const LDAPException &e) {
            // 16 is the LDAP code for a missing attribute. With no usable attribute in the schema
            // the helper raises the error with texts of its own, which are compared below.
            QCOMPARE(e.getResultCode(), 16);
            QCOMPARE(e.getMessage(), QStringLiteral("Unable to change group membership"));
            QCOMPARE(e.getLDAPErrorMessage(), QStringLiteral("No uniquemember attribute available"));
        }
        QVERIFY(!valuesOf(*conn, kSales, "uniqueMember").contains(user(11)));
    }

    // ---- entry types and small look-ups ----

    void entryTypes_data()
    {
        // The first column chooses the schema in front. The next two are the values of
        // userAccountControl and lockoutTime, and the fourth is the last object class, which
        // settles the type.
        QTest::addColumn<bool>("activeDirectory");
        QTest::addColumn<QString>("accountControl");
        QTest::addColumn<QString>("lockoutTime");
        QTest::addColumn<QString>("lastClass");
        QTest::addColumn<QString>("type");
        // In Active Directory the value 2 is the flag of a disabled account: 514 is 512 + 2, while
        // the 512 of the next rows is an ordinary enabled one.
        QTest::newRow("AD, disabled") << true << "514" << "" << "user" << "userDisabled";
        QTest::newRow("AD, not locked") << true << "512" << "0" << "user" << "user";
        // Any lockout time other than 0 counts as locked; the row above has "0" and stays a plain
        // user.
        QTest::newRow("AD, locked") << true << "512" << "133000000000000000" << "user" << "userLockedOut";
        // When both apply, disabled wins and the two are not combined.
        QTest::newRow("AD, disabled and locked") << true << "514" << "1" << "user" << "userDisabled";
        // Flags that are no number are taken as not set, so the entry keeps its plain type.
        QTest::newRow("AD, unreadable flags") << true << "many" << "" << "user" << "user";
        // 4098 is 4096 + 2, so the disabled flag is found among other flags too. The ending is put
        // behind the type that the class gives.
        QTest::newRow("AD, computer decides") << true << "4098" << "" << "computer" << "computerDisabled";
        // The same kind of values mean nothing on another server, so they must not change the type
        // there.
        QTest::newRow("other server: flags unread") << false << "514" << "5" << "user" << "user";
        QTest::newRow("group is final") << true << "" << "" << "group" << "group";
    }
    void entryTypes()
    {
        QFETCH(bool, activeDirectory);
        QFETCH(QString, accountControl);
        QFETCH(QString, lockoutTime);
        QFETCH(QString, lastClass);
        QFETCH(QString, type);
        // For the other rows the slapd browser from init() stays in front.
        if (activeDirectory)
            browserWith(schemaOf({"sAMAccountName"}, {"user"}));
        Rows rows = objectClasses({"top", "person", "organizationalPerson"});
        // This class row is spelled "objectClass" while those before are "objectclass". It has to
        // be read like them, as it alone brings the type for group and computer.
        rows << row(QStringLiteral("objectClass"), lastClass) << row(QStringLiteral("userAccountControl"), accountControl)
             << row(QStringLiteral("lockoutTime"), lockoutTime);
        QCOMPARE(CreateAttributeList::getEntryTypeFromAttributeArray(rows), type);
    }

    void singleEntryTypes()
    {
        // The two flags stand for disabled and locked out, in that order. Without an object class
        // the answer is container, whatever they say.
        QCOMPARE(OmbrelBrowser::getSingleEntryType(std::nullopt, true, true), QStringLiteral("container"));
        // The class is found without regard to case, and the ending is added to the common type
        // group.
        QCOMPARE(OmbrelBrowser::getSingleEntryType(QStringLiteral("GROUPOFURLS"), true, false), QStringLiteral("groupDisabled"));
        // A class without a type of its own comes back as its own name with the blank removed, and
        // the disabled flag adds nothing to it.
        QCOMPARE(OmbrelBrowser::getSingleEntryType(QStringLiteral("Print Server"), true, false), QStringLiteral("PrintServer"));
        QCOMPARE(OmbrelBrowser::getSingleEntryType(QStringLiteral("volume"), false, false), QStringLiteral("sharedFolder"));
        QCOMPARE(OmbrelBrowser::getSingleEntryType(QStringLiteral("inetOrgPerson"), false, true), QStringLiteral("userLockedOut"));
        // A container has no disabled or locked form, so both flags are ignored.
        QCOMPARE(OmbrelBrowser::getSingleEntryType(QStringLiteral("organizationalUnit"), true, true), QStringLiteral("container"));
    }

    void dnPieces_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("parent");
        // The first part is for display and loses the backslash before the comma. The parent, in
        // the next row, stays a DN and keeps it.
        QTest::newRow("escaped comma") << "cn=Smith\\, John,ou=Sales,dc=x" << "cn=Smith, John" << "ou=Sales,dc=x";
        QTest::newRow("escaped comma in the parent") << "cn=a,ou=Sales\\, East,dc=x" << "cn=a" << "ou=Sales\\, East,dc=x";
        // In the DN this is "cn=a" with two backslashes and a comma. The first backslash escapes
        // the second, so the comma does separate; looking just one character back would miss that.
        QTest::newRow("escaped backslash before a separator") << "cn=a\\\\,dc=x" << "cn=a\\\\" << "dc=x";
        // Three backslashes and a comma: the first two are a pair and the third escapes the comma,
        // so the RDN runs on to "b". Only the backslash of the comma is dropped.
        QTest::newRow("escaped backslash, then escaped comma") << "cn=a\\\\\\,b,dc=x" << "cn=a\\\\,b" << "dc=x";
        // A comma written as the hex pair 2C is no separator, and it is not decoded either.
        QTest::newRow("hex pair") << "cn=Smith\\2C John,dc=x" << "cn=Smith\\2C John" << "dc=x";
        QTest::newRow("plain") << "cn=a,dc=x" << "cn=a" << "dc=x";
        // A DN of one RDN has no separator, and both functions return it whole. A loop that climbs
        // to the parent must therefore stop when the result no longer changes.
        QTest::newRow("one RDN") << "dc=x" << "dc=x" << "dc=x";
        QTest::newRow("empty") << "" << "" << "";
    }
    void dnPieces()
    {
        QFETCH(QString, dn);
        QFETCH(QString, first);
        QFETCH(QString, parent);
        QCOMPARE(CreateAttributeList::subStringFirstPart(dn), first);
        QCOMPARE(CreateAttributeList::subStringParentDn(dn), parent);
    }

    void smallLookUps()
    {
        // The cut is at the first equals sign, so a value may contain further ones.
        QCOMPARE(CreateAttributeList::getRDNValue(QStringLiteral("cn=a=b")), std::optional(QStringLiteral("a=b")));
        // Without an equals sign the whole text is taken for the value, and a missing input stays
        // missing.
        QCOMPARE(CreateAttributeList::getRDNValue(QStringLiteral("plain")), std::optional(QStringLiteral("plain")));
        QCOMPARE(CreateAttributeList::getRDNValue(std::nullopt), std::nullopt);
        QVERIFY(CreateAttributeList::compareRdnAttribute({"", "CN"}, QStringLiteral("cn")));
        // Empty names in the list are passed over, so an empty name does not match an empty place.
        QVERIFY(!CreateAttributeList::compareRdnAttribute({"", "ou"}, QStringLiteral("")));
        QVERIFY(CreateAttributeList::checkForAttributeInList(QStringLiteral("MAIL"), {row(QStringLiteral("mail"), QString())}));
        // The name is looked up among all rows, not just in the first one. An entry without it
        // gives nullopt.
        QCOMPARE(CreateAttributeList::getPrimaryGroupId({row(QStringLiteral("cn"), QStringLiteral("a")),
                                                         row(QStringLiteral("primaryGroupID"), QStringLiteral("513"))}),
                 std::optional(QStringLiteral("513")));
        QCOMPARE(CreateAttributeList::getPrimaryGroupId({}), std::nullopt);
    }

    void countryTable()
    {
        // The whole table, name and code in table order, exactly as users see it.
        static const char kTable[] =
            "Afghanistan AF; Albania AL; Algeria DZ; American Samoa AS; Andorra AD; Angola AO; Anguilla AI; "
            "Antarctica AQ; Antigua & Barbuda AG; Argentina AR; Armenia AM; Aruba AW; Australia AU; "
            "Austria AT; Azerbaijan AZ; Bahama BS; Bahrain BH; Bangladesh BD; Barbados BB; Belarus BY; "
            "Belgium BE; Belize BZ; Benin BJ; Bermuda BM; Bhutan BT; Bolivia BO; Bosnia and Herzegovina BA; "
            "Botswana BW; Bouvet Island BV; Brazil BR; British Indian Ocean Territory IO; "
            "British Virgin Islands VG; Brunei Darussalam BN; Bulgaria BG; Burkina Faso BF; "
            "Burma (no longer exists) BU; Burundi BI; Cambodia KH; Cameroon CM; Canada CA; Cape Verde CV; "
            "Cayman Islands KY; Central African Republic CF; Chad TD; Chile CL; China CN; "
            "Christmas Island CX; Cocos (Keeling) Islands CC; Colombia CO; Comoros KM; Congo CG; "
            "Cook Iislands CK; Costa Rica CR; Côte D'ivoire (Ivory Coast) CI; Croatia HR; Cuba CU; "
            "Cyprus CY; Czech Republic CZ; Czechoslovakia (no longer exists) CS; "
            "Democratic Yemen (no longer exists) YD; Denmark DK; Djibouti DJ; Dominica DM; "
            "Dominican Republic DO; East Timor TP; Ecuador EC; Egypt EG; El Salvador SV; "
            "Equatorial Guinea GQ; Eritrea ER; Estonia EE; Ethiopia ET; Falkland Islands (Malvinas) FK; "
            "Faroe Islands FO; Fiji FJ; Finland FI; France FR; France, Metropolitan FX; French Guiana GF; "
            "French Polynesia PF; French Southern Territories TF; Gabon GA; Gambia GM; Georgia GE; "
            "German Democratic Republic (no longer exists) DD; Germany DE; Ghana GH; Gibraltar GI; "
            "Greece GR; Greenland GL; Grenada GD; Guadeloupe GP; Guam GU; Guatemala GT; Guinea GN; "
            "Guinea-Bissau GW; Guyana GY; Haiti HT; Heard & McDonald Islands HM; Honduras HN; Hong Kong HK; "
            "Hungary HU; Iceland IS; India IN; Indonesia ID; Iraq IQ; Ireland IE; "
            "Islamic Republic of Iran IR; Israel IL; Italy IT; Jamaica JM; Japan JP; Jordan JO; "
            "Kazakhstan KZ; Kenya KE; Kiribati KI; Korea, Democratic People's Republic of KP; "
            "Korea, Republic of KR; Kuwait KW; Kyrgyzstan KG; Lao People's Democratic Republic LA; "
            "Latvia LV; Lebanon LB; Lesotho LS; Liberia LR; Libyan Arab Jamahiriya LY; Liechtenstein LI; "
            "Lithuania LT; Luxembourg LU; Macau MO; Madagascar MG; Malawi MW; Malaysia MY; Maldives MV; "
            "Mali ML; Malta MT; Marshall Islands MH; Martinique MQ; Mauritania MR; Mauritius MU; Mayotte YT; "
            "Mexico MX; Micronesia FM; Moldova, Republic of MD; Monaco MC; Mongolia MN; Monserrat MS; "
            "Morocco MA; Mozambique MZ; Myanmar MM; Namibia NA; Nauru NR; Nepal NP; Netherlands NL; "
            "Netherlands Antilles AN; Neutral Zone (no longer exists) NT; New Caledonia NC; New Zealand NZ; "
            "Nicaragua NI; Niger NE; Nigeria NG; Niue NU; Norfolk Island NF; Northern Mariana Islands MP; "
            "Norway NO; Oman OM; Pakistan PK; Palau PW; Panama PA; Papua New Guinea PG; Paraguay PY; "
            "Peru PE; Philippines PH; Pitcairn PN; Poland PL; Portugal PT; Puerto Rico PR; Qatar QA; "
            "Réunion RE; Romania RO; Russian Federation RU; Rwanda RW; Saint Lucia LC; Samoa WS; "
            "San Marino SM; Sao Tome & Principe ST; Saudi Arabia SA; Senegal SN; Seychelles SC; "
            "Sierra Leone SL; Singapore SG; Slovakia SK; Slovenia SI; Solomon Islands SB; Somalia SO; "
            "South Africa ZA; South Georgia and the South Sandwich Islands GS; Spain ES; Sri Lanka LK; "
            "St. Helena SH; St. Kitts and Nevis KN; St. Pierre & Miquelon PM; "
            "St. Vincent & the Grenadines VC; Sudan SD; Suriname SR; Svalbard & Jan Mayen Islands SJ; "
            "Swaziland SZ; Sweden SE; Switzerland CH; Syrian Arab Republic SY; Taiwan, Province of China TW; "
            "Tajikistan TJ; Tanzania, United Republic of TZ; Thailand TH; Togo TG; Tokelau TK; Tonga TO; "
            "Trinidad & Tobago TT; Tunisia TN; Turkey TR; Turkmenistan TM; Turks & Caicos Islands TC; "
            "Tuvalu TV; Uganda UG; Ukraine UA; Union of Soviet Socialist Republics (no longer exists) SU; "
            "United Arab Emirates AE; United Kingdom GB; United States Minor Outlying Islands UM; "
            "United States of America US; United States Virgin Islands VI; Uruguay UY; Uzbekistan UZ; "
            "Vanuatu VU; Vatican City State (Holy See) VA; Venezuela VE; Viet Nam VN; "
            "Wallis & Futuna Islands WF; Western Sahara EH; Yemen YE; Yugoslavia YU; Zaire ZR; Zambia ZM; "
            "Zimbabwe ZW";
        // The table is rebuilt from the names and the code look-up together, so one comparison
        // covers the order, the spelling and each name's code.
        QStringList listed;
        for (const QString &name : CreateAttributeList::countryNames())
            listed << name + QLatin1Char(' ') + CreateAttributeList::getCountryCode(name);
        // Parting at a semicolon with a blank works because the names contain commas, as in
        // "France, Metropolitan", but no semicolon. Some names have accents, so the text must be
        // decoded as UTF-8.
        QCOMPARE(listed, QString::fromUtf8(kTable).split(QStringLiteral("; ")));

        const QStringList names = CreateAttributeList::countryNames();
        QCOMPARE(names.size(), 244);
        QCOMPARE(names.first(), QStringLiteral("Afghanistan"));
        QCOMPARE(names.last(), QStringLiteral("Zimbabwe"));
        QCOMPARE(names.at(51), QStringLiteral("Cook Iislands"));
        QCOMPARE(CreateAttributeList::getCountryCode(QStringLiteral("Germany")), QStringLiteral("DE"));
        QCOMPARE(CreateAttributeList::getCountryCode(QStringLiteral("Yugoslavia")), QStringLiteral("YU"));
        QCOMPARE(CreateAttributeList::getCountryCode(QString::fromUtf8("C\u00f4te D'ivoire (Ivory Coast)")), QStringLiteral("CI"));
        QCOMPARE(CreateAttributeList::getCountryCode(QStringLiteral("Korea, Democratic People's Republic of")), QStringLiteral("KP"));
        QCOMPARE(CreateAttributeList::getCountryCode(QString::fromUtf8("R\u00e9union")), QStringLiteral("RE"));
        // Names are compared with their case, so "germany" is unknown. An unknown name gives an
        // empty code and no exception.
        QCOMPARE(CreateAttributeList::getCountryCode(QStringLiteral("germany")), QStringLiteral(""));
        QCOMPARE(CreateAttributeList::getCountryCode(QStringLiteral("Atlantis")), QStringLiteral(""));
    }

    // ---- value editors by attribute ----

    void editorTests_data()
    {
        // Each following column is the answer of one test function for the attribute. The last one
        // is the name of the time editor, empty when the attribute is no time.
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("binaryNoPassword");
        QTest::addColumn<bool>("sidOrGuid");
        QTest::addColumn<bool>("certificate");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<QString>("time");
        QTest::newRow("image") << "jpegPhoto" << true << true << false << false << true << false << "";
        // The password counts as binary in the general test but not in the one without passwords.
        // This row keeps the two functions apart.
        QTest::newRow("password") << "userPassword" << true << false << false << false << false << false << "";
        // A SID is binary as well, yet the test without passwords leaves it out too, and a test of
        // its own finds it.
        QTest::newRow("SID") << "objectSid" << true << false << true << false << false << false << "";
        QTest::newRow("certificate") << "userCertificate" << true << true << false << true << false << false << "";
        QTest::newRow("integer syntax") << "uidNumber" << false << false << false << false << false << true << "";
        QTest::newRow("text") << "description" << false << false << false << false << false << false << "";
        // An operational time gives a heading instead of an editor name. Callers that only ask
        // whether there is a value treat both as times.
        QTest::newRow("time, operational") << "createTimestamp" << false << false << false << false << false << false
                                           << "Operational attributes:";
        QTest::newRow("time") << "pwdChangedTime" << false << false << false << false << false << false
                              << "Generalized Time Editor";
    }
    void editorTests()
    {
        QFETCH(QString, attribute);
        QFETCH(bool, binary);
        QFETCH(bool, binaryNoPassword);
        QFETCH(bool, sidOrGuid);
        QFETCH(bool, certificate);
        QFETCH(bool, image);
        QFETCH(bool, integer);
        QFETCH(QString, time);
        using C = CreateAttributeList;
        const QString connection = QStringLiteral("Directory");
        QCOMPARE(C::checkForBinaryEditor(attribute), binary);
        // The variant for a row must agree with the one for a name.
        QCOMPARE(C::checkForBinaryEditors(row(attribute, QString())), binary);
        QCOMPARE(C::checkForBinaryEditorNoPassword(attribute), binaryNoPassword);
        QCOMPARE(C::checkForSidorGUIDEditor(attribute), sidOrGuid);
        QCOMPARE(C::checkForCertEditor(attribute), certificate);
        QCOMPARE(C::checkForImageEditor(attribute), image);
        QCOMPARE(C::checkForIntegerEditor(attribute), integer);
        // value_or turns a missing editor into the empty text that the table uses for it.
        QCOMPARE(C::checkForTimeEditor(attribute, connection).value_or(QString()), time);

        // The unattended forms, through the schema the run's source gives.
        OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        // A lambda cannot capture a member by itself. The local copy is captured by value, so the
        // installed function shares ownership of the schema.
        const auto schema = slapdSchema;
        // The schema is handed out for unattended questions only. If one of the functions below
        // asked in the interactive way, it would get no schema.
        ValueEditorLookup::install([schema](bool unattended, auto, const QString &) {
            return unattended ? schema : nullptr;
        });
        // The unattended binary test is compared with the column without passwords, so it must
        // answer no for userPassword and objectSid.
        QCOMPARE(C::checkForBinaryEditorUnattendedExport(attribute, conn, connection), binaryNoPassword);
        QCOMPARE(C::checkForSidOrGuidUnattendedExport(attribute, conn, connection), sidOrGuid);
        QCOMPARE(C::checkForCertEditorUnattendedExport(attribute, conn, connection), certificate);
        QCOMPARE(C::checkForImageEditorUnattendedExport(attribute, conn, connection), image);
        QCOMPARE(C::checkForTimeEditorUnattendedExport(attribute, conn, connection).value_or(QString()), time);
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);
    }

    void editorNamesCompareExactly()
    {
        // This is a reference to the live preferences, so the change takes effect at once and has
        // to be undone below for the tests that follow.
        auto &attributes = ReadWriteFileSingleton::preferences().attributeEditors;
        const auto saved = attributes.value(QStringLiteral("photo"));
        // Only the capital letter differs from "Image Editor". The name is then unknown, and the
        // attribute loses its image and binary treatment together.
        attributes[QStringLiteral("photo")].setValueEditors(QStringLiteral("image editor"));
        QVERIFY(!CreateAttributeList::checkForImageEditor(QStringLiteral("photo")));
        QVERIFY(!CreateAttributeList::checkForBinaryEditor(QStringLiteral("photo")));
        attributes[QStringLiteral("photo")] = saved;
        // Given a plain text, this function expects the name of an editor and not of an attribute;
        // for a row, as in editorTests, it goes by the attribute.
        QVERIFY(CreateAttributeList::checkForBinaryEditors(QStringLiteral("AD GUID Editor")));
        QVERIFY(!CreateAttributeList::checkForBinaryEditors(QStringLiteral("Boolean Editor")));
        QVERIFY(CreateAttributeList::checkForBooleanEditor(row(QStringLiteral("x"), QString())) == false);
    }

    // An unattended run without a browser: the program's own source loads the run's schema
    // through the run's session once and answers from it; without either, an error.
    void anUnattendedRunLoadsItsOwnSchema()
    {
        using C = CreateAttributeList;
        using ombrel::singletons::LoadSchemaForUnattended;
        const QString connection = QStringLiteral("Directory");
        OmbrelMainApp::setCurrentOmbrelBrowser(nullptr);
        // The schema of an unattended run is kept once it is loaded. It is dropped here, or the
        // first calls below would be answered from it and not fail.
        LoadSchemaForUnattended::resetForTesting();
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);

        // With neither a browser nor a session nor a kept schema there is no source to ask, and
        // the call throws instead of guessing an editor.
        QVERIFY_THROWS_EXCEPTION(LDAPException, C::getValueEditorsForUnattendedExport(QStringLiteral("pwdChangedTime"),
                                                                                      nullptr, connection));
        // A session that exists but was not connected is of no more use than none and gives the
        // same kind of error.
        auto unconnected = std::make_shared<LDAPConnection>();
        QVERIFY_THROWS_EXCEPTION(LDAPException, C::checkForSidOrGuidUnattendedExport(QStringLiteral("cn"), unconnected,
                                                                                     connection));
        // The two failures must leave nothing behind, so that the next caller with a working
        // session can still load the schema.
        QVERIFY(!LoadSchemaForUnattended::instance().loaded());

        // The first call with a connected session loads the schema and answers from it.
        QCOMPARE(C::checkForTimeEditorUnattendedExport(QStringLiteral("pwdChangedTime"), conn, connection),
                 std::optional(QStringLiteral("Generalized Time Editor")));
        const auto loaded = LoadSchemaForUnattended::instance().loaded();
        // edirMember exists only in the extra schema of this server, so finding it proves that the
        // schema came through the session.
        QVERIFY(loaded && loaded->hasObjectClass(QStringLiteral("edirMember")));
        // Later callers get the same schema, with or without a session.
        QCOMPARE(C::getValueEditorsForUnattendedExport(QStringLiteral("pwdChangedTime"), nullptr, connection),
                 QStringLiteral("Generalized Time Editor"));
        // The session is not used once a schema is there: the unconnected one, which threw above,
        // now gets the very same object.
        QCOMPARE(LoadSchemaForUnattended::instance().getSchemaSingleton(unconnected), loaded);
        QVERIFY(!C::checkIfActiveOrAdamDirectoryForUnattendedExport(conn));
        // Time values of the run come out as dates.
        const QString value = QStringLiteral("20230101120000Z");
        // The conversion needs the schema to know that the attribute is a time, so the result
        // shows that the kept schema reaches this layer too.
        QCOMPARE(ombrel::util::DateConverter::convertDates(QStringLiteral("pwdChangedTime"), value, true, true, conn,
                                                           connection, {}),
                 ombrel::util::GTTimestamp::getDisplayDate(value));
        // Drops the kept schema so that it cannot answer for tests that install a source of their
        // own.
        LoadSchemaForUnattended::resetForTesting();
    }

    void serverKindOfAnUnattendedRun()
    {
        using C = CreateAttributeList;
        std::shared_ptr<SchemaSingleton> schema;
        // The variable is captured by reference, so assigning it changes the server kind for the
        // next question without installing a new function.
        ValueEditorLookup::install([&schema](bool, auto, const QString &) { return schema; });
        // No schema is no error for this question; the answer is simply no.
        QVERIFY(!C::checkIfActiveOrAdamDirectoryForUnattendedExport());
        schema = slapdSchema;
        QVERIFY(!C::checkIfActiveOrAdamDirectoryForUnattendedExport());
        QVERIFY(!C::checkIfEdirectoryForUnattendedExport());
        // This type alone marks the server as eDirectory.
        schema = schemaOf({"ndapLoginMgmt"}, {});
        QVERIFY(C::checkIfEdirectoryForUnattendedExport());
        // With the marks of both kinds present, Active Directory wins and the eDirectory answer
        // turns to no, so the two are not both true.
        schema = schemaOf({"ndapLoginMgmt", "sAMAccountName"}, {});
        QVERIFY(C::checkIfActiveOrAdamDirectoryForUnattendedExport());
        QVERIFY(!C::checkIfEdirectoryForUnattendedExport());
        // The installed function refers to the local variable above, so it has to be replaced
        // before this function returns.
        ValueEditorLookup::install(ValueEditorLookup::currentBrowserSchema);
    }
};

// This main creates a QCoreApplication, so the test runs without a display. Nothing in it may
// create a widget.
QTEST_GUILESS_MAIN(tst_EntryHelpers)
#include "tst_EntryHelpers.moc"
