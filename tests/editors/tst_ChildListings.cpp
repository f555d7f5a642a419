// test-labels: ldap
// The child listings of the LDAP helper library against a real slapd: paging over 2,600
// entries with the paging switch on and off, the page-size repair, eDirectory servers,
// the controls form, the referral skip, the root DSE listing, the search
// settings builders and the entry check. The server caps non-paged searches at 1,000 entries
// and refuses pages larger than 1,000, so what was sent shows in what comes back.
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "editors/add/util/CreateAttributeList.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPPagedResultsControl.h"
#include "ScriptedInteraction.h"
#include "preferences/Preferences.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/IgnoreCaseComparator.h"
#include "SettingsHome.h"

#include <QtTest>

#include <thread>

using ombrel::browser::OmbrelBrowser;
using ombrel::connection::ConnectionDO;
using ombrel::editors::add::util::CreateAttributeList;
using ombrel::ldap::LDAPConnection;
using ombrel::ldap::LDAPControl;
using ombrel::ldap::LDAPException;
using ombrel::ldap::LDAPPagedResultsControl;
using ombrel::ldap::LDAPSearchConstraints;
using ombrel::shell::OmbrelMainApp;
using ombrel::singletons::ReadWriteFileSingleton;
using ombrel::singletons::SchemaSingleton;
using ombrel::test::SlapdFixture;
using LdapItem = ombrel::util::misc::LdapItem;

namespace {

// More than two full pages at the server's cap of 1,000, so one unpaged search can never return
// them all. A subtree listing also returns the base entry, so the tests expect 2,601: pages of
// 1,000, 1,000 and 601, or with a page size of 700 three full pages and one of 501.
constexpr int bulkCount = 2600;
const QString bulkBase = QStringLiteral("ou=Bulk,dc=example,dc=com");
const QString peopleBase = QStringLiteral("ou=People,dc=example,dc=com");
const QString partnersBase = QStringLiteral("ou=Partners,dc=example,dc=com");

// A schema whose one object class is NDSPKIDirectory. Handing it to a listing is enough to have
// the server treated as eDirectory, though the process behind the session is still slapd.
std::shared_ptr<SchemaSingleton> eDirectorySchema()
{
    auto schema = std::make_shared<SchemaSingleton>();
    SchemaSingleton::PropertyMap classes;
    classes[QStringLiteral("NDSPKIDirectory")] = {};
    schema->setPropertyMaps(classes, {});
    return schema;
}

// Folds three checks into one number: the count when all is well, -1 for a wrong parent, -2 for
// wrong order. The parent expected of every item is the search base, even for the base entry
// itself and whatever the item's own DN says.
int listed(const QList<LdapItem> &items, const QString &base)
{
    for (const LdapItem &i : items) {
        if (i.getParentDn() != base)
            return -1;
    }
    for (int i = 1; i < items.size(); ++i) {
        // The order must be strict, so two neighbours that compare equal, such as an entry listed
        // twice, also give -2.
        if (!(items[i - 1] < items[i]))
            return -2;  // not in natural order
    }
    return int(items.size());
}

} // namespace

// Runs the listing forms of CreateAttributeList against one slapd that is started once and serves
// all tests. Paging preferences, the maximum results text and the paging control slot are
// process-wide, so init() sets them afresh before each test and each data row, and a test may
// change them freely. Tests tell what was sent from the entry count or from the result code of the
// LDAPException.
class tst_ChildListings : public QObject
{
    Q_OBJECT

    SlapdFixture slapd;
    ombrel::test::SettingsHome home;
    std::shared_ptr<ombrel::test::ScriptedInteraction> interaction;

