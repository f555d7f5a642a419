#include "BinaryValueTexts.h"

#include "LdapSecurityConstants.h"
#include "LdifUtils.h"
#include "util/PasswordDescription.h"
#include "util/SidGuidConverter.h"

namespace ombrel::valueeditor::common {

namespace {

void appendCharacters(QString &out, const QByteArray &bytes, qsizetype start, qsizetype end)
{
    for (qsizetype k = start, c = 1; k < end; ++k, ++c) {
        const auto s = static_cast<qint8>(bytes.at(k));
        out += (s >= 33 && s <= 126) ? QLatin1Char(char(s)) : QLatin1Char('.');
        if (c == 8 || c == 16)
            out += QLatin1Char(' ');
    }
}

} // namespace

qsizetype BinaryValueTexts::formattedHexLineCount(qsizetype byteCount)
{
    return (byteCount + 15) / 16;
}

QString BinaryValueTexts::formattedHexLine(const QByteArray &bytes, qsizetype line)
{
    const qsizetype start = line * 16;
    if (line < 0 || start >= bytes.size())
        return QString();
    const qsizetype end = qMin(start + 16, bytes.size());
    QString out;
    out.reserve(72);
    for (qsizetype i = start; i < end; ++i) {
        out += QString::asprintf("%02x ", static_cast<quint8>(bytes.at(i)));
        if ((i + 1) % 8 == 0)
            out += QLatin1Char(' ');
    }
    if (end < bytes.size()) {
        out += QLatin1String("   ");
        appendCharacters(out, bytes, start, end);
        return out;
    }
    // The last row: the rest of its hex area is padded so that the character column lines up
    // (a complete last row carries one space more).
    for (qsizetype i = end - 1; (i + 1) % 16 != 0;) {
        out += QLatin1String("   ");
        ++i;
        if (i % 8 == 0)
            out += QLatin1Char(' ');
    }
    out += QLatin1Char(' ');
    out += QLatin1String("   ");
    appendCharacters(out, bytes, start, end);
    return out;
}

QString BinaryValueTexts::toFormattedHex(const QByteArray &bytes)
{
    QString out;
    const qsizetype lines = formattedHexLineCount(bytes.size());
    out.reserve(lines * 74);
    for (qsizetype line = 0; line < lines; ++line) {
        out += formattedHexLine(bytes, line);
        out += QLatin1String("\r\n");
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
