/*
 * Declares a plain value type of ten texts that can be copied freely and turned into JSON and
 * back. An entry is filled by one of the constructors, by the setters or by fromJson. The field
 * table behind jsonFields refers to the members themselves, so the fields and that table have to
 * be changed together.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::util {
// Declared but not defined here: jsonFields returns only a reference, so users of this header need
// not include the JSON record code.
template<typename R>
class JsonFields;
}

namespace ombrel::util::dos {

// One entry of the report and predefined-search catalogue: the pieces of one statement of
// the SQL dialect over LDAP and the texts under which the menus and the result tab show it.
// Every field may be absent (a null text).
class SQLQueryDO
{
public:
    SQLQueryDO() = default;
    // Leaves imageName and toolTipText null.
    SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
               const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
               const QString &queryLastPart, const QString &tabName);
    // The ninth text is the tool tip; imageName stays null.
    SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
               const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
               const QString &queryLastPart, const QString &tabName, const QString &toolTipText);
    // Here the ninth text is the image name and the tool tip moves to tenth place. Since every
    // parameter is a QString, adding or dropping an argument at a call still compiles but changes
    // what the ninth text means.
    SQLQueryDO(const QString &categoryName, const QString &secondLevelName, const QString &queryName,
               const QString &queryFirstPart, const QString &querySecondPart, const QString &queryThirdPart,
               const QString &queryLastPart, const QString &tabName, const QString &imageName,
               const QString &toolTipText);

    // A field-by-field copy.
    SQLQueryDO clone() const { return *this; }

    // The getters return copies, which cost little because QString shares its data until one side
    // changes.
    QString getCategoryName() const { return categoryName; }
    void setCategoryName(const QString &v) { categoryName = v; }
    QString getSecondLevelName() const { return secondLevelName; }
    void setSecondLevelName(const QString &v) { secondLevelName = v; }
    QString getQueryName() const { return queryName; }
    void setQueryName(const QString &v) { queryName = v; }
    QString getQueryFirstPart() const { return queryFirstPart; }
    void setQueryFirstPart(const QString &v) { queryFirstPart = v; }
    QString getQueryLastPart() const { return queryLastPart; }
    void setQueryLastPart(const QString &v) { queryLastPart = v; }
    QString getTabName() const { return tabName; }
    void setTabName(const QString &v) { tabName = v; }
    QString getImageName() const { return imageName; }
    void setImageName(const QString &v) { imageName = v; }
    QString getToolTipText() const { return toolTipText; }
    void setToolTipText(const QString &v) { toolTipText = v; }
    QString getQuerySecondPart() const { return querySecondPart; }
    void setQuerySecondPart(const QString &v) { querySecondPart = v; }
    QString getQueryThirdPart() const { return queryThirdPart; }
    void setQueryThirdPart(const QString &v) { queryThirdPart = v; }

    QJsonObject toJson() const;
    static SQLQueryDO fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<SQLQueryDO> &jsonFields();

    // A new field also needs a line in jsonFields. Members are initialised in this order whatever
    // the constructor's list says, so keep that list in step.
    QString categoryName;
    QString secondLevelName;
    QString queryName;
    QString queryFirstPart;
    QString queryLastPart;
    QString tabName;
    QString imageName;
    QString toolTipText;
    QString querySecondPart;
    QString queryThirdPart;
};

} // namespace ombrel::util::dos
