#include "util/GTTimestamp.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "util/FastDateFormat.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <memory>

namespace ombrel::util {

namespace {

// The display date pattern the settings hold when the shared formats are built; later
// changes arrive through setFastOutDateFormat.
QString initialOutDatePattern()
{
    return singletons::ReadWriteFileSingleton::getFormatDate();
}

// The shared formats. FastDateFormat keeps a cache per second, so each of them is used
// only under the class lock. The generalized-time formats read directory values and use the
// C locale; the display format uses the default locale.
struct SharedFormats
{
    JavaDateFormat ldapFormat{QStringLiteral("yyyyMMddHHmmssZ"), QLocale::c()};
    JavaDateFormat activeDirectoryFormat{QStringLiteral("yyyyMMddHHmmss.0Z"), QLocale::c()};
    JavaDateFormat tivolidirectoryFormat{QStringLiteral("yyyyMMddHHmmss.000000Z"), QLocale::c()};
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

// Built on first use, outside the class lock: building reads the settings store, which may
// load its file and tell the user about a damaged one.
SharedFormats &shared()
{
    static SharedFormats formats;
    return formats;
}

} // namespace

std::optional<QString> GTTimestamp::getDisplayDate(const QString &generalizedTime)
{
    static const QRegularExpression zuluForm(QStringLiteral("\\A[.0-9]+Z\\z"));
    SharedFormats &f = shared();
    QMutexLocker lock(&classLock());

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
    SharedFormats &f = shared();
    QMutexLocker lock(&classLock());
    return f.fastOutDateFormat->format(date);
}

void GTTimestamp::setFastOutDateFormat(const JavaDateFormat &outDateFormat)
{
    auto replacement = std::make_unique<FastDateFormat>(outDateFormat);
    SharedFormats &f = shared();
    QMutexLocker lock(&classLock());
    f.outDateFormat = outDateFormat;
    f.fastOutDateFormat = std::move(replacement);
}

JavaDateFormat GTTimestamp::outDateFormat()
{
    SharedFormats &f = shared();
    QMutexLocker lock(&classLock());
    return f.outDateFormat;
}

} // namespace ombrel::util
