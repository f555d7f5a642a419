// test-labels: unit ldap gui
// Edited attribute-table rows become modification lists; applied to a real slapd, the entry
// reads back as the edit says, and a password written under a hash scheme binds.
#include "ScriptedInteraction.h"
#include "DirectoryTestBed.h"

#include "browser/OmbrelAttribute.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSchema.h"
#include "valueeditor/AttributeModifications.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/LdapModificationProgress.h"
#include "valueeditor/ui/ModificationRun.h"
#include "valueeditor/common/LdapSecurityConstants.h"
#include "valueeditor/common/Password.h"

#include <QtTest>

#include <algorithm>

#include <memory>

using namespace ombrel;
using browser::OmbrelAttribute;
using ldap::LDAPModification;
using test::SlapdFixture;
using valueeditor::AttributeModifications;
using valueeditor::ModificationRequest;
using valueeditor::ModificationTitles;

namespace {

const QString kAdmins = QStringLiteral("cn=admins,ou=Groups,dc=example,dc=com");
// Several tests write to this one entry and none restores it. After a full run its description,
// title, audio and userPassword are changed and its telephoneNumber is gone. A new test should
// pick an attribute the others leave alone, or set the starting value itself.
const QString kUser = QStringLiteral("uid=user05,ou=People,dc=example,dc=com");
// This entry is not part of the fixture's small tree; initTestCase appends it as LDIF, so its name
// here and the dn line there must stay the same.
const QString kDevice = QStringLiteral("cn=box,dc=example,dc=com");

// Builds a table row as a text editor leaves it, with no bytes set. The value distinguishes
// nullopt, where the attribute has no value, from an empty string; forEdit answers an old row of
// either kind with an ADD. The multiple flag says that the attribute holds further values, which
// decides between changing one value and replacing the attribute.
OmbrelAttribute row(const QString &name, const std::optional<QString> &value, bool multiple = false)
{
    OmbrelAttribute r(name, value);
    r.multiple = multiple;
    return r;
}

// Builds a row as a byte editor leaves it. Every such row carries the same placeholder text, so
// two rows with different bytes look equal to code that compares the text. The "same shown text,
// other bytes" case depends on that.
OmbrelAttribute byteRow(const QString &name, const QByteArray &bytes, bool multiple)
{
    OmbrelAttribute r(name, QStringLiteral("{Binary Data}"));
    r.binaryValue = bytes;
    r.multiple = multiple;
    return r;
}

// op:name=value,value (values as hex for bytes)
QStringList describe(const QList<LDAPModification> &mods, bool hex = false)
{
    // One line per modification, in list order, so a comparison also checks the order of
    // operations. The leading number is the operation code: 0 adds, 1 deletes and 2 replaces. A
    // modification without values ends at the equals sign, so "1:description=" means that the
    // whole attribute is deleted.
    QStringList out;
    for (const LDAPModification &m : mods) {
        // Hex suits values that are no readable text. fromUtf8 puts replacement characters in
        // place of invalid bytes, so two different byte values could come out as the same string.
        QStringList values;
        for (const QByteArray &v : m.getAttribute().getByteValueArray())
            values << (hex ? QString::fromLatin1(v.toHex()) : QString::fromUtf8(v));
        out << QString::number(m.getOp()) + QLatin1Char(':') + m.getAttribute().getName() + QLatin1Char('=')
                   + values.join(QLatin1Char(','));
    }
    return out;
}

} // namespace

// The tests work at three levels: some only compare the lists that forEdit, forAdd and forDelete
// build, some send those lists to slapd and read the entry back, and one goes through the
// program's progress window. Qt Test runs the slots in the order of declaration, and they share
// one server and one connection, so changes made by a slot are there for the later ones. A slot
// whose name ends in _data fills the table for the slot named without that ending, which then runs
// once per row.
class tst_TableModifications : public QObject
{
    Q_OBJECT
    SlapdFixture slapd;
    // The administrator's session, opened once in initTestCase and used for all reads and direct
    // writes. Password checks must not bind on it, because a bind changes the identity of the
    // connection and later writes would run as that user.
    std::shared_ptr<ldap::LDAPConnection> conn;
    // Set before the server starts and read by hashedPasswordWrittenThenBinds, which skips the
    // SHA-2 rows when it is false.
    bool sha2Module = false;

