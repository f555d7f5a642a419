#include "valueeditor/ui/IntegerDialog.h"

#include "util/ui/SWTResourceManager.h"

#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace ombrel::valueeditor::ui {

IntegerDialog::IntegerDialog(QWidget *parent, qint32 initialValue)
    : DialogBase(parent)
    , m_spinner(new QSpinBox(dialogArea()))
    , m_initialValue(initialValue)
{
    setWindowTitle(QStringLiteral("Integer Editor"));
    setWindowIcon(util::ui::SWTResourceManager::getImage(QString(), QStringLiteral("images/NumberEditor_16x16.gif")));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(dialogArea());
    m_spinner->setObjectName(QStringLiteral("spinner"));
    m_spinner->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    m_spinner->setSingleStep(1);
    m_spinner->setValue(m_initialValue);
    layout->addWidget(m_spinner);
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

void IntegerDialog::okPressed()
{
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
