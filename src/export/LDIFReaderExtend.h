#pragma once

#include "export/LDAPMessage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <utility>
#include <optional>

class QIODevice;

namespace ombrel::export_ {

// Reads LDIF (RFC 2849) record by record from a device the caller owns and turns each record
// into an LDAP message: a content record into a search result, a change record into an add,
// delete, modify or modify-DN request. The first record decides whether the file holds content
// or change records; a change record in a file of content records is refused (nothing of it
// is sent). An optional "version: 1" line may stand first. Plain values are UTF-8;
// Base64 values ("::") are taken as bytes; URL values (":<") are refused, nothing is fetched.
//
// Every grammar failure is an LDAPException of result code 82 naming the line of the record's
// "dn:" line (lines counted from 1 over every physical line). A failed record is consumed
// whole (or, when it did not begin with "dn:", its first line), so the next readMessage goes on
// after it. A file that cannot be read half-way fails the same way (the record being read is
// not handed out), and is at its end after that. The file is streamed: only the current record and the piece of the file being
// read (64 KiB) are held. The reader reads the device ahead of the record it hands out, so
// nothing else may read that device meanwhile.
class LDIFReaderExtend
{
public:
    // Reads the start of the file to classify it. Throws LDAPException 82 for a file without
    // records, or whose first record has only its "dn:" line; std::invalid_argument for a
    // version other than 1.
    explicit LDIFReaderExtend(QIODevice *in, int version = 1, int bufsize = 8192);

    // The next record, or nothing at the end of the file.
    std::optional<LDAPMessage> readMessage();
    bool isRequest() const { return m_requestFile; }
    QString getVersion() const { return m_version; }
    void setVersion(int version) { m_version = QString::number(version); }
    void setRequest(bool request) { m_requestFile = request; }
    // Where an error of the reader points to: the line at fault when the error names one (a
    // line without a colon), otherwise the line of the file where the record being read (or
    // the last one read) starts, or the last line read when no record has started yet.
    int errorLine() const { return m_failedLine > 0 ? m_failedLine : m_dnLine > 0 ? m_dnLine : m_lineNumber; }

    // What every error of the reader starts with.
    static constexpr const char *PREFIX = "Invalid LDIF: ";

private:
    // One field of the current record: its physical lines joined (continuations without their
    // first blank), as bytes in m_record.
    struct Field
    {
        qsizetype begin = 0;
        qsizetype size = 0;
        int line = 0;
    };
    // The next physical line without its line end; it stays valid until the next call.
    std::optional<QByteArrayView> nextLine();
    // Reads the next piece of the file into m_buffer, after the part of a line not yet taken.
    void fill();
    void pushBack(const QByteArray &line) { m_pushback.push_back(line); }
    // The fields of the next record, or nothing at the end of the file.
    bool readRecordFields();
    QByteArrayView bytes(qsizetype field) const { return QByteArrayView(m_record).sliced(m_fields.at(field).begin, m_fields.at(field).size); }
    // The field as text in its normal form: "name:" and the form (":" or "<") without the
    // blanks around the value (a plain value that begins with ":" or "<" keeps one blank); a
    // field without a colon as it stands.
    QString text(qsizetype field) const;
    // Whether the field begins with the prefix, letter case ignored as QString compares.
    bool startsWith(qsizetype field, QLatin1StringView prefix) const;
    void readControl(const QString &field);
    void toRecordProperties(LDAPMessage &message);
    QList<ldap::LDAPAttribute> toLDAPAttributes(int firstField) const;
    // The name of the record's attribute at that place, as text.
    QString nameOf(qsizetype attribute, QByteArrayView bytes) const;
    QList<ldap::LDAPModification> toLDAPModifications() const;
    void toModInfo(LDAPMessage &message) const;
    QByteArray decodeBase64(QByteArrayView text) const;
    QByteArray decodeBase64(const QString &text) const { return decodeBase64(QByteArrayView(text.toLatin1())); }
    [[noreturn]] void fail(const QString &text) const;
    QString onLine() const;

    QIODevice *m_in;
    QString m_version = QStringLiteral("1");
    bool m_requestFile = true;
    int m_lineNumber = 0;  // physical lines consumed
    int m_dnLine = 0;
    mutable int m_failedLine = 0;  // the line at fault of the record that failed, when one is
    // What was read of the file and not yet taken as lines, from m_taken on.
    QByteArray m_buffer;
    qsizetype m_taken = 0;
    bool m_atEnd = false;
    std::deque<QByteArray> m_pushback;
    QByteArray m_held;  // the pushed-back line handed out last
    QByteArray m_record;  // the bytes of the current record's fields, end to end
    QList<Field> m_fields;
    ldap::LDAPControls m_controls;
    std::optional<QString> m_recordError;
    // The names of the attributes of the records read so far, place by place.
    mutable QList<std::pair<QByteArray, QString>> m_names;
};

} // namespace ombrel::export_
