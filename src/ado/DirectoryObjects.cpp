#include "DirectoryObjects.h"

#include "connection/OmbrelConnection.h"
#include "jacob/WinFunctions.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"
#include "sql/JdbcLdapSqlAbs.h"

#include <QRegularExpression>

namespace ombrel::ado::objects {

namespace {

constexpr int E_FAIL = int(0x80004005u);

QVariant wrap(std::shared_ptr<AutomationObject> object)
{
    return QVariant::fromValue(std::move(object));
}

class FieldObject : public AutomationObject
{
public:
    FieldObject(QString name, QString value) : m_name(std::move(name)), m_value(std::move(value)) {}
    QVariant get(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Value"))
            return m_value;
        if (member == QLatin1String("Name"))
            return m_name;
        return AutomationObject::get(member, args);
    }

private:
    QString m_name;
    QString m_value;
};

struct Rows
{
    QStringList columns;
    QList<QStringList> values;
    int position = 0;
};

class FieldsObject : public AutomationObject
{
public:
    explicit FieldsObject(std::shared_ptr<Rows> rows) : m_rows(std::move(rows)) {}
    QVariant get(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Count"))
            return int(m_rows->columns.size());
        return AutomationObject::get(member, args);
    }
    QVariant call(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Item") && args.size() == 1) {
            const int index = args.first().toInt();
            if (index < 0 || index >= m_rows->columns.size() || m_rows->position >= m_rows->values.size())
                throw ComFailException(E_FAIL, QStringLiteral("Item cannot be found in the collection"));
            return wrap(std::make_shared<FieldObject>(m_rows->columns[index],
                                                      m_rows->values[m_rows->position].value(index)));
        }
        return AutomationObject::call(member, args);
    }

private:
    std::shared_ptr<Rows> m_rows;
};

class RecordsetObject : public AutomationObject
{
public:
    explicit RecordsetObject(std::shared_ptr<Rows> rows) : m_rows(std::move(rows)) {}
    QVariant get(const QString &member, const QVariantList &args) override
    {
        requireOpen(member);
        if (member == QLatin1String("EOF"))
            return m_rows->position >= m_rows->values.size();
        if (member == QLatin1String("BOF"))
            return m_rows->values.isEmpty();
        if (member == QLatin1String("RecordCount"))
            return int(m_rows->values.size());
        if (member == QLatin1String("Fields"))
            return wrap(std::make_shared<FieldsObject>(m_rows));
        return AutomationObject::get(member, args);
    }
    QVariant call(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Close")) {
            m_open = false;
            return {};
        }
        requireOpen(member);
        if (member == QLatin1String("MoveFirst")) {
            m_rows->position = 0;
            return {};
        }
        if (member == QLatin1String("MoveNext")) {
            if (m_rows->position >= m_rows->values.size())
                throw ComFailException(E_FAIL, QStringLiteral("Either BOF or EOF is True"));
            ++m_rows->position;
            return {};
        }
        return AutomationObject::call(member, args);
    }

private:
    void requireOpen(const QString &member) const
    {
        if (!m_open)
            throw ComFailException(E_FAIL, QStringLiteral("\"") + member
                                               + QStringLiteral("\" is not allowed when the object is closed"));
    }
    std::shared_ptr<Rows> m_rows;
    bool m_open = true;
};

} // namespace

class ConnectionObject : public AutomationObject
{
public:
    QVariant get(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Provider"))
            return m_provider;
        if (member == QLatin1String("State"))
            return m_session ? 1 : 0;
        return AutomationObject::get(member, args);
    }
    void put(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Provider") && args.size() == 1) {
            m_provider = args.first().toString();
            return;
        }
        AutomationObject::put(member, args);
    }
    QVariant call(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Open") && args.isEmpty()) {
            open();
            return {};
        }
        if (member == QLatin1String("Close")) {
            if (m_own)
                connection::OmbrelConnection::closeConnection(m_session);
            m_session.reset();
            return {};
        }
        return AutomationObject::call(member, args);
    }

    // A bound session: the ticket's when there is one, else the one the caller gave.
    void open()
    {
        if (m_provider != QLatin1String("ADsDSOObject"))
            throw ComFailException(E_FAIL, QStringLiteral("Provider cannot be found: \"") + m_provider
                                               + QStringLiteral("\""));
        if (auto session = jacob::WinFunctions::openTicketSession(false)) {
            m_session = std::move(session);
            m_own = true;
            return;
        }
        if (!m_given || !m_given->isConnected() || !m_given->isBound())
            throw ComFailException(E_FAIL, QStringLiteral("No Kerberos ticket of the domain (kinit) and no bound "
                                                          "connection to query the directory with"));
        m_session = m_given;
        m_own = false;
    }
    std::shared_ptr<ldap::LDAPConnection> session() const { return m_session; }
    void setGiven(std::shared_ptr<ldap::LDAPConnection> session) { m_given = std::move(session); }

