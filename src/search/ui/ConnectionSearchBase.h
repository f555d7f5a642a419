#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ombrel::browser {
class OmbrelBrowser;
}
namespace ombrel::connection {
class ConnectionDO;
}
namespace ombrel::ldap {
class LDAPConnection;
}

namespace ombrel::search::ui {

// "Please Select a Bind DN": the directory as an anonymous user sees it, read one level at a
// time on a worker, from the definition's base DN ("RootDSE" and the naming contexts without
// one). OK writes the chosen DN into the caller's Bind DN field. The dialog owns the
// anonymous session it is given and disconnects it however it closes.
class ConnectionSearchBase : public QDialog
{
    Q_OBJECT
public:
    ConnectionSearchBase(QLineEdit *bindDnField, QWidget *parent,
                         std::shared_ptr<connection::ConnectionDO> connectionDO,
                         std::shared_ptr<ldap::LDAPConnection> conn);
    ~ConnectionSearchBase() override;

    std::optional<QString> textData() const { return m_textData; }
    bool isLoading() const { return m_loading > 0; }
    QTreeWidget *tree() const { return m_tree; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *okButton() const { return m_ok; }

    void done(int result) override;

private:
    void initializeTree();
    void expand(QTreeWidgetItem *item);
    QTreeWidgetItem *makeItem(QTreeWidgetItem *parent, const QString &dn, const QString &text);
    void release();

    QLineEdit *m_field;
    std::shared_ptr<connection::ConnectionDO> m_connectionDO;
    std::shared_ptr<ldap::LDAPConnection> m_conn;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    std::optional<QString> m_textData;
    int m_loading = 0;
    int m_sizeLimit = 100;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ombrel::search::ui
