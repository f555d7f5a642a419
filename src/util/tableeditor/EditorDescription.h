#pragma once

#include <QJsonObject>
#include <QString>

namespace ombrel::util {
template<typename R>
class JsonFields;
}

namespace ombrel::util::tableeditor {

// One row of the attribute or syntax value-editor map: display name, key as shown, the
// value editor's name, and whether the user added the row.
class EditorDescription
{
public:
    EditorDescription() = default;
    EditorDescription(const QString &description, const QString &syntax, const QString &valueEditors, bool custom);

    QString getDescription() const { return description; }
    void setDescription(const QString &v) { description = v; }
    QString getSyntax() const { return syntax; }
    void setSyntax(const QString &v) { syntax = v; }
    QString getValueEditors() const { return valueEditors; }
    void setValueEditors(const QString &v) { valueEditors = v; }
    bool isCustom() const { return custom; }
    void setCustom(bool v) { custom = v; }

    // By description ignoring letter case, then exactly.
    int compareTo(const EditorDescription &other) const;

    QJsonObject toJson() const;
    static EditorDescription fromJson(const QJsonObject &object, const QString &where);
    static const util::JsonFields<EditorDescription> &jsonFields();

private:
    QString description;
    QString syntax;
    QString valueEditors;
    bool custom = false;
};

} // namespace ombrel::util::tableeditor
