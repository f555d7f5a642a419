#include "util/GTTimestamp.h"

#include "util/FastDateFormat.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <memory>

namespace ombrel::util {

namespace {

QString initialOutDatePattern()
{
    return QStringLiteral("EEE MMM dd yyyy HH:mm:ss 'GMT'Z");
}

// The shared formats. FastDateFormat keeps a cache per second, so each of them is used
// only under the class lock.
struct SharedFormats
{
    JavaDateFormat ldapFormat{QStringLiteral("yyyyMMddHHmmssZ")};
    JavaDateFormat activeDirectoryFormat{QStringLiteral("yyyyMMddHHmmss.0Z")};
    JavaDateFormat tivolidirectoryFormat{QStringLiteral("yyyyMMddHHmmss.000000Z")};
    JavaDateFormat outDateFormat{initialOutDatePattern()};
    FastDateFormat fastLdapFormat{ldapFormat};
    FastDateFormat fastActiveDirectoryFormat{activeDirectoryFormat};
    std::unique_ptr<FastDateFormat> fastOutDateFormat =
        std::make_unique<FastDateFormat>(outDateFormat);
};

QMutex &classLock()
{
    static QMutex lock;
    return lock;
}

// Caller holds the class lock.
SharedFormats &shared()
{
    static SharedFormats formats;
    return formats;
}

} // namespace

std::optional<QString> GTTimestamp::getDisplayDate(const QString &generalizedTime)
{
    static const QRegularExpression zuluForm(QStringLiteral("\\A[.0-9]+Z\\z"));
    QMutexLocker lock(&classLock());
    SharedFormats &f = shared();

    QString text = generalizedTime;
    if (zuluForm.match(text).hasMatch())
        text.replace(QLatin1Char('Z'), QLatin1String("GMT"));

    std::optional<QDateTime> date = f.fastLdapFormat.parse(text);
    if (!date)
        date = f.fastActiveDirectoryFormat.parse(text);
    if (!date)
        date = f.tivolidirectoryFormat.parse(text);
    if (!date)
        return std::nullopt;
    try {
        return f.fastOutDateFormat->format(*date);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString GTTimestamp::formatOutDate(const QDateTime &date)
{
    QMutexLocker lock(&classLock());
    return shared().fastOutDateFormat->format(date);
}

void GTTimestamp::setFastOutDateFormat(const JavaDateFormat &outDateFormat)
{
    auto replacement = std::make_unique<FastDateFormat>(outDateFormat);
    QMutexLocker lock(&classLock());
    SharedFormats &f = shared();
    f.outDateFormat = outDateFormat;
    f.fastOutDateFormat = std::move(replacement);
}

JavaDateFormat GTTimestamp::outDateFormat()
{
    QMutexLocker lock(&classLock());
    return shared().outDateFormat;
}

} // namespace ombrel::util
