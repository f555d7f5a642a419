#pragma once

#include "export/LDAPMessage.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace ombrel::export_ {

// Writes directory entries and update requests as LDIF (RFC 2849) on a device that the caller
// owns, opens and closes. No header is written: no comment and no version line, so a file
// begins with its first "dn:" line. Every record ends with one empty line. A value is written
// as plain text only when it is LDIF-safe and printable ASCII, otherwise as Base64 after "::".
// Lines longer than 76 characters are folded (76, then a space and at most 75 per line). The
// text is UTF-8 with LF line ends.
//
// The mode is decided by the first record (content or request) unless given; a record of the
// other kind is refused. Text is buffered and reaches the device when the buffer fills and on
// finish(); a failing device write throws util::OmbrelException with the device's error.
class LDIFWriter
{
public:
    explicit LDIFWriter(QIODevice *out);
    // Throws std::invalid_argument for a version other than "1".
    LDIFWriter(QIODevice *out, const QString &version, bool request);
    LDIFWriter(const LDIFWriter &) = delete;
    LDIFWriter &operator=(const LDIFWriter &) = delete;

    // Hands the buffered text to the device (it does not close it).
    void finish();
    QString getVersion() const { return m_version; }
    bool isRequest() const { return m_request.value_or(false); }

    void writeComments(const QString &text);
    void writeError(const std::exception &error);
    // Writes a content record; the writer becomes a content writer.
    void writeEntry(const ldap::LDAPEntry &entry, const ldap::LDAPControls &controls = {});
    // Writes a search result as a content record or a request as a change record. Throws
    // std::invalid_argument ("Attempting to write content  in a request stream" or its
    // counterpart) for a record of the other kind; nothing is written then.
    void writeMessage(const LDAPMessage &message);

    // "version: 1" and an empty line (nothing in the program writes it).
    void writeVersionLine();
    // One logical line, folded.
    void writeLine(const QString &line);
    void writeDN(const QString &dn);
    void writeAttribute(const QString &name, const QString &value);
    void writeAttribute(const QString &name, const QByteArray &value);
    void writeControls(const ldap::LDAPControls &controls);
    void writeAddRequest(const ldap::LDAPEntry &entry, const ldap::LDAPControls &controls);
    void writeDeleteRequest(const QString &dn, const ldap::LDAPControls &controls);
    void writeModifyDNRequest(const QString &dn, const QString &newRdn, bool deleteOldRdn,
                              const std::optional<QString> &newSuperior, const ldap::LDAPControls &controls);
    void writeModifyRequest(const QString &dn, const QList<ldap::LDAPModification> &modifications,
                            const ldap::LDAPControls &controls);

    // Every byte between 0x20 and 0x7E (true for an empty value).
    static bool isPrintable(const QByteArray &bytes);
    // The SAFE-STRING rule of RFC 2849, plus no trailing space (true for an empty value).
    static bool isLDIFSafe(const QByteArray &bytes);

    static constexpr int BUFFER_SIZE = 8192;

private:
    void writeSafeLine(const QString &prefix, const QString &text);
    // One attribute line of a value; `name` is the attribute name as Latin-1 bytes.
    void writeValue(QByteArrayView name, const QByteArray &value);
    // One logical line (without its line end) folded into the buffer.
    void putFolded(QByteArrayView line);
    void put(const char *data, qsizetype size);
    void newLine() { put("\n", 1); }
    void flushBuffer();

    QIODevice *m_out;
    QString m_version = QStringLiteral("1");
    std::optional<bool> m_request;
    QByteArray m_buffer;
    // The logical line being built, and an attribute name's bytes; reused from line to line.
    QByteArray m_line;
    QByteArray m_name;
};

} // namespace ombrel::export_
