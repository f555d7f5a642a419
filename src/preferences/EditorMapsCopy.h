#pragma once

#include "util/tableeditor/EditorDescription.h"

#include <QHash>
#include <QString>

namespace ombrel::preferences {

// The two value-editor maps of the settings (attribute name and syntax OID to editor) as one
// value: the working copies a preference window takes when it is built, and the whole maps
// it puts back. Export workers read the live maps at any time, so both are taken and replaced
// in one hold of the maps' lock: a worker sees the old maps or the new ones, never a mix or
// an empty map in between.
struct EditorMapsCopy
{
    using Map = QHash<QString, util::tableeditor::EditorDescription>;

    Map attributeEditorMap;
    Map syntaxEditorMap;

    // A copy of the live maps.
    static EditorMapsCopy takeFromStore();
    // The built-in rows only, as a new settings record has them.
    static EditorMapsCopy builtIn();
    // Replaces both live maps by these.
    void putIntoStore() const;
};

} // namespace ombrel::preferences
