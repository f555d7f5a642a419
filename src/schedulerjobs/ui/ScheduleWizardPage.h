#pragma once

#include <QWizardPage>

class QLabel;
class QVBoxLayout;

namespace ombrel::schedulerjobs::ui {

// The shape of the schedule wizard's pages: a title, a description, the page's information
// message (the first input rule that fails, or nothing) above the page's own controls, and the
// wizard's help topic. Next follows canFlipToNextPage, re-asked on every change.
class ScheduleWizardPage : public QWizardPage
{
public:
    ScheduleWizardPage(const QString &pageName, const QString &title, const QString &description);

    QString pageName() const { return objectName(); }
    // The page's information message; empty when every rule holds.
    QString message() const;
    void updateStatus(const QString &text);

    // The page's rules; true when Next may be pressed. Writes what the page edits.
    virtual bool canFlipToNextPage() { return true; }
    bool isComplete() const override;

    // Asks the wizard to check its buttons again (after any change of an input).
    void updateButtons();

    // Opens the wizard's help topic "scheduleldapexporttoexcel.html".
    static void openHelp(QWidget *parent);

protected:
    // Where the page puts its controls.
    QVBoxLayout *content() const { return m_content; }

private:
    QLabel *m_message;
    QVBoxLayout *m_content;
};

} // namespace ombrel::schedulerjobs::ui
