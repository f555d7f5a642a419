#pragma once

#include "browser/OmbrelAttribute.h"
#include "certhelpers/X509Certificate.h"
#include "export/reports/ReportsDO.h"
#include "ldap/LDAPSearchConstraints.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPAttribute;
class LDAPEntry;
}
namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::util {

// What reports and exports show of directory values: the report rows of one entry, rendered
// by each attribute's value editor; one-line summaries of certificates and images; the test
// for printable bytes; object-class names; values that SQL statements carry as Base64; and
// the filters of accounts by last logon. Static routines without state, callable from any
// thread.
class CommonUtil
{
public:
    using ReportRows = QList<std::shared_ptr<export_::reports::ReportsDO>>;

    // Texts of the report rows.
    static const QString dnAttribute;        // "dn"
    static const QString dnReportKey;        // "AAACdn": sorts before any lower-case name
    static const QString binaryData;         // "{Binary Data}"
    static const QString reportKeySeparator; // "_$%$_"

    // The report rows of one entry: the "dn" row (key "AAACdn"), then one row per value,
    // rendered by the value editor that the schema of the tab the report belongs to gives the
    // attribute (never the tab in front; no schema: the editors by attribute name alone),
    // typed with the attribute's description, keyed by the attribute name for the first
    // value and the name, "_$%$_" and a sortable key for the further ones; sorted in the
    // rows' natural order. The objectClass values are left out unless includeObjectClass is
    // set. A value that cannot be rendered shows "{Binary Data}" and the rest goes on.
    static QList<browser::OmbrelAttribute> ChildAttributeListForReport(const ldap::LDAPEntry &entry,
                                                                        bool includeObjectClass,
                                                                        const QString &connectionName,
                                                                        singletons::SchemaSingleton *schema);
    // "X.509v3: CN=...,O=..." (the subject in RFC 2253 form); "Invalid Certificate" for
    // bytes that are no X.509 certificate. Never throws.
    static QString getCertificateInfo(const QByteArray &der);
    // The certificate; throws certhelpers::CertificateException when the bytes are none.
    static certhelpers::X509Certificate generateCertificate(const QByteArray &der);
    // ImageInfo::describe: "JPEG-Image (96x96 Pixel, 2416 Bytes)", "Image (20x10 Pixel, 1150
    // Bytes)" for a format without a name here, "Invalid Image (10 Bytes)" for bytes that are no
    // image, "NULL" for an absent value. Never throws.
    static QString getImageInfo(const std::optional<QByteArray> &bytes);
    // The name of an image type number: 0 and 1 "BMP", 2 "GIF", 4 "JPEG", 5 "PNG", else "".
    static QString getImageType(int type);
    // True when every byte lies between 0x20 and 0x7E. Throws std::invalid_argument for an
    // absent array.
    static bool isPrintable(const std::optional<QByteArray> &bytes);
    // Appends each value of the attribute (when given) that the list does not hold yet.
    static void populateObjectClasses(const ldap::LDAPAttribute *attribute, QStringList &list);
    // The bytes of a value written as "Base64Encoded('...')"; nothing for a value not so
    // marked. Throws sql::SQLException for a marked value that cannot be decoded.
    static std::optional<QByteArray> ifContainsBase64Value(const QString &attributeName,
                                                           const std::optional<QString> &value);
    // The rows whose "lastLogon" lies at or before now moved by days (negative), renumbered
    // from 1; rows without a usable "lastLogon" are left out.
    static ReportRows filterDays(const ReportRows &rows, int days);
    // The rows with a "lastLogon" value that is absent, empty or "0", renumbered from 1.
    static ReportRows filterDaysNotLoggedIn(const ReportRows &rows);

    // ---- export set-up ----
    // Appends an export's first columns to `columns`: "dn" when includeDn is set; then the
    // statement's attribute names (when fromStatement is set and a statement is given) or else
    // the definition's search attributes, each lower-cased and appended once; "*" is skipped,
    // and with leaveOutOperational so is a name written exactly like one of the connection's
    // operational attributes.
    static void setAttributeList(bool includeDn, QStringList &columns, bool fromStatement,
                                 const std::optional<QStringList> &statementAttributes, bool leaveOutOperational,
                                 const connection::ConnectionDO &definition);
    // The same for a PDF export, whose columns start with the row number "#".
    static void setAttributeListPdf(bool includeDn, QStringList &columns, bool fromStatement,
                                    const std::optional<QStringList> &statementAttributes, bool leaveOutOperational,
                                    const connection::ConnectionDO &definition);
    // The connection's returning-attribute choices without the three "All User Attributes
    // without DN ..." / "... with DN and Operational Attributes" choices.
    static QStringList getFieldsForSQLExport(const QString &connectionName);
    // The page of the program-wide PDF setup in points (1/72 inch): its size name looked up
    // exactly ("A4", "LETTER" ...; any other text: 11 x 17 inches), turned sideways when the
    // setup is landscape.
    static QSizeF getPDFPageSize();
    // The page size names the PDF setup offers, in the order they are looked up.
    static const QStringList &pdfPageSizeNames();
    // The upright page of a size name (exact); nothing for an unknown name.
    static std::optional<QSizeF> pdfPageSizeOf(const QString &name);

    // ---- search settings with request controls ----
    // New search settings with the client's defaults. With OIDs: one critical control without
    // a value per OID in order, then the paged-results control (which must then be given);
    // with no OIDs: the paged-results control alone when given; otherwise no controls. Each
    // control is copied. Throws std::invalid_argument for an empty OID ("An OID must be
    // specified") and for OIDs without a paged-results control.
    static ldap::LDAPSearchConstraints setConnectionConstraint(const std::optional<QStringList> &controlOids,
                                                               const std::optional<ldap::LDAPControl> &pagedControl);
};

} // namespace ombrel::util
