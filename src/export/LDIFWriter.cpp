/*
 * Turns LDAP entries and messages into LDIF text and hands it to a device in blocks. writeMessage
 * checks the record kind against the stream's mode, picks a record method and ends the record with
 * an empty line. The record methods build logical lines that go through putFolded, while comments
 * and bare line ends go through put. Both fill one shared buffer, which is flushed once it reaches
 * BUFFER_SIZE, so a block can end in the middle of a record. No destructor flushes, so finish()
 * must be the last call or the tail of the text stays in memory.
 */
#include "LDIFWriter.h"

#include "util/OmbrelException.h"

#include <cerrno>
#include <cstring>
#include <QIODevice>
#include <QRegularExpression>

#include <stdexcept>

namespace ombrel::export_ {

namespace {

// A continuation carries 75 bytes because its leading space takes one column, so no physical line
// of a folded field exceeds 76.
constexpr int FIRST_LINE = 76;
constexpr int CONTINUATION = 75;

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Base64 with padding, appended in place.
void appendBase64(QByteArray &out, QByteArrayView bytes)
{
    // Bytes are read as unsigned, since a signed char of 0x80 or more would smear sign bits over
    // the other bytes of the group.
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    const qsizetype at = out.size();
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8,
    // and 0 bytes give 0. The write pointer is taken after the resize because that may move the
    // data.
    out.resize(at + (n + 2) / 3 * 4);
    char *o = out.data() + at;
    qsizetype i = 0;
    for (; i + 2 < n; i += 3) {
        const unsigned v = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = alphabet[(v >> 6) & 63];
        *o++ = alphabet[v & 63];
    }
    // One or two bytes are left over, and the missing ones count as zero bits. The single byte
    // 0x41 gives "QQ==", the two bytes 0x41 0x42 give "QUI=".
    if (i < n) {
        const unsigned v = unsigned(in[i]) << 16 | (i + 1 < n ? unsigned(in[i + 1]) << 8 : 0u);
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
}

// The text as QString::toLatin1() gives it ('?' for what Latin-1 lacks), appended in place.
void appendLatin1(QByteArray &out, const QString &text)
{
    for (const QChar c : text)
        out += c.unicode() < 0x100 ? char(c.unicode()) : '?';
}

// LDIF-safe and printable ASCII: the value can stand after "name: " as it is.
bool isPlainValue(QByteArrayView bytes)
{
    // Must come first: front() and back() need at least one byte.
    if (bytes.isEmpty())
        return true;
    // After "name:" a second ':' would announce Base64 and '<' a URL, and blanks at the edges
    // could be lost on reading, so such values go out as Base64.
    if (bytes.front() == ' ' || bytes.front() == ':' || bytes.front() == '<' || bytes.back() == ' ')
        return false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            return false;
    }
    return true;
}

// REPLACE leaves the switch for the final return, so a value outside the named cases would also be
// written as a replace.
const char *opName(ldap::LDAPModification::Op op)
{
    switch (op) {
    case ldap::LDAPModification::ADD:
        return "add: ";
    case ldap::LDAPModification::DELETE:
        return "delete: ";
    case ldap::LDAPModification::REPLACE:
        break;
    }
    return "replace: ";
}

} // namespace

// The mode stays unset here, so the first record passed to writeMessage may be of either kind and
// then fixes it.
LDIFWriter::LDIFWriter(QIODevice *out) : m_out(out)
{
    m_buffer.reserve(BUFFER_SIZE);
}

LDIFWriter::LDIFWriter(QIODevice *out, const QString &version, bool request) : m_out(out), m_request(request)
{
    if (version != QLatin1String("1"))
        throw std::invalid_argument(
            QStringLiteral("LDIF version: found %1, should be 1")
                .arg(version)
                .toStdString());
    m_buffer.reserve(BUFFER_SIZE);
}

bool LDIFWriter::isPrintable(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            return false;
    }
    return true;
}

// Looser than isPlainValue: a tab or 0x7F inside the text passes here. The same tab therefore
// stays plain in a DN, which writeSafeLine writes, but turns a byte value into Base64 in
// writeValue.
bool LDIFWriter::isLDIFSafe(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    const auto first = static_cast<unsigned char>(bytes.front());
    if (first == 0x00 || first == 0x0A || first == 0x0D || first == ' ' || first == ':' || first == '<'
        || first >= 0x80)
        return false;
    if (bytes.back() == ' ')
        return false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x00 || b == 0x0A || b == 0x0D || b >= 0x80)
            return false;
    }
    return true;
}

// Appends first and checks afterwards, so the buffer can briefly exceed BUFFER_SIZE but is below
// it again on return.
void LDIFWriter::put(const char *data, qsizetype size)
{
    m_buffer.append(data, size);
    if (m_buffer.size() >= BUFFER_SIZE)
        flushBuffer();
}

void LDIFWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    // Cleared so that a code found after the write was not left by an earlier, unrelated call.
    errno = 0;
    const qint64 written = m_out->write(m_buffer);
    // A short write counts as a failure too; the remainder is not tried again.
    if (written != m_buffer.size()) {
        const int code = errno;
        QString reason = m_out->errorString();
        // A save file can report "Unknown error" where the system said why (a full disk).
        if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && code != 0)
            reason = QString::fromLocal8Bit(std::strerror(code));
        // The text is dropped before the throw, so a later finish() does not send the same block
        // again after part of it may have reached the device.
        m_buffer.clear();
        throw util::OmbrelException(reason, reason);
    }
    m_buffer.resize(0);  // keeps the allocation, where clear() would free it
}

void LDIFWriter::finish()
{
    flushBuffer();
}

// Counts bytes, not characters. A line of 200 bytes becomes pieces of 76, 75 and 49, the last two
// behind a space. An empty line writes nothing at all, not even a line end, because an empty line
// would end the record; newLine does that on purpose.
void LDIFWriter::putFolded(QByteArrayView line)
{
    const qsizetype n = line.size();
    if (n == 0)
        return;
    const char *bytes = line.data();
    if (n <= FIRST_LINE) {
        m_buffer.append(bytes, n);
        m_buffer += '\n';
    } else {
        m_buffer.append(bytes, FIRST_LINE);
        m_buffer += '\n';
        for (qsizetype at = FIRST_LINE; at < n; at += CONTINUATION) {
            m_buffer += ' ';
            m_buffer.append(bytes + at, std::min<qsizetype>(CONTINUATION, n - at));
            m_buffer += '\n';
        }
    }
    if (m_buffer.size() >= BUFFER_SIZE)
        flushBuffer();
}

void LDIFWriter::writeLine(const QString &line)
{
    // Every line that reaches here is ASCII (plain values are, Base64 is), so characters and
    // bytes agree.
    putFolded(line.toLatin1());
}

// The test runs on the UTF-8 bytes, so any non-ASCII character switches the whole text to Base64:
// "ü" is C3 BC and is written as "w7w=". An empty text is safe and leaves just the prefix and ":
// ".
void LDIFWriter::writeSafeLine(const QString &prefix, const QString &text)
{
    // A safe text is ASCII: its UTF-8 bytes are its characters.
    const QByteArray utf8 = text.toUtf8();
    m_line.resize(0);
    appendLatin1(m_line, prefix);
    if (isLDIFSafe(utf8)) {
        m_line += ": ";
        m_line += utf8;
    } else {
        m_line += ":: ";
        appendBase64(m_line, utf8);
    }
    putFolded(m_line);
}

// The name must not be a view into m_line, which is emptied before the name is copied; callers
// keep it in m_name.
void LDIFWriter::writeValue(QByteArrayView name, const QByteArray &value)
{
    m_line.resize(0);
    m_line += name;
    if (isPlainValue(value)) {
        m_line += ": ";
        m_line += value;
    } else {
        m_line += ":: ";
        appendBase64(m_line, value);
    }
    putFolded(m_line);
}

void LDIFWriter::writeDN(const QString &dn)
{
    writeSafeLine(QStringLiteral("dn"), dn);
}

void LDIFWriter::writeAttribute(const QString &name, const QString &value)
{
    // Null means no value and writes no line, whereas an empty string still writes "name: ".
    if (value.isNull())
        return;
    writeSafeLine(name, value);
}

void LDIFWriter::writeAttribute(const QString &name, const QByteArray &value)
{
    m_name.resize(0);
    appendLatin1(m_name, name);
    writeValue(m_name, value);
}

// A critical control 1.2.3 with the single value byte 0x41 becomes "control: 1.2.3 true:: QQ==".
// Values are always Base64 here, and an empty one is left out together with its colons.
void LDIFWriter::writeControls(const ldap::LDAPControls &controls)
{
    for (const ldap::LDAPControl &control : controls) {
        QString line = QStringLiteral("control: ") + control.oid
                       + (control.critical ? QStringLiteral(" true") : QStringLiteral(" false"));
        if (!control.value.isEmpty())
            line += QStringLiteral(":: ") + base64(control.value);
        writeLine(line);
    }
}

void LDIFWriter::writeComments(const QString &text)
{
    if (text.isEmpty())
        return;
    // "\r\n" stands first in the pattern so that it counts as one break, not two. "a\r\nb\n"
    // splits into "a", "b" and an empty tail, which is then removed; empty lines in between remain
    // as "# ".
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        const QByteArray bytes = QStringLiteral("# ").append(line).toUtf8();
        // Goes past putFolded, so a long comment stays on one physical line.
        put(bytes.constData(), bytes.size());
        newLine();
    }
}

