#include "ConnectionDO.h"

#include "util/JsonRecord.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "util/LogCategories.h"

#include <QJsonObject>

namespace ombrel::connection {

using util::JsonRecord;
using util::encrypter::EncryptDecrypt;
using util::encrypter::EncrypterException;

namespace {
void reportPasswordFailure(const QString &connectionName, const QString &what, const EncrypterException &e)
{
    // The message of a protection failure never holds the password itself.
    qCWarning(util::lcSettings).noquote().nospace() << "Connection \"" << connectionName << "\": " << what << ": " << e.message();
}
} // namespace

ConnectionDO::ConnectionDO(const QString &connectionName, const QString &hostName, const QString &baseDn,
                           const QString &port, const QString &protocol, const QString &bindDN,
                           const QString &password, const QString &entryCountLimit, const QString &timeout,
                           const QString &filter, bool ssl, bool savePassword, bool enableReferals, bool connectNow,
                           bool never, bool searching, bool finding, bool always, bool anonymousAuthentication,
                           bool simpleAuthentication, bool rebingReferrals, bool anonymousReferrals,
                           bool authReferrals, bool bindReferrals)
    : connectionName(connectionName), hostName(hostName), baseDn(baseDn), port(port), protocol(protocol),
      bindDN(bindDN), password(password), entryCountLimit(entryCountLimit), timeout(timeout), filter(filter),
      ssl(ssl), savePassword(savePassword), enableReferals(enableReferals), connectNow(connectNow), never(never),
      searching(searching), finding(finding), always(always), anonymousAuthentication(anonymousAuthentication),
      simpleAuthentication(simpleAuthentication), rebingReferrals(rebingReferrals),
      anonymousReferrals(anonymousReferrals), authReferrals(authReferrals), bindReferrals(bindReferrals)
{
}

void ConnectionDO::setPassword(const QString &text)
{
    password = text;
    setSavedPassword(text);
}

QString ConnectionDO::getPassword() const
{
    return getSavedPassword();
}

void ConnectionDO::setSavedPassword(const QString &text)
{
    if (!savePassword || text.isEmpty())
        return;
    try {
        savedPassword = EncryptDecrypt::encryptPassword(text);
        decryptedPassword = QString();
    } catch (const EncrypterException &e) {
        reportPasswordFailure(connectionName, QStringLiteral("the password could not be saved"), e);
    }
}

QString ConnectionDO::getSavedPassword() const
{
    if (!savePassword || savedPassword.isEmpty())
        return password;
    if (!decryptedPassword.isNull())
        return decryptedPassword;
    try {
        decryptedPassword = EncryptDecrypt::decryptPassword(savedPassword);
        return decryptedPassword;
    } catch (const EncrypterException &e) {
        reportPasswordFailure(connectionName, QStringLiteral("the saved password cannot be read"), e);
        if (!password.isEmpty())
            return password;
        throw;
    }
}

void ConnectionDO::setSavePassword(bool v)
{
    savePassword = v;
    if (!v) {
        savedPassword = QString();
        decryptedPassword = QString();
    }
}

QString ConnectionDO::getReferral() const
{
    if (bindReferrals)
        return QStringLiteral("BIND");
    if (authReferrals)
        return QStringLiteral("AUTH");
    if (rebingReferrals)
        return QStringLiteral("REBIND");
    return QStringLiteral("NO");
}

int ConnectionDO::getDereference() const
{
    if (finding)
        return 2;
    if (always)
        return 3;
    if (searching)
        return 1;
    return 0;
}

int ConnectionDO::getSearchScope() const
{
    if (baseSearch)
        return 0;
    if (onelevelSearch)
        return 1;
    return 2;
}

bool ConnectionDO::equals(const ConnectionDO &other) const
{
    if (&other == this)
        return true;
    if (connectionName.isNull() || other.connectionName.isNull())
        return false;
    return connectionName.compare(other.connectionName, Qt::CaseInsensitive) == 0;
}

std::shared_ptr<ConnectionDO> ConnectionDO::clone() const
{
    return std::make_shared<ConnectionDO>(*this);
}

QJsonObject ConnectionDO::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("connectionName"), JsonRecord::textValue(connectionName));
    o.insert(QStringLiteral("hostName"), JsonRecord::textValue(hostName));
    o.insert(QStringLiteral("baseDn"), JsonRecord::textValue(baseDn));
    o.insert(QStringLiteral("port"), JsonRecord::textValue(port));
    o.insert(QStringLiteral("protocol"), JsonRecord::textValue(protocol));
    o.insert(QStringLiteral("bindDN"), JsonRecord::textValue(bindDN));
    // Only the stored form, and only while saving the password is on.
    o.insert(QStringLiteral("savedPassword"), JsonRecord::textValue(savePassword ? savedPassword : QString()));
    o.insert(QStringLiteral("entryCountLimit"), JsonRecord::textValue(entryCountLimit));
    o.insert(QStringLiteral("timeout"), JsonRecord::textValue(timeout));
    o.insert(QStringLiteral("filter"), JsonRecord::textValue(filter));
    o.insert(QStringLiteral("searchAttributes"), JsonRecord::textListValue(searchAttributes));
    o.insert(QStringLiteral("exportFileName"), JsonRecord::textValue(exportFileName));
    o.insert(QStringLiteral("batchSize"), batchSize);
    o.insert(QStringLiteral("ssl"), ssl);
    o.insert(QStringLiteral("savePassword"), savePassword);
    o.insert(QStringLiteral("enableReferals"), enableReferals);
    o.insert(QStringLiteral("connectNow"), connectNow);
    o.insert(QStringLiteral("never"), never);
    o.insert(QStringLiteral("searching"), searching);
    o.insert(QStringLiteral("finding"), finding);
    o.insert(QStringLiteral("always"), always);
    o.insert(QStringLiteral("anonymousAuthentication"), anonymousAuthentication);
    o.insert(QStringLiteral("simpleAuthentication"), simpleAuthentication);
    o.insert(QStringLiteral("rebingReferrals"), rebingReferrals);
    o.insert(QStringLiteral("anonymousReferrals"), anonymousReferrals);
    o.insert(QStringLiteral("authReferrals"), authReferrals);
    o.insert(QStringLiteral("bindReferrals"), bindReferrals);
    o.insert(QStringLiteral("baseSearch"), baseSearch);
    o.insert(QStringLiteral("onelevelSearch"), onelevelSearch);
    o.insert(QStringLiteral("subTreeSearch"), subTreeSearch);
    o.insert(QStringLiteral("allUserAttributes"), allUserAttributes);
    o.insert(QStringLiteral("operationalAttributes"), operationalAttributes);
    o.insert(QStringLiteral("replaceFile"), replaceFile);
    o.insert(QStringLiteral("exportDN"), exportDN);
    return o;
}

