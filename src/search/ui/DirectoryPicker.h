#pragma once

#include <QDialog>

#include <memory>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::ldap {
class LDAPException;
}

namespace ombrel::search::ui {

// What the directory pickers ("Browse Directory Tree", "Please Select a Bind DN") share: a
// tree of entries read one level at a time on a worker, with "Refresh", "Collapse All" and
// "Up" above it, a status line under it and OK/Cancel. An item not read yet carries one
// empty child so that it can be expanded; expanding it reads its level once.
class DirectoryPicker : public QDialog
{
    Q_OBJECT
public:
    QTreeWidget *tree() const { return m_tree; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *okButton() const { return m_ok; }
    // Whether a read of the tree is still running.
    bool isLoading() const { return m_loading > 0; }

protected:
    static constexpr int dnRole = Qt::UserRole;
    static constexpr int readRole = Qt::UserRole + 1;

    explicit DirectoryPicker(QWidget *parent);
    ~DirectoryPicker() override;

    // Adds the row "prompt" with the tool bar, the tree, the status line and OK/Cancel (not
    // connected: each picker decides what OK does) to the layout. Refresh and Collapse All
    // fill the tree anew (refill), Up selects the parent of the selected item.
    QDialogButtonBox *addTreeArea(QVBoxLayout *layout, const QString &prompt);
    // A new item for the DN, unread, under `parent` (at the top without one).
    QTreeWidgetItem *makeItem(QTreeWidgetItem *parent, const QString &dn, const QString &text);
    // Whether the item is still in the tree (Refresh may have dropped it during a read).
    bool holds(const QTreeWidgetItem *item) const;
    // Reads the children of the item's DN through the browser behind the tree loader's
    // progress window (PickerLevels) and shows them (leaves without an expander) and the
    // outcome on the status line. A Cancel keeps the entries read so far; a level of which
    // nothing was read (cancelled, failed, or the connection lost) stays unread, collapsed
    // with its expander, and is read again when expanded again.
    void readLevel(QTreeWidgetItem *item, const std::shared_ptr<browser::OmbrelBrowser> &browser, int maxResults);
    // A read of a level failed outside its entries (after the status line says so).
    virtual void levelFailed(const ldap::LDAPException &) {}

    // Fills the tree from its first item.
    virtual void refill() = 0;
    // The item was expanded: read its level when it has not been read.
    virtual void expand(QTreeWidgetItem *item) = 0;

    int m_loading = 0;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ombrel::search::ui
