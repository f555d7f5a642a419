#include "ApplicationExitDialog.h"

#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace ombrel::messagebox::ui {

ApplicationExitDialog::ApplicationExitDialog(QWidget *parent)
    : DialogBase(parent)
{
    setWindowTitle(QStringLiteral("Confirm Exit"));
    setWindowModality(Qt::ApplicationModal);

    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(15, 5, 15, 5);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(5);
    auto *icon = new QLabel();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    grid->addWidget(icon, 0, 0, Qt::AlignLeft);
    auto *text = new QLabel(QStringLiteral("Are you sure you want to close all connections and exit ")
                            + shell::StaticVersion::productDisplayName);
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    text->setMinimumWidth(331);
    grid->addWidget(text, 0, 1, 1, 2);
    dontShowThisButton = new QCheckBox(QStringLiteral("Always exit without prompt"));
    dontShowThisButton->setObjectName(QStringLiteral("dontShowThisButton"));
    grid->addWidget(dontShowThisButton, 1, 0, 1, 3);

    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    setFixedSize(sizeHint());
}

void ApplicationExitDialog::buttonPressed(int id)
{
    if (id == OK && dontShowThisButton->isChecked())
        singletons::ReadWriteFileSingleton::preferences().showConfirmExit = false;
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::messagebox::ui