    // Reads only the named attribute from the server, so the result shows what was stored and not
    // what was sent. An attribute the entry does not have gives an empty list, which lets a test
    // compare a deleted attribute with QStringList().
    QStringList values(const QString &dn, const QString &attribute)
    {
        const ldap::LDAPEntry entry = conn->read(dn, {attribute});
        const ldap::LDAPAttribute *a = entry.getAttribute(attribute);
        return a ? a->getStringValueArray() : QStringList();
    }

    // The apply step the program plugs in: here the list goes straight to the server.
    valueeditor::ApplyModifications applier(QList<ModificationRequest> *seen)
    {
        // The returned function keeps the pointer, so the list must outlive it. A request is
        // recorded before it is sent and therefore stays in the list even if modify throws. An
        // empty list is recorded too but never reaches the server, which is how a test can see
        // that an edit changed nothing. Of the request's fields only dn and modifications are used
        // here.
        return [this, seen](const ModificationRequest &request) {
            seen->append(request);
            if (!request.modifications.isEmpty())
                conn->modify(request.dn, request.modifications);
        };
    }

    bool binds(const QString &dn, const QString &password)
    {
        // A connection of its own for each check leaves the administrator's session as it was.
        // Connecting happens outside the try block, so an unreachable server throws out of this
        // method and is not mistaken for a refused password.
        ldap::LDAPConnection c;
        c.connect(SlapdFixture::host(), slapd.port());
        try {
            c.bind(3, dn, password.toUtf8());
            return true;
        } catch (const ldap::LDAPException &) {
            return false;
        }
    }

private Q_SLOTS:
    // Runs once before the other slots. The options must be complete before start, since the
    // server gets its data, schema and modules from them. A QSKIP here skips the whole test class,
    // so a machine on which slapd cannot start reports a skip and not a row of failures.
    void initTestCase()
    {
        SlapdFixture::Options options;
        // The double colon marks base64 values in LDIF, which is how raw bytes get into the entry.
        // The blank line at the end closes the record. blobHolder is an auxiliary class, so it can
        // stand beside the structural class device and allow blob on this entry.
        options.data = SlapdFixture::smallTree()
                       + "dn: cn=box,dc=example,dc=com\nobjectClass: device\nobjectClass: blobHolder\ncn: box\n"
                         "blob:: AAECAw==\nblob:: /v8=\n\n";
        // A multi-valued binary attribute that the server can match value by value.
        options.extraSchema = "attributetype ( 1.3.6.1.4.1.55555.1.1 NAME 'blob' EQUALITY octetStringMatch\n"
                              "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
                              "objectclass ( 1.3.6.1.4.1.55555.2.1 NAME 'blobHolder' SUP top AUXILIARY MAY blob )\n";
        // The SHA-2 password schemes come from a module when the server has it.
        sha2Module = QFile::exists(QStringLiteral("/usr/lib/ldap/pw-sha2.so"));
        // The module is loaded only when its file exists, because a configuration that names an
        // absent module would keep slapd from starting and take every other test with it.
        if (sha2Module)
            options.extraGlobalConfig = "moduleload pw-sha2\n";
        QString error;
        if (!slapd.start(options, &error))
            QSKIP(qPrintable(error));
        conn = ombrel::test::administratorSession(slapd);
    }

