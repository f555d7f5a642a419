#include "AtomicFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::util {

namespace {

QString systemCause(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

AtomicFileWriter::Failure::Failure(const QString &path, const QString &cause)
    : OmbrelException(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), cause)),
      m_path(path), m_cause(cause)
{
}

void AtomicFileWriter::throwFailure() const
{
    throw Failure(m_path, m_error);
}

bool AtomicFileWriter::write(const QString &path, const QByteArray &bytes, QString *error, const Options &options)
{
    AtomicFileWriter writer(path, options);
    if (writer.open() && writer.append(bytes) && writer.commit())
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

bool AtomicFileWriter::write(const QString &path, const QByteArray &bytes, QString *error)
{
    return write(path, bytes, error, Options());
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path) {}

AtomicFileWriter::AtomicFileWriter(const QString &path, const Options &options) : m_path(path), m_options(options) {}

AtomicFileWriter::~AtomicFileWriter()
{
    cancel();
}

bool AtomicFileWriter::fail(const QString &cause)
{
    m_error = cause;
    cancel();
    return false;
}

bool AtomicFileWriter::failFromFile()
{
    const int code = errno;
    QString cause = m_file ? m_file->errorString() : QString();
    // Qt leaves "Unknown error" (or nothing) where the system said more.
    if ((cause.isEmpty() || cause == QLatin1String("Unknown error")) && code != 0)
        cause = systemCause(code);
    if (cause.isEmpty())
        cause = QStringLiteral("the file could not be written");
    return fail(cause);
}

bool AtomicFileWriter::open()
{
    cancel();
    m_error.clear();
    if (m_options.createFolders && !createFolders())
        return false;
    m_file = std::make_unique<QSaveFile>(m_path);
    // Unbuffered: every write reaches the system at once, so a full disk shows on the write
    // that meets it, not on some later flush.
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failFromFile();
    if (m_options.ownerOnly)
        m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    else if (m_options.permissions)
        m_file->setPermissions(*m_options.permissions);
    return true;
}

bool AtomicFileWriter::append(const QByteArray &bytes)
{
    if (!m_file)
        return m_error.isEmpty() ? fail(QStringLiteral("the file is not open")) : false;
    errno = 0;
    if (m_file->write(bytes) != bytes.size())
        return failFromFile();
    return true;
}

QIODevice *AtomicFileWriter::device() const
{
    return m_file.get();
}

bool AtomicFileWriter::commit()
{
    if (!m_file)
        return m_error.isEmpty() ? fail(QStringLiteral("the file is not open")) : false;
    // QSaveFile::commit() alone does not report a failed last flush (a full disk leaves an
    // empty file behind a "successful" save): flush and sync first, and check both.
    errno = 0;
    if (m_file->error() != QFileDevice::NoError || !m_file->flush())
        return failFromFile();
    if (::fsync(m_file->handle()) != 0)
        return fail(systemCause(errno));
    if (m_options.beforeReplace)
        m_options.beforeReplace();
    errno = 0;
    if (!m_file->commit())
        return failFromFile();
    m_file.reset();
    m_createdFolders.clear();  // they hold the file now
    return true;
}

bool AtomicFileWriter::createFolders()
{
    QStringList missing;
    for (QFileInfo folder(QFileInfo(m_path).absolutePath()); !folder.exists();
         folder = QFileInfo(folder.absolutePath())) {
        if (folder.isRoot())
            break;
        missing.append(folder.absoluteFilePath());
    }
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        errno = 0;
        if (::mkdir(QFile::encodeName(*it).constData(), 0777) != 0 && errno != EEXIST) {
            const int code = errno;
            removeCreatedFolders();
            return fail(QStringLiteral("the folder %1 cannot be created: %2").arg(*it, systemCause(code)));
        }
        m_createdFolders.prepend(*it);
    }
    return true;
}

void AtomicFileWriter::removeCreatedFolders()
{
    // Only folders this writer made, and only while they are empty.
    for (const QString &folder : std::as_const(m_createdFolders))
        ::rmdir(QFile::encodeName(folder).constData());
    m_createdFolders.clear();
}

void AtomicFileWriter::cancel()
{
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();  // an uncommitted QSaveFile removes its temporary
    }
    removeCreatedFolders();
}

QStringList AtomicFileWriter::removeStaleTemporaries(const QString &folder, const QStringList &names,
                                                     std::chrono::seconds minimumAge)
{
    QStringList removed;
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    const QDir dir(folder);
    for (const QString &name : names) {
        // QSaveFile's temporary names: the target's name, a dot and six letters or digits.
        const QRegularExpression temporary(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(name) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
        const QFileInfoList candidates = dir.entryInfoList({name + QStringLiteral(".??????")},
                                                           QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &info : candidates) {
            if (!temporary.match(info.fileName()).hasMatch() || info.lastModified().toUTC() > limit)
                continue;
            if (QFile::remove(info.absoluteFilePath()))
                removed.append(info.absoluteFilePath());
        }
    }
    return removed;
}

} // namespace ombrel::util
