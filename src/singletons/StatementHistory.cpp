#include "StatementHistory.h"

#include "SettingsFile.h"
#include "util/LogCategories.h"
#include "util/PasswordValueMasker.h"
#include "util/SettingsFormatException.h"
#include "util/dos/HistoryDO.h"

#include <QFileInfo>

namespace ombrel::singletons {

namespace {
const QString historyRecordType = QStringLiteral("HistoryDO");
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
    QMutexLocker lock(&m_mutex);
    return loadLocked();
}

QString StatementHistory::loadLocked()
{
    if (!QFileInfo::exists(m_fileName))
        return {};
    QString notice;
    try {
        const util::dos::HistoryDO holder = util::dos::HistoryDO::fromJson(SettingsFile::read(m_fileName, historyRecordType),
                                                                           QStringLiteral("history.dat"));
        if (m_entries.isEmpty())
            m_entries = holder.sqlHistoryList;
        else
            m_entries.append(holder.sqlHistoryList);
    } catch (const util::SettingsFormatException &e) {
        // Kept aside like the settings file, so that the next save does not overwrite it.
        const QString aside = SettingsFile::moveAside(m_fileName);
        notice = QStringLiteral("The statement history \"%1\" could not be read: %2\n").arg(m_fileName, e.message())
                 + (aside.isEmpty() ? QStringLiteral("It could not be moved aside and was left in place.")
                                    : QStringLiteral("It was kept as \"%1\".").arg(aside))
                 + QStringLiteral("\nThe history starts with the statements of this run.");
        qCWarning(util::lcSettings).noquote().nospace() << notice;
    }
    m_processed = true;
    return notice;
}

QString StatementHistory::save(const QStringList &secrets, QString *notice, bool *written)
{
    *written = false;
    util::dos::HistoryDO holder;
    {
        QMutexLocker lock(&m_mutex);
        if (m_entries.isEmpty())
            return {};
        if (!m_processed)
            *notice = loadLocked();
        while (m_entries.size() > maxEntries)
            m_entries.removeLast();
        holder.sqlHistoryList = m_entries;
    }
    for (sql::HistoryDO &entry : holder.sqlHistoryList)
        entry.setSqlText(util::PasswordValueMasker::maskStatement(entry.getSqlText(), secrets));
    QString error;
    SettingsFile::write(m_fileName, historyRecordType, holder.toJson(), QString(), &error);
    *written = true;
    return error;
}

} // namespace ombrel::singletons
