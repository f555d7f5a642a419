/*
 * Opens the update page in the web browser, after asking in a dialog or straight away. run() is
 * the way in: a stored setting decides whether the dialog appears, and accept() stores the setting
 * anew before opening the page. The link in the text and both ways through run() meet in
 * openUpgradeAddress(), which offers the address for copying when no browser starts.
 */
#include "CheckForUpgrades.h"

#include "shell/StaticVersion.h"
#include "singletons/ReadWriteFileSingleton.h"
#include "util/ui/DesktopOpenerUi.h"
#include "util/ui/SWTResourceManager.h"
#include "util/ui/TextBrowser.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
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
    m_text = new util::ui::TextBrowser;
    m_text->setObjectName(QStringLiteral("explanation"));
    // Keeps the widget from loading the page itself; a click only emits anchorClicked, whose
    // handler opens the address outside.
    m_text->setOpenLinks(false);
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position is relative to the viewport, so it is mapped from there.
    // popup() returns at once, so the menu has to outlive this call and is held as a member.
    connect(m_text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { textMenu()->popup(m_text->viewport()->mapToGlobal(pos)); });
    const QString explanation = QStringLiteral(
        "Checking for updates connects to the update server and opens the address below in a web browser "
        "window. If this computer has no internet connection, copy the address and check for updates from "
        "a computer that has one.<br><br>"
        "The \"Check For Updates\" button looks for available updates; the Cancel button closes this dialog.");
    // The address contains an ampersand, so it is escaped for HTML. Passing both values in one
    // arg() call keeps a percent sequence in the first from being taken as a place marker.
    m_text->setHtml(explanation + QStringLiteral("<br><br><a href=\"%1\">%2</a>")
                                      .arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
    connect(m_text, &QTextBrowser::anchorClicked, this, [this](const QUrl &) { openUpgradeAddress(this); });
    layout->addWidget(m_text);

    m_dontAsk = new QCheckBox(QStringLiteral("Next time check for updates without asking"));
    m_dontAsk->setObjectName(QStringLiteral("dontAskBox"));
    // The setting says to show the dialog, the box says not to, so the value is inverted here and
    // again in accept().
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

QMenu *CheckForUpgrades::textMenu()
{
    // Built anew for every opening: Cut and Copy need a selection, Select All a text, Paste
    // text on the clipboard.
    delete m_textMenu;
    m_textMenu = new QMenu(this);
    m_textMenu->setObjectName(QStringLiteral("textMenu"));
    const auto image = [](const QString &path) {
        return QIcon(util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"), path));
    };
    const bool selected = m_text->textCursor().hasSelection();
    QAction *cut = m_textMenu->addAction(image(QStringLiteral("images/Cut_16x16.gif")), QStringLiteral("Cut"),
                                         m_text, &QTextEdit::cut);
    cut->setEnabled(selected);
    m_textMenu->addAction(image(QStringLiteral("images/Copy_16x16.gif")), QStringLiteral("Copy"), m_text,
                          &QTextEdit::copy)
        ->setEnabled(selected);
    m_textMenu->addAction(image(QStringLiteral("images/Paste_16x16.gif")), QStringLiteral("Paste"), m_text,
                          &QTextEdit::paste)
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    m_textMenu->addSeparator();
    m_textMenu->addAction(QStringLiteral("Select All"), m_text, &QTextEdit::selectAll)
        ->setEnabled(!m_text->toPlainText().isEmpty());
    // The menu stays owned by the dialog, and the pointer is good until the next call, which
    // deletes it.
    return m_textMenu;
}

QString CheckForUpgrades::upgradeAddress()
{
    // The ampersand joins a further parameter, so upgradePrefix must already have begun a query.
    // The version is added unencoded and must hold no character with a meaning of its own there.
    return StaticVersion::upgradePrefix + QStringLiteral("&installedVer=") + StaticVersion::versionNumber;
}

void CheckForUpgrades::openUpgradeAddress(QWidget *parent)
{
    const QString address = upgradeAddress();
    // The opener's failure may come after this returns (its exit status): the box is shown then.
    const QPointer<QWidget> owner(parent);
    util::ui::DesktopOpenerUi::open(parent, QUrl(address), util::DesktopOpener::Target::WebPage,
                                    [owner, address](const util::DesktopOpener::Result &) {
                                        // If the parent widget has been destroyed meanwhile, owner
                                        // is null and the box opens without a parent.
                                        QMessageBox box(QMessageBox::Information, QStringLiteral("Check For Updates"),
                                                        QStringLiteral("No web browser could be started. To check for "
                                                                       "updates, open this address in a web browser:\n\n")
                                                            + address,
                                                        QMessageBox::Ok, owner);
                                        box.setTextInteractionFlags(Qt::TextSelectableByMouse
                                                                    | Qt::TextSelectableByKeyboard);
                                        box.exec();
                                    });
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
    // Stored only on acceptance; Cancel keeps the former choice. A ticked box stores false, and
    // the next run() then opens the page without the dialog.
    ReadWriteFileSingleton::setcheckForUpgradesDialog(!m_dontAsk->isChecked());
    QDialog::accept();
    // The dialog made by run() is destroyed soon after this returns, while a failure can be
    // reported later, so the message box gets the dialog's parent as its owner.
    openUpgradeAddress(parentWidget());
}

} // namespace ombrel::shell::ui
