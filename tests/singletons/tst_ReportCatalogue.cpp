// test-labels: unit
// The built-in catalogue of reports and predefined searches: rows per category for plain
// directories and Active Directory (by menu and controller count), statements assembled
// from the rows, and the default column lists recorded while a catalogue is built.
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSchema.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/ReportCatalogue.h"
#include "singletons/SchemaSingleton.h"
#include "SettingsHome.h"
#include "sql/SqlText.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPSchema;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::ReportCatalogue;
using ombrel::singletons::SchemaSingleton;
using ombrel::util::dos::SQLQueryDO;
using Store = ReadWriteFileSingleton;

namespace {

// Column lists are stored per connection, so building a catalogue and reading its lists back must
// use this same name. Both contexts below set it.
const QString kConnection = QStringLiteral("Directory");

// A schema whose letter case differs from the names the catalogue writes.
std::shared_ptr<SchemaSingleton> adSchema()
{
    QList<QByteArray> types;
    int oid = 1;
    for (const char *name : {"cn", "createTimeStamp", "modifyTimeStamp", "sAMAccountName", "userAccountControl",
                             "memberOf", "primaryGroupID", "managedBy", "mail", "groupType", "lastLogon",
                             "operatingSystem", "operatingSystemServicePack", "pwdLastSet", "msNPAllowDialin"})
        types << QStringLiteral("( 1.2.3.%1 NAME '%2' )").arg(oid++).arg(QLatin1String(name)).toUtf8();
    // The definitions are wrapped in an entry because LDAPSchema::fromEntry takes its input in
    // that form. The entry carries attribute types only and no object classes.
    LDAPEntry entry(QStringLiteral("cn=Aggregate"));
    entry.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), types));
    auto cache = std::make_shared<SchemaSingleton>(LDAPSchema::fromEntry(entry));
    cache->createObjectClassList();
    return cache;
}

// These texts are spliced into the rows, so the pinned statements and digests depend on them.
// Groups without members, for instance, reads groupFilter, then "and", then membersAbsent:
// "objectClass=top and objectClass=group and member is null".
ReportCatalogue::Context adContext()
{
    ReportCatalogue::Context c;
    c.connectionName = kConnection;
    c.activeDirectory = true;
    // The schema decides the letter case in which recorded default columns are spelled, which the
    // "schema's letter case" row checks with managedBy.
    c.schema = adSchema();
    c.groupFilter = QStringLiteral("objectClass=top and objectClass=group");
    c.allGroupsFilter = QStringLiteral("(objectClass=group)");
    c.userFilter = QStringLiteral("objectClass=top and objectClass=person and objectClass=organizationalPerson and objectClass=user");
    c.membersPresent = QStringLiteral("member is not null");
    c.membersAbsent = QStringLiteral("member is null");
    c.memberAttribute = QStringLiteral("member");
    return c;
}

// The schema, the directory kind and the two member conditions stay at their defaults here. Rows
// for a plain directory therefore have to work without them.
ReportCatalogue::Context ldapContext()
{
    ReportCatalogue::Context c;
    c.connectionName = kConnection;
    c.userFilter = QStringLiteral("objectClass=top and objectClass=person and objectClass=organizationalPerson and objectClass=inetOrgPerson");
    c.allGroupsFilter = QStringLiteral("(objectClass=groupOfNames or objectClass=groupOfUniqueNames)");
    c.groupFilter = QStringLiteral("objectClass=top and objectClass=groupOfUniqueNames");
    c.memberAttribute = QStringLiteral("uniqueMember");
    return c;
}

// The data tables hold these values as int, and the test functions cast them back with
// Variant(variant).
enum Variant { Ldap, LdapReports, Ad, AdReportsTwoDcs, AdReportsThreeDcs };

// Building has a side effect besides the returned rows: the default column lists are recorded in
// the settings store under the context's connection. Several tests call this for that effect alone
// and drop the result.
QList<SQLQueryDO> build(Variant v, const ReportCatalogue::Context &context)
{
    const ReportCatalogue catalogue(context);
    // The first flag adds the rows that only the reports menu has. For Active Directory the second
    // flag selects the rows for more than two controllers, here false for two and true for three.
    switch (v) {
    case Ldap: return catalogue.getSqlQueryListLDAP(false);
    case LdapReports: return catalogue.getSqlQueryListLDAP(true);
    case Ad: return catalogue.getSqlQueryListActiveDirectory(false, false);
    case AdReportsTwoDcs: return catalogue.getSqlQueryListActiveDirectory(true, false);
    case AdReportsThreeDcs: return catalogue.getSqlQueryListActiveDirectory(true, true);
    }
    // Reached only with a value outside the enum, since each enumerator returns from the switch.
    return {};
}

