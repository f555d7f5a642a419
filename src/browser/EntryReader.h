#pragma once

#include "OmbrelAttribute.h"
#include "ldap/LDAPEntry.h"
#include "ldap/LDAPException.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::singletons {
class SchemaSingleton;
}

namespace ombrel::browser {

class OmbrelBrowser;

// Reads one entry into the rows of an attribute table: a row per value of every attribute
// the server sends, then an empty row per attribute that the entry's object classes allow
// but the entry lacks. Runs on the session of the browser given.
class EntryReader
{
public:
    struct Result
    {
        QList<OmbrelAttribute> rows;  // sorted in the rows' natural order
        int requiredCount = 0;        // required names the entry's classes define, each once
        int optionalCount = 0;        // optional names, each once
        std::optional<ldap::LDAPException> error;
        // " required : optional : rows", the status text of the read.
        QString statusText() const;
    };

    // The OIDs without any report marker (the one marker table of export/reports/ReportMarkers;
    // every occurrence removed, blanks trimmed); absent stays absent.
    static std::optional<QStringList> removeReportMarkers(const std::optional<QStringList> &oids);

    // Reads the entry (a DN of "RootDSE" reads the root DSE). A server that answers 53
    // (unwilling) is asked once more, on a re-established session and without controls.
    static Result read(const std::shared_ptr<OmbrelBrowser> &browser, const QString &dn,
                       const QStringList &attributes, const std::optional<QStringList> &controlOids,
                       int maxResults);
    // The message of a failed read shown in an attribute table: it names the entry, since a
    // view can still show an entry that the server no longer has ("No Such Object" alone does
    // not say which one).
    static QString readFailureMessage(const QString &dn) { return QStringLiteral("Unable to read entry ") + dn; }

    // Completes ranged attributes ("member;range=0-1499"): asks the server for the following
    // ranges until one ends in "*" and gives the entry every value under the plain name.
    static ldap::LDAPEntry completeRangedValues(ldap::LDAPConnection &conn, const ldap::LDAPEntry &entry);
    // Every value of one attribute of an entry, read range by range from "name;range=0-*".
    static QList<QByteArray> readAllValues(ldap::LDAPConnection &conn, const QString &dn, const QString &attribute);

    // The table text of one value by its editor name, and the bytes the row keeps.
    static void fillValue(OmbrelAttribute &row, const QString &editorName, const QByteArray &raw,
                          const std::shared_ptr<ldap::LDAPConnection> &session, const QString &connectionName);
    // The description a password value shows instead of its text (util::PasswordDescription).
    static QString passwordDescription(const QByteArray &raw);

    // The classes with every class their superclass chains reach in the schema ("top"
    // included), each once (letter case ignored): an entry may list only its most derived
    // class, and the attributes it must and may hold come from the whole chain. A chain that
    // loops back ends where it comes round; a class the schema lacks is kept as it is.
    static QStringList withSuperclasses(const singletons::SchemaSingleton &schema, const QStringList &classes);
    // The attribute name without its ";binary" transfer option ("userCertificate;binary"
    // names the attribute "userCertificate"); other options are kept.
    static QString withoutBinaryOption(const QString &name);
};

} // namespace ombrel::browser
