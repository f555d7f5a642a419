#include "JdbcLdapDriver.h"

#include "sql/SQLException.h"

namespace ombrel::sql {

bool JdbcLdapDriver::acceptsURL(const QString &url)
{
    if (url.size() < 9)
        return false;
    const QString prefix = url.left(9);
    return prefix.compare(URL_ID, Qt::CaseInsensitive) == 0 || prefix.compare(DSML_URL_ID, Qt::CaseInsensitive) == 0
           || prefix.compare(SPML_URL_ID, Qt::CaseInsensitive) == 0;
}

QString JdbcLdapDriver::splitUrl(const QString &url, JndiLdapConnection::Properties &properties)
{
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    if (question < 0)
        return url;
    for (const QString &piece : url.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype sep = piece.indexOf(QLatin1String(":="));
        if (sep < 0)
            throw SQLException(QStringLiteral("Property without ':=': ") + piece);
        properties.insert(piece.left(sep), piece.mid(sep + 2));
    }
    return url.left(question);
}

std::unique_ptr<JndiLdapConnection> JdbcLdapDriver::connect(const QString &url, JndiLdapConnection::Properties properties)
{
    if (!acceptsURL(url))
        return nullptr;
    const QString base = splitUrl(url, properties);
    return std::make_unique<JndiLdapConnection>(base, properties);
}

} // namespace ombrel::sql