// The context has to match the kind of directory asked for, so the two plain variants take
// ldapContext and the three others adContext.
QList<SQLQueryDO> build(Variant v)
{
    return build(v, v == Ldap || v == LdapReports ? ldapContext() : adContext());
}

// "Category count, ..." in first-occurrence order.
QString countsPerCategory(const QList<SQLQueryDO> &rows)
{
    // QHash keeps no order, so the categories are listed separately as they first appear. Rows of
    // categories A, B, A give "A 2, B 1".
    QStringList order;
    QHash<QString, int> counts;
    for (const SQLQueryDO &r : rows) {
        // This test has to come before the increment: operator[] inserts a missing key, and after
        // it the category would never be added to the order.
        if (!counts.contains(r.categoryName))
            order << r.categoryName;
        ++counts[r.categoryName];
    }
    QStringList out;
    for (const QString &c : order)
        out << QStringLiteral("%1 %2").arg(c).arg(counts[c]);
    return out.join(QStringLiteral(", "));
}

// The result points into the caller's list, so that list must be a named variable that outlives
// the pointer and is not changed meanwhile. The first match wins. QString treats null and empty as
// equal, so "" as second level also finds rows that have none.
const SQLQueryDO *find(const QList<SQLQueryDO> &rows, const QString &category, const QString &second, const QString &name)
{
    for (const SQLQueryDO &r : rows)
        if (r.categoryName == category && r.secondLevelName == second && r.queryName == name)
            return &r;
    return nullptr;
}

