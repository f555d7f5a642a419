#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace ombrel::editors::add::util::ui {

// A cell editor that hands everything to one of three editors made on the same parent: a
// text field, a drop-down of "0" to "9" and a check box. Giving it a value makes the text
// field the active editor; until then it has no control and no value. Nothing in the program
// uses it yet.
class DelegatingEditor : public QObject
{
    Q_OBJECT
public:
    DelegatingEditor(QWidget *parent, QObject *viewer);

    // The active editor's control, or none.
    QWidget *getControl() const;
    // The active editor's value while it is valid (the text field's validator accepts it).
    std::optional<QString> getValue() const;
    // Makes the text field active and gives it the value (not marked as changed).
    void setValue(const QString &value);
    void activate();
    // Hides the active editor's control.
    void deactivate();
    void setFocus();

    QLineEdit *delegatingTextEditor() const { return m_text; }
    QComboBox *delegatingDropDownEditor() const { return m_dropDown; }
    QCheckBox *delegatingCheckBoxEditor() const { return m_checkBox; }

Q_SIGNALS:
    // Forwarded from whichever editor reports them.
    void applyEditorValue();
    void cancelEditor();
    void editorValueChanged(bool oldValidState, bool newValidState);

private:
    QPointer<QObject> m_viewer;  // kept, not used
    QLineEdit *m_text = nullptr;
    QComboBox *m_dropDown = nullptr;
    QCheckBox *m_checkBox = nullptr;
    QWidget *m_active = nullptr;
};

} // namespace ombrel::editors::add::util::ui
