#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

class FilterBuilder;

// The "Search" window of one browser tab: a search base (the tab's current DN, "RootDSE"
// when there is none), one level or subtree, and a filter from the builder or typed in
// "Text Filter". "   Search   " opens a "Search Results" tab, remembers the filter for the
// connection and closes the window; "  Cancel  " closes it storing nothing.
class QuickSearchDialog : public QWidget
{
    Q_OBJECT
public:
    enum Tab { BuildFilterTab = 0, TextFilterTab = 1 };

    // `currentDn`: the DN the browser tab considers current ("" for none). `textSearch`:
    // "True" or "False" picks the tab in front; nothing keeps the tab of the connection's
    // last search.
    QuickSearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &currentDn,
                      const std::optional<QString> &textSearch, QWidget *parent = nullptr);

    // Creates, centres and shows the window (does not wait).
    static QuickSearchDialog *openQuickSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                    bool fromCurrentDN, const std::optional<QString> &textSearch,
                                                    const QString &currentDn = QString());

    void search();
    void restoreDefaults();
    int ldapScope() const;

    FilterBuilder *builder() const { return m_builder; }
    QComboBox *searchBase() const { return m_searchBase; }
    QTabWidget *tabFolder() const { return m_tabFolder; }
    QPlainTextEdit *textFilter() const { return m_text; }
    QRadioButton *oneLevelButton() const { return m_oneLevelButton; }
    QRadioButton *subtreeButton() const { return m_subtreeButton; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *restoreButton() const { return m_restoreButton; }

private:
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QString m_connectionName;
    FilterBuilder *m_builder = nullptr;
    QComboBox *m_searchBase = nullptr;
    QTabWidget *m_tabFolder = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QRadioButton *m_oneLevelButton = nullptr;
    QRadioButton *m_subtreeButton = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
};

} // namespace ombrel::search::ui