// One line per row: the ten fields (absent ones as "<null>") and the default column list
// recorded for its tab ("<none>").
QString listing(const QList<SQLQueryDO> &rows)
{
    // Null and empty compare equal as QString, so they are told apart here with isNull. A field
    // that changes from absent to empty then changes the digest as well.
    const auto field = [](const QString &v) { return v.isNull() ? QStringLiteral("<null>") : v; };
    QStringList lines;
    for (const SQLQueryDO &r : rows) {
        // The lookup goes by tab name, not by query name, so two rows sharing a tab name show the
        // same list. The rows must have been built before this runs, or the store has nothing
        // recorded yet.
        const auto columns = Store::getReportAttributeArrayForDialog(kConnection, r.tabName);
        // The digests are taken over this text, so the field order, the tab between fields and the
        // placeholder words are part of what is pinned. Changing any of them changes every digest.
        lines << QStringList{field(r.categoryName),    field(r.secondLevelName), field(r.queryName),
                             field(r.queryFirstPart),  field(r.querySecondPart), field(r.queryThirdPart),
                             field(r.queryLastPart),   field(r.tabName),         field(r.imageName),
                             field(r.toolTipText),     columns ? columns->join(QLatin1Char(',')) : QStringLiteral("<none>")}
                     .join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class tst_ReportCatalogue : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHomePerTest settings;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row, not just around each function. Lists
    // recorded for one variant would otherwise still be in the store for the next, where the first
    // recorded default is kept.
    void init() { settings.renew(); }
    void cleanup() { settings.release(); }

    // Each total is the sum of its categories, for example 18 + 18 + 20 = 56. A row added to the
    // catalogue changes both columns here and the digest of each variant that has it.
    void rowsPerCategory_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("categories");
        QTest::newRow("plain, predefined searches") << int(Ldap) << 56 << "All Objects 18, All Users 18, All Groups 20";
        // The one additional group row is "All Groups and Their Direct Members", whose place is
        // checked in rowsOnlySomeMenusHave.
        QTest::newRow("plain, reports") << int(LdapReports) << 57 << "All Objects 18, All Users 18, All Groups 21";
        // These six categories have the same counts in the three Active Directory variants and add
        // up to 159. With 19 + 53 + 27 = 99 for the first three categories, the predefined
        // searches come to 258.
        const QString rest = QStringLiteral(", All Contacts 20, All Computers 54, All Printers 23, Exchange 25, "
                                            "All Organizational Units 17, All GPOs 20");
        QTest::newRow("AD, predefined searches") << int(Ad) << 258 << "All Objects 19, All Users 53, All Groups 27" + rest;
        // Reports add 11 user rows (53 to 64) and 4 group rows (27 to 31), which accounts for the
        // 15 more in total.
        QTest::newRow("AD, reports, two controllers")
            << int(AdReportsTwoDcs) << 273 << "All Objects 19, All Users 64, All Groups 31" + rest;
        // Only the user rows grow with the third controller, from 64 to 77, because the logon rows
        // then come in a form for all controllers and one for the current connection.
        QTest::newRow("AD, reports, three controllers")
            << int(AdReportsThreeDcs) << 286 << "All Objects 19, All Users 77, All Groups 31" + rest;
    }
    void rowsPerCategory()
    {
        QFETCH(int, variant);
        QFETCH(int, total);
        QFETCH(QString, categories);
        const auto rows = build(Variant(variant));
        QCOMPARE(rows.size(), total);
        QCOMPARE(countsPerCategory(rows), categories);
        for (const SQLQueryDO &r : rows) {
            // The trailing blank belongs to the first part: the columns follow it directly when
            // the statement is assembled.
            QCOMPARE(r.queryFirstPart, QStringLiteral("Select "));
            // The tab name is the key under which a report's column settings are stored, so no row
            // may lack one.
            QVERIFY(!r.tabName.isEmpty());
            // The scope word closes the statement. Conditions and control clauses in the last part
            // have to stand before it.
            QVERIFY2(r.queryLastPart.endsWith(QLatin1String("subtreescope")), qPrintable(r.queryLastPart));
        }
    }

    // Each catalogue pinned whole, every field of every row in order with the default column
    // lists it records: any change of a row, however small, shows here. On a mismatch the
    // listing is printed, to compare with the intended table.
    void wholeCataloguesArePinned_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("sha256");
        QTest::newRow("plain, predefined searches") << int(Ldap) << "6600e6b4af11d12a0412786113e9a0eee411b9313162750dcd0bcb8f9fcd9371";
        QTest::newRow("plain, reports") << int(LdapReports) << "de4b9798d5f45b8385c252e723b60f997c3c6d234b0019ef119269b4a6552314";
        QTest::newRow("AD, predefined searches") << int(Ad) << "96ea893b7881a53b76aadd12a92d1cfe66829faa63e8b36935d66468ea964973";
        QTest::newRow("AD, reports, two controllers") << int(AdReportsTwoDcs) << "20ad38e4a3a86c9626eb63b7da5a86ea20488819b426875f27288cfe75590462";
        QTest::newRow("AD, reports, three controllers") << int(AdReportsThreeDcs) << "48cf85bb6a29a4f64fda386afe9f8c7d1d74f0fb5f341b0843356c124b225f60";
    }
    void wholeCataloguesArePinned()
    {
        QFETCH(int, variant);
        QFETCH(QString, sha256);
        // The rows are built first and the listing reads the store afterwards, so the text shows
        // the column lists as they stand when the whole catalogue is complete.
        const QString text = listing(build(Variant(variant)));
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
        // The listing has to be printed before the comparison, because a failing QCOMPARE returns
        // from the function at once.
        if (digest != sha256)
            qInfo().noquote() << text;
        QCOMPARE(digest, sha256);
    }

    // Statements as the menus assemble them: first part, columns, third part, base, last part.
    void assembledStatements_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tabName");
        QTest::addColumn<QString>("statement");
        // The condition shared by many Active Directory user rows. It ends without a blank, so
        // each expectation below adds its own, and some add two where the row itself has two.
        const QString u1 = QStringLiteral("where objectCategory='person' and objectClass='user' and sAMAccountType!=805306370");
        QTest::newRow("count of all users, plain")
            << int(Ldap) << "All Users" << "" << "Count of All Users" << "Count of All Users"
            << "Select count(*) from  <base> where objectClass=top and objectClass=person and "
               "objectClass=organizationalPerson and objectClass=inetOrgPerson subtreescope";
        // This row has two blanks after "where", so its text is written out in full instead of
        // using the shared condition, which has one.
        QTest::newRow("count of all users, AD")
            << int(Ad) << "All Users" << "" << "Count of All Users" << "Count of All Users"
            << "Select count(*) from  <base> where  objectCategory='person' and objectClass='user' and "
               "sAMAccountType!=805306370 subtreescope";
        // With no condition there is no "where" at all, and the scope word follows the base
        // directly.
        QTest::newRow("count of all objects, AD (blank after the count)")
            << int(Ad) << "All Objects" << "" << "Count of All Objects" << "Count of All Objects"
            << "Select count(*)  from  <base> subtreescope";
        // The word QuerySecondPart is what the row itself holds where the column list goes. It
        // shows up here because the test passes the row's own second part; a real column list
        // would take its place.
        QTest::newRow("period block without a filter prefix")
            << int(Ldap) << "All Objects" << "Modified" << "Last 7 Days" << "Objects Modified in last 7 days"
            << "Select QuerySecondPart from  <base> where modifyTimestamp  >= CurrentTimestamp -7 days subtreescope";
        QTest::newRow("attribute block, no blank in the tab name")
            << int(Ad) << "All Groups" << "Attribute" << "Is Null or not Present" << "GroupsAttribute not Present"
            << "Select QuerySecondPart from  <base> where objectClass=top and objectClass=group and "
               "attributeNull$ is null subtreescope";
        // The plain context sets no membersPresent, so nothing of it can appear here. The row
        // names each kind of group together with the attribute that holds its members.
        QTest::newRow("groups with members, plain")
            << int(Ldap) << "All Groups" << "" << "With Members" << "All Groups with members"
            << "Select QuerySecondPart from  <base> where (objectClass=group and member is not null)  or "
               "(objectClass=groupOfNames and member is not null)  or (objectClass=groupOfUniqueNames  and "
               "uniqueMember is not null ) or (objectClass=groupOfURLs and memberURL is not null) subtreescope";
        QTest::newRow("groups without members, AD")
            << int(Ad) << "All Groups" << "" << "Without Members" << "All Groups without members"
            << "Select QuerySecondPart from  <base> where objectClass=top and objectClass=group and member is null subtreescope";
        QTest::newRow("operating system without service pack")
            << int(Ad) << "All Computers" << "Operating System" << "Windows Vista" << "Computers with Windows Vista OS"
            << "Select QuerySecondPart from  <base> where objectClass=computer and operatingSystem like Windows Vista% subtreescope";
        // The service pack is a second condition on an attribute of its own, while the system name
        // stays a prefix pattern ending in "%". The row before it, without a service pack, has the
        // pattern alone.
        QTest::newRow("operating system with service pack")
            << int(Ad) << "All Computers" << "Operating System" << "Windows 7 Service Pack 1"
            << "Computers with Windows 7 Service Pack 1"
            << "Select QuerySecondPart from  <base> where objectClass=computer and operatingSystem like Windows 7% "
               "and operatingSystemServicePack=Service Pack 1 subtreescope";
        // The additional column comes from the third part, which is ",LogOffAttribute$ from "
        // instead of a plain " from ". It therefore stays in the statement whatever columns are
        // chosen.
        QTest::newRow("last logon and logoff")
            << int(AdReportsTwoDcs) << "All Users" << "" << "Last Logon And Logoff" << "Last Logon And Logoff"
            << "Select QuerySecondPart,LogOffAttribute$ from  <base> " + u1
                   + "  add ldapcontrols('1.2.940.113558') subtreescope";
        QTest::newRow("nested members")
            << int(AdReportsTwoDcs) << "All Groups" << "" << "All Groups And Their Direct and Indirect Members (Nested)"
            << "All Groups And Their Direct and Indirect Members (Nested)"
            << "Select QuerySecondPart from  <base> where objectClass=top and objectClass=group "
               "add ldapcontrols('1.2.940.113568') subtreescope";
        // The period appears only in the names. The condition selects all users and the control
        // clause marks the search, in contrast to the row for the current connection, whose
        // condition tests lastlogon itself.
        QTest::newRow("not logged in on any controller")
            << int(AdReportsThreeDcs) << "All Users" << "Not Logged In (Search All Domain Controllers)" << "Last 90 days"
            << "All Users Not Logged in the Last 90 days (All DCs)"
            << "Select QuerySecondPart from  <base> " + u1 + " add ldapcontrols('1.2.840.113609') subtreescope";
        QTest::newRow("current connection only")
            << int(AdReportsThreeDcs) << "All Users" << "Logged on (Search Current Connection Only)" << "Never"
            << "Inactive Users (Never Logged on)"
            << "Select QuerySecondPart from  <base> " + u1 + " and lastlogon=0 subtreescope";
        // Two fixed values are excluded first, then the expiry date is bounded on both sides, from
        // now to 30 days ahead. Without the lower bound, accounts already expired would match too.
        QTest::newRow("account expiry, doubled blanks kept")
            << int(Ad) << "All Users" << "Account" << "Expire in Next 30 Days" << "All User Accounts Expire in next 30 days"
            << "Select QuerySecondPart from  <base> " + u1
                   + " and accountExpires!=0 and accountExpires!=9223372036854775807  and accountExpires<= "
                     "CurrentTimestamp + 30 days and accountExpires>= CurrentTimestamp subtreescope";
        // The query name has two blanks and the tab name one. Both are compared exactly, so
        // evening them out in one place breaks the lookup.
        QTest::newRow("universal groups")
            << int(Ad) << "All Groups" << "" << "Universal  Groups" << "Universal Groups"
            << "Select QuerySecondPart from  <base> where  groupType:1.2.840.113556.1.4.803:=8 subtreescope";
        QTest::newRow("OWA, non-ASCII kept")
            << int(Ad) << "Exchange" << "Feature Based" << "Outlook Web Access Disabled Users"
            << "Outlook Web Access Disabled Users"
            << "Select QuerySecondPart from  <base> " + u1
                   + QString::fromUtf8(" and mailNickname is not null and msExchHomeServerName is not null and "
                                       "(protocolsettings=*HTTP\u00a70\u00a71* or protocolsettings=*OWA\u00a70*) subtreescope");
        QTest::newRow("deleted objects")
            << int(Ad) << "All Objects" << "" << "Recently Deleted Objects" << "All Deleted Objects"
            << "Select QuerySecondPart from  <base> where isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope";
    }
    void assembledStatements()
    {
        QFETCH(int, variant);
        QFETCH(QString, category);
        QFETCH(QString, second);
        QFETCH(QString, name);
        QFETCH(QString, tabName);
        QFETCH(QString, statement);
        // The list needs a name of its own: find returns a pointer into it, which would dangle if
        // the list were a temporary.
        const auto rows = build(Variant(variant));
        const SQLQueryDO *row = find(rows, category, second, name);
        // A missing row ends the test here with its name, before the pointer is used below.
        QVERIFY2(row, qPrintable(name));
        QCOMPARE(row->tabName, tabName);
        // Passing the row's own second part leaves its text unaltered, and "<base>" makes the
        // place of the search base easy to see.
        QCOMPARE(ReportCatalogue::createStatement(*row, row->querySecondPart, QStringLiteral("<base>")), statement);
    }

    // Every statement of the catalogue, in every variant, reads through the statement grammar
    // without a refusal: its quoted values, clause words and scope words as the grammar reads
    // them.
    void everyStatementReads()
    {
        for (const Variant v : {Ldap, LdapReports, Ad, AdReportsTwoDcs, AdReportsThreeDcs}) {
            for (const SQLQueryDO &row : build(v)) {
                // The column "cn" replaces the second part of every row, counting rows included.
                // What is tested here is therefore the rest of each statement, while count(*) is
                // covered by the assembled statements.
                const QString statement =
                    ReportCatalogue::createStatement(row, QStringLiteral("cn"), QStringLiteral("ou=a,dc=example,dc=com"));
                // An empty refusal means that the statement was accepted. Otherwise the text goes
                // into the failure message along with the statement, as the loop has no data row
                // names to tell the cases apart.
                const QString refusal = ombrel::sql::SqlText::refusalOf(ombrel::sql::SqlText::readStatement(statement));
                QVERIFY2(refusal.isEmpty(), qPrintable(statement + QStringLiteral(" -> ") + refusal));
            }
        }
    }

    void rowsOnlySomeMenusHave()
    {
        const auto searches = build(Ldap);
        const auto reports = build(LdapReports);
        QVERIFY(!find(searches, "All Groups", "", "All Groups and Their Direct Members"));
        const SQLQueryDO *allGroups = find(reports, "All Groups", "", "All Groups");
        // The pointer steps through the neighbours in the list, so this checks position as well as
        // presence: the additional row stands between "All Groups" and its count.
        QCOMPARE((allGroups + 1)->queryName, QStringLiteral("All Groups and Their Direct Members"));
        QCOMPARE((allGroups + 2)->queryName, QStringLiteral("Count of All Groups"));

        // The predefined searches have no logon rows at all, whether by query name, by second
        // level or by control clause.
        const auto ad = build(Ad);
        for (const SQLQueryDO &r : ad) {
            QVERIFY(!r.queryName.startsWith(QLatin1String("Last Logon")));
            QVERIFY(!r.secondLevelName.startsWith(QLatin1String("Not Logged In")));
            // This text is part of the control used for nested members, 1.2.940.113568. It does
            // not match 1.2.940.113558 of the last logon and logoff row, which the name test above
            // catches instead.
            QVERIFY(!r.queryLastPart.contains(QLatin1String("1.2.940.11356")));
        }
        const auto two = build(AdReportsTwoDcs);
        QVERIFY(find(two, "All Users", "", "Last Logon"));
        QVERIFY(find(two, "All Users", "Logged on", "Today"));
        QVERIFY(find(two, "All Users", "Not Logged In", "Last 7 days"));
        // With two controllers the second levels are plain "Logged on" and "Not Logged In", with
        // no remark on which controllers are searched.
        for (const SQLQueryDO &r : two)
            QVERIFY(!r.secondLevelName.contains(QLatin1String("(Search All Domain Controllers)")));
        const auto three = build(AdReportsThreeDcs);
        // With three controllers the plain name gives way to names that say where the search goes.
        QVERIFY(!find(three, "All Users", "", "Last Logon"));
        // The trailing blank is part of the query name, and the lookup fails without it.
        QVERIFY(find(three, "All Users", "", "Last Logon And Logoff (Latest from All Domain Controllers) "));
        QVERIFY(find(three, "All Users", "Not Logged In (Search Current Connection Only)", "Last 7 days"));
    }

    void fixedTextsOfSomeRows()
    {
        const auto rows = build(AdReportsThreeDcs);
        QCOMPARE(find(rows, "All Printers", "", "Enabled Printers")->toolTipText, QStringLiteral(" All Enabled Printers"));
        QCOMPARE(find(rows, "All Printers", "", "Enabled Printers")->imageName, QStringLiteral("images/Print_16x16.gif"));
        QCOMPARE(find(rows, "All Users", "Password", "Encrypted Allowed")->tabName,
                 QStringLiteral("All Users Where Encrpted Password Allowed"));
        // Tested with isNull because a comparison with "" would also pass for an empty tool tip.
        QVERIFY(find(rows, "All Users", "", "All Users")->toolTipText.isNull());
        QCOMPARE(find(rows, "All Users", "", "Last Logon And Logoff (Latest from All Domain Controllers) ")->queryThirdPart,
                 QStringLiteral(",LogOffAttribute$ from "));
        // Each row with "Deleted" in its tab name has to carry this control clause in its last
        // part, whichever category it belongs to.
        for (const SQLQueryDO &r : rows)
            if (r.tabName.contains(QLatin1String("Deleted")))
                QVERIFY2(r.queryLastPart.contains(QLatin1String("ldapcontrols('1.2.840.113556.1.4.417')")), qPrintable(r.tabName));
        // Absent connection parts are written "null".
        ReportCatalogue::Context bare;
        // Only the connection name is set, so userFilter stays a null string and the row reads
        // "where null subtreescope" instead of ending in an empty condition.
        bare.connectionName = kConnection;
        const auto plain = ReportCatalogue(bare).getSqlQueryListLDAP(false);
        QCOMPARE(find(plain, "All Users", "", "All Users")->queryLastPart, QStringLiteral("where null subtreescope"));
    }

    void defaultColumnListsRecordedWhileBuilding_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("tabName");
        QTest::addColumn<QString>("columns");
        // The five columns that many Active Directory lists begin with, spelled as adSchema spells
        // them.
        const QString d = QStringLiteral("cn,createTimeStamp,modifyTimeStamp,sAMAccountName,userAccountControl");
        QTest::newRow("period block") << int(Ad) << "Users Created Today" << d;
        QTest::newRow("schema's letter case") << int(Ad) << "Managed Groups" << d + ",managedBy";
        // The blank before "mail" is part of the expected name, as splitting at commas keeps it.
        // Two rows record a list under this tab name and the store keeps the first, so swapping
        // them would change the result.
        QTest::newRow("first of two rows with one tab name")
            << int(Ad) << "Mail Enabled Groups" << d + ", mail,groupType";
        // With its trailing blank the name does not match the schema's msNPAllowDialin, so it is
        // recorded just as written.
        QTest::newRow("trailing blank kept for an unknown name")
            << int(Ad) << "All Users Dial-in Access Control access through Remote Access Policy" << d + ",msNPAllowDialin ";
        QTest::newRow("written as is") << int(Ad) << "Universal Groups" << d + ",groupType";
        QTest::newRow("operating systems")
            << int(Ad) << "Computers with Windows XP Service Pack 2" << d + ",operatingSystem,operatingSystemServicePack";
        // The membership and logon lists do not start with the five common columns but name their
        // own set in full.
        QTest::newRow("membership") << int(AdReportsTwoDcs) << "All Users And Their Direct Groups"
                                    << "sAMAccountName,memberOf,primaryGroupID";
        QTest::newRow("logon") << int(AdReportsThreeDcs) << "Last Logon (All DCs)" << "cn,sAMAccountName,lastLogon";
        QTest::newRow("mobile access") << int(Ad) << "Outlook Mobile Access Enabled Users (OMA)"
                                       << "cn,sAMAccountName,msExchHomeServerName,msExchOmaAdminWirelessEnable,mailnickname,home";
        QTest::newRow("organizational units")
            << int(Ad) << "All Organizational Units Modified Today" << d + ",name,isCriticalSystemObject";
        // The plain context has no schema, so these names are spelled as the catalogue writes
        // them.
        QTest::newRow("plain directory") << int(LdapReports) << "All Groups with members"
                                         << "member,uniqueMember,memberURL,cn,creatorsName,createTimeStamp,modifiersName,modifyTimeStamp";
    }
    void defaultColumnListsRecordedWhileBuilding()
    {
        QFETCH(int, variant);
        QFETCH(QString, tabName);
        QFETCH(QString, columns);
        // Called only to record the lists; the rows are not needed.
        build(Variant(variant));
        // Comparing with an optional makes an absent list fail too, instead of passing for an
        // empty one. The split keeps blanks, which the rows above rely on.
        QCOMPARE(Store::getReportAttributeArrayForDialog(kConnection, tabName), std::optional(columns.split(',')));
        // Recording a default also turns on the choice to show the selected columns, so the
        // recorded list is the one in use.
        QVERIFY(Store::getSelectFromTheListForReporting(kConnection, tabName));
    }

    void rowsWithoutADefaultRecordNothing()
    {
        build(AdReportsThreeDcs);
        // Nothing recorded is nullopt, which differs from an empty list.
        QCOMPARE(Store::getReportAttributeArrayForDialog(kConnection, QStringLiteral("All Users")), std::nullopt);
        QCOMPARE(Store::getReportAttributeArrayForDialog(kConnection, QStringLiteral("Count of All Groups")), std::nullopt);
        // Reading the columns of such a report gives, and then keeps, the default list.
        QCOMPARE(Store::getReportAttributeList(kConnection, QStringLiteral("All Users")).first(), QStringLiteral("cn"));
        // The default is kept because building has already made a record for this connection
        // through its other rows. Without a record, reading stores nothing.
        QVERIFY(Store::getReportAttributeArrayForDialog(kConnection, QStringLiteral("All Users")));
    }

    void aUsersChoiceSurvivesRebuilding()
    {
        build(Ad);
        // This setter replaces the list that building recorded, while building only fills in a
        // list where the report has none yet.
        Store::setReportAttributeList(kConnection, QStringLiteral("All Managed Computers"), QStringLiteral("cn,managedBy"));
        build(Ad);
        // The second rebuild uses another variant, since the choice belongs to the connection and
        // tab name and not to the menu that built the catalogue.
        build(AdReportsThreeDcs);
        QCOMPARE(Store::getReportAttributeList(kConnection, QStringLiteral("All Managed Computers")),
                 (QStringList{QStringLiteral("cn"), QStringLiteral("managedBy")}));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include that follows is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ReportCatalogue)
#include "tst_ReportCatalogue.moc"
