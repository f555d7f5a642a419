#include "valueeditor/ui/CellEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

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

// Passes the events of the editor's inner widgets that end an edit to the editor. Installed
// after the editors' own filters on those widgets, so it hears them first.
class CellEditor::EditEndWatch : public QObject
{
public:
    explicit EditEndWatch(CellEditor *cell) : QObject(cell), m_cell(cell) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_cell->endsEdit(event); }

private:
    CellEditor *m_cell;
};

CellEditor::~CellEditor()
{
    // The inner widgets are deleted after this editor has stopped being one: their last events
    // must not reach a watch that would ask the editor about them.
    delete m_watch;
}

void CellEditor::bindToDelegate(CellEditor *cell, QAbstractItemDelegate *delegate, const QModelIndex &index)
{
    cell->m_delegate = delegate;
    cell->m_index = QPersistentModelIndex(index);
    connect(cell, &CellEditor::applyEditorValue, delegate,
            [cell] { cell->endEdit(true, QAbstractItemDelegate::NoHint); });
    connect(cell, &CellEditor::cancelEditor, delegate,
            [cell] { cell->endEdit(false, QAbstractItemDelegate::RevertModelCache); });
    // The widgets inside the cell; not those of a window of their own (a drop-down's list).
    delete cell->m_watch;
    auto *watch = new EditEndWatch(cell);
    cell->m_watch = watch;
    for (QWidget *inner : cell->findChildren<QWidget *>()) {
        bool ownWindow = false;
        for (const QWidget *w = inner; w && w != cell; w = w->parentWidget())
            ownWindow = ownWindow || w->isWindow();
        if (!ownWindow)
            inner->installEventFilter(watch);
    }
}

void CellEditor::endEdit(bool commit, QAbstractItemDelegate::EndEditHint hint)
{
    // The view hides an editor as it lets go of it; whatever the editor announces from then
    // on would reach a view that no longer knows it (or an editor already deleted, for a
    // queued close).
    if (m_ended || isHidden() || !m_delegate || !heldByView())
        return;
    m_ended = true;
    const QPointer<CellEditor> self(this);
    const QPointer<QAbstractItemDelegate> delegate(m_delegate);
    if (commit)
        Q_EMIT delegate->commitData(this);
    // The write the commit starts may have let the view delete the editor meanwhile.
    if (self && delegate)
        Q_EMIT delegate->closeEditor(this, hint);
}

bool CellEditor::heldByView() const
{
    // The editor lives in the view's viewport.
    const QWidget *viewport = parentWidget();
    const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    if (!view)
        return true;  // not in a view: nothing to ask
    return m_index.isValid() && view->indexWidget(m_index) == this;
}

bool CellEditor::endsEdit(QEvent *event)
{
    if (!m_delegate)
        return false;
    switch (event->type()) {
    case QEvent::FocusOut: {
        // A drop-down opening its list, another window coming to the front (the editor's own
        // "..." dialog, a write's progress window), or the focus moving inside the editor, is no
        // end: the focus comes back to the editor with its window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w == this)
                return false;
        }
        // Nor is a modal dialog of the editor's own ("..."): the editor says itself what it gave.
        const QWidget *modal = QApplication::activeModalWidget();
        if (modal && !modal->isAncestorOf(this) && qobject_cast<const QDialog *>(modal))
            return false;
        takeShownValue();
        endEdit(true, QAbstractItemDelegate::NoHint);
        return false;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        const bool tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                         && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape && !tab)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key is the editor's: no shortcut of the window takes it first.
            event->accept();
            return true;
        }
        if (key != Qt::Key_Escape)
            takeShownValue();
        if (key == Qt::Key_Escape)
            endEdit(false, QAbstractItemDelegate::RevertModelCache);
        else if (tab)
            endEdit(true, key == Qt::Key_Tab && !(keyEvent->modifiers() & Qt::ShiftModifier)
                              ? QAbstractItemDelegate::EditNextItem
                              : QAbstractItemDelegate::EditPreviousItem);
        else
            endEdit(true, QAbstractItemDelegate::SubmitModelCache);
        return true;  // the key ended this edit (or already had): not the window's too
    }
    default:
        return false;
    }
}

bool CellEditor::filterDelegateEvent(QAbstractItemDelegate *delegate, QObject *editor, QEvent *event,
                                     const std::function<bool()> &otherEditors)
{
    auto *cell = qobject_cast<CellEditor *>(editor);
    if (!cell || !cell->m_delegate) {
        // The other editors (a text field) follow the same rule for the focus: another window
        // coming to the front, or a drop-down's list, ends no edit.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                return false;
        }
        // Enter ends their edit at once, like a cell editor's: the usual handling would queue
        // the commit and the close, which then meet an editor the view has let go of meanwhile
        // (deleted, or closed by what the key started).
        auto *plain = qobject_cast<QWidget *>(editor);
        if (delegate && plain && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const QWidget *viewport = plain->parentWidget();
                const auto *view = viewport ? qobject_cast<const QAbstractItemView *>(viewport->parentWidget()) : nullptr;
                const bool held = view && view->indexWidget(view->indexAt(plain->geometry().center())) == plain;
                if (held) {
                    const QPointer<QWidget> guard(plain);
                    Q_EMIT delegate->commitData(plain);
                    if (guard)
                        Q_EMIT delegate->closeEditor(plain, QAbstractItemDelegate::SubmitModelCache);
                }
                return true;
            }
        }
        return otherEditors ? otherEditors() : false;
    }
    return cell->endsEdit(event);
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
