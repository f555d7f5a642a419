#pragma once

#include "SearchWindowBase.h"

#include <memory>
#include <optional>

class QComboBox;
class QRadioButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// The "Search" window of one browser tab: a search base (the tab's current DN, "RootDSE"
// when there is none), one level or subtree, and a filter from the builder or typed in
// "Text Filter". "   Search   " opens a "Search Results" tab, remembers the filter for the
// connection and closes the window; "  Cancel  " closes it storing nothing.
class QuickSearchDialog : public SearchWindowBase
{
    Q_OBJECT
public:
    // `currentDn`: the DN the browser tab considers current ("" for none). `textSearch`:
    // "True" or "False" picks the tab in front; nothing keeps the tab of the connection's
    // last search.
    QuickSearchDialog(std::shared_ptr<browser::OmbrelBrowser> browser, const QString &currentDn,
                      const std::optional<QString> &textSearch, QWidget *parent = nullptr);

    // Creates, centres and shows the window (does not wait).
    static QuickSearchDialog *openQuickSearchDialog(const std::shared_ptr<browser::OmbrelBrowser> &browser,
                                                    bool fromCurrentDN, const std::optional<QString> &textSearch,
                                                    const QString &currentDn = QString());

    void search() override;
    void restoreDefaults() override;
    int ldapScope() const;

    QComboBox *searchBase() const { return m_searchBase; }
    QRadioButton *oneLevelButton() const { return m_oneLevelButton; }
    QRadioButton *subtreeButton() const { return m_subtreeButton; }

private:
    QComboBox *m_searchBase = nullptr;
    QRadioButton *m_oneLevelButton = nullptr;
    QRadioButton *m_subtreeButton = nullptr;
};

} // namespace ombrel::search::ui
