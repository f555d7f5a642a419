#include "CommonUtil.h"
#include "ReportKeys.h"

#include "certhelpers/CertificateException.h"
#include "connection/ConnectionDO.h"
#include "export/reports/ReportCells.h"
#include "preferences/PdfExportPreferences.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPEntry.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "singletons/ValueEditorLookup.h"
#include "sql/SQLException.h"
#include "util/ADTimestamp.h"
#include "util/Clock.h"
#include "util/DateConverter.h"
#include "util/ImageInfo.h"
#include "util/PasswordDescription.h"
#include "util/SidGuidConverter.h"
#include "util/SortedStringsAndNumbers.h"
#include "util/LogCategories.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace ombrel::util {

const QString CommonUtil::dnAttribute = reportkeys::dnAttribute;
const QString CommonUtil::dnReportKey = reportkeys::dnReportKey;
const QString CommonUtil::binaryData = reportkeys::binaryData;
const QString CommonUtil::reportKeySeparator = reportkeys::separator;

namespace {

const QString kLastLogon = QStringLiteral("lastLogon");

// A report row renumbered into a filter's result.
void keep(CommonUtil::ReportRows &kept, const std::shared_ptr<export_::reports::ReportsDO> &row)
{
    row->setNumber(int(kept.size()) + 1);
    kept.append(row);
}

} // namespace

QList<browser::OmbrelAttribute> CommonUtil::ChildAttributeListForReport(const ldap::LDAPEntry &entry,
                                                                          bool includeObjectClass,
                                                                          const QString &connectionName,
                                                                          singletons::SchemaSingleton *schema)
{
    // The report rows' own builder, so that an entry read here shows as in a report.
    export_::reports::ReportCellBuilder builder(includeObjectClass, connectionName, schema);
    return builder.cellsOf(entry).toList();
}

QString CommonUtil::getCertificateInfo(const QByteArray &der)
{
    try {
        const certhelpers::X509Certificate cert = generateCertificate(der);
        return QStringLiteral("X.509v") + QString::number(cert.getVersion()) + QStringLiteral(": ")
               + cert.getSubjectX500Principal();
    } catch (const certhelpers::CertificateException &e) {
        qCWarning(util::lcUtil, "%s", qPrintable(e.getMessage()));
    } catch (const std::exception &e) {
        qCWarning(util::lcUtil, "%s", e.what());
    }
    return QStringLiteral("Invalid Certificate");
}

certhelpers::X509Certificate CommonUtil::generateCertificate(const QByteArray &der)
{
    return certhelpers::X509Certificate::fromData(der);
}

QString CommonUtil::getImageType(int type)
{
    return ImageInfo::typeName(type);
}

QString CommonUtil::getImageInfo(const std::optional<QByteArray> &bytes)
{
    return ImageInfo::describe(bytes);
}

bool CommonUtil::isPrintable(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        throw std::invalid_argument("com.velmiron.extend: null pointer");
    return std::all_of(bytes->cbegin(), bytes->cend(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b <= 0x7E;
    });
}

void CommonUtil::populateObjectClasses(const ldap::LDAPAttribute *attribute, QStringList &list)
{
    if (!attribute)
        return;
    for (const QByteArray &value : attribute->getByteValueArray()) {
        const QString name = QString::fromUtf8(value);
        if (!list.contains(name))
            list.append(name);
    }
}

std::optional<QByteArray> CommonUtil::ifContainsBase64Value(const QString &attributeName,
                                                            const std::optional<QString> &value)
{
    static const QString marker = QStringLiteral("Base64Encoded(");
    if (!value || !value->startsWith(marker))
        return std::nullopt;
    if (!value->endsWith(QLatin1Char(')')))
        throw sql::SQLException(attributeName + QStringLiteral(" value must ends with )"));
    // Base64Encoded('...'): the text between the quote after the marker and the one before
    // the closing parenthesis.
    if (value->size() < 17)
        throw sql::SQLException(attributeName + QStringLiteral(" value has no Base64 text: ") + *value);
    const QString base64 = value->mid(15, value->size() - 17);
    if (base64.size() % 4 != 0)
        throw sql::SQLException(QStringLiteral("Unable to decode Value: ") + base64);
    const bool ascii = std::all_of(base64.cbegin(), base64.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ascii || !decoded)
        throw sql::SQLException(QStringLiteral("Unable to decode Value: ") + base64);
    return *decoded;
}

CommonUtil::ReportRows CommonUtil::filterDays(const ReportRows &rows, int days)
{
    const qint64 cutOff = Clock::currentDateTime().addDays(days).toMSecsSinceEpoch();
    ReportRows kept;
    for (const auto &row : rows) {
        for (const browser::OmbrelAttribute &a : std::as_const(row->ombrelAttributeArray)) {
            if (a.attribute != kLastLogon)
                continue;
            bool ok = false;
            const qint64 value = a.value ? a.value->toLongLong(&ok) : 0;
            if (!ok) {
                // One unreadable value leaves its row out; the report goes on.
                qCWarning(util::lcUtil, "lastLogon of %s is no number: %s", qPrintable(row->dn), qPrintable(a.value.value_or(QString())));
                continue;
            }
            if (value / 10000 + ADTimestamp::AD_BOT <= cutOff) {
                keep(kept, row);
                break;
            }
        }
    }
    return kept;
}

