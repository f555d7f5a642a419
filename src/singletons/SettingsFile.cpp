#include "SettingsFile.h"

#include "messagebox/Messages.h"
#include "util/AtomicFileWriter.h"
#include "util/LogCategories.h"
#include "util/SettingsFormatException.h"
#include "util/UiThread.h"
#include "util/encrypter/EncryptDecrypt.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonParseError>
#include <QLockFile>
#include <QSysInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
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

// How long a write waits for another instance's write of the same file (tests shorten it).
constexpr int settingsLockDefaultWaitMs = 30000;
std::atomic<int> settingsLockWaitMs{settingsLockDefaultWaitMs};
// How often a waiting write tries the lock again (on the UI thread, while its events go on).
constexpr int settingsLockRetryMs = 25;
// How long a lock file that names no process may be one whose maker is between making it and
// filling it in: for that moment it is left alone.
constexpr qint64 settingsLockFillingMs = 1000;

// Removes a lock file that no running instance holds and that names no process: empty (an
// instance killed between making and filling it) or not a lock's contents. True when it was
// removed (or had gone), so that the lock is tried again at once.
//
// A lock file that names a process is QLockFile's to judge: with staleness by age switched
// off, it is taken over when that process is gone and waited for while it runs. For a file
// that names none, the advisory lock (flock) that every holder keeps on its lock file tells:
// when it can be had, nobody holds the file. The removal is done under "<lock>.rmlock", the
// name QLockFile's own removals use, holding that advisory lock, and only when the name still
// stands for the file examined.
bool removeAbandonedLock(QLockFile &lock, const QString &path)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application))
        return false;
    QLockFile remover(path + QStringLiteral(".rmlock"));
    if (!remover.tryLock(0))
        return false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;  // held: its maker runs and is about to fill it in
    struct stat opened{};
    struct stat named{};
    if (::fstat(fd, &opened) != 0 || ::stat(native.constData(), &named) != 0 || opened.st_ino != named.st_ino
        || opened.st_dev != named.st_dev)
        return false;
    const qint64 age = QDateTime::currentMSecsSinceEpoch()
                       - (qint64(opened.st_mtim.tv_sec) * 1000 + opened.st_mtim.tv_nsec / 1000000);
    if (age >= 0 && age < settingsLockFillingMs)
        return false;
    if (lock.getLockInfo(&pid, &host, &application))
        return false;  // filled in meanwhile
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

// Takes the lock of a settings file, waiting at most the bound for another instance's write.
// A lock of a running instance is never taken over, however long it is held; one that no
// running instance holds is taken over at once (see removeAbandonedLock). On the UI thread the
// wait never freezes the window: the lock is tried again every few milliseconds while the
// thread's events (painting, timers, input) go on. False when the lock was not taken;
// lock.error() tells why.
bool takeSettingsLock(QLockFile &lock, const QString &path)
{
    // By age alone a lock says nothing: a live instance's write may take longer than any
    // stale time, and a lock left by a dead one needs no time to be known as such.
    lock.setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        if (waited.elapsed() >= settingsLockWaitMs.load())
            return false;
        if (removeAbandonedLock(lock, path))
            continue;
        if (util::isUiThread()) {
            QEventLoop pause;
            QTimer::singleShot(settingsLockRetryMs, &pause, &QEventLoop::quit);
            pause.exec();
        } else {
            QThread::msleep(settingsLockRetryMs);
        }
    }
    return true;
}

// Why a write found its lock held. A lock made on another machine (a home folder shared over
// the network) cannot be judged from here: whether its process still runs is known only on
// that host, and the lock is never taken over by age. Left by a machine that stopped while
// saving, it would hold every save for good, so the reason names the host and the lock file
// and says how the user frees it.
QString heldLockReason(const QLockFile &lock, const QString &lockPath)
{
    qint64 pid = 0;
    QString host;
    QString application;
    const QString path = QFileInfo(lockPath).absoluteFilePath();
    if (lock.getLockInfo(&pid, &host, &application) && !host.isEmpty() && host != QSysInfo::machineHostName()) {
        return QStringLiteral("the lock file %1 was made by the program on the host \"%2\" (process %3), which "
                              "cannot be checked from this machine. If the program no longer runs on %2 (it "
                              "may have stopped while saving), remove %1 and save again.")
            .arg(path, host)
            .arg(pid);
    }
    return QStringLiteral("another running instance of the program holds %1").arg(QFileInfo(lockPath).fileName());
}

