#include "CheckForUpgrades.h"

#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ombrel::shell::ui {

using singletons::ReadWriteFileSingleton;

CheckForUpgrades::CheckForUpgrades(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CheckForUpgrades"));
    setWindowTitle(QStringLiteral("Check For Updates"));
    setSizeGripEnabled(true);
    resize(500, 350);
    auto *layout = new QVBoxLayout(this);

    const QString address = upgradeAddress();
    m_text = new QTextBrowser;
    m_text->setObjectName(QStringLiteral("explanation"));
    m_text->setOpenLinks(false);
    m_text->setContextMenuPolicy(Qt::DefaultContextMenu);
    const QString explanation = QStringLiteral(
        "Checking for updates connects to the update server and opens the address below in a web browser "
        "window. If this computer has no internet connection, copy the address and check for updates from "
        "a computer that has one.<br><br>"
        "The \"Check For Updates\" button looks for available updates; the Cancel button closes this dialog.");
    m_text->setHtml(explanation + QStringLiteral("<br><br><a href=\"%1\">%2</a>")
                                      .arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl &) { openUpgradeAddress(this); });
    layout->addWidget(m_text);

    m_dontAsk = new QCheckBox(QStringLiteral("Next time check for updates without asking"));
    m_dontAsk->setObjectName(QStringLiteral("dontAskBox"));
    m_dontAsk->setChecked(!ReadWriteFileSingleton::checkForUpgradesDialog());
    layout->addWidget(m_dontAsk);

    auto *buttons = new QDialogButtonBox;
    QPushButton *check = buttons->addButton(QStringLiteral("Check For Updates"), QDialogButtonBox::AcceptRole);
    check->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CheckForUpgrades::upgradeAddress()
{
    return StaticVersion::upgradePrefix + QStringLiteral("&installedVer=") + StaticVersion::versionNumber;
}

void CheckForUpgrades::openUpgradeAddress(QWidget *parent)
{
    const QString address = upgradeAddress();
    if (QDesktopServices::openUrl(QUrl(address)))
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Check For Updates"),
                    QStringLiteral("No web browser could be started. To check for updates, open this address "
                                   "in a web browser:\n\n") + address,
                    QMessageBox::Ok, parent);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void CheckForUpgrades::run(QWidget *parent)
{
    ReadWriteFileSingleton::instance();
    if (!ReadWriteFileSingleton::checkForUpgradesDialog()) {
        openUpgradeAddress(parent);
        return;
    }
    CheckForUpgrades dialog(parent);
    dialog.exec();
}

void CheckForUpgrades::accept()
{
    ReadWriteFileSingleton::setcheckForUpgradesDialog(!m_dontAsk->isChecked());
    QDialog::accept();
    openUpgradeAddress(parentWidget());
}

} // namespace ombrel::shell::ui
