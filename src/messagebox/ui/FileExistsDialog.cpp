#include "FileExistsDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace ombrel::messagebox::ui {

FileExistsDialog::FileExistsDialog(QWidget *parent)
    : DialogBase(parent)
{
    setWindowTitle(QStringLiteral("Confirm"));
    setWindowModality(Qt::ApplicationModal);
    createButton(YES, QStringLiteral("Yes"), false);
    createButton(NO, QStringLiteral("No"), true);
    createButton(YES_TO_ALL, QStringLiteral("Yes To All"), false);
    createButton(NO_TO_ALL, QStringLiteral("No To All"), false);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
}

int FileExistsDialog::exec()
{
    if (!m_created) {
        m_created = true;
        auto *grid = new QGridLayout(dialogArea());
        grid->setContentsMargins(15, 8, 15, 8);
        grid->setSpacing(20);
        auto *icon = new QLabel();
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
        grid->addWidget(icon, 0, 0, Qt::AlignTop);
        auto *question = new QLabel(labelText);
        question->setObjectName(QStringLiteral("message"));
        question->setWordWrap(true);
        question->setFixedWidth(380);
        grid->addWidget(question, 0, 1);
        auto *note = new QLabel(QStringLiteral(
            "Note: Please make the selection very carefully because overwrite will remove all the child "
            "entries  under this (Destination) entry (if any) and will create new (if any)."));
        note->setObjectName(QStringLiteral("note"));
        note->setWordWrap(true);
        note->setFixedWidth(430);
        QPalette red = note->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        note->setPalette(red);
        grid->addWidget(note, 1, 0, 1, 2);
    }
    return DialogBase::exec();
}

} // namespace ombrel::messagebox::ui
