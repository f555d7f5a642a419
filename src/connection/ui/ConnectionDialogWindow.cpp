#include "ConnectionDialogWindow.h"

#include "ConnectionOpener.h"
#include "LdapConnectionWizard.h"
#include "messagebox/ui/DialogAnswer.h"

#include "browser/maintable/ui/ColumnViewerSorter.h"
#include "connection/ConnectionDO.h"
#include "messagebox/Messages.h"
#include "messagebox/ui/EnterPasswordDialog.h"
#include "preferences/Preferences.h"
#include "preferences/ui/ConnectionPreferences.h"
#include "shell/StaticVersion.h"
#include "shell/ui/HelpLinks.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/LogCategories.h"
#include "util/ui/SWTResourceManager.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrel::connection::ui {

using browser::maintable::ui::ColumnViewerSorter;
using messagebox::Messages;
using singletons::ReadWriteFileSingleton;

namespace {

QPointer<ConnectionDialogWindow> g_open;
constexpr int RowRole = Qt::UserRole + 1;

// Sorts a column by its text, letter case aside.
class TextSorter : public ColumnViewerSorter
{
public:
    using ColumnViewerSorter::ColumnViewerSorter;

protected:
    int doCompare(QTableView *, const QModelIndex &e1, const QModelIndex &e2) const override
    {
        return e1.data().toString().compare(e2.data().toString(), Qt::CaseInsensitive);
    }
};

QString textOrEmpty(const QString &value)
{
    return value.isNull() ? QString() : value;
}

} // namespace

