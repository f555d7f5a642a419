#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ombrel::parser::ui {

FindReplaceDialog::FindReplaceDialog(QWidget *parent, QTextDocument *document, QPlainTextEdit *textViewer)
    : QDialog(parent)
    , viewer(textViewer)
    , frda(document)
{
    setWindowTitle(QStringLiteral("Find/Replace"));
    setModal(false);
    setWindowModality(Qt::NonModal);

    auto *outer = new QHBoxLayout(this);
    auto *panel = new QGridLayout();
    outer->addLayout(panel, 1);

    auto *findLabel = new QLabel(QStringLiteral("&Find:"));
    findText = new QLineEdit();
    findText->setObjectName(QStringLiteral("findText"));
    findLabel->setBuddy(findText);
    panel->addWidget(findLabel, 0, 0);
    panel->addWidget(findText, 0, 1, 1, 3);
    auto *replaceLabel = new QLabel(QStringLiteral("R&eplace With:"));
    replaceText = new QLineEdit();
    replaceText->setObjectName(QStringLiteral("replaceText"));
    replaceLabel->setBuddy(replaceText);
    panel->addWidget(replaceLabel, 1, 0);
    panel->addWidget(replaceText, 1, 1, 1, 3);

    auto *options = new QGroupBox(QStringLiteral("Options"));
    auto *optionsLayout = new QGridLayout(options);
    matchCase = new QCheckBox(QStringLiteral("&Match Case"));
    wholeWord = new QCheckBox(QStringLiteral("&Whole Word"));
    regularExpression = new QCheckBox(QStringLiteral("Regular Expression"));
    optionsLayout->addWidget(matchCase, 0, 0);
    optionsLayout->addWidget(wholeWord, 0, 1);
    optionsLayout->addWidget(regularExpression, 1, 0, 1, 2);
    panel->addWidget(options, 2, 0, 1, 2);

    auto *direction = new QGroupBox(QStringLiteral("Direction"));
    auto *directionLayout = new QVBoxLayout(direction);
    up = new QRadioButton(QStringLiteral("&Up"));
    down = new QRadioButton(QStringLiteral("D&own"));
    down->setChecked(true);
    directionLayout->addWidget(up);
    directionLayout->addWidget(down);
    panel->addWidget(direction, 2, 2, 1, 2);
    for (int c = 0; c < 4; ++c)
        panel->setColumnStretch(c, 1);

    auto *buttons = new QVBoxLayout();
    outer->addLayout(buttons);
    auto makeButton = [&](const QString &label) {
        auto *button = new QPushButton(label);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    doFindButton = makeButton(QStringLiteral("Find"));
    doFindButton->setDefault(true);
    doReplaceButton = makeButton(QStringLiteral("Replace"));
    doReplaceFindButton = makeButton(QStringLiteral("Replace/Find"));
    QPushButton *closeButton = makeButton(QStringLiteral("Close"));
    buttons->addStretch(1);
    enableReplaceButtons(false);

    connect(doFindButton, &QPushButton::clicked, this, &FindReplaceDialog::find);
    connect(doReplaceButton, &QPushButton::clicked, this, [this] {
        doReplace(replaceText->text());
        enableReplaceButtons(false);
    });
    connect(doReplaceFindButton, &QPushButton::clicked, this, [this] {
        doReplace(replaceText->text());
        find();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(findText, &QLineEdit::textChanged, this, [this] { enableReplaceButtons(false); });
    findText->setFocus();
}

int FindReplaceDialog::exec()
{
    // Not modal: the caller waits in a local event loop while every window keeps working.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    adjustSize();
    show();
    findText->setFocus();
    loop.exec(QEventLoop::DialogExec);
    return result();
}

void FindReplaceDialog::find()
{
    doFind(findText->text(), down->isChecked(), matchCase->isChecked(), wholeWord->isChecked(),
           regularExpression->isChecked());
}

void FindReplaceDialog::doFind(const QString &findString, bool forwardSearch, bool caseSensitive, bool word,
                               bool regExSearch)
{
    if (word && regExSearch) {
        showError(QStringLiteral("You can't search on both Whole Words and Regular Expressions"));
        return;
    }
    if (!viewer)
        return;
    const QTextCursor caret = viewer->textCursor();
    int start = caret.position();
    if (!forwardSearch)
        start = (caret.hasSelection() ? caret.selectionStart() : caret.position()) - 1;
    const int length = viewer->document()->characterCount() - 1;
    if (start >= length)
        start = length - 1;
    if (start < 0)
        start = 0;

    QString error;
    const auto match = frda.find(start, findString, forwardSearch, caseSensitive, word, regExSearch, &error);
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    if (!match) {
        enableReplaceButtons(false);
        return;
    }
    QTextCursor selection(viewer->document());
    selection.setPosition(match->offset);
    selection.setPosition(match->offset + match->length, QTextCursor::KeepAnchor);
    viewer->setTextCursor(selection);
    enableReplaceButtons(true);
}

void FindReplaceDialog::doReplace(const QString &text)
{
    const auto replaced = frda.replace(text);
    if (!replaced || !viewer)
        return;
    QTextCursor selection(viewer->document());
    selection.setPosition(replaced->offset);
    selection.setPosition(replaced->offset + replaced->length, QTextCursor::KeepAnchor);
    viewer->setTextCursor(selection);
}

void FindReplaceDialog::enableReplaceButtons(bool enable)
{
    doReplaceButton->setEnabled(enable);
    doReplaceFindButton->setEnabled(enable);
}

void FindReplaceDialog::showError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok, parentWidget());
    box.exec();
}

void FindReplaceDialog::done(int result)
{
    viewer = nullptr;
    QDialog::done(result);
}

} // namespace ombrel::parser::ui
