#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace ombrel::valueeditor::ui {

class CellEditor;

// The value editors of the attribute table by their value-editor name (the names the
// settings' attribute and syntax maps give): "Boolean Editor", the time, interval, flag,
// integer and DN editors. The table asks here for the editor of a Value cell and falls back
// to its text editor when the answer is nullptr.
//
// The Boolean editor's value is an index into its items "", "TRUE" and "FALSE":
// booleanIndexOf gives the index of a stored text, booleanTextOf the text to write (none for
// the empty entry, which changes nothing).
class CellEditorFactory
{
public:
    CellEditorFactory() = delete;

    // A new editor for the name, or nullptr for a name this package has no editor for.
    // border: the table's edit-border style.
    static CellEditor *createCellEditor(const QString &editorName, QWidget *parent, bool border = false);
    // Every name createCellEditor answers.
    static QStringList editorNames();

    static QStringList booleanItems();
    static int booleanIndexOf(const QString &valueText);
    static std::optional<QString> booleanTextOf(int index);
};

} // namespace ombrel::valueeditor::ui
