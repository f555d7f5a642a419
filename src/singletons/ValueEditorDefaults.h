#pragma once

#include "util/tableeditor/EditorDescription.h"

#include <QList>
#include <QString>

namespace ombrel::singletons {

// The built-in rows of the two value-editor maps, as the program ships them: the syntax map
// (keyed by syntax OID) and the attribute map (keyed by the lower-cased attribute name).
class ValueEditorDefaults
{
public:
    struct Row
    {
        QString key;
        util::tableeditor::EditorDescription description;
    };

    // 66 rows, in table order.
    static const QList<Row> &syntaxRows();
    // 34 rows, in table order.
    static const QList<Row> &attributeRows();

    // A built-in style row of the attribute map: description and key field as written,
    // the lower-cased name as its key.
    static Row attributeRow(const QString &name, const QString &editor);
    // A syntax row whose key field equals its key.
    static Row syntaxRow(const QString &oid, const QString &description, const QString &editor);
};

} // namespace ombrel::singletons
