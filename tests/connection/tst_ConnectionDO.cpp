// test-labels: unit
#include "connection/ConnectionDO.h"
#include "util/SettingsFormatException.h"
#include "util/encrypter/Base64.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "SettingsHome.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <type_traits>

using ombrel::connection::ConnectionDO;
using namespace ombrel::util::encrypter;

// Checks a connection record through its public calls: building it, the codes worked out from its
// flags, comparing names, cloning, keeping the password and the JSON form. Tests about saving pass
// a record through toJson and fromJson and look at what survives. A password has two sides: the
// clear text held in memory, and a stored form for the JSON that setPassword makes only while
// saving is on. Methods ending in _data fill tables, and Qt Test runs the method of the same name
// once per row. Records are local to their test, so tests share only the home member.
class tst_ConnectionDO : public QObject
{
    Q_OBJECT
    ombrel::test::SettingsHome home;

    // Everything but the name keeps its default, so saving is off in the result, and a test that
    // needs a stored password must switch it on before setting one.
    static ConnectionDO named(const QString &name)
    {
        ConnectionDO c;
        c.setConnectionName(name);
        return c;
    }
    // A record as read back from the settings file: stored form only, no clear password.
    static std::shared_ptr<ConnectionDO> readBack(const ConnectionDO &c)
    {
        // The second argument labels the source. It starts the message when a field has the wrong
        // type, as wrongFieldTypeIsAFormatError checks.
        return ConnectionDO::fromJson(c.toJson(), QStringLiteral("test"));
    }

private Q_SLOTS:
    // Qt Test runs this first and skips the tests if it fails, so none of them runs without a
    // valid home.
    void initTestCase()
    {
        QVERIFY(home.isValid());
    }

    void defaultRecordIsEmpty()
    {
        ConnectionDO c;
        // Unset texts are null, not merely empty. The JSON form has to keep that difference, as
        // roundTripsEveryField checks for the export file name.
        QVERIFY(c.getConnectionName().isNull());
        QVERIFY(c.getHostName().isNull());
        QVERIFY(c.getPassword().isNull());
        // The list is optional, so a record can tell "no attributes chosen" from a list that has
        // been set.
        QVERIFY(!c.getSearchAttributes().has_value());
        QCOMPARE(c.getBatchSize(), 0);
        QVERIFY(!c.isSsl());
        QVERIFY(!c.isSavePassword());
    }

