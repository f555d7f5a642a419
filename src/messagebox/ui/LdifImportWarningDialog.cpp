#include "LdifImportWarningDialog.h"

#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace ombrel::messagebox::ui {

LdifImportWarningDialog::LdifImportWarningDialog(QWidget *parent)
    : DialogBase(parent)
{
    setWindowTitle(QStringLiteral("Ldif Import"));
    setWindowModality(Qt::ApplicationModal);

    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(15, 8, 15, 8);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    auto *icon = new QLabel();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    auto *text = new QLabel(QStringLiteral(
        "No validations are performed during Ldif import, please validate the data after the import and make "
        "sure that all the fields are imported correctly. Please click 'OK' to continue or 'Cancel' to stop "
        "the import process"));
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setFixedWidth(333);
    grid->addWidget(text, 0, 1, 1, 2);
    dontShowThisButton = new QCheckBox(QStringLiteral("Don't show me this again"));
    dontShowThisButton->setObjectName(QStringLiteral("dontShowThisButton"));
    grid->addWidget(dontShowThisButton, 1, 0, 1, 3);

    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

void LdifImportWarningDialog::buttonPressed(int id)
{
    if (id == OK && dontShowThisButton->isChecked())
        singletons::ReadWriteFileSingleton::setShowLdifTip(false);
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::messagebox::ui
