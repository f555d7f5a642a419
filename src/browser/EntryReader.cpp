/*
 * Reads one directory entry and turns it into table rows, one per value, plus empty rows for
 * schema attributes the entry lacks. read() runs readOnce(), which searches, completes attributes
 * sent in ranges, gathers the object classes with their superclasses and hands each value to
 * fillValue() for its display text and bytes. LDAP errors raised during the search are returned in
 * the result, beside the rows gathered until then. One result code makes read() try a second time
 * on a new session.
 */
#include "EntryReader.h"

#include "OmbrelBrowser.h"
#include "export/reports/ReportMarkers.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPSearchResults.h"
#include "shell/OmbrelMainApp.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/SchemaSingleton.h"
#include "util/CommonUtil.h"
#include "util/DateConverter.h"
#include "util/PasswordDescription.h"
#include "util/SidGuidConverter.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace ombrel::browser {

using ldap::LDAPException;

QString EntryReader::Result::statusText() const
{
    // The order is required names, optional names, rows. The first two count distinct schema
    // attributes, the last counts values and empty rows, so they need not add up: 2 required, 5
    // optional and 9 rows give " 2 : 5 : 9".
    return QStringLiteral(" %1 : %2 : %3").arg(requiredCount).arg(optionalCount).arg(rows.size());
}

std::optional<QStringList> EntryReader::removeReportMarkers(const std::optional<QStringList> &oids)
{
    // An unset list stays unset, so the caller can still tell "no controls given" from an empty
    // list.
    if (!oids)
        return std::nullopt;
    return export_::reports::ReportMarkers::stripMarkers(*oids);
}

QString EntryReader::passwordDescription(const QByteArray &raw)
{
    return util::PasswordDescription::describe(raw);
}

void EntryReader::fillValue(OmbrelAttribute &row, const QString &editorName, const QByteArray &raw,
                            const std::shared_ptr<ldap::LDAPConnection> &session, const QString &connectionName)
{
    static const QString binary = QStringLiteral("{Binary Data}");
    row.setSize(int(raw.size()));
    // The editor name is tested before the bytes are, so a SID or an image that happens to be
    // valid UTF-8 is still handled as binary. Each of these branches keeps the raw bytes next to
    // the display text.
    if (editorName == QLatin1String("Password Editor")) {
        row.setValue(passwordDescription(raw));
        row.setBinaryValue(raw);
    } else if (editorName == QLatin1String("AD SID Editor") || editorName == QLatin1String("AD GUID Editor")) {
        row.setBinaryValue(raw);
        if (raw.isEmpty()) {
            row.setValue(std::nullopt);
        } else {
            try {
                row.setValue(editorName == QLatin1String("AD SID Editor")
                                 ? util::SidGuidConverter::getSIDasStringOfBytes(raw)
                                 : util::SidGuidConverter::guidToString(raw, true));
            } catch (const std::exception &) {
                // Bytes the converter rejects show the placeholder, but the raw value set above
                // stays available.
                row.setValue(binary);
            }
        }
    } else if (editorName == QLatin1String("Image Editor")) {
        row.setValue(util::CommonUtil::getImageInfo(raw));
        row.setBinaryValue(raw);
    } else if (editorName == QLatin1String("Certificate Editor")) {
        row.setValue(util::CommonUtil::getCertificateInfo(raw));
        row.setBinaryValue(raw);
    } else if (editorName == QLatin1String("File/Hex Dialog")) {
        row.setValue(binary);
        row.setBinaryValue(raw);
    } else if (editorName == QLatin1String("Boolean Editor")) {
        QString text = QString::fromUtf8(raw);
        if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            text = QStringLiteral("TRUE");
        else if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            text = QStringLiteral("FALSE");
        // Only the display text is brought to upper case; the bytes stay as the server sent them.
        // Text that is neither word passes unchanged.
        row.setValue(text);
        row.setBinaryValue(raw);
    } else if (!raw.isValidUtf8()) {
        // Bytes that are no text (an octet string without a byte editor) keep their bytes:
        // decoded, they would come back as other bytes. The table edits them in the hex dialog.
        row.setValue(binary);
        row.setBinaryValue(raw);
    } else {
        const QString text = QString::fromUtf8(raw);
        row.setValue(text);
        const std::optional<QString> date =
            util::DateConverter::convertDates(row.getAttribute(), text, false, false, session, connectionName);
        // For plain text the binary slot does not hold the raw bytes: it carries the converted
        // date as UTF-8, or is unset when there is no date.
        if (date)
            row.setBinaryValue(date->toUtf8());
        else
            row.setBinaryValue(std::nullopt);
    }
}

