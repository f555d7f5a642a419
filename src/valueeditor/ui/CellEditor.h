#pragma once

#include <QAbstractItemDelegate>
#include <QPersistentModelIndex>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace ombrel::valueeditor::ui {

// A value editor inside a table cell. The table hands it the row's value (setValue),
// activates it, and listens: applyEditorValue means "take getValue() into the row",
// cancelEditor means "leave the row as it was". A validator, when set, decides whether a
// value may be applied; a refused value leaves its error message on the editor.
class CellEditor : public QWidget
{
    Q_OBJECT
public:
    // Returns the error message for a value it refuses, nothing for a valid value.
    using Validator = std::function<std::optional<QString>(const QVariant &value)>;

    explicit CellEditor(QWidget *parent = nullptr);
    ~CellEditor() override;

    QVariant getValue() const { return doGetValue(); }
    void setValue(const QVariant &value);

    void setValidator(Validator validator) { m_validator = std::move(validator); }
    bool isValueValid() const { return m_valid; }
    bool isDirty() const { return m_dirty; }
    QString getErrorMessage() const { return m_errorMessage; }

    bool isActivated() const { return m_active; }
    void activate();
    // Ends the edit: the editor is hidden until the next activation.
    virtual void deactivate();
    void setFocusToEditor() { doSetFocus(); }

    // Ties the editor to the item delegate that made it for a view. The view hears the edit's
    // end once: the first apply commits the value and closes the editor, the first cancel
    // closes it. What the editor says once the view has hidden it (its loss of focus as it is
    // hidden, a second apply) is not passed on: the view has let go of the editor by then.
    // The keys and the loss of focus that end an edit are heard on every widget of the editor
    // (the "..." button, a text field, a drop-down), not only on the editor itself, so that
    // Return, Enter, Escape, Tab and a click elsewhere end it the same way wherever the focus
    // is inside it, before the window around the table can act on the key.
    // `index` is the cell the view opened the editor on: once the view holds another editor
    // there, or none (it ended the edit itself, as on a click on another row), the editor says
    // nothing more.
    static void bindToDelegate(CellEditor *cell, QAbstractItemDelegate *delegate, const QModelIndex &index);
    // The delegate's event filter for an editor it made: for a bound cell editor, its own
    // handling of the keys that end an edit (Enter commits, Escape cancels, Tab commits and
    // moves on, each once); `otherEditors` (the delegate's usual handling) serves every other
    // editor and is called only for them. The usual handling must never also see a cell
    // editor's key: it would queue a second close of an editor that is gone by then. For every
    // editor, another window coming to the front (the "..." dialog, a write's progress window)
    // or a drop-down's list ends no edit: the focus comes back with the window.
    // Return and Enter in the other editors (a text field) commit and close at once too.
    static bool filterDelegateEvent(QAbstractItemDelegate *delegate, QObject *editor, QEvent *event,
                                    const std::function<bool()> &otherEditors);

Q_SIGNALS:
    void applyEditorValue();
    void cancelEditor();
    // The validity of the value changed while editing.
    void editorValueChanged(bool oldValid, bool newValid);
    // The enablement of an edit action ("copy", "cut", "delete", "selectall") changed.
    void enablementChanged(const QString &action);

protected:
    virtual QVariant doGetValue() const = 0;
    virtual void doSetValue(const QVariant &value) = 0;
    virtual void doSetFocus() { }
    // Loss of focus while active applies the value and ends the edit.
    virtual void focusLost();
    // What the editor shows becomes its value: called before a key or a click elsewhere commits
    // the edit (a drop-down's entry chosen with the arrow keys).
    virtual void takeShownValue() { }

    // Runs the validator: sets validity and, for a refused value, the error message with
    // the value's text as {0}.
    bool isCorrect(const QVariant &value);
    void markDirty() { m_dirty = true; }
    void setValueValid(bool valid) { m_valid = valid; }
    void fireApplyEditorValue() { Q_EMIT applyEditorValue(); }
    void fireCancelEditor() { Q_EMIT cancelEditor(); }

private:
    class EditEndWatch;

    void endEdit(bool commit, QAbstractItemDelegate::EndEditHint hint);
    // Ends the edit when the event is one that ends it (see bindToDelegate); true when the
    // event is taken (a key that ended the edit).
    bool endsEdit(QEvent *event);

    // Whether the view still holds this editor for its cell.
    bool heldByView() const;

    QAbstractItemDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_index;
    bool m_ended = false;
    EditEndWatch *m_watch = nullptr;
    Validator m_validator;
    QString m_errorMessage;
    bool m_valid = false;
    bool m_dirty = false;
    bool m_active = false;
};

} // namespace ombrel::valueeditor::ui