    // The port is a parameter so that a test can aim a definition at a port where no session can
    // be opened. The limit of 5,000 lies above the 2,601 bulk entries, so it does not cut a full
    // listing. Limit and timeout are text, which lets tests put in words that are not numbers.
    std::shared_ptr<ConnectionDO> definition(quint16 port) const
    {
        return std::make_shared<ConnectionDO>(ConnectionDO::Fields{
            .connectionName = QStringLiteral("Listings"),
            .hostName = SlapdFixture::host(),
            .baseDn = SlapdFixture::baseDn(),
            .port = QString::number(port),
            .protocol = QStringLiteral("LDAP v3"),
            .bindDN = QString(),
            .password = QString(),
            .entryCountLimit = QStringLiteral("5000"),
            .timeout = QStringLiteral("30"),
            .filter = QStringLiteral("(objectClass=*)")});
    }
    // Connects without binding, so the server's "limits anonymous" line applies to every session
    // made here.
    std::shared_ptr<LDAPConnection> anonymousSession() const
    {
        auto c = std::make_shared<LDAPConnection>();
        c->connect(SlapdFixture::host(), slapd.port());
        return c;
    }
    std::shared_ptr<OmbrelBrowser> openBrowser()
    {
        auto browser = OmbrelBrowser::create(definition(slapd.port()), anonymousSession(), false, false);
        browser->setConnectionConstraint();
        return browser;
    }
    // Page size is passed as text because that is how the preference holds it, and a listing has
    // to cope with text that is not a number.
    static void setPaging(bool on, const QString &pageSize)
    {
        ReadWriteFileSingleton::preferences().variable_5 = on;
        ReadWriteFileSingleton::preferences().string_variable_4 = pageSize;
    }
    // Passing the OID list, even an empty one, picks the overload called the controls form; the
    // same call without it is the browser form. The attribute "1.1" is LDAP's way of asking for
    // entries without attributes.
    static QList<LdapItem> bulkWithControlsForm(const std::shared_ptr<OmbrelBrowser> &browser,
                                                const QStringList &oids = {})
    {
        return CreateAttributeList::LdapItemChildList(bulkBase, LDAPConnection::SCOPE_SUB,
                                                      QStringLiteral("(objectClass=*)"), {QStringLiteral("1.1")},
                                                      true, browser, oids);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        SlapdFixture::Options options;
        // Besides the bulk tree, Partners holds three entries: the unit itself, one device and one
        // referral object. The referral is there to be skipped, so a subtree listing of Partners
        // gives two items.
        options.data = SlapdFixture::largeTree(bulkCount)
                       + "dn: ou=Partners,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Partners\n\n"
                         "dn: cn=Local,ou=Partners,dc=example,dc=com\nobjectClass: device\ncn: Local\n\n"
                         "dn: ou=Elsewhere,ou=Partners,dc=example,dc=com\n"
                         "objectClass: referral\nobjectClass: extensibleObject\nou: Elsewhere\n"
                         "ref: ldap://127.0.0.1:9/ou=Nowhere,dc=example,dc=com\n\n";
        options.extraSuffixes = {QStringLiteral("dc=zeta,dc=com"), QStringLiteral("dc=Alpha,dc=com")};
        // size.pr is the largest page the server accepts. size.prtotal has to be unlimited,
        // because slapd would otherwise hold the sum of all pages to the hard limit and a paged
        // listing of 2,601 entries would fail too.
        options.extraDatabaseConfig =
            "limits anonymous size.soft=1000 size.hard=1000 size.pr=1000 size.prtotal=unlimited\n";
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
    }

    void init()
    {
        OmbrelMainApp::reset();
        // Messages meant for the user are recorded instead of shown, so a test can read them back
        // through told().
        interaction = ombrel::test::ScriptedInteraction::install(ombrel::test::ScriptedInteraction::Mode::Recording);
        setPaging(true, QStringLiteral("1000"));
        // The main window's maximum results: no limit of our own, only the server's.
        OmbrelMainApp::updateMaximumText(QStringLiteral("0"));
    }
    void cleanup()
    {
        OmbrelMainApp::reset();
        ombrel::test::ScriptedInteraction::uninstall();
    }