ConnectionDialogWindow::ConnectionDialogWindow(QWidget *parent)
    : QDialog(parent),
      userDN(new QLineEdit),
      password(new QLineEdit),
      baseDN(new QLineEdit),
      port(new QLineEdit),
      hostname(new QLineEdit),
      tableviewer(new QTableView),
      m_model(new QStandardItemModel(this)),
      m_deleteButton(new QPushButton(QStringLiteral("Delete"))),
      sslCheck(new QCheckBox(shell::StaticVersion::ssltls)),
      savePasswordCheck(new QCheckBox(QStringLiteral("Save Password"))),
      progressBarLabel(new QLabel),
      connectionDialogProgressBar(new QProgressBar)
{
    setObjectName(QStringLiteral("ConnectionDialog"));
    setWindowTitle(QStringLiteral("Open Connection"));
    setWindowIcon(QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::connection"),
                                                               QStringLiteral("images/Icon_OpenFolder_16x16.gif"))));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(786, 575);
    userDN->setObjectName(QStringLiteral("userDN"));
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    baseDN->setObjectName(QStringLiteral("baseDN"));
    port->setObjectName(QStringLiteral("port"));
    hostname->setObjectName(QStringLiteral("hostname"));
    sslCheck->setObjectName(QStringLiteral("sslCheck"));
    savePasswordCheck->setObjectName(QStringLiteral("savePasswordCheck"));
    tableviewer->setObjectName(QStringLiteral("tableviewer"));
    progressBarLabel->setObjectName(QStringLiteral("progressBarLabel"));
    progressBarLabel->setWordWrap(true);
    connectionDialogProgressBar->setObjectName(QStringLiteral("connectionDialogProgressBar"));
    connectionDialogProgressBar->hide();

    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("New Connection"), this, [this] { newConnection(); });
    file->addAction(QStringLiteral("Close"), this, [this] { close(); });
    menuBar->addAction(QStringLiteral("Help"), this,
                       [this] { shell::ui::HelpLinks::openHelpUrl(QStringLiteral("openconnectiondialog.html"), this); });
    layout->setMenuBar(menuBar);

    auto *header = new QLabel(QStringLiteral("Select Connection"));
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSize(9);
    header->setFont(bold);
    layout->addWidget(header);

    m_model->setHorizontalHeaderLabels({QStringLiteral("Connection Name"), QStringLiteral("Hostname"),
                                        QStringLiteral("Port")});
    auto *proxy = new ColumnViewerSorter::Proxy(this);
    proxy->setSourceModel(m_model);
    tableviewer->setModel(proxy);
    tableviewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableviewer->setSelectionMode(QAbstractItemView::SingleSelection);
    tableviewer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableviewer->verticalHeader()->hide();
    tableviewer->horizontalHeader()->setSectionsMovable(true);
    tableviewer->viewport()->installEventFilter(this);
    for (int column = 0; column < 3; ++column)
        new TextSorter(tableviewer, column);
    fillTable();

    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(tableviewer, 1);
    auto *buttons = new QVBoxLayout;
    const auto button = [&](const QString &text, auto handler) {
        auto *b = new QPushButton(text);
        b->setObjectName(text);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("New"), [this] { newConnection(); });
    button(QStringLiteral("Connect"), [this] { connectSelected(); });
    button(QStringLiteral("Configure"), [this] { configure(); });
    button(QStringLiteral("Refresh"), [this] { refresh(); });
    m_deleteButton->setAutoDefault(false);
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteSelected(); });
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    tableRow->addLayout(buttons);
    layout->addLayout(tableRow, 1);

    auto *server = new QGroupBox(QStringLiteral("Server Parameters"));
    auto *s = new QGridLayout(server);
    s->addWidget(new QLabel(QStringLiteral("Hostname:")), 0, 0);
    s->addWidget(hostname, 0, 1);
    s->addWidget(new QLabel(QStringLiteral("Port:")), 0, 2);
    s->addWidget(port, 0, 3);
    s->addWidget(sslCheck, 0, 4);
    s->addWidget(new QLabel(QStringLiteral("Base DN:")), 1, 0);
    s->addWidget(baseDN, 1, 1, 1, 4);
    layout->addWidget(server);
    auto *security = new QGroupBox(QStringLiteral("Security (leave blank for anonymous)"));
    auto *c = new QGridLayout(security);
    c->addWidget(new QLabel(QStringLiteral("UserDN:")), 0, 0);
    c->addWidget(userDN, 0, 1);
    c->addWidget(new QLabel(QStringLiteral("Password:")), 1, 0);
    c->addWidget(password, 1, 1);
    c->addWidget(savePasswordCheck, 2, 1);
    layout->addWidget(security);
    layout->addWidget(progressBarLabel);
    layout->addWidget(connectionDialogProgressBar);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *connectButton = new QPushButton(QStringLiteral("Connect"));
    connectButton->setObjectName(QStringLiteral("bottomConnect"));
    connectButton->setToolTip(QStringLiteral("Click to Connect"));
    connectButton->setAutoDefault(false);
    connect(connectButton, &QPushButton::clicked, this, [this] { connectSelected(); });
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    bottom->addWidget(connectButton);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);

    connect(tableviewer->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(tableviewer, &QTableView::doubleClicked, this, [this] { connectSelected(); });

    const QString current = ReadWriteFileSingleton::getConnectionName();
    if (!current.isEmpty())
        selectConnection(current);
}

ConnectionDialogWindow::~ConnectionDialogWindow()
{
    if (m_connect && m_connecting)
        m_connect->cancel();
}

