// test-labels: unit
// The new-entry wizard's rules without a window: the RDN of a template, the RDN attribute
// choices, the DN preview with escaped values, the page checks, the number of entries, the
// password checks with their exact texts, account flags, group types, logon-name suffixes
// and the attribute lists kept for copied Active Directory entries.
#include "editors/newentry/AdScreenRules.h"
#include "editors/newentry/CheckForAdUserAttributes.h"
#include "editors/newentry/NewEntryRules.h"

#include <QtTest>

using namespace ombrel::editors::newentry;
using ombrel::browser::OmbrelAttribute;

using OptionalText = std::optional<QString>;
// Qt Test keeps the cells of a data table by meta type, so the optional must be registered before
// addColumn, QFETCH and QTEST can use it. The alias names the same type as std::optional<QString>,
// so results of that type compare directly with the columns.
Q_DECLARE_METATYPE(OptionalText)

class tst_NewEntryRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with firstRdn() by the "_data" suffix and then runs that slot once per
    // row. A default OptionalText() means "absent", which is different from an empty string.
    void firstRdn_data()
    {
        QTest::addColumn<OptionalText>("dn");
        QTest::addColumn<OptionalText>("type");
        QTest::addColumn<OptionalText>("value");
        // The DN is cut at the first unescaped comma: "cn=John Doe" is split, and
        // "ou=People,o=Org" plays no part in the result.
        QTest::newRow("template") << OptionalText("cn=John Doe,ou=People,o=Org") << OptionalText("cn")
                                  << OptionalText("John Doe");
        // The escaped comma is part of the value, shown plain.
        QTest::newRow("escaped comma") << OptionalText("cn=Doe\\, John,o=x") << OptionalText("cn")
                                       << OptionalText("Doe, John");
        // 2C is the hexadecimal code of the comma, so this spelling must give the same value as
        // "\," in the row before.
        QTest::newRow("hex escape") << OptionalText("cn=Doe\\2C John,o=x") << OptionalText("cn")
                                    << OptionalText("Doe, John");
        // Characters beyond one UTF-16 unit stay whole, written plainly or as escaped UTF-8.
        QTest::newRow("emoji") << OptionalText(QString::fromUtf8("cn=smile 😀,o=x")) << OptionalText("cn")
                               << OptionalText(QString::fromUtf8("smile 😀"));
        // The first character takes two UTF-16 units and the second takes one, so a loop that
        // steps one unit at a time, or always two, would spoil one of them.
        QTest::newRow("CJK extension B") << OptionalText(QString::fromUtf8("cn=𠀀東,o=x")) << OptionalText("cn")
                                         << OptionalText(QString::fromUtf8("𠀀東"));
        // The four escaped bytes form one character and must be gathered before they are decoded;
        // no single one of them is valid UTF-8. The "b" after 89 is a hexadecimal digit too, but
        // an escape takes exactly two digits, so it stays as text.
        QTest::newRow("escaped UTF-8") << OptionalText("cn=a\\F0\\9F\\8E\\89b,o=x") << OptionalText("cn")
                                       << OptionalText(QString::fromUtf8("a🎉b"));
        // No hexadecimal pair follows the backslash, so the backslash goes and the character after
        // it is kept with both of its UTF-16 units.
        QTest::newRow("escaped emoji") << OptionalText(QString::fromUtf8("cn=a\\😀b,o=x")) << OptionalText("cn")
                                       << OptionalText(QString::fromUtf8("a😀b"));
        // Digits of other scripts are no hexadecimal pair: no NUL comes out of them.
        QTest::newRow("Arabic-Indic digits") << OptionalText(QString::fromUtf8("cn=a\\٣٣b,o=x")) << OptionalText("cn")
                                             << OptionalText(QString::fromUtf8("a٣٣b"));
        // An empty value comes back as absent, not as an empty string; proposedRdnValue() has a
        // row for a template in this state.
        QTest::newRow("nothing after =") << OptionalText("cn=,o=x") << OptionalText("cn") << OptionalText();
        // Without "=" the whole text serves as both type and value.
        QTest::newRow("no =") << OptionalText("People") << OptionalText("People") << OptionalText("People");
        // An absent DN is legal input and leaves both parts absent.
        QTest::newRow("absent") << OptionalText() << OptionalText() << OptionalText();
    }
    void firstRdn()
    {
        QFETCH(OptionalText, dn);
        const auto rdn = NewEntryRules::firstRdn(dn);
        QTEST(rdn.type, "type");
        QTEST(rdn.value, "value");
    }

    // Each name once ignoring case (the first met stays), objectclass left out, sorted by
    // character codes: a template's "CN" keeps its case and comes first.
    void rdnChoices()
    {
        const QList<OmbrelAttribute> rows{OmbrelAttribute("objectClass", QString("top")),
                                          OmbrelAttribute("mail", QString("a@b")), OmbrelAttribute("cn", QString("x")),
                                          OmbrelAttribute("Mail", QString("c@d"))};
        // Type "CN", the rows and the fixed names cn, o, ou and uid are merged. The row "cn" falls
        // to "CN", "Mail" falls to "mail", and "C" sorts before "m" because capitals have lower
        // character codes.
        QCOMPARE(NewEntryRules::rdnChoices(QString("CN"), rows),
                 QStringList({"CN", "mail", "o", "ou", "uid"}));
        // Without rows (scratch chosen a second time) only the fixed names remain.
        QCOMPARE(NewEntryRules::rdnChoices(std::nullopt, std::nullopt), QStringList({"cn", "o", "ou", "uid"}));
        // The earlier form offers the rows' names only.
        QCOMPARE(NewEntryRules::rdnChoices(QString("uid"), rows, false), QStringList({"cn", "mail"}));
    }

    // "copy of" only where the new entry copies one: the template and a pasted copy.
    void proposedRdnValue_data()
    {
        // The kind travels as an int, a type Qt already knows, so EntryKind needs no registration;
        // the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("copyCommand");
        QTest::addColumn<OptionalText>("rdnValue");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("template") << int(EntryKind::ExistingEntry) << false << OptionalText("Smith, John")
                                  << "copy of Smith, John";
        // The kind is not ExistingEntry here, so it is the copyCommand flag that brings the
        // prefix.
        QTest::newRow("pasted copy") << int(EntryKind::InetOrgPerson) << true << OptionalText("Ann") << "copy of Ann";
        QTest::newRow("address book below People") << int(EntryKind::AddressBookEntry) << false
                                                   << OptionalText("People") << "";
        // "People" is the name of the container the user is created in, not of an entry being
        // copied, so nothing is proposed.
        QTest::newRow("user below People") << int(EntryKind::SimpleUser) << false << OptionalText("People") << "";
        // With no value to copy, the result is empty rather than a bare "copy of ".
        QTest::newRow("template without a value") << int(EntryKind::ExistingEntry) << false << OptionalText() << "";
    }
    void proposedRdnValue()
    {
        QFETCH(int, kind);
        QFETCH(bool, copyCommand);
        QFETCH(OptionalText, rdnValue);
        QTEST(NewEntryRules::proposedRdnValue(EntryKind(kind), copyCommand, rdnValue), "proposed");
    }

    void defaultRdnType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("adam");
        QTest::addColumn<QString>("type");
        QTest::newRow("user") << int(EntryKind::SimpleUser) << false << "cn";
        QTest::newRow("address book") << int(EntryKind::AddressBookEntry) << false << "uid";
        QTest::newRow("organization") << int(EntryKind::Organization) << false << "o";
        QTest::newRow("unit") << int(EntryKind::OrganizationUnit) << false << "ou";
        // QString comparison respects case, so this row and the next one hold the exact spelling:
        // "CN" on Active Directory, "cn" on AD LDS.
        QTest::newRow("container on AD") << int(EntryKind::Container) << false << "CN";
        QTest::newRow("container on AD LDS") << int(EntryKind::Container) << true << "cn";
        QTest::newRow("template") << int(EntryKind::ExistingEntry) << false << "uid";
    }
    void defaultRdnType()
    {
        QFETCH(int, kind);
        QFETCH(bool, adam);
        // The third argument is "uid" in each run; the template row expects it back, while a user,
        // an organization, a unit and a container get a type fixed by their kind.
        QTEST(NewEntryRules::defaultRdnType(EntryKind(kind), adam, QStringLiteral("uid")), "type");
    }

    void previewDn_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("dn");
        QTest::newRow("copy") << QStringList{"cn"} << QStringList{"copy of John Doe"} << "ou=People,o=Org"
                              << "cn=copy of John Doe,ou=People,o=Org";
        // Rows are joined in order with the first one leftmost, so row 0 names the new entry and
        // later rows name levels between it and the parent.
        QTest::newRow("two rows") << QStringList{"cn", "ou"} << QStringList{"a", "b"} << "o=x" << "cn=a,ou=b,o=x";
        // The comma after the last row is written even when the parent is empty, so the preview
        // ends in a comma until a parent is given.
        QTest::newRow("empty parent") << QStringList{"cn"} << QStringList{"a"} << "" << "cn=a,";
        // Values are escaped; the parent is a DN already.
        QTest::newRow("escaped") << QStringList{"cn"} << QStringList{"copy of Doe, John"} << "o=x\\, y"
                                 << "cn=copy of Doe\\, John,o=x\\, y";
        // In a DN an unescaped "+" joins two parts of one RDN, and an unescaped leading blank is
        // not part of the value. Both need a backslash to survive as text.
        QTest::newRow("plus and leading blank") << QStringList{"cn"} << QStringList{" a+b"} << "o=x" << "cn=\\ a\\+b,o=x";
    }
    void previewDn()
    {
        QFETCH(QStringList, types);
        QFETCH(QStringList, values);
        QFETCH(QString, parent);
        QList<NewEntryRules::RdnRow> rows;
        // The two columns are parallel lists: values must be at least as long as types, or at(i)
        // runs past the end.
        for (int i = 0; i < types.size(); ++i)
            rows.append({types.at(i), values.at(i)});
        QTEST(NewEntryRules::previewDn(rows, parent), "dn");
    }

    void secondPageError_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<OptionalText>("first");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no parent") << "" << OptionalText("a") << "Please provide value for parent" << false;
        // A value that is present but empty counts as missing, just as the page sees a cleared
        // text field.
        QTest::newRow("no value") << "o=x" << OptionalText("") << "Please provide value for RDN" << false;
        // Success carries a message as well, so callers must look at ok and not at whether the
        // message is empty.
        QTest::newRow("fine") << "o=x" << OptionalText("a") << "Please Click Next to continue" << true;
    }
    void secondPageError()
    {
        QFETCH(QString, parent);
        QFETCH(OptionalText, first);
        const auto check = NewEntryRules::secondPageError(parent, first);
        QTEST(check.message, "message");
        QTEST(check.ok, "ok");
    }

    void numberOfEntries_data()
    {
        QTest::addColumn<OptionalText>("text");
        QTest::addColumn<int>("count");
        // Absent text and text that is no number both fall back to 1, while a number that parses
        // is passed on unchanged, even 0 or -2. Refusing those is left to the caller.
        QTest::newRow("none") << OptionalText() << 1;
        QTest::newRow("three") << OptionalText("3") << 3;
        QTest::newRow("not a number") << OptionalText("abc") << 1;
        QTest::newRow("zero kept for refusal") << OptionalText("0") << 0;
        QTest::newRow("negative kept for refusal") << OptionalText("-2") << -2;
    }
    void numberOfEntries()
    {
        QFETCH(OptionalText, text);
        QTEST(NewEntryRules::numberOfEntries(text), "count");
    }

    void entriesArray()
    {
        const QStringList choices = NewEntryRules::entriesArray();
        QCOMPARE(choices.size(), 30);
        // Indexes 18 to 20 span the jump in the list: "20" sits at index 19 and "100" follows it
        // directly. Nine more choices then lead to "1000" at index 29.
        QCOMPARE(choices.mid(18, 3), QStringList({"19", "20", "100"}));
        QCOMPARE(choices.last(), QStringLiteral("1000"));
    }

    // The user screen's messages in order, with the DC's usual rules (7, complex).
    void userError_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("logon");
        QTest::addColumn<OptionalText>("message");
        const QString mix = "Passwords must have a mix of character types from uppercase, lowercase and digit";
        QTest::newRow("last name") << "" << "Abc12345" << "Abc12345" << "jd" << OptionalText("Please provide Last name");
        // Each row from here on passes the checks of the rows before it, so the table also fixes
        // which message wins when several fields are bad.
        QTest::newRow("password") << "Doe" << "" << "" << "jd" << OptionalText("Please enter password");
        // Both rules fail: the length line comes first, then the mix text with a trailing blank.
        // The confirmation is empty too, yet the password's own faults are reported before it.
        QTest::newRow("short, no mix") << "Doe" << "abc" << "" << "jd"
                                       << OptionalText("Password must be atleat 7 character long\n" + mix + " ");
        // Three characters holding a capital, a small letter and a digit pass the mix rule, so the
        // length line stands alone and keeps its line break.
        QTest::newRow("short, mixed") << "Doe" << "aB1" << "" << "jd"
                                      << OptionalText("Password must be atleat 7 character long\n");
        // Eight characters meet the minimum of 7, leaving the mix text, here without the trailing
        // blank it has after a length line.
        QTest::newRow("long, no mix") << "Doe" << "abcdefgh" << "" << "jd" << OptionalText(mix);
        QTest::newRow("confirm") << "Doe" << "Abcdefg1" << "" << "jd" << OptionalText("Please confirm password");
        QTest::newRow("case differs") << "Doe" << "Abcdefg1" << "abcdefg1" << "jd"
                                      << OptionalText("New Password and retypePassword must match");
        QTest::newRow("logon") << "Doe" << "Abcdefg1" << "Abcdefg1" << "" << OptionalText("Please provide User logon name");
        // No error is an absent optional, not an empty message.
        QTest::newRow("all fine") << "Doe" << "Abcdefg1" << "Abcdefg1" << "jd" << OptionalText();
    }
    void userError()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, logon);
        // The four texts are filled in by position and share one type, so a swapped pair would
        // still compile. In the second braces, 7 is the minimum length and true asks for the
        // character mix.
        QTEST(AdScreenRules::userError({lastName, password, confirmation, logon}, {7, true}), "message");
    }

    // The dialog's wording differs from the screen's; AD LDS has 4 characters and no mix.
    void passwordDialogTexts()
    {
        using W = AdScreenRules::Wording;
        // This text ends in "or digit ", while the error checked below ends in "and digit "; the
        // two strings are separate and must not be merged.
        QCOMPARE(AdScreenRules::passwordDialogInformation({7, true}),
                 QStringLiteral("Password must be atleast 7 characters long\nPasswords must have a mix of character types "
                                "from uppercase, lowercase or digit "));
        // Without the mix rule the length line is left alone, with its line break.
        QCOMPARE(AdScreenRules::passwordDialogInformation({4, false}),
                 QStringLiteral("Password must be atleast 4 characters long\n"));
        QCOMPARE(AdScreenRules::passwordError("abc", "", {7, true}, W::PasswordDialog),
                 OptionalText("Password must be atleast7 character long\nPasswords must have a mix of character types "
                              "from uppercase, lowercase and digit "));
        // The missing password is reported first, although the two fields also differ.
        QCOMPARE(AdScreenRules::passwordError("", "abcd", {4, false}, W::PasswordDialog),
                 OptionalText("Please enter password"));
        // Four characters satisfy a minimum of 4, so the bound is inclusive; small letters alone
        // pass because the mix rule is off.
        QCOMPARE(AdScreenRules::passwordError("abcd", "abcd", {4, false}, W::PasswordDialog), OptionalText());
        // A minimum of 0 takes any password that mixes.
        QCOMPARE(AdScreenRules::passwordError("aB1", "aB1", {0, true}, W::PasswordDialog), OptionalText());
    }

    void userAccountControl_data()
    {
        QTest::addColumn<bool>("neverExpires");
        QTest::addColumn<bool>("cannotChange");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("adam");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << false << false << false << false << 512;
        // 512 marks a normal account, 65536 a password that never expires and 2 a disabled
        // account: 512 + 65536 + 2 = 66050.
        QTest::newRow("never expires, disabled") << true << false << true << false << 66050;
        // The flag for a password the user cannot change adds 64: 512 + 64 = 576.
        QTest::newRow("cannot change") << false << true << false << false << 576;
        // On AD LDS the same choice adds nothing and the value stays 512.
        QTest::newRow("cannot change on AD LDS") << false << true << false << true << 512;
    }
    void userAccountControl()
    {
        QFETCH(bool, neverExpires);
        QFETCH(bool, cannotChange);
        QFETCH(bool, disabled);
        QFETCH(bool, adam);
        QTEST(AdScreenRules::userAccountControl({neverExpires, cannotChange, disabled}, adam), "value");
    }

    void groupType_data()
    {
        QTest::addColumn<bool>("security");
        QTest::addColumn<bool>("global");
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("universal");
        QTest::addColumn<int>("value");
        // The security flag is the top bit of a signed 32-bit number, which makes the value
        // negative: -2147483648 + 2 = -2147483646. Domain local adds 4 and universal adds 8
        // instead of 2.
        QTest::newRow("global security") << true << true << false << false << -2147483646;
        QTest::newRow("domain local security") << true << false << true << false << -2147483644;
        QTest::newRow("universal security") << true << false << false << true << -2147483640;
        // A distribution group lacks the top bit, so the bare scope value remains.
        QTest::newRow("global distribution") << false << true << false << false << 2;
        QTest::newRow("universal distribution") << false << false << false << true << 8;
    }
    void groupType()
    {
        QFETCH(bool, security);
        QFETCH(bool, global);
        QFETCH(bool, local);
        QFETCH(bool, universal);
        AdScreenRules::GroupScope scope;
        scope.security = security;
        scope.global = global;
        scope.local = local;
        scope.universal = universal;
        // QTEST needs the very type of the column, hence the conversion to int.
        QTEST(int(AdScreenRules::groupType(scope)), "value");
    }

    void suffixesAndPrefix()
    {
        const QStringList suffixes = AdScreenRules::logonSuffixes(
            {"DC=x,DC=y,DC=z", "DC=DomainDnsZones,DC=x,DC=y", "DC=Samba,DC=Example,DC=Test"});
        // There is one suffix per naming context, in the same order. The DNS zone partition gives
        // an empty text instead of being dropped, so indexes still match the input; names are put
        // in lower case.
        QCOMPARE(suffixes, QStringList({"@x.y.z", "", "@samba.example.test"}));
        // The prefix is the first label of the suffix in capitals plus one backslash, which the
        // literal writes as two.
        QCOMPARE(AdScreenRules::preWindowsPrefix("@x.y.z"), QStringLiteral("X\\"));
        QCOMPARE(AdScreenRules::principalName("jdoe", "@x.y.z"), QStringLiteral("jdoe@x.y.z"));
        // The two parts are simply joined and no "@" is put in, so a suffix must bring its own.
        QCOMPARE(AdScreenRules::principalName("jdoe", "example"), QStringLiteral("jdoeexample"));
        QCOMPARE(AdScreenRules::principalName("jdoe", ""), QStringLiteral("jdoe"));
    }

    void adAttributeLists()
    {
        // The list sizes are pinned: adding or removing a name in either list means changing the
        // number here as well.
        QCOMPARE(CheckForAdUserAttributes::userAttributes.size(), 45);
        QCOMPARE(CheckForAdUserAttributes::otherAttributes.size(), 8);
        const QList<OmbrelAttribute> user{
            OmbrelAttribute("objectClass", QString("user")), OmbrelAttribute("objectGUID", QString("{Binary Data}")),
            OmbrelAttribute("objectSid", QString("S-1-5-21")), OmbrelAttribute("whenCreated", QString("2024")),
            OmbrelAttribute("lastLogon", QString("0")), OmbrelAttribute("userAccountControl", QString("514")),
            OmbrelAttribute("member", QString("cn=g")), OmbrelAttribute("memberOf", QString("cn=g,o=x"))};
        // narrow() takes the test for one kind of entry as a function pointer and returns the
        // admitted rows in their old order.
        const auto kept = CheckForAdUserAttributes::narrow(user, &CheckForAdUserAttributes::checkUserAttributes);
        QStringList names;
        for (const OmbrelAttribute &row : kept)
            names.append(row.attribute);
        QCOMPARE(names, QStringList({"objectClass", "userAccountControl", "memberOf"}));
        // 514 is 512 + 2, a disabled normal account. The copied user row holds 512, so narrowing
        // can change a value as well as drop rows.
        QCOMPARE(kept.at(1).value, OptionalText("512"));
        // A group keeps its members.
        const auto group = CheckForAdUserAttributes::narrow(user, &CheckForAdUserAttributes::checkGroupAttributes);
        // One row more than for the user. The account value below is still 514, so the change to
        // 512 belongs to the user test and not to narrowing in general.
        QCOMPARE(group.size(), 4);
        QCOMPARE(group.at(1).value, OptionalText("514"));
        // Nothing admitted: every row stays.
        const QList<OmbrelAttribute> foreign{OmbrelAttribute("whenCreated", QString("x")),
                                             OmbrelAttribute("objectGUID", QString("y"))};
        // Because of this fallback, a result as long as the input does not prove that its rows
        // were admitted.
        QCOMPARE(CheckForAdUserAttributes::narrow(foreign, &CheckForAdUserAttributes::checkSharedFolderAttributes).size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_NewEntryRules)
#include "tst_NewEntryRules.moc"
