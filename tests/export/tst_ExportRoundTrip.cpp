// test-labels: ldap gui
// A file written to be run back runs back, against slapd: entries exported on the SQL export
// page, in the tree's Export wizard and by a saved task run as "ombrel EXPORT", as LDIF, INSERT
// and UPDATE statements, are deleted (or changed, for UPDATE) and the file is run through the
// program's own LDIF or SQL import: every entry is applied and every value comes back exactly
// (quotes, commas, line breaks, non-ASCII text, several values, values with and ending in a
// backslash, "\2C" in the DN, DNs holding an apostrophe, parentheses, ";" and the words of
// the statements). A DELETE file takes every entry it names. Every import is read back with
// ldapsearch too. The roads ask for operational attributes as a user leaves them:
// the SQL page's box checked (it is disabled for these formats), the wizard's "... and
// Operational Attributes", the task's flag on; the connection's operational list holds
// entryUUID, entryCSN and entryDN, which the server never lets a client write.
#include "RoundTrip.h"
#include "ScriptedInteraction.h"
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/JobSetup.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using test::RoundTrip;
using test::SlapdFixture;
using Store = singletons::ReadWriteFileSingleton;

namespace {

const QString TRIP = QStringLiteral("ou=Trip,dc=example,dc=com");

ldap::LDAPAttribute values(const char *name, const QStringList &texts)
{
    QList<QByteArray> bytes;
    for (const QString &text : texts)
        bytes << text.toUtf8();
    return ldap::LDAPAttribute(QString::fromLatin1(name), bytes);
}

// An inetOrgPerson under the test OU; its first cn value is the one the DN names.
ldap::LDAPEntry person(const QString &dnValue, const QStringList &cn, QList<ldap::LDAPAttribute> more)
{
    ldap::LDAPEntry entry(QStringLiteral("cn=%1,%2").arg(dnValue, TRIP));
    entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("objectClass"),
                                           QList<QByteArray>{"top", "person", "organizationalPerson", "inetOrgPerson"}));
    entry.addAttribute(values("cn", cn));
    for (ldap::LDAPAttribute &attribute : more)
        entry.addAttribute(std::move(attribute));
    return entry;
}

} // namespace

class tst_ExportRoundTrip : public QObject
{
    Q_OBJECT
    test::SettingsHome home;
    SlapdFixture slapd;
    QTemporaryDir out;
    RoundTrip::Server server;
    std::shared_ptr<test::ScriptedInteraction> interaction;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid() && out.isValid());
        SlapdFixture::Options options;
        options.data = SlapdFixture::smallTree()
                       + "dn: ou=Trip,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Trip\n\n";
        QString error;
        QVERIFY2(slapd.start(options, &error), qPrintable(error));
        singletons::UnattendedExportSingleton::resetForTesting();
        export_::JobSetup::install(export_::JobSetup::Road::Window);
        interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);
        Store::preferences().showLdifTip = false;

        auto d = std::make_shared<connection::ConnectionDO>();
        d->setConnectionName(QStringLiteral("Trip"));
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
        // The operational attributes a user chose for the connection (the saved task's run reads
        // them from the settings too); "All User Attributes" is "*" and those.
        const QStringList operational = Store::getAllOperationalAttr(QStringLiteral("Trip"))
                                        + QStringList{QStringLiteral("entryUUID"), QStringLiteral("entryCSN"),
                                          QStringLiteral("entryDN")};
        Store::setAllUserAttr(QStringLiteral("Trip"), QStringList{QStringLiteral("*")} + operational, operational);
        // "Export Operational Attributes" on, as the SQL export page starts.
        Store::saveSqlOperational(QStringLiteral("Trip"), true);
        Store::serializePreferences();

        auto session = connection::OmbrelConnection().CreateLdapConnection(d, {});
        QVERIFY(session);
        server.tab = browser::OmbrelBrowser::create(d, session, false, false);
        server.tab->loadSchema();
        server.definition = d;
        server.home = home.path();
        server.base = TRIP;
        server.objectClass = QStringLiteral("inetOrgPerson");
        server.attributes = {QStringLiteral("cn"), QStringLiteral("sn"), QStringLiteral("objectClass"),
                             QStringLiteral("description"), QStringLiteral("mail"), QStringLiteral("displayName")};
        server.wizardAttributes = QStringLiteral("All User Attributes with DN and Operational Attributes");
        server.changed = {QStringLiteral("description"), QStringLiteral("mail"), QStringLiteral("displayName")};
        server.entries = {
            person(QStringLiteral("Smith\\2C John"), {QStringLiteral("Smith, John")},
                   {values("sn", {QStringLiteral("Smith")}),
                    values("description", {QStringLiteral("O'Brien's desk, room 4"), QStringLiteral("line one\nline two")}),
                    values("mail", {QStringLiteral("john@example.com"), QStringLiteral("j.smith@example.com")}),
                    values("displayName", {QStringLiteral("John \"Jack\" Smith")})}),
            person(QStringLiteral("Zoë Ångström"), {QStringLiteral("Zoë Ångström")},
                   {values("sn", {QStringLiteral("Ångström")}),
                    values("description", {QStringLiteral("Straße 5, München"), QStringLiteral(" leading and trailing ")}),
                    values("displayName", {QStringLiteral("Zoë; \"Z\", <z@x>")})}),
            // A value ending in a backslash stands before the closing quote: read as an escaped
            // quote it would run on into the next value.
            person(QStringLiteral("backslash"), {QStringLiteral("backslash")},
                   {values("sn", {QStringLiteral("C:\\temp\\")}),
                    values("description", {QStringLiteral("a\\b"), QStringLiteral("it's\\")}),
                    values("displayName", {QStringLiteral("\\")}),
                    values("mail", {QStringLiteral("bs1@example.com")})}),
            person(QStringLiteral("plain"), {QStringLiteral("plain"), QStringLiteral("second name")},
                   {values("sn", {QStringLiteral("Plain")}),
                    values("mail", {QStringLiteral("plain@example.com")})}),
            // DNs that a statement carries only escaped: an apostrophe, parentheses, and the
            // words and signs the statement reader would read as part of the statement.
            person(QStringLiteral("Pat O'Brien"), {QStringLiteral("Pat O'Brien")},
                   {values("sn", {QStringLiteral("O'Brien")}), values("description", {QStringLiteral("Pat's")})}),
            person(QStringLiteral("p(3)"), {QStringLiteral("p(3)")}, {values("sn", {QStringLiteral("p")})}),
            person(QStringLiteral("lunch\\3B where x set y basescope"), {QStringLiteral("lunch; where x set y basescope")},
                   {values("sn", {QStringLiteral("l")})}),
        };
        server.slapd = &slapd;
    }

    void cleanupTestCase()
    {
        server.tab.reset();
        test::ScriptedInteraction::uninstall();
    }

    void runsBack_data()
    {
        RoundTrip::addRows({RoundTrip::Format::Ldif, RoundTrip::Format::Insert, RoundTrip::Format::Update,
                            RoundTrip::Format::Delete});
    }

    void runsBack()
    {
        QFETCH(RoundTrip::Road, road);
        QFETCH(RoundTrip::Format, format);
        const QString failed = RoundTrip::run(server, road, format, out.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed + QStringLiteral("\n--- told\n")
                                              + interaction->told().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_ExportRoundTrip)
#include "tst_ExportRoundTrip.moc"
