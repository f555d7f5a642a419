#include "SSLPortChangeDialog.h"

#include "DialogImages.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace ombrel::messagebox::ui {

SSLPortChangeDialog::SSLPortChangeDialog(QWidget *parent)
    : DialogBase(parent)
{
    setWindowTitle(QStringLiteral("Tip"));
    setWindowIcon(DialogImages::icon(QStringLiteral("images/Tips_16x16.gif")));
    setWindowModality(Qt::ApplicationModal);

    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(15, 8, 15, 8);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    auto *icon = new QLabel();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    grid->addWidget(icon, 0, 0, Qt::AlignLeft);
    auto *text = new QLabel(QStringLiteral("You changed the port from default '389', if it is a SSL Connection "
                                           "please make sure that you check the SSL/TLS checkbox."));
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setMinimumWidth(323);
    grid->addWidget(text, 0, 1, 1, 2);
    dontShowThisButton = new QCheckBox(QStringLiteral("Don't show me this again"));
    dontShowThisButton->setObjectName(QStringLiteral("dontShowThisButton"));
    grid->addWidget(dontShowThisButton, 1, 0, 1, 3);

    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

void SSLPortChangeDialog::buttonPressed(int id)
{
    if (id == OK && dontShowThisButton->isChecked())
        singletons::ReadWriteFileSingleton::setShowSSLTip(false);
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::messagebox::ui