CommonUtil::ReportRows CommonUtil::filterDaysNotLoggedIn(const ReportRows &rows)
{
    ReportRows kept;
    for (const auto &row : rows) {
        for (const browser::OmbrelAttribute &a : std::as_const(row->ombrelAttributeArray)) {
            if (a.attribute == kLastLogon && (!a.value || a.value->isEmpty() || *a.value == QLatin1String("0"))) {
                keep(kept, row);
                break;
            }
        }
    }
    return kept;
}

// ---------------------------------------------------------------------------------------
// Export set-up

namespace {

struct PdfPageSize
{
    const char *name;
    double width;   // points, upright
    double height;
};

// The page sizes of the PDF setup in look-up order, in whole points as PDF writers round them.
const PdfPageSize pdfPageSizes[] = {
    {"_11X17", 792, 1224}, {"LETTER", 612, 792},  {"NOTE", 540, 720},     {"LEGAL", 612, 1008},
    {"TABLOID", 792, 1224}, {"EXECUTIVE", 522, 756}, {"POSTCARD", 283, 416}, {"A0", 2384, 3370},
    {"A1", 1684, 2384},    {"A2", 1191, 1684},    {"A3", 842, 1191},      {"A4", 595, 842},
    {"A5", 420, 595},      {"A6", 297, 420},      {"A7", 210, 297},       {"A8", 148, 210},
    {"A9", 105, 148},      {"A10", 74, 105},      {"B0", 2834, 4008},     {"B1", 2004, 2834},
    {"B2", 1417, 2004},    {"B3", 1000, 1417},    {"B4", 708, 1000},      {"B5", 498, 708},
    {"B6", 354, 498},
};

// The names of the statement (or, without one, of the definition) appended to the columns.
void appendAttributeNames(QStringList &columns, bool fromStatement, const std::optional<QStringList> &statementAttributes,
                          bool leaveOutOperational, const connection::ConnectionDO &definition)
{
    const std::optional<QStringList> names =
        fromStatement && statementAttributes ? statementAttributes : definition.getSearchAttributes();
    if (!names)
        return;
    const QStringList operational = leaveOutOperational
                                        ? singletons::ReadWriteFileSingleton::getAllOperationalAttr(definition.getConnectionName())
                                        : QStringList();
    const QLocale locale;
    for (const QString &name : *names) {
        if (name == QLatin1String("*"))
            continue;
        // Exact comparison: an operational name written in other letter case stays a column.
        if (leaveOutOperational && operational.contains(name))
            continue;
        const QString lower = locale.toLower(name);
        if (!columns.contains(lower))
            columns.append(lower);
    }
}

} // namespace

void CommonUtil::setAttributeList(bool includeDn, QStringList &columns, bool fromStatement,
                                  const std::optional<QStringList> &statementAttributes, bool leaveOutOperational,
                                  const connection::ConnectionDO &definition)
{
    if (includeDn && !columns.contains(dnAttribute))
        columns.append(dnAttribute);
    appendAttributeNames(columns, fromStatement, statementAttributes, leaveOutOperational, definition);
}

void CommonUtil::setAttributeListPdf(bool includeDn, QStringList &columns, bool fromStatement,
                                     const std::optional<QStringList> &statementAttributes, bool leaveOutOperational,
                                     const connection::ConnectionDO &definition)
{
    const QString number = QStringLiteral("#");
    if (!columns.contains(number))
        columns.append(number);
    setAttributeList(includeDn, columns, fromStatement, statementAttributes, leaveOutOperational, definition);
}

QStringList CommonUtil::getFieldsForSQLExport(const QString &connectionName)
{
    static const QStringList leftOut{
        QStringLiteral("All User Attributes without DN"),
        QStringLiteral("All User Attributes with DN and Operational Attributes"),
        QStringLiteral("All User Attributes without DN, with Operational Attributes"),
    };
    QStringList fields;
    for (const QString &choice : singletons::ReadWriteFileSingleton::getReturningAttributes(connectionName)) {
        if (!leftOut.contains(choice))
            fields.append(choice);
    }
    return fields;
}

const QStringList &CommonUtil::pdfPageSizeNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const PdfPageSize &size : pdfPageSizes)
            list.append(QLatin1String(size.name));
        return list;
    }();
    return names;
}

std::optional<QSizeF> CommonUtil::pdfPageSizeOf(const QString &name)
{
    for (const PdfPageSize &size : pdfPageSizes) {
        if (name == QLatin1String(size.name))
            return QSizeF(size.width, size.height);
    }
    return std::nullopt;
}

QSizeF CommonUtil::getPDFPageSize()
{
    const auto setup = singletons::ReadWriteFileSingleton::getPdfPreferences();
    const QSizeF page = pdfPageSizeOf(setup->pageSize).value_or(QSizeF(792, 1224));
    return setup->print_landscape ? page.transposed() : page;
}

ldap::LDAPSearchConstraints CommonUtil::setConnectionConstraint(const std::optional<QStringList> &controlOids,
                                                               const std::optional<ldap::LDAPControl> &pagedControl)
{
    ldap::LDAPSearchConstraints constraints;
    if (controlOids && !controlOids->isEmpty()) {
        ldap::LDAPControls controls;
        for (const QString &oid : *controlOids) {
            if (oid.isEmpty())
                throw std::invalid_argument("An OID must be specified");
            controls.append(ldap::LDAPControl{oid, true, {}});
        }
        if (!pagedControl)
            throw std::invalid_argument("A paged-results control must be given with request controls");
        controls.append(*pagedControl);
        constraints.controls = controls;
    } else if (pagedControl) {
        constraints.controls = {*pagedControl};
    }
    return constraints;
}

} // namespace ombrel::util
