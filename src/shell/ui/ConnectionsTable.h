#pragma once

#include <QTableView>

#include <functional>
#include <memory>

class QStandardItemModel;

namespace ombrel::connection {
class ConnectionDO;
}

namespace ombrel::shell::ui {

// The list of saved connections of the " Connections  " pane: one column "Connection Name"
// (header hidden) with the connection's image, sorted by name ignoring case, the column as
// wide as the table, and the context menu of the connection list. The connection named by
// the settings' current connection is selected when the list is built.
class ConnectionsTable : public QTableView
{
    Q_OBJECT
public:
    explicit ConnectionsTable(QWidget *parent = nullptr);

    // The commands of the list's menu and double click: new, open, copy, paste, delete and
    // edit a saved connection. The connection windows (connection/ui) build on the main
    // window, so the list reaches them only through this port, which they install when the
    // widget library loads. Without one an item does nothing.
    using Definition = std::shared_ptr<connection::ConnectionDO>;
    struct Commands
    {
        std::function<void(QWidget *parent)> newConnection;
        std::function<void(QWidget *parent, const Definition &definition)> open;
        std::function<void(const Definition &definition)> copy;
        // The pasted definition (none when nothing was pasted).
        std::function<Definition()> paste;
        // true when the definition was deleted, or edited and saved.
        std::function<bool(const Definition &definition)> remove;
        std::function<bool(QWidget *parent, const Definition &definition)> edit;
    };
    static Commands &commands();

    // The names in the order shown.
    QStringList shownNames() const;
    // The definition of the first selected row; empty for none.
    std::shared_ptr<connection::ConnectionDO> selectedConnection() const;
    // Builds the context menu with its enabling for the current selection (tests read it).
    QMenu *createTableMenu();
    // Reads the saved connections again (after a paste, a delete or an edit).
    void reload();
    // Selects the row of that name (exact); false when none.
    bool selectName(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void fill();
    QStandardItemModel *m_model;
};

} // namespace ombrel::shell::ui
