#include "SameFileDialog.h"

#include "ldap/LDAPDN.h"
#include "util/ui/PlainTextEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ombrel::messagebox::ui {

SameFileDialog::SameFileDialog(QWidget *parent, const QString &cancelAll)
    : DialogBase(parent)
    , cancelAllButtonString(cancelAll)
{
    setWindowTitle(QStringLiteral("DN Conflict"));
    setWindowModality(Qt::ApplicationModal);
    createButton(OK, QStringLiteral("OK"), true);
    createButton(CANCEL, QStringLiteral("Cancel"), false);
    createButton(CANCEL_ALL, cancelAllButtonString, false);
}

int SameFileDialog::exec()
{
    create();
    return DialogBase::exec();
}

void SameFileDialog::create()
{
    if (text)
        return;
    auto *grid = new QGridLayout(dialogArea());
    grid->setContentsMargins(15, 7, 15, 5);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(10);

    auto *label = new util::ui::PlainTextEdit(labelText);
    label->setObjectName(QStringLiteral("labelText"));
    label->setReadOnly(true);
    label->setFrameShape(QFrame::NoFrame);
    label->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    label->setFixedSize(405, 42);
    label->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(label, 0, 0, 1, 2);

    text = new QLineEdit(textString);
    text->setObjectName(QStringLiteral("text"));
    text->setFixedWidth(405);
    grid->addWidget(text, 1, 0, 1, 2);

    auto *previewLabel = new QLabel(QStringLiteral("DN Preview: "));
    previewLabel->setFixedHeight(22);
    grid->addWidget(previewLabel, 2, 0);
    text_1 = new QLineEdit();
    text_1->setObjectName(QStringLiteral("text_1"));
    text_1->setReadOnly(true);
    text_1->setFixedSize(350, 22);
    grid->addWidget(text_1, 2, 1);

    errorLabel = new QLabel();
    errorLabel->setObjectName(QStringLiteral("errorLabel"));
    errorLabel->setFixedWidth(393);
    QPalette red = errorLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    errorLabel->setPalette(red);
    grid->addWidget(errorLabel, 3, 0, 1, 2);

    showDnPreview();
    connect(text, &QLineEdit::textChanged, this, [this] {
        showDnPreview();
        disableEnableOkButton();
    });
    text->setFocus();
}

void SameFileDialog::showDnPreview()
{
    const QString value = text ? text->text() : textString;
    previewString = firstPart + QLatin1Char('=') + ldap::LDAPDN::escapeValue(value) + QLatin1Char(',') + parentDn;
    if (text_1)
        text_1->setText(previewString);
}

void SameFileDialog::disableEnableOkButton()
{
    if (!text)
        return;
    const QString value = text->text();
    QPushButton *ok = getButton(OK);
    if (value.isEmpty()) {
        ok->setEnabled(false);
        errorLabel->setText(QStringLiteral("Names cannot be empty"));
    } else if (ldap::LDAPDN::sameDn(previewString, beforeDn)) {
        // Compared as DNs: the server's "cn=Smith\2C John" is the DN a typed "Smith, John"
        // gives back; the value's letter case still counts.
        ok->setEnabled(false);
        errorLabel->setText(QStringLiteral("You must use a different name"));
    } else {
        ok->setEnabled(true);
        errorLabel->setText(QString());
    }
    textString = value;
}

} // namespace ombrel::messagebox::ui
