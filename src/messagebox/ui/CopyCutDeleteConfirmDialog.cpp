#include "CopyCutDeleteConfirmDialog.h"

#include "DialogImages.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace ombrel::messagebox::ui {

CopyCutDeleteConfirmDialog::CopyCutDeleteConfirmDialog(QWidget *parent, const QString &question,
                                                       const QString &subject)
    : DialogBase(parent)
    , message(question)
{
    setWindowTitle(QStringLiteral("Are you sure?"));
    setWindowIcon(DialogImages::icon(iconPathFor(message)));
    setWindowModality(Qt::ApplicationModal);

    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(15, 5, 15, 5);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(5);
    auto *icon = new QLabel();
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    grid->addWidget(icon, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("message"));
    text->setWordWrap(true);
    grid->addWidget(text, 0, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    int row = 1;
    if (!subject.isEmpty()) {
        auto *named = new QLabel(subject);
        named->setObjectName(QStringLiteral("subject"));
        named->setTextFormat(Qt::PlainText);
        named->setWordWrap(true);
        grid->addWidget(named, row++, 1, 1, 2);
    }
    dontShowThisButton = new QCheckBox(QStringLiteral("Don't show me this again"));
    dontShowThisButton->setObjectName(QStringLiteral("dontShowThisButton"));
    grid->addWidget(dontShowThisButton, row, 0, 1, 3);

    createButton(OK, QStringLiteral("Yes"), false);
    createButton(CANCEL, QStringLiteral("No"), false);
    // A fixed window of 416 x 192, grown only where the platform's fonts need more room.
    setFixedSize(QSize(416, 192).expandedTo(minimumSizeHint()));
}

QString CopyCutDeleteConfirmDialog::iconPathFor(const QString &question)
{
    if (question == moveQuestion)
        return QStringLiteral("images/Paste_16x16.gif");
    if (question == deleteEntriesQuestion || question == deleteAttributeQuestion)
        return QStringLiteral("images/Delete_16x16.gif");
    return QStringLiteral("images/Copy_16x16.gif");
}

void CopyCutDeleteConfirmDialog::buttonPressed(int id)
{
    if (id == OK && dontShowThisButton->isChecked()) {
        using Store = singletons::ReadWriteFileSingleton;
        if (message == moveQuestion)
            Store::setConfirmElementMove(false);
        else if (message == deleteEntriesQuestion)
            Store::setConfirmElementDelete(false);
        else if (message == deleteAttributeQuestion)
            Store::setConfirmAttributeDelete(false);
        else
            Store::setConfirmElementCopy(false);
    }
    DialogBase::buttonPressed(id);
}

} // namespace ombrel::messagebox::ui
