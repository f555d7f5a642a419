// test-labels: unit
// The value-editor maps of the settings: built-in rows, the start-up upgrade of maps written
// by earlier releases, "Restore Defaults", look-ups by attribute and by syntax, and the
// look-up through a connection's schema that the value conversions use.
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPSchema.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "util/DateConverter.h"
#include "util/ValueEditorNames.h"
#include "SettingsHome.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using ombrel::ldap::LDAPAttribute;
using ombrel::ldap::LDAPEntry;
using ombrel::ldap::LDAPSchema;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::SchemaSingleton;
using ombrel::singletons::ValueEditorLookup;
using ombrel::util::tableeditor::EditorDescription;
using Store = ReadWriteFileSingleton;

namespace {

QString attributeEditor(const QString &key)
{
    const auto &map = Store::preferences().attributeEditors;
    return map.contains(key) ? map.value(key).getValueEditors() : QStringLiteral("<none>");
}

// Same as attributeEditor, for the map keyed by syntax OID. These keys can carry a suffix, as in
// "...7.999", and are compared whole.
QString syntaxEditor(const QString &key)
{
    const auto &map = Store::preferences().syntaxEditors;
    return map.contains(key) ? map.value(key).getValueEditors() : QStringLiteral("<none>");
}

// Writes the settings and starts the store again from the file, as the next run does.
void restart()
{
    // The order matters: the maps are saved first, the reset then drops them from memory, and
    // instance() loads the file and runs the start-up upgrade. References into the old maps should
    // not be used after this, so the tests ask the store again.
    Store::serializePreferences();
    Store::resetForTesting();
    Store::instance();
}

// Builds a schema the way one is read from a server: from an entry with "attributeTypes" values,
// one definition per string. The entry has no object classes, since the look-ups tested here need
// only attributes and their syntaxes.
std::shared_ptr<SchemaSingleton> schemaOf(const QStringList &attributeTypes)
{
    LDAPEntry entry(QStringLiteral("cn=Subschema"));
    QList<QByteArray> values;
    for (const QString &t : attributeTypes)
        values << t.toUtf8();
    entry.addAttribute(LDAPAttribute(QStringLiteral("attributeTypes"), values));
    auto cache = std::make_shared<SchemaSingleton>(LDAPSchema::fromEntry(entry));
    cache->createObjectClassList();
    return cache;
}

} // namespace

// The maps, their mutex and the registered look-up are shared by the whole process. Each test
// therefore gets renewed settings, and tests that change rows work directly on the live maps
// through Store::preferences().
class tst_ValueEditorMaps : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHomePerTest settings;

