/*
 * Reads one attribute of one entry from several controllers in turn, so that their values can be
 * compared. For each controller, read opens a session, has ChildListForReports collect the rows
 * and disconnects before moving on. A controller that fails with an LDAP error adds a row with the
 * error text, and the loop continues with the next one. The cancel flag is checked between
 * controllers and between results, and rows gathered before a stop are still returned. Afterwards
 * valueText chooses which of a row's two stored texts to show.
 */
#include "MultiDCValues.h"

#include "browser/EntryReader.h"
#include "browser/OmbrelBrowser.h"
#include "ldap/CancelScope.h"
#include "ldap/LDAPAttribute.h"
#include "ldap/LDAPConnection.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"
#include "ldap/LDAPSearchResults.h"

#include <QLoggingCategory>

namespace ombrel::groups {

Q_LOGGING_CATEGORY(lcMultiDc, "ombrel.groups.alldcs")

using browser::OmbrelAttribute;
using ldap::LDAPException;

const QString MultiDCValues::connectError = QStringLiteral("Connect Error!!");

namespace {

bool multiDcStopped(const std::atomic<bool> *cancel)
{
    // A null flag means the run cannot be stopped this way.
    return cancel && cancel->load();
}

// The controller's name fills the attribute column as well, since there is no attribute to show
// for a failed read.
OmbrelAttribute errorRow(const QString &controller, const QString &text)
{
    OmbrelAttribute row(controller, text);
    row.setReportingAttribute(controller);
    return row;
}

} // namespace

QList<OmbrelAttribute> MultiDCValues::ChildListForReports(const SessionPtr &session, const Request &request,
                                                          const QString &controller)
{
    QList<OmbrelAttribute> rows;
    const ldap::LDAPSearchConstraints constraints =
        browser::OmbrelBrowser::setConnectionConstraint(0, std::nullopt, std::nullopt);
    // Scope 0 is an LDAP base search, so only the entry itself is read, not its children. An
    // LDAPException from this call leaves the method and becomes an error row in read, unlike one
    // raised while results are fetched below.
    auto results = session->search(request.entryDn, 0, QStringLiteral("(objectclass=*)"), {request.attributeName}, false,
                                   &constraints);
    const QString editor = request.editorOf ? request.editorOf(request.attributeName) : QString();
    while (!multiDcStopped(request.cancel)) {
        try {
            if (!results->hasMore())
                break;
            const ldap::LDAPEntry entry = results->next();
            const ldap::LDAPAttribute *attribute = entry.getAttribute(request.attributeName);
            if (!attribute)
                continue;
            // All values of the attribute end up in one row: "a" and "b" become "a|b". The second
            // list collects the cells' binary values in the same way.
            QStringList values;
            QStringList times;
            for (const QByteArray &raw : attribute->getByteValueArray()) {
                OmbrelAttribute cell(attribute->getName(), QString());
                browser::EntryReader::fillValue(cell, editor, raw, session, request.connectionName);
                values.append(cell.getValue().value_or(QString()));
                // Only text can be joined with a separator, so binary editors and raw bytes that
                // are not valid UTF-8 are passed over. The second list can therefore be shorter
                // than the first.
                if (!browser::OmbrelBrowser::checkForBinaryEditors(editor) && raw.isValidUtf8() && cell.getBinaryValue())
                    times.append(QString::fromUtf8(*cell.getBinaryValue()));
            }
            OmbrelAttribute row(attribute->getName(), values.join(QLatin1Char('|')));
            // Left unset when nothing was collected, which makes valueText fall back to the
            // ordinary value.
            if (!times.isEmpty())
                row.setBinaryValue(times.join(QLatin1Char('|')).toUtf8());
            row.setReportingAttribute(controller);
            rows.append(row);
        } catch (const LDAPException &e) {
            // The entry is not (yet) on this controller, or cannot be read there: no row.
            qCDebug(lcMultiDc, "%s: %s", qPrintable(controller), qPrintable(e.getMessage()));
            break;
        }
    }
    return rows;
}

QList<OmbrelAttribute> MultiDCValues::read(const Request &request)
{
    // The cancel flag also ends a connect, bind or reply that a controller never answers.
    const ldap::CancelScope cancelScope(request.cancel);
    QList<OmbrelAttribute> rows;
    for (int i = 0; i < request.controllers.size(); ++i) {
        if (multiDcStopped(request.cancel))
            break;
        const QString controller = request.controllers.at(i);
        // Progress counts from 1 and is reported before the controller is contacted.
        if (request.progress)
            request.progress(i + 1);
        // Declared outside the try block so that a session opened before a failed read is still
        // disconnected below. It stays null when opening it throws.
        SessionPtr session;
        try {
            session = request.openSession(controller);
            rows += ChildListForReports(session, request, controller);
        } catch (const LDAPException &e) {
            qCDebug(lcMultiDc, "%s: %s", qPrintable(controller), qPrintable(e.toString()));
            if (e.getResultCode() == LDAPException::CONNECT_ERROR) {
                rows.append(errorRow(controller, connectError));
            } else {
                // The server's own message is preferred; when it is empty, the text for the result
                // code is used, so the row says more than "!!".
                const QString message = e.getLDAPErrorMessage().isEmpty()
                                            ? LDAPException::resultCodeToString(e.getResultCode())
                                            : e.getLDAPErrorMessage();
                rows.append(errorRow(controller, message + QStringLiteral("!!")));
            }
        }
        if (session)
            session->disconnect();
    }
    return rows;
}

QString MultiDCValues::valueText(const OmbrelAttribute &row, const QString &editorName)
{
    static const QStringList timeEditors{QStringLiteral("Generalized Time Editor"), QStringLiteral("AD Time Editor"),
                                         QStringLiteral("Unix Time Editor"), QStringLiteral("Nano 100 Editor")};
    const bool timeAttribute = row.attribute.compare(QLatin1String("createTimeStamp"), Qt::CaseInsensitive) == 0
                               || row.attribute.compare(QLatin1String("modifyTimeStamp"), Qt::CaseInsensitive) == 0;
    // The two timestamp attributes count as times whatever editor is set for them. A time row
    // without a binary value, like any other row, shows its ordinary value, or an empty text when
    // it has none.
    if (row.binaryValue && (timeEditors.contains(editorName) || timeAttribute))
        return QString::fromUtf8(*row.binaryValue);
    return row.value.value_or(QString());
}

} // namespace ombrel::groups
