/*
 * Decides which value editor is used for an attribute and maintains the two maps behind that
 * choice. Rows come from the default tables, from single insertions and from the upgrade steps,
 * and getValueEditor prefers an attribute row over a syntax row. The lock is a QMutex, which a
 * thread must not take twice, so the helpers that run inside a held lock do no locking of their
 * own. The array methods return sorted copies that can be used after the lock is released.
 */
#include "ReadWriteFileSingletonInternals.h"

#include "FrontBrowser.h"
#include "SchemaSingleton.h"
#include "ValueEditorDefaults.h"

// The settings store: the value-editor maps (attribute and syntax rows, their defaults and
// upgrade steps) and the look-ups over them. Every access holds editorMapsLock.

namespace ombrel::singletons {

using namespace settingsstore;
using preferences::Preferences;

// ---------------------------------------------------------------------------------------
// Value-editor maps

const QStringList ReadWriteFileSingleton::valueEditors = {
    QStringLiteral("Boolean Editor"),      QStringLiteral("DN Editor"),
    QStringLiteral("File/Hex Dialog"),     QStringLiteral("Image Editor"),
    QStringLiteral("Generalized Time Editor"), QStringLiteral("Text Editor"),
    QStringLiteral("Integer Editor"),      QStringLiteral("Password Editor"),
    QStringLiteral("AD Time Editor"),      QStringLiteral("AD UserAccountControl Editor"),
    QStringLiteral("AD SAMAccountType Editor"), QStringLiteral("Check Box Editor"),
    QStringLiteral("Password Text Editor"), QStringLiteral("Group Type Editor"),
    QStringLiteral("Nano 100 Editor"),     QStringLiteral("Primary Group Id Editor"),
    QStringLiteral("Password Properties Editor"), QStringLiteral("Samba Account Flags"),
    QStringLiteral("Unix Time Editor"),    QStringLiteral("AD SID Editor"),
    QStringLiteral("AD GUID Editor"),      QStringLiteral("Certificate Editor")};

// For code that walks the maps itself. While holding it, do not call the methods here that take
// the same lock, or the thread waits for itself.
QMutex &ReadWriteFileSingleton::editorMapsMutex()
{
    return editorMapsLock;
}

// An existing row under the key is replaced. getValueEditor looks attributes up in lower case, so
// a key with capitals would never be found by it.
void ReadWriteFileSingleton::putAttributeEditor(const QString &key, const util::tableeditor::EditorDescription &row)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    p.attributeEditors.insert(key, row);
}

// Syntax keys are matched exactly as given, without the lower-casing used for attributes.
void ReadWriteFileSingleton::putSyntaxEditor(const QString &key, const util::tableeditor::EditorDescription &row)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    p.syntaxEditors.insert(key, row);
}

// Returns whether a row was there to remove.
bool ReadWriteFileSingleton::removeAttributeEditor(const QString &key)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return p.attributeEditors.remove(key);
}

bool ReadWriteFileSingleton::removeSyntaxEditor(const QString &key)
{
    Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return p.syntaxEditors.remove(key);
}

namespace {

// The default rows into the maps; the caller holds editorMapsLock.
void insertDefaultSyntaxEditors(Preferences &p)
{
    // Inserting overwrites a row with the same key, so the callers decide beforehand whether
    // existing rows may be lost.
    for (const auto &row : ValueEditorDefaults::syntaxRows())
        p.syntaxEditors.insert(row.key, row.description);
}

void insertDefaultAttributeEditors(Preferences &p)
{
    for (const auto &row : ValueEditorDefaults::attributeRows())
        p.attributeEditors.insert(row.key, row.description);
}

} // namespace

void ReadWriteFileSingleton::createSyntaxMap(Preferences &p)
{
    QMutexLocker lock(&editorMapsLock);
    // A map with zero or one row counts as unfilled. A single existing row survives the filling
    // unless the defaults have its key.
    if (p.syntaxEditors.size() >= 2)
        return;
    insertDefaultSyntaxEditors(p);
}

void ReadWriteFileSingleton::createAttributeMap(Preferences &p)
{
    QMutexLocker lock(&editorMapsLock);
    // Unlike the syntax map, a single row is enough to keep the defaults out.
    if (!p.attributeEditors.isEmpty())
        return;
    insertDefaultAttributeEditors(p);
}

void ReadWriteFileSingleton::createSyntaxMap()
{
    createSyntaxMap(preferences());
}

void ReadWriteFileSingleton::createAttributeMap()
{
    createAttributeMap(preferences());
}

