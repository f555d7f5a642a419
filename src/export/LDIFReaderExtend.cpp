#include "LDIFReaderExtend.h"

#include "ldap/LDAPException.h"

#include <QIODevice>
#include <QStringDecoder>

#include <stdexcept>

namespace ombrel::export_ {

namespace {

// The text of a plain value after "name:" (without the blank kept before ":" or "<").
QString plainValue(const QString &afterColon)
{
    return afterColon.startsWith(QLatin1Char(' ')) ? afterColon.mid(1) : afterColon;
}

bool isEmptyLine(const QByteArray &line)
{
    return line.isEmpty();
}

bool isComment(const QByteArray &line)
{
    return line.startsWith('#');
}

bool isContinuation(const QByteArray &line)
{
    return line.startsWith(' ');
}

ldap::LDAPException readerError(const QString &text)
{
    return ldap::LDAPException::withMessage(82, QString::fromLatin1(LDIFReaderExtend::PREFIX) + text);
}

QString stripControlCharacters(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

LDIFReaderExtend::LDIFReaderExtend(QIODevice *in, int version, int bufsize) : m_in(in)
{
    if (version != 1)
        throw std::invalid_argument(
            QStringLiteral("LDIF version: found %1, should be 1").arg(version).toStdString());
    // Skip empty and comment lines, and a version line of version 1.
    std::optional<QByteArray> line;
    while ((line = nextLine())) {
        ++m_lineNumber;
        if (isEmptyLine(*line) || isComment(*line))
            continue;
        if (line->startsWith("version:")) {
            const QByteArray value = line->mid(8).trimmed();
            if (value != "1")
                throw readerError(QStringLiteral("found version: %1, Should be: 1").arg(QString::fromLatin1(value)));
            continue;
        }
        break;
    }
    if (!line)
        throw readerError(QStringLiteral("the LDIF file only contains version line."));
    const int firstLine = m_lineNumber--;
    // Look ahead to the first record's second field: "changetype" or "control" makes a change
    // file. The lines read are handed back, so the first record is read whole later.
    QList<QByteArray> lookAhead{*line};
    qsizetype characters = line->size();
    std::optional<QByteArray> next;
    while ((next = nextLine())) {
        lookAhead.append(*next);
        characters += next->size() + 1;
        if (characters > bufsize && bufsize > 0)
            break;
        if (isContinuation(*next) || isComment(*next))
            continue;
        break;
    }
    for (const QByteArray &l : lookAhead)
        pushBack(l);
    if (!next || isEmptyLine(*next) || isContinuation(*next) || isComment(*next))
        throw readerError(QStringLiteral("the first record only has dn field(line %1 of the file)").arg(firstLine));
    m_requestFile = next->startsWith("changetype") || next->startsWith("control");
}

std::optional<QByteArray> LDIFReaderExtend::nextLine()
{
    if (!m_pushback.empty()) {
        QByteArray line = m_pushback.front();
        m_pushback.pop_front();
        return line;
    }
    if (m_in->atEnd())
        return std::nullopt;
    QByteArray line = m_in->readLine();
    if (line.isEmpty() && m_in->atEnd())
        return std::nullopt;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString LDIFReaderExtend::onLine() const
{
    return QStringLiteral(" in the record starting on line %1 of the file.").arg(m_dnLine);
}

void LDIFReaderExtend::fail(const QString &text) const
{
    throw readerError(text);
}

bool LDIFReaderExtend::readRecordFields()
{
    m_fields.clear();
    m_controls.clear();
    m_recordError.reset();
    m_failedLine = 0;
    std::optional<QByteArray> line;
    while ((line = nextLine())) {
        ++m_lineNumber;
        if (!isEmptyLine(*line) && !isComment(*line))
            break;
    }
    if (!line)
        return false;
    m_dnLine = m_lineNumber;
    if (!line->startsWith("dn:"))
        fail(QStringLiteral("Any record should start with 'dn:'(on line %1 of the file).").arg(m_dnLine));

    QByteArray current = *line;
    int currentLine = m_lineNumber;
    auto takeField = [&] {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(current);
        if (utf8.hasError()) {
            if (!m_recordError)
                m_recordError = QStringLiteral("invalid UTF-8 text on line %1 of the file.").arg(currentLine);
            return;
        }
        if (std::optional<QString> field = trimField(text))
            m_fields.append({*field, currentLine});
    };
    while ((line = nextLine())) {
        ++m_lineNumber;
        if (isEmptyLine(*line))
            break;
        if (isComment(*line))
            continue;
        if (isContinuation(*line)) {
            current.append(line->mid(1));
            continue;
        }
        takeField();
        current = *line;
        currentLine = m_lineNumber;
    }
    takeField();
    if (m_recordError)
        fail(*m_recordError);
    return true;
}

std::optional<QString> LDIFReaderExtend::trimField(const QString &field)
{
    const qsizetype colon = field.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return field;
    QString text = field;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    const QString name = text.left(colon);
    if (name == QLatin1String("control")) {
        readControl(text);
        return std::nullopt;
    }
    QString result = name + QLatin1Char(':');
    qsizetype at = colon + 1;
    if (at < text.size() && (text.at(at) == QLatin1Char(':') || text.at(at) == QLatin1Char('<')))
        result += text.at(at++);
    const bool plain = result.size() == colon + 1;
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    // A plain value that begins with ":" or "<" keeps one blank, so that it is not taken for
    // the Base64 or URL form afterwards.
    if (plain && at < text.size() && (text.at(at) == QLatin1Char(':') || text.at(at) == QLatin1Char('<')))
        result += QLatin1Char(' ');
    result += text.mid(at);
    return result;
}

void LDIFReaderExtend::readControl(const QString &field)
{
    qsizetype at = field.indexOf(QLatin1Char(':')) + 1;
    auto skipBlanks = [&] {
        while (at < field.size() && field.at(at) == QLatin1Char(' '))
            ++at;
    };
    skipBlanks();
    const qsizetype oidStart = at;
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

QByteArray LDIFReaderExtend::decodeBase64(const QString &text) const
{
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        fail(QStringLiteral("invalid Base64 value") + onLine());
    return *result;
}

std::optional<LDAPMessage> LDIFReaderExtend::readMessage()
{
    if (!readRecordFields())
        return std::nullopt;
    LDAPMessage message;
    toRecordProperties(message);
    return message;
}

void LDIFReaderExtend::toRecordProperties(LDAPMessage &message)
{
    const QString first = m_fields.first().text;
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
            || (m_fields.size() > 1 && m_fields.at(1).text.startsWith(QLatin1String("changetype:"), Qt::CaseInsensitive));
        if (changeRecord)
            fail(QStringLiteral("change record in a file of content records (a file holds either content records or "
                                "change records, as its first record decides)")
                 + onLine());
        message.type = LDAPMessage::SEARCH_RESULT;
        message.controls.clear();
        message.entry = ldap::LDAPEntry(dn);
        const ldap::LDAPEntry entry = toLDAPEntry(1);
        message.entry = ldap::LDAPEntry(dn, entry.getAttributeSet());
        return;
    }
    const QString second = m_fields.size() > 1 ? m_fields.at(1).text : QString();
    if (!second.startsWith(QLatin1String("changetype"), Qt::CaseInsensitive))
        fail(QStringLiteral("malformed changetype field in record starting on line %1 of the file).").arg(m_dnLine));
    const QString type = second.mid(11);
    message.dn = dn;
    if (type.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0) {
        message.type = LDAPMessage::ADD_REQUEST;
        message.entry = ldap::LDAPEntry(dn, toLDAPEntry(2).getAttributeSet());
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

ldap::LDAPEntry LDIFReaderExtend::toLDAPEntry(int firstField) const
{
    QList<ldap::LDAPAttribute> attributes;
    for (int i = firstField; i < m_fields.size(); ++i) {
        const QString &field = m_fields.at(i).text;
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            // Not an attribute of the entry: adding the entry without it would lose part of
            // what the file says, so the record fails (nothing of it is sent).
            m_failedLine = m_fields.at(i).line;
            fail(QStringLiteral("invalid format (line %1): a line without a colon").arg(m_failedLine) + onLine());
        }
        const QString name = field.left(colon);
        QByteArray value;
        if (field.mid(colon).startsWith(QLatin1String("::")))
            value = decodeBase64(field.mid(colon + 2));
        else if (field.mid(colon).startsWith(QLatin1String(":<")))
            fail(QStringLiteral("URL values (':<') are not read") + onLine());
        else
            value = stripControlCharacters(field.mid(colon + 1)).toUtf8();
        auto same = std::find_if(attributes.begin(), attributes.end(), [&](const ldap::LDAPAttribute &a) {
            return a.getName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (same == attributes.end())
            attributes.append(ldap::LDAPAttribute(name, QList<QByteArray>{value}));
        else
            same->addValue(value);
    }
    return ldap::LDAPEntry(QString(), attributes);
}

QList<ldap::LDAPModification> LDIFReaderExtend::toLDAPModifications() const
{
    if (m_fields.last().text != QLatin1String("-"))
        fail(QStringLiteral("modify record not ends with '-'") + onLine());
    QList<ldap::LDAPModification> mods;
    int i = 2;
    while (i < m_fields.size()) {
        const QString opLine = m_fields.at(i).text;
        const qsizetype colon = opLine.indexOf(QLatin1Char(':'));
        if (colon < 0)
            fail(QStringLiteral("malformed opName:attrName field") + onLine());
        const QString op = opLine.left(colon);
        const QString attribute = opLine.mid(colon + 1);
        ldap::LDAPAttribute values(attribute);
        ++i;
        for (; i < m_fields.size() && !m_fields.at(i).text.startsWith(QLatin1Char('-')); ++i) {
            const QString &line = m_fields.at(i).text;
            const qsizetype c = line.indexOf(QLatin1Char(':'));
            if (c < 0)
                fail(QStringLiteral("no ':' found in attrName:attrValue field") + onLine());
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
        if (values.size() == 0 && kind == ldap::LDAPModification::ADD)
            fail(QStringLiteral("For '%1', no value specified for atribute '%2'").arg(op, attribute) + onLine());
        mods.append(ldap::LDAPModification(kind, values));
    }
    return mods;
}

void LDIFReaderExtend::toModInfo(LDAPMessage &message) const
{
    auto field = [&](int i) { return i < m_fields.size() ? m_fields.at(i).text : QString(); };
    const QString newRdn = field(2);
    if (!newRdn.startsWith(QLatin1String("newrdn:"), Qt::CaseInsensitive) || newRdn.size() == 7)
        fail(QStringLiteral("malformed newrdn field in record starting on line %1 of the file.").arg(m_dnLine));
    message.newRdn = newRdn.mid(7).startsWith(QLatin1Char(':')) ? QString::fromUtf8(decodeBase64(newRdn.mid(8)))
                                                                 : plainValue(newRdn.mid(7));
    const QString deleteOld = field(3);
    if (!deleteOld.startsWith(QLatin1String("deleteoldrdn:"), Qt::CaseInsensitive) || deleteOld.size() == 13)
        fail(QStringLiteral("malformed deleteoldrdn field in record starting on line %1 of the file.").arg(m_dnLine));
    const QChar flag = deleteOld.at(13);
    if (flag != QLatin1Char('0') && flag != QLatin1Char('1'))
        fail(QStringLiteral("value for deleteoldrdn field should '0' or '1', found '%1'").arg(flag) + onLine());
    message.deleteOldRdn = flag == QLatin1Char('1');
    if (m_fields.size() > 4) {
        const QString superior = field(4);
        if (!superior.startsWith(QLatin1String("newsuperior:"), Qt::CaseInsensitive))
            fail(QStringLiteral("malformed newsuperior field") + onLine());
        message.newSuperior = superior.mid(12).startsWith(QLatin1Char(':'))
                                  ? QString::fromUtf8(decodeBase64(superior.mid(13)))
                                  : plainValue(superior.mid(12));
    }
}

} // namespace ombrel::export_