    void editsBecomeModifications_data()
    {
        QTest::addColumn<OmbrelAttribute>("oldRow");
        QTest::addColumn<OmbrelAttribute>("newRow");
        QTest::addColumn<bool>("byteEditor");
        QTest::addColumn<QStringList>("expected");
        // With several values only the edited one may change, so the old value is deleted by name
        // and the new one added. A REPLACE with b alone would also remove all the other members.
        QTest::newRow("one of several values") << row("member", "a", true) << row("member", "b", true) << false
                                               << QStringList{"1:member=a", "0:member=b"};
        // With a single value one REPLACE is enough, and the old value is not sent.
        QTest::newRow("the only value") << row("description", "a") << row("description", "b") << false
                                        << QStringList{"2:description=b"};
        QTest::newRow("empty row") << row("telephoneNumber", QString()) << row("telephoneNumber", "+1 555")
                                   << false << QStringList{"0:telephoneNumber=+1 555"};
        QTest::newRow("absent value") << row("telephoneNumber", std::nullopt) << row("telephoneNumber", "1")
                                      << false << QStringList{"0:telephoneNumber=1"};
        QTest::newRow("same text") << row("description", "a") << row("description", "a") << false << QStringList();
        // A new row without a value yields no modification at all; an edit never turns into a
        // deletion, which goes through forDelete.
        QTest::newRow("no new value") << row("description", "a") << row("description", std::nullopt) << false
                                      << QStringList();
        // Byte editors send the bytes, never the shown text.
        QTest::newRow("bytes") << byteRow("audio", "\x01", true) << byteRow("audio", "\x02", true) << true
                               << QStringList{"1:audio=\x01", "0:audio=\x02"};
        // The placeholder text is equal in both rows, yet a REPLACE is expected, so for a byte
        // editor the comparison has to use the bytes. The next case is the reverse: the text
        // differs, but the new row has no bytes, and nothing is sent.
        QTest::newRow("same shown text, other bytes")
            << byteRow("audio", "\x01", false) << byteRow("audio", "\x02", false) << true << QStringList{"2:audio=\x02"};
        QTest::newRow("byte editor without bytes") << byteRow("audio", "\x01", false) << row("audio", "x") << true
                                                   << QStringList();
    }
    void editsBecomeModifications()
    {
        QFETCH(OmbrelAttribute, oldRow);
        QFETCH(OmbrelAttribute, newRow);
        QFETCH(bool, byteEditor);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(AttributeModifications::forEdit(oldRow, newRow, byteEditor)), expected);
    }

    void byteEditorNames()
    {
        for (const char *name : {"Password Editor", "Certificate Editor", "AD GUID Editor", "AD SID Editor",
                                 "File/Hex Dialog", "Image Editor", "Boolean Editor"})
            QVERIFY2(AttributeModifications::isByteEditor(QString::fromLatin1(name)), name);
        // An editor that works on text must answer false, or forEdit would look for bytes in its
        // rows, find none and drop the edit.
        QVERIFY(!AttributeModifications::isByteEditor(QStringLiteral("DN Editor")));
        QCOMPARE(ModificationTitles::modifying().title, QStringLiteral("Modifying Attribute"));
        QCOMPARE(ModificationTitles::modifying().message, QStringLiteral("Modifying Attribute, please wait...."));
        QCOMPARE(ModificationTitles::modifying().errorTitle, QStringLiteral("Error occured while modifying attribute(s)"));
        QCOMPARE(ModificationTitles::deleting().title, QStringLiteral("Deleting Attribute(s)"));
        QCOMPARE(ModificationTitles::deleting().message, QStringLiteral("Deleting Attribute(s), please wait...."));
        QCOMPARE(ModificationTitles::deleting().errorTitle, QStringLiteral("Error occured while deleting attribute(s)"));
    }

    // Deleting selected rows: new rows stay local, object classes go to their dialog, GUIDs
    // and files go by their bytes.
    void deletePlan()
    {
        // An unsaved row exists only in the table, so the plan must give its index and no
        // modification; the server has no such value to delete. Here it is row 0.
        OmbrelAttribute unsaved = row("description", "draft", true);
        unsaved.newValue = true;
        // Traced through the plan: row 0 is table-only, rows 1 and 5 are object classes, and rows
        // 2, 3 and 4 become modifications in that order. Row 5 spells the attribute in lower case
        // and must still be recognised, since LDAP attribute names ignore case.
        const QList<OmbrelAttribute> rows = {unsaved,
                                             row("objectClass", "device", true),
                                             byteRow("objectGUID", QByteArray::fromHex("00112233"), true),
                                             row("member", "cn=x", true),
                                             row("description", "only"),
                                             row("objectclass", "extensibleObject", true)};
        const valueeditor::DeletePlan plan = AttributeModifications::forDelete(
            rows, {.isByteEditorRow = [](const OmbrelAttribute &r) { return r.attribute == QLatin1String("objectGUID"); },
                   .valuesWithoutEquality = {}});
        QCOMPARE(plan.tableOnlyRows, QList<int>{0});
        QCOMPARE(plan.objectClassesToRemove, QStringList({"device", "extensibleObject"}));
        // Rows marked as multiple name the value to delete, the GUID by its bytes and the member
        // by its text. The single-valued description is deleted without naming a value, which
        // removes the attribute whole.
        QCOMPARE(describe(plan.modifications, true),
                 QStringList({"1:objectGUID=00112233", "1:member=" + QString::fromLatin1(QByteArray("cn=x").toHex()),
                              "1:description="}));
    }

    void editsAppliedToTheServer()
    {
        QList<ModificationRequest> seen;
        const auto apply = applier(&seen);
        // Takes an edit through the same two steps each time: forEdit builds the list and the
        // applier records and sends it. The last request can then be examined through seen.last().
        auto send = [&](const QString &dn, const OmbrelAttribute &oldRow, const OmbrelAttribute &newRow) {
            apply({.dn = dn,
                   .modifications = AttributeModifications::forEdit(oldRow, newRow, false),
                   .titles = ModificationTitles::modifying(),
                   .newRow = newRow,
                   .verify = true});
        };
        const QString old = QStringLiteral("uid=user02,ou=People,dc=example,dc=com");
        const QString replacement = QStringLiteral("uid=user09,ou=People,dc=example,dc=com");
        send(kAdmins, row("member", old, true), row("member", replacement, true));
        QCOMPARE(seen.last().modifications.size(), 2);
        QStringList members = values(kAdmins, QStringLiteral("member"));
        // A directory does not promise any order for the values of an attribute, so they are
        // sorted before the comparison.
        members.sort();
        QCOMPARE(members, QStringList({"uid=user01,ou=People,dc=example,dc=com", replacement}));

        // The first edit starts from no value and adds, the second starts from "first" and
        // replaces. The second relies on the first having been stored.
        send(kUser, row("description", std::nullopt), row("description", "first"));
        send(kUser, row("description", "first"), row("description", "second"));
        QCOMPARE(seen.last().modifications.first().getOp(), LDAPModification::REPLACE);
        QCOMPARE(values(kUser, QStringLiteral("description")), QStringList{"second"});

        send(kUser, row("description", "second"), row("description", "second"));
        QVERIFY(seen.last().modifications.isEmpty());
    }

    // The table's delete: a value of several, a single-valued attribute, an unsaved row; and
    // a selection with an object class waits for the object-class step.
    void deleteAttributeOnTheServer()
    {
        QList<ModificationRequest> seen;
        QList<int> removed;
        QList<QStringList> classes;
        // The three steps stand for what the surrounding program does, and each only records its
        // call or, for apply, also writes to the server. The lambdas capture the lists by
        // reference, so the lists are declared before them.
        const valueeditor::ui::DeleteRowsSteps steps{
            .apply = applier(&seen),
            .removeFromTable = [&](int i) { removed << i; },
            .removeObjectClasses = [&](const QStringList &c, const QList<LDAPModification> &) { classes << c; }};
        OmbrelAttribute unsaved = row("mail", "new@example.com", true);
        unsaved.newValue = true;
        const QString group = QStringLiteral("cn=users,ou=Groups,dc=example,dc=com");
        valueeditor::ui::deleteAttribute(nullptr, group,
                                         {row("member", "uid=user03,ou=People,dc=example,dc=com", true), unsaved},
                                         {}, steps);
        // The index refers to the rows passed in, where the unsaved mail row is second. It leaves
        // the table only, so a single request reaches the server for the two selected rows, and
        // the group goes from three members to two.
        QCOMPARE(removed, QList<int>{1});
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.last().titles.title, QStringLiteral("Deleting Attribute(s)"));
        QCOMPARE(values(group, QStringLiteral("member")).size(), 2);
        valueeditor::ui::deleteAttribute(nullptr, kUser, {row("telephoneNumber", "+1 555 0105")}, {}, steps);
        QCOMPARE(values(kUser, QStringLiteral("telephoneNumber")), QStringList());
        valueeditor::ui::deleteAttribute(nullptr, kUser, {row("objectClass", "inetOrgPerson", true), row("mail", "x", true)},
                                         {}, steps);
        // The selection holds an object class, so the class step is called with the class names
        // and the modifications, and apply is not called for the mail row either. The count of
        // requests therefore stays at the two made by the earlier calls.
        QCOMPARE(classes, QList<QStringList>{{"inetOrgPerson"}});
        QCOMPARE(seen.size(), 2);
    }

    void byteValueDeletedByItsBytes()
    {
        // Each row counts as a byte row here, so the DELETE carries the raw bytes. Had it carried
        // the placeholder text, the server would have found no such value and the other one would
        // not be left alone.
        const valueeditor::DeletePlan plan = AttributeModifications::forDelete(
            {byteRow("blob", QByteArray::fromHex("00010203"), true)},
            {.isByteEditorRow = [](const OmbrelAttribute &) { return true; }, .valuesWithoutEquality = {}});
        conn->modify(kDevice, plan.modifications);
        const ldap::LDAPEntry entry = conn->read(kDevice, {QStringLiteral("blob")});
        QCOMPARE(entry.getAttribute(QStringLiteral("blob"))->getByteValueArray(),
                 QList<QByteArray>{QByteArray::fromHex("feff")});
    }

    // The server cannot find one value of an attribute its schema gives no equality rule
    // (audio, jpegPhoto) for a DELETE; one REPLACE with the whole new list changes or removes it.
    void valuesWithoutEqualityRule()
    {
        const auto schema = ldap::LDAPSchema::fetchSchema(*conn, ldap::LDAPSchema::getSchemaDN(*conn));
        QVERIFY(schema);
        QVERIFY(AttributeModifications::lacksEqualityRule(*schema, QStringLiteral("audio")));
        // The option after the semicolon is not part of the attribute's name in the schema, so it
        // has to be set aside before the lookup.
        QVERIFY(AttributeModifications::lacksEqualityRule(*schema, QStringLiteral("jpegPhoto;binary")));
        // cn has its rule from its superior, name.
        QVERIFY(!AttributeModifications::lacksEqualityRule(*schema, QStringLiteral("cn")));
        QVERIFY(!AttributeModifications::lacksEqualityRule(*schema, QStringLiteral("blob")));
        // An attribute the schema does not know counts as having a rule, so it takes the ordinary
        // path of deleting and adding single values.
        QVERIFY(!AttributeModifications::lacksEqualityRule(*schema, QStringLiteral("noSuchAttribute")));

        const QByteArray a = QByteArray::fromHex("00ff01"), b = QByteArray::fromHex("02fe"), c = QByteArray::fromHex("0303");
        // Reads the current values afresh at each call. They are sorted because the server's order
        // is not fixed, which makes both the comparisons and the REPLACE lists built from them
        // predictable.
        const auto audio = [this] {
            const ldap::LDAPEntry entry = conn->read(kUser, {QStringLiteral("audio")});
            const ldap::LDAPAttribute *values = entry.getAttribute(QStringLiteral("audio"));
            QList<QByteArray> list = values ? values->getByteValueArray() : QList<QByteArray>();
            std::sort(list.begin(), list.end());
            return list;
        };
        conn->modify(kUser, {LDAPModification(LDAPModification::ADD, ldap::LDAPAttribute(QStringLiteral("audio"), {a, b}))});
        // The last argument gives all values now stored. The edit puts c in the place of a and
        // keeps b, so {a, b} becomes one REPLACE with 0303 and 02fe. Leaving b out of that list
        // would delete it.
        const QList<LDAPModification> edit =
            AttributeModifications::forEdit(byteRow("audio", a, true), byteRow("audio", c, true), true, QList{a, b});
        QCOMPARE(describe(edit, true), QStringList{"2:audio=0303,02fe"});
        conn->modify(kUser, edit);
        QCOMPARE(audio(), (QList<QByteArray>{b, c}));

        const valueeditor::ValueFacts facts{
            .isByteEditorRow = [](const OmbrelAttribute &) { return true; },
            .valuesWithoutEquality = [&](const QString &) { return std::optional(audio()); }};
        // forDelete asks the facts for the stored values, here 02fe and 0303, takes out the
        // selected 02fe and replaces the attribute with what remains. The callback reads the
        // server, so each plan must be made after the previous one has been applied.
        const valueeditor::DeletePlan plan = AttributeModifications::forDelete({byteRow("audio", b, true)}, facts);
        QCOMPARE(describe(plan.modifications, true), QStringList{"2:audio=0303"});
        conn->modify(kUser, plan.modifications);
        QCOMPARE(audio(), QList<QByteArray>{c});
        // With no value left the attribute goes whole.
        QCOMPARE(describe(AttributeModifications::forDelete({byteRow("audio", c, true)}, facts).modifications, true),
                 QStringList{"1:audio="});
    }

    // The program's apply step: the entry operations' modification run in its window; a
    // refused request is reported under the error title and the caller is told.
    void progressWindowApplies()
    {
        auto interaction = test::ScriptedInteraction::install();
        QList<QString> refreshed;
        QList<QString> failed;
        QObject context;
        const auto apply = valueeditor::ui::modificationApplier(
            nullptr, progressmonitor::EntryOperationTarget::forLog(conn, nullptr), &context,
            [&](const ModificationRequest &r) { refreshed << r.dn; }, [&](const ModificationRequest &r) { failed << r.dn; });
        apply({.dn = kUser,
               .modifications = AttributeModifications::forEdit(row("title", std::nullopt), row("title", "Boss"), false),
               .titles = ModificationTitles::modifying(),
               .newRow = std::nullopt,
               .verify = true});
        // The window does its work while the event loop runs, so the result is awaited with
        // QTRY_COMPARE. A plain comparison straight after apply could look too early.
        QTRY_COMPARE(refreshed, QList<QString>{kUser});
        QCOMPARE(values(kUser, QStringLiteral("title")), QStringList{"Boss"});
        const QString missing = QStringLiteral("uid=nobody,ou=People,dc=example,dc=com");
        apply({.dn = missing,
               .modifications = AttributeModifications::forAdd(row("title", "x"), false),
               .titles = ModificationTitles::modifying(),
               .newRow = std::nullopt,
               .verify = true});
        QTRY_COMPARE(failed, QList<QString>{missing});
        // The refused request must not count as a success: the list of refreshed entries still
        // holds only the first one.
        QCOMPARE(refreshed.size(), 1);
        QTRY_COMPARE(interaction->notes().size(), 1);
        QCOMPARE(interaction->notes().first().title, QStringLiteral("Error occured while modifying attribute(s)"));
        test::ScriptedInteraction::uninstall();
    }

    // Password values written from the editors never reach a log in clear.
    void passwordValuesMaskedInTheLog()
    {
        // The list holds a REPLACE of the password followed by an ADD of the description, so both
        // the masking and its absence are checked. The mask has eight stars for the seven
        // characters of "{ssha}x", so here it does not give away the length.
        const QList<LDAPModification> mods =
            AttributeModifications::forEdit(byteRow("userPassword", "old", false), byteRow("userPassword", "{ssha}x", false), true)
            + AttributeModifications::forAdd(row("description", "shown"), false);
        QCOMPARE(progressmonitor::LdapModificationProgress::logText(mods.at(0), kUser),
                 QStringLiteral("Replaced : Attribute 'userPassword', value '********' of Entry ") + kUser);
        QCOMPARE(progressmonitor::LdapModificationProgress::logText(mods.at(1), kUser),
                 QStringLiteral("Added : Attribute 'description', value 'shown' to Entry ") + kUser);
    }

    // Bytes that are no text (an image, a value with control characters, bytes that are not
    // UTF-8) reach the log as the table shows them; text, non-ASCII letters included, as it is.
    void binaryValuesInTheLog_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("JPEG") << "jpegPhoto" << QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffd9")
                              << "{Binary Data}";
        // The length is passed because the constructor without it stops at the first NUL and would
        // keep only "ab".
        QTest::newRow("NUL inside") << "audio" << QByteArray("ab\0cd", 5) << "{Binary Data}";
        // The byte e9 opens a three-byte sequence in UTF-8 and nothing follows it, so the value
        // cannot be decoded. In the next row c3 bc is a complete two-byte letter.
        QTest::newRow("not UTF-8") << "audio" << QByteArray("caf\xe9") << "{Binary Data}";
        QTest::newRow("UTF-8 text") << "description" << QByteArray("M\xc3\xbcller") << QString::fromUtf8("M\xc3\xbcller");
    }
    void binaryValuesInTheLog()
    {
        QFETCH(QString, attribute);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // Every row goes through as coming from a byte editor, the readable one included, so it is
        // the content of the bytes that decides whether the log shows the text or the placeholder.
        const QList<LDAPModification> mods = AttributeModifications::forAdd(byteRow(attribute, bytes, false), true);
        QCOMPARE(mods.size(), 1);
        QCOMPARE(progressmonitor::LdapModificationProgress::logText(mods.at(0), kUser),
                 "Added : Attribute '" + attribute + "', value '" + shown + "' to Entry " + kUser);
    }

    void hashedPasswordWrittenThenBinds_data()
    {
        QTest::addColumn<QString>("constant");
        QTest::addColumn<bool>("needsModule");
        QTest::addColumn<QString>("fresh");
        QTest::newRow("SSHA") << "HASH_METHOD_SSHA" << false << "n3w-SSHA";
        QTest::newRow("SHA") << "HASH_METHOD_SHA" << false << "n3w-SHA";
        QTest::newRow("SMD5") << "HASH_METHOD_SMD5" << false << "n3w-SMD5";
        QTest::newRow("CRYPT") << "HASH_METHOD_CRYPT" << false << "n3w-CRYPT";
        // The server's crypt(3) keys DES from the UTF-8 bytes of what the user types.
        QTest::newRow("CRYPT, characters beyond ASCII") << "HASH_METHOD_CRYPT" << false << "Päss-wört€9";
        QTest::newRow("SSHA-512") << "HASH_METHOD_SSHA512" << true << "n3w-SSHA512";
        QTest::newRow("SHA-256") << "HASH_METHOD_SHA256" << true << "n3w-SHA256";
    }
    void hashedPasswordWrittenThenBinds()
    {
        QFETCH(QString, constant);
        QFETCH(bool, needsModule);
        QFETCH(QString, fresh);
        if (needsModule && !sha2Module)
            QSKIP("this slapd has no pw-sha2 module");
        const valueeditor::common::Password password(valueeditor::common::LdapSecurityConstants::valueOf(constant), fresh);
        // After the first row has run, the stored password is no longer password05. That does no
        // harm: the attribute is single-valued here, so forEdit makes a REPLACE, which does not
        // need the old value to match.
        OmbrelAttribute oldRow = byteRow("userPassword", "password05", false);
        OmbrelAttribute newRow = byteRow("userPassword", password.toBytes(), false);
        QList<ModificationRequest> seen;
        applier(&seen)({.dn = kUser,
                        .modifications = AttributeModifications::forEdit(oldRow, newRow, true),
                        .titles = ModificationTitles::modifying(),
                        .newRow = newRow,
                        .verify = true});
        QCOMPARE(seen.last().modifications.size(), 1);
        // The bind proves that the server can check the stored hash. The second attempt, with the
        // letters in upper case, guards against a value that would let any password in.
        QVERIFY(binds(kUser, fresh));
        QVERIFY(!binds(kUser, fresh.toUpper()));
    }
};

QTEST_MAIN(tst_TableModifications)
#include "tst_TableModifications.moc"
