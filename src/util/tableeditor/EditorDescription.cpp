/*
 * Holds one editor-map row, sorts it by description and converts it to and from JSON through the
 * shared record helpers.
 */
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
    // "Text" and "text" tie here, and the exact comparison then puts "Text" first, since T has the
    // lower code.
    const int byCase = description.compare(other.description, Qt::CaseInsensitive);
    return byCase != 0 ? byCase : description.compare(other.description, Qt::CaseSensitive);
}

const util::JsonFields<EditorDescription> &EditorDescription::jsonFields()
{
    using E = EditorDescription;
    // Pairs each JSON key with its member; built once and handed out by reference.
    static const util::JsonFields<E> fields({
        {"description", &E::description},
        {"syntax", &E::syntax},
        {"valueEditors", &E::valueEditors},
        {"custom", &E::custom},
    });
    return fields;
}

QJsonObject EditorDescription::toJson() const
{
    return util::writeRecord(*this);
}

EditorDescription EditorDescription::fromJson(const QJsonObject &object, const QString &where)
{
    // Starts from the defaults: empty texts and custom false.
    EditorDescription e;
    util::readRecord(e, object, where);
    return e;
}

} // namespace ombrel::util::tableeditor