    void pagedListings_data()
    {
        QTest::addColumn<bool>("paging");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("failure");  // 0: all entries listed
        QTest::addColumn<QString>("pageSizeAfter");
        QTest::newRow("paging on") << true << "1000" << 0 << "1000";
        QTest::newRow("pages smaller than the server's cap") << true << "700" << 0 << "700";
        QTest::newRow("page size not a number is repaired") << true << "abc" << 0 << "1000";
        // One more than size.pr allows. A listing that ignored the preference and asked for pages
        // of 1,000 would succeed, and the row would fail.
        QTest::newRow("page size is really sent") << true << "1001" << int(LDAPException::ADMIN_LIMIT_EXCEEDED)
                                                  << "1001";
        QTest::newRow("paging off: one search, cut by the server")
            << false << "1000" << int(LDAPException::SIZE_LIMIT_EXCEEDED) << "1000";
    }
    // Puts each data row through all three listing forms, which must agree on the entries, the
    // result code, the page size left in the preferences and the state of the paging slot.
    void pagedListings()
    {
        QFETCH(bool, paging);
        QFETCH(QString, pageSize);
        QFETCH(int, failure);
        QFETCH(QString, pageSizeAfter);
        const auto browser = openBrowser();

        using Form = std::function<QList<LdapItem>()>;
        const QList<std::pair<const char *, Form>> forms = {
            {"browser form",
             [&] {
                 return CreateAttributeList::LdapItemChildList(bulkBase, LDAPConnection::SCOPE_SUB,
                                                               QStringLiteral("(objectClass=*)"), {}, true, browser);
             }},
            {"controls form", [&] { return bulkWithControlsForm(browser); }},
            {"unattended form",
             [&] {
                 // The unattended form is given a session of its own instead of a browser, along
                 // with the definition that supplies its limits.
                 auto session = anonymousSession();
                 return CreateAttributeList::LdapItemChildListUnattended(
                     bulkBase, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=*)"), {}, true, *session,
                     *definition(slapd.port()));
             }},
        };
        for (const auto &[name, list] : forms) {
            // Set again for every form, since a listing may rewrite the preference: after the
            // first form has turned "abc" into "1000", the second would otherwise never meet the
            // bad value.
            setPaging(paging, pageSize);
            try {
                const QList<LdapItem> items = list();
                QVERIFY2(failure == 0, name);
                QCOMPARE(listed(items, bulkBase), bulkCount + 1);
            } catch (const LDAPException &e) {
                QVERIFY2(failure != 0, qPrintable(QLatin1String(name) + QLatin1String(": ") + e.toString()));
                QCOMPARE(e.getResultCode(), failure);
            }
            QCOMPARE(ReadWriteFileSingleton::preferences().string_variable_4, pageSizeAfter);
            // The slot holds a control without a cookie when the listing paged, none otherwise.
            const auto shared = OmbrelMainApp::prc();
            // Checked after failures as well: in the 1001 row the search is refused, yet the slot
            // must still hold a control because paging was on.
            QCOMPARE(bool(shared), paging);
            if (shared) {
                // Decodes the control as if it were a server's response, to get at the cookie. An
                // empty cookie asks for the first page, whereas a leftover one would refer to the
                // result set of an earlier search.
                const auto request = LDAPPagedResultsControl::findResponse({shared->toControl()});
                QVERIFY(request && request->cookie.isEmpty());
            }
        }
    }

    void emptyBaseAndNaturalOrder()
    {
        const auto browser = openBrowser();
        // A user entry has nothing below it, and a base without children gives an empty list, not
        // an exception.
        QVERIFY(CreateAttributeList::LdapItemChildList(SlapdFixture::userDn(), LDAPConnection::SCOPE_ONE,
                                                       QStringLiteral("(objectClass=*)"), {}, true, browser)
                    .isEmpty());
        const auto people = CreateAttributeList::LdapItemChildList(
            peopleBase, LDAPConnection::SCOPE_ONE, QStringLiteral("(uid=*)"), {}, true, browser);
        QVERIFY(people.size() >= 12);
        // Not a comparison of the size with itself: listed() returns a negative number if a parent
        // or the order is wrong.
        QCOMPARE(listed(people, peopleBase), people.size());
    }

    void eDirectoryServersAreNotPaged()
    {
        const auto browser = openBrowser();
        // Only the schema is swapped. Paging is still on from init(), so the schema alone must
        // stop the listing from paging.
        browser->setSchemaSingleton(eDirectorySchema());
        // Emptied first, so that the check after the search shows whether the listing put a
        // control there.
        OmbrelMainApp::setPrc(nullptr);
        // Not paged: the server's cap of 1,000 ends the search, and the slot is left alone.
        try {
            bulkWithControlsForm(browser);
            QFAIL("an eDirectory listing paged");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::SIZE_LIMIT_EXCEEDED));
        }
        QVERIFY(!OmbrelMainApp::prc());

        // The unattended form decides on the schema of the session it lists on, not on the
        // browser in front.
        auto session = anonymousSession();
        // With no schema given, this session is paged and returns everything. The next call
        // differs only in the schema it gets, and it runs into the cap.
        const auto items = CreateAttributeList::LdapItemChildListUnattended(
            bulkBase, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=*)"), {}, true, *session,
            *definition(slapd.port()), nullptr);
        QCOMPARE(items.size(), bulkCount + 1);
        try {
            CreateAttributeList::LdapItemChildListUnattended(bulkBase, LDAPConnection::SCOPE_SUB,
                                                             QStringLiteral("(objectClass=*)"), {}, true, *session,
                                                             *definition(slapd.port()), eDirectorySchema().get());
            QFAIL("an eDirectory listing paged");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::SIZE_LIMIT_EXCEEDED));
        }
    }

    void overlappingListingsKeepTheirOwnPages()
    {
        // Two listings paging at once on their own sessions each get every entry: neither
        // ends the other's page loop.
        setPaging(true, QStringLiteral("100"));
        // One element per thread, sized before the threads start, so each writes only its own. -1
        // means no result was stored and -2 that the listing threw. With pages of 100, each
        // listing needs 27 requests, which gives the four loops plenty of room to overlap.
        QList<int> counts(4, -1);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop goes on changing it while the threads run.
            threads.emplace_back([&, t] {
                try {
                    LDAPConnection session;
                    session.connect(SlapdFixture::host(), slapd.port());
                    counts[t] = int(CreateAttributeList::LdapItemChildListUnattended(
                                        bulkBase, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=*)"), {},
                                        true, session, *definition(slapd.port()))
                                        .size());
                } catch (const std::exception &) {
                    // An exception that left the thread function would end the whole process, so
                    // it is turned into a count that the final comparison rejects.
                    counts[t] = -2;
                }
            });
        }
        for (auto &t : threads)
            t.join();
        QCOMPARE(counts, QList<int>(4, bulkCount + 1));
    }

    void controlsFormSendsCriticalControlsFirst()
    {
        const auto browser = openBrowser();
        // slapd does not know the show-deleted control: sent critical, it fails the search.
        try {
            bulkWithControlsForm(browser, {QLatin1String(CreateAttributeList::SHOW_DELETED_OID)});
            QFAIL("the show-deleted control was not sent critical");
        } catch (const LDAPException &e) {
            QCOMPARE(e.getResultCode(), int(LDAPException::UNAVAILABLE_CRITICAL_EXTENSION));
        }
        // A null OID is refused with invalid_argument, not with an LDAPException as a server's
        // refusal would be.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, bulkWithControlsForm(browser, {QString()}));

        const LDAPControl extra = LDAPPagedResultsControl(50).toControl();
        std::optional<LDAPControl> caller = extra;
        const LDAPSearchConstraints c = CreateAttributeList::setConnectionConstraint(
            250, QStringList{QStringLiteral("1.2.3"), QStringLiteral("1.2.4")}, caller);
        // Changing the caller's control after the call shows that the constraints hold their own
        // copy: the third control below must still carry the paging OID.
        caller->oid = QStringLiteral("changed afterwards");
        QCOMPARE(c.maxResults, 250);
        QCOMPARE(c.timeLimitMs, 0);
        QCOMPARE(c.dereference, 0);
        QCOMPARE(c.referralFollowing, false);
        QCOMPARE(c.hopLimit, 10);
        QCOMPARE(c.batchSize, 1);
        // Two OIDs and the caller's control make three. The OIDs come first, in the order given,
        // each critical and without a value; the caller's control comes last and keeps its own
        // criticality.
        QCOMPARE(c.controls.size(), 3);
        QCOMPARE(c.controls[0].oid, QStringLiteral("1.2.3"));
        QVERIFY(c.controls[0].critical && c.controls[0].value.isEmpty());
        QCOMPARE(c.controls[1].oid, QStringLiteral("1.2.4"));
        QCOMPARE(c.controls[2].oid, QLatin1String(LDAPPagedResultsControl::OID));
        QVERIFY(!c.controls[2].critical);
        // Either source of controls may be missing: no OID list plus one control gives one, and an
        // empty list without a control gives none.
        QCOMPARE(CreateAttributeList::setConnectionConstraint(5, std::nullopt, extra).controls.size(), 1);
        QCOMPARE(CreateAttributeList::setConnectionConstraint(5, QStringList(), std::nullopt).controls.size(), 0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 CreateAttributeList::setConnectionConstraint(5, QStringList{QString()}, std::nullopt));

        // The controls form takes its size limit from the main window's maximum results.
        OmbrelMainApp::updateMaximumText(QStringLiteral("many"));
        QVERIFY_THROWS_EXCEPTION(LDAPException, bulkWithControlsForm(browser));
    }

    void browserFormPutsTheBrowsersSettingsBack()
    {
        const auto browser = openBrowser();
        OmbrelMainApp::updateMaximumText(QStringLiteral("77"));
        CreateAttributeList::LdapItemChildList(peopleBase, LDAPConnection::SCOPE_ONE, QStringLiteral("(uid=*)"), {},
                                               true, browser);
        const LDAPSearchConstraints &c = browser->getConn()->getSearchConstraints();
        // The text was changed after the browser was opened, so 77 shows that the settings put
        // back follow the current maximum, not the one in force at opening. The 30,000 ms are the
        // definition's timeout of 30 seconds.
        QCOMPARE(c.maxResults, 77);
        QCOMPARE(c.timeLimitMs, 30000);
        QVERIFY(c.controls.isEmpty());
    }

    void browserWithoutSessionIsReconnected()
    {
        const auto browser = openBrowser();
        // The listing has to open a session from the browser's connection definition, and leave it
        // in the browser for later use.
        browser->setConn(nullptr);
        const auto items = CreateAttributeList::LdapItemChildList(
            peopleBase, LDAPConnection::SCOPE_ONE, QStringLiteral("(uid=*)"), {}, true, browser);
        QVERIFY(items.size() >= 12);
        QVERIFY(browser->getConn() && browser->getConn()->isConnected());

        // A reconnect that gives no session fails the listing, and the failure was reported.
        browser->setConnectionDO(definition(1));
        browser->setConn(nullptr);
        QVERIFY_THROWS_EXCEPTION(LDAPException, CreateAttributeList::LdapItemChildList(
                                                    peopleBase, LDAPConnection::SCOPE_ONE,
                                                    QStringLiteral("(uid=*)"), {}, true, browser));
        QVERIFY(!browser->getConn());
        // One message in all: the successful reconnect above told the user nothing, and the failed
        // one reported itself just once.
        QCOMPARE(interaction->told().size(), 1);
        QVERIFY(interaction->told().first().startsWith(QStringLiteral("Connection Error: ")));
    }

    void referralsAreSkippedAndTheSessionRestored()
    {
        auto session = anonymousSession();
        // Values unlike those in the definition, so that it shows whether the listing puts the
        // session's own limits back. A limit of 3 left in force would also be easy to tell from
        // the definition's 5,000.
        LDAPSearchConstraints own;
        own.maxResults = 3;
        own.timeLimitMs = 1234;
        own.controls.append(LDAPPagedResultsControl(10).toControl());
        session->setConstraints(own);
        auto d = definition(slapd.port());
        d->setTimeout(QStringLiteral("soon"));  // not a number: no time limit
        const auto items = CreateAttributeList::LdapItemChildListUnattended(
            partnersBase, LDAPConnection::SCOPE_SUB, QStringLiteral("(objectClass=*)"), {}, true, *session, *d);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].getDn(), QStringLiteral("cn=Local,ou=Partners,dc=example,dc=com"));
        QCOMPARE(items[1].getDn(), partnersBase);
        QCOMPARE(session->getSearchConstraints().maxResults, 3);
        QCOMPARE(session->getSearchConstraints().timeLimitMs, 1234);
        // The limits come back but the controls do not: the paging control appended above is
        // expected to be gone after the listing.
        QVERIFY(session->getSearchConstraints().controls.isEmpty());

        // A failing listing puts the session's settings back too.
        d->setEntryCountLimit(QStringLiteral("lots"));
        QVERIFY_THROWS_EXCEPTION(LDAPException, CreateAttributeList::LdapItemChildListUnattended(
                                                    partnersBase, LDAPConnection::SCOPE_SUB,
                                                    QStringLiteral("(objectClass=*)"), {}, true, *session, *d));
        QCOMPARE(session->getSearchConstraints().maxResults, 3);
        // The other forms skip it as well.
        const auto browser = openBrowser();
        QCOMPARE(CreateAttributeList::LdapItemChildList(partnersBase, LDAPConnection::SCOPE_SUB,
                                                        QStringLiteral("(objectClass=*)"), {}, true, browser)
                     .size(),
                 2);
        // The trailing empty list makes this the controls form; the call before it is the browser
        // form.
        QCOMPARE(CreateAttributeList::LdapItemChildList(partnersBase, LDAPConnection::SCOPE_SUB,
                                                        QStringLiteral("(objectClass=*)"), {}, true, browser, {})
                     .size(),
                 2);
    }

    void rootDseListsTheNamingContexts()
    {
        auto session = anonymousSession();
        const auto items = CreateAttributeList::ChildListForRootDSE(*session);
        QStringList dns;
        for (const LdapItem &i : items) {
            QCOMPARE(i.getParentDn(), QString());
            dns << i.getDn();
        }
        // The extra suffixes were configured with zeta before Alpha, so this order can only come
        // from sorting.
        QCOMPARE(dns, (QStringList{"dc=Alpha,dc=com", "dc=example,dc=com", "dc=zeta,dc=com"}));
    }

    void confirmEntryInDirectory()
    {
        auto session = anonymousSession();
        QVERIFY(CreateAttributeList::confirmEntryInDirectory(SlapdFixture::userDn(), *session, false));
        QVERIFY(!CreateAttributeList::confirmEntryInDirectory(QStringLiteral("uid=nobody,") + peopleBase, *session,
                                                              false));
        // The entry exists, yet the answer is no when the flag is true, and likewise when the
        // callback returns true. A false result therefore does not by itself show that the entry
        // is absent.
        QVERIFY(!CreateAttributeList::confirmEntryInDirectory(SlapdFixture::userDn(), *session, true));
        QVERIFY(!CreateAttributeList::confirmEntryInDirectory(SlapdFixture::userDn(), *session, false,
                                                              [] { return true; }));
        QVERIFY(CreateAttributeList::confirmEntryInDirectory(SlapdFixture::userDn(), *session, false,
                                                             [] { return false; }));
        // Only "no such object" means absent: any other failure is not an answer.
        auto resultOf = [](const QString &dn, ombrel::ldap::LDAPConnection &connection) {
            try {
                CreateAttributeList::confirmEntryInDirectory(dn, connection, false);
                return 0;
            } catch (const ombrel::ldap::LDAPException &e) {
                return e.getResultCode();
            }
        };
        // 34 is LDAP's code for invalid DN syntax. It must reach the caller instead of being read
        // as "not there".
        QCOMPARE(resultOf(QStringLiteral("not a dn"), *session), 34);
        // Comes last because the session is of no use to further checks once it is closed. A lost
        // connection must also surface as an exception, even for an entry that exists.
        session->disconnect();
        QCOMPARE(resultOf(SlapdFixture::userDn(), *session), 91);
    }
};

// Runs on a QCoreApplication, so no test here may create a widget.
QTEST_GUILESS_MAIN(tst_ChildListings)
#include "tst_ChildListings.moc"
