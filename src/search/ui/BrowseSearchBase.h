#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ombrel::browser {
class OmbrelBrowser;
}

namespace ombrel::search::ui {

// "Browse Directory Tree": picks an entry of the connection's directory by walking its tree
// (read one level at a time, on a worker, over the browser's own session) or by a one-line
// search. OK writes the chosen DN into the caller's drop-down and to the front of the
// connection's recent search bases; OK without a choice keeps the window open.
class BrowseSearchBase : public QDialog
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
    // Whether a read of the tree is still running.
    bool isLoading() const { return m_loading > 0; }
    QString lastSearchFilter() const { return m_searchFilter; }

    QTreeWidget *tree() const { return m_tree; }
    QComboBox *lookForCombo() const { return m_lookFor; }
    QLineEdit *searchInText() const { return m_searchIn; }
    QPushButton *okButton() const { return m_ok; }
    QLabel *statusLabel() const { return m_status; }

    // Registers the picker as what the DN editor's "Browse.." opens.
    static void registerAsDnBrowser();

private:
    void firstFill();
    void expand(QTreeWidgetItem *item);
    void fillChildren(QTreeWidgetItem *item, const QString &dn);
    QTreeWidgetItem *makeItem(QTreeWidgetItem *parent, const QString &dn, const QString &text);
    void accept() override;

    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    QComboBox *m_searchBase;
    std::optional<QString> m_textData;
    QStringList m_dnList;
    QString m_operation = QStringLiteral("=");
    QString m_searchFilter;
    int m_loading = 0;
    QTreeWidget *m_tree = nullptr;
    QComboBox *m_lookFor = nullptr;
    QToolButton *m_operationButton = nullptr;
    QLineEdit *m_searchIn = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace ombrel::search::ui
