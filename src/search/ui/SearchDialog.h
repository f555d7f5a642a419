#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

class FilterBuilder;

// The "Search" window of a browser tab: a search base, a filter built in the builder (or
// typed in "Text Filter") and a scope. Search opens a "Search Results" tab and closes the
// window; the window is not modal and remembers the connection's last builder table.
class SearchDialog : public QWidget
{
    Q_OBJECT
public:
    enum Tab { BuildFilterTab = 0, TextFilterTab = 1 };

    explicit SearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, QWidget *parent = nullptr);

    // Creates the window for the browser, centred on the primary screen, with the tab given
    // selected, and shows it (does not wait).
    static SearchDialog *openSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                          Tab tab = BuildFilterTab);

    // The search: the filter of the selected tab (the typed text trimmed on "Text Filter"),
    // the histories stored, the result tab opened; then the window closes. An empty filter
    // opens nothing.
    void search();
    void restoreDefaults();
    // The scope code the radio buttons give: 0 base, 1 one level, 2 subtree.
    int ldapScope() const;

    FilterBuilder *builder() const { return m_builder; }
    QComboBox *searchBaseCombo() const { return m_baseCombo; }
    QTabWidget *tabFolder() const { return m_tabFolder; }
    QPlainTextEdit *textFilter() const { return m_text; }
    QRadioButton *baseButton() const { return m_baseButton; }
    QRadioButton *oneLevelButton() const { return m_oneLevelButton; }
    QRadioButton *subtreeButton() const { return m_subtreeButton; }
    QLineEdit *countLimitText() const { return m_countLimitText; }
    QLineEdit *timeLimitText() const { return m_timeLimit; }
    QCheckBox *enableReferrals() const { return m_enableReferrals; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *restoreButton() const { return m_restoreButton; }
    QPushButton *browseButton() const { return m_browseButton; }

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_connectionName;
    FilterBuilder *m_builder = nullptr;
    QComboBox *m_baseCombo = nullptr;
    QTabWidget *m_tabFolder = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QRadioButton *m_baseButton = nullptr;
    QRadioButton *m_oneLevelButton = nullptr;
    QRadioButton *m_subtreeButton = nullptr;
    QList<QRadioButton *> m_derefButtons;
    QList<QRadioButton *> m_referralButtons;
    QLineEdit *m_countLimitText = nullptr;
    QLineEdit *m_timeLimit = nullptr;
    QCheckBox *m_enableReferrals = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QPushButton *m_browseButton = nullptr;
};

} // namespace ombrel::search::ui