// The order of this process's writes of each file. A write that waited for the lock while
// a later write of the same file (started by an event that the waiting UI thread handled, or
// by another thread) landed has nothing left to say: the later state is on disk.
struct SettingsWriteOrder
{
    QMutex mutex;
    QHash<QString, quint64> issued;
    QHash<QString, quint64> landed;
};

SettingsWriteOrder &settingsWriteOrder()
{
    // Never destroyed: the store's last writes run while the process ends.
    static SettingsWriteOrder *order = new SettingsWriteOrder;
    return *order;
}

quint64 issueSettingsWrite(const QString &path)
{
    SettingsWriteOrder &order = settingsWriteOrder();
    QMutexLocker lock(&order.mutex);
    return ++order.issued[path];
}

bool laterSettingsWriteLanded(const QString &path, quint64 ticket)
{
    SettingsWriteOrder &order = settingsWriteOrder();
    QMutexLocker lock(&order.mutex);
    return order.landed.value(path) > ticket;
}

void settingsWriteLanded(const QString &path, quint64 ticket)
{
    SettingsWriteOrder &order = settingsWriteOrder();
    QMutexLocker lock(&order.mutex);
    quint64 &landed = order.landed[path];
    landed = qMax(landed, ticket);
}

// A value as compared by the merge: stored passwords by the text they protect (each write
// protects them again with a new random nonce).
QJsonValue settingsComparable(const QJsonValue &value)
{
    using util::encrypter::EncryptDecrypt;
    if (value.isString()) {
        const QString text = value.toString();
        if (!EncryptDecrypt::isProtected(text))
            return value;
        try {
            return QJsonValue(QString(QLatin1Char('\x01')) + EncryptDecrypt::decryptPassword(text));
        } catch (const std::exception &) {
            return value;
        }
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(settingsComparable(v));
        return out;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            out.insert(it.key(), settingsComparable(it.value()));
        return out;
    }
    return value;
}

bool settingsSame(const QJsonValue &a, const QJsonValue &b)
{
    return a == b || settingsComparable(a) == settingsComparable(b);
}

// The name field of a list of named records ("connectionName"), or empty when the list is
// not one (an empty or absent list fits any).
std::optional<QString> settingsRecordNameField(const QJsonValue &value, const QStringList &fields)
{
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray list = value.toArray();
    if (list.isEmpty())
        return QString();
    for (const QString &field : fields) {
        bool all = true;
        for (const QJsonValue &v : list) {
            if (!v.isObject() || !v.toObject().value(field).isString()) {
                all = false;
                break;
            }
        }
        if (all)
            return field;
    }
    return std::nullopt;
}

// The recent lists of the settings (remembered filters, file names, search bases, returning
// attributes, host names): texts, newest first, without repeats, cut to a length where they
// are written. They are told apart by their key; the reserved "variable_N_list" names count
// only inside a connection's record, since the top level of a record uses them otherwise.
//
// The statement history ("sqlHistoryList") is a log rather than a recent list: entries are
// only put in front and the oldest cut, and one statement run twice in a minute is two
// equal entries, both kept.
struct RecentList
{
    enum Kind { Texts, Log };
    QLatin1StringView key;
    qsizetype cap;
    bool topLevel;
    Kind kind = Texts;
};

constexpr qsizetype recentCap = 5;  // ConnectionPreferences::maxRecent

