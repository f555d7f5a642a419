#include "DelegatingEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace ombrel::editors::add::util::ui {

DelegatingEditor::DelegatingEditor(QWidget *parent, QObject *viewer) : QObject(parent), m_viewer(viewer)
{
    m_text = new QLineEdit(parent);
    m_dropDown = new QComboBox(parent);
    for (int i = 0; i < 10; ++i)
        m_dropDown->addItem(QString::number(i));
    m_checkBox = new QCheckBox(parent);
    for (QWidget *w : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_dropDown),
                       static_cast<QWidget *>(m_checkBox)})
        w->hide();
    // The listeners: each editor's apply, cancel and validity changes reach this editor.
    connect(m_text, &QLineEdit::returnPressed, this, &DelegatingEditor::applyEditorValue);
    connect(m_text, &QLineEdit::editingFinished, this, &DelegatingEditor::applyEditorValue);
    connect(m_text, &QLineEdit::textEdited, this, [this] {
        const bool valid = m_text->hasAcceptableInput();
        Q_EMIT editorValueChanged(valid, valid);
    });
    connect(m_dropDown, &QComboBox::activated, this, &DelegatingEditor::applyEditorValue);
    connect(m_checkBox, &QCheckBox::toggled, this, &DelegatingEditor::applyEditorValue);
}

QWidget *DelegatingEditor::getControl() const
{
    return m_active;
}

std::optional<QString> DelegatingEditor::getValue() const
{
    if (m_active != m_text)
        return std::nullopt;
    if (!m_text->hasAcceptableInput())
        return std::nullopt;
    return m_text->text();
}

void DelegatingEditor::setValue(const QString &value)
{
    m_active = m_text;
    const QSignalBlocker quiet(m_text);
    m_text->setText(value);
    m_text->setModified(false);
}

void DelegatingEditor::activate()
{
    if (m_active)
        m_active->show();
}

void DelegatingEditor::deactivate()
{
    if (m_active)
        m_active->hide();
}

void DelegatingEditor::setFocus()
{
    if (m_active)
        m_active->setFocus();
}

} // namespace ombrel::editors::add::util::ui
