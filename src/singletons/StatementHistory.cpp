#include "StatementHistory.h"

#include "SettingsFile.h"
#include "util/LogCategories.h"
#include "util/PasswordValueMasker.h"
#include "util/SettingsFormatException.h"
#include "util/dos/HistoryDO.h"

#include <QFileInfo>
#include <QJsonObject>

namespace ombrel::singletons {

namespace {
const QString historyRecordType = QStringLiteral("HistoryDO");

// The file's record without the fields that every settings file carries.
QJsonObject readRecord(const QString &fileName)
{
    QJsonObject record = SettingsFile::read(fileName, historyRecordType);
    record.remove(QStringLiteral("recordType"));
    record.remove(QStringLiteral("formatVersion"));
    return record;
}
}

StatementHistory::StatementHistory(const QString &fileName) : m_fileName(fileName)
{
    m_entries.reserve(maxEntries);
}

void StatementHistory::add(const sql::HistoryDO &entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.prepend(entry);
}

QList<sql::HistoryDO> StatementHistory::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

bool StatementHistory::processed() const
{
    QMutexLocker lock(&m_mutex);
    return m_processed;
}

QString StatementHistory::load()
{
    QMutexLocker saving(&m_saveMutex);
    QMutexLocker lock(&m_mutex);
    return loadLocked();
}

QString StatementHistory::loadLocked()
{
    // Merged once per run, also when there is no file yet: the file this run writes then
    // holds only entries that are in memory already, and reading it back would list them
    // twice. What another instance saves meanwhile comes in through the merge of save().
    m_processed = true;
    if (!QFileInfo::exists(m_fileName))
        return {};
    QString notice;
    try {
        const QJsonObject record = readRecord(m_fileName);
        const util::dos::HistoryDO holder = util::dos::HistoryDO::fromJson(record, QStringLiteral("history.dat"));
        m_base = record;
        if (m_entries.isEmpty())
            m_entries = holder.sqlHistoryList;
        else
            m_entries.append(holder.sqlHistoryList);
    } catch (const util::SettingsFormatException &e) {
        notice = QStringLiteral("The statement history \"%1\" could not be read: %2\n").arg(m_fileName, e.message());
        if (e.cause() == util::SettingsFormatException::Cause::Unreadable) {
            // Kept aside like the settings file, so that the next save does not overwrite it.
            const QString aside = SettingsFile::moveAside(m_fileName);
            notice += (aside.isEmpty() ? QStringLiteral("It could not be moved aside and was left in place.")
                                       : QStringLiteral("It was kept as \"%1\".").arg(aside))
                      + QStringLiteral("\nThe history starts with the statements of this run.");
        } else {
            // A newer version's history, or one that cannot be opened, may be whole: it stays
            // where it is and no save writes over it (SettingsFile::write refuses). Told here
            // once; the refused saves only log it.
            m_leftInPlace = true;
            notice += e.cause() == util::SettingsFormatException::Cause::NewerFormat
                          ? QStringLiteral("It was left in place for the newer version of the program that wrote it; "
                                           "the statements of this run are not saved while it is there.")
                          : QStringLiteral("It was left in place: it may be whole. The statements of this run are "
                                           "not saved while it cannot be read.");
        }
        qCWarning(util::lcSettings).noquote().nospace() << notice;
    }
    return notice;
}

QString StatementHistory::save(const QStringList &secrets, QString *notice, bool *written)
{
    *written = false;
    // One save (or load) at a time: what the file held is merged back into the entries below,
    // which only new entries may change meanwhile.
    QMutexLocker saving(&m_saveMutex);
    util::dos::HistoryDO holder;
    QList<sql::HistoryDO> saved;
    QJsonObject base;
    {
        QMutexLocker lock(&m_mutex);
        if (m_entries.isEmpty())
            return {};
        if (!m_processed)
            *notice = loadLocked();
        while (m_entries.size() > maxEntries)
            m_entries.removeLast();
        saved = m_entries;
        base = m_base;
    }
    holder.sqlHistoryList = saved;
    for (sql::HistoryDO &entry : holder.sqlHistoryList)
        entry.setSqlText(util::PasswordValueMasker::maskStatement(entry.getSqlText(), secrets));
    // Another running instance may have saved its statements since this one read the file:
    // the write reads the file again under its lock and keeps both sides' new entries.
    QString error;
    const bool ok = SettingsFile::writeMerged(m_fileName, historyRecordType, base, holder.toJson(), {}, QString(),
                                              &error);
    if (!ok) {
        QMutexLocker lock(&m_mutex);
        if (m_leftInPlace) {
            qCWarning(util::lcSettings).noquote() << error;
            return {};  // told when the file was found
        }
        *written = true;
        return error;
    }
    *written = true;
    {
        // Written: the file is this program's again, and a later refusal is news.
        QMutexLocker lock(&m_mutex);
        m_leftInPlace = false;
    }

    // What the file holds now becomes this instance's history and the base of its next
    // save, so that the other instance's entries are neither dropped nor doubled then. This
    // instance's own entries keep their records from memory, the statement as typed among them.
    QJsonObject record;
    util::dos::HistoryDO onDisk;
    try {
        record = readRecord(m_fileName);
        onDisk = util::dos::HistoryDO::fromJson(record, QStringLiteral("history.dat"));
    } catch (const util::SettingsFormatException &) {
        record = holder.toJson();
        onDisk = holder;
    }
    QList<sql::HistoryDO> merged;
    QList<qsizetype> unused;
    for (qsizetype i = 0; i < saved.size(); ++i)
        unused.append(i);
    for (const sql::HistoryDO &entry : std::as_const(onDisk.sqlHistoryList)) {
        qsizetype own = -1;
        for (qsizetype k = 0; k < unused.size() && own < 0; ++k) {
            if (holder.sqlHistoryList.at(unused.at(k)) == entry)
                own = k;
        }
        if (own >= 0)
            merged.append(saved.at(unused.takeAt(own)));
        else
            merged.append(entry);
    }
    QMutexLocker lock(&m_mutex);
    // Entries added while the file was written stay in front.
    merged = m_entries.mid(0, m_entries.size() - saved.size()) + merged;
    m_entries = merged;
    m_base = record;
    return {};
}

} // namespace ombrel::singletons
