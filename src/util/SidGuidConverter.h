#pragma once

#include <QByteArray>
#include <QString>

namespace ombrel::util {

// Text forms of Active Directory security identifiers (SID) and GUIDs, and the escaped byte
// form of a GUID for search filters. Stateless; callable from any thread.
class SidGuidConverter
{
public:
    // The export text of a binary value without a text form, double quotes included.
    static const QString BINARY_PLACEHOLDER;

    // "S-<revision>-<authority>-<sub-authority>..." of a binary SID. Throws std::out_of_range
    // when the value is shorter than its header (8 bytes) or its sub-authority count says.
    static QString getSIDasStringOfBytes(const QByteArray &sid);

    // The 8-4-4-4-12 upper-case text of a GUID (braced when braces is true) from its 16
    // stored bytes; further bytes are ignored. Fewer than 16 bytes give the binary
    // placeholder.
    static QString guidToString(const QByteArray &guid, bool braces);

    // The filter form (\XX for each of the 16 bytes in stored order) of an unbraced GUID
    // text. The text must be exactly five groups of 8, 4, 4, 4 and 12 hexadecimal digits
    // joined by "-": anything else throws std::invalid_argument, so no other character can
    // ever reach a search filter.
    static QString getLdapStringFromGUID(const QString &guid);

    // Two lower-case hexadecimal digits of a byte value (0 to 255).
    static QString AddLeadingZero(int k);
    static QString byte2hex(quint8 b);

    // The text with every backslash removed, upper-cased: a filter form becomes 32
    // hexadecimal digits.
    static QString removeBackslashes(const QString &filterForm);
};

} // namespace ombrel::util
