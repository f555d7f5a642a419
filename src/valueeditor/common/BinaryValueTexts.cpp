#include "BinaryValueTexts.h"

#include "LdapSecurityConstants.h"
#include "LdifUtils.h"
#include "util/PasswordDescription.h"
#include "util/SidGuidConverter.h"

namespace ombrel::valueeditor::common {

QString BinaryValueTexts::toFormattedHex(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<quint8>(bytes.at(i));
        out += QString::asprintf("%02x ", b);
        if ((i + 1) % 8 == 0)
            out += QLatin1Char(' ');
        if (i == n - 1) {
            const qsizetype last = i;
            if ((i + 1) % 16 != 0) {
                // Pad the rest of the row so the character column lines up.
                while ((i + 1) % 16 != 0) {
                    out += QLatin1String("   ");
                    ++i;
                    if (i % 8 == 0)
                        out += QLatin1Char(' ');
                }
            }
            out += QLatin1Char(' ');
            // The character column of the last row covers only the bytes there are.
            out += QLatin1String("   ");
            for (qsizetype k = i - 15, c = 1; k <= last; ++k, ++c) {
                const auto s = static_cast<qint8>(bytes.at(k));
                out += (s >= 33 && s <= 126) ? QLatin1Char(char(s)) : QLatin1Char('.');
                if (c == 8 || c == 16)
                    out += QLatin1Char(' ');
            }
            out += QLatin1String("\r\n");
            break;
        }
        if ((i + 1) % 16 == 0) {
            out += QLatin1String("   ");
            for (qsizetype k = i - 15, c = 1; k <= i; ++k, ++c) {
                const auto s = static_cast<qint8>(bytes.at(k));
                out += (s >= 33 && s <= 126) ? QLatin1Char(char(s)) : QLatin1Char('.');
                if (c == 8 || c == 16)
                    out += QLatin1Char(' ');
            }
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

QString BinaryValueTexts::sidText(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->size() < 8 || bytes->size() < 8 + 4 * static_cast<quint8>(bytes->at(1)))
        return QString();
    return util::SidGuidConverter::getSIDasStringOfBytes(*bytes);
}

BinaryValueTexts::GuidForms BinaryValueTexts::guidForms(const QByteArray &bytes)
{
    GuidForms forms;
    forms.braced = util::SidGuidConverter::guidToString(bytes, true);
    forms.comStyle = util::SidGuidConverter::guidToString(bytes, false);
    if (bytes.size() >= 16) {
        forms.ldapFilter = util::SidGuidConverter::getLdapStringFromGUID(forms.comStyle);
        forms.octetString = util::SidGuidConverter::removeBackslashes(forms.ldapFilter).toUpper();
    } else {
        forms.comStyle = forms.braced;
    }
    return forms;
}

QString BinaryValueTexts::guidText(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return QString();
    return util::SidGuidConverter::guidToString(*bytes, true);
}

QString BinaryValueTexts::hashMethodName(const QString &word)
{
    const auto scheme = LdapSecurityConstants::getAlgorithm(word);
    return scheme ? scheme->getName() : word;
}

QString BinaryValueTexts::passwordDisplayValue(const std::optional<QByteArray> &bytes)
{
    return util::PasswordDescription::describe(bytes);
}

} // namespace ombrel::valueeditor::common
