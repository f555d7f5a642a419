#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::sql {

// One entry of the statement history: when, on which connection, the statement, its
// results and status. `sqlText` is the statement as shown, its password values masked; when
// masking changed it, `protectedSqlText` holds the statement as typed in the protected form
// of a stored password (util::encrypter::EncryptDecrypt), which History hands back to run.
class HistoryDO
{
public:
    HistoryDO() = default;
    HistoryDO(const QString &dateAndTime, const QString &connectionName, const QString &sqlText,
              const QString &results, const QString &status)
        : dateAndTime(dateAndTime), connectionName(connectionName), sqlText(sqlText), results(results),
          status(status)
    {
    }

    QString getDateAndTime() const { return dateAndTime; }
    void setDateAndTime(const QString &v) { dateAndTime = v; }
    QString getConnectionName() const { return connectionName; }
    void setConnectionName(const QString &v) { connectionName = v; }
    QString getSqlText() const { return sqlText; }
    void setSqlText(const QString &v) { sqlText = v; }
    QString getResults() const { return results; }
    void setResults(const QString &v) { results = v; }
    QString getStatus() const { return status; }
    void setStatus(const QString &v) { status = v; }
    QString getProtectedSqlText() const { return protectedSqlText; }
    void setProtectedSqlText(const QString &v) { protectedSqlText = v; }

    bool operator==(const HistoryDO &other) const = default;

    QJsonObject toJson() const;
    static HistoryDO fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<HistoryDO> &jsonFields();

private:
    QString dateAndTime;
    QString connectionName;
    QString sqlText;
    QString results;
    QString status;
    QString protectedSqlText;  // empty: the statement as typed is `sqlText`
};

} // namespace ombrel::sql
