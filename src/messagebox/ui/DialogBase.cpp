#include "DialogBase.h"

#include "util/ui/ReturnKeptFromButtons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel::messagebox::ui {

DialogBase::DialogBase(QWidget *parent)
    : QDialog(parent)
    , m_area(new QWidget(this))
    , m_buttonBar(new QHBoxLayout())
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_area, 1);
    m_buttonBar->addStretch(1);
    layout->addLayout(m_buttonBar);
}

int DialogBase::qtResultOf(int returnCode)
{
    if (returnCode == OK)
        return QDialog::Accepted;
    if (returnCode == CANCEL)
        return QDialog::Rejected;
    return returnCode;
}

int DialogBase::exec()
{
    m_returnCode = CANCEL;
    const QPointer<DialogBase> self(this);
    const int qtResult = QDialog::exec();
    if (self)
        return m_returnCode;
    // Deleted while open: Qt's result is all that is left.
    if (qtResult == QDialog::Accepted)
        return OK;
    return qtResult == QDialog::Rejected ? CANCEL : qtResult;
}

void DialogBase::done(int returnCode)
{
    m_returnCode = returnCode;
    QDialog::done(qtResultOf(returnCode));
}

void DialogBase::accept()
{
    done(OK);
}

void DialogBase::reject()
{
    done(CANCEL);
}

void DialogBase::setReturnCode(int code)
{
    m_returnCode = code;
    setResult(qtResultOf(code));
}

QPushButton *DialogBase::createButton(int id, const QString &label, bool defaultButton)
{
    auto *button = new QPushButton(label, this);
    // Enter presses the default button only, never the one that has the focus.
    button->setAutoDefault(false);
    button->setDefault(defaultButton);
    connect(button, &QPushButton::clicked, this, [this, id] { buttonPressed(id); });
    m_buttonBar->addWidget(button);
    m_buttons.insert(id, button);
    return button;
}

void DialogBase::keepReturnFrom(QPushButton *button)
{
    if (button)
        util::ui::ReturnKeptFromButtons::install(this, {button});
}

void DialogBase::buttonPressed(int id)
{
    done(id);
}

} // namespace ombrel::messagebox::ui
