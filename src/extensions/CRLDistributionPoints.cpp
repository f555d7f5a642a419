#include "extensions/CRLDistributionPoints.h"

#include "extensions/ExtensionReader.h"
#include "extensions/IssuerAltName.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

namespace {

// DistributionPointName's fullName [0] in constructed form, as the decoder tags it.
constexpr qint32 fullNameTag = 0x20;

} // namespace

void CRLDistributionPoints::init(const ASN1ObjectPtr &v)
{
    ExtensionReader::requireType(v, ASN1Type::SEQUENCE,
                                 QStringLiteral("Wrong ASN.1 type for CRLDistributionPoints"));
    for (int i = 0; i < v->size(); ++i) {
        const ASN1ObjectPtr point = ExtensionReader::component(v, i);
        ExtensionReader::requireType(point, ASN1Type::SEQUENCE,
                                     QStringLiteral("Wrong ASN.1 type for CRLDistributionPoints.distributionPoint"));
        // Fields by position: distributionPoint, reasons, cRLIssuer.
        for (int j = 0; j < qMin(3, point->size()); ++j) {
            const ASN1ObjectPtr field = ExtensionReader::component(point, j);
            if (j == 1) {
                ASN1Diagnostics::out(QStringLiteral("Not reading CRLDistributionPoints.distributionPoint.reasons"));
                continue;
            }
            if (j == 2) {
                ASN1Diagnostics::out(QStringLiteral("Not reading CRLDistributionPoints.distributionPoint.cRLIssuer"));
                continue;
            }
            const ASN1ObjectPtr u = ExtensionReader::underlying(field);
            const ASN1ObjectPtr w = ExtensionReader::underlying(u);
            if (!u || !w)
                throw ASN1Exception(QStringLiteral("CRLDistributionPoints: distribution point without a name"));
            // A full name ([0], constructed) of several general names reaches us as the
            // implicit SEQUENCE of those names: each gives a line.
            if (u->getTag() == fullNameTag && w->isASN1Type(ASN1Type::SEQUENCE)) {
                for (int k = 0; k < w->size(); ++k)
                    addLine(IssuerAltName::getGNameString(ExtensionReader::component(w, k)));
                continue;
            }
            addLine(IssuerAltName::getGNameString(w));
        }
    }
}

} // namespace ombrel::extensions
