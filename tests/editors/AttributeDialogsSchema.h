/*
 * Starts a slapd with extra schema, opens sessions and browsers on it, and turns entries and
 * pending modifications into string lists that tests can compare. startWithSchema has to succeed
 * first, since adminSession and openBrowser ask the running server for its port. Each browser gets
 * an admin session of its own, so a test that reads back with valuesOf over a second session sees
 * what the server stored and not what the browser holds.
 */
#pragma once
// The schema and helpers the attribute and object-class dialog tests share: a few auxiliary
// classes of our own over slapd's standard schemas.
#include "SettingsHome.h"
#include "SlapdFixture.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "connection/ConnectionDO.h"
#include "ldap/LDAPConnection.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"

#include <QByteArray>
#include <QSet>

namespace ombrel::test::attrdlg {

// Each definition ends its own line, and attribute types come before the classes that name them.
// The classes cover distinct cases: ombrelShared is allowed by two classes, ombrelLoose by none,
// ombrelCode is required, and ombrelNamed requires cn, which an entry may already hold. MAIL is in
// upper case on purpose of matching: LDAP names ignore case, so it means the standard mail
// attribute.
inline const QByteArray kSchema =
    "attributetype ( 2.25.2101.1 NAME 'ombrelNick' EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n"
    "attributetype ( 2.25.2101.2 NAME 'ombrelShared' EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n"
    "attributetype ( 2.25.2101.3 NAME 'ombrelCode' EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n"
    "attributetype ( 2.25.2101.4 NAME 'nTSecurityDescriptor' SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
    "attributetype ( 2.25.2101.5 NAME 'ombrelLoose' EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n"
    "attributetype ( 2.25.2101.6 NAME 'ombrelBox' EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n"
    "objectclass ( 2.25.2101.10 NAME 'ombrelNickAux' AUXILIARY MAY ombrelNick )\n"
    "objectclass ( 2.25.2101.11 NAME 'ombrelSharedA' AUXILIARY MAY ombrelShared )\n"
    "objectclass ( 2.25.2101.12 NAME 'ombrelSharedB' AUXILIARY MAY ombrelShared )\n"
    "objectclass ( 2.25.2101.13 NAME 'ombrelCoded' AUXILIARY MUST ombrelCode )\n"
    "objectclass ( 2.25.2101.14 NAME 'ombrelSecured' AUXILIARY MUST ( ombrelCode $ nTSecurityDescriptor ) )\n"
    "objectclass ( 2.25.2101.15 NAME 'ombrelMailbox' AUXILIARY MAY ( MAIL $ ombrelNick $ ombrelBox ) )\n"
    "objectclass ( 2.25.2101.16 NAME 'ombrelNamed' AUXILIARY MUST cn )\n";

// What the attribute and object-class dialog tests start from: their settings home entered and
// the small tree served with the schema above. False (with the reason) when the server does not
// start.
inline bool startWithSchema(const SettingsHome &home, SlapdFixture &slapd, QString *error)
{
    // Checked before anything is entered or started, so a false return from here leaves no server
    // running. The error pointer is written without a null test.
    if (!home.isValid()) {
        *error = QStringLiteral("no settings home could be made");
        return false;
    }
    home.enter();
    SlapdFixture::Options options;
    options.extraSchema = kSchema;
    return slapd.start(options, error);
}

inline std::shared_ptr<ldap::LDAPConnection> adminSession(const SlapdFixture &slapd)
{
    // The connection must be open before the bind. The caller shares ownership, and each call
    // opens another session.
    auto conn = std::make_shared<ldap::LDAPConnection>();
    conn->connect(SlapdFixture::host(), slapd.port());
    conn->bind(3, SlapdFixture::rootDn(), SlapdFixture::rootPassword().toUtf8());
    return conn;
}

// The definition gets no password, because the session handed to the browser is already bound. The
// name matters beyond display: rowsOf uses it to look up the user attributes.
inline std::shared_ptr<browser::OmbrelBrowser> openBrowser(const SlapdFixture &slapd, const QString &name)
{
    auto definition = std::make_shared<connection::ConnectionDO>();
    definition->setConnectionName(name);
    definition->setHostName(SlapdFixture::host());
    definition->setPort(QString::number(slapd.port()));
    definition->setBaseDn(SlapdFixture::baseDn());
    definition->setEntryCountLimit(QStringLiteral("1000"));
    definition->setTimeout(QStringLiteral("30"));
    definition->setFilter(QStringLiteral("(objectClass=*)"));
    definition->setBindDN(SlapdFixture::rootDn());
    return browser::OmbrelBrowser::create(definition, adminSession(slapd), false, false);
}

// The rows of the entry as the tab's table would show them.
inline QList<browser::OmbrelAttribute> rowsOf(const std::shared_ptr<browser::OmbrelBrowser> &browser, const QString &dn)
{
    return browser::EntryReader::read(browser, dn,
                                      singletons::ReadWriteFileSingleton::getAllUserAttr(browser->connectionName()),
                                      std::nullopt, 0)
        .rows;
}

// The values of an attribute of the entry, read back from the server (sorted).
inline QStringList valuesOf(ldap::LDAPConnection &conn, const QString &dn, const QString &attribute)
{
    // Only the named attribute is requested. If the entry lacks it the result is an empty list,
    // which tests use to show that nothing was written.
    const ldap::LDAPEntry entry = conn.read(dn, {attribute});
    QStringList values;
    if (const auto a = entry.getAttribute(attribute))
        for (const QByteArray &v : a->getByteValueArray())
            values.append(QString::fromUtf8(v));
    // LDAP does not promise an order of values, so sorting makes comparisons stable.
    values.sort(Qt::CaseInsensitive);
    return values;
}

// "ADD objectclass=x", "DELETE mail" ... of a request, in order.
inline QStringList describe(const QList<ldap::LDAPModification> &mods)
{
    // The order is kept, unlike in valuesOf, because tests check that class additions come before
    // values.
    QStringList out;
    for (const ldap::LDAPModification &m : mods) {
        QString text = m.getOp() == ldap::LDAPModification::ADD      ? QStringLiteral("ADD ")
                       : m.getOp() == ldap::LDAPModification::DELETE ? QStringLiteral("DELETE ")
                                                                     : QStringLiteral("REPLACE ");
        text += m.getAttribute().getName();
        const QList<QByteArray> values = m.getAttribute().getByteValueArray();
        // Without values no equals sign is written, so deleting a whole attribute, "DELETE mail",
        // differs from deleting one value, "DELETE mail=x". Two values a and b give "REPLACE
        // mail=a,b".
        if (!values.isEmpty()) {
            QStringList v;
            for (const QByteArray &b : values)
                v.append(QString::fromUtf8(b));
            text += QLatin1Char('=') + v.join(QLatin1Char(','));
        }
        out.append(text);
    }
    return out;
}

} // namespace ombrel::test::attrdlg