QStringList EntryReader::withSuperclasses(const singletons::SchemaSingleton &schema, const QStringList &classes)
{
    QStringList all;
    // Depth first, each class before its superclasses, in the order the entry lists them.
    std::vector<QString> pending(classes.rbegin(), classes.rend());
    // The vector is a stack, filled in reverse so that the first class is popped first. If B has
    // superclass A, and A has superclass top, then [B, top] gives B, A, top, and the second top is
    // skipped.
    while (!pending.empty()) {
        const QString c = pending.back();
        pending.pop_back();
        // Skipping classes already listed also ends the loop when schema definitions refer to each
        // other in a circle.
        if (c.isEmpty() || all.contains(c, Qt::CaseInsensitive))
            continue;
        all.append(c);
        const QStringList superiors = schema.getObjectClassAttributes(c, QStringLiteral("Super Class"));
        pending.insert(pending.end(), superiors.rbegin(), superiors.rend());
    }
    return all;
}

QString EntryReader::withoutBinaryOption(const QString &name)
{
    QStringList parts = name.split(QLatin1Char(';'));
    if (parts.size() < 2)
        return name;
    // The base name is taken off before the filter, so only options can be removed.
    // "userCertificate;binary" becomes "userCertificate", while "cn;lang-en;binary" keeps its
    // language option as "cn;lang-en".
    const QString base = parts.takeFirst();
    parts.removeIf([](const QString &option) { return option.compare(QLatin1String("binary"), Qt::CaseInsensitive) == 0; });
    parts.prepend(base);
    return parts.join(QLatin1Char(';'));
}

QList<QByteArray> EntryReader::readAllValues(ldap::LDAPConnection &conn, const QString &dn, const QString &attribute)
{
    // Asking for the range from 0 lets the server choose how much it sends at once. The completed
    // entry carries the attribute under its plain name, which is why the lookup below uses the
    // name without the range. An LDAPException from either read goes to the caller.
    const ldap::LDAPEntry first = conn.read(dn, {attribute + QStringLiteral(";range=0-*")});
    const ldap::LDAPEntry complete = completeRangedValues(conn, first);
    if (const ldap::LDAPAttribute *a = complete.getAttribute(attribute))
        return a->getByteValueArray();
    return {};
}

