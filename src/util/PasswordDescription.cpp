#include "PasswordDescription.h"

#include <QStringDecoder>

namespace ombrel::util {

namespace {

// The order in which a word is looked up (indexes into passwordSchemes): the short names
// first, so that "sha" never matches a longer scheme.
constexpr std::array<int, 11> kLookupOrder = {0, 1, 8, 9, 10, 2, 3, 4, 5, 6, 7};

} // namespace

std::optional<int> PasswordDescription::schemeIndexOf(const QString &word)
{
    for (int index : kLookupOrder) {
        const PasswordScheme &s = passwordSchemes[size_t(index)];
        if (word.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String(s.prefix), Qt::CaseInsensitive) == 0)
            return index;
    }
    return std::nullopt;
}

QString PasswordDescription::schemeName(const QString &word)
{
    const auto index = schemeIndexOf(word);
    return index ? QString::fromLatin1(passwordSchemes[size_t(*index)].name) : word;
}

QString PasswordDescription::describe(const std::optional<QByteArray> &stored)
{
    if (!stored || stored->isEmpty())
        return QString();
    // Malformed UTF-8 becomes U+FFFD; only the scheme word is looked at anyway.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*stored);
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    if (!text.startsWith(QLatin1Char('{')) || close <= 0)
        return QStringLiteral("Plain text password");
    return QStringLiteral("%1 hashed password").arg(schemeName(text.mid(1, close - 1)));
}

} // namespace ombrel::util
