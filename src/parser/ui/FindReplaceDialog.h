#pragma once

#include "parser/FindReplaceDocumentAdapter.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
#include <QPlainTextEdit>
class QPushButton;
class QRadioButton;
class QTextDocument;

namespace ombrel::parser::ui {

// "Find/Replace" over a text viewer and its document. The window is not modal; exec() shows
// it and returns when it closes, while the other windows keep working. "Find" (the default
// button) searches from the caret, downward or upward, without wrapping around, and selects
// the match; "Replace" replaces the last match with the replacement text taken literally and
// disables itself and "Replace/Find" until the next successful find; editing the find text
// disables them too. Whole word together with a regular expression, and an invalid regular
// expression, are reported in an "Error" box.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    FindReplaceDialog(QWidget *parent, QTextDocument *document, QPlainTextEdit *viewer);

    int exec() override;

    void doFind(const QString &findString, bool forwardSearch, bool matchCase, bool wholeWord, bool regExSearch);
    void doReplace(const QString &replaceText);
    void enableReplaceButtons(bool enable);
    void showError(const QString &message);

public Q_SLOTS:
    // Closing (Close, Escape, the close box) lets go of the viewer; its text stays as it is.
    void done(int result) override;

private:
    void find();

    QPointer<QPlainTextEdit> viewer;
    FindReplaceDocumentAdapter frda;
    QLineEdit *findText;
    QLineEdit *replaceText;
    QCheckBox *matchCase;
    QCheckBox *wholeWord;
    QCheckBox *regularExpression;
    QRadioButton *up;
    QRadioButton *down;
    QPushButton *doFindButton;
    QPushButton *doReplaceButton;
    QPushButton *doReplaceFindButton;
};

} // namespace ombrel::parser::ui
