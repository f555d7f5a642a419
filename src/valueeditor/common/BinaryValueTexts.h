#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ombrel::valueeditor::common {

// The texts that the binary-value editors show: the hex dump of the file, SID and GUID
// dialogs, the GUID forms, and the password cell's description of a stored value.
class BinaryValueTexts
{
public:
    BinaryValueTexts() = delete;

    // 16 bytes a row as lower-case hex pairs with one more space after each group of 8, a
    // three-space gap and a character column (bytes 33..126 as themselves, others as "."),
    // CR LF after every row. A partial last row is padded so that its character column lines
    // up; a complete last row carries one space more. "" for no bytes.
    static QString toFormattedHex(const QByteArray &bytes);
    // One row of that dump (0-based) without its CR LF, "" past the end; the dialogs show a
    // large value row by row, only the rows in view.
    static QString formattedHexLine(const QByteArray &bytes, qsizetype line);
    // The number of rows of the dump of that many bytes.
    static qsizetype formattedHexLineCount(qsizetype byteCount);

    // The SID text form ("S-1-5-32-544"); "" for a value too short for its sub-authorities.
    static QString sidText(const std::optional<QByteArray> &bytes);

    struct GuidForms
    {
        QString braced;      // {33221100-5544-...}, or the quoted "{Binary Data}" for a short value
        QString comStyle;    // the same without braces
        QString ldapFilter;  // \00\11... in storage order; "" for a short value
        QString octetString; // 0011... upper case; "" for a short value
    };
    static GuidForms guidForms(const QByteArray &bytes);
    // The cell text of a GUID value: braced form, "" when there are no bytes.
    static QString guidText(const std::optional<QByteArray> &bytes);

    // The scheme's display name for a scheme word ("ssha256" gives "SSHA-256"), else the word.
    static QString hashMethodName(const QString &word);
    // What the password cell shows for a stored value: "" for none, "Plain text password",
    // or "<scheme> hashed password". Never the stored text itself.
    static QString passwordDisplayValue(const std::optional<QByteArray> &bytes);
};

} // namespace ombrel::valueeditor::common