ldap::LDAPEntry EntryReader::completeRangedValues(ldap::LDAPConnection &conn, const ldap::LDAPEntry &entry)
{
    // Group 1 is the base name, 2 the other options, 3 and 4 the bounds. The options group is lazy
    // so that the range option is left to the last part.
    static const QRegularExpression range(QStringLiteral("^([^;]+)((?:;[^;]+)*?);range=(\\d+)-(\\d+|\\*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<ldap::LDAPAttribute> attributes;
    for (const ldap::LDAPAttribute &a : entry.getAttributeSet()) {
        const QRegularExpressionMatch m = range.match(a.getName());
        if (!m.hasMatch()) {
            attributes.append(a);
            continue;
        }
        const QString plain = m.captured(1) + m.captured(2);
        QList<QByteArray> values = a.getByteValueArray();
        QString high = m.captured(4);
        // Ask for the next range until the server says it sent the last one ("*"). A server
        // that answers without the ranged name ends the loop too.
        while (high != QLatin1String("*")) {
            // The upper bound is inclusive: after "member;range=0-1499" the next request is
            // "member;range=1500-*".
            const qlonglong next = high.toLongLong() + 1;
            const QString asked = plain + QStringLiteral(";range=%1-*").arg(next);
            const ldap::LDAPEntry more = conn.read(entry.getDN(), {asked});
            // Assumes the end before looking at the answer; only a matching ranged attribute sets
            // a new bound and keeps the loop going.
            high = QStringLiteral("*");
            for (const ldap::LDAPAttribute &b : more.getAttributeSet()) {
                const QRegularExpressionMatch n = range.match(b.getName());
                if (n.hasMatch() && (n.captured(1) + n.captured(2)).compare(plain, Qt::CaseInsensitive) == 0) {
                    values.append(b.getByteValueArray());
                    high = n.captured(4);
                    // A range without values ends the loop even if it names a numeric upper bound,
                    // as asking further would make no progress.
                    if (b.getByteValueArray().isEmpty())
                        high = QStringLiteral("*");
                }
            }
        }
        // A plain attribute the server also sent (without values) is replaced.
        attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                        [&](const ldap::LDAPAttribute &x) {
                                            return x.getName().compare(plain, Qt::CaseInsensitive) == 0;
                                        }),
                         attributes.end());
        // The joined values go in under the name without the range, at the end of the list, so
        // later steps can look the attribute up as usual.
        attributes.append(ldap::LDAPAttribute(plain, values));
    }
    return ldap::LDAPEntry(entry.getDN(), attributes);
}

