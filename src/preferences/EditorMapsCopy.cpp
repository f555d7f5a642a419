#include "EditorMapsCopy.h"

#include "singletons/ReadWriteFileSingleton.h"
#include "singletons/ValueEditorDefaults.h"

#include <QMutexLocker>

namespace ombrel::preferences {

using singletons::ReadWriteFileSingleton;

EditorMapsCopy EditorMapsCopy::takeFromStore()
{
    const Preferences &p = ReadWriteFileSingleton::preferences();
    QMutexLocker lock(&ReadWriteFileSingleton::editorMapsMutex());
    return EditorMapsCopy{p.attributeEditors, p.syntaxEditors};
}

EditorMapsCopy EditorMapsCopy::builtIn()
{
    EditorMapsCopy maps;
    for (const auto &row : singletons::ValueEditorDefaults::attributeRows())
        maps.attributeEditorMap.insert(row.key, row.description);
    for (const auto &row : singletons::ValueEditorDefaults::syntaxRows())
        maps.syntaxEditorMap.insert(row.key, row.description);
    return maps;
}

void EditorMapsCopy::putIntoStore() const
{
    Preferences &p = ReadWriteFileSingleton::preferences();
    QMutexLocker lock(&ReadWriteFileSingleton::editorMapsMutex());
    p.attributeEditors = attributeEditorMap;
    p.syntaxEditors = syntaxEditorMap;
}

} // namespace ombrel::preferences
