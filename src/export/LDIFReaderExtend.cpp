/*
 * Reads an LDIF file record by record and turns each into an LDAPMessage. The constructor skips
 * the head of the file, looks at the first record to decide between content and change records,
 * and hands the lines back. From then on each readMessage() call gathers one record's unfolded
 * fields into a single byte buffer, with control lines set apart, and builds the message from
 * those fields by position. Lines and fields are passed around as views into shared buffers, so a
 * view must be used or copied before the next line is read or the record buffer changes. Whatever
 * cannot be read is thrown as an LDAPException.
 */
#include "LDIFReaderExtend.h"

#include "ldap/LDAPException.h"
#include "ldap/ValueBlock.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstring>
#include <stdexcept>

namespace ombrel::export_ {

namespace {

// The text of a plain value after "name:" (without the blank kept before ":" or "<").
QString plainValue(const QString &afterColon)
{
    // Takes off one blank at most: normalForm() leaves a blank only in front of a value that
    // begins with ":" or "<", so " :x" gives ":x".
    return afterColon.startsWith(QLatin1Char(' ')) ? afterColon.mid(1) : afterColon;
}

// How much of the file is read at a time.
constexpr qsizetype kChunk = 64 * 1024;

bool isEmptyLine(QByteArrayView line)
{
    return line.isEmpty();
}

bool isComment(QByteArrayView line)
{
    return line.startsWith('#');
}

bool isContinuation(QByteArrayView line)
{
    return line.startsWith(' ');
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        // Cast first, since char may be signed and a byte from 0x80 up would then compare as
        // negative.
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// Text of bytes checked as UTF-8 already. QString::fromUtf8 would drop a byte order mark at
// the start, but one after the first (which the field dropped) is part of the text.
QString utf8Text(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    // Stateless, so an incomplete character at the end would not be held back for a later call;
    // ConvertInitialBom keeps the mark as a character.
    QStringDecoder keepMark(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return keepMark.decode(bytes);
}

// A field in its normal form (see LDIFReaderExtend::text).
QString normalForm(const QString &field)
{
    // Examples: "cn:  Bob  " becomes "cn:Bob", "cn:: Qm9i" becomes "cn::Qm9i", and "cn: :x" stays
    // as it is. A field without a colon, such as the "-" that closes a modification, comes back
    // unchanged, trailing blanks included.
    const qsizetype colon = field.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return field;
    QString text = field;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    QString result = text.left(colon + 1);
    qsizetype at = colon + 1;
    if (at < text.size() && (text.at(at) == QLatin1Char(':') || text.at(at) == QLatin1Char('<')))
        result += text.at(at++);
    // True when no second ":" or "<" was taken, that is, when the result still ends with the first
    // colon.
    const bool plain = result.size() == colon + 1;
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    // A plain value that begins with ":" or "<" keeps one blank, so that it is not taken for
    // the Base64 or URL form afterwards.
    if (plain && at < text.size() && (text.at(at) == QLatin1Char(':') || text.at(at) == QLatin1Char('<')))
        result += QLatin1Char(' ');
    result += QStringView(text).mid(at);
    return result;
}

ldap::LDAPException readerError(const QString &text)
{
    return ldap::LDAPException::withMessage(82, QString::fromLatin1(LDIFReaderExtend::PREFIX) + text);
}

// The value without the control characters and blanks at either end (bytes up to 0x20: no
// byte of a multi-byte UTF-8 character is one of them).
QByteArrayView stripControlCharacters(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For " \tBob " only "Bob" is left; a value of nothing but such bytes becomes empty, as the
    // two ends meet.
    while (begin < end && uchar(text.at(begin)) <= 0x20)
        ++begin;
    while (end > begin && uchar(text.at(end - 1)) <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// The value after "::", without the blanks around it.
QByteArrayView base64Text(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == ' ')
        ++begin;
    while (end > begin && text.at(end - 1) == ' ')
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

// Reads as far as the second field of the first record, so a file without a usable record fails
// here and not at the first readMessage(). A bufsize of zero or less sets no limit on the
// look-ahead.
LDIFReaderExtend::LDIFReaderExtend(QIODevice *in, int version, int bufsize) : m_in(in)
{
    if (version != 1)
        throw std::invalid_argument(
            QStringLiteral("LDIF version: found %1, should be 1").arg(version).toStdString());
    // Skip empty and comment lines, and a version line of version 1.
    std::optional<QByteArrayView> line;
    while ((line = nextLine())) {
        ++m_lineNumber;
        if (isEmptyLine(*line) || isComment(*line))
            continue;
        if (line->startsWith("version:")) {
            // Eight is the length of "version:", so "version: 1" leaves "1" after trimming.
            const QByteArray value = line->sliced(8).toByteArray().trimmed();
            if (value != "1")
                throw readerError(QStringLiteral("found version: %1, Should be: 1").arg(QString::fromLatin1(value)));
            continue;
        }
        break;
    }
    // Reached at the end of the file when nothing but empty, comment and version lines was found.
    if (!line)
        throw readerError(QStringLiteral("the LDIF file only contains version line."));
    const int firstLine = m_lineNumber--;
    // Look ahead to the first record's second field: "changetype" or "control" makes a change
    // file. The lines read are handed back, so the first record is read whole later.
    QList<QByteArray> lookAhead{line->toByteArray()};
    // Copied above before the next nextLine() call, which may overwrite the bytes the view points
    // to.
    qsizetype characters = line->size();
    std::optional<QByteArray> next;
    while (const std::optional<QByteArrayView> read = nextLine()) {
        next = read->toByteArray();
        lookAhead.append(*next);
        characters += next->size() + 1;
        if (characters > bufsize && bufsize > 0)
            break;
        // Continuations of the DN and comments do not answer the question, so the search goes on
        // to the first line that begins a field or is empty.
        if (isContinuation(*next) || isComment(*next))
            continue;
        break;
    }
    // In the order read, since nextLine() takes from the front of the queue before it returns to
    // the buffer.
    for (const QByteArray &l : lookAhead)
        pushBack(l);
    // Here the look-ahead met an empty line, the end of the file or its size limit before it found
    // a second field.
    if (!next || isEmptyLine(*next) || isContinuation(*next) || isComment(*next))
        throw readerError(QStringLiteral("the first record only has dn field(line %1 of the file)").arg(firstLine));
    // Decided once for the whole file; toRecordProperties() holds every later record to it.
    m_requestFile = next->startsWith("changetype") || next->startsWith("control");
}

// Gives the next line without its "\n" or "\r\n", or nothing at the end of the file. The view
// points into m_held or m_buffer and holds only until the next call. Lines handed back come first.
// This does not touch m_lineNumber: callers count the lines they consume.
std::optional<QByteArrayView> LDIFReaderExtend::nextLine()
{
    if (!m_pushback.empty()) {
        // Moved to a member so that the bytes outlive the queue entry that is removed next.
        m_held = std::move(m_pushback.front());
        m_pushback.pop_front();
        return QByteArrayView(m_held);
    }
    while (true) {
        const char *begin = m_buffer.constData() + m_taken;
        const qsizetype left = m_buffer.size() - m_taken;
        const auto *end = left > 0 ? static_cast<const char *>(std::memchr(begin, '\n', size_t(left))) : nullptr;
        // At the end of the file the remaining bytes form a last line even without a line break.
        // Before that, a missing line break only means that more has to be read.
        if (end || m_atEnd) {
            if (!end && left == 0)
                return std::nullopt;
            qsizetype length = end ? end - begin : left;
            // Steps over the line break as well: for "ab\r\n" length is 3 and m_taken grows by 4,
            // then the "\r" is cut and "ab" is returned.
            m_taken += end ? length + 1 : length;
            if (length > 0 && begin[length - 1] == '\r')
                --length;
            return QByteArrayView(begin, length);
        }
        fill();
    }
}

void LDIFReaderExtend::fill()
{
    // Drops the bytes already given out and moves an unfinished line to the front, so a line
    // longer than one chunk grows in the buffer until its line break arrives. This moves the
    // memory that earlier views point to.
    m_buffer.remove(0, m_taken);
    m_taken = 0;
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + kChunk);
    const qint64 got = m_in->read(m_buffer.data() + kept, kChunk);
    // read() may give less than asked, or -1 on an error; the buffer is cut back to the bytes that
    // really arrived.
    m_buffer.resize(kept + qMax<qint64>(got, 0));
    if (got > 0)
        return;
    // Set before the error is thrown too, so a later call does not read the device again.
    m_atEnd = true;
    // A file that fails half-way is not taken for a file that ends there.
    if (got < 0)
        fail(QStringLiteral("the file could not be read after line %1: %2").arg(m_lineNumber).arg(m_in->errorString()));
}

QString LDIFReaderExtend::onLine() const
{
    return QStringLiteral(" in the record starting on line %1 of the file.").arg(m_dnLine);
}

void LDIFReaderExtend::fail(const QString &text) const
{
    throw readerError(text);
}

// Gathers the next record and returns false when only empty and comment lines are left. On success
// m_fields has at least one entry, and its first is the "dn:" field, which toRecordProperties()
// relies on.
bool LDIFReaderExtend::readRecordFields()
{
    m_fields.clear();
    m_record.clear();
    m_controls.clear();
    m_recordError.reset();
    m_failedLine = 0;
    std::optional<QByteArrayView> line;
    while ((line = nextLine())) {
        ++m_lineNumber;
        if (!isEmptyLine(*line) && !isComment(*line))
            break;
    }
    if (!line)
        return false;
    // Kept for the error texts, which name a record by the line of its "dn:".
    m_dnLine = m_lineNumber;
    if (!line->startsWith("dn:"))
        fail(QStringLiteral("Any record should start with 'dn:'(on line %1 of the file).").arg(m_dnLine));

    // Each field is gathered at the end of m_record, its continuation lines appended.
    qsizetype fieldBegin = 0;
    m_record.append(line->data(), line->size());
    // The line on which the current field begins; continuation lines do not move it, so errors
    // point to the start of the field.
    int currentLine = m_lineNumber;
    // Closes the field that runs from fieldBegin to the end of m_record. It runs only when the
    // next field, an empty line or the end of the file shows that no continuation follows.
    auto takeField = [&] {
        QByteArrayView field = QByteArrayView(m_record).sliced(fieldBegin);
        // Checked on the unfolded field, because folding may split a multi-byte character over two
        // lines, neither of which would be valid alone.
        if (!field.isValidUtf8()) {
            if (!m_recordError)
                m_recordError = QStringLiteral("invalid UTF-8 text on line %1 of the file.").arg(currentLine);
            // The error is only noted, and the first one wins. Reading goes on to the end of the
            // record, so that after the throw the next call starts at the following record.
            m_record.truncate(fieldBegin);
            return;
        }
        // A byte order mark that begins a field is no part of it (as a UTF-8 decoder skips it).
        if (field.startsWith("\xEF\xBB\xBF")) {
            m_record.remove(fieldBegin, 3);
            field = QByteArrayView(m_record).sliced(fieldBegin);
        }
        const qsizetype colon = field.indexOf(':');
        // Controls do not enter m_fields, so "changetype" is still field 1 with control lines
        // between it and the DN.
        if (colon >= 0 && field.first(colon) == "control") {
            QString text = utf8Text(field);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            // Gives the room back, so the next field begins at this same offset.
            m_record.truncate(fieldBegin);
            readControl(text);
            return;
        }
        // Kept as offset and size, not as a view: m_record may move in memory while further fields
        // are appended.
        m_fields.append({fieldBegin, field.size(), currentLine});
    };
    while ((line = nextLine())) {
        ++m_lineNumber;
        if (isEmptyLine(*line))
            break;
        if (isComment(*line))
            continue;
        if (isContinuation(*line)) {
            // The leading blank only marks the folding and is left out: "cn: Jo" followed by " hn"
            // gives "cn: John".
            m_record.append(line->data() + 1, line->size() - 1);
            continue;
        }
        takeField();
        fieldBegin = m_record.size();
        m_record.append(line->data(), line->size());
        currentLine = m_lineNumber;
    }
    // The last field has no successor to close it, so it is closed here.
    takeField();
    if (m_recordError)
        fail(*m_recordError);
    return true;
}

// Decodes and normalises anew on each call. Code that needs the exact bytes of a value works on
// bytes() instead.
QString LDIFReaderExtend::text(qsizetype field) const
{
    return normalForm(utf8Text(bytes(field)));
}

bool LDIFReaderExtend::startsWith(qsizetype field, QLatin1StringView prefix) const
{
    const QByteArrayView b = bytes(field);
    // Within ASCII the normal form begins as the field does (it changes nothing before the
    // first colon, and the prefixes asked for end with theirs); other letters are compared
    // as QString folds them.
    if (b.size() >= prefix.size() && isAscii(b.first(prefix.size())))
        return qstrnicmp(b.data(), prefix.data(), size_t(prefix.size())) == 0;
    return text(field).startsWith(prefix, Qt::CaseInsensitive);
}

// Reads "control: oid [true|false][: value]" from left to right with one position. For "control:
// 1.2.3 true:: AQ==" the oid is 1.2.3, critical is set and the value is the single byte 0x01.
// Everything after the oid may be missing. The caller has cut trailing blanks, so a position
// before the end means that something is still to be read.
void LDIFReaderExtend::readControl(const QString &field)
{
    qsizetype at = field.indexOf(QLatin1Char(':')) + 1;
    auto skipBlanks = [&] {
        while (at < field.size() && field.at(at) == QLatin1Char(' '))
            ++at;
    };
    skipBlanks();
    const qsizetype oidStart = at;
    // Stops at the first character that is neither a digit nor a dot; an empty result means that
    // no oid was given.
    while (at < field.size() && (field.at(at).isDigit() || field.at(at) == QLatin1Char('.')))
        ++at;
    ldap::LDAPControl control;
    control.oid = field.mid(oidStart, at - oidStart);
    if (control.oid.isEmpty())
        fail(QStringLiteral("Control with no oid") + onLine());
    if (at < field.size()) {
        skipBlanks();
        if (field.mid(at).startsWith(QLatin1String("true"))) {
            control.critical = true;
            at += 4;
        } else if (field.mid(at).startsWith(QLatin1String("false"))) {
            at += 5;
        }
        if (at < field.size()) {
            if (field.at(at) != QLatin1Char(':'))
                fail(QStringLiteral("Unexcepted char '%1'. Expecting to see ':'").arg(field.at(at)) + onLine());
            ++at;
            // Remembers which of the three forms was used, for the choice below and for the error
            // text.
            QString form = QStringLiteral(":");
            if (at < field.size() && (field.at(at) == QLatin1Char(':') || field.at(at) == QLatin1Char('<')))
                form += field.at(at++);
            skipBlanks();
            const QString value = field.mid(at);
            if (value.isEmpty())
                fail(QStringLiteral("No control value after '%1'").arg(form) + onLine());
            if (form == QLatin1String(":<"))
                fail(QStringLiteral("URL values (':<') are not read") + onLine());
            control.value = form == QLatin1String("::") ? decodeBase64(value) : value.toUtf8();
        }
    }
    m_controls.append(control);
}

QByteArray LDIFReaderExtend::decodeBase64(QByteArrayView text) const
{
    // Without the abort option Qt skips characters outside the alphabet, and a damaged value would
    // come out as different bytes without any error.
    const auto result = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), text.size()),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        fail(QStringLiteral("invalid Base64 value") + onLine());
    return *result;
}

// An empty result means the end of the file; a bad record throws instead.
std::optional<LDAPMessage> LDIFReaderExtend::readMessage()
{
    if (!readRecordFields())
        return std::nullopt;
    LDAPMessage message;
    toRecordProperties(message);
    return message;
}

// Works on the gathered fields only. The lines of the record are consumed by then, so when this
// throws, the next readMessage() starts at the record after it.
void LDIFReaderExtend::toRecordProperties(LDAPMessage &message)
{
    // readRecordFields() has checked the "dn:", so cutting 3 or 4 characters below stays within
    // the text.
    const QString first = text(0);
    QString dn;
    if (first.startsWith(QLatin1String("dn::")))
        dn = QString::fromUtf8(decodeBase64(first.mid(4)));
    else if (first.startsWith(QLatin1String("dn:<")))
        fail(QStringLiteral("URL values (':<') are not read") + onLine());
    else
        dn = plainValue(first.mid(3));
    message.controls = m_controls;
    if (!m_requestFile) {
        // A change record among content records would otherwise be added as an entry with
        // an attribute "changetype": the file was classified by its first record.
        const bool changeRecord =
            !m_controls.isEmpty()
            || (m_fields.size() > 1 && startsWith(1, QLatin1StringView("changetype:")));
        if (changeRecord)
            fail(QStringLiteral("change record in a file of content records (a file holds either content records or "
                                "change records, as its first record decides)")
                 + onLine());
        message.type = LDAPMessage::SEARCH_RESULT;
        // The message was given the record's controls above; a content record carries none.
        message.controls.clear();
        message.entry = ldap::LDAPEntry(dn, toLDAPAttributes(1));
        return;
    }
    // Empty when the record has only its DN, which then fails the changetype test instead of
    // reading past the list.
    const QString second = m_fields.size() > 1 ? text(1) : QString();
    if (!second.startsWith(QLatin1String("changetype"), Qt::CaseInsensitive))
        fail(QStringLiteral("malformed changetype field in record starting on line %1 of the file).").arg(m_dnLine));
    // Eleven is the length of "changetype:". The normal form has no blank after the colon, so
    // "changetype: modify" gives "modify", ready for the comparisons below.
    const QString type = second.mid(11);
    message.dn = dn;
    if (type.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0) {
        message.type = LDAPMessage::ADD_REQUEST;
        // Fields 0 and 1 are the DN and the changetype, so the attributes begin at 2; in a content
        // record they begin at 1.
        message.entry = ldap::LDAPEntry(dn, toLDAPAttributes(2));
    } else if (type.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0) {
        message.type = LDAPMessage::DEL_REQUEST;
    } else if (type.compare(QLatin1String("modrdn"), Qt::CaseInsensitive) == 0
               || type.compare(QLatin1String("moddn"), Qt::CaseInsensitive) == 0) {
        message.type = LDAPMessage::MODIFY_RDN_REQUEST;
        toModInfo(message);
    } else if (type.compare(QLatin1String("modify"), Qt::CaseInsensitive) == 0) {
        message.type = LDAPMessage::MODIFY_REQUEST;
        message.modifications = toLDAPModifications();
    } else {
        fail(QStringLiteral("unsupported request type '%1' specified in changetype filed of the record starting on line %2 of the file.")
                 .arg(type)
                 .arg(m_dnLine));
    }
}

// Keeps one name per attribute position. If the second attribute of each record is "cn", its text
// is made once and shared; a record that spells it "CN" replaces the entry at that position.
QString LDIFReaderExtend::nameOf(qsizetype attribute, QByteArrayView bytes) const
{
    // Records of one file mostly name the same attributes in the same order: the text of the
    // record before is used again (shared, not copied) when it is spelt the same.
    if (attribute < m_names.size() && m_names.at(attribute).first == bytes)
        return m_names.at(attribute).second;
    QString name = utf8Text(bytes);
    if (attribute < m_names.size())
        m_names[attribute] = {bytes.toByteArray(), name};
    else if (attribute == m_names.size())
        m_names.append({bytes.toByteArray(), name});
    return name;
}

// Works on the raw bytes of the fields from firstField on. Values of the same name are gathered in
// one attribute even when they stand apart or differ in case: "cn: A", "sn: B", "CN: C" gives cn
// with A and C, then sn with B. The attribute keeps the spelling met first.
QList<ldap::LDAPAttribute> LDIFReaderExtend::toLDAPAttributes(int firstField) const
{
    QList<ldap::LDAPAttribute> attributes;
    // The plain values of the record share one block: the room of their fields is enough.
    qsizetype room = 0;
    for (int i = firstField; i < m_fields.size(); ++i) {
        const QByteArrayView field = bytes(i);
        const qsizetype colon = field.indexOf(':');
        // Base64 values are left out of the sum, as decoding gives each its own array.
        if (colon >= 0 && !field.sliced(colon + 1).startsWith(':'))
            room += field.size() + 1;
    }
    ldap::ByteBlock block(room);
    QByteArrayView lastName;
    qsizetype lastAttribute = -1;
    QVarLengthArray<QByteArrayView, 32> names;  // the names of the attributes as the file spells them
    for (int i = firstField; i < m_fields.size(); ++i) {
        const QByteArrayView field = bytes(i);
        const qsizetype colon = field.indexOf(':');
        if (colon < 0) {
            // Not an attribute of the entry: adding the entry without it would lose part of
            // what the file says, so the record fails (nothing of it is sent).
            m_failedLine = m_fields.at(i).line;
            fail(QStringLiteral("invalid format (line %1): a line without a colon").arg(m_failedLine) + onLine());
        }
        const QByteArrayView after = field.sliced(colon + 1);
        QByteArray value;
        if (after.startsWith(':')) {
            // An empty text after "::" decodes to an empty value, which is still added.
            value = decodeBase64(base64Text(after.sliced(1)));
        } else if (after.startsWith('<')) {
            fail(QStringLiteral("URL values (':<') are not read") + onLine());
        } else {
            // Taken from the raw bytes, so a value such as ":x" after a blank needs none of the
            // care that normalForm() takes.
            const QByteArrayView plain = stripControlCharacters(after);
            value = block.copy(plain.data(), plain.size());
        }
        // Values of one attribute mostly stand together: the name is looked up once for them.
        const QByteArrayView nameBytes = field.first(colon);
        // lastName is a view into m_record, which does not change while attributes are built, so
        // it stays valid from one field to the next.
        if (lastAttribute < 0 || nameBytes != lastName) {
            lastName = nameBytes;
            const bool ascii = isAscii(nameBytes);
            lastAttribute = -1;
            for (qsizetype a = 0; a < attributes.size() && lastAttribute < 0; ++a) {
                // Two ASCII names are equal ignoring case as QString compares them; other
                // letters are compared as QString folds them.
                const QByteArrayView other = names.at(a);
                const bool same = ascii && isAscii(other)
                                      ? other.size() == nameBytes.size()
                                            && qstrnicmp(other.data(), other.size(), nameBytes.data(), nameBytes.size()) == 0
                                      : attributes.at(a).getName().compare(utf8Text(nameBytes), Qt::CaseInsensitive) == 0;
                if (same)
                    lastAttribute = a;
            }
            if (lastAttribute < 0) {
                lastAttribute = attributes.size();
                // The new attribute's index is also its position in the name cache; names grows in
                // step with attributes, so one index serves both.
                attributes.append(ldap::LDAPAttribute(nameOf(lastAttribute, nameBytes)));
                names.append(nameBytes);
            }
        }
        attributes[lastAttribute].addValue(std::move(value));
    }
    return attributes;
}

// Reads groups of an operation line, value lines and a closing "-". For "replace: mail", "mail:
// a", "-" the loop starts at field 2, takes "a" from field 3, stops at field 4 and makes one
// REPLACE of mail with the value a.
QList<ldap::LDAPModification> LDIFReaderExtend::toLDAPModifications() const
{
    QStringList texts;
    texts.reserve(m_fields.size());
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        texts.append(text(i));
    // With a "-" at the very end, every group is closed. A record with nothing after its
    // changetype fails here as well, since its last field is that line.
    if (texts.last() != QLatin1String("-"))
        fail(QStringLiteral("modify record not ends with '-'") + onLine());
    QList<ldap::LDAPModification> mods;
    int i = 2;
    while (i < m_fields.size()) {
        const QString opLine = texts.at(i);
        const qsizetype colon = opLine.indexOf(QLatin1Char(':'));
        if (colon < 0)
            fail(QStringLiteral("malformed opName:attrName field") + onLine());
        // In normal form the line is "replace:mail", so both halves come out without blanks.
        const QString op = opLine.left(colon);
        const QString attribute = opLine.mid(colon + 1);
        ldap::LDAPAttribute values(attribute);
        ++i;
        for (; i < m_fields.size() && !texts.at(i).startsWith(QLatin1Char('-')); ++i) {
            const QString &line = texts.at(i);
            const qsizetype c = line.indexOf(QLatin1Char(':'));
            if (c < 0)
                fail(QStringLiteral("no ':' found in attrName:attrValue field") + onLine());
            // Each value line has to repeat the attribute of its group, in whatever case.
            const QString name = line.left(c);
            if (name.compare(attribute, Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("found attribute name '%1', should be '%2' in attrName:attrValue field in the record starting on line %3 of the file.")
                         .arg(name, attribute)
                         .arg(m_dnLine));
            if (line.mid(c).startsWith(QLatin1String("::")))
                values.addValue(decodeBase64(line.mid(c + 2)));
            else if (line.mid(c).startsWith(QLatin1String(":<")))
                fail(QStringLiteral("URL values (':<') are not read") + onLine());
            else
                values.addValue(plainValue(line.mid(c + 1)).toUtf8());
        }
        ++i;  // the "-" closing the group
        ldap::LDAPModification::Op kind;
        if (op.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0)
            kind = ldap::LDAPModification::ADD;
        else if (op.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
            kind = ldap::LDAPModification::DELETE;
        else if (op.compare(QLatin1String("replace"), Qt::CaseInsensitive) == 0)
            kind = ldap::LDAPModification::REPLACE;
        else if (values.size() > 0)
            fail(QStringLiteral("Not supported modify  request (%1) specified in record starting on line %2 of the file.")
                     .arg(op)
                     .arg(m_dnLine));
        else
            kind = ldap::LDAPModification::ADD;
        // Delete and replace may come without values: in LDAP the one then removes the whole
        // attribute, and the other does so if it exists.
        if (values.size() == 0 && kind == ldap::LDAPModification::ADD)
            fail(QStringLiteral("For '%1', no value specified for atribute '%2'").arg(op, attribute) + onLine());
        mods.append(ldap::LDAPModification(kind, values));
    }
    return mods;
}

// Reads the fields by fixed position: 2 is newrdn, 3 is deleteoldrdn and 4, if there is one, is
// newsuperior.
void LDIFReaderExtend::toModInfo(LDAPMessage &message) const
{
    // A missing field reads as empty text, which fails the prefix tests below instead of running
    // past the list.
    auto field = [&](int i) { return i < m_fields.size() ? text(i) : QString(); };
    const QString newRdn = field(2);
    if (!newRdn.startsWith(QLatin1String("newrdn:"), Qt::CaseInsensitive) || newRdn.size() == 7)
        fail(QStringLiteral("malformed newrdn field in record starting on line %1 of the file.").arg(m_dnLine));
    // Seven is the length of "newrdn:". A second colon there marks Base64, whose text begins at 8.
    message.newRdn = newRdn.mid(7).startsWith(QLatin1Char(':')) ? QString::fromUtf8(decodeBase64(newRdn.mid(8)))
                                                                 : plainValue(newRdn.mid(7));
    const QString deleteOld = field(3);
    if (!deleteOld.startsWith(QLatin1String("deleteoldrdn:"), Qt::CaseInsensitive) || deleteOld.size() == 13)
        fail(QStringLiteral("malformed deleteoldrdn field in record starting on line %1 of the file.").arg(m_dnLine));
    // In range, since the text begins with the 13 characters of the prefix and is not exactly that
    // long.
    const QChar flag = deleteOld.at(13);
    if (flag != QLatin1Char('0') && flag != QLatin1Char('1'))
        fail(QStringLiteral("value for deleteoldrdn field should '0' or '1', found '%1'").arg(flag) + onLine());
    message.deleteOldRdn = flag == QLatin1Char('1');
    if (m_fields.size() > 4) {
        const QString superior = field(4);
        if (!superior.startsWith(QLatin1String("newsuperior:"), Qt::CaseInsensitive))
            fail(QStringLiteral("malformed newsuperior field") + onLine());
        // "newsuperior:" with nothing after it sets an empty string, which differs from a record
        // without the field, where newSuperior stays unset.
        message.newSuperior = superior.mid(12).startsWith(QLatin1Char(':'))
                                  ? QString::fromUtf8(decodeBase64(superior.mid(13)))
                                  : plainValue(superior.mid(12));
    }
}

} // namespace ombrel::export_
