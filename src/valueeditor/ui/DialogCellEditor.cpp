#include "valueeditor/ui/DialogCellEditor.h"

#include "messagebox/ui/DialogAnswer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ombrel::valueeditor::ui {

DialogCellEditor::DialogCellEditor(QWidget *parent, bool border, Entry entry)
    : CellEditor(parent)
    , m_button(new QPushButton(QStringLiteral("..."), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (entry == Entry::Typed) {
        m_field = new QLineEdit(this);
        m_field->setFrame(border);
        layout->addWidget(m_field, 1);
    } else {
        m_label = new QLabel(this);
        m_label->setAutoFillBackground(true);
        if (border)
            m_label->setFrameShape(QFrame::Box);
        layout->addWidget(m_label, 1);
    }
    m_button->setFixedWidth(m_button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12);
    layout->addWidget(m_button);
    setFocusProxy(m_field ? static_cast<QWidget *>(m_field) : m_button);
    connect(m_button, &QPushButton::clicked, this, &DialogCellEditor::openDialog);
}

void DialogCellEditor::openDialog()
{
    // The dialog starts from what the field shows.
    takeShownValue();
    // The edit can end while the dialog is open (the table re-read, the tab closed): the
    // editor is then gone when the dialog returns, and its answer belongs to nobody.
    const QPointer<DialogCellEditor> self(this);
    const std::optional<QVariant> result = openDialogBox(window());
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

DialogCellEditor::DialogEnd DialogCellEditor::showDialog(QDialog &dialog)
{
    const QPointer<DialogCellEditor> self(this);
    const bool confirmed = messagebox::ui::execConfirmed(dialog);
    if (!self)
        return DialogEnd::EditorGone;
    return confirmed ? DialogEnd::Ok : DialogEnd::Cancel;
}

void DialogCellEditor::updateContents(const QVariant &value)
{
    const QString text = value.isValid() ? value.toString() : QString();
    if (m_field)
        m_field->setText(text);
    else
        m_label->setText(text);
}

QString DialogCellEditor::currentText() const
{
    return m_value.isValid() ? m_value.toString() : QString(QLatin1String(""));
}

QVariant DialogCellEditor::currentValue() const { return isValueValid() ? m_value : QVariant(); }

void DialogCellEditor::doSetValue(const QVariant &value)
{
    m_value = value;
    updateContents(value);
}

void DialogCellEditor::doSetFocus()
{
    if (m_field)
        m_field->setFocus();
    else
        m_button->setFocus();
}

void DialogCellEditor::takeShownValue()
{
    if (!m_field || !m_field->isModified())
        return;
    m_field->setModified(false);
    const QVariant typed(m_field->text());
    if (isCorrect(typed)) {
        setValueValid(true);
        markDirty();
        m_value = typed;
    } else {
        setValueValid(false);
    }
}

} // namespace ombrel::valueeditor::ui
