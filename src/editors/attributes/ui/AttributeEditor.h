#pragma once

#include "util/tableeditor/EditorDescription.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::attributes::ui {

class ValueEditorBindingTable;

// "Edit Value Editor": changes the editor of one existing binding (its name cannot be
// changed here). The window opens itself (application-modal) and the constructor returns at
// once. OK with another editor refreshes the table's row and puts the binding into the
// settings store's map: the attribute map under the lower-cased name, the syntax map under
// the OID as it stands.
class AttributeEditor : public QDialog
{
    Q_OBJECT
public:
    AttributeEditor(QWidget *parent, ValueEditorBindingTable *tableViewer,
                    const util::tableeditor::EditorDescription &binding, const QString &kind,
                    std::shared_ptr<browser::OmbrelBrowser> browser);

    const util::tableeditor::EditorDescription &binding() const { return m_binding; }
    QComboBox *editorField() const { return m_editor; }
    // The disabled name field: a combo box for an attribute, a text field for a syntax.
    QWidget *nameField() const { return m_nameField; }
    QString nameText() const;

    void okPressed();

private:
    QPointer<ValueEditorBindingTable> m_table;
    util::tableeditor::EditorDescription m_binding;
    bool m_attribute = false;
    QWidget *m_nameField = nullptr;
    QComboBox *m_editor = nullptr;
};

} // namespace ombrel::editors::attributes::ui
