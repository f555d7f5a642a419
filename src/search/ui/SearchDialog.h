#pragma once

#include "SearchWindowBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The "Search" window of a browser tab: a search base, a filter built in the builder (or
// typed in "Text Filter") and a scope. Search opens a "Search Results" tab and closes the
// window; the window is not modal and remembers the connection's last builder table.
class SearchDialog : public SearchWindowBase
{
    Q_OBJECT
public:
    explicit SearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent = nullptr);

    // Creates the window for the browser, centred on the primary screen, with the tab given
    // selected, and shows it (does not wait).
    static SearchDialog *openSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                          Tab tab = BuildFilterTab);

    // The search: the filter of the selected tab (the typed text trimmed on "Text Filter"),
    // the histories stored, the result tab opened; then the window closes. An empty filter
    // opens nothing.
    void search() override;
    void restoreDefaults() override;
    // The scope code the radio buttons give: 0 base, 1 one level, 2 subtree.
    int ldapScope() const;

    QComboBox *searchBaseCombo() const { return m_baseCombo; }
    QRadioButton *baseButton() const { return m_baseButton; }
    QRadioButton *oneLevelButton() const { return m_oneLevelButton; }
    QRadioButton *subtreeButton() const { return m_subtreeButton; }
    QLineEdit *countLimitText() const { return m_countLimitText; }
    QLineEdit *timeLimitText() const { return m_timeLimit; }
    QCheckBox *enableReferrals() const { return m_enableReferrals; }
    QPushButton *browseButton() const { return m_browseButton; }

private:
    QComboBox *m_baseCombo = nullptr;
    QRadioButton *m_baseButton = nullptr;
    QRadioButton *m_oneLevelButton = nullptr;
    QRadioButton *m_subtreeButton = nullptr;
    QList<QRadioButton *> m_derefButtons;
    QList<QRadioButton *> m_referralButtons;
    QLineEdit *m_countLimitText = nullptr;
    QLineEdit *m_timeLimit = nullptr;
    QCheckBox *m_enableReferrals = nullptr;
    QPushButton *m_browseButton = nullptr;
};

} // namespace ombrel::search::ui
