/*
 * Keeps a drop-down's chosen index as the cell's value and ends the edit from the combo's own keys
 * and focus loss. Items may arrive before the control exists, since createControl loads whatever
 * m_items holds. Applying from here runs through applyEditorValueAndDeactivate, which rereads the
 * shown index, marks the editor dirty, signals and only then hides.
 */
#include "valueeditor/ui/CComboBoxCellEditor.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace ombrel::valueeditor::ui {

CComboBoxCellEditor::CComboBoxCellEditor() : CellEditor(nullptr) { }

CComboBoxCellEditor::CComboBoxCellEditor(QWidget *parent, const QStringList &items, bool border)
    : CellEditor(parent)
    , m_border(border)
{
    createControl();
    setItems(items);
}

void CComboBoxCellEditor::setItems(const QStringList &items)
{
    m_items = items;
    populateComboBoxItems();
}

QComboBox *CComboBoxCellEditor::createControl()
{
    if (m_comboBox)
        return m_comboBox;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_comboBox = new QComboBox(this);
    // Only listed entries can be chosen; the combo takes the colour of the cell around it.
    m_comboBox->setEditable(false);
    m_comboBox->setFrame(m_border);
    m_comboBox->setFont(font());
    m_comboBox->setAutoFillBackground(true);
    m_comboBox->setBackgroundRole(QPalette::Window);
    layout->addWidget(m_comboBox);
    setFocusProxy(m_comboBox);
    populateComboBoxItems();
    connect(m_comboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) { m_selection = index; });
    // The focus proxy sends the keys to the combo, so this editor sees them first only through a
    // filter on it.
    m_comboBox->installEventFilter(this);
    return m_comboBox;
}

void CComboBoxCellEditor::populateComboBoxItems()
{
    if (!m_comboBox)
        return;
    // Refilling moves the current index; listeners on the combo must not take that for a choice.
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->clear();
    m_comboBox->addItems(m_items);
    setValueValid(true);
    m_selection = 0;
    m_comboBox->setCurrentIndex(m_items.isEmpty() ? -1 : 0);
}

void CComboBoxCellEditor::doSetValue(const QVariant &value)
{
    bool isInt = false;
    const int index = value.toInt(&isInt);
    // toInt also converts text such as "3", so the type is checked too: the integer 3 selects
    // index 3, the string is refused.
    if (!m_comboBox || !isInt || value.typeId() != QMetaType::Int)
        return;
    m_selection = index;
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->setCurrentIndex(index);
}

void CComboBoxCellEditor::doSetFocus()
{
    if (m_comboBox)
        m_comboBox->setFocus();
}

void CComboBoxCellEditor::focusLost()
{
    // deactivate() clears this flag before hiding, so the focus loss that hiding causes does not
    // apply a second time.
    if (isActivated())
        applyEditorValueAndDeactivate();
}

int CComboBoxCellEditor::minimumCellWidth() const
{
    if (!m_comboBox)
        return 60;
    // An average width of 7 gives 7 * 10 + 10 = 80.
    return QFontMetrics(m_comboBox->font()).averageCharWidth() * 10 + 10;
}

void CComboBoxCellEditor::keyReleaseOccured(int character)
{
    if (character == 27)
        fireCancelEditor();
    else if (character == 9)
        applyEditorValueAndDeactivate();
}

void CComboBoxCellEditor::takeShownValue()
{
    if (m_comboBox)
        m_selection = m_comboBox->currentIndex();
}

void CComboBoxCellEditor::applyEditorValueAndDeactivate()
{
    m_selection = m_comboBox ? m_comboBox->currentIndex() : -1;
    const QVariant value = doGetValue();
    markDirty();
    setValueValid(isCorrect(value));
    // Signalled before deactivate(): CellEditor::endEdit ignores a hidden editor, so the reverse
    // order would lose the commit.
    fireApplyEditorValue();
    deactivate();
}

bool CComboBoxCellEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_comboBox) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // The window around the table must not act on these keys while the list is used.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                applyEditorValueAndDeactivate();
                return true;
            }
            if (key == Qt::Key_Escape) {
                keyReleaseOccured(27);
                return true;
            }
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                keyReleaseOccured(9);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Opening the list takes the focus with PopupFocusReason and is excluded above, or the
            // edit would end before a choice.
            focusLost();
        }
    }
    return CellEditor::eventFilter(watched, event);
}

} // namespace ombrel::valueeditor::ui
