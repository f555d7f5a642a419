#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QMenu;
class QTextBrowser;

namespace ombrel::shell::ui {

// The update check. The program contacts no server: it hands the upgrade page's address
// (the build's upgrade prefix, "&installedVer=" and the version) to the desktop's launcher
// and returns at once. Unless the user chose not to be asked, this dialog first explains
// that and shows the address, so that it can be copied to a computer with internet access.
class CheckForUpgrades : public QDialog
{
    Q_OBJECT
public:
    explicit CheckForUpgrades(QWidget *parent = nullptr);

    // The address of the upgrade page for the installed version.
    static QString upgradeAddress();
    // Hands the address to the desktop's launcher; when no browser can be started, says so
    // in a message that shows the address to copy.
    static void openUpgradeAddress(QWidget *parent);
    // The command: the dialog, or the address at once when the user asked not to be asked.
    static void run(QWidget *parent);

    QCheckBox *dontAskBox() const { return m_dontAsk; }
    QTextBrowser *text() const { return m_text; }
    // The context menu of the text, as it is when it opens.
    QMenu *textMenu();

protected:
    void accept() override;

private:
    QTextBrowser *m_text = nullptr;
    QCheckBox *m_dontAsk = nullptr;
    QPointer<QMenu> m_textMenu;
};

} // namespace ombrel::shell::ui