constexpr RecentList recentLists[] = {
    {QLatin1StringView("hostNames"), 10, true},  // ReadWriteFileSingleton::maxHostNames
    {QLatin1StringView("filter"), recentCap, false},
    {QLatin1StringView("rawFilter"), recentCap, false},
    {QLatin1StringView("csvFileName"), recentCap, false},
    {QLatin1StringView("searchBase"), recentCap, false},
    {QLatin1StringView("returningAttributes"), recentCap, false},
    {QLatin1StringView("excelFileName"), recentCap, false},
    {QLatin1StringView("ldifFileName"), recentCap, false},
    {QLatin1StringView("ldifImportFileName"), recentCap, false},
    {QLatin1StringView("variable_1_list"), recentCap, false},
    {QLatin1StringView("variable_2_list"), recentCap, false},
    {QLatin1StringView("variable_3_list"), recentCap, false},
    {QLatin1StringView("variable_4_list"), recentCap, false},
    {QLatin1StringView("variable_5_list"), recentCap, false},
    // The PDF export filters: the recent ones and "(objectclass=*)" behind them.
    {QLatin1StringView("variable_6_list"), recentCap + 1, false},
    {QLatin1StringView("sqlHistoryList"), 50, true, RecentList::Log},  // StatementHistory::maxEntries
};

const RecentList *recentListOf(const QString &key, bool topLevel)
{
    for (const RecentList &list : recentLists) {
        if (list.topLevel == topLevel && key == list.key)
            return &list;
    }
    return nullptr;
}

// A list of texts, or nothing (absent, null or empty).
bool settingsTextList(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray())
        return false;
    for (const QJsonValue &v : value.toArray()) {
        if (!v.isString())
            return false;
    }
    return true;
}

QStringList settingsTexts(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray()) {
        if (!out.contains(v.toString()))
            out.append(v.toString());
    }
    return out;
}

// What one side put in front of its recent list since `base`: a list that is only ever
// changed by moving a value to the front (a new one or one used again) and cutting the end
// is those values followed by base's others in base's order, so the front part ends where
// the rest keeps base's order.
QStringList settingsRecentFront(const QStringList &base, const QStringList &side)
{
    qsizetype start = side.size();
    qsizetype next = base.size();
    while (start > 0) {
        const qsizetype at = base.indexOf(side.at(start - 1));
        if (at < 0 || at >= next)
            break;
        next = at;
        --start;
    }
    return side.mid(0, start);
}

// Both sides' changes of one recent list: the values each side put in front (this
// instance's first, being the newer), then the others in base's order except those that
// either side dropped, without repeats, cut to the list's length.
QJsonArray settingsMergeRecent(const QJsonValue &base, const QJsonValue &mine, const QJsonValue &disk, qsizetype cap)
{
    const QStringList b = settingsTexts(base);
    const QStringList m = settingsTexts(mine);
    const QStringList d = settingsTexts(disk);
    QStringList out = settingsRecentFront(b, m);
    for (const QString &value : settingsRecentFront(b, d)) {
        if (!out.contains(value))
            out.append(value);
    }
    for (const QString &value : b) {
        if (!out.contains(value) && m.contains(value) && d.contains(value))
            out.append(value);
    }
    out = out.mid(0, cap);
    return QJsonArray::fromStringList(out);
}

// The entries one side of a log put in front of `base`: that side is those entries
// followed by the start of base (all of it, or what the cut left).
qsizetype settingsLogKept(const QJsonArray &base, const QJsonArray &side)
{
    for (qsizetype kept = std::min(base.size(), side.size()); kept > 0; --kept) {
        bool same = true;
        for (qsizetype i = 0; i < kept && same; ++i)
            same = side.at(side.size() - kept + i) == base.at(i);
        if (same)
            return kept;
    }
    return 0;
}