ConnectionDialogWindow *ConnectionDialogWindow::openDialog(QWidget *parent)
{
    if (g_open) {
        g_open->raise();
        g_open->activateWindow();
        return g_open;
    }
    auto *dialog = new ConnectionDialogWindow(parent);
    g_open = dialog;
    if (parent) {
        const QRect p = parent->geometry();
        dialog->move(p.left() + (p.width() - dialog->width()) / 2, p.top() + (p.height() - dialog->height()) / 2);
    }
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

ConnectionDialogWindow *ConnectionDialogWindow::openInstance()
{
    return g_open;
}

void ConnectionDialogWindow::fillTable()
{
    m_model->removeRows(0, m_model->rowCount());
    m_input = ReadWriteFileSingleton::getConnectionList();
    for (const auto &d : std::as_const(m_input))
        if (d)
            addRow(d);
}

void ConnectionDialogWindow::addRow(const std::shared_ptr<ConnectionDO> &d)
{
    if (!m_input.contains(d))
        m_input << d;
    QList<QStandardItem *> cells{new QStandardItem(textOrEmpty(d->getConnectionName())),
                                 new QStandardItem(textOrEmpty(d->getHostName())),
                                 new QStandardItem(textOrEmpty(d->getPort()))};
    cells.first()->setData(QVariant::fromValue(static_cast<int>(m_input.indexOf(d))), RowRole);
    m_model->appendRow(cells);
}

QStringList ConnectionDialogWindow::shownNames() const
{
    QStringList names;
    for (int row = 0; row < tableviewer->model()->rowCount(); ++row)
        names << tableviewer->model()->index(row, 0).data().toString();
    return names;
}

std::shared_ptr<ConnectionDO> ConnectionDialogWindow::selectedConnection() const
{
    const QModelIndexList rows = tableviewer->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const int index = rows.first().data(RowRole).toInt();
    return index >= 0 && index < m_input.size() ? m_input[index] : nullptr;
}

bool ConnectionDialogWindow::selectConnection(const QString &name)
{
    for (int row = 0; row < tableviewer->model()->rowCount(); ++row) {
        const QModelIndex index = tableviewer->model()->index(row, 0);
        if (index.data().toString() == name) {
            tableviewer->selectRow(row);
            tableviewer->scrollTo(index);
            return true;
        }
    }
    return false;
}

void ConnectionDialogWindow::selectionChanged()
{
    resetFields();
    if (const auto d = selectedConnection()) {
        setConnectionValues(d);
        currentItemText = d->getConnectionName();
        ReadWriteFileSingleton::setConnectionNamae(currentItemText);
    }
}

void ConnectionDialogWindow::resetFields()
{
    for (QLineEdit *field : {userDN, password, baseDN, port, hostname})
        field->clear();
    sslCheck->setChecked(false);
    savePasswordCheck->setChecked(false);
}

void ConnectionDialogWindow::setConnectionValues(const std::shared_ptr<ConnectionDO> &d)
{
    if (!d)
        return;
    userDN->setText(textOrEmpty(d->getBindDN()));
    try {
        const QString saved = d->getSavedPassword();
        if (!saved.isEmpty())
            password->setText(saved);
    } catch (const std::exception &e) {
        // The saved password cannot be read back: the field stays empty and Connect asks.
        qCWarning(util::lcMessage).noquote() << e.what();
    }
    baseDN->setText(textOrEmpty(d->getBaseDn()));
    hostname->setText(textOrEmpty(d->getHostName()));
    port->setText(textOrEmpty(d->getPort()));
    savePasswordCheck->setChecked(d->isSavePassword());
    sslCheck->setChecked(d->isSsl());
}

void ConnectionDialogWindow::setConnectionDO(ConnectionDO &d) const
{
    d.setBindDN(userDN->text());
    d.setHostName(hostname->text());
    d.setPort(port->text());
    d.setBaseDn(baseDN->text());
    d.setSsl(sslCheck->isChecked());
    d.setSavePassword(savePasswordCheck->isChecked());
    d.setPassword(password->text());
    if (!userDN->text().isEmpty() && !password->text().isEmpty()) {
        d.setAnonymousAuthentication(false);
        d.setSimpleAuthentication(true);
    }
}

void ConnectionDialogWindow::stopProgress()
{
    m_connecting = false;
    connectionDialogProgressBar->hide();
    progressBarLabel->clear();
    progressBarLabel->hide();
}

void ConnectionDialogWindow::connectSelected()
{
    if (m_connecting)
        return;
    connectionDialogProgressBar->show();
    progressBarLabel->show();
    progressBarLabel->setText(QStringLiteral("Connecting, please wait.."));
    // The progress is painted before anything else happens.
    QTimer::singleShot(0, this, [this] { makeConnection(); });
}

void ConnectionDialogWindow::makeConnection()
{
    const auto d = selectedConnection();
    if (!d) {
        stopProgress();
        Messages::current()->notify(Messages::Severity::Error, QStringLiteral("No Connection Selected"),
                                    QStringLiteral("Please select a connection"));
        return;
    }
    if (ConnectionOpener::bringToFront(d->getConnectionName())) {
        stopProgress();
        close();
        return;
    }
    setConnectionDO(*d);
    if (!userDN->text().isEmpty() && password->text().isEmpty()) {
        messagebox::ui::EnterPasswordDialog prompt(this, d);
        if (!messagebox::ui::execConfirmed(prompt)) {
            stopProgress();
            return;
        }
        try {
            password->setText(d->getSavedPassword());
        } catch (const std::exception &e) {
            qCWarning(util::lcMessage).noquote() << e.what();
        }
        savePasswordCheck->setChecked(d->isSavePassword());
        userDN->setText(textOrEmpty(d->getBindDN()));
    }
    setConnectionDO(*d);
    m_connecting = true;
    m_connect = ConnectionOpener::open(this, d, {connectionDialogProgressBar, progressBarLabel},
                                       [this](const std::shared_ptr<browser::OmbrelBrowser> &browser) {
                                           stopProgress();
                                           if (!browser)
                                               return;  // the failure has been shown; the dialog stays
                                           ConnectionOpener::showBrowser(browser);
                                           close();
                                       });
}

void ConnectionDialogWindow::newConnection()
{
    LdapConnectionWizard wizard(this);
    connect(&wizard, &LdapConnectionWizard::added, this, [this](const std::shared_ptr<ConnectionDO> &d) {
        addRow(d);
        selectConnection(d->getConnectionName());
    });
    wizard.exec();
    if (wizard.performFinish)
        close();
}

void ConnectionDialogWindow::configure()
{
    const auto d = selectedConnection();
    if (!d)
        return;
    preferences::ui::ConnectionPreferences properties(this, d);
    if (!messagebox::ui::execConfirmed(properties))
        return;
    const QModelIndexList rows = tableviewer->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        const int row = rows.first().row();
        QAbstractItemModel *model = tableviewer->model();
        model->setData(model->index(row, 0), textOrEmpty(d->getConnectionName()));
        model->setData(model->index(row, 1), textOrEmpty(d->getHostName()));
        model->setData(model->index(row, 2), textOrEmpty(d->getPort()));
    }
    resetFields();
    setConnectionValues(d);
}

