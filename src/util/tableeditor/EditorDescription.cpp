#include "EditorDescription.h"

#include "util/JsonRecord.h"

namespace ombrel::util::tableeditor {

EditorDescription::EditorDescription(const QString &description, const QString &syntax, const QString &valueEditors,
                                     bool custom)
    : description(description), syntax(syntax), valueEditors(valueEditors), custom(custom)
{
}

int EditorDescription::compareTo(const EditorDescription &other) const
{
    const int byCase = description.compare(other.description, Qt::CaseInsensitive);
    return byCase != 0 ? byCase : description.compare(other.description, Qt::CaseSensitive);
}

QJsonObject EditorDescription::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("description"), JsonRecord::textValue(description));
    o.insert(QStringLiteral("syntax"), JsonRecord::textValue(syntax));
    o.insert(QStringLiteral("valueEditors"), JsonRecord::textValue(valueEditors));
    o.insert(QStringLiteral("custom"), custom);
    return o;
}

EditorDescription EditorDescription::fromJson(const QJsonObject &object, const QString &where)
{
    const JsonRecord r(object, where);
    return EditorDescription(r.text(QStringLiteral("description")), r.text(QStringLiteral("syntax")),
                             r.text(QStringLiteral("valueEditors")), r.flag(QStringLiteral("custom")));
}

} // namespace ombrel::util::tableeditor
