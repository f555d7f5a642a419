#include "LDAPDN.h"

namespace ombrel::ldap {

QString LDAPDN::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value.at(i);
        if (c == QChar(0)) {
            out += QStringLiteral("\\00");
            continue;
        }
        const bool special = QStringLiteral("\"+,;<>\\").contains(c);
        const bool leading = i == 0 && (c == QLatin1Char(' ') || c == QLatin1Char('#'));
        const bool trailing = i == n - 1 && c == QLatin1Char(' ');
        if (special || leading || trailing)
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace ombrel::ldap
