#pragma once

#include "util/tableeditor/EditorDescription.h"

#include <QList>
#include <QStringList>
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

    // One step of the start-up upgrade that brings the maps of earlier releases up to date.
    // The steps run in table order; a step whose condition holds adds its rows only where
    // the map has no row under the key (AddWhenMissing) or puts them over any row there
    // (Replace).
    struct UpgradeStep
    {
        enum class Map { Attribute, Syntax };
        enum class When {
            Always,
            VersionAfter51,           // the program's version number is greater than 5.1
            AttributeKeyMissing,      // the attribute map has no row under conditionKeys[0]
            AnyAttributeKeyMissing,   // the attribute map lacks a row under any of conditionKeys
        };
        enum class How { AddWhenMissing, Replace };

        When when;
        QStringList conditionKeys;
        Map map;
        How how;
        QList<Row> rows;
    };
    static const QList<UpgradeStep> &upgradeSteps();

    // A built-in style row of the attribute map: description and key field as written,
    // the lower-cased name as its key.
    static Row attributeRow(const QString &name, const QString &editor);
    // A syntax row whose key field equals its key.
    static Row syntaxRow(const QString &oid, const QString &description, const QString &editor);
};

} // namespace ombrel::singletons