// Both sides' new entries of a log, this instance's first, then the start of base that both
// still hold, cut to the log's length. An entry new on both sides (a side that read the
// file again without a base) is kept once.
QJsonArray settingsMergeLog(const QJsonValue &base, const QJsonValue &mine, const QJsonValue &disk, qsizetype cap)
{
    const QJsonArray b = base.toArray();
    const QJsonArray m = mine.toArray();
    const QJsonArray d = disk.toArray();
    const qsizetype keptHere = settingsLogKept(b, m);
    const qsizetype keptThere = settingsLogKept(b, d);
    QJsonArray out;
    QList<QJsonValue> newHere;
    for (qsizetype i = 0; i < m.size() - keptHere; ++i) {
        out.append(m.at(i));
        newHere.append(m.at(i));
    }
    for (qsizetype i = 0; i < d.size() - keptThere; ++i) {
        if (!newHere.removeOne(d.at(i)))
            out.append(d.at(i));
    }
    for (qsizetype i = 0; i < std::min(keptHere, keptThere); ++i)
        out.append(b.at(i));
    while (out.size() > cap)
        out.removeLast();
    return out;
}

// What a merge goes by: the fields that name the records of a list, and when two names are one.
struct SettingsMergeRules
{
    const QStringList &fields;
    const SettingsFile::SameRecordName &sameName;
};

QJsonValue settingsMergeValue(const QJsonValue &base, const QJsonValue &mine, const QJsonValue &disk,
                              const SettingsMergeRules &rules, const RecentList *recent = nullptr);

QJsonObject settingsMergeObject(const QJsonObject &base, const QJsonObject &mine, const QJsonObject &disk,
                                const SettingsMergeRules &rules, bool topLevel = false)
{
    QStringList keys = mine.keys();
    for (const QString &k : disk.keys() + base.keys()) {
        if (!keys.contains(k))
            keys.append(k);
    }
    QJsonObject out;
    for (const QString &k : std::as_const(keys)) {
        const QJsonValue merged =
            settingsMergeValue(base.value(k), mine.value(k), disk.value(k), rules, recentListOf(k, topLevel));
        if (!merged.isUndefined())
            out.insert(k, merged);
    }
    return out;
}

QJsonArray settingsMergeNamed(const QJsonValue &base, const QJsonValue &mine, const QJsonValue &disk,
                              const QString &field, const SettingsMergeRules &rules)
{
    const auto byName = [&field](const QJsonValue &list, QStringList *order) {
        QHash<QString, QJsonValue> map;
        for (const QJsonValue &v : list.toArray()) {
            const QString name = v.toObject().value(field).toString();
            if (map.contains(name))
                continue;
            map.insert(name, v);
            if (order)
                order->append(name);
        }
        return map;
    };
    QStringList order;
    const auto b = byName(base, nullptr);
    auto m = byName(mine, &order);
    QStringList diskOrder;
    auto d = byName(disk, &diskOrder);
    // A record that one side renamed to a name that is one with the old (a change of letter
    // case) is still that record: it is kept under its old name here, so that the other side's
    // change of it, or its being left alone there, merges into it instead of standing beside
    // it as a second record of one name.
    const auto keepRenamedAsBefore = [&](QHash<QString, QJsonValue> &side, QStringList &sideOrder) {
        if (!rules.sameName)
            return;
        for (QString &name : sideOrder) {
            if (b.contains(name))
                continue;
            for (auto old = b.cbegin(); old != b.cend(); ++old) {
                if (!side.contains(old.key()) && rules.sameName(old.key(), name)) {
                    side.insert(old.key(), side.take(name));
                    name = old.key();
                    break;
                }
            }
        }
    };
    keepRenamedAsBefore(m, order);
    keepRenamedAsBefore(d, diskOrder);
    // A record that both sides added since base, under two names that are one (two saves of one
    // task at once, in two letter cases): this side's save replaced the other's.
    const auto addedHereAlike = [&](const QString &name) {
        if (!rules.sameName || b.contains(name))
            return false;
        return std::any_of(order.cbegin(), order.cend(), [&](const QString &here) {
            return !b.contains(here) && !d.contains(here) && rules.sameName(here, name);
        });
    };
    for (const QString &name : std::as_const(diskOrder)) {
        if (!order.contains(name) && !addedHereAlike(name))
            order.append(name);
    }
    QJsonArray out;
    for (const QString &name : std::as_const(order)) {
        const QJsonValue merged = settingsMergeValue(b.value(name, QJsonValue(QJsonValue::Undefined)),
                                                     m.value(name, QJsonValue(QJsonValue::Undefined)),
                                                     d.value(name, QJsonValue(QJsonValue::Undefined)), rules);
        if (!merged.isUndefined())
            out.append(merged);
    }
    return out;
}