private:
    QString m_provider;
    std::shared_ptr<ldap::LDAPConnection> m_session;
    std::shared_ptr<ldap::LDAPConnection> m_given;
    bool m_own = false;
};

namespace {

class CommandObject : public AutomationObject
{
public:
    QVariant get(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("CommandText"))
            return m_text;
        if (member == QLatin1String("CommandType"))
            return m_type;
        return AutomationObject::get(member, args);
    }
    void put(const QString &member, const QVariantList &args) override
    {
        if (args.size() == 1 && member == QLatin1String("ActiveConnection")) {
            m_connection = std::dynamic_pointer_cast<ConnectionObject>(
                args.first().value<std::shared_ptr<AutomationObject>>());
            return;
        }
        if (args.size() == 1 && member == QLatin1String("CommandType")) {
            m_type = args.first().toInt();
            return;
        }
        if (args.size() == 1 && member == QLatin1String("CommandText")) {
            m_text = args.first().toString();
            return;
        }
        AutomationObject::put(member, args);
    }
    QVariant call(const QString &member, const QVariantList &args) override
    {
        if (member == QLatin1String("Execute") && args.size() == 1)
            return wrap(std::make_shared<RecordsetObject>(execute()));
        return AutomationObject::call(member, args);
    }

private:
    std::shared_ptr<Rows> execute() const
    {
        if (!m_connection || !m_connection->session())
            throw ComFailException(E_FAIL, QStringLiteral("The command has no open connection"));
        const Query query = parseCommandText(m_text);
        auto rows = std::make_shared<Rows>();
        rows->columns = query.attributes;
        auto results = m_connection->session()->search(query.base, 2, query.filter, query.attributes, false);
        while (results->hasMore()) {
            ldap::LDAPEntry entry;
            try {
                entry = results->next();
            } catch (const ldap::LDAPException &e) {
                // A continuation reference to another naming context: not followed.
                if (e.getResultCode() == ldap::LDAPException::REFERRAL)
                    continue;
                throw;
            }
            if (entry.getDN().isEmpty())
                continue;
            QStringList row;
            for (const QString &a : query.attributes) {
                if (a.compare(QLatin1String("ADsPath"), Qt::CaseInsensitive) == 0) {
                    row << QStringLiteral("LDAP://") + entry.getDN();
                } else {
                    const ldap::LDAPAttribute *value = entry.getAttribute(a);
                    row << (value && value->size() ? value->getStringValueArray().first() : QString());
                }
            }
            rows->values << row;
        }
        return rows;
    }

    std::shared_ptr<ConnectionObject> m_connection;
    QString m_text;
    int m_type = 0;
};

} // namespace

std::shared_ptr<AutomationObject> create(const QString &progId)
{
    if (progId == QLatin1String("ADODB.Connection"))
        return std::make_shared<ConnectionObject>();
    if (progId == QLatin1String("ADODB.Command"))
        return std::make_shared<CommandObject>();
    if (progId == QLatin1String("ADODB.Recordset"))
        return std::make_shared<RecordsetObject>(std::make_shared<Rows>());
    throw ComFailException(int(0x800401F3u),  // CO_E_CLASSSTRING
                           QStringLiteral("Can't get object clsid from progid \"") + progId + QLatin1Char('"'));
}

void useSession(const std::shared_ptr<AutomationObject> &connection, std::shared_ptr<ldap::LDAPConnection> session)
{
    if (auto c = std::dynamic_pointer_cast<ConnectionObject>(connection))
        c->setGiven(std::move(session));
}

Query parseCommandText(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+'LDAP://([^']*)'\s+WHERE\s+(\w+)\s*=\s*'([^']*)'\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = shape.match(text);
    if (!m.hasMatch())
        throw ComFailException(E_FAIL, QStringLiteral("The command text is not supported: ") + text);
    Query q;
    for (const QString &a : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        q.attributes << a.trimmed();
    q.base = m.captured(2);
    q.filter = QLatin1Char('(') + m.captured(3) + QLatin1Char('=') + sql::escapeFilterValue(m.captured(4))
               + QLatin1Char(')');
    return q;
}

} // namespace ombrel::ado::objects
