#include "asn1/ASN1Diagnostics.h"

#include "asn1/ASN1Exception.h"
#include "util/LogCategories.h"

#include <QMutex>

#include <sys/stat.h>

#include <cstdio>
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

QString cut(const QString &line)
{
    if (line.size() <= ASN1Diagnostics::maxLineLength)
        return line;
    return line.left(ASN1Diagnostics::maxLineLength)
           + QStringLiteral("\u2026 (%1 more characters)").arg(line.size() - ASN1Diagnostics::maxLineLength);
}

// The same line as cut() gives for the whole text.
QString cut(CappedText &line)
{
    const qsizetype size = line.size();
    if (size <= ASN1Diagnostics::maxLineLength)
        return line.take();
    return line.take() + QStringLiteral("\u2026 (%1 more characters)").arg(size - ASN1Diagnostics::maxLineLength);
}

// An open stream that does not lead to /dev/null.
bool leadsSomewhere(FILE *f)
{
    struct stat target{};
    if (fstat(fileno(f), &target) != 0)
        return false;
    struct stat null{};
    if (stat("/dev/null", &null) == 0 && target.st_dev == null.st_dev && target.st_ino == null.st_ino)
        return false;
    return true;
}

void writeCut(ASN1Diagnostics::Stream stream, const QString &line)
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

void write(ASN1Diagnostics::Stream stream, const QString &fullLine)
{
    writeCut(stream, cut(fullLine));
}

void writeCapped(ASN1Diagnostics::Stream stream, const ASN1Diagnostics::CappedLineBuilder &build)
{
    CappedText line(ASN1Diagnostics::maxLineLength);
    build(line);
    writeCut(stream, cut(line));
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

void ASN1Diagnostics::out(const LineBuilder &line)
{
    if (isRead(Stream::Out))
        write(Stream::Out, line());
}

void ASN1Diagnostics::err(const LineBuilder &line)
{
    if (isRead(Stream::Err))
        write(Stream::Err, line());
}

void ASN1Diagnostics::out(const CappedLineBuilder &line)
{
    if (isRead(Stream::Out))
        writeCapped(Stream::Out, line);
}

void ASN1Diagnostics::err(const CappedLineBuilder &line)
{
    if (isRead(Stream::Err))
        writeCapped(Stream::Err, line);
}

bool ASN1Diagnostics::isRead(Stream stream)
{
    {
        QMutexLocker locker(&sinkMutex());
        if (currentSink())
            return true;
    }
    // Without a sink the lines go to the logging category, which the console handler writes
    // to standard output (Out) or standard error (Err).
    const bool enabled = stream == Stream::Out ? util::lcAsn1().isInfoEnabled() : util::lcAsn1().isWarningEnabled();
    return enabled && leadsSomewhere(stream == Stream::Out ? stdout : stderr);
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