QJsonValue settingsMergeValue(const QJsonValue &base, const QJsonValue &mine, const QJsonValue &disk,
                              const SettingsMergeRules &rules, const RecentList *recent)
{
    if (settingsSame(mine, base))
        return disk;  // unchanged here: what is on disk (also when another instance removed it)
    if (settingsSame(disk, base))
        return mine;  // changed here only
    // Changed on both sides.
    if (recent && recent->kind == RecentList::Log && mine.isArray() && disk.isArray())
        return settingsMergeLog(base, mine, disk, recent->cap);
    if (recent && recent->kind == RecentList::Texts && mine.isArray() && disk.isArray() && settingsTextList(base)
        && settingsTextList(mine) && settingsTextList(disk))
        return settingsMergeRecent(base, mine, disk, recent->cap);
    if (mine.isObject() && disk.isObject())
        return settingsMergeObject(base.toObject(), mine.toObject(), disk.toObject(), rules);
    if (mine.isArray() && disk.isArray()) {
        const auto field = settingsRecordNameField(mine, rules.fields);
        const auto diskField = settingsRecordNameField(disk, rules.fields);
        const auto baseField = settingsRecordNameField(base, rules.fields);
        const auto fits = [&field](const std::optional<QString> &other) {
            return other && (other->isEmpty() || field->isEmpty() || *other == *field);
        };
        if (field && fits(diskField) && fits(baseField)) {
            const QString name = !field->isEmpty() ? *field : !diskField->isEmpty() ? *diskField : *baseField;
            if (!name.isEmpty())
                return settingsMergeNamed(base, mine, disk, name, rules);
        }
        const QJsonArray m = mine.toArray();
        const QJsonArray d = disk.toArray();
        const QJsonArray b = base.toArray();
        // Element by element: lists of one length, with a base of that length, or with none
        // (absent or empty: both sides made the list since, as the first per-connection record
        // of a list of one map is saved by two instances at once).
        const bool noBase = base.isUndefined() || base.isNull() || (base.isArray() && b.isEmpty());
        if (m.size() == d.size() && ((base.isArray() && b.size() == m.size()) || noBase)) {
            QJsonArray out;
            for (qsizetype i = 0; i < m.size(); ++i) {
                const QJsonValue merged = settingsMergeValue(noBase ? QJsonValue(QJsonValue::Undefined) : b.at(i),
                                                             m.at(i), d.at(i), rules);
                out.append(merged.isUndefined() ? m.at(i) : merged);
            }
            return out;
        }
    }
    return mine;
}

} // namespace

QJsonObject SettingsFile::merge(const QJsonObject &base, const QJsonObject &mine, const QJsonObject &disk,
                                const QStringList &recordNameFields, const SameRecordName &sameRecordName)
{
    return settingsMergeObject(base, mine, disk, SettingsMergeRules{recordNameFields, sameRecordName}, true);
}

QJsonObject SettingsFile::read(const QString &path, const QString &recordType)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsFormatException(QStringLiteral("%1 cannot be opened: %2").arg(name, file.errorString()),
                                      SettingsFormatException::Cause::Inaccessible);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SettingsFormatException(QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()),
                                      SettingsFormatException::Cause::Inaccessible);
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
                                                     "(format version %2).").arg(name).arg(version.toInt()),
                                      SettingsFormatException::Cause::NewerFormat);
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
                         const QString &backupPath, QString *error, Backup backup)
{
    return writeMerged(path, recordType, QJsonObject(), record, QStringList(), backupPath, error, {}, backup, false);
}

