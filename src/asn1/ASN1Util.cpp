/*
 * Turns octets or files into ASN.1 values and values back into DER or PEM files. Both readers end
 * in decodeBase64OrDER, which tries Base64 before raw DER; fromFile first cuts out a PEM block if
 * there is one. The savers that take an object start from toByteArrayDER, which prefers the
 * encoding cached in the object, and all savers end in saveFile.
 */
#include "asn1/ASN1Util.h"

#include "certhelpers/QorvBase64.h"
#include "util/AtomicFileWriter.h"

#include <QFile>

#include <stdexcept>

namespace ombrel::asn1 {

namespace {

const QByteArray beginPrefix("-----BEGIN");
const QByteArray endPrefix("-----END");

[[noreturn]] void ioFailure(const QFile &file)
{
    throw std::runtime_error((file.fileName() + QStringLiteral(": ") + file.errorString()).toStdString());
}

// Replaces the file whole; a failure names it and gives the system's cause.
void saveFile(const QString &path, const QByteArray &bytes)
{
    QString cause;
    if (!util::AtomicFileWriter::write(path, bytes, &cause))
        throw std::runtime_error((path + QStringLiteral(": ") + cause).toStdString());
}

ASN1ObjectPtr decodeBase64OrDER(const QByteArray &octets)
{
    // A null result means the octets are not Base64, and they are then taken as DER.
    const QByteArray decoded = certhelpers::QorvBase64::decode(octets);
    return ASN1Util::derCoder().decode(decoded.isNull() ? octets : decoded);
}

// Lines as a text reader gives them: split at LF, CR LF or CR, terminators dropped.
QList<QByteArray> linesOf(const QByteArray &content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = content.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = content.at(i);
        if (c != '\n' && c != '\r')
            continue;
        lines.append(content.mid(start, i - start));
        // CR LF counts as one break: "a\r\nb" gives "a" and "b", with no empty line between.
        if (c == '\r' && i + 1 < n && content.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a terminator still counts, while a terminator at the very end adds no
    // empty line.
    if (start < n)
        lines.append(content.mid(start));
    return lines;
}

} // namespace

const DERCoder &ASN1Util::derCoder()
{
    static const DERCoder coder;
    return coder;
}

ASN1ObjectPtr ASN1Util::fromByteArray(const QByteArray &octets)
{
    if (octets.isEmpty())
        return nullptr;
    return decodeBase64OrDER(octets);
}

ASN1ObjectPtr ASN1Util::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ioFailure(file);
    const QByteArray content = file.readAll();
    // readAll() returns what it got before a failure, so only the error state tells a short read
    // from a whole file.
    if (file.error() != QFileDevice::NoError)
        ioFailure(file);
    file.close();

    const QList<QByteArray> lines = linesOf(content);
    qsizetype begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(beginPrefix)) {
            begin = i;
            break;
        }
    }
    // Lines before the first BEGIN line are ignored, and reading stops at the first END line, so
    // further blocks in the file are not read. The body lines are joined without breaks.
    if (begin >= 0) {
        QByteArray body;
        bool ended = false;
        for (qsizetype i = begin + 1; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(endPrefix)) {
                ended = true;
                break;
            }
            body += lines.at(i);
        }
        if (!ended || body.isEmpty())
            return nullptr;
        return decodeBase64OrDER(body);
    }
    if (content.isEmpty())
        return nullptr;
    return decodeBase64OrDER(content);
}

void ASN1Util::saveDER(ASN1Object &object, const QString &path)
{
    saveFile(path, toByteArrayDER(object));
}

void ASN1Util::savePEM(ASN1Object &object, const QString &path, const QString &label)
{
    savePEM(certhelpers::QorvBase64::encode(toByteArrayDER(object)), path, label);
}

void ASN1Util::savePEM(const QByteArray &base64, const QString &path, const QString &label)
{
    const QByteArray labelText = label.isNull() ? QByteArray("null") : label.toUtf8();
    QByteArray text = "-----BEGIN " + labelText + "-----\n";
    // mid() stops at the end of the data: 100 characters give a line of 64 and one of 36.
    for (qsizetype i = 0; i < base64.size(); i += 64)
        text += base64.mid(i, 64) + '\n';
    text += "-----END " + labelText + "-----\n";
    saveFile(path, text);
}

QByteArray ASN1Util::toByteArrayDER(ASN1Object &object)
{
    QByteArray der = object.getByteArray();
    // Null, not empty, marks an object without a cached encoding.
    if (der.isNull()) {
        der = derCoder().encode(object);
        object.setByteArray(der);
    }
    return der;
}

QByteArray ASN1Util::toByteArrayPEM(ASN1Object &object)
{
    return certhelpers::QorvBase64::encode(toByteArrayDER(object));
}

} // namespace ombrel::asn1
