#include "valueeditor/ui/DialogCellEditorExtend.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ombrel::valueeditor::ui {

DialogCellEditorExtend::DialogCellLayout::DialogCellLayout(QWidget *parent, DialogCellEditorExtend *editor)
    : QLayout(parent)
    , m_editor(editor)
{
    setContentsMargins(0, 0, 0, 0);
}

DialogCellEditorExtend::DialogCellLayout::~DialogCellLayout() { qDeleteAll(m_items); }

void DialogCellEditorExtend::DialogCellLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *DialogCellEditorExtend::DialogCellLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem *DialogCellEditorExtend::DialogCellLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int DialogCellEditorExtend::DialogCellLayout::count() const { return int(m_items.size()); }

void DialogCellEditorExtend::DialogCellLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const int buttonWidth = m_editor->m_button->sizeHint().width();
    if (m_editor->m_defaultLabel)
        m_editor->m_defaultLabel->setGeometry(rect.x(), rect.y(), rect.width() - buttonWidth, rect.height());
    m_editor->m_button->setGeometry(rect.x() + rect.width() - buttonWidth, rect.y(), buttonWidth, rect.height());
}

QSize DialogCellEditorExtend::DialogCellLayout::sizeHint() const { return computeSize(-1, -1); }

QSize DialogCellEditorExtend::DialogCellLayout::computeSize(int widthHint, int heightHint) const
{
    if (widthHint >= 0 && heightHint >= 0)
        return {widthHint, heightHint};
    const QSize button = m_editor->m_button->sizeHint();
    const int contents = m_editor->m_defaultLabel ? m_editor->m_defaultLabel->sizeHint().height() : 0;
    return {button.width(), qMax(contents, button.height())};
}

DialogCellEditorExtend::DialogCellEditorExtend(QWidget *parent)
    : CellEditor(parent)
    , m_defaultLabel(new QLineEdit(this))
    , m_button(new QPushButton(QStringLiteral("..."), this))
{
    new DialogCellLayout(this, this);
    m_defaultLabel->setFont(font());
    m_defaultLabel->setAlignment(Qt::AlignLeft);
    m_defaultLabel->installEventFilter(this);
    m_button->installEventFilter(this);
    connect(m_defaultLabel, &QLineEdit::textChanged, this, &DialogCellEditorExtend::editOccured);
    connect(m_defaultLabel, &QLineEdit::returnPressed, this, &DialogCellEditorExtend::handleDefaultSelection);
    connect(m_button, &QPushButton::clicked, this, &DialogCellEditorExtend::openDialog);
    updateContents(m_value);
    setValueValid(true);
}

void DialogCellEditorExtend::updateContents(const QVariant &value)
{
    if (m_defaultLabel)
        m_defaultLabel->setText(value.isNull() ? QString() : value.toString());
}

void DialogCellEditorExtend::doSetValue(const QVariant &value)
{
    m_value = value;
    updateContents(value);
}

void DialogCellEditorExtend::doSetFocus() { m_defaultLabel->setFocus(); }

void DialogCellEditorExtend::editOccured()
{
    const QString text = m_defaultLabel->text();
    const bool oldValid = isValueValid();
    const bool newValid = isCorrect(text);
    setValueValid(newValid);
    Q_EMIT editorValueChanged(oldValid, newValid);
}

void DialogCellEditorExtend::handleDefaultSelection()
{
    fireApplyEditorValue();
    deactivate();
}

void DialogCellEditorExtend::checkSelection()
{
    const bool selection = m_defaultLabel->hasSelectedText();
    if (selection != m_isSelection) {
        m_isSelection = selection;
        Q_EMIT enablementChanged(QStringLiteral("copy"));
        Q_EMIT enablementChanged(QStringLiteral("cut"));
    }
}

void DialogCellEditorExtend::checkDeleteable()
{
    const bool deleteable =
        m_defaultLabel->hasSelectedText() || m_defaultLabel->cursorPosition() < m_defaultLabel->text().size();
    if (deleteable != m_isDeleteable) {
        m_isDeleteable = deleteable;
        Q_EMIT enablementChanged(QStringLiteral("delete"));
    }
}

void DialogCellEditorExtend::checkSelectable()
{
    const bool selectable = !m_defaultLabel->text().isEmpty();
    if (selectable != m_isSelectable) {
        m_isSelectable = selectable;
        Q_EMIT enablementChanged(QStringLiteral("selectall"));
    }
}

void DialogCellEditorExtend::openDialog()
{
    // The edit can end while the dialog is open: the editor is then gone when it returns.
    const QPointer<DialogCellEditorExtend> self(this);
    const std::optional<QVariant> result = openDialogBox(this);
    if (!self || !result)
        return;
    if (isCorrect(*result)) {
        setValueValid(true);
        markDirty();
        doSetValue(*result);
    } else {
        setValueValid(false);
    }
    fireApplyEditorValue();
}

bool DialogCellEditorExtend::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_defaultLabel) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            fireCancelEditor();
            return true;
        }
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) {
            checkSelection();
            checkDeleteable();
            checkSelectable();
        }
    } else if (watched == m_button && event->type() == QEvent::KeyRelease
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        fireCancelEditor();
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == m_defaultLabel || watched == m_button)) {
        const QWidget *now = QApplication::focusWidget();
        if (now != m_defaultLabel && now != m_button)
            focusLost();
    }
    return CellEditor::eventFilter(watched, event);
}

} // namespace ombrel::valueeditor::ui