private Q_SLOTS:
    void init() { settings.renew(); }
    void cleanup()
    {
        // Takes away the look-up that some tests register with ValueEditorLookup::install. Left in
        // place, it would answer in later tests and keep its captured schema alive.
        ombrel::util::ValueEditorNames::setResolver({});
        settings.release();
    }

    // The built-in maps pinned whole (every row: key, description, key as shown, editor,
    // whether user-added), and the list of editor names: any change shows here. On a
    // mismatch the listing is printed.
    void builtInMapsArePinned()
    {
        // One line per row, with the fields separated by tabs. The lines are sorted because the
        // iteration order of a QHash is not fixed; without that the digest could differ from run
        // to run with the same rows.
        const auto rowsOf = [](const QHash<QString, EditorDescription> &map) {
            QStringList lines;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                lines << QStringList{it.key(), it->getDescription(), it->getSyntax(), it->getValueEditors(),
                                     it->isCustom() ? QStringLiteral("custom") : QStringLiteral("built-in")}
                             .join(QLatin1Char('\t'));
            lines.sort();
            return lines.join(QLatin1Char('\n'));
        };
        // The names of the editors are joined in their own order, unsorted, so moving an editor
        // within the list changes the digest just as adding one does.
        const QString text = QStringLiteral("attributes\n") + rowsOf(Store::preferences().attributeEditors)
                             + QStringLiteral("\nsyntaxes\n") + rowsOf(Store::preferences().syntaxEditors)
                             + QStringLiteral("\neditors\n") + Store::valueEditors.join(QLatin1Char('\n'));
        const QString digest = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
        const QString pinned = QStringLiteral("4b5b49ab6caa96c30e0eb6d29e7ba567f4e88d4bfd3b6d64dc3d4c776d6f3e4a");
        // The listing has to be printed before the comparison, because a failing QCOMPARE leaves
        // the function. The digest alone would not show which row changed.
        if (digest != pinned)
            qInfo().noquote() << text;
        QCOMPARE(digest, pinned);
    }

    void aNewRecordAfterTheFirstStart()
    {
        // 34 built-in rows and 5 from the upgrade make 39 attributes; 66 and 5 make 71 syntaxes.
        // The smaller numbers are checked in restoreDefaultsLeavesTheBuiltInRows, so a new
        // built-in row changes both tests.
        QCOMPARE(Store::preferences().attributeEditors.size(), 39);
        QCOMPARE(Store::preferences().syntaxEditors.size(), 71);
        // The rows the upgrade step adds to the built-in ones.
        QCOMPARE(attributeEditor(QStringLiteral("memberurl")), QStringLiteral("DN Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("guid")), QStringLiteral("AD GUID Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("lastlogoff")), QStringLiteral("AD Time Editor"));
        QCOMPARE(syntaxEditor(QStringLiteral("2.16.840.1.113730.3.1.573")), QStringLiteral("Integer Editor"));
        QCOMPARE(syntaxEditor(QStringLiteral("2.5.18.4")), QStringLiteral("DN Editor"));
        QCOMPARE(syntaxEditor(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7.999")), QStringLiteral("Boolean Editor"));
        // Key fields as the rows show them.
        const auto time = Store::preferences().syntaxEditors.value(QStringLiteral("1.2.840.113556.1.4.906"));
        // The key of a row and the syntax it shows can differ: this row is stored under
        // "1.2.840.113556.1.4.906" but shows another OID. Code that looks for a row must use the
        // key and not getSyntax().
        QCOMPARE(time.getDescription(), QStringLiteral("Microsoft OID for Time"));
        QCOMPARE(time.getSyntax(), QStringLiteral("1.3.6.1.4.1.1466.115.121.1.24"));
        // Attribute keys are lower case while getSyntax() keeps the spelling for display, as
        // "unknowntype" and "unknownType" show here.
        const auto text = Store::preferences().attributeEditors.value(QStringLiteral("unknowntype"));
        QCOMPARE(text.getDescription(), QStringLiteral("Text"));
        QCOMPARE(text.getSyntax(), QStringLiteral("unknownType"));
        QVERIFY(!text.isCustom());
        QCOMPARE(Store::preferences().attributeEditors.value(QStringLiteral("lastlogon")).getSyntax(),
                 QStringLiteral("lastLogon"));
        QCOMPARE(Store::valueEditors.size(), 22);
        // Checks a position as well as the total, so that a change in the order of the list is
        // noticed.
        QCOMPARE(Store::valueEditors.at(8), QStringLiteral("AD Time Editor"));
    }

    void lookUpByAttributeThenSyntax_data()
    {
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        const QString dn = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.12");
        const QString directoryString = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.15");
        QTest::newRow("syntax row") << dn << "manager" << "DN Editor";
        // The attribute name is folded to lower case before the look-up, so "MEMBER" finds the row
        // "member". The text syntax passed with it would have given "Text Editor".
        QTest::newRow("attribute row, any case") << directoryString << "MEMBER" << "DN Editor";
        // Both maps have a match here: the syntax alone would give "DN Editor". The attribute's
        // row is the more specific one and decides.
        QTest::newRow("attribute row wins") << dn << "objectSid" << "AD SID Editor";
        // The syntax is compared as a whole string. With "{64}" at its end it equals no key, so
        // the answer is empty; the bound is not cut off, and this call has no fallback to a text
        // editor.
        QTest::newRow("length bound matches nothing") << directoryString + "{64}" << "displayName" << "";
        QTest::newRow("without it") << directoryString << "displayName" << "Text Editor";
        // A null attribute name ends the look-up with an empty answer, even though the syntax
        // passed with it has a row.
        QTest::newRow("absent attribute") << dn << QString() << "";
        QTest::newRow("unknown type") << QString() << "unknownType" << "Text Editor";
        QTest::newRow("AD time syntax") << "1.2.840.113556.1.4.906" << "pwdLastSet" << "AD Time Editor";
        QTest::newRow("generalized time") << "1.3.6.1.4.1.1466.115.121.1.24" << "whenCreated" << "Generalized Time Editor";
        // "x" has no row of its own, so the syntax decides. Its key is the Boolean syntax's OID
        // with ".99911" added, and it must not be confused with the ".999" row.
        QTest::newRow("password syntax") << "1.3.6.1.4.1.1466.115.121.1.7.99911" << "x" << "Password Text Editor";
        // The option is not stripped: "userCertificate;binary" is found under a key that contains
        // ";binary", a row separate from plain "usercertificate".
        QTest::newRow("option kept in the key") << QString() << "userCertificate;binary" << "Certificate Editor";
        QTest::newRow("Unix time") << QString() << "sambaPwdLastSet" << "Unix Time Editor";
    }
    void lookUpByAttributeThenSyntax()
    {
        QFETCH(QString, syntax);
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        QCOMPARE(Store::getValueEditor(syntax, attribute), editor);
    }

    void restoreDefaultsLeavesTheBuiltInRows()
    {
        // A row of the user's own, marked as custom, which the restore has to remove along with
        // any changes to built-in rows.
        Store::preferences().attributeEditors.insert(QStringLiteral("mine"),
                                                     EditorDescription(QStringLiteral("mine"), QStringLiteral("mine"),
                                                                       QStringLiteral("Integer Editor"), true));
        Store::restoreDefaultValueEditors();
        QCOMPARE(Store::preferences().attributeEditors.size(), 34);
        QCOMPARE(Store::preferences().syntaxEditors.size(), 66);
        QCOMPARE(attributeEditor(QStringLiteral("mine")), QStringLiteral("<none>"));
        // "member" is one of the rows that the upgrade adds, not a built-in one, so it is gone
        // until the next start. That accounts for 34 rows here against 39 after a start.
        QCOMPARE(attributeEditor(QStringLiteral("member")), QStringLiteral("<none>"));
        // The next start adds the upgrade rows again.
        restart();
        QCOMPARE(Store::preferences().attributeEditors.size(), 39);
        QCOMPARE(Store::preferences().syntaxEditors.size(), 71);
    }

    // A worker reading the maps while Restore Defaults runs never finds them empty (the
    // clear and the refill are one hold of the lock).
    void restoreDefaultsIsNeverSeenHalfDone()
    {
        std::atomic<bool> stop{false};
        std::atomic<int> emptySeen{0};
        std::atomic<int> reads{0};
        const auto &p = Store::preferences();
        QThread *reader = QThread::create([&] {
            while (!stop.load()) {
                // The lock is taken anew for each look, so the restoring thread gets its turn in
                // between. The reader checks both maps under one hold, as code outside the main
                // thread has to.
                QMutexLocker lock(&Store::editorMapsMutex());
                if (p.attributeEditors.isEmpty() || p.syntaxEditors.isEmpty())
                    ++emptySeen;
                ++reads;
            }
        });
        reader->start();
        // Waits until the reader has really looked once. Otherwise the 500 restores could be over
        // before the thread runs, and the test would pass without having tested anything.
        QTRY_VERIFY_WITH_TIMEOUT(reads.load() > 0, 30000);
        for (int i = 0; i < 500; ++i)
            Store::restoreDefaultValueEditors();
        // The flag ends the reader's loop and wait() lets it finish. Only then may the thread be
        // deleted, since destroying a running QThread aborts the program, and only then is
        // emptySeen final.
        stop = true;
        reader->wait();
        delete reader;
        QCOMPARE(emptySeen.load(), 0);
    }

    void theSyntaxMapIsFilledOnlyBelowTwoRows_data()
    {
        // "rows" is the number of syntax rows saved before the restart, "afterStart" the number
        // found after it. "dnSyntaxEditor" tells whether the user's DN row was kept or replaced.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("afterStart");
        QTest::addColumn<QString>("dnSyntaxEditor");
        // One row: the built-in rows come in (replacing it) and the upgrade adds its five.
        QTest::newRow("one row") << 1 << 71 << "DN Editor";
        // Two rows stay as they are; the upgrade adds its six other syntax rows.
        QTest::newRow("two rows") << 2 << 8 << "Integer Editor";
    }
    void theSyntaxMapIsFilledOnlyBelowTwoRows()
    {
        QFETCH(int, rows);
        QFETCH(int, afterStart);
        QFETCH(QString, dnSyntaxEditor);
        const QString dn = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.12");
        auto &syntaxes = Store::preferences().syntaxEditors;
        syntaxes.clear();
        // The DN syntax is given an editor that the built-in row does not have. "Integer Editor"
        // after the restart means that the user's row survived, "DN Editor" that the built-in one
        // took its place.
        syntaxes.insert(dn, EditorDescription(QStringLiteral("DN"), dn, QStringLiteral("Integer Editor"), true));
        if (rows == 2)
            syntaxes.insert(QStringLiteral("9.9"), EditorDescription(QStringLiteral("Mine"), QStringLiteral("9.9"),
                                                                     QStringLiteral("Integer Editor"), true));
        restart();
        QCOMPARE(Store::preferences().syntaxEditors.size(), afterStart);
        QCOMPARE(syntaxEditor(dn), dnSyntaxEditor);
    }

    void userChoicesSurviveExceptTheRowsPutEveryStart()
    {
        auto &attributes = Store::preferences().attributeEditors;
        auto &syntaxes = Store::preferences().syntaxEditors;
        // These edits fall into groups that a start treats differently: rows added only when
        // missing, which keep the user's editor; SID, GUID and Samba rows, which come back as a
        // group when one is missing; and the ".99911" syntax row, which is put back at every
        // start.
        attributes[QStringLiteral("lastlogon")].setValueEditors(QStringLiteral("Text Editor"));
        attributes[QStringLiteral("groupmembership")] =
            EditorDescription(QStringLiteral("groupMembership"), QStringLiteral("groupMembership"), QStringLiteral("DN Editor"), true);
        attributes[QStringLiteral("objectsid")].setValueEditors(QStringLiteral("Text Editor"));
        attributes[QStringLiteral("usercertificate")].setValueEditors(QStringLiteral("File/Hex Dialog"));
        attributes[QStringLiteral("sambapwdlastset")].setValueEditors(QStringLiteral("Text Editor"));
        syntaxes[QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7.99911")].setValueEditors(QStringLiteral("Text Editor"));
        // A row the user created under the Boolean syntax's OID keeps the ".999" row away.
        attributes[QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7")] =
            EditorDescription(QStringLiteral("Boolean"), QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7"),
                              QStringLiteral("Check Box Editor"), true);
        // Removed so that the restart has a reason to add it again. That it stays away is due to
        // the row above, which is in the attribute map although its key is a syntax OID.
        syntaxes.remove(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7.999"));
        restart();
        QCOMPARE(attributeEditor(QStringLiteral("lastlogon")), QStringLiteral("Text Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("groupmembership")), QStringLiteral("DN Editor"));
        QVERIFY(Store::preferences().attributeEditors.value(QStringLiteral("groupmembership")).isCustom());
        QCOMPARE(attributeEditor(QStringLiteral("objectsid")), QStringLiteral("Text Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("sambapwdlastset")), QStringLiteral("Text Editor"));
        // The user's "Text Editor" is lost here, unlike in the rows checked above, because this
        // row is written at each start whether it is present or not.
        QCOMPARE(syntaxEditor(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7.99911")), QStringLiteral("Password Text Editor"));
        QCOMPARE(syntaxEditor(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.7.999")), QStringLiteral("<none>"));

        // Deleting one of the SID and GUID rows brings all nine back, over the user's choices.
        Store::preferences().attributeEditors.remove(QStringLiteral("objectguid"));
        // The Samba time rows behave in the same way: with "sambalogofftime" missing, the user's
        // change to "sambapwdlastset" is overwritten too.
        Store::preferences().attributeEditors.remove(QStringLiteral("sambalogofftime"));
        restart();
        QCOMPARE(attributeEditor(QStringLiteral("objectguid")), QStringLiteral("AD GUID Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("objectsid")), QStringLiteral("AD SID Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("usercertificate")), QStringLiteral("Certificate Editor"));
        QCOMPARE(attributeEditor(QStringLiteral("sambapwdlastset")), QStringLiteral("Unix Time Editor"));
        // "lastlogon" belongs to neither of the refilled groups, so the user's choice outlives
        // this second restart as well.
        QCOMPARE(attributeEditor(QStringLiteral("lastlogon")), QStringLiteral("Text Editor"));
    }

    void arraysAreSortedByDescription()
    {
        QStringList descriptions;
        for (const auto &row : Store::createSyntaxArray())
            descriptions << row.getDescription();
        QCOMPARE(descriptions.size(), 71);
        // The order ignores case. By character code "ACI Item" would come before "Access Point",
        // since a capital C sorts before a small c.
        QVERIFY(descriptions.indexOf(QStringLiteral("Access Point")) < descriptions.indexOf(QStringLiteral("ACI Item")));
        QVERIFY(descriptions.indexOf(QStringLiteral("ACI Item")) < descriptions.indexOf(QStringLiteral("Attribute Type Description")));
        QVERIFY(descriptions.indexOf(QStringLiteral("DN")) < descriptions.indexOf(QStringLiteral("DSA Quality Syntax")));
        descriptions.clear();
        for (const auto &row : Store::createEditorArray())
            descriptions << row.getDescription();
        // Also a result of ignoring case: by character code a name that starts with a small f
        // would come after those that start with a capital.
        QCOMPARE(descriptions.first(), QStringLiteral("forceLogoff"));
        QCOMPARE(descriptions.last(), QStringLiteral("uSNCreated"));

        // Rows of one description keep one order, by key, whatever the hash does.
        auto &syntaxes = Store::preferences().syntaxEditors;
        // Four rows with the same description, inserted out of order, so that only a second sort
        // criterion can give a fixed sequence.
        for (const char *key : {"9.9.3", "9.9.1", "9.9.2", "9.9.10"})
            syntaxes.insert(QString::fromLatin1(key), EditorDescription(QStringLiteral("Same"), QString::fromLatin1(key),
                                                                        QStringLiteral("Text Editor"), true));
        QStringList keys;
        for (const auto &row : Store::createSyntaxArray()) {
            if (row.getDescription() == QLatin1String("Same"))
                keys << row.getSyntax();
        }
        // Keys are compared as text and not as numbers, so "9.9.10" comes before "9.9.2": at the
        // first difference, "1" is smaller than "2".
        QCOMPARE(keys, (QStringList{"9.9.1", "9.9.10", "9.9.2", "9.9.3"}));
    }

    // ---- through a connection's schema ----

    void lookUpThroughTheSchema_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("editor");
        QTest::newRow("attribute row") << "objectSid" << "AD SID Editor";
        QTest::newRow("syntax row") << "manager" << "DN Editor";
        QTest::newRow("time syntax") << "modifyTimestamp" << "Generalized Time Editor";
        // The schema gives this attribute the text syntax with "{1024}". Where the direct look-up
        // in the store answers with an empty name for a bounded syntax, this one ends at "Text
        // Editor".
        QTest::newRow("length bound: the text row") << "description" << "Text Editor";
        // "cn" names only a superior type, which this schema does not define either, so there is
        // no syntax to look up and the text editor is the answer.
        QTest::newRow("no syntax of its own") << "cn" << "Text Editor";
        QTest::newRow("not in the schema") << "nothing" << "Text Editor";
    }
    void lookUpThroughTheSchema()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, editor);
        // Covers the cases of the data rows: a plain syntax, a time syntax, a length bound and a
        // type without a syntax. "objectSid" and "nothing" are left out on purpose of the table,
        // as the first needs only its attribute row and the second must be unknown.
        const auto schema = schemaOf({
            QStringLiteral("( 0.9.2342.19200300.100.1.10 NAME 'manager' SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 )"),
            QStringLiteral("( 2.5.18.2 NAME 'modifyTimestamp' SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 )"),
            QStringLiteral("( 2.5.4.13 NAME 'description' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15{1024} )"),
            QStringLiteral("( 2.5.4.3 NAME 'cn' SUP name )"),
        });
        QCOMPARE(ValueEditorLookup::getValueEditors(attribute, schema.get()), editor);
        // Registered, the value conversions get the same answer.
        ValueEditorLookup::install([schema](bool, auto, const QString &) { return schema; });
        QCOMPARE(ombrel::util::ValueEditorNames::editorNameFor(attribute, false, nullptr, QStringLiteral("c")), editor);
    }

    void withoutTheUnknownTypeRowTheSyntaxRowAnswers()
    {
        const auto schema = schemaOf({QStringLiteral("( 2.5.4.4 NAME 'sn' SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )")});
        // An attribute row with an empty editor does not count as an answer; the look-up goes on
        // and still reaches "Text Editor".
        Store::preferences().attributeEditors[QStringLiteral("sn")].setValueEditors(QStringLiteral(""));
        QCOMPARE(ValueEditorLookup::getValueEditors(QStringLiteral("sn"), schema.get()), QStringLiteral("Text Editor"));
        // With both the "unknowntype" row and the syntax row gone, nothing is left to supply a
        // name. The result is then an empty string and not a built-in default, so callers have to
        // expect that.
        Store::preferences().attributeEditors.remove(QStringLiteral("unknowntype"));
        Store::preferences().syntaxEditors.remove(QStringLiteral("1.3.6.1.4.1.1466.115.121.1.15"));
        QCOMPARE(ValueEditorLookup::getValueEditors(QStringLiteral("sn"), schema.get()), QStringLiteral(""));
        // A null schema is allowed and gives the same empty answer once the fallback row is gone.
        QCOMPARE(ValueEditorLookup::getValueEditors(QStringLiteral("sn"), nullptr), QStringLiteral(""));
    }

    void sidValuesRenderThroughTheRegisteredLookUp()
    {
        // Registers a look-up that finds no schema, as for a connection whose schema is not
        // available. "objectSid" has an attribute row of its own, so its editor is still found.
        ValueEditorLookup::install([](bool, auto, const QString &) { return std::shared_ptr<SchemaSingleton>(); });
        const QByteArray sid = QByteArray::fromHex("010500000000000515000000a065cf7e784b9b5ffe92d7f4f4010000");
        // The name of the editor decides how the bytes are shown: the conversion learns through
        // the registered look-up that this attribute holds a SID, and only then writes it in the
        // "S-1-..." form.
        QCOMPARE(ombrel::util::DateConverter::converSidGUID(sid, QStringLiteral("objectSid"), false, nullptr, QStringLiteral("c")),
                 QStringLiteral("S-1-5-21-2127521184-1604012920-4107768574-500"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed: the maps are tested by the
// names of the editors, without creating a widget.
QTEST_GUILESS_MAIN(tst_ValueEditorMaps)
#include "tst_ValueEditorMaps.moc"
