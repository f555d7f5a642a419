#include "GroupUi.h"

#include "browser/OmbrelBrowser.h"
#include "messagebox/ui/DialogAnswer.h"
#include "progressmonitor/EntryOperationTarget.h"
#include "progressmonitor/LdapGroupModificationProgress.h"
#include "progressmonitor/ui/EntryOperationWindow.h"
#include "search/ui/BrowseSearchBase.h"
#include "util/UiThread.h"
#include "util/ui/IconCache.h"
#include "util/ui/SWTResourceManager.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>

namespace ombrel::groups::ui {

const QString GroupUi::listError = QStringLiteral("Error Occured while listing groups");

GroupUi::OpenWindows &GroupUi::openWindowsOf(const browser::OmbrelBrowser &browser)
{
    // Never destroyed: a browser that goes after the static objects at exit still finds it.
    static auto *windows = new QHash<const browser::OmbrelBrowser *, OpenWindows>;
    const browser::OmbrelBrowser *key = &browser;
    if (!windows->contains(key))
        QObject::connect(&browser, &QObject::destroyed, qApp, [key] { windows->remove(key); });
    return (*windows)[key];
}

bool GroupUi::focusIfOpen(const QPointer<QDialog> &window)
{
    if (window.isNull() || !window->isVisible())
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

GroupUi::Picker &GroupUi::picker()
{
    static Picker pick = [](QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                            bool multiSelection) -> std::optional<QStringList> {
        // The picker still fills its hidden target, as every picker does; the DNs come from
        // the picker itself, which holds exactly what the user selected.
        QComboBox hidden;
        search::ui::BrowseSearchBase dialog(&hidden, parent, browser, multiSelection);
        if (!messagebox::ui::execConfirmed(dialog))
            return std::nullopt;
        if (multiSelection)
            return dialog.dnList();
        const std::optional<QString> chosen = dialog.textData();
        return chosen ? QStringList{*chosen} : QStringList();
    };
    return pick;
}

void GroupUi::startChange(QWidget *parent, const std::shared_ptr<browser::OmbrelBrowser> &browser,
                          ldap::LDAPModification::Op op, const QString &memberDn, const QString &groupDn,
                          bool membersForm, QObject *context, std::function<void()> succeeded)
{
    using namespace progressmonitor;
    const EntryOperationTarget target = EntryOperationTarget::forBrowser(browser, browser->logListener());
    QPointer<QObject> guard(context);
    const std::weak_ptr<browser::OmbrelBrowser> written = browser;
    // The job reports success on its worker: the view's update is posted, and dropped when
    // the view is gone by then. Every open view of the connection that shows the group or the
    // member (their member values and back links changed) reads it again, whether or not the
    // window is still open.
    auto onSuccess = [guard, written, memberDn, groupDn, succeeded = std::move(succeeded)] {
        if (const auto b = written.lock())
            b->announceWrites({.modified = {groupDn, memberDn}});
        if (succeeded)
            ombrel::util::postToUi(guard, succeeded);
    };
    std::shared_ptr<EntryOperationJob> job;
    if (membersForm)
        job = std::make_shared<LdapGroupMembersModificationProgress>(target, LdapGroupModificationProgress::defaultTexts(),
                                                                     op, groupDn, memberDn, onSuccess);
    else
        job = std::make_shared<LdapGroupModificationProgress>(target, LdapGroupModificationProgress::defaultTexts(), op,
                                                              memberDn, groupDn, onSuccess);
    EntryOperationWindow::start(parent, job);
}

void GroupUi::toClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QIcon GroupUi::image(const QString &path)
{
    return QIcon(ombrel::util::ui::SWTResourceManager::getImage(QStringLiteral("ombrel::shell::OmbrelMainApp"), path));
}

QIcon GroupUi::stockImage(int number)
{
    auto &cache = ombrel::util::ui::IconCache::instance();
    cache.initResources();
    return number < cache.stockImages.size() ? QIcon(cache.stockImages.at(number)) : QIcon();
}

} // namespace ombrel::groups::ui
