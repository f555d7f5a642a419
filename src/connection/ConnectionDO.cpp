#include "ConnectionDO.h"

#include "util/JsonRecord.h"
#include "util/encrypter/EncryptDecrypt.h"
#include "util/encrypter/EncrypterException.h"
#include "util/LogCategories.h"

#include <QJsonObject>

namespace ombrel::connection {

using util::encrypter::EncryptDecrypt;
using util::encrypter::EncrypterException;

namespace {
void reportPasswordFailure(const QString &connectionName, const QString &what, const EncrypterException &e)
{
    // The message of a protection failure never holds the password itself.
    qCWarning(util::lcSettings).noquote().nospace() << "Connection \"" << connectionName << "\": " << what << ": " << e.message();
}
} // namespace

ConnectionDO::ConnectionDO(const Fields &f)
    : connectionName(f.connectionName), hostName(f.hostName), baseDn(f.baseDn), port(f.port), protocol(f.protocol),
      bindDN(f.bindDN), passwords(f.password), entryCountLimit(f.entryCountLimit), timeout(f.timeout),
      filter(f.filter), ssl(f.ssl), savePassword(f.savePassword), enableReferals(f.enableReferals),
      connectNow(f.connectNow), never(f.never), searching(f.searching), finding(f.finding), always(f.always),
      anonymousAuthentication(f.anonymousAuthentication), simpleAuthentication(f.simpleAuthentication),
      rebingReferrals(f.rebingReferrals), anonymousReferrals(f.anonymousReferrals), authReferrals(f.authReferrals),
      bindReferrals(f.bindReferrals)
{
}

void ConnectionDO::setPassword(const QString &text)
{
    passwords.locked([&](QString &typed, QString &, QString &) { typed = text; });
    setSavedPassword(text);
}

QString ConnectionDO::getPassword() const
{
    return getSavedPassword();
}

QString ConnectionDO::getStoredPassword() const
{
    return passwords.locked([](const QString &, const QString &stored, const QString &) { return stored; });
}

void ConnectionDO::setSavedPassword(const QString &text)
{
    if (!savePassword || text.isEmpty())
        return;
    try {
        const QString stored = EncryptDecrypt::encryptPassword(text);
        passwords.locked([&](QString &, QString &saved, QString &clear) {
            saved = stored;
            clear = QString();
        });
    } catch (const EncrypterException &e) {
        reportPasswordFailure(connectionName, QStringLiteral("the password could not be saved"), e);
    }
}

QString ConnectionDO::getSavedPassword() const
{
    struct Forms { QString typed, stored, clear; };
    const Forms forms = passwords.locked([](const QString &typed, const QString &stored, const QString &clear) {
        return Forms{typed, stored, clear};
    });
    if (!savePassword || forms.stored.isEmpty())
        return forms.typed;
    if (!forms.clear.isNull())
        return forms.clear;
    try {
        // Read back outside the lock; kept only while the stored form is still the same.
        const QString clear = EncryptDecrypt::decryptPassword(forms.stored);
        passwords.locked([&](QString &, QString &stored, QString &cache) {
            if (stored == forms.stored)
                cache = clear;
        });
        return clear;
    } catch (const EncrypterException &e) {
        // Told here only where the typed password stands in for it and nothing else would tell
        // it; a failure thrown on is told by whoever reports it (once: an unattended run would
        // print it twice).
        if (!forms.typed.isEmpty()) {
            reportPasswordFailure(connectionName, QStringLiteral("the saved password cannot be read"), e);
            return forms.typed;
        }
        throw;
    }
}

void ConnectionDO::setSavePassword(bool v)
{
    savePassword = v;
    if (!v) {
        passwords.locked([](QString &, QString &stored, QString &clear) {
            stored = QString();
            clear = QString();
        });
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

const util::JsonFields<ConnectionDO> &ConnectionDO::jsonFields()
{
    using C = ConnectionDO;
    static const util::JsonFields<C> fields(
        {
            {"connectionName", &C::connectionName},
            {"hostName", &C::hostName},
            {"baseDn", &C::baseDn},
            {"port", &C::port},
            {"protocol", &C::protocol},
            {"bindDN", &C::bindDN},
            // Only the stored form, and only while saving the password is on.
            {"savedPassword",
             [](const C &c) {
                 return util::JsonCodec<QString>::write(c.savePassword ? c.getStoredPassword() : QString());
             },
             [](C &c, const QJsonValue &v, const util::JsonPlace &at) {
                 const QString stored = util::JsonCodec<QString>::read(v, at);
                 c.passwords.locked([&](QString &, QString &saved, QString &) { saved = stored; });
             }},
            {"entryCountLimit", &C::entryCountLimit},
            {"timeout", &C::timeout},
            {"filter", &C::filter},
            {"searchAttributes", &C::searchAttributes},
            {"exportFileName", &C::exportFileName},
            {"batchSize", &C::batchSize},
            {"ssl", &C::ssl},
            {"savePassword", &C::savePassword},
            {"enableReferals", &C::enableReferals},
            {"connectNow", &C::connectNow},
            {"never", &C::never},
            {"searching", &C::searching},
            {"finding", &C::finding},
            {"always", &C::always},
            {"anonymousAuthentication", &C::anonymousAuthentication},
            {"simpleAuthentication", &C::simpleAuthentication},
            {"rebingReferrals", &C::rebingReferrals},
            {"anonymousReferrals", &C::anonymousReferrals},
            {"authReferrals", &C::authReferrals},
            {"bindReferrals", &C::bindReferrals},
            {"baseSearch", &C::baseSearch},
            {"onelevelSearch", &C::onelevelSearch},
            {"subTreeSearch", &C::subTreeSearch},
            {"allUserAttributes", &C::allUserAttributes},
            {"operationalAttributes", &C::operationalAttributes},
            {"replaceFile", &C::replaceFile},
            {"exportDN", &C::exportDN},
        },
        [](C &c) {
            // A saved password kept while saving is off (written by an earlier release) is dropped.
            if (!c.savePassword)
                c.setSavePassword(false);
        });
    return fields;
}

QJsonObject ConnectionDO::toJson() const
{
    return util::writeRecord(*this);
}

std::shared_ptr<ConnectionDO> ConnectionDO::fromJson(const QJsonObject &object, const QString &where)
{
    auto c = std::make_shared<ConnectionDO>();
    util::readRecord(*c, object, where);
    return c;
}

} // namespace ombrel::connection