namespace {

// The attributes asked for, with "ref" when all user attributes are asked for: a referral
// object's URLs are an operational attribute, which "*" leaves out, so its required "ref"
// row would show empty.
QStringList withReferralUrls(const QStringList &attributes)
{
    // "+" already asks for all operational attributes, and a list of plain names is left exactly
    // as the caller chose it. ["*", "createTimestamp"] becomes ["*", "createTimestamp", "ref"].
    if (!attributes.contains(QStringLiteral("*")) || attributes.contains(QStringLiteral("+"))
        || attributes.contains(QStringLiteral("ref"), Qt::CaseInsensitive))
        return attributes;
    return attributes + QStringList{QStringLiteral("ref")};
}

EntryReader::Result readOnce(const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                             const QStringList &attributes, const std::optional<QStringList> &controlOids,
                             int maxResults)
{
    EntryReader::Result result;
    // The root DSE is the entry with the empty name, so its display name must not reach the
    // server.
    const QString base = dn == QLatin1String("RootDSE") ? QString() : dn;
    const QString connectionName = browser->connectionName();
    const auto schema = browser->getSchemaSingleton();
    try {
        const auto conn = browser->sessionForWork();
        // Thrown inside the try, so a closed connection reaches the caller as result.error, like
        // an error from the server.
        if (!conn)
            throw LDAPException(LDAPException::CONNECT_ERROR, QStringLiteral("The connection is closed"));
        ldap::LDAPSearchConstraints constraints =
            OmbrelBrowser::setConnectionConstraint(maxResults, EntryReader::removeReportMarkers(controlOids),
                                                   std::nullopt);
        // ManageDsaIT: a referral object the tree shows is read as the entry it is (its "ref"
        // values among its attributes), not answered with its referral.
        constraints.controls = ldap::writeControls(constraints.controls);
        QString filter = browser->defaultSearchFilter();
        if (filter.isEmpty())
            filter = QStringLiteral("(objectClass=*)");
        // Scope 0 searches the base object alone, so the filter only decides whether that one
        // entry is returned.
        auto results = conn->search(base, 0, filter, withReferralUrls(attributes), false, &constraints);
        while (results->hasMore()) {
            // Completion may send further reads on the same connection while this search is still
            // being walked.
            const ldap::LDAPEntry entry = EntryReader::completeRangedValues(*conn, results->next());
            QStringList classes;
            util::CommonUtil::populateObjectClasses(entry.getAttribute(QStringLiteral("objectClass")), classes);
            // Superclasses are needed because attributes inherited from them are part of the
            // entry's schema too. Without a schema there are no empty schema rows, both counts
            // stay 0 and no row is marked required.
            if (schema)
                classes = EntryReader::withSuperclasses(*schema, classes);
            QStringList requiredNames;
            QStringList schemaNames;
            for (const QString &c : classes) {
                if (!schema)
                    break;
                const QStringList required = schema->getObjectClassAttributes(c, QStringLiteral("Required"));
                // Collected from all classes, apart from the counting. A name that is optional in
                // an earlier class and required in a later one is counted once, as optional, yet
                // its rows are marked required.
                requiredNames += required;
                for (const QString &n : required) {
                    if (!schemaNames.contains(n)) {
                        schemaNames.append(n);
                        ++result.requiredCount;
                    }
                }
                for (const QString &n : schema->getObjectClassAttributes(c, QStringLiteral("Optional"))) {
                    if (!schemaNames.contains(n)) {
                        schemaNames.append(n);
                        ++result.optionalCount;
                    }
                }
            }
            // A value sent with the ";binary" transfer option belongs to the attribute without it.
            const auto isRequired = [&](const QString &name) {
                return requiredNames.contains(EntryReader::withoutBinaryOption(name), Qt::CaseInsensitive);
            };
            QStringList present;
            for (const ldap::LDAPAttribute &a : entry.getAttributeSet()) {
                const QString editor = browser->getValueEditors(a.getName(), connectionName);
                const QString type = browser->getAttributeType(a.getName());
                const bool multiple = a.size() > 1;
                // Three values give three rows, all with the multiple flag set, so the table can
                // show that they belong together.
                for (const QByteArray &raw : a.getByteValueArray()) {
                    OmbrelAttribute row(a.getName(), std::nullopt);
                    row.setAttributeType(type);
                    row.setRequired(isRequired(a.getName()));
                    row.setMultiple(multiple);
                    EntryReader::fillValue(row, editor, raw, conn, connectionName);
                    result.rows.append(row);
                }
                // Recorded without the transfer option, so a returned "userCertificate;binary"
                // prevents an extra empty "userCertificate" row.
                const QString name = EntryReader::withoutBinaryOption(a.getName());
                if (!present.contains(name, Qt::CaseInsensitive))
                    present.append(name);
            }
            const auto addEmpty = [&](const QString &name) {
                OmbrelAttribute row(name, std::nullopt);
                row.setAttributeType(browser->getAttributeType(name));
                row.setRequired(isRequired(name));
                result.rows.append(row);
                // Noting the name here keeps the operational attributes step below from adding a
                // second empty row for it.
                present.append(name);
            };
            for (const QString &n : schemaNames) {
                if (!present.contains(n, Qt::CaseInsensitive))
                    addEmpty(n);
            }
            if (singletons::ReadWriteFileSingleton::getOperationalAttributesRegardlessOfValue(connectionName)) {
                for (const QString &n : attributes) {
                    // The two wildcards are requests, not attribute names, so they get no row. The
                    // list is the caller's own, without the "ref" added for the search.
                    if (n != QLatin1String("*") && n != QLatin1String("+") && !present.contains(n, Qt::CaseInsensitive))
                        addEmpty(n);
                }
            }
        }
    } catch (const LDAPException &e) {
        // Only LDAPException is caught; other exceptions leave the function. Rows already added
        // stay in the result.
        result.error = e;
    }
    // A stable sort keeps rows that compare equal in the order they were added, so values of one
    // attribute are not shuffled by it.
    std::stable_sort(result.rows.begin(), result.rows.end());
    return result;
}

} // namespace

EntryReader::Result EntryReader::read(const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                                      const QStringList &attributes, const std::optional<QStringList> &controlOids,
                                      int maxResults)
{
    Result result = readOnce(browser, dn, attributes, controlOids, maxResults);
    if (result.error && result.error->getResultCode() == LDAPException::UNWILLING_TO_PERFORM) {
        // The server may have dropped the session's state: once more on a new session.
        browser->setConn(nullptr);
        // The second attempt leaves out the caller's control OIDs. Its result replaces the first
        // one completely, rows and error alike, and is returned even if it failed again, so there
        // is never a third attempt.
        Result again = readOnce(browser, dn, attributes, std::nullopt, maxResults);
        return again;
    }
    return result;
}

} // namespace ombrel::browser