    void namedFieldsAreStoredAsGiven()
    {
        // Flags are given by name only: a row of positional values does not compile.
        static_assert(!std::is_constructible_v<ConnectionDO, QString, QString, QString, QString, QString, QString,
                                               QString, QString, QString, QString, bool, bool>);
        // Designated initializers must follow the order in which Fields declares its members.
        // Flags left out here, such as connectNow and never, are expected to read as false below.
        ConnectionDO c(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Test"),
            .hostName = QStringLiteral("h.example"),
            .baseDn = QString(),
            .port = QStringLiteral("389"),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = QStringLiteral("cn=admin"),
            .password = QStringLiteral("pw"),
            .entryCountLimit = QStringLiteral("1000"),
            .timeout = QStringLiteral("0"),
            .filter = QStringLiteral("(objectclass=*)"),
            .ssl = true,
            .savePassword = true,
            .enableReferals = true,
            .searching = true,
            .simpleAuthentication = true});
        QCOMPARE(c.getConnectionName(), QStringLiteral("Test"));
        QCOMPARE(c.getHostName(), QStringLiteral("h.example"));
        QVERIFY(c.getBaseDn().isNull());
        QCOMPARE(c.getPort(), QStringLiteral("389"));
        QCOMPARE(c.getProtocol(), QStringLiteral("LDAP v3"));
        QCOMPARE(c.getBindDN(), QStringLiteral("cn=admin"));
        QCOMPARE(c.getEntryCountLimit(), QStringLiteral("1000"));
        QCOMPARE(c.getTimeout(), QStringLiteral("0"));
        QCOMPARE(c.getFilter(), QStringLiteral("(objectclass=*)"));
        QVERIFY(c.isSsl() && c.isSavePassword() && c.isEnableReferals() && !c.isConnectNow());
        QVERIFY(!c.isNever() && c.isSearching() && !c.isFinding() && !c.isAlways());
        QVERIFY(!c.isAnonymousAuthentication() && c.isSimpleAuthentication());
        // The constructor makes no stored form: the password lives in memory only.
        QVERIFY(c.getStoredPassword().isNull());
        // With no stored form, this value can only come from the clear text, although savePassword
        // is true. To have the password saved, a caller must still use setPassword, as
        // roundTripsEveryField does.
        QCOMPARE(c.getPassword(), QStringLiteral("pw"));
    }

    // Several flags may be set at once but the record gives a single word, so the rows fix which
    // flag wins. The anonymous flag has no word of its own: alone it gives NO, the same as no
    // flag.
    void referralWord_data()
    {
        QTest::addColumn<bool>("rebind");
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("bind");
        QTest::addColumn<QString>("word");
        QTest::newRow("none") << false << false << false << false << "NO";
        QTest::newRow("anonymous") << false << true << false << false << "NO";
        QTest::newRow("rebind") << true << false << false << false << "REBIND";
        QTest::newRow("auth") << false << false << true << false << "AUTH";
        // Both flags are true and the answer is BIND, so bind must be looked at before auth. The
        // last row shows the same with rebind set as well.
        QTest::newRow("auth and bind") << false << false << true << true << "BIND";
        QTest::newRow("all") << true << true << true << true << "BIND";
    }
    void referralWord()
    {
        QFETCH(bool, rebind);
        QFETCH(bool, anonymous);
        QFETCH(bool, auth);
        QFETCH(bool, bind);
        QFETCH(QString, word);
        ConnectionDO c;
        c.setRebingReferrals(rebind);
        c.setAnonymousReferrals(anonymous);
        c.setAuthReferrals(auth);
        c.setBindReferrals(bind);
        QCOMPARE(c.getReferral(), word);
    }

    // The expected numbers are those of the LDAP protocol: 0 to 3 for never, searching, finding
    // and always, and 0 to 2 for base, one level and subtree.
    void dereferenceAndScope_data()
    {
        QTest::addColumn<QList<bool>>("deref");   // never, searching, finding, always
        QTest::addColumn<QList<bool>>("scope");   // base, one level, subtree
        QTest::addColumn<int>("derefCode");
        QTest::addColumn<int>("scopeCode");
        // A record with no flag set still gives usable codes: 0 for never dereferencing and 2 for
        // the whole subtree.
        QTest::newRow("nothing set") << QList<bool>{false, false, false, false} << QList<bool>{false, false, false} << 0 << 2;
        // When both are set, finding (2) wins over searching (1), so the codes are not added up to
        // 3.
        QTest::newRow("searching + finding") << QList<bool>{false, true, true, false} << QList<bool>{false, true, false} << 2 << 1;
        // Contradicting flags are settled, not refused: always beats never and gives 3, while base
        // beats the two wider scopes and gives 0.
        QTest::newRow("always") << QList<bool>{true, false, false, true} << QList<bool>{true, true, true} << 3 << 0;
        QTest::newRow("searching") << QList<bool>{false, true, false, false} << QList<bool>{false, false, true} << 1 << 2;
    }
    void dereferenceAndScope()
    {
        QFETCH(QList<bool>, deref);
        QFETCH(QList<bool>, scope);
        QFETCH(int, derefCode);
        QFETCH(int, scopeCode);
        ConnectionDO c;
        c.setNever(deref[0]);
        c.setSearching(deref[1]);
        c.setFinding(deref[2]);
        c.setAlways(deref[3]);
        c.setBaseSearch(scope[0]);
        c.setOnelevelSearch(scope[1]);
        c.setSubTreeSearch(scope[2]);
        QCOMPARE(c.getDereference(), derefCode);
        QCOMPARE(c.getSearchScope(), scopeCode);
    }

    // Equality looks at the name alone, so records with different hosts or passwords would still
    // count as the same connection. The comparison is checked in both directions because it has to
    // be symmetric.
    void equalsByNameIgnoringCase()
    {
        const ConnectionDO prod = named(QStringLiteral("Prod"));
        const ConnectionDO upper = named(QStringLiteral("PROD"));
        const ConnectionDO other = named(QStringLiteral("Prod2"));
        const ConnectionDO unnamed1, unnamed2;
        QVERIFY(prod.equals(upper));
        QVERIFY(upper.equals(prod));
        QVERIFY(!prod.equals(other));
        QVERIFY(!prod.equals(nullptr));
        // An unnamed record equals itself but no other unnamed record. Two missing names are
        // therefore not a match, and identity has to be considered apart from the name.
        QVERIFY(unnamed1.equals(unnamed1));
        QVERIFY(!unnamed1.equals(unnamed2));
        QVERIFY(!unnamed1.equals(prod));
        QVERIFY(!named(QString(QLatin1String(""))).equals(named(QStringLiteral("x"))));
    }

    void cloneCopiesEveryField()
    {
        ConnectionDO c = named(QStringLiteral("A"));
        c.setSearchAttributes(QStringList{QStringLiteral("cn"), QStringLiteral("mail")});
        c.setBatchSize(25);
        c.setSavePassword(true);
        c.setPassword(QStringLiteral("pw"));
        c.setExportDN(true);
        const auto copy = c.clone();
        QVERIFY(copy.get() != &c);
        // Comparing the JSON covers every field that is written out, including the stored
        // password. The clear password is not part of the JSON, so it is checked on its own below.
        QCOMPARE(copy->toJson(), c.toJson());
        QCOMPARE(copy->getPassword(), QStringLiteral("pw"));
        // Renaming the copy must leave the source alone, which shows that the two share no name.
        copy->setConnectionName(QStringLiteral("B"));
        QCOMPARE(c.getConnectionName(), QStringLiteral("A"));
    }

    void savedPasswordIsProtectedAndReadBack()
    {
        ConnectionDO c = named(QStringLiteral("A"));
        // Saving has to be on before the password is set: setPassword makes the stored form only
        // then, and switching the flag on later does not make it up.
        c.setSavePassword(true);
        c.setPassword(QStringLiteral("Grüße"));
        QVERIFY(EncryptDecrypt::isProtected(c.getStoredPassword()));
        const QJsonObject json = c.toJson();
        QVERIFY(!json.contains(QStringLiteral("password")));
        QVERIFY(!json.contains(QStringLiteral("decryptedPassword")));
        // The text is searched as a whole, so the clear password would be found under any key. The
        // non-ASCII letters also show that encoding and decoding keep them intact.
        QVERIFY(!QString::fromUtf8(QJsonDocument(json).toJson()).contains(QStringLiteral("Grüße")));

        const auto back = readBack(c);
        QCOMPARE(back->getStoredPassword(), c.getStoredPassword());
        // The JSON held no clear password, so this value must have been recovered from the stored
        // form.
        QCOMPARE(back->getPassword(), QStringLiteral("Grüße"));
        QCOMPARE(back->getSavedPassword(), QStringLiteral("Grüße"));
    }

    // An empty password means "no change", not "delete". To remove a stored password, saving is
    // switched off, as turningSavePasswordOffRemovesIt does.
    void emptyPasswordKeepsEarlierStoredValue()
    {
        ConnectionDO c = named(QStringLiteral("A"));
        c.setSavePassword(true);
        c.setPassword(QStringLiteral("first"));
        const QString stored = c.getStoredPassword();
        c.setPassword(QString(QLatin1String("")));
        QCOMPARE(c.getStoredPassword(), stored);
        QCOMPARE(c.getPassword(), QStringLiteral("first"));
    }

    void passwordWithoutSaving()
    {
        ConnectionDO c = named(QStringLiteral("A"));
        c.setPassword(QStringLiteral("typed"));
        QVERIFY(c.getStoredPassword().isNull());
        QCOMPARE(c.getPassword(), QStringLiteral("typed"));
        // The typed password lasts only as long as the record in memory; after a trip through the
        // JSON it is gone.
        QVERIFY(readBack(c)->getPassword().isNull());
    }

    void turningSavePasswordOffRemovesIt()
    {
        ConnectionDO c = named(QStringLiteral("A"));
        c.setSavePassword(true);
        c.setPassword(QStringLiteral("pw"));
        c.setSavePassword(false);
        QVERIFY(c.getStoredPassword().isNull());
        // The key must be present with a JSON null. A missing key would give an undefined value,
        // for which isNull() is false.
        QVERIFY(c.toJson().value(QStringLiteral("savedPassword")).isNull());
        // Switched on again, nothing comes back: the password must be given again.
        c.setSavePassword(true);
        QCOMPARE(c.getPassword(), QStringLiteral("pw"));  // still typed in this run
        // Setting the flag again did not turn the typed password into a stored one, so nothing was
        // there to read back.
        QVERIFY(readBack(c)->getPassword().isNull());

        // A file that kept a saved password with saving off loses it on reading.
        QJsonObject json = named(QStringLiteral("B")).toJson();
        // The record comes from named(), so its savePassword is false and the value added here
        // contradicts it. The flag wins and fromJson drops the value, though it could be
        // decrypted.
        json.insert(QStringLiteral("savedPassword"), EncryptDecrypt::encryptPassword(QStringLiteral("old")));
        const auto fromFile = ConnectionDO::fromJson(json, QStringLiteral("test"));
        QVERIFY(fromFile->getStoredPassword().isNull());
        QVERIFY(fromFile->getPassword().isNull());
    }

    void legacyStoredPassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("clear");
        // The old form wraps the password in 7 characters before and 4 after, then encodes the
        // whole as Base64. Here 17 characters less 7 and 4 leave the 6 of "secret".
        QTest::newRow("legacy form") << Base64::encode(QStringLiteral("AbCdEfGsecretWxYz")) << "secret";
        QTest::newRow("legacy, non-ascii") << Base64::encode(QStringLiteral("1234567pässwort1234")) << QStringLiteral("pässwort");
    }
    void legacyStoredPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, clear);
        QJsonObject json = named(QStringLiteral("Old")).toJson();
        // Without this flag fromJson would throw the stored value away, and the old form would
        // never be tried.
        json.insert(QStringLiteral("savePassword"), true);
        json.insert(QStringLiteral("savedPassword"), stored);
        const auto c = ConnectionDO::fromJson(json, QStringLiteral("test"));
        QCOMPARE(c->getPassword(), clear);
        // Saved again, it is in the protected form.
        c->setPassword(c->getPassword());
        QVERIFY(EncryptDecrypt::isProtected(c->getStoredPassword()));
        QCOMPARE(readBack(*c)->getPassword(), clear);
    }

    void unreadableStoredPasswordIsAnError()
    {
        QJsonObject json = named(QStringLiteral("Old")).toJson();
        json.insert(QStringLiteral("savePassword"), true);
        // These 5 characters are fewer than the 11 that the old form puts around a password, so no
        // password can be cut out of them.
        json.insert(QStringLiteral("savedPassword"), Base64::encode(QStringLiteral("short")));
        // Reading the record succeeds even so. The error comes only when the password is asked
        // for, so one bad password does not stop the rest of the connection from loading.
        const auto c = ConnectionDO::fromJson(json, QStringLiteral("test"));
        QVERIFY_THROWS_EXCEPTION(EncrypterException, c->getPassword());
        // A password typed in this run is used instead.
        c->setPassword(QString(QLatin1String("")));   // empty: changes nothing stored
        // The empty password neither cleared nor replaced the unreadable value, so asking again
        // fails in the same way.
        QVERIFY_THROWS_EXCEPTION(EncrypterException, c->getPassword());
    }

    void roundTripsEveryField()
    {
        ConnectionDO c(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Full"),
            .hostName = QStringLiteral("host"),
            .baseDn = QStringLiteral("dc=x"),
            .port = QStringLiteral("636"),
            .protocol = QStringLiteral("LDAP v2"),
            .bindDN = QStringLiteral("cn=b"),
            .password = QStringLiteral("pw"),
            .entryCountLimit = QStringLiteral("5"),
            .timeout = QStringLiteral("7"),
            .filter = QStringLiteral("(cn=*)"),
            .ssl = true,
            .savePassword = true,
            .enableReferals = true,
            .connectNow = true,
            .never = true,
            .searching = true,
            .finding = true,
            .always = true,
            .anonymousAuthentication = true,
            .simpleAuthentication = true,
            .rebingReferrals = true,
            .anonymousReferrals = true,
            .authReferrals = true,
            .bindReferrals = true});
        // The constructor left the stored form null. Without this call the trip would not cover a
        // saved password.
        c.setPassword(QStringLiteral("pw"));
        // The empty second entry must survive, so the reader may not drop blank list elements.
        c.setSearchAttributes(QStringList{QStringLiteral("cn"), QString(QLatin1String(""))});
        c.setExportFileName(QString(QLatin1String("")));
        // A negative size shows that the number is carried as it is, without being limited to a
        // range.
        c.setBatchSize(-3);
        c.setBaseSearch(true);
        c.setOnelevelSearch(true);
        c.setSubTreeSearch(true);
        c.setAllUserAttributes(true);
        c.setExportDN(true);
        QJsonObject json = c.toJson();
        // These two flags are put straight into the JSON. If fromJson or toJson ignored either,
        // the comparison of the whole objects below would fail.
        json.insert(QStringLiteral("operationalAttributes"), true);
        json.insert(QStringLiteral("replaceFile"), true);
        const auto back = ConnectionDO::fromJson(json, QStringLiteral("test"));
        QCOMPARE(back->toJson(), json);
        QVERIFY(!back->getExportFileName().isNull());
        QVERIFY(back->getExportFileName().isEmpty());
    }

    void wrongFieldTypeIsAFormatError_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("text as number") << "hostName" << QJsonValue(5);
        QTest::newRow("flag as text") << "ssl" << QJsonValue(QStringLiteral("true"));
        // A fraction is refused instead of being cut to 1, so a damaged number is noticed.
        QTest::newRow("integer as fraction") << "batchSize" << QJsonValue(1.5);
        // The value is a list as it should be; the check has to go down to its elements to find
        // the fault.
        QTest::newRow("list element not text") << "searchAttributes" << QJsonValue(QJsonArray{1, 2});
    }
    void wrongFieldTypeIsAFormatError()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QJsonObject json = named(QStringLiteral("A")).toJson();
        json.insert(field, value);
        // A plain try block is used because the message matters as well as the type: it must begin
        // with the label passed to fromJson, so that a user can find the faulty entry.
        try {
            ConnectionDO::fromJson(json, QStringLiteral("connections.dat: connectionsVector[0]"));
            QFAIL("no error");
        } catch (const ombrel::util::SettingsFormatException &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("connections.dat: connectionsVector[0]")),
                     qPrintable(e.message()));
        }
    }
};

// The record needs no widgets, so the test runs with a core application and without a display.
QTEST_GUILESS_MAIN(tst_ConnectionDO)
#include "tst_ConnectionDO.moc"
