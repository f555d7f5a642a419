#include "valueeditor/ui/CellEditor.h"

namespace ombrel::valueeditor::ui {

CellEditor::CellEditor(QWidget *parent) : QWidget(parent) { }

void CellEditor::setValue(const QVariant &value)
{
    m_valid = isCorrect(value);
    doSetValue(value);
    m_dirty = false;
}

void CellEditor::activate()
{
    m_active = true;
    m_dirty = false;
    show();
}

void CellEditor::deactivate()
{
    m_active = false;
    hide();
}

void CellEditor::focusLost()
{
    if (!m_active)
        return;
    fireApplyEditorValue();
    deactivate();
}

bool CellEditor::isCorrect(const QVariant &value)
{
    m_errorMessage.clear();
    if (!m_validator)
        return true;
    const auto error = m_validator(value);
    if (!error)
        return true;
    m_errorMessage = QString(*error).replace(QStringLiteral("{0}"), value.toString());
    return false;
}

} // namespace ombrel::valueeditor::ui
