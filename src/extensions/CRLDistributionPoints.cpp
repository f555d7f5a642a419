#include "extensions/CRLDistributionPoints.h"

#include "extensions/ExtensionReader.h"
#include "extensions/IssuerAltName.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1Exception.h"

using namespace ombrel::asn1;

namespace ombrel::extensions {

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
            addLine(IssuerAltName::getGNameString(w));
        }
    }
}

} // namespace ombrel::extensions