std::shared_ptr<ConnectionDO> ConnectionDO::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    auto c = std::make_shared<ConnectionDO>();
    c->connectionName = r.text(QStringLiteral("connectionName"));
    c->hostName = r.text(QStringLiteral("hostName"));
    c->baseDn = r.text(QStringLiteral("baseDn"));
    c->port = r.text(QStringLiteral("port"));
    c->protocol = r.text(QStringLiteral("protocol"));
    c->bindDN = r.text(QStringLiteral("bindDN"));
    c->savedPassword = r.text(QStringLiteral("savedPassword"));
    c->entryCountLimit = r.text(QStringLiteral("entryCountLimit"));
    c->timeout = r.text(QStringLiteral("timeout"));
    c->filter = r.text(QStringLiteral("filter"));
    c->searchAttributes = r.textList(QStringLiteral("searchAttributes"));
    c->exportFileName = r.text(QStringLiteral("exportFileName"));
    c->batchSize = r.integer(QStringLiteral("batchSize"));
    c->ssl = r.flag(QStringLiteral("ssl"));
    c->savePassword = r.flag(QStringLiteral("savePassword"));
    c->enableReferals = r.flag(QStringLiteral("enableReferals"));
    c->connectNow = r.flag(QStringLiteral("connectNow"));
    c->never = r.flag(QStringLiteral("never"));
    c->searching = r.flag(QStringLiteral("searching"));
    c->finding = r.flag(QStringLiteral("finding"));
    c->always = r.flag(QStringLiteral("always"));
    c->anonymousAuthentication = r.flag(QStringLiteral("anonymousAuthentication"));
    c->simpleAuthentication = r.flag(QStringLiteral("simpleAuthentication"));
    c->rebingReferrals = r.flag(QStringLiteral("rebingReferrals"));
    c->anonymousReferrals = r.flag(QStringLiteral("anonymousReferrals"));
    c->authReferrals = r.flag(QStringLiteral("authReferrals"));
    c->bindReferrals = r.flag(QStringLiteral("bindReferrals"));
    c->baseSearch = r.flag(QStringLiteral("baseSearch"));
    c->onelevelSearch = r.flag(QStringLiteral("onelevelSearch"));
    c->subTreeSearch = r.flag(QStringLiteral("subTreeSearch"));
    c->allUserAttributes = r.flag(QStringLiteral("allUserAttributes"));
    c->operationalAttributes = r.flag(QStringLiteral("operationalAttributes"));
    c->replaceFile = r.flag(QStringLiteral("replaceFile"));
    c->exportDN = r.flag(QStringLiteral("exportDN"));
    // A saved password kept while saving is off (written by an earlier release) is dropped.
    if (!c->savePassword)
        c->savedPassword = QString();
    return c;
}

} // namespace ombrel::connection
