#include "certhelpers/CertUtil.h"

#include "asn1/ASN1Diagnostics.h"
#include "asn1/ASN1OID.h"
#include "asn1/ASN1Util.h"
#include "extensions/BasicConstraints.h"
#include "util/AtomicFileWriter.h"

#include <QDateTime>
#include <QFile>

#include <stdexcept>

using namespace ombrel::asn1;

namespace ombrel::certhelpers {

namespace {

void traceToErr(const std::exception &failure)
{
    ASN1Diagnostics::trace(ASN1Diagnostics::Stream::Err, failure);
}

// A subject name as one file-name component: separators and control characters become "_".
QString fileNameComponent(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    return safe;
}

// Replaces the file whole; false with the system's cause when it cannot.
bool writeAll(const QString &path, const QByteArray &octets, QString *cause)
{
    return util::AtomicFileWriter::write(path, octets, cause);
}

} // namespace

X509Certificate CertUtil::loadX509Certificate(QIODevice &stream)
{
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        throw std::runtime_error(stream.errorString().toStdString());
    const X509Certificate cert = X509Certificate::fromData(stream.readAll());
    stream.close();
    return cert;
}

X509Certificate CertUtil::loadX509Certificate(const QFileInfo &file)
{
    return loadX509Certificate(file.filePath());
}

X509Certificate CertUtil::loadX509Certificate(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((fileName + QStringLiteral(": ") + file.errorString()).toStdString());
    return loadX509Certificate(static_cast<QIODevice &>(file));
}

X509Certificate CertUtil::loadX509Certificate(const QByteArray &octets)
{
    return X509Certificate::fromData(octets);
}

ASN1ObjectPtr CertUtil::decodeExtension(const QByteArray &extensionValue)
{
    if (extensionValue.isNull())
        return nullptr;
    try {
        const ASN1ObjectPtr outer = ASN1Util::derCoder().decode(extensionValue);
        if (!outer->isASN1Type(ASN1Type::OCTET_STRING))
            return nullptr;
        const QVariant octets = outer->getValue();
        if (octets.metaType() != QMetaType::fromType<QByteArray>())
            throw std::invalid_argument("the extension's OCTET STRING holds no value");
        return ASN1Util::derCoder().decode(octets.toByteArray());
    } catch (const std::exception &e) {
        traceToErr(e);
        return nullptr;
    }
}

std::optional<extensions::AuthorityKeyIdentifier> CertUtil::getAuthorityKeyIdentifier(const X509Certificate &cert)
{
    const ASN1ObjectPtr inner = decodeExtension(cert.getExtensionValue(ASN1OID::authorityKeyIdentifier));
    if (!inner)
        return std::nullopt;
    extensions::AuthorityKeyIdentifier decoder;
    try {
        decoder.init(inner);
    } catch (const std::exception &e) {
        traceToErr(e);
    }
    return decoder;
}

QByteArray CertUtil::getIssuerKeyId(const X509Certificate &cert)
{
    const auto decoder = getAuthorityKeyIdentifier(cert);
    return decoder ? decoder->getKeyId() : QByteArray();
}

std::optional<BigInteger> CertUtil::getIssuerSerialNumber(const X509Certificate &cert)
{
    const auto decoder = getAuthorityKeyIdentifier(cert);
    return decoder ? decoder->getSerialNumber() : std::nullopt;
}

int CertUtil::getPathLenConstraint(const X509Certificate &cert)
{
    const QByteArray extension = cert.getExtensionValue(ASN1OID::basicConstraints);
    if (extension.isNull())
        return -1;
    extensions::BasicConstraints decoder;
    try {
        // The outer value is not checked for OCTET STRING: its value is decoded directly.
        const QVariant octets = ASN1Util::derCoder().decode(extension)->getValue();
        if (octets.metaType() != QMetaType::fromType<QByteArray>())
            throw std::invalid_argument("the extension holds no octets");
        decoder.init(ASN1Util::derCoder().decode(octets.toByteArray()));
    } catch (const std::exception &e) {
        traceToErr(e);
    }
    return decoder.pathLenConstraint;
}

QByteArray CertUtil::getSubjectKeyId(const X509Certificate &cert)
{
    const auto decoder = getSubjectKeyIdentifier(cert);
    return decoder ? decoder->getKeyId() : QByteArray();
}

std::optional<extensions::SubjectKeyIdentifier> CertUtil::getSubjectKeyIdentifier(const X509Certificate &cert)
{
    const ASN1ObjectPtr inner = decodeExtension(cert.getExtensionValue(ASN1OID::subjectKeyIdentifier));
    if (!inner)
        return std::nullopt;
    extensions::SubjectKeyIdentifier decoder;
    try {
        decoder.init(inner);
    } catch (const std::exception &e) {
        traceToErr(e);
        if (decoder.getKeyId().isNull())
            return std::nullopt;
    }
    return decoder;
}

void CertUtil::saveCertToDisk(const QByteArray &der, const QString &directory)
{
    const X509Certificate cert = X509Certificate::fromData(der);
    const QString millis = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString fileName = (directory.isNull() ? QStringLiteral("null") : directory) + QLatin1Char('/')
                             + fileNameComponent(cert.getSubjectX500Principal()) + QLatin1Char('_')
                             + millis + QStringLiteral(".der");
    QString cause;
    if (writeAll(fileName, der, &cause))
        return;
    const QString fallback = millis + QStringLiteral(".der");
    ASN1Diagnostics::out(QStringLiteral("Could not open ") + fileName
                         + QStringLiteral(" for saving cert, now use ") + fallback);
    if (!writeAll(fallback, der, &cause))
        throw std::runtime_error((fallback + QStringLiteral(": ") + cause).toStdString());
}

} // namespace ombrel::certhelpers
