#include "valueeditor/ui/DialogCellEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ombrel::valueeditor::ui {

DialogCellEditor::DialogCellEditor(QWidget *parent, bool border)
    : CellEditor(parent)
    , m_label(new QLabel(this))
    , m_button(new QPushButton(QStringLiteral("..."), this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label->setAutoFillBackground(true);
    if (border)
        m_label->setFrameShape(QFrame::Box);
    layout->addWidget(m_label, 1);
    m_button->setFixedWidth(m_button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12);
    layout->addWidget(m_button);
    setFocusProxy(m_button);
    connect(m_button, &QPushButton::clicked, this, &DialogCellEditor::openDialog);
}

void DialogCellEditor::openDialog()
{
    const std::optional<QVariant> result = openDialogBox(window());
    if (!result)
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

void DialogCellEditor::updateContents(const QVariant &value)
{
    m_label->setText(value.isValid() ? value.toString() : QString());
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

void DialogCellEditor::doSetFocus() { m_button->setFocus(); }

} // namespace ombrel::valueeditor::ui
