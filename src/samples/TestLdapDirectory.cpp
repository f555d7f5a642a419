#include "TestLdapDirectory.h"

#include "browser/OmbrelBrowser.h"
#include "connection/OmbrelConnection.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchConstraints.h"
#include "ldap/LDAPSearchResults.h"
#include "shell/OmbrelMainApp.h"

#include <algorithm>
#include <cstdio>

namespace ombrel::samples {

namespace {

void testLdapPrint(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString testLdapYesNo(bool v)
{
    return v ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

QString TestLdapDirectory::CreateLdapConnection(const QString &host, int port, const QString &loginDn, const QString &password)
{
    m_loginDn = loginDn;
    m_password = password;
    m_conn = std::make_shared<ldap::LDAPConnection>();
    try {
        ldap::LDAPSearchConstraints constraints;
        constraints.timeLimitMs = 200000;
        constraints.serverTimeLimit = 200000;
        constraints.maxResults = 200;
        constraints.referralFollowing = true;
        constraints.hopLimit = 10;
        constraints.referralHandler = getReferralHandler(QStringLiteral("NO"));
        if (host.isEmpty())
            throw ldap::LDAPException::withMessage(ldap::LDAPException::CONNECT_ERROR, QStringLiteral("No host name is set"));
        m_conn->connect(host, port);
        m_conn->setConstraints(constraints);
        if (!loginDn.isEmpty())
            m_conn->bind(3, loginDn, password.toUtf8());
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what());
        testLdapPrint(text);
        return text.isEmpty() ? QStringLiteral("connect failed") : text;
    }
    return {};
}

std::shared_ptr<ldap::LDAPReferralHandler> TestLdapDirectory::getReferralHandler(const QString &word) const
{
    return ombrel::connection::OmbrelConnection::getReferralHandler(word, m_loginDn, m_password);
}

QList<browser::OmbrelAttribute> TestLdapDirectory::ChildAttributeList(const QString &base, int scope,
                                                                      const QString &filter,
                                                                      const QStringList &attributes, bool typesOnly)
{
    QList<browser::OmbrelAttribute> rows;
    const auto browser = shell::OmbrelMainApp::currentOmbrelBrowser();
    if (!browser)
        return rows;
    auto session = browser->getConn();
    if (!session || !session->isConnected()) {
        shell::OmbrelMainApp::reconnect(browser);
        session = browser->getConn();
        if (!session)
            return rows;
    }
    auto results = session->search(base, scope, filter, attributes, typesOnly);
    while (results->hasMore()) {
        const ldap::LDAPEntry entry = results->next();
        for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
            for (const QString &value : attribute.getStringValueArray()) {
                browser::OmbrelAttribute row(attribute.getName(), value, true);
                row.setAttributeType(QStringLiteral("String"));
                rows.append(row);
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TestLdapDirectory::isConnected() const
{
    return m_conn && m_conn->isConnected();
}

void TestLdapDirectory::disconnect()
{
    if (m_conn)
        m_conn->disconnect();
}

QList<TestLdapDirectory::Item> TestLdapDirectory::ChildList(const QString &base, int scope, const QString &filter) const
{
    QList<Item> items;
    if (!isConnected())
        return items;
    try {
        auto results = m_conn->search(base, scope, filter, {QStringLiteral("hasSubordinates"), QStringLiteral("objectclass")},
                                      false);
        while (results->hasMore()) {
            const ldap::LDAPEntry entry = results->next();
            Item item{base, entry.getDN(), std::nullopt};
            if (const ldap::LDAPAttribute *a = entry.getAttribute(QStringLiteral("hasSubordinates"));
                a && !a->getStringValueArray().isEmpty())
                item.hasChild = a->getStringValueArray().first();
            items.append(item);
        }
    } catch (const std::exception &e) {
        testLdapPrint(QString::fromLocal8Bit(e.what()));
    }
    std::sort(items.begin(), items.end(),
              [](const Item &a, const Item &b) { return QString::compare(a.dn, b.dn, Qt::CaseInsensitive) < 0; });
    return items;
}

QList<TestLdapDirectory::Item> TestLdapDirectory::ChildListForRootDSE() const
{
    QList<Item> items;
    if (!isConnected())
        return items;
    try {
        auto results = m_conn->search(QString(), 0, QStringLiteral("(objectclass=*)"), {QStringLiteral("*"), QStringLiteral("+")},
                                      false);
        while (results->hasMore()) {
            const ldap::LDAPEntry entry = results->next();
            for (const ldap::LDAPAttribute &a : entry.getAttributeSet())
                if (a.getName().compare(QLatin1String("namingcontexts"), Qt::CaseInsensitive) == 0)
                    for (const QString &v : a.getStringValueArray())
                        items.append({QString(), v, std::nullopt});
        }
    } catch (const std::exception &e) {
        testLdapPrint(QString::fromLocal8Bit(e.what()));
    }
    return items;
}

QString TestLdapDirectory::subStringDn(const QString &dn)
{
    const qsizetype comma = dn.indexOf(QLatin1Char(','));
    return comma < 0 ? dn : dn.left(comma);
}

bool TestLdapDirectory::hasChildren(const Item &item)
{
    return !item.hasChild || item.hasChild->compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0;
}

QString TestLdapDirectory::loadSchema()
{
    if (m_schema)
        return {};
    if (!isConnected())
        return QStringLiteral("not connected");
    try {
        m_schema = ldap::LDAPSchema::fetchSchema(*m_conn, ldap::LDAPSchema::getSchemaDN(*m_conn));
    } catch (const std::exception &e) {
        testLdapPrint(QString::fromLocal8Bit(e.what()));
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

std::shared_ptr<ldap::LDAPSchema> TestLdapDirectory::fetchSchema(const std::shared_ptr<ldap::LDAPConnection> &session)
{
    if (!session || !session->isConnected())
        return nullptr;
    try {
        return ldap::LDAPSchema::fetchSchema(*session, ldap::LDAPSchema::getSchemaDN(*session));
    } catch (const std::exception &e) {
        testLdapPrint(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

QStringList TestLdapDirectory::ChildListSchema(const QString &category) const
{
    QStringList names;
    if (!m_schema)
        return names;
    if (category == QLatin1String("attributeTypes"))
        for (const auto &a : m_schema->attributeTypes())
            names += a.names;
    else if (category == QLatin1String("objectClasses"))
        for (const auto &o : m_schema->objectClasses())
            names += o.names;
    else if (category == QLatin1String("matchingRules"))
        for (const auto &m : m_schema->matchingRules())
            names += m.names;
    else if (category == QLatin1String("Syntax"))
        for (const auto &s : m_schema->syntaxes())
            names.append(s.description);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QList<TestLdapDirectory::SchemaRow>> TestLdapDirectory::ChildListSchemaAttributes(const QString &category,
                                                                                                 const QString &name) const
{
    if (!m_schema)
        return std::nullopt;
    QList<SchemaRow> rows;
    const auto syntaxDescription = [this](const QString &oid) {
        const auto *s = m_schema->getSyntaxSchema(oid);
        return s ? s->description : QString();
    };
    if (category == QLatin1String("attributeTypes")) {
        const auto *a = m_schema->getAttributeSchema(name);
        if (!a)
            return std::nullopt;
        for (const QString &n : a->names)
            rows.append({QStringLiteral("Name"), n});
        rows.append({QStringLiteral("ID"), a->id});
        rows.append({QStringLiteral("Description"), a->description});
        rows.append({QStringLiteral("SYNTAX"), a->syntaxOid});
        rows.append({QStringLiteral("SYNTAX Description"), syntaxDescription(a->syntaxOid)});
        static const QStringList usages{QStringLiteral("USER_APPLICATIONS"), QStringLiteral("DIRECTORY_OPERATION"),
                                        QStringLiteral("DISTRIBUTED_OPERATION"), QStringLiteral("DSA_OPERATION")};
        if (a->usage >= 0 && a->usage <= 3)
            rows.append({QStringLiteral("Usage"), usages.at(a->usage)});
        rows.append({QStringLiteral("Has Superior Attribute"), testLdapYesNo(!a->superior.isEmpty())});
        rows.append({QStringLiteral("Has Ordering Matching Rule"), testLdapYesNo(!a->ordering.isEmpty())});
        rows.append({QStringLiteral("Has Equality Matching Rule"), testLdapYesNo(!a->equality.isEmpty())});
        rows.append({QStringLiteral("Has Substring Matching Rule"), testLdapYesNo(!a->substring.isEmpty())});
        rows.append({QStringLiteral("Single Valued"), testLdapYesNo(a->singleValued)});
        rows.append({QStringLiteral("User Modifiable"), testLdapYesNo(a->userModifiable)});
    } else if (category == QLatin1String("objectClasses")) {
        const auto *o = m_schema->getObjectClassSchema(name);
        if (!o)
            return std::nullopt;
        for (const QString &n : o->names)
            rows.append({QStringLiteral("Name"), n});
        rows.append({QStringLiteral("ID"), o->id});
        rows.append({QStringLiteral("Description"), o->description});
        QStringList sorted = o->superiors;
        std::sort(sorted.begin(), sorted.end());
        for (const QString &s : sorted)
            rows.append({QStringLiteral("Super Class"), s});
        static const QStringList kinds{QStringLiteral("ABSTRACT"), QStringLiteral("STRUCTURAL"), QStringLiteral("AUXILIARY")};
        if (o->kind >= 0 && o->kind <= 2)
            rows.append({QStringLiteral("Usage"), kinds.at(o->kind)});
        sorted = o->required;
        std::sort(sorted.begin(), sorted.end());
        for (const QString &r : sorted)
            rows.append({QStringLiteral("Required"), r});
        sorted = o->optional;
        std::sort(sorted.begin(), sorted.end());
        for (const QString &r : sorted)
            rows.append({QStringLiteral("Optional"), r});
    } else if (category == QLatin1String("matchingRules")) {
        const auto *m = m_schema->getMatchingRuleSchema(name);
        if (!m)
            return std::nullopt;
        for (const QString &n : m->names)
            rows.append({QStringLiteral("Name"), n});
        rows.append({QStringLiteral("ID"), m->id});
        rows.append({QStringLiteral("SYNTAX"), m->syntaxString});
        rows.append({QStringLiteral("SYNTAX Description"), syntaxDescription(m->syntaxString)});
    } else if (category == QLatin1String("Syntax")) {
        rows.append({QStringLiteral("Name"), name});
    } else {
        return std::nullopt;
    }
    return rows;
}

} // namespace ombrel::samples
