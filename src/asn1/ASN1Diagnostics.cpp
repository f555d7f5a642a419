#include "asn1/ASN1Diagnostics.h"

#include "asn1/ASN1Exception.h"
#include "util/LogCategories.h"

#include <QMutex>

#include <stdexcept>
#include <typeinfo>

namespace ombrel::asn1 {

namespace {

QMutex &sinkMutex()
{
    static QMutex mutex;
    return mutex;
}

ASN1Diagnostics::Sink &currentSink()
{
    static ASN1Diagnostics::Sink sink;
    return sink;
}

void write(ASN1Diagnostics::Stream stream, const QString &line)
{
    QMutexLocker locker(&sinkMutex());
    if (currentSink()) {
        currentSink()(stream, line);
        return;
    }
    if (stream == ASN1Diagnostics::Stream::Out)
        qCInfo(util::lcAsn1).noquote() << line;
    else
        qCWarning(util::lcAsn1).noquote() << line;
}

} // namespace

void ASN1Diagnostics::out(const QString &line)
{
    write(Stream::Out, line);
}

void ASN1Diagnostics::err(const QString &line)
{
    write(Stream::Err, line);
}

void ASN1Diagnostics::trace(Stream stream, const std::exception &failure)
{
    QString kind;
    if (dynamic_cast<const ASN1Exception *>(&failure))
        kind = QStringLiteral("ASN1Exception");
    else if (dynamic_cast<const std::invalid_argument *>(&failure))
        kind = QStringLiteral("invalid argument");
    else if (dynamic_cast<const std::out_of_range *>(&failure))
        kind = QStringLiteral("out of range");
    else
        kind = QStringLiteral("error");
    write(stream, kind + QStringLiteral(": ") + QString::fromUtf8(failure.what()));
}

void ASN1Diagnostics::setSink(const Sink &sink)
{
    QMutexLocker locker(&sinkMutex());
    currentSink() = sink;
}

} // namespace ombrel::asn1
