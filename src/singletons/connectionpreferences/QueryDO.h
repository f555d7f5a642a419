#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::singletons::connectionpreferences {

// The column choice of one report: its column list (names joined with ",") and how the
// report picks its columns.
class QueryDO
{
public:
    QueryDO() = default;
    QueryDO(const QString &attributes, bool showAllAvailableAttributes, bool showAttributesWithValues,
            bool showSelected)
        : attributes(attributes), showAllAvailableAttributes(showAllAvailableAttributes),
          showAttributesWithValues(showAttributesWithValues), showSelected(showSelected)
    {
    }

    QString attributes;
    bool showAllAvailableAttributes = false;
    bool showAttributesWithValues = false;
    bool showSelected = false;

    QJsonObject toJson() const;
    static QueryDO fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<QueryDO> &jsonFields();
};

} // namespace ombrel::singletons::connectionpreferences
