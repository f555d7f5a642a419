#pragma once

#include "DirectoryPicker.h"

#include <memory>
#include <optional>

class QLineEdit;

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
class ConnectionSearchBase : public DirectoryPicker
{
    Q_OBJECT
public:
    ConnectionSearchBase(QLineEdit *bindDnField, QWidget *parent,
                         std::shared_ptr<connection::ConnectionDO> connectionDO,
                         std::shared_ptr<ldap::LDAPConnection> conn);
    ~ConnectionSearchBase() override;

    std::optional<QString> textData() const { return m_textData; }

    void done(int result) override;

private:
    void refill() override;
    void expand(QTreeWidgetItem *item) override;
    void release();

    QLineEdit *m_field;
    std::shared_ptr<connection::ConnectionDO> m_connectionDO;
    std::shared_ptr<ldap::LDAPConnection> m_conn;
    std::shared_ptr<browser::OmbrelBrowser> m_browser;
    std::optional<QString> m_textData;
    int m_sizeLimit = 100;
};

} // namespace ombrel::search::ui
