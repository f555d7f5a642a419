#include "SettingsFile.h"

#include "util/AtomicFileWriter.h"
#include "util/SettingsFormatException.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrel::singletons {

using util::SettingsFormatException;

namespace {

QString headerText(const QByteArray &bytes)
{
    QByteArray head = bytes.left(4);
    head.append(QByteArray(4 - head.size(), '\0'));
    const auto u = [&](int i) { return static_cast<unsigned char>(head.at(i)); };
    return QString::asprintf("invalid stream header: %04X%04X", (u(0) << 8) | u(1), (u(2) << 8) | u(3));
}

} // namespace

QJsonObject SettingsFile::read(const QString &path, const QString &recordType)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFormatException(QStringLiteral("%1 cannot be opened: %2").arg(name, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SettingsFormatException(QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()));
    if (bytes.isEmpty())
        throw SettingsFormatException(QStringLiteral("%1 is empty.").arg(name));

    if (bytes.startsWith(QByteArray("\xAC\xED", 2))) {
        throw SettingsFormatException(
            QStringLiteral("%1: %2 (a file in the earlier release's object-serialisation form, which this "
                           "program does not read).").arg(name, headerText(bytes)));
    }
    if (!bytes.trimmed().startsWith('{'))
        throw SettingsFormatException(QStringLiteral("%1: %2").arg(name, headerText(bytes)));

    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        throw SettingsFormatException(QStringLiteral("%1 is damaged or incomplete (%2 at byte %3).")
                                          .arg(name, parseError.errorString())
                                          .arg(parseError.offset));
    }
    const QJsonObject root = doc.object();
    const QJsonValue type = root.value(QStringLiteral("recordType"));
    if (type.toString() != recordType) {
        throw SettingsFormatException(QStringLiteral("%1 does not hold %2 but %3.")
                                          .arg(name, recordType,
                                               type.isString() ? type.toString() : QStringLiteral("an unknown record")));
    }
    const QJsonValue version = root.value(QStringLiteral("formatVersion"));
    if (!version.isDouble() || version.toDouble() != double(version.toInt()) || version.toInt() < 1)
        throw SettingsFormatException(QStringLiteral("%1 has no valid format version.").arg(name));
    if (version.toInt() > formatVersion) {
        throw SettingsFormatException(QStringLiteral("%1 was written by a newer version of the program "
                                                     "(format version %2).").arg(name).arg(version.toInt()));
    }
    return root;
}

bool SettingsFile::ensurePrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return ::chmod(native.constData(), 0700) == 0;
}

bool SettingsFile::write(const QString &path, const QString &recordType, const QJsonObject &record,
                         const QString &backupPath, QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    };
    if (!ensurePrivateFolder(QFileInfo(path).absolutePath()))
        return failed(QStringLiteral("the folder %1 cannot be created").arg(QFileInfo(path).absolutePath()));

    QJsonObject root = record;
    root.insert(QStringLiteral("recordType"), recordType);
    root.insert(QStringLiteral("formatVersion"), formatVersion);

    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    util::AtomicFileWriter::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!backupPath.isEmpty()) {
        options.beforeReplace = [&path, &backupPath] {
            if (!QFileInfo::exists(path))
                return;
            // Keep the current generation as the backup; the temporary name is ours alone.
            const QString temp = backupPath + QStringLiteral(".new");
            QFile::remove(temp);
            const bool kept = ::link(QFile::encodeName(path).constData(), QFile::encodeName(temp).constData()) == 0
                              || QFile::copy(path, temp);
            if (kept) {
                ::chmod(QFile::encodeName(temp).constData(), 0600);
                std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(backupPath).constData());
            }
        };
    }
    QString why;
    if (!util::AtomicFileWriter::write(path, bytes, &why, options))
        return failed(why);
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return true;
}

QString SettingsFile::moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace ombrel::singletons
