/*
 * Turns static tables of directory queries into menu rows, one list for Active Directory and one
 * for other directory servers, and joins a row into a complete statement. A builder walks its
 * table in order, drops entries whose menu condition fails, replaces the brace placeholders from
 * the connection's context and appends the result. Some entries fan out into a whole group of
 * rows, so a table entry is not always one menu row. Building also has a side effect: default
 * column lists are recorded per tab through ReadWriteFileSingleton when the context names a
 * connection. A row still lacks its search base, and often its columns, until createStatement
 * receives them, so a list has to be built before any statement can be made from it.
 */
#include "ReportCatalogue.h"

#include "ReadWriteFileSingleton.h"
#include "SchemaSingleton.h"

#include <QRegularExpression>

namespace ombrel::singletons {

using util::dos::SQLQueryDO;

namespace {

// Which menu fills build a row.
enum class When {
    // Kept in every fill, the "Reports" one included. The other three values need the reports
    // flag, and the last two then also look at the controller count, so without that flag the
    // count removes no row.
    Always,
    Reports,         // the "Reports" menu only
    ReportsManyDcs,  // the "Reports" menu of a connection with more than two domain controllers
    ReportsFewDcs,   // the "Reports" menu of a connection with at most two
};

// Selects the branch in build that turns an entry into rows, and with it which fields of the entry
// are read. A value added here needs its own case there: the switch has no default, so an entry of
// an unhandled kind would pass the filter and append nothing.
enum class Kind {
    Row,
    PeriodBlock,       // addToList: category, tab prefix in tabName, filter prefix in lastPart
    OperatingSystems,  // the operating-system rows, in their table order
};

// One row of a catalogue table. Texts may hold the connection's parts in braces: {U1} and
// {U2} the Active Directory user clause (one or two blanks after "where"), {UC} the user
// filter, {AG} the filter over every group class, {G} the group filter, {M0} and {M1} the
// members-present and members-absent fragments, {MA} the member attribute, {D}, {L} and {O}
// the default column lists, {S:name} a name in the schema's letter case.
struct CatalogueRow
{
    // The tables use designated initialisers, which C++ accepts only in declaration order. Moving
    // a field, or adding one in the middle and naming it elsewhere in the rows, stops the tables
    // from compiling. A new optional field fits anywhere as long as rows name it in its place and
    // it has a default here.
    Kind kind = Kind::Row;
    // Checked before anything else in the entry is used, so a dropped entry neither adds a row nor
    // records default columns.
    When when = When::Always;
    // Copied as plain text through text(), not through expand, so a placeholder written here would
    // appear in the menu with its braces. The same holds for secondLevel, name, tabName,
    // columnPart, thirdPart, toolTip and image; placeholders work in lastPart and defaultColumns.
    const char *category = nullptr;
    // Compared by exact text in build, where "Logged on" and "Not Logged In" may receive a suffix.
    // Renaming either label in the table without changing that comparison silently loses the
    // suffix.
    const char *secondLevel = "";
    // Not unique, even inside one category: "Never Expire" stands under both "Password" and
    // "Account" of "All Users". Code that must find one row needs the category and second level as
    // well. Entries of the two other kinds leave it null, because their rows get names from
    // elsewhere.
    const char *name = nullptr;
    // Also the name under which default columns are recorded, so changing it changes where a tab's
    // columns are looked up, not just a caption. Tab names can repeat: "Mail Enabled Groups"
    // occurs under "All Groups" and under "Exchange", with different column lists.
    const char *tabName = nullptr;
    // Text that follows the search base in the statement. In a plain row it is complete: it
    // carries its own "where", directly or through {U1} or {U2}, unless it has no condition, and
    // it ends with the scope word. In a period block it is only a condition that has to end in
    // "and ", or be empty, because addToList puts "where " before it and a time condition right
    // after it.
    const char *lastPart = nullptr;
    // Whether something is recorded depends on the pointer being null, and build tests that for
    // plain rows only. A period block hands its list to addToList without a test, so each block in
    // the tables sets this field; one that left it out would record a null list for its tabs.
    const char *defaultColumns = nullptr;  // none: nothing is recorded
    // Set by the counting rows, which bring their own column text such as "count(*)". The other
    // rows carry the marker instead, and the real column list has to come from whoever calls
    // createStatement.
    const char *columnPart = nullptr;      // none: "QuerySecondPart"
    // Follows the column text directly and is followed by the search base, so a replacement has to
    // end in "from " and start with whatever may come after a column. With ",LogOffAttribute$ from
    // " and the columns cn,lastlogon the statement reads "Select cn,lastlogon,LogOffAttribute$
    // from " and then the base.
    const char *thirdPart = nullptr;       // none: " from "
    // Left out by many rows. build assigns it regardless, so those rows get a null QString here
    // and not an empty text; a reader that wants a fallback can test isNull.
    const char *toolTip = nullptr;
    // A relative path kept as text; nothing here opens the image or checks that it exists. Rows
    // without one get a null QString, just as with the tool tip.
    const char *image = nullptr;
};

// The Active Directory catalogue, in the order the builder appends it.
const CatalogueRow kActiveDirectoryRows[] = {
    {.kind = Kind::Row, .when = When::Always, .category = "All Objects", .secondLevel = "", .name = "All Objects", .tabName = "All Objects", .lastPart = "subtreescope", .toolTip = "Search for All Objects"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Objects", .secondLevel = "", .name = "Count of All Objects", .tabName = "Count of All Objects", .lastPart = "subtreescope", .columnPart = "count(*) "},
    {.kind = Kind::Row, .when = When::Always, .category = "All Objects", .secondLevel = "", .name = "Recently Deleted Objects", .tabName = "All Deleted Objects", .lastPart = "where isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Objects", .secondLevel = "", .tabName = "Objects", .lastPart = "", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "All Users", .tabName = "All Users", .lastPart = "{U2} subtreescope"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "", .name = "All Users And Their Direct Groups", .tabName = "All Users And Their Direct Groups", .lastPart = "{U2} subtreescope", .defaultColumns = "{S:sAMAccountName},{S:memberOf},{S:primaryGroupID}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "", .name = "All Users And Their Direct and Indirect Groups (Nested)", .tabName = "All Users And Their Direct and Indirect Groups (Nested)", .lastPart = "{U2} add ldapcontrols('1.2.940.113569') subtreescope", .defaultColumns = "{S:sAMAccountName},{S:memberOf},{S:primaryGroupID}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Count of All Users", .tabName = "Count of All Users", .lastPart = "{U2} subtreescope", .columnPart = "count(*)", .toolTip = "Count of All Users"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Users", .secondLevel = "", .tabName = "Users", .lastPart = "objectCategory='person' and objectClass='user' and sAMAccountType!=805306370 and ", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "All Groups", .tabName = "All Groups", .lastPart = "where {G} subtreescope"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Groups", .secondLevel = "", .name = "All Groups And Their Direct Members", .tabName = "All Groups And Their Direct Members", .lastPart = "where {G} subtreescope", .defaultColumns = "{S:sAMAccountName},{MA}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Groups", .secondLevel = "", .name = "All Groups And Their Direct and Indirect Members (Nested)", .tabName = "All Groups And Their Direct and Indirect Members (Nested)", .lastPart = "where {G} add ldapcontrols('1.2.940.113568') subtreescope", .defaultColumns = "{S:sAMAccountName},{MA}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Groups", .secondLevel = "", .name = "All Groups Member of Other Groups (Direct)", .tabName = "All Groups Member of Other Groups (Direct)", .lastPart = "where {G} subtreescope", .defaultColumns = "{S:sAMAccountName},{S:memberOf}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Groups", .secondLevel = "", .name = "All Groups Member of Other Groups (Direct And Nested)", .tabName = "All Groups Member of Other Groups (Direct And Nested)", .lastPart = "where {G} add ldapcontrols('1.2.940.113569') subtreescope", .defaultColumns = "{S:sAMAccountName},{S:memberOf}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Count of All Groups", .tabName = "Count of All Groups", .lastPart = "where {G} subtreescope", .columnPart = "count(*)", .toolTip = "Count of All Groups"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Groups", .secondLevel = "", .tabName = "Groups", .lastPart = "{G} and ", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "With Members", .tabName = "All Groups with members", .lastPart = "where {G} and {M0} subtreescope", .defaultColumns = "{D},{MA}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Without Members", .tabName = "All Groups without members", .lastPart = "where {G} and {M1} subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Managed Groups", .tabName = "Managed Groups", .lastPart = "where {G} and managedby is not null subtreescope", .defaultColumns = "{D},{S:managedby}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "UnManaged Groups", .tabName = "UnManaged Groups", .lastPart = "where {G} and managedby is null subtreescope", .defaultColumns = "{D},{S:managedby}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Security Groups", .tabName = "Security Groups", .lastPart = "where {G} and groupType:1.2.840.113556.1.4.804:=2147483648 subtreescope", .defaultColumns = "{D},{S:groupType}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Distribution Groups", .tabName = "Distribution Groups", .lastPart = "where {G} and (groupType:1.2.840.113556.1.4.804:!=2147483648 or sAMAccountType=268435457) subtreescope", .defaultColumns = "{D},{S:groupType}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Universal  Groups", .tabName = "Universal Groups", .lastPart = "where  groupType:1.2.840.113556.1.4.803:=8 subtreescope", .defaultColumns = "{D},groupType"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Mail Enabled Groups", .tabName = "Mail Enabled Groups", .lastPart = "where {G} and mail is not null and sAMAccountType!=268435457 subtreescope", .defaultColumns = "{D}, {S:mail},{S:groupType}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Recently Deleted Groups", .tabName = "Recently Deleted Groups", .lastPart = "where {G} and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Never Expire", .tabName = "All Users Where Password Never Expire", .lastPart = "{U1} and userAccountControl:1.2.840.113556.1.4.803:=65536 subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Always Expire", .tabName = "All Users Where Password Always Expire", .lastPart = "{U1} and userAccountControl:1.2.840.113556.1.4.803:!=65536 subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Encrypted Allowed", .tabName = "All Users Where Encrpted Password Allowed", .lastPart = "{U1} and userAccountControl:1.2.840.113556.1.4.803:=128 subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Changed in last 60 days", .tabName = "All Users Who Changed Password in last 60 days", .lastPart = "{U1} and pwdLastSet!=0 and pwdLastSet>= CurrentTimestamp -60 days subtreescope", .defaultColumns = "{D},{S:pwdLastSet}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Changed in last 30 days", .tabName = "All Users Who Changed Password in last 30 days", .lastPart = "{U1} and pwdLastSet!=0 and pwdLastSet>= CurrentTimestamp -30 days subtreescope", .defaultColumns = "{D},{S:pwdLastSet}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Changed between..", .tabName = "All Users Who Changed Password between..", .lastPart = "{U1} and pwdLastSet!=0 and pwdLastSet>=ADTimeStampFrom$ and pwdLastSet<=ADTimeStampTo$ subtreescope", .defaultColumns = "{D},{S:pwdLastSet}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Not Changed in last 60 days", .tabName = "All Users Who did not Change Password in last 60 days", .lastPart = "{U1} and pwdLastSet!=0 and pwdLastSet<= CurrentTimestamp -60 days subtreescope", .defaultColumns = "{D},{S:pwdLastSet}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Not Changed in last 30 days", .tabName = "All Users Who did not Change Password in last 30 days", .lastPart = "{U1} and pwdLastSet!=0 and pwdLastSet<= CurrentTimestamp -30 days subtreescope", .defaultColumns = "{D},{S:pwdLastSet}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Must change at next logon", .tabName = "All Users Who must Change Password at next Logon", .lastPart = "{U1} and pwdLastSet=0 subtreescope", .defaultColumns = "{D},{S:pwdLastSet}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Bad in last 7 days", .tabName = "All Users who entered bad password in last 7 days", .lastPart = "{U1} and badPasswordTime>= CurrentTimestamp -7 days subtreescope", .defaultColumns = "{D},{S:badPasswordTime}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Bad in last 30 days", .tabName = "All Users who entered bad password in last 30 days", .lastPart = "{U1} and badPasswordTime>= CurrentTimestamp -30 days subtreescope", .defaultColumns = "{D},{S:badPasswordTime}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Password", .name = "Bad between...", .tabName = "All Users who entered bad password between..", .lastPart = "{U1} and badPasswordTime>=ADTimeStampFrom$ and badPasswordTime<=ADTimeStampTo$ subtreescope", .defaultColumns = "{D},{S:badPasswordTime}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Disabled Users", .tabName = "All Disabled Users", .lastPart = "{U1} and userAccountControl:1.2.840.113556.1.4.803:=2 subtreescope", .toolTip = "All Disabled Users", .image = "images/User_Disabled_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Enabled Users", .tabName = "All Enabled Users", .lastPart = "{U1} and userAccountControl:1.2.840.113556.1.4.803:!=2 subtreescope", .toolTip = "All Enabled Users", .image = "images/User_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Locked out Users", .tabName = "All Locked Out Users", .lastPart = "{U1} and lockoutTime>=1 subtreescope", .defaultColumns = "{D},{S:lockoutTime}", .toolTip = "All Locked Out Users", .image = "images/User_LockedOut_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Account", .name = "Expired", .tabName = "All Expired User Accounts", .lastPart = "{U1} and accountExpires!=0 and accountExpires!=9223372036854775807  and accountExpires<= CurrentTimestamp subtreescope", .defaultColumns = "{D},{S:accountExpires}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Account", .name = "Never Expire", .tabName = "All User Accounts Which Never Expire", .lastPart = "{U1} and (accountExpires=0 or accountExpires=9223372036854775807) subtreescope", .defaultColumns = "{D},{S:accountExpires}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Account", .name = "Expired in Last 7 Days", .tabName = "All User Accounts Expired in last 7 days", .lastPart = "{U1} and accountExpires!=0 and accountExpires!=9223372036854775807  and accountExpires>= CurrentTimestamp -7 days and accountExpires<= CurrentTimestamp subtreescope", .defaultColumns = "{D},{S:accountExpires}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Account", .name = "Expire in Next 30 Days", .tabName = "All User Accounts Expire in next 30 days", .lastPart = "{U1} and accountExpires!=0 and accountExpires!=9223372036854775807  and accountExpires<= CurrentTimestamp + 30 days and accountExpires>= CurrentTimestamp subtreescope", .defaultColumns = "{D},{S:accountExpires}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Account", .name = "Expired/Expire Between...", .tabName = "All User Accounts Expire between..", .lastPart = "{U1} and accountExpires!=0 and accountExpires!=9223372036854775807  and accountExpires>=ADTimeStampFrom$  and accountExpires<=ADTimeStampTo$ subtreescope", .defaultColumns = "{D},{S:accountExpires}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Account", .name = "Locked out Between...", .tabName = "All Users Locked out between..", .lastPart = "{U1} and lockoutTime>=1 and lockoutTime>=ADTimeStampFrom$  and lockoutTime<=ADTimeStampTo$ subtreescope", .defaultColumns = "{D},{S:lockoutTime}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Dial-in", .name = "Access Allowed", .tabName = "All Users with Dial-in Access Allowed", .lastPart = "{U1} and msNPAllowDialin=TRUE subtreescope", .defaultColumns = "{D},{S:msNPAllowDialin}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Dial-in", .name = "Access Denied", .tabName = "All Users with Dial-in Access Denied", .lastPart = "{U1} and msNPAllowDialin=FALSE subtreescope", .defaultColumns = "{D},{S:msNPAllowDialin}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Dial-in", .name = "Control access through Remote Access Policy", .tabName = "All Users Dial-in Access Control access through Remote Access Policy", .lastPart = "{U1} and msNPAllowDialin is null subtreescope", .defaultColumns = "{D},{S:msNPAllowDialin }"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "With Logon Script", .tabName = "All Users with Logon Script", .lastPart = "{U1} and scriptPath is not null subtreescope", .defaultColumns = "{D},{S:scriptPath}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Without Logon Script", .tabName = "All Users without Logon Script", .lastPart = "{U1} and scriptPath is null subtreescope", .defaultColumns = "{D},{S:scriptPath}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "With Manager", .tabName = "All Users with Manager", .lastPart = "{U1} and manager is not null subtreescope", .defaultColumns = "{D},{S:manager}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Without Manager", .tabName = "All Users without Manager", .lastPart = "{U1} and manager is null subtreescope", .defaultColumns = "{D},{S:manager}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Logged on", .name = "Never", .tabName = "Inactive Users (Never Logged on)", .lastPart = "{U1} and lastlogon=0 subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Logged on", .name = "Today", .tabName = "All Users Logged on Today", .lastPart = "{U1} and lastlogon <= CurrentEndofDay and lastlogon >=CurrentStartofDay subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Logged on", .name = "Yesterday", .tabName = "All Users Logged on Yesterday", .lastPart = "{U1} and lastlogon <= CurrentEndofDay -1 days and lastlogon >=CurrentStartofDay -1 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Logged on", .name = "In Last 7 days", .tabName = "All Users Logged in Last 7 days", .lastPart = "{U1} and lastlogon >=CurrentTimestamp -7 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Logged on", .name = "In Last 30 days", .tabName = "All Users Logged in Last 30 days", .lastPart = "{U1}  and lastlogon >=CurrentTimestamp -30 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "Logged on", .name = "Between...", .tabName = "Users logged in between...", .lastPart = "{U1} and lastlogon>=ADTimeStampFrom$  and lastlogon<=ADTimeStampTo$ subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Recently Deleted Users", .tabName = "Recently Deleted Users", .lastPart = "where objectClass='user' and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::Row, .when = When::ReportsFewDcs, .category = "All Users", .secondLevel = "", .name = "Last Logon", .tabName = "Last Logon", .lastPart = "{U1}  add ldapcontrols('1.2.940.113558')  subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsFewDcs, .category = "All Users", .secondLevel = "", .name = "Last Logon And Logoff", .tabName = "Last Logon And Logoff", .lastPart = "{U1}  add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}", .thirdPart = ",LogOffAttribute$ from "},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Logged on (Search All Domain Controllers)", .name = "Never", .tabName = "All Users Never Logged On (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113649') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Logged on (Search All Domain Controllers)", .name = "Today", .tabName = "All Users Logged on Today (All DCs)", .lastPart = "{U1} and lastlogon <= CurrentEndofDay and lastlogon >=CurrentStartofDay add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Logged on (Search All Domain Controllers)", .name = "Yesterday", .tabName = "All Users Logged on Yesterday (All DCs)", .lastPart = "{U1} and lastlogon <= CurrentEndofDay -1 days and lastlogon >=CurrentStartofDay -1 days add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Logged on (Search All Domain Controllers)", .name = "In Last 7 days", .tabName = "All Users Logged in Last 7 days (All DCs)", .lastPart = "{U1} and lastlogon >=CurrentTimestamp -7 days add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Logged on (Search All Domain Controllers)", .name = "In Last 30 days", .tabName = "All Users Logged in Last 30 days (All DCs)", .lastPart = "{U1} and lastlogon >=CurrentTimestamp -30 days add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Logged on (Search All Domain Controllers)", .name = "Between...", .tabName = "Users logged in between...(All DCs)", .lastPart = "{U1} and lastlogon>=ADTimeStampFrom$  and lastlogon<=ADTimeStampTo$ add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "", .name = "Last Logon (Latest from All Domain Controllers)", .tabName = "Last Logon (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "", .name = "Last Logon And Logoff (Latest from All Domain Controllers) ", .tabName = "Last Logon And Logoff(All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.940.113558') subtreescope", .defaultColumns = "{L}", .thirdPart = ",LogOffAttribute$ from "},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 7 days", .tabName = "All Users Not Logged in Last 7 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -7 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 30 days", .tabName = "All Users Not Logged in Last 30 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -30 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 60 days", .tabName = "All Users Not Logged in Last 60 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -60 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 90 days", .tabName = "All Users Not Logged in Last 90 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -90 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 120 days", .tabName = "All Users Not Logged in Last 120 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -120 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 150 days", .tabName = "All Users Not Logged in Last 150 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -150 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Users", .secondLevel = "Not Logged In", .name = "Last 180 days", .tabName = "All Users Not Logged in Last 180 days", .lastPart = "{U1} and lastlogon <= CurrentTimestamp -180 days subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 7 days", .tabName = "All Users Not Logged in the Last 7 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113579') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 30 days", .tabName = "All Users Not Logged in the Last 30 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113589') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 60 days", .tabName = "All Users Not Logged in the Last 60 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113599') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 90 days", .tabName = "All Users Not Logged in the Last 90 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113609') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 120 days", .tabName = "All Users Not Logged in the Last 120 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113619') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 150 days", .tabName = "All Users Not Logged in the Last 150 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113629') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::ReportsManyDcs, .category = "All Users", .secondLevel = "Not Logged In (Search All Domain Controllers)", .name = "Last 180 days", .tabName = "All Users Not Logged in the Last 180 days (All DCs)", .lastPart = "{U1} add ldapcontrols('1.2.840.113639') subtreescope", .defaultColumns = "{L}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Contacts", .secondLevel = "", .name = "All Contacts", .tabName = "All Contacts", .lastPart = "where objectClass=contact subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Contacts", .secondLevel = "", .name = "Count of All Contacts", .tabName = "Count of All Contacts", .lastPart = "where objectClass=contact subtreescope", .columnPart = "count(*)", .toolTip = "Count of All Contacts"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Contacts", .secondLevel = "", .name = "Mail Enabled Contacts", .tabName = "Mail Enabled Contacts", .lastPart = "where objectClass=contact and objectClass=person and mailnickname is not null and targetAddress is not null subtreescope", .defaultColumns = "{D},{S:mailnickname}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Contacts", .secondLevel = "", .name = "Recently Deleted Contacts", .tabName = "Recently Deleted Contacts", .lastPart = "where objectClass='contact' and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Contacts", .secondLevel = "", .tabName = "Contacts", .lastPart = "objectClass=contact and ", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "All Computers", .tabName = "All Computers", .lastPart = "where objectClass=computer subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "Count of All Computers", .tabName = "Count of All Computers", .lastPart = "where objectClass=computer subtreescope", .columnPart = "count(*)", .toolTip = "Count of All Computers"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "Disabled Computers", .tabName = "All Disabled Computers", .lastPart = "where objectClass=computer and userAccountControl:1.2.840.113556.1.4.803:=2 subtreescope", .toolTip = "All Disabled Computers", .image = "images/Computer_Disabled_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "Enabled Computers", .tabName = "All Enabled Computers", .lastPart = "where objectClass=computer and userAccountControl:1.2.840.113556.1.4.803:!=2 subtreescope", .toolTip = "All Enabled Computers", .image = "images/Computer_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "Managed Computers", .tabName = "All Managed Computers", .lastPart = "where objectClass=computer and managedby is not null subtreescope", .defaultColumns = "{D},{S:managedby}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "UnManaged Computers", .tabName = "All UnManaged Computers", .lastPart = "where objectClass=computer and managedby is null subtreescope", .defaultColumns = "{D},{S:managedby}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "", .name = "Recently Deleted Computers", .tabName = "Recently Deleted Computers", .lastPart = "where objectClass='computer' and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Computers", .secondLevel = "", .tabName = "Computers", .lastPart = "objectClass=computer and ", .defaultColumns = "{D}"},
    {.kind = Kind::OperatingSystems, .when = When::Always, .category = "All Computers", .secondLevel = "Operating System"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Computers", .secondLevel = "Operating System", .name = "Non-Windows OS", .tabName = "Non-Windows OS", .lastPart = "where objectClass=computer and operatingSystem !=Win* subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "All Printers", .tabName = "All Printers", .lastPart = "where objectClass=printqueue subtreescope", .defaultColumns = "{D},printerName,serverName,location,driverName,uNCName"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "Count of All Printers", .tabName = "Count of All Printers", .lastPart = "where objectClass=printqueue subtreescope", .columnPart = "count(*)", .toolTip = "Count of All Printers"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "Disabled Printers", .tabName = "All Disabled Printers", .lastPart = "where objectClass=printqueue and userAccountControl:1.2.840.113556.1.4.803:=2 subtreescope", .defaultColumns = "{D},printerName,serverName,location,driverName,uNCName", .toolTip = "All Disabled Printers", .image = "images/PrinterDisabled_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "Enabled Printers", .tabName = "All Enabled Printers", .lastPart = "where objectClass=printqueue and userAccountControl:1.2.840.113556.1.4.803:!=2 subtreescope", .defaultColumns = "{D},printerName,serverName,location,driverName,uNCName", .toolTip = " All Enabled Printers", .image = "images/Print_16x16.gif"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "Managed Printers", .tabName = "All Managed Printers", .lastPart = "where objectClass=printqueue and managedby is not null subtreescope", .defaultColumns = "{D},{S:managedby},printerName,serverName,location,driverName,uNCName"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "UnManaged Printers", .tabName = "All UnManaged Printers", .lastPart = "where objectClass=printqueue and managedby is null subtreescope", .defaultColumns = "{D},{S:managedby},printerName,serverName,location,driverName,uNCName"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Printers", .secondLevel = "", .name = "Recently Deleted Printers", .tabName = "Recently Deleted Printers", .lastPart = "where objectClass=printqueue and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Printers", .secondLevel = "", .tabName = "Printers", .lastPart = "objectClass=printqueue and ", .defaultColumns = "{D},printerName,serverName,location,driverName,uNCName"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "", .name = "Mailbox Enabled Users", .tabName = "Mailbox enabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:proxyAddresses}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "", .name = "Mail Enabled Users", .tabName = "Mail Enabled Users", .lastPart = "{U1} and  mailNickname is not null and targetAddress is not null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:targetAddress},{S:proxyAddresses}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "", .name = "Mail Enabled Groups", .tabName = "Mail Enabled Groups", .lastPart = "where objectClass=group and  mailNickname is not null subtreescope", .defaultColumns = "{D},{S:mailNickname}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "", .name = "Users with Email Proxy Enabled", .tabName = "Users with Email Proxy Enabled", .lastPart = "{U1} and  mailNickname is not null and proxyAddresses is not null subtreescope", .defaultColumns = "{D},{S:mailNickname}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "", .name = "Users with Email Proxy Disabled", .tabName = "Users with Email Proxy Disabled", .lastPart = "{U1} and  mailNickname is not null and proxyAddresses is null subtreescope", .defaultColumns = "{D},{S:mailNickname}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Default Sending Size", .tabName = "Default sending size", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and submissionContLength is null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:submissionContLength}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Restricted Sending Size", .tabName = "Restricted sending size", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and submissionContLength is not null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:submissionContLength}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Default Recipient Size", .tabName = "Default recipient size", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and msExchRecipLimit is null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:msExchRecipLimit}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Restricted Recipient Size", .tabName = "Restricted recipient size", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and msExchRecipLimit is not null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:msExchRecipLimit}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Default Receiving size", .tabName = "Default Receiving size", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and delivContLength is null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:delivContLength}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Restricted Receiving size", .tabName = "Restricted Receiving size", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and delivContLength is not null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:delivContLength}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Accept Messages from Everyone", .tabName = "Accept Messages from Everyone", .lastPart = "{U1} and mailNickname is not null and (homeMDB is not null or msExchHomeServerName is not null or targetAddress is not null) and authOrig is null and unauthOrig is null subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:homeMDB},{S:msExchHomeServerName},{S:targetAddress},{S:unauthOrig}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Delivery Recipient Settings", .name = "Accept Messages Restricted", .tabName = "Accept Messages Restricted", .lastPart = "{U1} and mailNickname is not null and (homeMDB is not null or msExchHomeServerName is not null or targetAddress is not null) and (authOrig is not null or unauthOrig is not null) subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:homeMDB},{S:msExchHomeServerName},{S:targetAddress},{S:unauthOrig}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Mailbox Settings", .name = "Default storage limit", .tabName = "Default storage limit", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and mDBUseDefaults=TRUE subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:mDBUseDefaults}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Mailbox Settings", .name = "Mailbox size limits", .tabName = "Mailbox size limits", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and mDBUseDefaults=FALSE subtreescope", .defaultColumns = "{D},{S:mailNickname},{S:msExchHomeServerName},{S:mDBUseDefaults}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Users", .name = "Hidden from exchange address lists", .tabName = "Users hidden from exchange address lists", .lastPart = "{U1} and msExchHideFromAddressLists=TRUE subtreescope", .defaultColumns = "{D},{S:msExchHideFromAddressLists}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Users", .name = "Unhidden from exchange address lists", .tabName = "Users unhidden from exchange address lists", .lastPart = "{U1} and (msExchHideFromAddressLists=FALSE or msExchHideFromAddressLists is null) subtreescope", .defaultColumns = "{D},{S:msExchHideFromAddressLists}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Users", .name = "Mail is forwarded to another", .tabName = "Mail is forwarded to another", .lastPart = "{U1} and altRecipient is not null subtreescope", .defaultColumns = "{D},{S:altRecipient}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "Outlook Web Access Enabled Users", .tabName = "Outlook Web Access Enabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and (protocolsettings=*HTTP§1§1* or protocolsettings!=*OWA§0*) subtreescope", .defaultColumns = "{D},{S:msExchHomeServerName},{S:protocolsettings}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "Outlook Web Access Disabled Users", .tabName = "Outlook Web Access Disabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and (protocolsettings=*HTTP§0§1* or protocolsettings=*OWA§0*) subtreescope", .defaultColumns = "{D},{S:msExchHomeServerName},{S:protocolsettings}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "Outlook Mobile Access Enabled Users (OMA)", .tabName = "Outlook Mobile Access Enabled Users (OMA)", .lastPart = "{U1} and  mailnickname is not null  and (home is not null or msExchHomeServerName is not null)  and (msExchOmaAdminWirelessEnable is null  or (msExchOmaAdminWirelessEnable:1.2.840.113556.1.4.803:!=2)) subtreescope", .defaultColumns = "{O}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "POP3 Enabled Users", .tabName = "POP3 Enabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and (protocolsettings=*POP3§1*) subtreescope", .defaultColumns = "{D},{S:msExchHomeServerName},{S:protocolsettings}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "POP3 Disabled Users", .tabName = "POP3 Disabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and (protocolsettings=*POP3§0*) subtreescope", .defaultColumns = "{D},{S:msExchHomeServerName},{S:protocolsettings}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "IMAP4 Enabled Users", .tabName = "IMAP4 Enabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and (protocolsettings=*IMAP4§1*) subtreescope", .defaultColumns = "{D},{S:msExchHomeServerName},{S:protocolsettings}"},
    {.kind = Kind::Row, .when = When::Always, .category = "Exchange", .secondLevel = "Feature Based", .name = "IMAP4 Disabled Users", .tabName = "IMAP4 Disabled Users", .lastPart = "{U1} and mailNickname is not null and msExchHomeServerName is not null and (protocolsettings=*IMAP4§0*) subtreescope", .defaultColumns = "{D},{S:msExchHomeServerName},{S:protocolsettings}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Organizational Units", .secondLevel = "", .name = "All Organizational Units", .tabName = "All Organizational Units", .lastPart = "where objectClass=organizationalUnit subtreescope", .defaultColumns = "{D},{S:name},{S:ou},{S:isCriticalSystemObject}"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Organizational Units", .secondLevel = "", .tabName = "All Organizational Units", .lastPart = "objectClass=organizationalUnit and ", .defaultColumns = "{D},{S:name},{S:isCriticalSystemObject}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All GPOs", .secondLevel = "", .name = "All GPOs", .tabName = "All GPOs", .lastPart = "where objectClass=groupPolicyContainer subtreescope", .defaultColumns = "{D},{S:displayName}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All GPOs", .secondLevel = "", .name = "All Deleted GPOs", .tabName = "All Deleted GPOs", .lastPart = "where objectClass=groupPolicyContainer and isDeleted=TRUE add ldapcontrols('1.2.840.113556.1.4.417') subtreescope"},
    {.kind = Kind::Row, .when = When::Always, .category = "All GPOs", .secondLevel = "Disable and Unused GPO", .name = "All Disabled GPOs", .tabName = "All Disabled GPOs", .lastPart = "where objectClass=groupPolicyContainer and flags=3 subtreescope", .defaultColumns = "{D},{S:displayName},{S:flags}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All GPOs", .secondLevel = "Disable and Unused GPO", .name = "User Settings Disabled GPOs", .tabName = "User Settings Disabled GPOs", .lastPart = "where objectClass=groupPolicyContainer and (flags=3 or flags=1) subtreescope", .defaultColumns = "{D},{S:displayName},{S:flags}"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All GPOs", .secondLevel = "", .tabName = "All GPOs", .lastPart = "objectClass=groupPolicyContainer and ", .defaultColumns = "{D}"},
};

// The catalogue of other directory servers.
const CatalogueRow kLdapRows[] = {
    {.kind = Kind::Row, .when = When::Always, .category = "All Objects", .secondLevel = "", .name = "All Object", .tabName = "All Objects", .lastPart = "subtreescope", .defaultColumns = "{D}", .toolTip = "Search for All objects"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Objects", .secondLevel = "", .name = "Count of All Objects", .tabName = "Count of All Objects", .lastPart = "subtreescope", .columnPart = "count(*)", .toolTip = "Count of all objects"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Objects", .secondLevel = "", .tabName = "Objects", .lastPart = "", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "All Users", .tabName = "All Users", .lastPart = "where {UC} subtreescope", .toolTip = "Search for all users"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Users", .secondLevel = "", .name = "Count of All Users", .tabName = "Count of All Users", .lastPart = "where {UC} subtreescope", .columnPart = "count(*)", .toolTip = "Count of all users"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Users", .secondLevel = "", .tabName = "Users", .lastPart = "{UC} and ", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "All Groups", .tabName = "All Groups", .lastPart = "where {AG} subtreescope", .toolTip = "Search for All Groups"},
    {.kind = Kind::Row, .when = When::Reports, .category = "All Groups", .secondLevel = "", .name = "All Groups and Their Direct Members", .tabName = "All Groups and Their Direct Members", .lastPart = "where {AG} subtreescope", .defaultColumns = "member,uniqueMember,memberURL"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Count of All Groups", .tabName = "Count of All Groups", .lastPart = "where {AG} subtreescope", .columnPart = "count(*)", .toolTip = "Count of all groups"},
    {.kind = Kind::PeriodBlock, .when = When::Always, .category = "All Groups", .secondLevel = "", .tabName = "Groups", .lastPart = "{AG} and ", .defaultColumns = "{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "With Members", .tabName = "All Groups with members", .lastPart = "where (objectClass=group and member is not null)  or (objectClass=groupOfNames and member is not null)  or (objectClass=groupOfUniqueNames  and uniqueMember is not null ) or (objectClass=groupOfURLs and memberURL is not null) subtreescope", .defaultColumns = "member,uniqueMember,memberURL,{D}"},
    {.kind = Kind::Row, .when = When::Always, .category = "All Groups", .secondLevel = "", .name = "Without Members", .tabName = "All Groups without members", .lastPart = "where (objectClass=group and member is  null)  or (objectClass=groupOfNames and member is null)  or (objectClass=groupOfUniqueNames  and uniqueMember is  null ) or (objectClass=groupOfURLs and memberURL is  null) subtreescope"},
};

// Operating-system rows: name, pattern, service pack (none: no service-pack clause), tab name.
const char *const kOperatingSystems[][4] = {
    {"Windows 8", "Windows 8%", nullptr, "Computers with Windows 8 OS"},
    {"Windows 8 Service Pack 1", "Windows 8%", "Service Pack 1", "Computers with Windows 8 Service Pack 1"},
    {"Windows 8 Service Pack 2", "Windows 8%", "Service Pack 2", "Computers with Windows 8 Service Pack 2"},
    {"Windows 8 Service Pack 3", "Windows 8%", "Service Pack 3", "Computers with Windows 8 Service Pack 3"},
    {"Windows 7", "Windows 7%", nullptr, "Computers with Windows 7 OS"},
    {"Windows 7 Service Pack 1", "Windows 7%", "Service Pack 1", "Computers with Windows 7 Service Pack 1"},
    {"Windows 7 Service Pack 2", "Windows 7%", "Service Pack 2", "Computers with Windows 7 Service Pack 2"},
    {"Windows 7 Service Pack 3", "Windows 7%", "Service Pack 3", "Computers with Windows 7 Service Pack 3"},
    {"Windows Vista", "Windows Vista%", nullptr, "Computers with Windows Vista OS"},
    {"Windows XP all SP", "Windows XP%", nullptr, "Computers with Windows XP OS"},
    {"Windows XP Service Pack 1", "Windows XP%", "Service Pack 1", "Computers with Windows XP Service Pack 1"},
    {"Windows XP Service Pack 2", "Windows XP%", "Service Pack 2", "Computers with Windows XP Service Pack 2"},
    {"Windows XP Service Pack 3", "Windows XP%", "Service Pack 3", "Computers with Windows XP Service Pack 3"},
    {"Windows Server 2012", "Windows Server 2012%", nullptr, "Computers with Windows Server 2012 OS"},
    {"Windows Server 2012 Service Pack 1", "Windows Server 2012%", "Service Pack 1", "Computers with Windows Server 2012 Service Pack 1"},
    {"Windows Server 2012 Service Pack 2", "Windows Server 2012%", "Service Pack 2", "Computers with Windows Server 2012 Service Pack 2"},
    {"Windows Server 2012 Service Pack 3", "Windows Server 2012%", "Service Pack 3", "Computers with Windows Server 2012 Service Pack 3"},
    {"Windows Server 2008", "Windows Server 2008%", nullptr, "Computers with Windows Server 2008 OS"},
    {"Windows Server 2008 Service Pack 1", "Windows Server 2008%", "Service Pack 1", "Computers with Windows Server 2008 Service Pack 1"},
    {"Windows Server 2008 Service Pack 2", "Windows Server 2008%", "Service Pack 2", "Computers with Windows Server 2008 Service Pack 2"},
    {"Windows Server 2008 Service Pack 3", "Windows Server 2008%", "Service Pack 3", "Computers with Windows Server 2008 Service Pack 3"},
    {"Windows Server 2003", "Windows Server 2003%", nullptr, "Computers with Windows Server 2003 OS"},
    {"Windows Server 2003 Service Pack 1", "Windows Server 2003%", "Service Pack 1", "Computers with Windows Server 2003 Service Pack 1"},
    {"Windows Server 2003 Service Pack 2", "Windows Server 2003%", "Service Pack 2", "Computers with Windows Server 2003 Service Pack 2"},
    {"Windows Server 2003 Service Pack 3", "Windows Server 2003%", "Service Pack 3", "Computers with Windows Server 2003 Service Pack 3"},
    {"Window 2000 Server", "Window 2000%", nullptr, "Computers with Window 2000 Server OS"},
    {"Window 2000 Server Service Pack 1", "Window 2000%", "Service Pack 1", "Computers with Window 2000 Server Service Pack 1"},
    {"Window 2000 Server Service Pack 2", "Window 2000%", "Service Pack 2", "Computers with Window 2000 Server Service Pack 2"},
    {"Window 2000 Server Service Pack 3", "Window 2000%", "Service Pack 3", "Computers with Window 2000 Server Service Pack 3"},
    {"Window 2000 Server Service Pack 4", "Window 2000%", "Service Pack 4", "Computers with Window 2000 Server Service Pack 4"},
};

// Turns a table field into a QString and keeps the difference between a field that was left out
// and one that was set: a null pointer gives a null QString. The image and tool tip of a row rely
// on this, and orNull can recognise such a string later.
QString text(const char *s)
{
    // The null test keeps "not given" visible in the result. Decoding as UTF-8 matters because the
    // tables are not pure ASCII: the protocolsettings patterns hold the section sign, which takes
    // two bytes in UTF-8 and would become two characters if read as Latin-1.
    return s ? QString::fromUtf8(s) : QString();
}

// Makes a missing value visible in the query text instead of letting it vanish: a null string
// becomes the word null, while an empty but non-null string passes through unchanged. expand,
// addToList, addToListForComputerOS and createStatement use it for the parts they join.
QString orNull(const QString &s)
{
    // The test is isNull and not isEmpty on purpose of the result: with isEmpty, an empty column
    // text or search base would turn into the word null in the statement.
    return s.isNull() ? QStringLiteral("null") : s;
}

// Starts with "where" and holds complete conditions without a trailing "and", so a row continues
// it with " and ..." or goes straight on to the controls or the scope. It names no attribute
// through correctCase, so its spelling does not depend on the connection's schema.
const QString kU1 = QStringLiteral("where objectCategory='person' and objectClass='user' and sAMAccountType!=805306370");
// The same conditions as kU1 and different only in the second blank after "where". The conditions
// are written out twice, so a change to the user filter has to be made in both, and also in the
// "Users" period block, which spells the conditions out in its own lastPart.
const QString kU2 = QStringLiteral("where  objectCategory='person' and objectClass='user' and sAMAccountType!=805306370");

} // namespace

// Marker stored as the column part of rows that bring no column text of their own. It is not meant
// as query text: a statement made with the marker as its column text would contain the word
// itself.
const QString ReportCatalogue::querySecondPart = QStringLiteral("QuerySecondPart");
// Begins with a blank because build appends it straight to a second-level label, giving "Logged on
// (Search Current Connection Only)".
const QString ReportCatalogue::currentConnectionOnly = QStringLiteral(" (Search Current Connection Only)");

// Takes the context by value and moves it in, so the catalogue works on its own copy; a caller
// that later edits its variable does not change the rows. To build for other settings, create
// another catalogue.
ReportCatalogue::ReportCatalogue(Context context) : m_context(std::move(context)) {}

// Asks the connection's schema for its spelling of an attribute name. Each column list and each
// {S:name} placeholder goes through here, so the recorded lists use one spelling for one
// connection.
QString ReportCatalogue::correctCase(const QString &name) const
{
    // Without a schema the name comes back as written, so lists can still be built before or
    // without a schema being loaded; only the letter case may then differ from the server's.
    return m_context.schema ? m_context.schema->getCorrectAttributeCase(name) : name;
}

// Fills the placeholders of one table text in a single pass from left to right. Inserted text is
// not scanned again, so braces inside a filter from the context stay as they are. For "{D},{MA}"
// it takes {D} at 0 to 3, copies the comma at 3, takes {MA} at 4 to 8 and finds nothing left after
// it.
QString ReportCatalogue::expand(const char *s) const
{
    // A field that was left out gives a null string, not an empty one, the same answer text()
    // gives for a null pointer.
    if (!s)
        return QString();
    // Static, so the pattern is compiled once and not for each of the many texts. The closing
    // brace is part of the match, so the order of the alternatives does not matter: "{MA}" cannot
    // stop early at a shorter key. Unknown keys do not match and stay in the text with their
    // braces. A key added here also needs a branch below, since the final else treats anything
    // left over as O.
    static const QRegularExpression part(QStringLiteral("\\{(S:[^}]*|U1|U2|UC|AG|G|M0|M1|MA|D|L|O)\\}"));
    // The match positions below count QString characters, so the slices have to be cut from this
    // decoded string. Counting bytes of the char pointer would go wrong behind a section sign.
    const QString source = QString::fromUtf8(s);
    QString out;
    // Index in source of the first character not yet copied or replaced. It only moves forward,
    // which keeps text from being copied twice or skipped.
    qsizetype from = 0;
    // The matches come in order and do not overlap, so each one starts at or after the end of the
    // previous one and the slice in front of it never has a negative length.
    for (auto it = part.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        // Copies the plain text between the previous placeholder and this one. In "where {G} and
        // {M0} subtreescope" that is "where " for the first match and " and " for the second.
        out += source.mid(from, m.capturedStart() - from);
        // Group 1 is the key without its braces, so the comparisons below need only the bare
        // letters.
        const QString key = m.captured(1);
        // The only key with a payload, so it is recognised by its prefix, and mid(2) drops the
        // "S:". The filters and fragments from the context go through orNull: with no group filter
        // set, "where {G} subtreescope" becomes "where null subtreescope". The three column lists
        // are computed anew at each use.
        if (key.startsWith(QLatin1String("S:")))
            out += correctCase(key.mid(2));
        else if (key == QLatin1String("U1"))
            out += kU1;
        else if (key == QLatin1String("U2"))
            out += kU2;
        else if (key == QLatin1String("UC"))
            out += orNull(m_context.userFilter);
        else if (key == QLatin1String("AG"))
            out += orNull(m_context.allGroupsFilter);
        else if (key == QLatin1String("G"))
            out += orNull(m_context.groupFilter);
        else if (key == QLatin1String("M0"))
            out += orNull(m_context.membersPresent);
        else if (key == QLatin1String("M1"))
            out += orNull(m_context.membersAbsent);
        else if (key == QLatin1String("MA"))
            out += orNull(m_context.memberAttribute);
        else if (key == QLatin1String("D"))
            out += createStringReportList();
        else if (key == QLatin1String("L"))
            out += createStringForLogonReports();
        else
            out += createStringForOMAReport();
        // Continue behind the closing brace, so the placeholder itself does not reach the output.
        from = m.capturedEnd();
    }
    // Adds what follows the last placeholder, usually the rest of the condition and the scope
    // word. For a text without placeholders the loop does not run, and this line copies the whole
    // text.
    out += source.mid(from);
    return out;
}

// Hands the default column list of one tab to ReadWriteFileSingleton under the context's
// connection name. It is const because the catalogue itself does not change, yet it has an effect
// outside the object, so building a list is not a pure read and repeats with every build.
void ReportCatalogue::recordDefault(const QString &tabName, const QString &columns) const
{
    // Without a connection there is nobody to record the default for.
    if (m_context.connectionName.isEmpty())
        return;
    // Each list is passed on, also when the tab name came up earlier in the same build; this
    // method keeps no memory of what it sent. What happens with a list that is already there is
    // settled in this call.
    ReadWriteFileSingleton::setReportAttributeListCheckFirst(m_context.connectionName, tabName, columns);
}

// Builds the column list behind {D}, the base of most recorded defaults. The kind of server
// decides which attributes are named, so the same table row records different columns on different
// connections. The result has no blanks and no trailing comma, which lets rows extend it as in
// "{D},{S:manager}".
QString ReportCatalogue::createStringReportList() const
{
    // The order of the names is the order of the columns in the recorded list.
    QStringList names;
    // Active Directory is tested first, so it wins if both flags are set. Without a schema it
    // gives "cn,createTimeStamp,modifyTimeStamp,sAMAccountName,useraccountcontrol". The last
    // branch serves the remaining servers and names the same attributes as the adam branch, except
    // for the two about the state of an account.
    if (m_context.activeDirectory)
        names = {QStringLiteral("cn"), QStringLiteral("createTimeStamp"), QStringLiteral("modifyTimeStamp"),
                 QStringLiteral("sAMAccountName"), QStringLiteral("useraccountcontrol")};
    else if (m_context.adam)
        names = {QStringLiteral("cn"), QStringLiteral("creatorsName"), QStringLiteral("createTimeStamp"),
                 QStringLiteral("modifiersName"), QStringLiteral("modifyTimeStamp"),
                 QStringLiteral("msDS-UserAccountDisabled"), QStringLiteral("ms-DS-UserAccountAutoLocked")};
    else
        names = {QStringLiteral("cn"), QStringLiteral("creatorsName"), QStringLiteral("createTimeStamp"),
                 QStringLiteral("modifiersName"), QStringLiteral("modifyTimeStamp")};
    // The loop variable is a reference, so the corrected spelling replaces the name in the list.
    // With a copy the loop would have no effect and the names would stay as written above.
    for (QString &n : names)
        n = correctCase(n);
    // Joining puts commas only between the names. addToListForComputerOS depends on that when it
    // adds its own comma and two more attributes.
    return names.join(QLatin1Char(','));
}

// Builds the column list behind {L}, used by the rows about logon times. Unlike the {D} list it
// does not depend on the kind of server: with no schema it is "cn,sAMAccountName,lastlogon" for
// each connection.
QString ReportCatalogue::createStringForLogonReports() const
{
    // Each name is corrected on its own before joining, because correctCase expects a single
    // attribute name and not a comma-separated list.
    return QStringList{correctCase(QStringLiteral("cn")), correctCase(QStringLiteral("sAMAccountName")),
                       correctCase(QStringLiteral("lastlogon"))}
        .join(QLatin1Char(','));
}

// Builds the column list behind {O}, which one Exchange row uses. It stands alone and does not
// extend the {D} list, so a change to the general columns does not reach that row.
QString ReportCatalogue::createStringForOMAReport() const
{
    // Apart from the two identifying names, these are the attributes the row's condition tests, so
    // the result shows why a user was found. Keep them in step with the condition in the table.
    QStringList names = {QStringLiteral("cn"), QStringLiteral("sAMAccountName"), QStringLiteral("msExchHomeServerName"),
                         QStringLiteral("msExchOmaAdminWirelessEnable"), QStringLiteral("mailnickname"),
                         QStringLiteral("home")};
    // Corrected in place through the reference, one name at a time, as the schema lookup works on
    // single names.
    for (QString &n : names)
        n = correctCase(n);
    return names.join(QLatin1Char(','));
}

// Appends the sixteen standard rows for one class of object: seven by creation time, seven by
// modification time and two by presence of an attribute. The filter prefix "objectClass=contact
// and " turns the third into "where objectClass=contact and createTimestamp >= CurrentTimestamp -7
// days subtreescope". Nothing is inserted between prefix and condition, so the prefix has to bring
// its own "and ". Existing rows in the list stay untouched.
void ReportCatalogue::addToList(const QString &category, const QString &filterPrefix, QList<SQLQueryDO> &list,
                                const QString &tabPrefix, bool /*reports*/, const QString & /*connectionName*/,
                                const QString &defaultColumns) const
{
    // Used without orNull, unlike the tab prefix: a null or empty prefix adds nothing and leaves
    // the plain "where createTimestamp ..." that suits a search over all objects. The word null in
    // this place would become part of the condition.
    const QString f = filterPrefix;
    // A null tab prefix shows up as the word null in the sixteen tab names. With the prefix
    // "Users" the first one is "Users Created Today".
    const QString t = orNull(tabPrefix);
    // Local to this method, since the rows exist only while they are being appended. The two
    // labels are the same for each class of object and stay char pointers; the texts that depend
    // on the prefixes are QStrings.
    struct PeriodRow
    {
        // Second-level label, which groups the rows under "Created", "Modified" or "Attribute".
        // The day labels occur under both of the first two, so name alone does not tell a row
        // apart.
        const char *second;
        const char *name;
        // Full tab name with the prefix already in it, and the name under which the default
        // columns are recorded. Two blocks with the same prefix would therefore record under the
        // same names.
        QString tab;
        // Complete text behind the search base, from "where" to the scope word, so that nothing
        // has to be added when the row is appended.
        QString last;
    };
    // Rebuilt on each call because the texts contain the two prefixes. The order here is the order
    // in the menu. Names ending in $, such as GeneralizedTimeStampFrom$ and attributeNull$, are
    // left in the text as they stand; expand does not touch them either, since it replaces only
    // keys in braces.
    const PeriodRow rows[] = {
        {"Created", "Today", t + QStringLiteral(" Created Today"),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp <= CurrentEndofDay and createTimestamp >=CurrentStartofDay subtreescope")},
        {"Created", "Yesterday", t + QStringLiteral(" Created Yesterday"),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp <= CurrentEndofDay -1 days and createTimestamp >=CurrentStartofDay -1 days subtreescope")},
        {"Created", "Last 7 Days", t + QStringLiteral(" Created in last 7 days"),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp >= CurrentTimestamp -7 days subtreescope")},
        {"Created", "Last 30 Days", t + QStringLiteral(" Created in last 30 days"),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp >= CurrentTimestamp -30 days subtreescope")},
        {"Created", "Last 60 Days", t + QStringLiteral(" Created in last 60 days"),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp >= CurrentTimestamp -60 days subtreescope")},
        {"Created", "Last 90 Days", t + QStringLiteral(" Created in last 90 days"),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp >= CurrentTimestamp -90 days subtreescope")},
        {"Created", "Between ....", t + QStringLiteral(" Created between.."),
         QStringLiteral("where ") + f + QStringLiteral("createTimestamp >= GeneralizedTimeStampFrom$ and createTimestamp <= GeneralizedTimeStampTo$ subtreescope")},
        {"Modified", "Today", t + QStringLiteral(" Modified Today"),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp  <= CurrentEndofDay and modifyTimestamp  >=CurrentStartofDay subtreescope")},
        {"Modified", "Yesterday", t + QStringLiteral(" Modified Yesterday"),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp  <= CurrentEndofDay -1 days and modifyTimestamp  >=CurrentStartofDay -1 days subtreescope")},
        {"Modified", "Last 7 Days", t + QStringLiteral(" Modified in last 7 days"),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp  >= CurrentTimestamp -7 days subtreescope")},
        {"Modified", "Last 30 Days", t + QStringLiteral(" Modified in last 30 days"),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp  >= CurrentTimestamp -30 days subtreescope")},
        {"Modified", "Last 60 Days", t + QStringLiteral(" Modified in last 60 days"),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp  >= CurrentTimestamp -60 days subtreescope")},
        {"Modified", "Last 90 Days", t + QStringLiteral(" Modified in last 90 days"),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp  >= CurrentTimestamp -90 days subtreescope")},
        {"Modified", "Between ....", t + QStringLiteral(" Modified between.."),
         QStringLiteral("where ") + f + QStringLiteral("modifyTimestamp >= GeneralizedTimeStampFrom$ and modifyTimestamp <= GeneralizedTimeStampTo$ subtreescope")},
        {"Attribute", "Is Null or not Present", t + QStringLiteral("Attribute not Present"),
         QStringLiteral("where ") + f + QStringLiteral("attributeNull$ is null subtreescope")},
        {"Attribute", "Is Not Null or Present", t + QStringLiteral(" Attribute is Present"),
         QStringLiteral("where ") + f + QStringLiteral("attributeNotNull$ is not null subtreescope")},
    };
    // Recording and appending go together for each row, so every tab from this block has an entry
    // of its own and the sixteen share one column list.
    for (const PeriodRow &r : rows) {
        // The column list arrives finished: build has already expanded it, so a placeholder passed
        // in by another caller would be recorded with its braces.
        recordDefault(r.tab, defaultColumns);
        // The first three texts place the row in the menu and the next four are the parts of the
        // statement, with the marker standing in for the columns. These rows set no image and no
        // tool tip, so both keep the initial values of SQLQueryDO.
        list.append(SQLQueryDO(category, QString::fromLatin1(r.second), QString::fromLatin1(r.name),
                               QStringLiteral("Select "), querySecondPart, QStringLiteral(" from "), r.last, r.tab));
    }
}

// Appends one row that finds computers by operating system and, if asked, by service pack. For
// "Windows 7 Service Pack 1" the text behind the base is "where objectClass=computer and
// operatingSystem like Windows 7% and operatingSystemServicePack=Service Pack 1 subtreescope". The
// optional carries the choice: no value means no service-pack condition.
void ReportCatalogue::addToListForComputerOS(const QString &name, const QString &pattern,
                                             const std::optional<QString> &servicePack, const QString &tabName,
                                             QList<SQLQueryDO> &list, bool /*reports*/,
                                             const QString & /*connectionName*/) const
{
    // The general list plus the two attributes the search is about, each behind its own comma. On
    // Active Directory without a schema it ends in
    // "useraccountcontrol,operatingSystem,operatingSystemServicePack". The list is the same for
    // each operating system and is recorded under that row's tab.
    recordDefault(tabName, createStringReportList() + QLatin1Char(',') + correctCase(QStringLiteral("operatingSystem"))
                               + QLatin1Char(',') + correctCase(QStringLiteral("operatingSystemServicePack")));
    // An absent value drops the whole clause, so "Windows 7" finds machines with any service pack
    // or none. A value that is present but null is different: orNull would turn it into a
    // comparison with the word null. The clause starts with its own blank and "and" because it is
    // joined directly to the pattern.
    const QString servicePackClause =
        servicePack ? QStringLiteral(" and operatingSystemServicePack=") + orNull(*servicePack) : QString();
    // Category and second level are fixed here and do not come from the table entry that triggers
    // the call. They have to stay equal to those of the "Non-Windows OS" entry, or that row would
    // no longer stand in the same group as these.
    list.append(SQLQueryDO(QStringLiteral("All Computers"), QStringLiteral("Operating System"), name,
                           QStringLiteral("Select "), querySecondPart, QStringLiteral(" from "),
                           QStringLiteral("where objectClass=computer and operatingSystem like ") + orNull(pattern)
                               + servicePackClause + QStringLiteral(" subtreescope"),
                           tabName));
}

namespace {

// Does the work for both public list builders. The array is taken by reference so that its length
// N is deduced, and a row added to a table needs no count to be updated. Being a free function, it
// receives expand and recordDefault as callables made inside members of the catalogue, while
// addToList and addToListForComputerOS are called on the object directly.
template <qsizetype N>
QList<SQLQueryDO> build(const ReportCatalogue &catalogue, const CatalogueRow (&rows)[N], bool reports,
                        bool moreThanTwoControllers, const QString &connectionName,
                        const std::function<QString(const char *)> &expand,
                        const std::function<void(const QString &, const QString &)> &record)
{
    // Filled strictly in table order, with the rows of a fan-out entry placed where that entry
    // stands. Moving a table entry is therefore enough to move its rows in the result.
    QList<SQLQueryDO> list;
    // Only a capacity that spares repeated growth, not a limit: the list may end up shorter or
    // longer.
    list.reserve(300);
    // One pass over the table. Entries do not depend on each other, except that the order of
    // recording follows the order of the table when a tab name occurs twice.
    for (const CatalogueRow &row : rows) {
        // Both controller conditions also require the reports flag, and they exclude each other.
        // With reports set and two controllers, "Last Logon" is kept and "Last Logon (Latest from
        // All Domain Controllers)" is dropped; with three it is the other way round. With reports
        // unset, only the entries marked Always remain.
        const bool wanted = row.when == When::Always || (row.when == When::Reports && reports)
                            || (row.when == When::ReportsManyDcs && reports && moreThanTwoControllers)
                            || (row.when == When::ReportsFewDcs && reports && !moreThanTwoControllers);
        // Skipping here, before any text is expanded or recorded, means that a row missing from
        // this menu fill leaves no default columns behind either.
        if (!wanted)
            continue;
        const QString category = text(row.category);
        // There is no default branch: each kind the tables use has its case, and the compiler can
        // warn when a new one lacks it.
        switch (row.kind) {
        // Here the entry is a template: its texts are prefixes, and addToList turns them into
        // sixteen rows. Both placeholder texts are expanded first, because addToList joins strings
        // without looking for braces.
        case Kind::PeriodBlock:
            catalogue.addToList(category, expand(row.lastPart), list, text(row.tabName), reports, connectionName,
                                expand(row.defaultColumns));
            break;
        // The entry only marks the place where the operating-system rows go; their texts come from
        // kOperatingSystems.
        case Kind::OperatingSystems:
            // Runs over thirty rows, each an array of four pointers in the order given above that
            // table. The third is turned into an empty optional when it is null. Passing
            // text(os[2]) alone would not do, since a null QString inside the optional would still
            // add a service-pack condition.
            for (const auto &os : kOperatingSystems)
                catalogue.addToListForComputerOS(text(os[0]), text(os[1]),
                                                 os[2] ? std::optional(text(os[2])) : std::nullopt, text(os[3]),
                                                 list, reports, connectionName);
            break;
        // The braces give this case a scope for its locals. Without them, a case label added
        // further down could not be reached, because C++ forbids jumping past the initialisation
        // of a variable into its scope.
        case Kind::Row: {
            // A changeable copy, since the label may get a suffix. The comparison is on the whole
            // text, so "Logged on (Search All Domain Controllers)" is left alone. The reports flag
            // plays no part: the "Logged on" rows are in each menu fill and get the suffix
            // whenever there are more than two controllers.
            QString second = text(row.secondLevel);
            // With several controllers to search, the rows that read only the connected one
            // say so.
            if (moreThanTwoControllers
                && (second == QLatin1String("Logged on") || second == QLatin1String("Not Logged In")))
                second += ReportCatalogue::currentConnectionOnly;
            // Kept in a variable because the recording and the row have to use exactly the same
            // tab name; the recorded columns are found by it.
            const QString tab = text(row.tabName);
            // Tests the pointer, not the content. The row "Count of All Users" leaves the field
            // out and records nothing, as its column text is already fixed to count(*).
            if (row.defaultColumns)
                record(tab, expand(row.defaultColumns));
            // Column part and third part fall back to the marker and " from " when the table
            // leaves them out. The last part is the only text expanded for the row itself; filters
            // from the context enter here, so a later change of context does not reach rows that
            // were already built.
            SQLQueryDO query(category, second, text(row.name), QStringLiteral("Select "),
                             row.columnPart ? text(row.columnPart) : ReportCatalogue::querySecondPart,
                             row.thirdPart ? text(row.thirdPart) : QStringLiteral(" from "), expand(row.lastPart), tab);
            // Image and tool tip are set after construction because the constructor call carries
            // only the menu texts, the statement parts and the tab name. They have to be set
            // before the append, which stores a copy of the row as it is at that moment.
            query.imageName = text(row.image);
            query.toolTipText = text(row.toolTip);
            list.append(query);
            break;
        }
        }
    }
    return list;
}

} // namespace

// Builds the Active Directory list and records its default columns. The method does not check that
// the context describes such a server: the flag there still decides which columns {D} stands for,
// so choosing the builder that fits the connection is up to the caller. moreThanTwoControllers is
// true from three controllers on.
QList<SQLQueryDO> ReportCatalogue::getSqlQueryListActiveDirectory(bool reports, bool moreThanTwoControllers) const
{
    // The lambdas capture this and are used only while build runs, so they cannot outlive the
    // catalogue. The connection name is read from the same context that recordDefault uses.
    return build(*this, kActiveDirectoryRows, reports, moreThanTwoControllers, m_context.connectionName,
                 [this](const char *s) { return expand(s); },
                 [this](const QString &tab, const QString &columns) { recordDefault(tab, columns); });
}

// Builds the list for other directory servers from the shorter table. Without reports it holds 56
// rows: eight plain ones and three period blocks of sixteen. With reports there are 57, as one
// entry about groups and their direct members belongs to that menu only.
QList<SQLQueryDO> ReportCatalogue::getSqlQueryListLDAP(bool reports) const
{
    // The controller flag is a plain false because it cannot change this list: the table has no
    // entry that depends on the number of controllers and no second level that would get the
    // suffix.
    return build(*this, kLdapRows, reports, false, m_context.connectionName,
                 [this](const char *s) { return expand(s); },
                 [this](const QString &tab, const QString &columns) { recordDefault(tab, columns); });
}

// Joins a row, a column text and a search base into one statement, using nothing but its
// arguments. The row's own column part is not read: for a counting row the caller passes that part
// as columnText, and for a row with the marker it passes the real column list. Names ending in $
// are still in the result if the row holds them.
QString ReportCatalogue::createStatement(const SQLQueryDO &row, const QString &columnText, const QString &searchBase)
{
    // The added blanks separate the search base from its neighbours, so the base needs none of its
    // own. Columns "cn,mail" and base "dc=x" give "Select cn,mail from  dc=x subtreescope" for a
    // row over all objects; the two blanks after "from" come from the third part and the added
    // one. A null part appears as the word null, so its absence can be seen in the statement.
    return orNull(row.queryFirstPart) + orNull(columnText) + orNull(row.queryThirdPart) + QLatin1Char(' ')
           + orNull(searchBase) + QLatin1Char(' ') + orNull(row.queryLastPart);
}

} // namespace ombrel::singletons
