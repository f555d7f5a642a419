#pragma once

#include "sql/HistoryDO.h"

#include <QJsonObject>
#include <QList>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::util::dos {

// The holder that "history.dat" stores: the statement history, newest first.
class HistoryDO
{
public:
    QList<sql::HistoryDO> sqlHistoryList;

    QList<sql::HistoryDO> getSqlHistoryList() const { return sqlHistoryList; }
    void setSqlHistoryList(const QList<sql::HistoryDO> &v) { sqlHistoryList = v; }

    QJsonObject toJson() const;
    // Throws SettingsFormatException for a missing field, an entry that is not a record or a
    // field of the wrong type.
    static HistoryDO fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<HistoryDO> &jsonFields();
};

} // namespace ombrel::util::dos
