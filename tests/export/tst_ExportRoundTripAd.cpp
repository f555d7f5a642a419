// test-labels: ad gui
// A file written to be run back runs back, against the Samba AD domain controller: contacts
// exported on the SQL export page, in the tree's Export wizard and by a saved task run as
// "ombrel EXPORT", as LDIF, INSERT and UPDATE statements, are deleted (or changed, for UPDATE)
// and the file is run through the program's own LDIF or SQL import: every entry is applied and
// every value comes back exactly (quotes, commas, line breaks, non-ASCII text, several values,
// values with and ending in a backslash, "\2C" in the DN). An UPDATE statement leaves out the naming attribute's value that the DN
// carries (the controller refuses any replace of it, "Not Allowed On RDN"); the statements and
// the wizard also ask for attributes that only the controller writes (whenCreated, uSNChanged,
// objectGUID), which the files leave out.
#include "AdTestBed.h"
#include "KeyStoreHome.h"
#include "RoundTrip.h"
#include "ScriptedInteraction.h"

#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "connection/OmbrelConnection.h"
#include "export/JobSetup.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPException.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/UnattendedExportSingleton.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ombrel;
using test::RoundTrip;
using Store = singletons::ReadWriteFileSingleton;

namespace {

ldap::LDAPAttribute values(const char *name, const QStringList &texts)
{
    QList<QByteArray> bytes;
    for (const QString &text : texts)
        bytes << text.toUtf8();
    return ldap::LDAPAttribute(QString::fromLatin1(name), bytes);
}

} // namespace

class tst_ExportRoundTripAd : public QObject
{
    Q_OBJECT
    test::AdFixture ad;
    test::KeyStoreHome home;
    QTemporaryDir out;
    RoundTrip::Server server;
    std::shared_ptr<test::ScriptedInteraction> interaction;

    ldap::LDAPEntry contact(const QString &dnValue, const QString &cn, QList<ldap::LDAPAttribute> more) const
    {
        ldap::LDAPEntry entry(QStringLiteral("CN=%1,%2").arg(dnValue, server.base));
        entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("objectClass"),
                                               QList<QByteArray>{"top", "person", "organizationalPerson", "contact"}));
        entry.addAttribute(ldap::LDAPAttribute(QStringLiteral("cn"), cn));
        for (ldap::LDAPAttribute &attribute : more)
            entry.addAttribute(std::move(attribute));
        return entry;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!ad.available())
            QSKIP(qPrintable(ad.skipReason()));
        QVERIFY(out.isValid());
        QString error;
        QVERIFY2(home.create(&error), qPrintable(error));
        // The saved task's run never asks: the certificate is pinned for the address and for the
        // name a tab gives the controller.
        home.pinPemFile(ad.certFile(), ad.host(), ad.ldapsPort());
        home.pinPemFile(ad.certFile(), QStringLiteral("DC1.") + ad.dnsDomain(), ad.ldapsPort());
        Store::resetForTesting();
        singletons::UnattendedExportSingleton::resetForTesting();
        export_::JobSetup::install(export_::JobSetup::Road::Window);
        interaction = test::ScriptedInteraction::install(test::ScriptedInteraction::Mode::Recording);
        Store::preferences().showLdifTip = false;

        auto d = ad.adminOverLdaps(QStringLiteral("TripAD"));
        d->setSimpleAuthentication(true);
        d->setSavePassword(true);
        d->setPassword(ad.adminPassword());
        d->setNever(true);
        d->setEntryCountLimit(QStringLiteral("0"));
        // The operational attributes a user chose for the connection (the saved task's run reads
        // them from the settings too); "All User Attributes" is "*" and those.
        const QStringList operational = Store::getAllOperationalAttr(QStringLiteral("TripAD"))
                                        + QStringList{QStringLiteral("whenCreated"), QStringLiteral("uSNChanged"),
                                          QStringLiteral("objectGUID")};
        Store::setAllUserAttr(QStringLiteral("TripAD"), QStringList{QStringLiteral("*")} + operational, operational);
        // "Export Operational Attributes" on, as the SQL export page starts.
        Store::saveSqlOperational(QStringLiteral("TripAD"), true);
        Store::serializePreferences();

        auto session = connection::OmbrelConnection().CreateLdapConnection(d, {});
        QVERIFY(session);
        server.base = QStringLiteral("OU=Trip,") + ad.baseDn();
        try {
            ldap::LDAPEntry ou(server.base);
            ou.addAttribute(ldap::LDAPAttribute(QStringLiteral("objectClass"), QStringLiteral("organizationalUnit")));
            session->add(ou);
        } catch (const ldap::LDAPException &e) {
            QVERIFY2(e.getResultCode() == ldap::LDAPException::ENTRY_ALREADY_EXISTS, qPrintable(e.fullText()));
        }
        server.tab = browser::OmbrelBrowser::create(d, session, false, false);
        server.tab->loadSchema();
        QVERIFY(server.tab->checkIfActiveDirectory());
        server.definition = d;
        server.home = home.home();
        server.objectClass = QStringLiteral("contact");
        server.attributes = {QStringLiteral("cn"), QStringLiteral("sn"), QStringLiteral("objectClass"),
                             QStringLiteral("description"), QStringLiteral("otherTelephone"),
                             QStringLiteral("displayName"), QStringLiteral("name")};
        server.wizardAttributes = server.attributes.join(QLatin1Char(','))
                                  + QStringLiteral(",whenCreated,uSNChanged,objectGUID");
        server.changed = {QStringLiteral("description"), QStringLiteral("otherTelephone"), QStringLiteral("displayName")};
        server.entries = {
            contact(QStringLiteral("Smith\\2C John"), QStringLiteral("Smith, John"),
                    {values("sn", {QStringLiteral("Smith")}),
                     values("description", {QStringLiteral("O'Brien's desk, room 4\nline two")}),
                     values("otherTelephone", {QStringLiteral("+1 555 0100"), QStringLiteral("+1 555 0101")}),
                     values("displayName", {QStringLiteral("John \"Jack\" Smith")})}),
            contact(QStringLiteral("Zoë Ångström"), QStringLiteral("Zoë Ångström"),
                    {values("sn", {QStringLiteral("Ångström")}),
                     values("description", {QStringLiteral("Straße 5, München")}),
                     values("displayName", {QStringLiteral("Zoë; \"Z\", <z@x>")})}),
            // Values ending in a backslash, each followed by another value.
            contact(QStringLiteral("backslash"), QStringLiteral("backslash"),
                    {values("sn", {QStringLiteral("C:\\temp\\")}),
                     values("description", {QStringLiteral("it's\\")}),
                     values("otherTelephone", {QStringLiteral("a\\b"), QStringLiteral("0102")}),
                     values("displayName", {QStringLiteral("\\")})}),
            contact(QStringLiteral("plain"), QStringLiteral("plain"),
                    {values("sn", {QStringLiteral("Plain")}),
                     values("otherTelephone", {QStringLiteral("0100")})}),
        };
    }

    void cleanupTestCase()
    {
        server.tab.reset();
        test::ScriptedInteraction::uninstall();
    }

    void runsBack_data() { RoundTrip::addRows(); }

    void runsBack()
    {
        QFETCH(RoundTrip::Road, road);
        QFETCH(RoundTrip::Format, format);
        const QString failed = RoundTrip::run(server, road, format, out.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed + QStringLiteral("\n--- told\n")
                                              + interaction->told().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(tst_ExportRoundTripAd)
#include "tst_ExportRoundTripAd.moc"
