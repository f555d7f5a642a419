#pragma once

#include "DirectoryPicker.h"

#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// "Browse Directory Tree": picks an entry of the connection's directory by walking its tree
// (read one level at a time, on a worker, over the browser's own session) or by a one-line
// search. OK writes the chosen DN into the caller's drop-down (its items the connection's
// recent search bases) and to the front of those bases; OK without a choice keeps the window
// open. After OK, textData() is the entry the user selected last and dnList() every entry
// selected: callers that need the DN itself read these, not the drop-down.
class BrowseSearchBase : public DirectoryPicker
{
    Q_OBJECT
public:
    BrowseSearchBase(QComboBox *searchBase, QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                     bool multiSelection = false);

    // The filter the search row gives ("(!(a=v))" for "!=", "(a<op>v)" otherwise; the value
    // escaped, "*" kept as a wildcard).
    QString searchRowFilter() const;
    void findNow();
    void setOperation(const QString &operation);

    std::optional<QString> textData() const { return m_textData; }
    QStringList dnList() const { return m_dnList; }
    QString lastSearchFilter() const { return m_searchFilter; }

    QComboBox *lookForCombo() const { return m_lookFor; }
    QLineEdit *searchInText() const { return m_searchIn; }

    // Registers the picker as what the DN editor's "Browse.." opens.
    static void registerAsDnBrowser();

private:
    void refill() override;
    void expand(QTreeWidgetItem *item) override;
    // A lost connection of the tab's session (a level read, Find Now) opens the reconnect
    // prompt, as the tab's own tree does; the status line shows every failure.
    void levelFailed(const ldap::LDAPException &failure) override;
    void accept() override;
    // Makes the box show the DN: its edit text, or for a box without an edit field the item
    // with that text (added in front when missing).
    static void showChosen(QComboBox *box, const QString &dn);

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QComboBox *m_searchBase;
    std::optional<QString> m_textData;
    QStringList m_dnList;
    QString m_operation = QStringLiteral("=");
    QString m_searchFilter;
    QComboBox *m_lookFor = nullptr;
    QToolButton *m_operationButton = nullptr;
    QLineEdit *m_searchIn = nullptr;
};

} // namespace ombrel::search::ui