void ReadWriteFileSingleton::restoreDefaultValueEditors()
{
    // Cleared and refilled in one hold of the lock: a worker reading the maps (an export
    // writing cell texts) never sees them empty or half filled.
    Preferences &p = preferences();
    // The helpers are called directly because createSyntaxMap and createAttributeMap would try to
    // take this lock again.
    QMutexLocker lock(&editorMapsLock);
    p.syntaxEditors.clear();
    p.attributeEditors.clear();
    insertDefaultSyntaxEditors(p);
    insertDefaultAttributeEditors(p);
}

// Runs the steps in table order, and each condition sees the rows that earlier steps added, so
// reordering the table can change the result. Conditions look at the attribute map even when the
// step changes the syntax map.
void ReadWriteFileSingleton::upgradeEditorMaps(Preferences &p)
{
    using Step = ValueEditorDefaults::UpgradeStep;
    // Strictly greater: 5.2 satisfies it, 5.1 does not.
    const bool versionAfter51 = shell::StaticVersion::versionNumber.toDouble() > 5.1;
    QMutexLocker lock(&editorMapsLock);
    for (const Step &step : ValueEditorDefaults::upgradeSteps()) {
        const auto &attributes = p.attributeEditors;
        bool applies = true;
        switch (step.when) {
        case Step::When::Always: break;
        case Step::When::VersionAfter51: applies = versionAfter51; break;
        // Such a step must list at least one condition key, since first() needs a non-empty list.
        case Step::When::AttributeKeyMissing: applies = !attributes.contains(step.conditionKeys.first()); break;
        case Step::When::AnyAttributeKeyMissing:
            applies = std::any_of(step.conditionKeys.cbegin(), step.conditionKeys.cend(),
                                  [&](const QString &key) { return !attributes.contains(key); });
            break;
        }
        if (!applies)
            continue;
        auto &map = step.map == Step::Map::Attribute ? p.attributeEditors : p.syntaxEditors;
        for (const auto &row : step.rows) {
            // Replace overwrites whatever row is there, including one the user changed; the other
            // mode adds only missing keys and leaves present rows alone.
            if (step.how == Step::How::Replace || !map.contains(row.key))
                map.insert(row.key, row.description);
        }
    }
}

// The name UserPassword is looked up as userpassword; without such a row the syntax decides, and
// without either the result is an empty, non-null string. A null attribute name ends the search at
// once, even if the syntax has a row.
QString ReadWriteFileSingleton::getValueEditor(const QString &syntax, const QString &attributeName)
{
    if (attributeName.isNull())
        return QStringLiteral("");
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    auto it = p.attributeEditors.constFind(attributeName.toLower());
    if (it == p.attributeEditors.cend()) {
        it = p.syntaxEditors.constFind(syntax);
        if (it == p.syntaxEditors.cend())
            return QStringLiteral("");
    }
    return it->getValueEditors();
}

namespace {

QList<util::tableeditor::EditorDescription> sortedRows(const QHash<QString, util::tableeditor::EditorDescription> &map)
{
    // By the rows' own order; rows of equal description by their key, so the list does not
    // follow the hash's order, which changes from run to run.
    QList<std::pair<QString, util::tableeditor::EditorDescription>> keyed;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        keyed.append({it.key(), it.value()});
    // Keys are unique within a map, so the second comparison settles every tie and the order is
    // complete.
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.second.compareTo(b.second);
        return order != 0 ? order < 0 : a.first < b.first;
    });
    QList<util::tableeditor::EditorDescription> rows;
    rows.reserve(keyed.size());
    for (const auto &row : std::as_const(keyed))
        rows.append(row.second);
    return rows;
}

} // namespace

// Returns an attribute name, not a syntax: the schema's spelling of it, or the name unchanged when
// no schema is loaded.
QString ReadWriteFileSingleton::getCorrectSyntax(const QString &attributeName)
{
    const auto schema = FrontBrowser::current()->schema();
    return schema ? schema->getCorrectAttributeCase(attributeName) : attributeName;
}

// The rows are copied under the lock, so the caller may keep the list while the maps change.
QList<util::tableeditor::EditorDescription> ReadWriteFileSingleton::createEditorArray()
{
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return sortedRows(p.attributeEditors);
}

QList<util::tableeditor::EditorDescription> ReadWriteFileSingleton::createSyntaxArray()
{
    const Preferences &p = preferences();
    QMutexLocker lock(&editorMapsLock);
    return sortedRows(p.syntaxEditors);
}

} // namespace ombrel::singletons
