#pragma once

#include "sql/HistoryDO.h"

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace ombrel::singletons {

// The statement history of the settings store: the entries of this run, newest first, and
// "history.dat", which carries the 50 newest from run to run. Entries are added by workers
// and the UI thread; every operation holds the history's own lock, and the file is written
// from a snapshot taken under it.
class StatementHistory
{
public:
    static constexpr int maxEntries = 50;

    explicit StatementHistory(const QString &fileName);

    QString fileName() const { return m_fileName; }
    void add(const sql::HistoryDO &entry);
    QList<sql::HistoryDO> entries() const;
    bool processed() const;

    // Merges the file behind the entries of this run (once per run). A damaged file is kept
    // aside ("history.dat.damaged-<time>"); a newer version's, or one that cannot be opened, is
    // left in place and not saved over. Returns what the user is to be told then.
    QString load();
    // Merges first when not yet done, keeps the newest entries and writes the file with the
    // values of `secrets` masked, keeping the entries that another running instance saved
    // since this one last read or wrote the file (each once); these then join this run's
    // history. Nothing happens with no entries (the file stays).
    // *notice: a damaged file met on the way; returns the write error, empty on success.
    QString save(const QStringList &secrets, QString *notice, bool *written);

private:
    QString loadLocked();

    const QString m_fileName;
    mutable QMutex m_mutex;
    QMutex m_saveMutex;  // taken before m_mutex; held while the file is read or written
    QList<sql::HistoryDO> m_entries;
    QJsonObject m_base;  // the file's record as this instance last read or wrote it
    bool m_processed = false;
    // The load left a file it could not read in place (a newer version's, or one without
    // permission): the user was told then, and refused saves are not told again.
    bool m_leftInPlace = false;
};

} // namespace ombrel::singletons
