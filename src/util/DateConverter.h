#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::util {

// Readable text of attribute values, chosen by the value editor the attribute is mapped to
// (ValueEditorNames): dates of generalized, Active Directory and Unix times, durations in
// 100-nanosecond units, and the text of SID and GUID values.
class DateConverter
{
public:
    // Value-editor names that select a conversion.
    static const QString GENERALIZED_TIME_EDITOR; // "Generalized Time Editor"
    static const QString AD_TIME_EDITOR;          // "AD Time Editor"
    static const QString UNIX_TIME_EDITOR;        // "Unix Time Editor"
    static const QString NANO_100_EDITOR;         // "Nano 100 Editor"
    static const QString AD_SID_EDITOR;           // "AD SID Editor"
    static const QString AD_GUID_EDITOR;          // "AD GUID Editor"

    // The two settings switches: date text in the table, date text in exports.
    struct DateSwitches
    {
        bool variable_2 = true;
        bool variable_4 = true;
    };

    // For the table (isExport false): the value followed by its date text in parentheses,
    // or absent when the value gets no date text. For an export: the text to write in place
    // of the value. Never throws. Reads the two switches from the settings store.
    static std::optional<QString>
    convertDates(const QString &attributeName, const std::optional<QString> &value,
                 bool isExport, bool unattended,
                 std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                 const QString &connectionName);

    // The same with the switches given by the caller.
    static std::optional<QString>
    convertDates(const QString &attributeName, const std::optional<QString> &value,
                 bool isExport, bool unattended,
                 std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                 const QString &connectionName, const DateSwitches &switches);

    // Duration text ("41 days 15 hours 54 minutes") of a count of 100-nanosecond intervals
    // (the sign is ignored). Throws std::invalid_argument for text that is no decimal
    // 64-bit integer.
    static QString convertLongValueDDMMHHSS(const QString &value);

    // Export text of a binary value: the SID string of an "AD SID Editor" attribute, the
    // braced GUID text of an "AD GUID Editor" attribute, otherwise (and for an empty or
    // malformed value) the binary placeholder.
    static QString converSidGUID(const QByteArray &value, const QString &attributeName,
                                 bool unattended,
                                 std::shared_ptr<ombrel::ldap::LDAPConnection> session,
                                 const QString &connectionName);
};

} // namespace ombrel::util
