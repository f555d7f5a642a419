#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::sql {

// One entry of the statement history: when, on which connection, the statement, its
// results and status.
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
};

} // namespace ombrel::sql
