#include "extensions/PrivateKeyUsagePeriod.h"

#include "extensions/ExtensionReader.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/DERCoder.h"

#include <QDateTime>
#include <QLocale>

using namespace ombrel::asn1;

namespace ombrel::extensions {

namespace {

// The date written in a GeneralizedTime, read with the pattern yyyyMMddHHmmss (what follows
// the seconds is not read) and shown as "MMM d, yyyy    h:mm:ss a" in the default locale.
// Reading and showing use the same zone, so the time appears as written.
std::optional<QString> displayDate(const QString &text)
{
    const QString digits = text.left(14);
    if (digits.size() < 14)
        return std::nullopt;
    for (QChar c : digits) {
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    }
    const QDate date(digits.mid(0, 4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    const QTime time(digits.mid(8, 2).toInt(), digits.mid(10, 2).toInt(), digits.mid(12, 2).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QLocale().toString(QDateTime(date, time, Qt::UTC), QStringLiteral("MMM d, yyyy    h:mm:ss AP"));
}

} // namespace

void PrivateKeyUsagePeriod::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for PrivateKeyUsagePeriod"));
    for (int i = 0; i < qMin(2, v->size()); ++i) {
        const ASN1ObjectPtr u = ExtensionReader::underlying(ExtensionReader::component(v, i));
        if (!u || !u->isASN1Type(ASN1Type::OCTET_STRING))
            continue;
        const QString text = DERCoder::textFromOctets(ExtensionReader::octets(u));
        std::optional<QString> date = displayDate(text);
        if (!date) {
            ASN1Diagnostics::out(QStringLiteral("Unparseable date: \"") + text + QStringLiteral("\""));
            date = QStringLiteral("invalid date");
        }
        addLine((i == 0 ? QStringLiteral("Not Before: ") : QStringLiteral("Not After: ")) + *date);
    }
}

} // namespace ombrel::extensions
