#include "util/SidGuidConverter.h"
#include "util/LogCategories.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <stdexcept>

namespace ombrel::util {

const QString SidGuidConverter::BINARY_PLACEHOLDER = QStringLiteral("\"{Binary Data}\"");

namespace {

quint8 byteAt(const QByteArray &bytes, int i) { return static_cast<quint8>(bytes.at(i)); }

} // namespace

QString SidGuidConverter::getSIDasStringOfBytes(const QByteArray &sid)
{
    if (sid.size() < 8)
        throw std::out_of_range("SID value shorter than its 8-byte header");
    const int count = byteAt(sid, 1);
    if (sid.size() < 8 + 4 * count)
        throw std::out_of_range("SID value shorter than its sub-authority count");

    QString text = QStringLiteral("S-") + QString::number(byteAt(sid, 0));
    quint64 authority = 0;
    for (int i = 2; i <= 7; ++i)
        authority = (authority << 8) | byteAt(sid, i);
    text += QLatin1Char('-') + QString::number(authority);
    for (int i = 0; i < count; ++i) {
        const int at = 8 + 4 * i;
        const quint32 sub = quint32(byteAt(sid, at)) | (quint32(byteAt(sid, at + 1)) << 8)
                            | (quint32(byteAt(sid, at + 2)) << 16)
                            | (quint32(byteAt(sid, at + 3)) << 24);
        text += QLatin1Char('-') + QString::number(sub);
    }
    return text;
}

QString SidGuidConverter::guidToString(const QByteArray &guid, bool braces)
{
    if (guid.size() < 16) {
        qCWarning(util::lcUtil, "GUID value of %d bytes, 16 needed", int(guid.size()));
        return BINARY_PLACEHOLDER;
    }
    static const int order[] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1,
                                10, 11, 12, 13, 14, 15};
    QString text;
    if (braces)
        text += QLatin1Char('{');
    for (int i : order) {
        if (i < 0)
            text += QLatin1Char('-');
        else
            text += byte2hex(byteAt(guid, i));
    }
    if (braces)
        text += QLatin1Char('}');
    return text.toUpper();
}

QString SidGuidConverter::getLdapStringFromGUID(const QString &guid)
{
    static const QRegularExpression form(QStringLiteral(
        "\\A([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{12})\\z"));
    const QRegularExpressionMatch m = form.match(guid);
    if (!m.hasMatch())
        throw std::invalid_argument("GUID text is not 8-4-4-4-12 hexadecimal digits");

    // Pairs numbered from 1 in each group; this order restores the stored byte order.
    struct Group
    {
        int token;
        std::initializer_list<int> pairs;
    };
    const Group groups[] = {{1, {4, 3, 2, 1}}, {2, {2, 1}}, {3, {2, 1}}, {4, {1, 2}},
                            {5, {1, 2, 3, 4, 5, 6}}};
    QString text;
    for (const Group &g : groups) {
        const QString token = m.captured(g.token);
        for (int pair : g.pairs)
            text += QLatin1Char('\\') + token.mid((pair - 1) * 2, 2);
    }
    return text.toUpper();
}

QString SidGuidConverter::AddLeadingZero(int k)
{
    return byte2hex(static_cast<quint8>(k));
}

QString SidGuidConverter::byte2hex(quint8 b)
{
    QString text = QString::number(b, 16);
    if (b < 16)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString SidGuidConverter::removeBackslashes(const QString &filterForm)
{
    QString text = filterForm;
    text.remove(QLatin1Char('\\'));
    return text.toUpper();
}

} // namespace ombrel::util