bool SettingsFile::writeMerged(const QString &path, const QString &recordType, const QJsonObject &base,
                               const QJsonObject &record, const QStringList &recordNameFields,
                               const QString &backupPath, QString *error, const SameRecordName &sameRecordName,
                               Backup backup)
{
    return writeMerged(path, recordType, base, record, recordNameFields, backupPath, error, sameRecordName, backup,
                       true);
}

bool SettingsFile::writeMerged(const QString &path, const QString &recordType, const QJsonObject &base,
                               const QJsonObject &record, const QStringList &recordNameFields,
                               const QString &backupPath, QString *error, const SameRecordName &sameRecordName,
                               Backup backup, bool mergeWithDisk)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("%1 cannot be written: %2").arg(QFileInfo(path).fileName(), why);
        return false;
    };
    if (!ensurePrivateFolder(QFileInfo(path).absolutePath()))
        return failed(QStringLiteral("the folder %1 cannot be created").arg(QFileInfo(path).absolutePath()));

    // One writer of the file at a time across running instances; a lock left by an instance
    // that died is taken over, one of a running instance waited for (takeSettingsLock).
    // A lock file that cannot be made at all (a full disk, a folder without write access)
    // fails the write itself too, which then names the system's cause.
    const quint64 ticket = issueSettingsWrite(path);
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeSettingsLock(lock, lockPath) && lock.error() == QLockFile::LockFailedError)
        return failed(heldLockReason(lock, lockPath));
    if (laterSettingsWriteLanded(path, ticket))
        return true;

    // A backup that is still the only good copy from before a damage (its last good copy could
    // not be kept yet) is never replaced: the copy is tried again first.
    if (!backupPath.isEmpty()) {
        if (const auto pending = keepPendingLastGoodCopy(path, recordType, backupPath); pending && !pending->failure.isEmpty())
            backup = Backup::KeepBackup;
    }

    // What is on disk now is read under the lock: another instance (or a newer version of the
    // program) may have written it since this one read it. Nothing it holds is lost: a newer
    // version's file and one that cannot be opened refuse the write, a damaged one is moved
    // aside first (so the backup keeps the last good generation, not a copy of the damage).
    QJsonObject root = record;
    if (QFileInfo::exists(path)) {
        try {
            QJsonObject disk = read(path, recordType);
            disk.remove(QStringLiteral("recordType"));
            disk.remove(QStringLiteral("formatVersion"));
            if (mergeWithDisk)
                root = merge(base, record, disk, recordNameFields, sameRecordName);
        } catch (const SettingsFormatException &e) {
            switch (e.cause()) {
            case SettingsFormatException::Cause::NewerFormat:
                return failed(withSentence(e.message(), QStringLiteral("Writing it would lose what that version "
                                                                       "saved; it was left as it is.")));
            case SettingsFormatException::Cause::Inaccessible:
                return failed(withSentence(e.message(), QStringLiteral("It was left as it is.")));
            case SettingsFormatException::Cause::Unreadable:
                if (const QString aside = moveAside(path); aside.isEmpty()) {
                    return failed(withSentence(e.message(),
                                               QStringLiteral("It could not be moved aside, and was left as it is.")));
                } else {
                    QString text =
                        QStringLiteral("The file \"%1\" could not be read before it was saved again: %2\nIt was kept "
                                       "as \"%3\".")
                            .arg(path, e.message(), aside);
                    // The backup is the generation before the damage: the next rotations would
                    // replace it, so it is kept under a name of its own.
                    QString keepFailure;
                    if (const QString lastGood = keepLastGoodCopy(path, recordType, backupPath, aside, &keepFailure);
                        !lastGood.isEmpty())
                        text += lastGoodSentence(lastGood);
                    else
                        text += keepFailure;
                    qCWarning(util::lcSettings).noquote() << text;
                    // Not waited for: the writer may be a worker that the UI thread waits for.
                    messagebox::Messages::current()->notifyLater(messagebox::Messages::Severity::Warning,
                                                                 QStringLiteral("A damaged file was kept aside"), text);
                }
                break;
            }
        }
    }
    root.insert(QStringLiteral("recordType"), recordType);
    root.insert(QStringLiteral("formatVersion"), formatVersion);

    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    util::AtomicFileWriter::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!backupPath.isEmpty()) {
        options.beforeReplace = [&path, &backupPath, backup] {
            if (!QFileInfo::exists(path))
                return;
            if (backup == Backup::KeepBackup && QFileInfo::exists(backupPath))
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
    settingsWriteLanded(path, ticket);
    return true;
}

QString SettingsFile::withSentence(const QString &text, const QString &sentence)
{
    const QString closed = text.trimmed();
    if (closed.isEmpty())
        return sentence;
    const QChar last = closed.back();
    const bool ends = last == QLatin1Char('.') || last == QLatin1Char('!') || last == QLatin1Char('?');
    return closed + (ends ? QStringLiteral(" ") : QStringLiteral(". ")) + sentence;
}

void SettingsFile::setLockWaitForTesting(int milliseconds)
{
    settingsLockWaitMs.store(milliseconds > 0 ? milliseconds : settingsLockDefaultWaitMs);
}

namespace {
const QString damagedInfix = QStringLiteral(".damaged-");
const QString lastGoodInfix = QStringLiteral(".last-good-");

QStringList keptBeside(const QString &path, const QString &infix)
{
    const QFileInfo info(path);
    QStringList out;
    for (const QString &name :
         info.dir().entryList({info.fileName() + infix + QLatin1Char('*')}, QDir::Files, QDir::Name))
        out.append(info.dir().filePath(name));
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cause with which tests make every keeping of a last good copy fail.
QMutex lastGoodFailureMutex;
QString lastGoodFailureCause;

QString lastGoodCopyFailure()
{
    QMutexLocker lock(&lastGoodFailureMutex);
    return lastGoodFailureCause;
}
} // namespace

QStringList SettingsFile::lastGoodCopies(const QString &path)
{
    return keptBeside(path, lastGoodInfix);
}

QStringList SettingsFile::damagedCopies(const QString &path)
{
    return keptBeside(path, damagedInfix);
}

QString SettingsFile::lastGoodSentence(const QString &copy)
{
    return QStringLiteral("\nThe last good copy from before the damage is kept as \"%1\" until you remove it.")
        .arg(copy);
}

QString SettingsFile::lastGoodCopyOf(const QString &path, const QString &damagedAside)
{
    const QString prefix = path + damagedInfix;
    if (!damagedAside.startsWith(prefix))
        return {};
    const QString copy = path + lastGoodInfix + damagedAside.mid(prefix.size());
    return QFileInfo::exists(copy) ? copy : QString();
}

QString SettingsFile::keepLastGoodCopy(const QString &path, const QString &recordType, const QString &backupPath,
                                       const QString &damagedAside, QString *failure)
{
    if (failure)
        failure->clear();
    if (backupPath.isEmpty() || !QFileInfo::exists(backupPath))
        return {};
    try {
        read(backupPath, recordType);
    } catch (const SettingsFormatException &) {
        return {};  // not a good copy: nothing of the user's to keep from it
    }
    const QByteArray bytes = fileBytes(backupPath);
    if (bytes.isEmpty())
        return {};
    // The generation kept at an earlier damage (the backup left as it was since) is kept once.
    for (const QString &earlier : lastGoodCopies(path)) {
        if (fileBytes(earlier) == bytes)
            return earlier;
    }
    const QString prefix = path + damagedInfix;
    const QString stamp = damagedAside.startsWith(prefix)
                              ? damagedAside.mid(prefix.size())
                              : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + lastGoodInfix + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + lastGoodInfix + stamp + QLatin1Char('-') + QString::number(n);
    const auto failed = [&](const QString &cause) {
        const QString text = lastGoodPendingSentence(backupPath, target, cause);
        qCWarning(util::lcSettings).noquote() << text.trimmed();
        if (failure)
            *failure = text;
        return QString();
    };
    if (const QString cause = lastGoodCopyFailure(); !cause.isEmpty())
        return failed(cause);
    // A second name of the backup's file: no byte to write, so a full disk does not stop it.
    // The backup is only ever replaced by a rename, never written in place, so the copy keeps
    // these bytes whatever the store does with the backup's name later.
    if (::link(QFile::encodeName(backupPath).constData(), QFile::encodeName(target).constData()) == 0) {
        if (fileBytes(target) == bytes)
            return target;
        QFile::remove(target);  // the backup was replaced between the read and the link
    }
    util::AtomicFileWriter::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QString why;
    if (!util::AtomicFileWriter::write(target, bytes, &why, options))
        return failed(why);
    return target;
}

QString SettingsFile::lastGoodPendingSentence(const QString &backupPath, const QString &copy, const QString &cause)
{
    return QStringLiteral("\nThe backup \"%1\" holds the last good copy from before the damage, but it could not be "
                          "kept as \"%2\": ")
               .arg(backupPath, copy)
           + withSentence(cause, QStringLiteral("No save replaces the backup until that copy is kept; every start "
                                                "and save of the program tries again."));
}

QString SettingsFile::pendingLastGood(const QString &path, const QString &backupPath)
{
    if (backupPath.isEmpty())
        return {};
    struct stat backupStat{};
    if (::stat(QFile::encodeName(backupPath).constData(), &backupStat) != 0)
        return {};
    const QStringList damaged = damagedCopies(path);
    for (auto it = damaged.crbegin(); it != damaged.crend(); ++it) {
        if (!lastGoodCopyOf(path, *it).isEmpty())
            continue;
        // The backup is the generation before the damaged one when it was written no later:
        // every backup is the file it was before, under a second name, with its time. One
        // written after the damage (by a save that followed it) is no copy of the user's data.
        struct stat damagedStat{};
        if (::stat(QFile::encodeName(*it).constData(), &damagedStat) != 0)
            continue;
        const auto &b = backupStat.st_mtim;
        const auto &d = damagedStat.st_mtim;
        if (b.tv_sec < d.tv_sec || (b.tv_sec == d.tv_sec && b.tv_nsec <= d.tv_nsec))
            return *it;
        return {};  // the newest damage without a copy decides: an older one's backup is gone
    }
    return {};
}

std::optional<SettingsFile::PendingLastGood> SettingsFile::keepPendingLastGoodCopy(const QString &path,
                                                                                   const QString &recordType,
                                                                                   const QString &backupPath)
{
    const QString damagedAside = pendingLastGood(path, backupPath);
    if (damagedAside.isEmpty())
        return std::nullopt;
    PendingLastGood pending{damagedAside, QString(), QString()};
    pending.lastGood = keepLastGoodCopy(path, recordType, backupPath, damagedAside, &pending.failure);
    if (pending.lastGood.isEmpty() && pending.failure.isEmpty())
        return std::nullopt;  // the backup does not read whole: it holds nothing to keep
    return pending;
}

void SettingsFile::setLastGoodCopyFailureForTesting(const QString &cause)
{
    QMutexLocker lock(&lastGoodFailureMutex);
    lastGoodFailureCause = cause;
}

QString SettingsFile::moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A time that no last good copy has taken either, so that the two pair up.
    const auto taken = [&path](const QString &suffix) {
        return QFileInfo::exists(path + damagedInfix + suffix) || QFileInfo::exists(path + lastGoodInfix + suffix);
    };
    QString suffix = stamp;
    for (int n = 2; taken(suffix); ++n)
        suffix = stamp + QLatin1Char('-') + QString::number(n);
    const QString target = path + damagedInfix + suffix;
    return QFile::rename(path, target) ? target : QString();
}

} // namespace ombrel::singletons