void ConnectionDialogWindow::refresh()
{
    // The rows are read again from the dialog's own input (not from the settings).
    const QString selected = currentItemText;
    m_model->removeRows(0, m_model->rowCount());
    const auto input = m_input;
    for (const auto &d : input)
        if (d)
            addRow(d);
    if (!selected.isEmpty())
        selectConnection(selected);
}

void ConnectionDialogWindow::deleteSelected()
{
    const auto d = selectedConnection();
    if (!d)
        return;
    const int answer =
        Messages::current()->ask(QStringLiteral("Delete Confirmation"),
                                 QStringLiteral("Are you sure to delete the connection\" ") + currentItemText
                                     + QLatin1Char('"'),
                                 {QStringLiteral("Yes"), QStringLiteral("No")});
    if (answer != 0)
        return;
    auto &list = ReadWriteFileSingleton::preferences().connectionsVector;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->getConnectionName() == currentItemText) {
            list.removeAt(i);
            break;
        }
    }
    ReadWriteFileSingleton::serializePreferences();
    const QModelIndexList rows = tableviewer->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        tableviewer->model()->removeRow(rows.first().row());
    // Rows refer to positions in the input: rebuilding them renumbers what is left.
    m_input.removeAll(d);
    refresh();
    resetFields();
}

bool ConnectionDialogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tableviewer->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}

// On every resize the name and host columns get four tenths of the table's width each and the
// port column the rest, so that neither name is cut to a few characters by a wide port column.
// The user can still widen a column until the next resize.
void ConnectionDialogWindow::fitColumns()
{
    const int width = tableviewer->viewport()->width();
    if (width <= 0)
        return;
    QHeaderView *header = tableviewer->horizontalHeader();
    const int share = width * 4 / 10;
    header->resizeSection(0, share);
    header->resizeSection(1, share);
    header->resizeSection(2, std::max(0, width - 2 * share));
}

void ConnectionDialogWindow::reject()
{
    // Closing during a connect breaks it off; a session that still arrives is closed.
    if (m_connect && m_connecting)
        m_connect->cancel();
    QDialog::reject();
}

} // namespace ombrel::connection::ui
