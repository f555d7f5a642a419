#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::editors::attributes::ui {

class ValueEditorBindingTable;

// "Add": binds an attribute (kind "attribute") or a syntax OID (any other kind) to a value
// editor. The window opens itself (application-modal) and the constructor returns at once;
// OK puts the binding, marked as the user's own, first into the table and into the settings
// store's map under the lower-cased name. The browser tab, when given, only lends its
// schema's attribute names to the name field.
class NewAttributeEditor : public QDialog
{
    Q_OBJECT
public:
    NewAttributeEditor(QWidget *parent, ValueEditorBindingTable *tableViewer, const QString &kind,
                       std::shared_ptr<browser::OmbrelBrowser> browser);

    bool isAttributeKind() const { return m_attribute; }
    // The name field's text (the combo box's for an attribute, the text field's for a syntax).
    QString nameText() const;
    void setNameText(const QString &text);
    QLineEdit *descriptionField() const { return m_description; }
    QComboBox *editorField() const { return m_editor; }
    QComboBox *attributeField() const { return m_attributeCombo; }
    QLabel *errorLine() const { return m_error; }

    // OK: checks the name, stores the binding and closes; an empty name shows the error line.
    void okPressed();

private:
    QPointer<ValueEditorBindingTable> m_table;
    bool m_attribute = false;
    QComboBox *m_attributeCombo = nullptr;
    QLineEdit *m_syntaxField = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_editor = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace ombrel::editors::attributes::ui