void LDIFWriter::writeError(const std::exception &error)
{
    writeComments(QString::fromUtf8(error.what()));
}

void LDIFWriter::writeVersionLine()
{
    const QByteArray line = "version: " + m_version.toLatin1();
    put(line.constData(), line.size());
    newLine();
    newLine();
}

// Sets content mode without the check writeMessage makes, and writes no controls. The name is
// converted once per attribute and reused for all its values; an attribute without values leaves
// no line.
void LDIFWriter::writeEntry(const ldap::LDAPEntry &entry, const ldap::LDAPControls &)
{
    m_request = false;
    writeDN(entry.getDN());
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet()) {
        m_name.resize(0);
        appendLatin1(m_name, attribute.getName());
        for (const QByteArray &value : attribute.getByteValueArray())
            writeValue(m_name, value);
    }
    newLine();
}

// Serves both kinds of record: with the mode unset or content, the controls and the changetype
// line are left out. writeMessage therefore has to set m_request before calling it. The closing
// empty line is the caller's part, as with the other request methods.
void LDIFWriter::writeAddRequest(const ldap::LDAPEntry &entry, const ldap::LDAPControls &controls)
{
    writeDN(entry.getDN());
    if (m_request.value_or(false)) {
        writeControls(controls);
        writeLine(QStringLiteral("changetype: add"));
    }
    for (const ldap::LDAPAttribute &attribute : entry.getAttributeSet())
        for (const QByteArray &value : attribute.getByteValueArray())
            writeAttribute(attribute.getName(), value);
}

void LDIFWriter::writeDeleteRequest(const QString &dn, const ldap::LDAPControls &controls)
{
    writeDN(dn);
    // LDIF expects controls between the dn line and the changetype line, so this order matters in
    // each change record.
    writeControls(controls);
    writeLine(QStringLiteral("changetype: delete"));
}

void LDIFWriter::writeModifyDNRequest(const QString &dn, const QString &newRdn, bool deleteOldRdn,
                                      const std::optional<QString> &newSuperior, const ldap::LDAPControls &controls)
{
    writeDN(dn);
    writeControls(controls);
    writeLine(QStringLiteral("changetype: moddn"));
    writeSafeLine(QStringLiteral("newrdn"), newRdn);
    writeLine(deleteOldRdn ? QStringLiteral("deleteoldrdn:1") : QStringLiteral("deleteoldrdn:0"));
    // An absent superior writes no line, but one that is present and empty still writes
    // "newsuperior: ".
    if (newSuperior)
        writeSafeLine(QStringLiteral("newsuperior"), *newSuperior);
}

void LDIFWriter::writeModifyRequest(const QString &dn, const QList<ldap::LDAPModification> &modifications,
                                    const ldap::LDAPControls &controls)
{
    writeDN(dn);
    writeControls(controls);
    writeLine(QStringLiteral("changetype: modify"));
    for (const ldap::LDAPModification &mod : modifications) {
        const QString name = mod.attribute.getName();
        writeLine(QString::fromLatin1(opName(mod.op)) + name);
        for (const QByteArray &value : mod.attribute.getByteValueArray())
            writeAttribute(name, value);
        // The dash closes each modification, even one without values, so that the next operation
        // line is not taken as part of it.
        writeLine(QStringLiteral("-"));
    }
}

void LDIFWriter::writeMessage(const LDAPMessage &message)
{
    switch (message.type) {
    case LDAPMessage::SEARCH_RESULT:
        if (m_request.value_or(false))
            throw std::invalid_argument("Attempting to write content  in a request stream");
        m_request = false;
        writeAddRequest(message.entry, message.controls);
        break;
    case LDAPMessage::ADD_REQUEST:
    case LDAPMessage::DEL_REQUEST:
    case LDAPMessage::MODIFY_REQUEST:
    case LDAPMessage::MODIFY_RDN_REQUEST:
        // An unset mode passes, so the first record decides. Both mode checks run before any
        // output, which leaves the buffer untouched when a record is refused.
        if (m_request.has_value() && !*m_request)
            throw std::invalid_argument("Attempting to write request  in a content stream");
        m_request = true;
        if (message.type == LDAPMessage::ADD_REQUEST)
            writeAddRequest(message.entry, message.controls);
        else if (message.type == LDAPMessage::DEL_REQUEST)
            writeDeleteRequest(message.dn, message.controls);
        else if (message.type == LDAPMessage::MODIFY_REQUEST)
            writeModifyRequest(message.dn, message.modifications, message.controls);
        else
            writeModifyDNRequest(message.dn, message.newRdn, message.deleteOldRdn, message.newSuperior,
                                 message.controls);
        break;
    default:
        throw std::invalid_argument(
            QStringLiteral("Unsupported request type: %1").arg(int(message.type)).toStdString());
    }
    newLine();
}

} // namespace ombrel::export_
