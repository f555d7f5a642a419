#include "valueeditor/ui/IntegerDialog.h"

#include "util/ui/SWTResourceManager.h"
#include "valueeditor/NumberText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace ombrel::valueeditor::ui {

IntegerDialog::IntegerDialog(QWidget *parent) : DialogBase(parent)
{
    setWindowTitle(QStringLiteral("Integer Editor"));
    setWindowIcon(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/NumberEditor_16x16.gif")));
    setSizeGripEnabled(true);
    new QVBoxLayout(dialogArea());
}

IntegerDialog::IntegerDialog(QWidget *parent, qint32 initialValue) : IntegerDialog(parent)
{
    m_initialValue = initialValue;
    m_spinner = new QSpinBox(dialogArea());
    m_spinner->setObjectName(QStringLiteral("spinner"));
    m_spinner->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    m_spinner->setSingleStep(1);
    m_spinner->setValue(m_initialValue);
    dialogArea()->layout()->addWidget(m_spinner);
    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

IntegerDialog::IntegerDialog(QWidget *parent, const QString &storedText) : IntegerDialog(parent)
{
    m_storedText = storedText;
    auto *note = new QLabel(QStringLiteral("This value does not fit the number field and is shown as stored."),
                            dialogArea());
    note->setObjectName(QStringLiteral("numberNote"));
    note->setWordWrap(true);
    dialogArea()->layout()->addWidget(note);
    m_numberText = new QLineEdit(storedText, dialogArea());
    m_numberText->setObjectName(QStringLiteral("numberText"));
    dialogArea()->layout()->addWidget(m_numberText);
    // OK is the default button: Return in a field gives the value back, as Return in a cell does.
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    connect(m_numberText, &QLineEdit::textChanged, this, &IntegerDialog::updateOk);
    updateOk();
}

void IntegerDialog::updateOk()
{
    // The stored text as it is, or a new decimal integer of any size.
    const QString text = m_numberText->text();
    getButton(OK)->setEnabled(text == m_storedText || NumberText::isInteger(text));
}

void IntegerDialog::okPressed()
{
    if (m_numberText) {
        if (!getButton(OK)->isEnabled())
            return;
        m_returnText = m_numberText->text();
        done(OK);
        return;
    }
    m_spinner->interpretText();
    m_returnValue = m_spinner->value();
    done(OK);
}

void IntegerDialog::buttonPressed(int id)
{
    if (id == OK)
        okPressed();
    else
        DialogBase::buttonPressed(id);
}

} // namespace ombrel::valueeditor::ui
