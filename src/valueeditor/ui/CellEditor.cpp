#include "valueeditor/ui/CellEditor.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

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

void CellEditor::bindToDelegate(CellEditor *cell, QAbstractItemDelegate *delegate)
{
    cell->m_delegate = delegate;
    connect(cell, &CellEditor::applyEditorValue, delegate,
            [cell] { cell->endEdit(true, QAbstractItemDelegate::NoHint); });
    connect(cell, &CellEditor::cancelEditor, delegate,
            [cell] { cell->endEdit(false, QAbstractItemDelegate::RevertModelCache); });
}

void CellEditor::endEdit(bool commit, QAbstractItemDelegate::EndEditHint hint)
{
    // The view hides an editor as it lets go of it; whatever the editor announces from then
    // on would reach a view that no longer knows it (or an editor already deleted, for a
    // queued close).
    if (m_ended || isHidden() || !m_delegate)
        return;
    m_ended = true;
    QAbstractItemDelegate *delegate = m_delegate;
    if (commit)
        Q_EMIT delegate->commitData(this);
    Q_EMIT delegate->closeEditor(this, hint);
}

std::optional<bool> CellEditor::filterDelegateEvent(QObject *editor, QEvent *event)
{
    auto *cell = qobject_cast<CellEditor *>(editor);
    if (!cell || !cell->m_delegate)
        return std::nullopt;
    if (event->type() == QEvent::FocusOut) {
        // The focus left the editor, and not for a modal dialog of its own: the edit ends with
        // its value, once, whether the editor or this filter hears of it first.
        for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w == cell)
                return false;
        }
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && !modal->isAncestorOf(cell) && qobject_cast<const QDialog *>(modal))
            return false;
        cell->endEdit(true, QAbstractItemDelegate::NoHint);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        cell->endEdit(true, QAbstractItemDelegate::SubmitModelCache);
        return true;  // the key ended this edit (or already had): not the window's too
    case Qt::Key_Escape:
        cell->endEdit(false, QAbstractItemDelegate::RevertModelCache);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        cell->endEdit(true, key == Qt::Key_Tab ? QAbstractItemDelegate::EditNextItem
                                               : QAbstractItemDelegate::EditPreviousItem);
        return true;
    default:
        return false;
    }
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
