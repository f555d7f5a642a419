#pragma once

#include "DialogBase.h"

#include <QStringList>

class QCheckBox;

namespace ombrel::messagebox::ui {

// "Are you sure?": confirms moving, copying or deleting entries and deleting an attribute.
// Yes returns 0 and, with "Don't show me this again" ticked, clears the setting that the
// question text names (compared exactly): the move text confirmMove, the delete-entries text
// confirmDelete, the delete-attribute text confirmDeleteAttribute, any other text
// confirmCopy. No, Escape and the close box return 1 and change nothing. A subject, when
// given, names what the question is about (the values and their entry); it is shown below
// the question as plain text, so a value that looks like markup reads as it is stored.
class CopyCutDeleteConfirmDialog : public DialogBase
{
    Q_OBJECT
public:
    static inline const QString moveQuestion =
        QStringLiteral("Are you sure you want to move the selected entry(ies) and all its contents? ");
    static inline const QString deleteEntriesQuestion =
        QStringLiteral("Are you sure you want to delete the selected entry(ies) and all its contents? ");
    static inline const QString deleteAttributeQuestion =
        QStringLiteral("Are you sure you want to delete the selected attribute?");
    static inline const QString copyQuestion =
        QStringLiteral("Are you sure you want to copy the selected entry(ies) and all its contents?");

    // `entries`, when given, names below the question what it is about (the entries taken at
    // the click, and where they go), so that the answer is given to the target it concerns.
    CopyCutDeleteConfirmDialog(QWidget *parent, const QString &message, const QString &entries = {});

    // "Entries: <dn>" with one DN per line (the first ten, then "... and <n> more"), and
    // "Target: <dn>" when a target is given: the text of `entries` for a list of DNs.
    static QString namedEntries(const QStringList &dns, const QString &target = {});

    // The window image for a question text: Paste for moving, Delete for either delete text,
    // Copy for anything else.
    static QString iconPathFor(const QString &message);

protected:
    void buttonPressed(int id) override;

private:
    QString message;
    QCheckBox *dontShowThisButton;
};

} // namespace ombrel::messagebox::ui
